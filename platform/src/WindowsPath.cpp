/*
 * Parses an absolute Windows path, either drive-rooted like "C:\dir" or UNC like
 * "\\server\share\dir", into a case-folded root key and a list of names, resolving "." and ".."
 * along the way. Drive-relative paths, ".." above the root, empty input and names holding control
 * or reserved characters all give nullopt. Key() joins the root and names into one
 * case-insensitive string for comparing paths.
 */
#include "Internal.h"

#include <algorithm>

namespace platform::detail {

// Only ASCII A to Z is folded; bytes from 0x80 up, such as UTF-8 letters, stay as they are, so
// non-ASCII names differing only in case still give different keys.
std::string FoldAsciiCase(std::string_view text)
{
    std::string folded(text);
    for (char& c : folded) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return folded;
}

bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && FoldAsciiCase(a) == FoldAsciiCase(b);
}

std::string WindowsPath::Key() const
{
    // rootKey is folded already by the parser, so root "c:" with names {"Dir", "A.txt"} gives
    // "c:\dir\a.txt".
    std::string key = rootKey;
    for (const std::string& name : names) {
        key += '\\';
        key += FoldAsciiCase(name);
    }
    return key;
}

namespace {

bool IsForbiddenNameChar(unsigned char c)
{
    if (c < 0x20) return true;
    switch (c) {
        case '<':
        case '>':
        case ':':
        case '"':
        case '|':
        case '?':
        case '*':
            return true;
        default:
            return false;
    }
}

bool IsValidName(std::string_view name)
{
    // "." and ".." pass this check; the callers handle them before or after it.
    return !name.empty() && std::none_of(name.begin(), name.end(), [](char c) {
        return IsForbiddenNameChar(static_cast<unsigned char>(c));
    });
}

std::vector<std::string_view> SplitOnSeparators(std::string_view text)
{
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    // Running i up to text.size() flushes the last part without needing a trailing separator, and
    // empty parts are dropped, so "a//b/" gives {"a", "b"}.
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (i == text.size() || text[i] == '\\' || text[i] == '/') {
            if (i > start) parts.push_back(text.substr(start, i - start));
            start = i + 1;
        }
    }
    return parts;
}

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

}  // namespace

std::optional<WindowsPath> ParseWindowsPath(std::string_view path)
{
    WindowsPath result;
    std::string_view rest;
    if (path.size() >= 2 &&
        ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z')) &&
        path[1] == ':') {
        rest = path.substr(2);
        // "C:foo" is relative to that drive's current directory and is refused, while a bare "C:"
        // leaves rest empty and parses to the root alone.
        if (!rest.empty() && !IsSeparator(rest[0])) return std::nullopt;  // drive-relative
        result.rootKey = FoldAsciiCase(path.substr(0, 2));
    } else if (path.size() >= 2 && IsSeparator(path[0]) && IsSeparator(path[1])) {
        std::vector<std::string_view> parts = SplitOnSeparators(path.substr(2));
        if (parts.size() < 2 || !IsValidName(parts[0]) || !IsValidName(parts[1]))
            return std::nullopt;
        if (parts[0] == "." || parts[0] == ".." || parts[1] == "." || parts[1] == "..")
            return std::nullopt;
        result.rootKey = "\\\\" + FoldAsciiCase(parts[0]) + "\\" + FoldAsciiCase(parts[1]);
        // The parts are views into path, so the pointer offset gives where the share name ends:
        // "\\srv\shr\x" gives shareEnd 9 and rest "\x".
        std::size_t shareEnd =
            static_cast<std::size_t>(parts[1].data() + parts[1].size() - path.data());
        rest = path.substr(shareEnd);
    } else {
        return std::nullopt;
    }

    for (std::string_view part : SplitOnSeparators(rest)) {
        if (part == ".") continue;
        if (part == "..") {
            // A ".." at the root fails instead of being clamped there.
            if (result.names.empty()) return std::nullopt;  // above the root
            result.names.pop_back();
            continue;
        }
        if (!IsValidName(part)) return std::nullopt;
        result.names.emplace_back(part);
    }
    return result;
}

}  // namespace platform::detail
