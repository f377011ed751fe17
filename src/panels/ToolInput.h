#pragma once
// The remembered inputs of every tool, indexed [group 0-7][tool 0-9][parameter 0-3] in the tool
// catalogue's parameter order. The line-style group (1) keeps one set under tool 0. A block of
// the plug-in object, written to the settings file as "Tool_" lines.

#include <cstdint>
#include <string>
#include <string_view>

inline constexpr int kToolInputGroups = 8;
inline constexpr int kToolInputTools = 10;
inline constexpr int kToolInputParams = 4;

// The remembered texts: what a reload of the plug-in object makes empty.
struct ToolInputTexts {
    std::string paramText[kToolInputGroups][kToolInputTools][kToolInputParams];
};

struct ToolInput : ToolInputTexts {
    int32_t checkValue[kToolInputGroups][kToolInputTools][kToolInputParams] = {};
    int32_t radioValue[kToolInputGroups][kToolInputTools][kToolInputParams] = {};  // 0-based
};

// The value of a remembered tool text: the text read as a formula without variables, or, when
// it is not one, its leading decimal number (0 without one). The collected parse messages are
// left as they were.
double ReadToolParameterValue(std::string_view text);
