// The 3D setting panel's answer: the eighteen projection entries evaluated as formulas without
// variables; the good ones stored, the bad ones reported in one alert and to the panel. An entry
// is bad when it does not parse, when its value is not finite, and when the space figures would
// not be drawn whole with it: an axis length ratio whose magnitude lies outside [0.001, 1000]
// (0 leaves the axis without length; 10^12 puts the figures far beyond any page), or a matrix
// entry whose magnitude passes 1000 (a stretch of 10^9 does the same). The bounds leave every
// figure of school mathematics its room: at the standard length of 75 points a ratio of 1000
// makes a unit 75,000 points long. A matrix whose first three columns would all be 0 sends
// every space point to one point: the entries of those columns the answer gave are refused
// together.

#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "catalog/CommandLists.h"
#include "expression/Expression.h"
#include "hostaccess/HostAlert.h"
#include "panels/PanelEvents.h"
#include "plugin/Sorvane.h"

namespace {

// "mat" with the row 1-3 and the column 1-4 of the space matrix.
constexpr std::string_view kMatrixKeyPrefix = "mat";
constexpr int32_t kFirstMatrixEntry = 6;
constexpr int32_t kMatrixColumns = 4;

// The alert's line for an entry whose text gave no parse message (a key missing from the
// answer leaves its text empty).
constexpr std::string_view kNoValueMessage = "값을 입력하세요.";

// The entries that are length ratios (xRatio, yRatio, zRatio) and the magnitudes they and the
// matrix entries may take.
constexpr int32_t kFirstRatioEntry = 3;
constexpr double kLeastRatio = 0.001;
constexpr double kLargestRatio = 1000.0;
constexpr double kLargestMatrixEntry = 1000.0;
constexpr std::string_view kRatioOutOfRangeMessage =
    "길이비의 절댓값이 0.001 이상 1000 이하여야 공간도형을 그립니다.";
constexpr std::string_view kMatrixEntryTooLargeMessage =
    "행렬 성분의 절댓값이 1000 이하여야 공간도형을 그립니다.";
constexpr std::string_view kMatrixWithoutExtentMessage =
    "행렬의 1~3열 성분이 모두 0이면 공간도형이 한 점에 모여 그릴 수 없습니다.";

// Whether the entry lies in the first three columns of the matrix (its linear part).
bool IsLinearMatrixEntry(int32_t entry)
{
    return entry >= kFirstMatrixEntry && (entry - kFirstMatrixEntry) % kMatrixColumns != 3;
}

// The entry a key names, or -1: a whole key of the first six entries, or a matrix key whose
// entry lies in the matrix.
int32_t Setting3DEntryOf(std::string_view key)
{
    for (int32_t i = 0; i < kFirstMatrixEntry; ++i) {
        if (key == kSetting3DKeys[i]) return i;
    }
    if (!key.starts_with(kMatrixKeyPrefix) || key.size() < kMatrixKeyPrefix.size() + 2) return -1;
    const int32_t row = key[3] - '1';
    const int32_t column = key[4] - '1';
    if (column < 0 || column >= kMatrixColumns) return -1;
    const int32_t entry = kFirstMatrixEntry + kMatrixColumns * row + column;
    return entry >= kFirstMatrixEntry && entry < kSetting3DEntryCount ? entry : -1;
}

// Why the space figures would not be drawn whole with this finite value of the entry; empty when
// they would.
std::string_view EntryValueProblem(int32_t entry, double value)
{
    const double magnitude = std::fabs(value);
    if (entry >= kFirstMatrixEntry)
        return magnitude <= kLargestMatrixEntry ? std::string_view() : kMatrixEntryTooLargeMessage;
    if (entry >= kFirstRatioEntry)
        return magnitude >= kLeastRatio && magnitude <= kLargestRatio ? std::string_view()
                                                                      : kRatioOutOfRangeMessage;
    return {};
}

}  // namespace

void Sorvane::On3DSettingPanelEvent(const char* eventData)
{
    const std::optional<KeyValueMap> event = ReadPanelEvent(eventData, setting3DPanel);
    if (!event) return;
    const KeyValueMap& map = *event;
    std::string texts[kSetting3DEntryCount];
    for (const auto& [key, value] : map) {
        if (const int32_t entry = Setting3DEntryOf(key); entry >= 0) texts[entry] = value;
    }

    const Setting3D before = setting3D;
    std::string alert;
    std::vector<std::string> rejected;
    for (int32_t i = 0; i < kSetting3DEntryCount; ++i) {
        ClearExprErrors();
        const std::string key(kSetting3DKeys[i]);
        ExprNode root;
        root.SetFlags(kExprFlagFormula);
        if (ParseExpr(root, texts[i], key.c_str())) {
            // A value that is not finite (1/0, 0/0, 10^400) would leave the space figures
            // without the points it reaches, and one they cannot be drawn with would draw them
            // without an axis or not at all: refused as a text that does not parse.
            const double value = EvaluateExpr(&root);
            const std::string_view problem =
                std::isfinite(value) ? EntryValueProblem(i, value) : kValueNotFiniteMessage;
            if (problem.empty()) {
                setting3D.values[i] = value;
                setting3D.texts[i] = texts[i];
                continue;
            }
            alert += FieldMessage(key, problem);
        } else {
            const std::string_view messages = GetExprErrors();
            alert += messages.empty() ? FieldMessage(key, kNoValueMessage) : std::string(messages);
        }
        rejected.push_back(key);
    }
    bool linearPartIsZero = true;
    for (int32_t i = kFirstMatrixEntry; i < kSetting3DEntryCount; ++i)
        if (IsLinearMatrixEntry(i) && setting3D.values[i] != 0.0) linearPartIsZero = false;
    if (linearPartIsZero) {
        // The linear entries this answer set go back to what they were, and are marked.
        std::string keys;
        for (int32_t i = kFirstMatrixEntry; i < kSetting3DEntryCount; ++i) {
            if (!IsLinearMatrixEntry(i) || setting3D.texts[i] == before.texts[i]) continue;
            setting3D.values[i] = before.values[i];
            setting3D.texts[i] = before.texts[i];
            keys += (keys.empty() ? "" : ", ") + std::string(kSetting3DKeys[i]);
            rejected.emplace_back(kSetting3DKeys[i]);
        }
        if (!keys.empty()) alert += FieldMessage(keys, kMatrixWithoutExtentMessage);
    }

    if (!rejected.empty()) {
        ShowHostAlert(alert);
        SendToPanel(setting3DPanel, BuildCheckInputErrorMessage(rejected));
    } else {
        SetPanelShown(setting3DPanel, false);
    }
}
