// The triangle, the corner dots, the circles on segments and the circles by graph coordinates:
// bodies of the commands "SSS", "CornerDot", "CircleByLine" and "CircByCoordinate".

#include "commands/PlaneFigureCommands.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "annotator/Annotator.h"
#include "catalog/Catalog.h"
#include "catalog/CommandLists.h"
#include "expression/Expression.h"
#include "figures/ArtQueries.h"
#include "figures/FigureList.h"
#include "hostaccess/HostSuites.h"
#include "plugin/Sorvane.h"

namespace {

constexpr double kDegree = std::numbers::pi / 180;

// The label of the command's text field, as the catalogue shows it.
std::string FieldLabel(int32_t category, int32_t index, std::size_t field)
{
    return CommandFieldLabel(category, index, static_cast<int32_t>(field));
}

StyleWord Word(int32_t commit, StyleWord bits, int32_t lineSlot)
{
    return (static_cast<StyleWord>(commit & 15) << 20) | bits |
           (static_cast<StyleWord>(lineSlot) & 0x3Fu);
}

// A straight line of a command: no colour slot, command origin, open.
constexpr StyleWord kLineBits = MakeStyleWord({.color = kNoSlot, .fill = kNoSlot, .origin = 1});
// A circle: closed, centre point shown, no colour slots.
constexpr StyleWord kCircleBits = MakeStyleWord(
    {.color = kNoSlot, .fill = kNoSlot, .closed = true, .centerPoint = true, .origin = 1});
// A white dot: fill slot 11, closed, centre point shown; its line slot is dotBorder.
constexpr StyleWord kWhiteDotBits =
    MakeStyleWord({.color = kNoSlot, .fill = 11, .closed = true, .centerPoint = true, .origin = 1});
// The triangle as one closed path.
constexpr StyleWord kClosedLineBits =
    MakeStyleWord({.color = kNoSlot, .fill = kNoSlot, .closed = true, .origin = 1});

// The anchors of a path art and whether it is closed; empty for an art that cannot be read.
struct PathAnchors {
    std::vector<ArtworkPoint> points;
    bool closed = false;
};

PathAnchors ReadPathAnchors(ArtHandle art)
{
    PathAnchors path;
    std::vector<PathSegment> segments;
    if (!ReadPathSegments(art, segments)) return path;
    for (const PathSegment& s : segments) path.points.push_back(s.p);
    if (sPath->GetPathClosed != nullptr) sPath->GetPathClosed(art, &path.closed);
    return path;
}

std::vector<ArtHandle> SelectedPaths(Sorvane& plugin)
{
    std::vector<ArtHandle> arts;
    int32_t count = 0;
    plugin.GetSelectedPathArts(&arts, &count);
    return arts;
}

ArtworkPoint Mid(const ArtworkPoint& a, const ArtworkPoint& b)
{
    return {(a.x + b.x) / 2, (a.y + b.y) / 2};
}

double Distance(const ArtworkPoint& a, const ArtworkPoint& b)
{
    return std::hypot(b.x - a.x, b.y - a.y);
}

// The three arrays of points as one path entry of the list.
void AddPointsAsPath(FigureList& list, const std::vector<ArtworkPoint>& anchors,
                     const std::vector<ArtworkPoint>& in, const std::vector<ArtworkPoint>& out,
                     StyleWord word)
{
    const auto array = [](const std::vector<ArtworkPoint>& points) {
        PointArray a = FigureList::NewPointArray(points.size());
        for (std::size_t k = 0; k < points.size(); ++k) {
            a[2 * k] = points[k].x;
            a[2 * k + 1] = points[k].y;
        }
        return a;
    };
    list.AddOwnedPath(array(anchors), array(in), array(out), static_cast<int32_t>(anchors.size()),
                      word, 0, &PreviewColorCommit, &PreviewColorFill);
}

}  // namespace

void CircleThroughPoints(const ArtworkPoint& centre, double radius,
                         std::vector<ArtworkPoint> points, std::vector<ArtworkPoint>* anchors,
                         std::vector<ArtworkPoint>* in, std::vector<ArtworkPoint>* out)
{
    // The widest arc of a circle drawn as one cubic: a quarter turn, as FigureList::AddCircle
    // draws.
    constexpr double kWidestArc = std::numbers::pi / 2;
    const auto angleOf = [&](const ArtworkPoint& p) {
        return std::atan2(p.y - centre.y, p.x - centre.x);
    };
    std::sort(points.begin(), points.end(), [&](const ArtworkPoint& a, const ArtworkPoint& b) {
        return angleOf(a) < angleOf(b);
    });
    struct Stop {
        ArtworkPoint at;
        double angle;
    };
    std::vector<Stop> stops;
    for (std::size_t k = 0; k < points.size(); ++k) {
        const double from = angleOf(points[k]);
        const double to = k + 1 < points.size() ? angleOf(points[k + 1])
                                                : angleOf(points[0]) + 2 * std::numbers::pi;
        const double sweep = to - from;
        // A point given twice is one anchor.
        if (!(sweep > 1e-12) && points.size() > 1) continue;
        const int pieces = std::max(1, static_cast<int>(std::ceil(sweep / kWidestArc - 1e-9)));
        stops.push_back({points[k], from});
        for (int j = 1; j < pieces; ++j) {
            const double a = from + sweep * j / pieces;
            stops.push_back(
                {{centre.x + radius * std::cos(a), centre.y + radius * std::sin(a)}, a});
        }
    }
    anchors->clear();
    in->clear();
    out->clear();
    const std::size_t n = stops.size();
    for (std::size_t k = 0; k < n; ++k) {
        const Stop& s = stops[k];
        const double before =
            s.angle - stops[(k + n - 1) % n].angle + (k == 0 ? 2 * std::numbers::pi : 0);
        const double after =
            stops[(k + 1) % n].angle - s.angle + (k + 1 == n ? 2 * std::numbers::pi : 0);
        const ArtworkPoint tangent{-std::sin(s.angle), std::cos(s.angle)};
        const double hIn = 4.0 / 3 * std::tan(before / 4) * radius;
        const double hOut = 4.0 / 3 * std::tan(after / 4) * radius;
        anchors->push_back(s.at);
        in->push_back({s.at.x - hIn * tangent.x, s.at.y - hIn * tangent.y});
        out->push_back({s.at.x + hOut * tangent.x, s.at.y + hOut * tangent.y});
    }
}

std::optional<TriangleVertices> BuildTriangle(TriangleRule rule, double a, double b, double c,
                                              double unit, const ArtworkPoint& v0)
{
    if (!(unit > 0.0) || !(a > 0.0)) return std::nullopt;
    TriangleVertices t;
    t.v0 = v0;
    t.v1 = {v0.x + unit * a, v0.y};
    switch (rule) {
        case TriangleRule::kSSS: {
            if (!(b > 0.0) || !(c > 0.0) || !(a + b > c) || !(b + c > a) || !(c + a > b))
                return std::nullopt;
            t.angleAtV0 = std::acos(std::clamp((a * a + b * b - c * c) / (2 * a * b), -1.0, 1.0));
            t.v2 = {v0.x + unit * b * std::cos(t.angleAtV0),
                    v0.y + unit * b * std::sin(t.angleAtV0)};
            break;
        }
        case TriangleRule::kSAS:
            if (!(b > 0.0) || !(c > 0.0) || !(c < 180.0)) return std::nullopt;
            t.angleAtV0 = c * kDegree;
            t.v2 = {v0.x + unit * b * std::cos(t.angleAtV0),
                    v0.y + unit * b * std::sin(t.angleAtV0)};
            break;
        case TriangleRule::kASA: {
            if (!(b > 0.0) || !(c > 0.0) || !(b + c < 180.0)) return std::nullopt;
            const double ta = std::tan(b * kDegree), tb = std::tan(c * kDegree);
            const double h = a * ta * tb / (ta + tb);
            t.angleAtV0 = b * kDegree;
            t.v2 = {v0.x + unit * h / ta, v0.y + unit * h};
            break;
        }
        default:
            return std::nullopt;
    }
    const double area = (t.v1.x - v0.x) * (t.v2.y - v0.y) - (t.v1.y - v0.y) * (t.v2.x - v0.x);
    if (!std::isfinite(t.v1.x) || !std::isfinite(t.v2.x) || !std::isfinite(t.v2.y) || !(area > 0.0))
        return std::nullopt;
    return t;
}

void Sorvane::RunTriangle(int32_t category, int32_t index, int32_t commit)
{
    // Fields: 0 a, 1 b, 2 c, 3 turn (degrees), 4 scale; checks 0 circumcircle, 1 incircle,
    // 2 centroid; option lists 0 the rule, 1 separate segments or one path; style slots 0
    // triangle, 1 circles, 2 construction lines.
    if (annotator == nullptr || !IsCommandCell(category, index)) return;
    for (int k = 0; k < 5; ++k)
        if (paramExpr[k] == nullptr || paramExpr[k]->valid != 1) return;
    const int32_t rule = radioValue[category][index][0];
    if (rule < 0 || rule > 2) return;
    const StyleSettings& s = styleSettings;

    // The frame: a lone selected segment gives the first vertex, the base's direction and the
    // unit; another lone path its bounds; else the placement centre at the scale.
    ArtworkPoint v0, e;
    double unit = 0.0;
    const std::vector<ArtHandle> selected = SelectedPaths(*this);
    const PathAnchors lone = selected.size() == 1 ? ReadPathAnchors(selected[0]) : PathAnchors{};
    if (lone.points.size() == 2) {
        v0 = lone.points[0];
        e = lone.points[1];
        unit = Distance(v0, e);
    } else if (selected.size() == 1) {
        ArtworkRect bounds;
        if (sArt != nullptr && sArt->GetArtBounds != nullptr)
            sArt->GetArtBounds(selected[0], &bounds);
        v0 = {bounds.left, bounds.bottom};
        unit = std::hypot(bounds.right - bounds.left, bounds.top - bounds.bottom);
        if (unit == 0.0) unit = s.stdLength;
        e = {v0.x + unit, v0.y};
    } else {
        const double scale = EvaluateExpr(paramExpr[4]);
        if (!(scale > 0.0) || !std::isfinite(scale)) {
            commandInputErrors.push_back(
                FieldMessage(FieldLabel(category, index, 4), kScaleNotPositiveMessage));
            return;
        }
        unit = s.stdLength * scale / 15;
        GetPlacementCenter(&v0.x, &v0.y);
        e = {v0.x + s.stdLength * 2 / 3, v0.y};
    }
    const std::optional<TriangleVertices> triangle =
        BuildTriangle(static_cast<TriangleRule>(rule), EvaluateExpr(paramExpr[0]),
                      EvaluateExpr(paramExpr[1]), EvaluateExpr(paramExpr[2]), unit, v0);
    const double turn = EvaluateExpr(paramExpr[3]);
    if (!triangle || !std::isfinite(turn)) {
        commandInputErrors.push_back(
            triangle ? FieldMessage(FieldLabel(category, index, 3), kValueNotFiniteMessage)
                     : std::string(kNoTriangleMessage) + "\n");
        return;
    }
    const auto [V0, V1, V2, th] = *triangle;

    // Every point is built with the base along +x and turned into place as it is added: along
    // the selected segment, then by the turn angle, about V0.
    const double angle = std::atan2(e.y - v0.y, e.x - v0.x) + turn * kDegree;
    const double cosA = std::cos(angle), sinA = std::sin(angle);
    const auto place = [&](const ArtworkPoint& p) {
        const double dx = p.x - v0.x, dy = p.y - v0.y;
        return ArtworkPoint{v0.x + dx * cosA - dy * sinA, v0.y + dx * sinA + dy * cosA};
    };
    FigureList& list = annotator->figureList;
    const int32_t* slots = styleSlot[category][index];
    const auto line = [&](const ArtworkPoint& a, const ArtworkPoint& b, int32_t slot) {
        const ArtworkPoint p = place(a), q = place(b);
        list.AddSegment(p.x, p.y, q.x, q.y, Word(commit, kLineBits, slot), 0, PreviewColorCommit,
                        NoArrowheads);
    };
    // A centre dot and the circle drawn through the points where it meets the triangle.
    std::vector<ArtworkPoint> arcAnchors, arcIn, arcOut;
    const auto circle = [&](const ArtworkPoint& centre, double radius,
                            const std::vector<ArtworkPoint>& through) {
        list.AddCircle(place(centre), styleSettings.dotSize, DotStyleWord(commit), 0,
                       PreviewColorCommit, PreviewColorCommit);
        CircleThroughPoints(centre, radius, through, &arcAnchors, &arcIn, &arcOut);
        for (std::vector<ArtworkPoint>* points : {&arcAnchors, &arcIn, &arcOut})
            for (ArtworkPoint& q : *points) q = place(q);
        AddPointsAsPath(list, arcAnchors, arcIn, arcOut, Word(commit, kCircleBits, slots[1]));
    };

    const int32_t drawAs = radioValue[category][index][1];
    if (drawAs == 0) {
        line(V0, V1, slots[0]);
        line(V1, V2, slots[0]);
        line(V2, V0, slots[0]);
    } else if (drawAs == 1) {
        PointArray points = FigureList::NewPointArray(3);
        const ArtworkPoint corners[3] = {place(V0), place(V1), place(V2)};
        for (int k = 0; k < 3; ++k) {
            points[2 * k] = corners[k].x;
            points[2 * k + 1] = corners[k].y;
        }
        double* p = points.release();
        list.AddPath(p, p, p, 3, Word(commit, kClosedLineBits, slots[0]), 0, &PreviewColorCommit,
                     &PreviewColorFill, true);
    }
    const int32_t* checks = checkValue[category][index];
    if (checks[0] == 1) {
        // The circumcentre.
        const double x0 = V0.x, y0 = V0.y, x1 = V1.x, y1 = V1.y, x2 = V2.x, y2 = V2.y;
        const double dn = 2 * ((x0 - x1) * (y1 - y2) - (y0 - y1) * (x1 - x2));
        const double k = x0 * x0 + y0 * y0 - x1 * x1 - y1 * y1;
        const double j = x1 * x1 + y1 * y1 - x2 * x2 - y2 * y2;
        const ArtworkPoint u{((y1 - y2) * k - (y0 - y1) * j) / dn,
                             (-(x1 - x2) * k + (x0 - x1) * j) / dn};
        // Through the three vertices.
        circle(u, Distance(u, V0), {V0, V1, V2});
        for (const ArtworkPoint& v : {V0, V1, V2}) line(u, v, slots[2]);
    }
    if (checks[1] == 1) {
        // The incentre, and the feet of the perpendiculars on the three sides.
        const double c1 = Distance(V0, V1), b1 = Distance(V2, V0), a1 = Distance(V1, V2);
        const double half = (a1 + b1 + c1) / 2;
        const double r =
            std::sqrt(std::max(0.0, half * (half - c1) * (half - b1) * (half - a1))) / half;
        const ArtworkPoint in{V0.x + r / std::tan(th / 2), V0.y + r};
        const double ph =
            std::acos(std::clamp((c1 * c1 + a1 * a1 - b1 * b1) / (2 * c1 * a1), -1.0, 1.0));
        // Touching the three sides where the perpendiculars from the incentre meet them.
        const ArtworkPoint feet[3] = {{in.x, in.y - r},
                                      {in.x - r * std::sin(th), in.y + r * std::cos(th)},
                                      {in.x + r * std::sin(ph), in.y + r * std::cos(ph)}};
        circle(in, r, {feet[0], feet[1], feet[2]});
        for (const ArtworkPoint& foot : feet) line(in, foot, slots[2]);
    }
    if (checks[2] == 1) {
        const ArtworkPoint g{(V0.x + V1.x + V2.x) / 3, (V0.y + V1.y + V2.y) / 3};
        list.AddCircle(place(g), styleSettings.dotSize, DotStyleWord(commit), 0, PreviewColorCommit,
                       PreviewColorCommit);
        line(V0, Mid(V1, V2), slots[2]);
        line(V1, Mid(V0, V2), slots[2]);
        line(V2, Mid(V0, V1), slots[2]);
    }
}

void Sorvane::RunCornerDot(int32_t category, int32_t index, int32_t commit)
{
    if (annotator == nullptr || !IsCommandCell(category, index)) return;
    FigureList& list = annotator->figureList;
    const bool onlyInView = checkValue[category][index][0] != 0;
    const bool white = radioValue[category][index][0] != 0;
    const StyleWord word =
        white ? Word(commit, kWhiteDotBits, styleSettings.dotBorder) : DotStyleWord(commit);
    const RgbColor& fill = white ? PreviewColorFill : PreviewColorCommit;
    const double r = styleSettings.dotSize;
    ArtworkRect view;
    if (sDocumentView != nullptr && sDocumentView->GetDocumentViewBounds != nullptr)
        sDocumentView->GetDocumentViewBounds(nullptr, &view);

    const std::vector<ArtHandle> selected = SelectedPaths(*this);
    if (selected.empty()) {
        list.AddCircle({(view.left + view.right) / 2, (view.top + view.bottom) / 2}, r, word, 0,
                       PreviewColorCommit, fill);
        return;
    }
    // Only the anchors are read, into one buffer for every path.
    std::vector<PathSegment> segments;
    for (ArtHandle art : selected) {
        ReadPathSegments(art, segments);
        for (const PathSegment& s : segments) {
            const ArtworkPoint& p = s.p;
            if (onlyInView &&
                !(view.left <= p.x && p.x <= view.right && view.bottom <= p.y && p.y <= view.top))
                continue;
            list.AddCircle(p, r, word, 0, PreviewColorCommit, fill);
        }
    }
}

void Sorvane::RunCircleByLine(int32_t category, int32_t index, int32_t commit)
{
    if (annotator == nullptr || !IsCommandCell(category, index)) return;
    FigureList& list = annotator->figureList;
    const bool diameter = radioValue[category][index][0] != 0;
    const StyleWord word = Word(commit, kCircleBits, styleSlot[category][index][0]);
    for (ArtHandle art : SelectedPaths(*this)) {
        const PathAnchors path = ReadPathAnchors(art);
        const std::size_t n = path.points.size();
        // Segments by their chords; the closing one of a closed path of three or more anchors.
        const std::size_t segments = n < 2 ? 0 : (path.closed && n >= 3 ? n : n - 1);
        for (std::size_t i = 0; i < segments; ++i) {
            const ArtworkPoint& p0 = path.points[i];
            const ArtworkPoint& p1 = path.points[(i + 1) % n];
            const double length = Distance(p0, p1);
            if (diameter) {
                list.AddCircle(Mid(p0, p1), length / 2, word, 0, PreviewColorCommit,
                               PreviewColorFill);
            } else {
                list.AddCircle(p0, length, word, 0, PreviewColorCommit, PreviewColorFill);
                list.AddCircle(p1, length, word, 0, PreviewColorCommit, PreviewColorFill);
            }
        }
    }
}

void Sorvane::RunCircByCoordinate(int32_t category, int32_t index, int32_t commit)
{
    // Fields: 0 the centres (a list, two items a centre), 1 the radius; check 0 centre dots.
    if (annotator == nullptr || !IsCommandCell(category, index) || paramExpr[1] == nullptr ||
        paramExpr[1]->valid != 1)
        return;
    // Every input is read before the reference is looked for, which the final run may add to the
    // document: inputs that cannot be drawn change nothing.
    const std::string& text = paramText[category][index][0];
    std::vector<std::string> items;
    SplitCommaList(&items, text);
    if (!CheckListItems(text, items, 2, true, FieldLabel(category, index, 0), &commandInputErrors))
        return;
    const char* title = paramTitle[0].c_str();
    std::vector<ArtworkPoint> centres;
    for (std::size_t first = 0; first + 2 <= items.size(); first += 2) {
        double xy[2] = {};
        // Both items are read, so that each reports its own messages; a pair that fails draws
        // no circle, the others are drawn.
        const bool x = ReadConstantItem(items[first], title, &xy[0], &commandInputErrors);
        const bool y = ReadConstantItem(items[first + 1], title, &xy[1], &commandInputErrors);
        if (x && y) centres.push_back({xy[0], xy[1]});
    }
    const double r = EvaluateExpr(paramExpr[1]);
    if (!std::isfinite(r)) {
        commandInputErrors.push_back(FieldMessage(paramTitle[1], kValueNotFiniteMessage));
        return;
    }

    FigureList& list = annotator->figureList;
    ArtHandle reference = nullptr;
    double ox = 0.0, oy = 0.0, u = 0.0;
    bool found = false;
    FindReferenceSegment(&reference, &ox, &oy, &u, &found, commit != 0, commit != 0, 15.0, nullptr);
    list.AddSegment(ox, oy, ox + u, oy + u, kLineBits, 0, BlackColor, NoArrowheads);
    const StyleWord word = Word(commit, kCircleBits, styleSlot[category][index][0]);
    for (const ArtworkPoint& xy : centres) {
        const ArtworkPoint c{ox + u * xy.x, oy + u * xy.y};
        list.AddCircle(c, u * r, word, 0, PreviewColorCommit, PreviewColorCommit);
        if (checkValue[category][index][0] != 0)
            list.AddCircle(c, styleSettings.dotSize, DotStyleWord(commit), 0, PreviewColorCommit,
                           PreviewColorCommit);
    }
}
