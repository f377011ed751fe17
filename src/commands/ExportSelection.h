#pragma once
// The export of the selection as PNG and PDF: its file names, its progress callback and the
// clipboard's file-drop list of the written PNG (the command body is
// Sorvane::RunExportSelectionAsPNG in ExportSelection.cpp).

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The alert of an export whose selection holds nothing but the reference marks it leaves out.
inline constexpr std::string_view kNothingToExportMessage =
    "내보낼 개체가 없습니다. 기준 선분, 기준 점과 공간좌표 표시는 내보내지 않습니다.";
// The first line of the alert that names, one a line, the files an export could not write.
inline constexpr std::string_view kUnwrittenFilesMessage = "다음 파일을 저장하지 못했습니다.";
// A file name that ends in a folder ("sheet\"): the files would have no name of their own.
inline constexpr std::string_view kExportNameEndsInFolderMessage =
    "마지막 \\ 뒤에 파일 이름이 없습니다. 파일 이름을 입력하십시오.";
std::string UnwrittenFilesMessage(const std::vector<std::string>& paths);

// The output files of one export: folder and name joined with one backslash, with the iterator
// number before the extension when asked.
struct ExportFilePaths {
    std::string png;
    std::string pdf;
};
ExportFilePaths MakeExportFilePaths(const std::string& folder, const std::string& name,
                                    bool withIterator, int32_t iterator);

// The text without one trailing (leading) backslash.
std::string WithoutTrailingBackslash(const std::string& text);
std::string WithoutLeadingBackslash(const std::string& text);

// The progress callback handed to the PNG writer: always 1, so the writer runs to the end.
int32_t ReturnTrueCallback(int32_t current, int32_t total);

// The file-drop block of UTF-16 paths: a 20-byte header (the list's offset 20, a zero point,
// the UTF-16 flag 1), each path with its terminating zero unit, then one more zero unit.
// Units are little-endian.
std::string BuildFileDropBlock(const std::vector<std::u16string>& paths);

// Puts the files (UTF-8 paths) on the clipboard as a file-drop list. False when a path does not
// convert or the clipboard cannot be opened (the clipboard left as it was) or refuses the list
// (the clipboard emptied); the memory of a list not taken is freed.
bool CopyFilesToClipboard(const std::vector<std::string>& paths);
