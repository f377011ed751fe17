// The space axes and the space dots: bodies of the commands "3DAxis" and "DotByCoordinate3D",
// drawn through the frame of Sorvane::FindFrame3D into the Annotator's figure list.

#include "graphs/SpaceFigures.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "annotator/Annotator.h"
#include "catalog/CommandLists.h"
#include "expression/Expression.h"
#include "figures/FigureList.h"
#include "geometry/Tolerance.h"
#include "graphs/FunctionGraphs.h"
#include "graphs/SpaceFrame.h"
#include "hostaccess/HostSuites.h"
#include "plugin/Sorvane.h"

namespace {

// Moves a marker group to the top of the current layer. A marker made of loose segments has
// their layer as its art, which is not moved.
void RaiseMarker(ArtHandle marker)
{
    if (marker == nullptr || sArt == nullptr || sArt->GetArtType == nullptr ||
        sArt->GetArtParent == nullptr || sArt->ReorderArt == nullptr) {
        return;
    }
    int16_t type = kUnknownArt;
    ArtHandle parent = nullptr;
    sArt->GetArtType(marker, &type);
    sArt->GetArtParent(marker, &parent);
    if (type == kGroupArt && parent != nullptr) sArt->ReorderArt(marker, kPlaceAboveAll, nullptr);
}

// The space point of a guide table's key (a, b) at the value v: xy keeps (x, y) = (a, b) and
// runs along z, yz keeps (y, z) and runs along x, zx keeps (z, x) and runs along y.
using GuidePlacement = Vec3 (*)(double a, double b, double v);
Vec3 PlaceXY(double a, double b, double v) { return Vec3(a, b, v); }
Vec3 PlaceYZ(double a, double b, double v) { return Vec3(v, a, b); }
Vec3 PlaceZX(double a, double b, double v) { return Vec3(b, v, a); }

}  // namespace

void SpaceGuideTable::Add(double a, double b, double value)
{
    auto it = std::find_if(rows_.begin(), rows_.end(),
                           [&](const Row& r) { return IsApproxEqual(r.a, a) && r.b == b; });
    if (it == rows_.end()) {
        rows_.push_back(Row{a, b, {0.0}});
        it = rows_.end() - 1;
    }
    it->values.push_back(value);
}

void Sorvane::Run3DAxis(int32_t, int32_t, int32_t commit)
{
    if (annotator == nullptr) return;
    FigureList& list = annotator->figureList;
    const StyleSettings& s = styleSettings;
    if (s.xFontIsStandard == 0 || s.yFontIsStandard == 0 || s.oFontIsStandard == 0 ||
        s.formulaRegularStyleReady == 0 || s.formulaItalicStyleReady == 0) {
        SetUpAxisLabelStyles();
    }
    const FoundFrame3D found = FindFrame3D(commit == 1 ? 1 : 0);
    const Frame3D& f = found.frame;
    list.AddAxisTriad(f.originX, f.originY, f.xAxisDx, f.yAxisDx, f.zAxisDx, f.xAxisDy, f.yAxisDy,
                      f.zAxisDy, true, commit);

    // The preview arrowheads at the axis tips, and the label points beside them.
    const double length = 10.0 * s.stdLength / 3.0;
    const double lineWidth = LineStyleWidth(s, s.axisWidth);
    const double k = s.fontSize / defaultFontSize;
    // Per axis: the label point along u and along its left normal n, in units of k.
    const double labelAlong[3] = {5.0, -9.0, -6.0};
    const double labelAcross[3] = {15.0, -25.0, 25.0};
    ArtworkPoint labelPoint[4];
    bool hasLabel[4] = {false, false, false, true};
    for (int axis = 0; axis < 3; ++axis) {
        const ArtworkPoint a = FrameAxisVector(f, axis);
        const double norm = std::hypot(a.x, a.y);
        // An axis of length zero has no direction: no tip, no arrowhead, no label.
        if (!(norm > 0.0)) continue;
        const double ux = a.x / norm, uy = a.y / norm;
        const double tipX = f.originX + ux * length, tipY = f.originY + uy * length;
        if (!std::isfinite(tipX) || !std::isfinite(tipY)) continue;
        list.AddArrowheadShape(tipX, tipY, std::atan2(a.y, a.x), lineWidth, s.arrowRatio,
                               s.arrowType, 0);
        const double nx = -uy, ny = ux;
        labelPoint[axis] = {tipX + k * (labelAlong[axis] * ux + labelAcross[axis] * nx),
                            tipY + k * (labelAlong[axis] * uy + labelAcross[axis] * ny)};
        hasLabel[axis] = true;
    }
    labelPoint[kAxisLabelO] = {f.originX + k * -5.0, f.originY + k * -32.5};

    struct AxisLabel {
        uint8_t isStandard;
        void (Sorvane::*outline)(double, double, double, int32_t);
        const char* text;
        FontKey fontKey;
        const std::string& font;
        const char16_t* styleName;
    };
    const FontKey* keys = annotator->axisLabelFontKeys;
    const AxisLabel labels[4] = {
        {s.xFontIsStandard, &Sorvane::AddLabelOutlineX, "x", keys[0], s.xFont, xLabelStyleName},
        {s.yFontIsStandard, &Sorvane::AddLabelOutlineY, "y", keys[1], s.yFont, yLabelStyleName},
        {s.xFontIsStandard, &Sorvane::AddLabelOutlineZ, "z", keys[0], s.xFont, xLabelStyleName},
        {s.oFontIsStandard, &Sorvane::AddLabelOutlineO, "O", keys[2], s.oFont, oLabelStyleName},
    };
    for (int i = 0; i < 4; ++i) {
        if (!hasLabel[i]) continue;
        const AxisLabel& label = labels[i];
        const ArtworkPoint& at = labelPoint[i];
        if (label.isStandard != 0) {
            const GlyphOffset& offset = AxisLabelGlyphOffsets[static_cast<std::size_t>(i)];
            (this->*label.outline)(at.x + k * offset.dx, at.y + k * offset.dy, 1.0, 1);
        } else {
            AddTextLabel(label.text, at.x, at.y, commit, label.fontKey, label.font,
                         label.styleName);
        }
    }
    RaiseMarker(found.marker);
}

void Sorvane::RunDotByCoordinate3D(int32_t category, int32_t index, int32_t commit)
{
    if (annotator == nullptr || !IsCommandCell(category, index)) return;
    // An empty list, a blank item or a count that is no multiple of three changes nothing, not
    // even the frame.
    std::vector<std::string> items;
    SplitCommaList(&items, paramText[category][index][0]);
    const std::string label = CommandFieldLabel(category, index, 0);
    if (!CheckListItems(paramText[category][index][0], items, 3, true, label, &commandInputErrors))
        return;
    // The frame a committing run finds or makes: the marker it makes lies along these axes.
    const Frame3D seen = FindFrame3D(0).frame;
    const Matrix4 projection = FrameProjection(seen);
    const Matrix4 transform = SettingTransform(setting3D);

    // The points, three items at a time. A triple with an item that cannot be read, or whose
    // point lands nowhere in the document, is said and left out.
    const char* title = paramTitle[0].c_str();
    std::vector<Vec3> points;
    for (std::size_t first = 0; first + 3 <= items.size(); first += 3) {
        double xyz[3] = {};
        bool valid = true;
        for (std::size_t j = 0; j < 3; ++j)
            valid =
                ReadConstantItem(items[first + j], title, &xyz[j], &commandInputErrors) && valid;
        if (!valid) continue;
        const Vec3 p = transform.TransformPoint(Vec3(xyz[0], xyz[1], xyz[2]));
        const ArtworkPoint at = ProjectToArtwork(projection, p);
        if (std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z) && std::isfinite(at.x) &&
            std::isfinite(at.y)) {
            points.push_back(p);
            continue;
        }
        commandInputErrors.push_back(PointNotPlacedMessage(label, first / 3 + 1));
    }
    // Nothing to draw: the frame is left as it is.
    if (points.empty()) return;

    FigureList& list = annotator->figureList;
    const FoundFrame3D found = FindFrame3D(commit == 1 ? 1 : 0);
    const Frame3D& f = found.frame;
    list.AddAxisTriad(f.originX, f.originY, f.xAxisDx, f.yAxisDx, f.zAxisDx, f.xAxisDy, f.yAxisDy,
                      f.zAxisDy, false, 0);

    const int32_t drawWhat = radioValue[category][index][0];
    if (drawWhat != 0) {
        SpaceGuideTable xy, yz, zx;
        for (const Vec3& p : points) {
            xy.Add(p.x, p.y, p.z);
            yz.Add(p.y, p.z, p.x);
            zx.Add(p.z, p.x, p.y);
        }
        const StyleWord word = GraphStyle(commit, styleSlot[category][index][0]);
        const bool box = checkValue[category][index][0] != 0;
        auto addGuide = [&](GuidePlacement place, double a, double b, double from, double to) {
            const ArtworkPoint p0 = ProjectToArtwork(projection, place(a, b, from));
            const ArtworkPoint p1 = ProjectToArtwork(projection, place(a, b, to));
            list.AddSegment(p0.x, p0.y, p1.x, p1.y, word, 0, PreviewColorCommit, NoArrowheads);
        };
        const struct {
            const SpaceGuideTable& table;
            GuidePlacement place;
        } tables[3] = {{xy, PlaceXY}, {yz, PlaceYZ}, {zx, PlaceZX}};
        for (const auto& t : tables) {
            for (SpaceGuideTable::Row row : t.table.Rows()) {
                std::sort(row.values.begin(), row.values.end());
                const double low = row.values.front(), high = row.values.back();
                const bool onA = IsApproxEqual(row.a, 0.0), onB = IsApproxEqual(row.b, 0.0);
                // An empty range, or a guide that would lie on an axis.
                if (IsApproxEqual(low, high) || (onA && onB)) continue;
                addGuide(t.place, row.a, row.b, low, high);
                // The box's two other edges over the range. With a key coordinate of 0 one of
                // them would lie on an axis and the other on this guide.
                if (box && !onA && !onB) {
                    addGuide(t.place, row.a, 0.0, low, high);
                    addGuide(t.place, 0.0, row.b, low, high);
                }
            }
        }
    }
    if (drawWhat != 1) {
        const bool white = radioValue[category][index][1] == 1;
        const StyleWord word = white ? (static_cast<StyleWord>(commit & 15) << 20) |
                                           MakeStyleWord({.color = kNoSlot,
                                                          .fill = 11,
                                                          .closed = true,
                                                          .centerPoint = true,
                                                          .origin = 1}) |
                                           static_cast<StyleWord>(styleSettings.dotBorder & 63)
                                     : DotStyleWord(commit);
        const RgbColor& fill = white ? PreviewColorFill : PreviewColorCommit;
        for (const Vec3& p : points) {
            list.AddCircle(ProjectToArtwork(projection, p), styleSettings.dotSize, word, 0,
                           PreviewColorCommit, fill);
        }
    }
}
