// The preview of the dot tool: a black or white dot at the snapped point, with guide lines to
// the remembered axes when asked.

#include "annotator/Annotator.h"
#include "annotator/ConstructionConventions.h"
#include "annotator/MarkToolSupport.h"
#include "annotator/ToolFieldRanges.h"

namespace {

// The dot tool's guide lines to the axes: no colour or fill slot, commit kind 1.
constexpr StyleWord kDotGuideFields =
    MakeStyleWord({.color = kNoSlot, .fill = kNoSlot, .commitKind = 1});
// The dot: layer 1, commit kind 1, closed, no stroke-colour slot; fill and line slot added.
constexpr StyleWord kDotFields =
    MakeStyleWord({.color = kNoSlot, .closed = true, .commitKind = 1, .layer = 1});
constexpr int32_t kBlackDotFill = 10;
constexpr int32_t kWhiteDotFill = 11;

constexpr const char* kDotHint =
    "점을 찍고 싶은 위치에 커서를 갖다 대십시오. 교점이나 고정점, 도형의 중심이 커서 근처에 "
    "있을 경우 해당 점에 달라붙습니다.";

constexpr const char* kDotRadiusHint = "점의 반지름이 0보다 커야 점을 찍습니다.";

}  // namespace

bool Annotator::PreviewDrawDot(AnnotatorMessage*)
{
    figureList.Clear();
    if (!IsInToolFieldRange(toolParams.numeric[0], kAboveZeroField)) {
        RefuseToolField(*this, 0, kAboveZeroField, kDotRadiusHint);
        return true;
    }
    SetHint(*this, kDotHint);
    const bool white = toolParams.option[0] == 1;
    const int32_t line = white && dotBorderRef != nullptr ? *dotBorderRef : kNoSlot;
    const int32_t fill = white ? kWhiteDotFill : kBlackDotFill;
    ChooseSnapPoint(cursor, toolParams.numeric[0],
                    kDotFields | MakeStyleWord({.line = line, .fill = fill}), 1, 1, 1, 1, 0, 0);
    const int32_t dot = figureList.PathCount() - 1;
    if (toolParams.check[0] != 0) {
        ArtworkPoint z = cursor;
        ReadPick(dot, &z);
        const StyleWord guide = MasterLineSlot(*this, 0) | kDotGuideFields;
        const double axisX = SettingOr(lastAxisOriginXRef);
        const double axisY = SettingOr(lastAxisOriginYRef);
        figureList.AddSegment(z.x, axisY, z.x, z.y, guide, 0, PreviewColorCommit, NoArrowheads);
        figureList.AddSegment(axisX, z.y, z.x, z.y, guide, 0, PreviewColorCommit, NoArrowheads);
    }
    if (white && dot >= 0) figureList.fillColors[static_cast<std::size_t>(dot)] = PreviewColorFill;
    previewFlags.resultReady = 1;
    return true;
}
