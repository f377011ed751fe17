#include "geometry/PathIntersections.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <utility>
#include <vector>

#include "geometry/CurveIntersectionImpl.h"
#include "geometry/PathIntersectionsImpl.h"
#include "geometry/SegmentGeometry.h"
#include "geometry/Tolerance.h"

using intersection_impl::AppendPieces;
using intersection_impl::AppendSplits;
using intersection_impl::DistinctPoints;
using intersection_impl::HullsMayMeet;
using intersection_impl::kHullMargin;
using intersection_impl::kMeetingDistance;
using intersection_impl::NearPieces;
using intersection_impl::OutlineOf;
using intersection_impl::PairScratch;
using intersection_impl::PiecesOf;
using intersection_impl::SearchPaths;
using intersection_impl::SolvePiecePair;
using intersection_impl::SweepItem;

namespace {

// Pieces whose boxes are farther apart than this are never visited: no solver records a
// meeting there (a root may stray 1e-7 beyond [0, 1], a few thousandths of a point at most).
constexpr double kSweepSlack = 0.01;

// Asks the processor to bring the memory at `address` into its caches ahead of a read; a hint
// only, and nothing where the compiler has no such built-in.
inline void PrefetchForRead(const void* address)
{
#if defined(__GNUC__) || defined(__clang__)
    __builtin_prefetch(address);
#else
    (void)address;
#endif
}

// Asks for every cache line of a piece: one address each 64 bytes, and its last byte.
inline void PrefetchPiece(const CurvePiece* piece)
{
    const char* const bytes = reinterpret_cast<const char*>(piece);
    for (std::size_t offset = 0; offset < sizeof(CurvePiece); offset += 64)
        PrefetchForRead(bytes + offset);
    PrefetchForRead(bytes + sizeof(CurvePiece) - 1);
}

// Entries (key, position) in ascending order of the keys (equal keys in any order, keys that
// are not numbers last). The keys are spread over about as many buckets as there are entries,
// each a range of keys, and each bucket is sorted on its own: linear time for keys spread
// evenly, such as the left edges of pieces or the anchors of paths over a page.
using KeyedPosition = std::pair<double, std::uint32_t>;

// Sorts each range data[start[r] .. start[r + 1]) on its own: by insertion when it is short,
// as the ranges of bucket sorts mostly are.
template <typename T, typename Index, typename Less>
void SortEachRange(T* data, const std::vector<Index>& start, Less less)
{
    for (std::size_t r = 0; r + 1 < start.size(); ++r) {
        T* const first = data + start[r];
        T* const last = data + start[r + 1];
        if (last - first > 32) {
            std::sort(first, last, less);
            continue;
        }
        if (last - first < 2) continue;
        // Each element that is less than the one before it is held and the larger ones before
        // it are moved up one place: the order of swapping it down, at one copy a place.
        for (T* i = first + 1; i != last; ++i) {
            if (!less(*i, *(i - 1))) continue;
            T held = *i;
            T* j = i;
            do {
                *j = *(j - 1);
                --j;
            } while (j != first && less(held, *(j - 1)));
            *j = held;
        }
    }
}

std::vector<KeyedPosition> SortedByKey(std::vector<KeyedPosition> entries)
{
    // Keys that are not numbers compare with nothing: they go after all others, where they cut
    // no run of keys near one another.
    const auto byKey = [](const KeyedPosition& l, const KeyedPosition& r) {
        return l.first < r.first || (!std::isnan(l.first) && std::isnan(r.first));
    };
    double lo = HUGE_VAL, hi = -HUGE_VAL;
    bool finite = true;
    for (const KeyedPosition& e : entries) {
        lo = std::min(lo, e.first);
        hi = std::max(hi, e.first);
        finite = finite && std::isfinite(e.first);
    }
    const double span = hi - lo;
    const std::size_t buckets = entries.size();
    const double width = span / static_cast<double>(buckets);
    // A key that is not finite has no bucket, nor has any key when the keys lie so close that
    // the width of a bucket rounds to 0.
    if (!(span > 0) || !std::isfinite(span) || !finite || !(width > 0)) {
        std::sort(entries.begin(), entries.end(), byKey);
        return entries;
    }
    // (key - lo) / width grows with the key, so the buckets come in key order.
    const auto bucketOf = [&](double key) {
        return std::min(buckets - 1, static_cast<std::size_t>((key - lo) / width));
    };
    std::vector<std::uint32_t> start(buckets + 1, 0);
    for (const KeyedPosition& e : entries) ++start[bucketOf(e.first) + 1];
    for (std::size_t b = 0; b < buckets; ++b) start[b + 1] += start[b];
    std::vector<KeyedPosition> sorted(entries.size());
    std::vector<std::uint32_t> fill(start.begin(), start.end() - 1);
    for (const KeyedPosition& e : entries) sorted[fill[bucketOf(e.first)]++] = e;
    SortEachRange(sorted.data(), start, byKey);
    return sorted;
}

// Calls near(i, j) once for each pair of keys i != j (keyOf(0) .. keyOf(count - 1)) that are
// numbers and differ by at most `distance` (the larger less the smaller, rounded), in no
// particular order. The keys are counted into buckets of x, one for about every two keys, and
// each key is compared with those after it in bucket order up to the bucket of key + 2 *
// distance: a key within the distance above it is no larger than that sum, and one below it lies
// in its bucket or an earlier one. Keys whose buckets cannot be told apart (too close together or
// too far apart for a width of a double), and keys that crowd into few buckets (a cluster with a
// key far from it, where comparing each bucket's keys pairwise would take quadratic time), are
// compared through an order by key.
template <typename KeyOf, typename Near>
void ForNearKeys(std::size_t count, KeyOf keyOf, double distance, Near near)
{
    double lo = HUGE_VAL, hi = -HUGE_VAL;
    std::size_t finite = 0;
    for (std::size_t k = 0; k < count; ++k) {
        const double key = keyOf(k);
        if (!std::isfinite(key)) continue;
        lo = std::min(lo, key);
        hi = std::max(hi, key);
        ++finite;
    }
    const double span = hi - lo;
    const std::size_t buckets = std::max<std::size_t>(1, finite / 2);
    const double perWidth = static_cast<double>(buckets) / span;
    const auto inKeyOrder = [&] {
        std::vector<KeyedPosition> byKey;
        byKey.reserve(count);
        for (std::size_t k = 0; k < count; ++k)
            byKey.emplace_back(keyOf(k), static_cast<std::uint32_t>(k));
        byKey = SortedByKey(std::move(byKey));
        for (std::size_t i = 0; i < byKey.size(); ++i)
            for (std::size_t j = i + 1;
                 j < byKey.size() && byKey[j].first - byKey[i].first <= distance; ++j)
                near(byKey[i].second, byKey[j].second);
    };
    if (!(span > 0) || !std::isfinite(span) || !std::isfinite(perWidth)) return inKeyOrder();
    // (key - lo) * perWidth grows with the key, so the buckets come in key order.
    const double lastBucket = static_cast<double>(buckets - 1);
    const auto bucketOf = [&](double key) {
        return static_cast<std::size_t>(std::min((key - lo) * perWidth, lastBucket));
    };
    // Counted, summed up to the end of each bucket and filled from the ends down: bucket b is
    // then order[start[b] .. start[b + 1]). The positions take 4 bytes each and the keys are
    // read where they are, so that the lists stay small.
    std::vector<std::uint32_t> start(buckets + 1, 0);
    for (std::size_t k = 0; k < count; ++k)
        if (const double key = keyOf(k); std::isfinite(key)) ++start[bucketOf(key)];
    // Keys spread evenly fill about two to a bucket.
    constexpr std::uint32_t kCrowded = 32;
    if (*std::max_element(start.begin(), start.end() - 1) > kCrowded) return inKeyOrder();
    for (std::size_t b = 1; b < buckets; ++b) start[b] += start[b - 1];
    const auto order = std::make_unique_for_overwrite<std::uint32_t[]>(finite);
    for (std::size_t k = count; k-- > 0;)
        if (const double key = keyOf(k); std::isfinite(key))
            order[--start[bucketOf(key)]] = static_cast<std::uint32_t>(k);
    start[buckets] = static_cast<std::uint32_t>(finite);
    for (std::size_t i = 0; i < finite; ++i) {
        const double key = keyOf(order[i]);
        const std::size_t end = start[bucketOf(key + 2 * distance) + 1];
        for (std::size_t j = i + 1; j < end; ++j)
            if (std::fabs(keyOf(order[j]) - key) <= distance) near(order[i], order[j]);
    }
}

// What the sweep reads of an item, copied into each band it reaches so that a band's sweep
// reads its members one after another: its box, its position in the item list, the band of its
// widened lower edge, whether its segment is straight and whether it is the last piece of its
// path. A pair's box test needs nothing else, so most pairs are told apart without reading
// their items, which lie anywhere in a long list.
struct SweepMember {
    double xmin, xmax, ymin, ymax;
    std::uint32_t item;
    std::uint16_t firstBand;
    bool straight, lastOfPath;
};

// The pairs of items whose boxes, widened by slack, meet: each pair once, as their members,
// the earlier item first. The items come in (path, index) order, so the earlier item is the one
// of the smaller (path, index), and two pieces of one path follow each other when their items
// do and the first is not its path's last. The items are swept band by band of y, each band in
// x order: an item takes part in every band its box reaches, and a pair is visited in the band
// of the higher of its two lower edges, which both boxes reach.
template <typename Visit>
void SweepPairs(const std::vector<SweepItem>& items, double slack, Visit visit)
{
    if (items.empty()) return;
    double bottom = items[0].ymin(), top = items[0].ymax(), heights = 0.0;
    double left = HUGE_VAL, right = -HUGE_VAL;
    for (const SweepItem& item : items) {
        bottom = std::min(bottom, item.ymin());
        top = std::max(top, item.ymax());
        heights += item.ymax() - item.ymin();
        left = std::min(left, item.xmin());
        right = std::max(right, item.xmin());
    }
    // Bands six times as high as the average box (fewer copies of items that reach two bands;
    // more pairs in a band to tell apart by y), at most 1,024 of them.
    const double height =
        std::max({6 * heights / static_cast<double>(items.size()), (top - bottom) / 1024, 1e-3});
    // By a product, not a quotient: any band number that does not fall as y grows serves, since
    // pairs are told apart by their boxes and visited in the higher band of the two.
    const double perHeight = 1 / height;
    // A band of a y that is not a number (or of a height that is not) is band 0.
    const auto bandOf = [&](double y) {
        const double band = (y - bottom) * perHeight;
        return band > 0 ? static_cast<std::uint32_t>(std::min(band, 1024.0)) : std::uint32_t{0};
    };
    using Member = SweepMember;
    // The members of each band in the order of their left edges: each band is cut into as
    // many columns of x as it holds items on average, the members are counted into these cells
    // (band by band, each band's columns from left to right) and each cell is sorted on its
    // own. The column grows with x, so the cells of a band come in x order.
    const std::size_t bandCount = bandOf(top + slack) + 1;
    const std::size_t columns = std::max<std::size_t>(1, items.size() / bandCount);
    const double span = right - left;
    const double scale = span > 0 && std::isfinite(span) ? static_cast<double>(columns) / span : 0;
    const auto cellOf = [&](std::size_t band, double x) {
        const double column = (x - left) * scale;
        return band * columns + (column >= static_cast<double>(columns - 1)
                                     ? columns - 1
                                     : (column > 0 ? static_cast<std::size_t>(column) : 0));
    };
    const std::size_t cellCount = bandCount * columns;
    std::vector<std::size_t> cellStart(cellCount + 1, 0);
    for (const SweepItem& item : items) {
        const std::size_t last = bandOf(item.ymax() + slack);
        for (std::size_t b = bandOf(item.ymin() - slack); b <= last; ++b)
            ++cellStart[cellOf(b, item.xmin()) + 1];
    }
    for (std::size_t c = 0; c < cellCount; ++c) cellStart[c + 1] += cellStart[c];
    const auto members = std::make_unique_for_overwrite<Member[]>(cellStart[cellCount]);
    {
        std::vector<std::size_t> fill(cellStart.begin(), cellStart.end() - 1);
        for (std::size_t k = 0; k < items.size(); ++k) {
            const SweepItem& item = items[k];
            const std::uint32_t first = bandOf(item.ymin() - slack),
                                last = bandOf(item.ymax() + slack);
            const bool lastOfPath = k + 1 == items.size() || items[k + 1].path != item.path;
            const Member member{item.xmin(),
                                item.xmax(),
                                item.ymin(),
                                item.ymax(),
                                static_cast<std::uint32_t>(k),
                                static_cast<std::uint16_t>(first),
                                item.straight,
                                lastOfPath};
            for (std::size_t b = first; b <= last; ++b)
                members[fill[cellOf(b, member.xmin)]++] = member;
        }
    }
    SortEachRange(members.get(), cellStart,
                  [](const Member& l, const Member& r) { return l.xmin < r.xmin; });
    for (std::size_t band = 0; band < bandCount; ++band) {
        const std::size_t end = cellStart[(band + 1) * columns];
        for (std::size_t i = cellStart[band * columns]; i < end; ++i) {
            const Member& p = members[i];
            const double reach = p.xmax + slack;
            for (std::size_t j = i + 1; j < end && members[j].xmin <= reach; ++j) {
                const Member& q = members[j];
                if (q.ymin > p.ymax + slack || p.ymin > q.ymax + slack) continue;
                // bandOf is monotone: this is the band of the higher widened lower edge.
                if (std::max(p.firstBand, q.firstBand) != band) continue;
                if (p.item < q.item)
                    visit(p, q);
                else
                    visit(q, p);
            }
        }
    }
}

// A visit of the pair loop: paths k <= l, pieces a and b, and whether a straight segment is
// among them (then a and b are the first pieces of their segments).
struct PieceVisit {
    int k, l, a, b;
    bool straight;
    auto operator<=>(const PieceVisit&) const = default;
};

// Sorts the visits (by first path, then the rest): counted into one group per first path,
// then each group sorted on its own.
void SortVisits(std::vector<PieceVisit>& visits, std::size_t pathCount)
{
    std::vector<std::size_t> start(pathCount + 1, 0);
    for (const PieceVisit& v : visits) ++start[static_cast<std::size_t>(v.k) + 1];
    for (std::size_t k = 0; k < pathCount; ++k) start[k + 1] += start[k];
    std::vector<PieceVisit> sorted(visits.size());
    std::vector<std::size_t> fill(start.begin(), start.end() - 1);
    for (const PieceVisit& v : visits) sorted[fill[static_cast<std::size_t>(v.k)]++] = v;
    for (std::size_t k = 0; k < pathCount; ++k)
        std::sort(sorted.begin() + static_cast<std::ptrdiff_t>(start[k]),
                  sorted.begin() + static_cast<std::ptrdiff_t>(start[k + 1]));
    visits.swap(sorted);
}

}  // namespace

namespace intersection_impl {

IntersectionMap SearchPaths(std::span<const PathGeometry* const> paths,
                            std::vector<CurvePiece>& allPieces, std::vector<SweepItem>& items,
                            NearPieces* nearPieces, double nearDistance)
{
    // The pieces of every path in one array, path after path (one allocation for the search
    // rather than one for each path); each path reads its stretch of it.
    // The split lists of all paths come first, one after another, so that the array is made
    // at its size.
    std::vector<std::size_t> pieceStart;
    pieceStart.reserve(paths.size() + 1);
    {
        std::vector<double> allSplits;
        std::vector<std::size_t> splitStart;
        splitStart.reserve(paths.size() + 1);
        std::size_t pieceCount = 0;
        for (const PathGeometry* g : paths) {
            const std::size_t begin = allSplits.size();
            splitStart.push_back(begin);
            AppendSplits(*g, allSplits);
            pieceCount += allSplits.size() - begin > 1 ? allSplits.size() - begin - 1 : 0;
        }
        splitStart.push_back(allSplits.size());
        allPieces.reserve(pieceCount);
        for (std::size_t k = 0; k < paths.size(); ++k) {
            pieceStart.push_back(allPieces.size());
            AppendPieces(*paths[k],
                         std::span<const double>(allSplits).subspan(
                             splitStart[k], splitStart[k + 1] - splitStart[k]),
                         allPieces);
        }
        pieceStart.push_back(allPieces.size());
    }
    std::vector<PiecesOf> pieced;
    pieced.reserve(paths.size());
    for (std::size_t k = 0; k < paths.size(); ++k)
        pieced.push_back({paths[k], std::span<const CurvePiece>(allPieces).subspan(
                                        pieceStart[k], pieceStart[k + 1] - pieceStart[k])});

    // The first piece of each segment: a pair with a straight segment is solved at the first
    // visit of its two segments. Pieces come in split order, so a segment's pieces follow one
    // another.
    items.reserve(allPieces.size());
    for (std::size_t k = 0; k < pieced.size(); ++k) {
        const PiecesOf& path = pieced[k];
        int first = 0;
        bool straight = false;
        for (std::size_t a = 0; a < path.pieces.size(); ++a) {
            const CurvePiece& p = path.pieces[a];
            if (a == 0 || p.segment != path.pieces[a - 1].segment) {
                first = static_cast<int>(a);
                straight = path.path->IsStraightSegment(p.segment);
            }
            items.push_back(
                {&p, static_cast<int>(k), static_cast<int>(a), p.segment, first, straight});
        }
    }
    std::vector<PieceVisit> visits;
    // Curved pieces are visited only when their boxes meet and their hulls may.
    std::vector<std::pair<std::uint32_t, std::uint32_t>> boxed;
    // Sought with touches, the sweep reaches farther: pairs beyond its own slack are left to
    // the touches.
    const double slack = nearPieces != nullptr ? nearDistance : kSweepSlack;
    SweepPairs(items, slack, [&](const SweepMember& p, const SweepMember& q) {
        if (nearPieces != nullptr) {
            if (items[p.item].path != items[q.item].path && !(p.straight && q.straight))
                nearPieces->emplace_back(p.item, q.item);
            if (q.xmin > p.xmax + kSweepSlack || p.xmin > q.xmax + kSweepSlack ||
                q.ymin > p.ymax + kSweepSlack || p.ymin > q.ymax + kSweepSlack)
                return;
        }
        if (p.straight || q.straight) {
            const SweepItem& a = items[p.item];
            const SweepItem& b = items[q.item];
            // A straight segment is one piece, never paired with itself.
            if (a.path == b.path && a.segment == b.segment) return;
            visits.push_back({a.path, b.path, a.firstOfSegment, b.firstOfSegment, true});
            return;
        }
        // The box test of PieceBoxesMeet on the members' copies of the pieces' boxes (it reads
        // only the extremes and the middle two of each coordinate's four values).
        const double boxP[4] = {p.xmin, p.ymin, p.xmax, p.ymax};
        const double boxQ[4] = {q.xmin, q.ymin, q.xmax, q.ymax};
        const bool adjacent = q.item == p.item + 1 && !p.lastOfPath;
        // Adjacent pieces, which share an end, mostly have boxes that only touch. Ranges of x
        // (or y) that meet at most at one value fail the overlap test without the call: the
        // middle two of the four ends are then the two facing ends, and their sum, rounded,
        // is no less than twice the lower range's upper end and no more than twice the upper
        // range's lower end, so it lies outside the narrowed range of p.
        if (adjacent &&
            (p.xmax <= q.xmin || q.xmax <= p.xmin || p.ymax <= q.ymin || q.ymax <= p.ymin))
            return;
        if (!(adjacent ? SegmentBoxesOverlap(boxP, boxQ) : SegmentBoxesTouch(boxP, boxQ))) return;
        boxed.emplace_back(p.item, q.item);
    });
    // The hull tests of the pairs whose boxes meet. Their items and pieces lie anywhere in
    // memory: those of the pairs ahead are asked for early, the items sixteen pairs ahead and
    // their pieces eight.
    for (std::size_t n = 0; n < boxed.size(); ++n) {
        if (n + 16 < boxed.size()) {
            PrefetchForRead(&items[boxed[n + 16].first]);
            PrefetchForRead(&items[boxed[n + 16].second]);
        }
        if (n + 8 < boxed.size()) {
            PrefetchPiece(items[boxed[n + 8].first].piece);
            PrefetchPiece(items[boxed[n + 8].second].piece);
        }
        const SweepItem& a = items[boxed[n].first];
        const SweepItem& b = items[boxed[n].second];
        if (HullsMayMeet(OutlineOf(*a.piece), OutlineOf(*b.piece), kHullMargin))
            visits.push_back({a.path, b.path, a.index, b.index, false});
    }
    SortVisits(visits, paths.size());
    visits.erase(std::unique(visits.begin(), visits.end()), visits.end());

    IntersectionMap result;
    SolvedSegmentPairs solved;
    PairScratch scratch;
    std::vector<IntersectionRecord> records;
    // The pairs come in ascending order: each new entry goes at the end of the map.
    // The records of a pair are gathered in one buffer kept from pair to pair, and copied out
    // at their size: one allocation for each pair with records.
    const auto flush = [&](int k, int l) {
        if (!records.empty()) result.emplace_hint(result.end(), std::pair{k, l}, records);
        records.clear();
    };
    for (std::size_t n = 0; n < visits.size(); ++n) {
        const PieceVisit& v = visits[n];
        // The second piece of a later visit, and the coefficients of its segment, lie anywhere
        // in memory: asked for early, the piece four visits ahead, the coefficients two.
        if (n + 4 < visits.size()) {
            const PieceVisit& later = visits[n + 4];
            PrefetchPiece(&pieced[static_cast<std::size_t>(later.l)]
                               .pieces[static_cast<std::size_t>(later.b)]);
        }
        if (n + 2 < visits.size()) {
            const PieceVisit& later = visits[n + 2];
            const PiecesOf& path = pieced[static_cast<std::size_t>(later.l)];
            const PathGeometry& g = *path.path;
            const int i = path.pieces[static_cast<std::size_t>(later.b)].segment;
            for (const double* coefficients :
                 {g.xCoef3, g.xCoef2, g.xCoef1, g.xCoef0, g.yCoef3, g.yCoef2, g.yCoef1, g.yCoef0,
                  g.dxCoef2, g.dxCoef1, g.dxCoef0, g.dyCoef2, g.dyCoef1, g.dyCoef0})
                PrefetchForRead(coefficients + i);
        }
        if (n == 0 || v.k != visits[n - 1].k || v.l != visits[n - 1].l) solved.clear();
        SolvePiecePair(pieced[static_cast<std::size_t>(v.k)], v.a,
                       pieced[static_cast<std::size_t>(v.l)], v.b, v.k == v.l, v.straight,
                       !v.straight, solved, scratch, records);
        if (n + 1 == visits.size() || visits[n + 1].k != v.k || visits[n + 1].l != v.l)
            flush(v.k, v.l);
    }

    // Coinciding anchors, after the curve records of their pair. The anchors are numbered path
    // after path, so the smaller number is the anchor of the smaller (path, anchor).
    std::vector<std::size_t> anchorStart;
    anchorStart.reserve(paths.size() + 1);
    std::vector<double> anchorX;
    {
        std::size_t anchorCount = 0;
        for (const PathGeometry* g : paths) {
            anchorStart.push_back(anchorCount);
            anchorCount += static_cast<std::size_t>(g->anchorCount);
        }
        anchorStart.push_back(anchorCount);
        anchorX.reserve(anchorCount);
        for (const PathGeometry* g : paths)
            anchorX.insert(anchorX.end(), g->x0, g->x0 + g->anchorCount);
    }
    std::vector<PieceVisit> meetings;
    ForNearKeys(
        anchorX.size(), [&](std::size_t n) { return anchorX[n]; }, 2 * kTolerance,
        [&](std::size_t i, std::size_t j) {
            const auto at = [&](std::size_t n) {
                const std::size_t k = static_cast<std::size_t>(
                    std::upper_bound(anchorStart.begin(), anchorStart.end(), n) -
                    anchorStart.begin() - 1);
                return std::pair{static_cast<int>(k), static_cast<int>(n - anchorStart[k])};
            };
            const auto [k, a] = at(std::min(i, j));
            const auto [l, b] = at(std::max(i, j));
            meetings.push_back({k, l, a, b, false});
        });
    std::sort(meetings.begin(), meetings.end());
    for (const PieceVisit& m : meetings) {
        const PathGeometry& gi = *paths[static_cast<std::size_t>(m.k)];
        const PathGeometry& gj = *paths[static_cast<std::size_t>(m.l)];
        if (IsApproxEqual(gi.x0[m.a], gj.x0[m.b]) && IsApproxEqual(gi.y0[m.a], gj.y0[m.b]))
            result[{m.k, m.l}].push_back(
                {gi.x0[m.a], gi.y0[m.a], static_cast<double>(m.a), static_cast<double>(m.b)});
    }
    return result;
}

std::vector<ArtworkPoint> DistinctPoints(const std::vector<ArtworkPoint>& points)
{
    // Each point is compared with the points within 1e-6 of it in x, found through buckets of x;
    // the later of two points that meet is dropped.
    std::vector<bool> repeated(points.size(), false);
    ForNearKeys(
        points.size(), [&](std::size_t n) { return points[n].x; }, kMeetingDistance,
        [&](std::size_t i, std::size_t j) {
            if (std::hypot(points[i].x - points[j].x, points[i].y - points[j].y) <=
                kMeetingDistance)
                repeated[std::max(i, j)] = true;
        });
    std::vector<ArtworkPoint> distinct;
    for (std::size_t k = 0; k < points.size(); ++k)
        if (!repeated[k]) distinct.push_back(points[k]);
    return distinct;
}

}  // namespace intersection_impl

IntersectionMap FindPathIntersections(std::span<const PathGeometry* const> paths)
{
    std::vector<CurvePiece> pieces;
    std::vector<SweepItem> items;
    return SearchPaths(paths, pieces, items, nullptr, 0.0);
}

std::vector<ArtworkPoint> DistinctIntersectionPoints(const IntersectionMap& records)
{
    std::vector<ArtworkPoint> points;
    for (const auto& [pair, list] : records)
        for (const IntersectionRecord& r : list) points.push_back({r.x, r.y});
    return DistinctPoints(points);
}
