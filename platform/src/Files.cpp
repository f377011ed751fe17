/*
 * Maps Windows-style paths onto local folders and carries out file operations on them with POSIX
 * calls. Resolve picks the mount with the longest matching prefix, then matches each further name
 * against the disk ignoring ASCII case. Shared state holds the mounts, an optional write-fault
 * byte limit and the read-only folders, all set through the control functions and all under one
 * mutex. Each operation copies what it needs under that lock and touches the disk only after
 * releasing it. Whole-file writes go to a temporary file in the target's folder, which is then
 * renamed over the target.
 */
#include "platform/Files.h"
#include "platform/Control.h"

#include "Internal.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <limits>
#include <mutex>
#include <system_error>

namespace platform {
namespace fs = std::filesystem;

namespace {

struct Mount {
    detail::WindowsPath prefix;
    fs::path localFolder;
};

struct FilesState {
    std::mutex mutex;
    std::vector<Mount> mounts;
    // When set, writes stop after this many bytes and report failure.
    std::optional<std::uint64_t> writeFault;
    std::vector<detail::WindowsPath> readOnlyFolders;
};

FilesState& State()
{
    static FilesState state;
    return state;
}

// A path matches when it has the same root key and its leading names equal the prefix's ignoring
// ASCII case; a prefix with no names matches every path on that root.
bool HasPrefix(const detail::WindowsPath& path, const detail::WindowsPath& prefix)
{
    if (path.rootKey != prefix.rootKey || path.names.size() < prefix.names.size()) return false;
    for (std::size_t i = 0; i < prefix.names.size(); ++i) {
        if (!detail::EqualsIgnoringAsciiCase(path.names[i], prefix.names[i])) return false;
    }
    return true;
}

// The entry of the folder whose name equals the name case-insensitively; the first in byte
// order when several do; nullopt when none does.
std::optional<std::string> FindNameIgnoringCase(const fs::path& folder, const std::string& name)
{
    std::error_code error;
    fs::directory_iterator it(folder, error);
    if (error) return std::nullopt;
    std::optional<std::string> best;
    // An iteration error ends the scan, and the best match found so far is still returned.
    for (; it != fs::directory_iterator(); it.increment(error)) {
        if (error) break;
        std::string candidate = it->path().filename().string();
        // Taking the smallest name in byte order makes the choice independent of directory
        // iteration order.
        if (detail::EqualsIgnoringAsciiCase(candidate, name) && (!best || candidate < *best)) {
            best = candidate;
        }
    }
    return best;
}

// Whether the path lies in a folder made read-only (control::SetFolderReadOnly), or is one.
bool InReadOnlyFolder(std::string_view windowsPath)
{
    std::optional<detail::WindowsPath> parsed = detail::ParseWindowsPath(windowsPath);
    if (!parsed) return false;
    FilesState& state = State();
    std::lock_guard lock(state.mutex);
    return std::any_of(
        state.readOnlyFolders.begin(), state.readOnlyFolders.end(),
        [&](const detail::WindowsPath& folder) { return HasPrefix(*parsed, folder); });
}

bool EntryExists(const fs::path& path)
{
    struct stat info;
    // lstat does not follow links, so a dangling symbolic link still counts as an existing entry.
    return ::lstat(path.c_str(), &info) == 0;
}

std::optional<fs::path> Resolve(std::string_view windowsPath)
{
    std::optional<detail::WindowsPath> parsed = detail::ParseWindowsPath(windowsPath);
    if (!parsed) return std::nullopt;

    fs::path local;
    std::size_t consumed = 0;
    {
        FilesState& state = State();
        std::lock_guard lock(state.mutex);
        const Mount* best = nullptr;
        for (const Mount& mount : state.mounts) {
            if (HasPrefix(*parsed, mount.prefix) &&
                (!best || mount.prefix.names.size() > best->prefix.names.size())) {
                best = &mount;
            }
        }
        // An unmounted path gives nullopt, and every public operation then fails or reports
        // Missing.
        if (!best) return std::nullopt;
        local = best->localFolder;
        consumed = best->prefix.names.size();
    }

    // The names below the mount hold no "." or "..", so the result stays inside the folder.
    bool matching = true;
    for (std::size_t i = consumed; i < parsed->names.size(); ++i) {
        const std::string& name = parsed->names[i];
        // Example: C:\Data\Reports\a.txt where the disk holds "reports": "Reports" does not exist
        // exactly, so "reports" is used. Once a name has no match in any case, the names after it
        // are appended as given, because nothing below can exist.
        if (matching && !EntryExists(local / name)) {
            if (std::optional<std::string> other = FindNameIgnoringCase(local, name)) {
                local /= *other;
                continue;
            }
            matching = false;
        }
        local /= name;
    }
    return local;
}

PathKind KindOf(const fs::path& local)
{
    struct stat info;
    // stat follows links; anything other than a folder or regular file, including a failed stat,
    // is reported as Missing.
    if (::stat(local.c_str(), &info) != 0) return PathKind::Missing;
    if (S_ISDIR(info.st_mode)) return PathKind::Folder;
    if (S_ISREG(info.st_mode)) return PathKind::File;
    return PathKind::Missing;
}

bool WriteAll(int fd, std::string_view bytes, std::optional<std::uint64_t> fault)
{
    std::size_t limit = bytes.size();
    // With a fault of 10 and 25 bytes, only 10 are written and false is returned. With a fault of
    // 30, all 25 are written and true is returned.
    if (fault && *fault < limit) limit = static_cast<std::size_t>(*fault);
    std::size_t written = 0;
    while (written < limit) {
        ssize_t n = ::write(fd, bytes.data() + written, limit - written);
        if (n < 0) {
            // An interrupted write is retried; any other error fails the whole write.
            if (errno == EINTR) continue;
            return false;
        }
        written += static_cast<std::size_t>(n);
    }
    return !fault || *fault >= bytes.size();
}

// Renames without replacing an existing target.
bool RenameNoReplace(const fs::path& from, const fs::path& to)
{
    // If the target exists, this fails with EEXIST and falls through to the final false.
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno == EINVAL || errno == ENOSYS) {
        // A file system without the flag: check, then rename.
        if (EntryExists(to)) return false;
        return ::rename(from.c_str(), to.c_str()) == 0;
    }
    if (errno == EXDEV) {
        // Another device: files are copied and the source removed, as across volumes.
        std::error_code error;
        // Only regular files are moved across devices; folders fail.
        if (!fs::is_regular_file(from, error)) return false;
        if (!fs::copy_file(from, to, fs::copy_options::none, error)) return false;
        if (!fs::remove(from, error)) {
            // When the source cannot be removed, the copy is deleted so the file does not end up
            // in both places.
            fs::remove(to, error);
            return false;
        }
        return true;
    }
    return false;
}

}  // namespace

PathKind GetPathKind(std::string_view path)
{
    std::optional<fs::path> local = Resolve(path);
    return local ? KindOf(*local) : PathKind::Missing;
}

bool PathExists(std::string_view path) { return GetPathKind(path) != PathKind::Missing; }
bool FileExists(std::string_view path) { return GetPathKind(path) == PathKind::File; }
bool FolderExists(std::string_view path) { return GetPathKind(path) == PathKind::Folder; }

bool CreateFolder(std::string_view path)
{
    std::optional<fs::path> local = Resolve(path);
    // mkdir creates one level only and fails when the folder already exists or its parent is
    // missing.
    if (!local || InReadOnlyFolder(path)) return false;
    return ::mkdir(local->c_str(), 0755) == 0;
}

bool RemoveFolder(std::string_view path)
{
    std::optional<fs::path> local = Resolve(path);
    if (!local || KindOf(*local) != PathKind::Folder || InReadOnlyFolder(path)) return false;
    return ::rmdir(local->c_str()) == 0;
}

bool MovePath(std::string_view from, std::string_view to)
{
    std::optional<fs::path> source = Resolve(from);
    std::optional<fs::path> target = Resolve(to);
    if (!source || !target || KindOf(*source) == PathKind::Missing) return false;
    if (InReadOnlyFolder(from) || InReadOnlyFolder(to)) return false;
    // Both paths resolve to the same entry when the case-insensitive lookup maps the target name
    // onto the source itself.
    if (*source == *target) {
        // Only the case of the name changes ("a.txt" to "A.txt"): rename to the name as asked.
        std::optional<detail::WindowsPath> asked = detail::ParseWindowsPath(to);
        if (!asked || asked->names.empty()) return false;
        fs::path renamed = target->parent_path() / asked->names.back();
        if (renamed == *source) return false;  // the same name: the target exists
        // A plain rename is used here because the target entry is the source itself.
        return ::rename(source->c_str(), renamed.c_str()) == 0;
    }
    return RenameNoReplace(*source, *target);
}

bool DeleteFile(std::string_view path)
{
    std::optional<fs::path> local = Resolve(path);
    if (!local || KindOf(*local) != PathKind::File || InReadOnlyFolder(path)) return false;
    return ::unlink(local->c_str()) == 0;
}

std::optional<std::string> ReadWholeFile(std::string_view path)
{
    // Passing the largest size_t as the limit means the loop stops only at end of file.
    return ReadFileStart(path, std::numeric_limits<std::size_t>::max());
}

std::optional<std::string> ReadFileStart(std::string_view path, std::size_t maxBytes)
{
    std::optional<fs::path> local = Resolve(path);
    if (!local || KindOf(*local) != PathKind::File) return std::nullopt;
    int fd = ::open(local->c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    std::string bytes;
    char buffer[65536];
    // A maxBytes of 0 skips the loop and returns an empty string for an existing file.
    while (bytes.size() < maxBytes) {
        const std::size_t want = std::min(sizeof buffer, maxBytes - bytes.size());
        ssize_t n = ::read(fd, buffer, want);
        if (n < 0) {
            if (errno == EINTR) continue;
            ::close(fd);
            return std::nullopt;
        }
        if (n == 0) break;
        bytes.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return bytes;
}

bool WriteWholeFile(std::string_view path, std::string_view bytes)
{
    std::optional<fs::path> local = Resolve(path);
    if (!local || InReadOnlyFolder(path)) return false;
    fs::path folder = local->parent_path();
    // The parent folder must already exist, and the target may be missing or a file but not a
    // folder.
    if (KindOf(folder) != PathKind::Folder || KindOf(*local) == PathKind::Folder) return false;

    std::optional<std::uint64_t> fault;
    {
        FilesState& state = State();
        std::lock_guard lock(state.mutex);
        // The fault is copied under the lock, so a concurrent SetWriteFault cannot change it
        // partway through the write.
        fault = state.writeFault;
    }

    // A short hidden name, so that even a target name of the longest allowed length works.
    std::string temporary = (folder / ".sorvane-write-XXXXXX").string();
    // mkostemp replaces the XXXXXX and creates the file exclusively; fchmod then sets 0644,
    // because the created file starts with owner-only permissions.
    int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) return false;
    bool ok = ::fchmod(fd, 0644) == 0 && WriteAll(fd, bytes, fault) && ::fsync(fd) == 0;
    // close runs even after an earlier failure, so the descriptor is always released; a failing
    // close also fails the write.
    ok = (::close(fd) == 0) && ok;
    // rename replaces any existing target in one step, so readers see either the old content or
    // the new content in full.
    if (ok) ok = ::rename(temporary.c_str(), local->c_str()) == 0;
    // On any failure the temporary file is removed and the target is left as it was.
    if (!ok) ::unlink(temporary.c_str());
    return ok;
}

std::optional<std::vector<FolderEntry>> ListFolder(std::string_view path)
{
    std::optional<fs::path> local = Resolve(path);
    if (!local || KindOf(*local) != PathKind::Folder) return std::nullopt;
    std::error_code error;
    fs::directory_iterator it(*local, error);
    if (error) return std::nullopt;
    std::vector<FolderEntry> entries;
    for (; it != fs::directory_iterator(); it.increment(error)) {
        if (error) return std::nullopt;
        FolderEntry entry;
        entry.name = it->path().filename().string();
        PathKind kind = KindOf(it->path());
        if (kind == PathKind::Missing) continue;  // broken links and special files
        entry.isFolder = kind == PathKind::Folder;
        // A size error leaves the entry listed with size 0 instead of failing the listing.
        if (!entry.isFolder) entry.size = it->file_size(error);
        if (error) entry.size = 0;
        entries.push_back(std::move(entry));
    }
    // Sorting by byte order gives the same listing whatever order the directory returns.
    std::sort(entries.begin(), entries.end(),
              [](const FolderEntry& a, const FolderEntry& b) { return a.name < b.name; });
    return entries;
}

std::optional<std::uint64_t> GetFileSize(std::string_view path)
{
    std::optional<fs::path> local = Resolve(path);
    if (!local || KindOf(*local) != PathKind::File) return std::nullopt;
    struct stat info;
    if (::stat(local->c_str(), &info) != 0) return std::nullopt;
    return static_cast<std::uint64_t>(info.st_size);
}

namespace control {

bool MountFolder(std::string_view windowsPrefix, const fs::path& localFolder)
{
    std::optional<detail::WindowsPath> prefix = detail::ParseWindowsPath(windowsPrefix);
    if (!prefix) return false;
    // Kept absolute: programs started in a mounted folder run with that folder as their own.
    std::error_code error;
    // A relative local folder is fixed against the current working directory at mount time.
    const fs::path folder = fs::absolute(localFolder, error);
    if (error) return false;
    FilesState& state = State();
    std::lock_guard lock(state.mutex);
    std::string key = prefix->Key();
    for (Mount& mount : state.mounts) {
        // Mounting an existing prefix again only replaces its folder, and the mount keeps its
        // place in the list.
        if (mount.prefix.Key() == key) {
            mount.localFolder = folder;
            return true;
        }
    }
    state.mounts.push_back(Mount{std::move(*prefix), folder});
    return true;
}

bool UnmountFolder(std::string_view windowsPrefix)
{
    std::optional<detail::WindowsPath> prefix = detail::ParseWindowsPath(windowsPrefix);
    if (!prefix) return false;
    FilesState& state = State();
    std::lock_guard lock(state.mutex);
    std::string key = prefix->Key();
    auto it = std::find_if(state.mounts.begin(), state.mounts.end(),
                           [&](const Mount& mount) { return mount.prefix.Key() == key; });
    // Returns false when no mount has exactly this prefix; a longer or shorter prefix does not
    // count.
    if (it == state.mounts.end()) return false;
    state.mounts.erase(it);
    return true;
}

std::optional<fs::path> LocalPathFor(std::string_view windowsPath) { return Resolve(windowsPath); }

void SetWriteFault(std::optional<std::uint64_t> failAfterBytes)
{
    FilesState& state = State();
    std::lock_guard lock(state.mutex);
    state.writeFault = failAfterBytes;
}

bool SetFolderReadOnly(std::string_view windowsFolder, bool readOnly)
{
    std::optional<detail::WindowsPath> folder = detail::ParseWindowsPath(windowsFolder);
    if (!folder) return false;
    FilesState& state = State();
    std::lock_guard lock(state.mutex);
    const std::string key = folder->Key();
    // Any existing entry for the folder is removed first, so it is never listed twice, and passing
    // false just clears it.
    std::erase_if(state.readOnlyFolders,
                  [&](const detail::WindowsPath& f) { return f.Key() == key; });
    if (readOnly) state.readOnlyFolders.push_back(std::move(*folder));
    return true;
}

}  // namespace control

namespace detail {

void ResetFiles()
{
    FilesState& state = State();
    std::lock_guard lock(state.mutex);
    state.mounts.clear();
    // Clears every mount, the write fault and every read-only folder under one lock, so resolution
    // fails until folders are mounted again.
    state.writeFault.reset();
    state.readOnlyFolders.clear();
}

}  // namespace detail
}  // namespace platform
