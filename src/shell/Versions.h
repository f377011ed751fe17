#pragma once
// Version numbers of the plug-in and of its HTML panels. A version number is written in decimal
// as three parts: the first two digits, the next two and all remaining digits, each part without
// its trailing zeros (10503000 is version 1.5.3).

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// The panel number taken when the panel version file cannot be read or holds no number.
inline constexpr int32_t kUnknownPanelVersion = 10000000;
// Panel numbers below this are shown as kOldPanelVersionText.
inline constexpr int32_t kFirstNumberedPanelVersion = 10503000;
inline constexpr std::string_view kOldPanelVersionText = "1.5.2 이하";

// The dotted text of a version number: "%d", split after two and four digits, trailing "0"s
// removed from each part unless the part is all zeros. 10503000 -> "1.5.3", 11000000 ->
// "11.00.0000", 10503001 -> "1.5.3001". Numbers of fewer than eight digits give shorter or empty
// parts (for example 105 -> "1.5.").
std::string FormatVersionNumber(int32_t version);

// How much of the panel version file is read, in bytes: its first line is one short
// declaration.
inline constexpr std::size_t kPanelVersionReadLimit = 64 * 1024;

// Reads the panels' version number from the first line of the panel version file
// (js\version.js of the panel extension), within its first kPanelVersionReadLimit bytes: the
// integer between "const version = " and the next ";". Sets *text to FormatVersionNumber of the
// number, or to kOldPanelVersionText for a number below kFirstNumberedPanelVersion. Returns
// kUnknownPanelVersion when the file cannot be read or its first line holds no such text.
int32_t ReadPanelVersion(const char* path, std::string* text);

// The start-up warning for a panel version that differs from the plug-in's own: empty when both
// numbers are equal.
std::string VersionMismatchMessage(int32_t pluginVersion, int32_t panelVersion,
                                   std::string_view panelVersionText);
