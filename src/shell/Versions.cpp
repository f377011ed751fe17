/*
 * Formats and reads version numbers. FormatVersionNumber splits a number's decimal digits into
 * three trimmed parts. ReadPanelVersion takes a number from the panel file's first line and
 * formats it, and VersionMismatchMessage builds a warning only when the two numbers differ.
 */
#include "shell/Versions.h"

#include <optional>

#include "platform/Files.h"
#include "shell/SettingsFile.h"

namespace {

constexpr std::string_view kVersionMarker = "const version = ";

// A part without its trailing zeros; a part made only of zeros (or empty) stays as it is.
std::string TrimTrailingZeros(std::string part)
{
    const std::size_t last = part.find_last_not_of('0');
    if (last != std::string::npos) part.erase(last + 1);
    return part;
}

std::string Part(const std::string& digits, std::size_t from, std::size_t count)
{
    // substr throws std::out_of_range when from is past the end, so this guard is what gives a
    // short number empty parts, as 105 gives "1.5.".
    if (from >= digits.size()) return std::string();
    return digits.substr(from, count);
}

}  // namespace

std::string FormatVersionNumber(int32_t version)
{
    const std::string digits = std::to_string(version);
    return TrimTrailingZeros(Part(digits, 0, 2)) + "." + TrimTrailingZeros(Part(digits, 2, 2)) +
           "." + TrimTrailingZeros(Part(digits, 4, std::string::npos));
}

int32_t ReadPanelVersion(const char* path, std::string* text)
{
    int32_t number = kUnknownPanelVersion;
    const std::optional<std::string> content =
        platform::ReadFileStart(path != nullptr ? path : "", kPanelVersionReadLimit);
    if (content) {
        // When there is no newline, find returns npos and substr keeps the whole content as the
        // first line.
        const std::string_view firstLine =
            std::string_view(*content).substr(0, content->find('\n'));
        const std::size_t a = firstLine.find(kVersionMarker);
        if (a != std::string_view::npos) {
            const std::size_t b = firstLine.find(';', a);
            if (b != std::string_view::npos) {
                const std::size_t from = std::min(a + kVersionMarker.size(), b);
                // Only the text between the marker and the ';' is parsed, so "const version =
                // 10503000;" gives 10503000.
                number = ReadSettingInteger(firstLine.substr(from, b - from));
            }
        }
    }
    // The text is set even when the file gave no number: kUnknownPanelVersion is below
    // kFirstNumberedPanelVersion, so it shows as kOldPanelVersionText.
    if (text != nullptr) {
        *text = number < kFirstNumberedPanelVersion ? std::string(kOldPanelVersionText)
                                                    : FormatVersionNumber(number);
    }
    return number;
}

std::string VersionMismatchMessage(int32_t pluginVersion, int32_t panelVersion,
                                   std::string_view panelVersionText)
{
    // Only the numbers are compared; panelVersionText is used just for display.
    if (pluginVersion == panelVersion) return std::string();
    return "실행 파일 버전과 패널 UI의 버전이 일치하지 않습니다.\n실행 파일 버전: " +
           FormatVersionNumber(pluginVersion) + "\n패널 버전: " + std::string(panelVersionText) +
           "\n일부 기능이 제대로 작동하지 않을 수 있습니다.";
}
