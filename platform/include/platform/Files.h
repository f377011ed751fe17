#pragma once
// Files and folders addressed by Windows path strings ("C:\Users\u\AppData\Roaming\x.txt",
// forward slashes accepted as separators too). A path reaches this machine's file system
// only through the mount table (see platform/Control.h): the longest mounted prefix wins,
// and a path under no mount does not exist. Paths must be absolute: a drive ("C:\...") or
// a share ("\\server\share\..."). "." and ".." components are resolved lexically first; a
// path that climbs above its root, or whose names hold characters Windows forbids
// (< > : " | ? * or control characters), is invalid and every operation on it fails.
// Names compare case-insensitively (ASCII letters): when the exact name is absent, an
// existing entry that differs only in case is used.
// No function throws; failures are reported by the result.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum class PathKind { Missing, File, Folder };

// What is at the path; Missing also for invalid and unmounted paths.
PathKind GetPathKind(std::string_view path);

// True when a file or a folder is at the path.
bool PathExists(std::string_view path);
// True when a regular file is at the path.
bool FileExists(std::string_view path);
// True when a folder is at the path.
bool FolderExists(std::string_view path);

// Creates one folder level. Fails when the parent folder is missing or the name exists.
bool CreateFolder(std::string_view path);

// Removes an empty folder. Fails for a file, a missing folder or a folder with entries.
bool RemoveFolder(std::string_view path);

// Moves or renames a file or folder. Fails when the source is missing, the target exists
// (file or folder; nothing is replaced) or the target's folder is missing.
bool MovePath(std::string_view from, std::string_view to);

// Deletes a file. Fails for a folder or a missing file.
bool DeleteFile(std::string_view path);

// The whole content of a file as bytes, or nullopt when it cannot be read (missing,
// a folder, unmounted, invalid path).
std::optional<std::string> ReadWholeFile(std::string_view path);

// The first maxBytes bytes of a file (all of a shorter file), or nullopt as ReadWholeFile.
// Reads no more of the file than it returns.
std::optional<std::string> ReadFileStart(std::string_view path, std::size_t maxBytes);

// Replaces (or creates) the file with the given bytes. The bytes go to a temporary file in
// the same folder that is then renamed over the target, so the target holds either its
// old content or the complete new content, never a part. Fails when the folder is missing
// or the target is a folder; a failed write leaves no temporary file behind.
bool WriteWholeFile(std::string_view path, std::string_view bytes);

struct FolderEntry {
    std::string name;  // the entry's name as stored (UTF-8)
    bool isFolder = false;
    std::uint64_t size = 0;  // bytes, 0 for folders
};

// The entries of a folder, sorted by name (byte order), without "." and "..".
// nullopt when the path is not a folder.
std::optional<std::vector<FolderEntry>> ListFolder(std::string_view path);

// The size of a file in bytes, or nullopt when it is not a file.
std::optional<std::uint64_t> GetFileSize(std::string_view path);

}  // namespace platform
