// The user's folder and file dialogs of "AI User Suite", answered from the host's queue of
// dialog answers, and "AI File Path Suite" on Windows paths.

#include <optional>
#include <string>
#include <string_view>

#include "HostLog.h"
#include "SuiteImpl.h"

namespace hostsim::impl {

namespace {

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

// Strips every trailing backslash and slash, so "C:\a\\" becomes "C:\a", and a text made only of
// separators becomes empty.
std::string WithoutTrailingSeparators(std::string_view text)
{
    while (!text.empty() && IsSeparator(text.back())) text.remove_suffix(1);
    return std::string(text);
}

// The position of the last separator of the text, or npos.
std::size_t LastSeparator(std::string_view text) { return text.find_last_of("\\/"); }

// Takes the oldest answer from the host's queue of dialog answers. An empty queue acts as the user
// cancelling: the path is reset to an empty FilePath and kUserCanceledErr is returned. The folder
// flag marks the answer as a folder or a file, and every call with a path is logged with its title
// and result.
HostErr AnswerDialog(const char* call, const UnicodeString& title, bool folder, FilePath* path)
{
    return WithHost([&](HostApp* h) {
        // This check runs before anything is dequeued or logged, so a null path leaves the queue
        // unchanged.
        if (path == nullptr) return kBadParameterErr;
        std::optional<std::string> answer;
        if (!h->dialogAnswers.empty()) {
            answer = std::move(h->dialogAnswers.front());
            h->dialogAnswers.pop_front();
        }
        *path = answer ? FilePath{*answer, folder} : FilePath{};
        const HostErr result = answer ? kNoErr : kUserCanceledErr;
        LogCall(*h, call, {{"title", ToUtf8(title)}, {"path", path->text}}, result);
        return result;
    });
}

const FilePathSuite kFilePath = {
    .SetFromText = [](const std::string& text, FilePath* path) -> HostErr {
        // A text ending in a separator is taken as a folder: "C:\a\" is a folder and "C:\a" is a
        // file. Empty text is a file.
        if (path == nullptr) return kBadParameterErr;
        *path = FilePath{text, !text.empty() && IsSeparator(text.back())};
        return kNoErr;
    },
    .GetDirectory = [](const FilePath& path, std::string* folder) -> HostErr {
        if (folder == nullptr) return kBadParameterErr;
        // For a folder the whole text is the directory, without its trailing separators.
        if (path.folder) {
            *folder = WithoutTrailingSeparators(path.text);
            return kNoErr;
        }
        // For a file, the directory is the text before the last separator: "C:\a\b.txt" gives
        // "C:\a", and a text with no separator gives an empty folder.
        const std::size_t last = LastSeparator(path.text);
        *folder = last == std::string::npos
                      ? std::string()
                      : WithoutTrailingSeparators(std::string_view(path.text).substr(0, last));
        return kNoErr;
    },
    .GetFileNameNoExt = [](const FilePath& path, std::string* name) -> HostErr {
        if (name == nullptr) return kBadParameterErr;
        // A folder path has no file name, so the result is empty rather than the last folder's
        // name.
        if (path.folder) {
            name->clear();
            return kNoErr;
        }
        const std::size_t last = LastSeparator(path.text);
        std::string file = last == std::string::npos ? path.text : path.text.substr(last + 1);
        // The extension is cut at the last dot, but a dot at position 0 is kept: "b.tar.gz" gives
        // "b.tar" and ".profile" stays whole.
        const std::size_t dot = file.rfind('.');
        if (dot != std::string::npos && dot > 0) file.resize(dot);
        *name = std::move(file);
        return kNoErr;
    },
};

}  // namespace

HostErr AnswerDirectoryDialog(const UnicodeString& title, FilePath* path)
{
    return AnswerDialog("GetDirectoryDialog", title, true, path);
}

// The list of file types is not read; the answer comes from the queue either way.
HostErr AnswerFileDialog(const UnicodeString& title, const std::vector<std::string>*,
                         FilePath* path)
{
    return AnswerDialog("GetFileDialog", title, false, path);
}

// The table is static, so the pointer stays valid for the program's life.
const FilePathSuite* FilePathTable() { return &kFilePath; }

}  // namespace hostsim::impl
