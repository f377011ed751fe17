// The mark commands: length marks, angle marks, equal-length ticks and parallel chevrons on the
// straight segments of the selected paths, as the interactive mark tools put them on one
// segment. They read their inputs and the selection, and only append to the FigureList.

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <string>
#include <string_view>
#include <vector>

#include "annotator/Annotator.h"
#include "annotator/MarkRows.h"
#include "annotator/MarkShapes.h"
#include "catalog/CommandLists.h"
#include "commands/CommandInputRules.h"
#include "geometry/Tolerance.h"
#include "hostaccess/HostSuites.h"
#include "plugin/Sorvane.h"

namespace {

// Command marks: origin 1, no colour or fill slot; open or closed.
constexpr StyleWord kOpenMarkFields =
    MakeStyleWord({.color = kNoSlot, .fill = kNoSlot, .origin = 1});
constexpr StyleWord kClosedMarkFields =
    MakeStyleWord({.color = kNoSlot, .fill = kNoSlot, .closed = true, .origin = 1});
// The dimension line: per side eight segments, the first two the extension lines.
constexpr int32_t kDimensionSegmentsPerSide = 8;

struct Segment {
    ArtworkPoint p0;
    ArtworkPoint p1;
};

// The anchors of a selected path in order and whether it is closed; false when the art cannot
// be read as a path.
bool ReadPathAnchors(ArtHandle art, std::vector<ArtworkPoint>* anchors, bool* closed)
{
    if (sPath == nullptr || sPath->GetPathSegmentCount == nullptr ||
        sPath->GetPathSegments == nullptr || sPath->GetPathClosed == nullptr) {
        return false;
    }
    int16_t count = 0;
    if (sPath->GetPathSegmentCount(art, &count) != kNoErr || count < 0) return false;
    std::vector<PathSegment> segments(static_cast<std::size_t>(count));
    if (count > 0 && sPath->GetPathSegments(art, 0, count, segments.data()) != kNoErr) return false;
    if (sPath->GetPathClosed(art, closed) != kNoErr) return false;
    anchors->clear();
    for (const PathSegment& s : segments) anchors->push_back(s.p);
    return true;
}

// One run of a mark command: its inputs and the selection's paths.
class MarkRun {
public:
    MarkRun(Sorvane& plugin, int32_t category, int32_t index, int32_t commit)
        : plugin_(plugin), category_(category), index_(index), commit_(commit)
    {
        std::vector<ArtHandle> arts;
        if (plugin.annotator == nullptr || !HasInputs() ||
            plugin.GetSelectedPathArts(&arts, nullptr) != kNoErr) {
            return;
        }
        for (ArtHandle art : arts) {
            Path path;
            if (ReadPathAnchors(art, &path.anchors, &path.closed)) paths.push_back(path);
        }
    }

    bool HasInputs() const
    {
        return category_ >= 0 && category_ < kCommandCategories && index_ >= 0 &&
               index_ < kCommandsPerCategory;
    }
    // The value of text field k; NaN when it is not compiled.
    double Field(int32_t k) const { return CompiledFieldValue(plugin_.paramExpr[k]); }
    bool Check(int32_t k) const { return plugin_.checkValue[category_][index_][k] != 0; }
    int32_t Option(int32_t k) const { return plugin_.radioValue[category_][index_][k]; }
    // The style word of an entry in style slot k.
    StyleWord Style(int32_t k, bool closed = false) const
    {
        const auto slot = static_cast<StyleWord>(plugin_.styleSlot[category_][index_][k]) & 63u;
        return (static_cast<StyleWord>(commit_ & 15) << 20) |
               (closed ? kClosedMarkFields : kOpenMarkFields) | slot;
    }
    FigureList& List() const { return plugin_.annotator->figureList; }

    // The segments from each anchor to the next, and the closing one of a closed path of three
    // anchors or more (with two it would repeat the first).
    std::vector<Segment> Sides() const
    {
        std::vector<Segment> sides;
        for (const Path& path : paths) {
            const std::size_t n = path.anchors.size();
            for (std::size_t i = 0; i + 1 < n; ++i)
                sides.push_back({path.anchors[i], path.anchors[i + 1]});
            if (path.closed && n >= 3) sides.push_back({path.anchors[n - 1], path.anchors[0]});
        }
        return sides;
    }

    struct Path {
        std::vector<ArtworkPoint> anchors;
        bool closed = false;
    };
    std::vector<Path> paths;

private:
    Sorvane& plugin_;
    int32_t category_;
    int32_t index_;
    int32_t commit_;
};

// Whether a segment reaches into the view: an end inside it, or the segment's line crossing an
// edge line within the segment and passing through the view rather than beside it.
bool ReachesView(const Segment& s, const ArtworkRect& view)
{
    const double l = view.left;
    const double t = view.top;
    const double r = view.right;
    const double b = view.bottom;
    const auto outside = [&](const ArtworkPoint& p) {
        return (p.x - l) * (p.x - r) > 0 || (p.y - t) * (p.y - b) > 0;
    };
    if (!outside(s.p0) || !outside(s.p1)) return true;
    const double x0 = s.p0.x;
    const double y0 = s.p0.y;
    const double x1 = s.p1.x;
    const double y1 = s.p1.y;
    const double crossings[4] = {(l - x0) / (x1 - x0), (r - x0) / (x1 - x0), (t - y0) / (y1 - y0),
                                 (b - y0) / (y1 - y0)};
    if (std::none_of(crossings, crossings + 4, [](double u) { return u >= 0 && u <= 1; }))
        return false;
    const auto f = [&](double x, double y) { return x * (y0 - y1) - y * (x0 - x1); };
    const double onLine = f(x0, y0);
    const bool falling = (x0 - x1) * (y0 - y1) < 0;
    const double first = falling ? f(r, t) : f(l, t);
    const double second = falling ? f(l, b) : f(r, b);
    return !((first - onLine) * (second - onLine) > 0);
}

// The angle marks' messages when none is drawn: too large for every corner or too small to be
// drawn at all (after the size's label), or no corner at all.
constexpr std::string_view kAngleTooLargeMessage =
    "각 표시 도형이 너무 커서 들어갈 수 있는 각이 없습니다. 크기를 줄이세요.";
constexpr std::string_view kAngleTooSmallMessage =
    "각 표시 도형이 너무 작아서 그릴 수 없습니다. 크기를 늘리세요.";
constexpr std::string_view kNoAngleMessage =
    "표시할 각이 없습니다. 서로 만나는 선분들을 선택하십시오.";
constexpr std::string_view kNoAngleInViewMessage =
    "화면 안쪽에 표시할 각이 없습니다. 화면 안에서 서로 만나는 선분들을 선택하십시오.";
// The smallest radius marked, which also tells whether a corner exists at all: far below any arm
// worth marking, and far above a radius lost beside the corner's coordinates (a right-angle
// mark of such a radius would be a path of one point).
constexpr double kSmallestAngleMark = 1e-6;

// Appends `count` angle marks of `perMark` points each from the builder's arrays, the first
// entry owning copies of the points used.
template <std::size_t N>
void AppendAngleMarks(FigureList& list, const std::array<double, N>& anchors,
                      const std::array<double, N>& inHandles,
                      const std::array<double, N>& outHandles, int32_t count, int32_t perMark,
                      StyleWord style)
{
    const auto used = static_cast<std::size_t>(count * perMark);
    PointArray an = FigureList::NewPointArray(used);
    PointArray in = FigureList::NewPointArray(used);
    PointArray out = FigureList::NewPointArray(used);
    std::copy(anchors.begin(), anchors.begin() + 2 * used, an.get());
    std::copy(inHandles.begin(), inHandles.begin() + 2 * used, in.get());
    std::copy(outHandles.begin(), outHandles.begin() + 2 * used, out.get());
    const double* ownedAn = list.Own(std::move(an));
    const double* ownedIn = list.Own(std::move(in));
    const double* ownedOut = list.Own(std::move(out));
    for (int32_t k = 0; k < count; ++k) {
        const int32_t at = 2 * k * perMark;
        list.AppendPathEntry(ownedAn + at, ownedIn + at, ownedOut + at, perMark, style, 0,
                             NoArrowheads, PreviewColorCommit, PreviewColorFill, nullptr,
                             k == 0 ? 3 : 0);
    }
}

}  // namespace

void Sorvane::RunLength(int32_t category, int32_t index, int32_t commit)
{
    const MarkRun run(*this, category, index, commit);
    if (run.paths.empty()) return;
    const double d = run.Field(0);
    const double h = run.Field(1);
    const bool onlyInView = run.Check(0);
    const bool dimensionLines = run.Option(0) != 0;
    ArtworkRect view;
    if (onlyInView && !ReadDocumentViewBounds(view)) return;
    FigureList& list = run.List();

    for (const Segment& s : run.Sides()) {
        // The builders pass over a segment without a direction.
        if (onlyInView && !ReachesView(s, view)) continue;
        if (!dimensionLines) {
            PointArray anchors = FigureList::NewPointArray(kLengthBracePointsWithGap);
            PointArray inHandles = FigureList::NewPointArray(kLengthBracePointsWithGap);
            PointArray outHandles = FigureList::NewPointArray(kLengthBracePointsWithGap);
            if (!BuildLengthBrace(s.p0.x, s.p0.y, s.p1.x, s.p1.y, anchors.get(), inHandles.get(),
                                  outHandles.get(), d, h)) {
                continue;
            }
            const double* an = list.Own(std::move(anchors));
            const double* in = list.Own(std::move(inHandles));
            const double* out = list.Own(std::move(outHandles));
            const auto add = [&](int32_t first, int32_t points, ContainerWord container,
                                 int32_t owned) {
                list.AppendPathEntry(an + 2 * first, in + 2 * first, out + 2 * first, points,
                                     run.Style(0), container, NoArrowheads, PreviewColorCommit,
                                     PreviewColorFill, nullptr, owned);
            };
            for (int32_t side = 0; side < 2; ++side) {
                const int32_t owned = side == 0 ? 3 : 0;
                if (LengthBraceHasGap(h)) {
                    add(4 * side, 2, GroupContainer(2), owned);
                    add(4 * side + 2, 2, 0, 0);
                } else {
                    add(3 * side, 3, 0, owned);
                }
            }
            continue;
        }
        // The sixteen segments share one anchor array, owned by the first of them.
        PointArray anchors = FigureList::NewPointArray(kDimensionLinePoints);
        std::array<double, 2 * kDimensionLinePoints> inHandles{};
        std::array<double, 2 * kDimensionLinePoints> outHandles{};
        if (!BuildDimensionLine(s.p0.x, s.p0.y, s.p1.x, s.p1.y, anchors.get(), inHandles.data(),
                                outHandles.data(), d, h, styleSettings.arrowRatio)) {
            continue;
        }
        const double* points = list.Own(std::move(anchors));
        for (int32_t k = 0; k < kDimensionLinePoints / 2; ++k) {
            const int32_t place = k % kDimensionSegmentsPerSide;
            const double* p = points + 4 * k;
            list.AppendPathEntry(p, p, p, 2, run.Style(place < 2 ? 1 : 2),
                                 place == 0 ? GroupContainer(kDimensionSegmentsPerSide) : 0,
                                 NoArrowheads, PreviewColorCommit, PreviewColorFill, nullptr,
                                 k == 0 ? 1 : 0);
        }
    }
}

void Sorvane::RunAngle(int32_t category, int32_t index, int32_t commit)
{
    const MarkRun run(*this, category, index, commit);
    const std::vector<MarkRun::Path>& paths = run.paths;
    if (paths.empty()) return;
    const double size = run.Field(0);
    const uint8_t rightAngle = run.Check(0) ? 1 : 0;
    const bool onlyInView = run.Check(1);
    ArtworkRect view;
    if (onlyInView && !ReadDocumentViewBounds(view)) return;
    FigureList& list = run.List();

    // Segment k of a path runs from anchor k to anchor (k + 1) mod n; a closed path has n of
    // them (there and back for two anchors), an open one n - 1.
    const auto segmentCount = [](const MarkRun::Path& p) {
        const std::size_t n = p.anchors.size();
        return n < 2 ? std::size_t{0} : (p.closed ? n : n - 1);
    };
    const auto segment = [](const MarkRun::Path& p, std::size_t k) {
        return Segment{p.anchors[k], p.anchors[(k + 1) % p.anchors.size()]};
    };
    // Three points per mark: a right-angle corner, or an arc of two cubics.
    const int32_t perMark = kAngleMarkPointsPerCorner;
    std::array<double, 2 * kAngleMarkRoomPoints> anchors{};
    std::array<double, 2 * kAngleMarkRoomPoints> inHandles{};
    std::array<double, 2 * kAngleMarkRoomPoints> outHandles{};

    // The marks of radius r at every pair of segments, appended when `append`; their number.
    const auto markPairs = [&](double r, bool append) {
        int32_t marks = 0;
        // One path of two anchors or fewer has no pair to mark.
        if (paths.size() == 1 && paths[0].anchors.size() <= 2) return marks;
        for (std::size_t i = 0; i < paths.size(); ++i) {
            const std::size_t anchorsOfI = paths[i].anchors.size();
            for (std::size_t pa = 0; pa < segmentCount(paths[i]); ++pa) {
                const Segment a = segment(paths[i], pa);
                for (std::size_t j = i; j < paths.size(); ++j) {
                    for (std::size_t pb = j == i ? pa + 1 : 0; pb < segmentCount(paths[j]); ++pb) {
                        const Segment b = segment(paths[j], pb);
                        const bool next = pb == pa + 1;
                        // The pair of a closed path's first and closing segments meets at anchor
                        // 0, a joint like the others: it gets the one corner that follows a
                        // joint.
                        const bool firstAndClosing = pa == 0 && pb == anchorsOfI - 1;
                        const bool neighbours = j == i && (next || firstAndClosing);
                        const uint8_t allCorners = neighbours ? 0 : 1;
                        const uint8_t followsFirst = next || (j == i && firstAndClosing) ? 1 : 0;
                        int32_t count = 0;
                        BuildAngleMarksInView(onlyInView ? &view : nullptr, a.p0.x, a.p0.y, a.p1.x,
                                              a.p1.y, b.p0.x, b.p0.y, b.p1.x, b.p1.y,
                                              anchors.data(), inHandles.data(), outHandles.data(),
                                              r, rightAngle, allCorners, followsFirst, count);
                        if (count <= 0) continue;
                        marks += count;
                        if (append)
                            AppendAngleMarks(list, anchors, inHandles, outHandles, count, perMark,
                                             run.Style(0));
                    }
                }
            }
        }
        return marks;
    };
    if (size >= kSmallestAngleMark && markPairs(size, true) > 0) return;
    // Nothing marked: said, naming the size when a mark of another size would fit a corner.
    if (markPairs(kSmallestAngleMark, false) > 0) {
        commandInputErrors.push_back(FieldMessage(
            CommandFieldLabel(category, index, 0),
            size < kSmallestAngleMark ? kAngleTooSmallMessage : kAngleTooLargeMessage));
    } else {
        commandInputErrors.push_back(
            std::string(onlyInView ? kNoAngleInViewMessage : kNoAngleMessage) + '\n');
    }
}

void Sorvane::RunLengthSame(int32_t category, int32_t index, int32_t commit)
{
    const MarkRun run(*this, category, index, commit);
    int32_t n = 0;
    if (run.paths.empty() || !MarkCountOf(run.Field(0), &n) || n < 0) return;
    const double spacing = run.Field(1);
    const double half = run.Field(2);
    const double angle = run.Field(3) * std::numbers::pi / 180;
    FigureList& list = run.List();
    std::vector<double> ticks;

    for (const Segment& side : run.Sides()) {
        const ArtworkPoint middle{(side.p0.x + side.p1.x) / 2, (side.p0.y + side.p1.y) / 2};
        MarkRow row;
        if (!MarkRowOnSegment(side.p0.x, side.p0.y, side.p1.x, side.p1.y, middle, spacing, half,
                              &row) ||
            !EqualLengthTicks(row, n, std::cos(angle), std::sin(angle), &ticks)) {
            continue;
        }
        if (n == 0) {
            if (IsNanOrInfinite(half)) continue;
            list.AddCircle(middle, half / 2, run.Style(0, true), 0, PreviewColorCommit,
                           PreviewColorFill);
            continue;
        }
        for (int32_t j = 0; j < n; ++j) {
            const double* t = ticks.data() + 4 * j;
            list.AddSegment(t[0], t[1], t[2], t[3], run.Style(0), j == 0 ? GroupContainer(n) : 0,
                            PreviewColorCommit, NoArrowheads);
        }
    }
}

void Sorvane::RunParallel(int32_t category, int32_t index, int32_t commit)
{
    const MarkRun run(*this, category, index, commit);
    int32_t n = 0;
    if (run.paths.empty() || !MarkCountOf(run.Field(0), &n) || n <= 0) return;
    const double spacing = run.Field(1);
    const double length = run.Field(2);
    const double t = (90 - run.Field(3)) * std::numbers::pi / 180;
    FigureList& list = run.List();
    std::vector<double> chevrons;

    for (const Segment& side : run.Sides()) {
        const ArtworkPoint middle{(side.p0.x + side.p1.x) / 2, (side.p0.y + side.p1.y) / 2};
        MarkRow row;
        if (!MarkRowOnSegment(side.p0.x, side.p0.y, side.p1.x, side.p1.y, middle, spacing, length,
                              &row) ||
            !ParallelChevrons(row, n, std::cos(t), std::sin(t), &chevrons)) {
            continue;
        }
        for (int32_t j = 0; j < n; ++j) {
            PointArray points = FigureList::NewPointArray(3);
            std::copy(chevrons.begin() + 6 * j, chevrons.begin() + 6 * (j + 1), points.get());
            list.AddStraightPath(points.release(), 3, run.Style(0), j == 0 ? GroupContainer(n) : 0,
                                 PreviewColorCommit, true);
        }
    }
}
