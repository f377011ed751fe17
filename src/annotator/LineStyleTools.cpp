// The preview of the ten line-style tools: the curve nearest the cursor outlined in the tool's
// line style. The click (Sorvane::ToolMouseDown) then gives that curve the style's stroke.

#include <string_view>

#include "annotator/Annotator.h"
#include "catalog/Catalog.h"

namespace {

// Commit kind 1, no stroke-colour slot, no fill slot; the line slot is or-ed in.
constexpr StyleWord kLineStyleOutlineBits =
    MakeStyleWord({.color = kNoSlot, .fill = kNoSlot, .commitKind = 1});

constexpr std::string_view kClickToRestyleHint = "클릭하면 해당 곡선의 양식을 바꿉니다.";
constexpr std::string_view kMoveNearCurveHint =
    "양식을 바꾸고 싶은 곡선 근처에 커서를 갖다 대십시오.";

}  // namespace

bool Annotator::PreviewLineStyleChange(AnnotatorMessage*)
{
    if (hitFound != 0) {
        figureList.Clear();
        const int32_t toolId = toolIdRef != nullptr ? *toolIdRef : -1;
        const int32_t slot = toolId >= kToolIdToNormalLine1 && toolId <= kToolIdToDashedLine5
                                 ? toolId - kToolIdToNormalLine1
                                 : 0;
        const bool added =
            figureList.AddNearestCurveOutline(static_cast<StyleWord>(slot) | kLineStyleOutlineBits,
                                              PreviewColorCommit, PreviewColorFill);
        previewFlags.styleChangeReady = added ? 1 : 0;
        hintText = added ? kClickToRestyleHint : kMoveNearCurveHint;
    } else if (showHints != 0) {
        hintText = kMoveNearCurveHint;
    }
    return true;
}
