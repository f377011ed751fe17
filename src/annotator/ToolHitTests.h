#pragma once
// What the cursor tracking hit-tests for each tool: per ToolId, rules that pick the kind of
// candidates the tool's current step needs from its step and options.

#include <cstdint>
#include <span>

struct ToolParams;

// The candidates a hit test collects for a tool step.
enum class ToolHitKind : uint8_t {
    None,           // no hit test: the cursor is stored, hitFound keeps its value
    Segments,       // straight segments
    PointsAndDots,  // points on curves and dot centres
    PointsOnly,     // points on curves
    Curves,         // whole curves
};

// One rule: it holds for the tools firstToolId .. lastToolId when each named option (index into
// ToolParams::option, -1 for none) has one of the values of its bit set (bit v for value v) and
// the step lies in stepMin .. stepMax.
struct ToolHitRule {
    int16_t firstToolId;
    int16_t lastToolId;
    int8_t optionA;
    uint8_t valuesA;
    int8_t optionB;
    uint8_t valuesB;
    int8_t stepMin;
    int8_t stepMax;
    ToolHitKind kind;
};

// The last step of a rule that holds at every step from its first.
inline constexpr int8_t kAnyLaterStep = INT8_MAX;

// Every tool's rules in the order they are tried.
std::span<const ToolHitRule> ToolHitRules();

// Whether the ToolId is one of the plug-in's tools (it has rules).
bool IsHitTestedTool(int32_t toolId);

// The kind of the first rule of the tool that holds for the step and options; None when no
// rule holds or the ToolId has none.
ToolHitKind ToolHitKindFor(int32_t toolId, int32_t step, const ToolParams& params);
