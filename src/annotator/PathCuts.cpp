/*
 * Cuts path art into pieces at positions u = segment index + fraction along that segment.
 * NormalizeCuts wraps or clamps the raw positions, sorts them and merges near-duplicates.
 * CutPathPieces turns each pair of consecutive cuts into a new list of corner segments, using de
 * Casteljau splits for the partial segments at either end. Sorvane::ApplyPathCuts reads each path
 * named in pathCuts and creates one path art per piece, copying style, selection and centre-point
 * visibility onto each. It disposes of the original path only when every piece was created.
 */
#include "annotator/PathCuts.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "figures/ArtQueries.h"
#include "geometry/Tolerance.h"
#include "hostaccess/HostSuites.h"
#include "plugin/Sorvane.h"

namespace {

// A cubic as four points: start anchor, its out handle, the in handle of the end, the end.
struct Cubic {
    ArtworkPoint p[4];
};

ArtworkPoint Lerp(const ArtworkPoint& a, const ArtworkPoint& b, double t)
{
    // t = 0 gives a and t = 1 gives b.
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
}

// De Casteljau's split at t into the parts before and after.
void Split(const Cubic& c, double t, Cubic* left, Cubic* right)
{
    const ArtworkPoint ab = Lerp(c.p[0], c.p[1], t);
    const ArtworkPoint bc = Lerp(c.p[1], c.p[2], t);
    const ArtworkPoint cd = Lerp(c.p[2], c.p[3], t);
    const ArtworkPoint abc = Lerp(ab, bc, t);
    const ArtworkPoint bcd = Lerp(bc, cd, t);
    const ArtworkPoint m = Lerp(abc, bcd, t);
    // Both halves share the split point m, and either output may be null when only one half is
    // wanted.
    if (left != nullptr) *left = Cubic{{c.p[0], ab, abc, m}};
    if (right != nullptr) *right = Cubic{{m, bcd, cd, c.p[3]}};
}

Cubic SegmentCubic(const std::vector<PathSegment>& segments, std::size_t k)
{
    const PathSegment& a = segments[k];
    // Segment k runs from anchor k to anchor k + 1; the modulo pairs index n - 1 with anchor 0.
    const PathSegment& b = segments[(k + 1) % segments.size()];
    return Cubic{{a.p, a.out, b.in, b.p}};
}

PathSegment Corner(const ArtworkPoint& p, const ArtworkPoint& in, const ArtworkPoint& out)
{
    return PathSegment{p, in, out, true};
}

bool Finite(const ArtworkPoint& p) { return !IsNanOrInfinite(p.x) && !IsNanOrInfinite(p.y); }

bool FinitePiece(const PathPiece& piece)
{
    // A piece is kept only if every anchor and handle coordinate is finite.
    return std::all_of(piece.begin(), piece.end(), [](const PathSegment& s) {
        return Finite(s.p) && Finite(s.in) && Finite(s.out);
    });
}

}  // namespace

std::vector<double> NormalizeCuts(std::vector<double> cuts, int n, bool closed)
{
    std::vector<double> values;
    if (n <= 0) return values;
    // Closed paths wrap into [0, n) and open paths clamp to [0, n - 1]: with n = 4, closed -0.5
    // becomes 3.5 and 9.25 becomes 1.25, while open 5 becomes 3 and -1 becomes 0.
    const double count = n;
    for (double u : cuts) {
        // NaN and infinite cut positions are dropped, not clamped.
        if (IsNanOrInfinite(u)) continue;
        if (closed) {
            u = std::fmod(u, count);
            if (u < 0) u += count;
            // For example, -1e-17 + 4 rounds to exactly 4.0, which is outside the range, so it
            // wraps to 0.
            if (u >= count) u = 0.0;  // a tiny negative value rounds up to n
        } else {
            u = std::clamp(u, 0.0, count - 1.0);
        }
        values.push_back(u);
    }
    std::sort(values.begin(), values.end());
    std::vector<double> merged;
    for (double u : values) {
        // Each value is compared with the last value kept, so a run of values each within
        // kTolerance of the kept one collapses into its first member.
        if (merged.empty() || u - merged.back() > kTolerance) merged.push_back(u);
    }
    // On a closed path the largest value may lie just short of the smallest one past the end.
    if (closed && merged.size() > 1 && merged.front() + count - merged.back() <= kTolerance) {
        merged.pop_back();
    }
    return merged;
}

std::vector<PathPiece> CutPathPieces(const std::vector<PathSegment>& segments, bool closed,
                                     std::vector<double> cuts)
{
    std::vector<PathPiece> pieces;
    const auto n = static_cast<int>(segments.size());
    // Fewer than two anchors give no pieces.
    if (n < 2) return pieces;
    std::vector<double> list = NormalizeCuts(std::move(cuts), n, closed);
    if (list.empty()) return pieces;
    // On a closed path the first cut is appended again so the last piece wraps round to it; a
    // single cut then gives m = 2 and one piece running once around the loop.
    if (closed) list.push_back(list.front());
    const std::size_t m = list.size();

    for (std::size_t i = 0; i + 1 < m; ++i) {
        const double ua = list[i];
        const double ub = list[i + 1];
        // Zero-length pairs are skipped except for that single closed cut; open paths produce no
        // piece before the first cut or after the last.
        if (!(std::fabs(ub - ua) > kTolerance || (closed && m == 2))) continue;

        int sa = static_cast<int>(std::floor(ua));
        double ta = ua - sa;
        // A start that is approximately at t = 1 is moved to t = 0 of the next segment, so the
        // piece does not begin with a degenerate sliver.
        if (IsApproxEqual(ta, 1.0)) {  // the start of the next segment
            sa = (sa + 1) % n;
            ta = 0.0;
        }
        int sb = static_cast<int>(std::floor(ub));
        double tb = ub - sb;
        // A cut of exactly 3.0 becomes segment 2 at t = 1, so the piece ends at anchor 3; a cut of
        // 0 gives -1, which the next line wraps to n - 1.
        if (IsApproxEqual(tb, 0.0)) {  // on an anchor: the end of the segment before it
            sb -= 1;
            tb = 1.0;
        }
        if (sb < 0) sb += n;
        const int nextA = (sa + 1) % n;

        Cubic right;
        // right holds the rest of segment sa, from ta to its end anchor.
        Split(SegmentCubic(segments, static_cast<std::size_t>(sa)), ta, nullptr, &right);
        PathPiece piece;
        if (sa == sb && tb > ta) {
            Cubic middle;
            // right covers [ta, 1] of the original segment, so tb is rescaled into it: ta = 0.25
            // and tb = 0.75 give 0.5 / 0.75 ≈ 0.667.
            Split(right, (tb - ta) / (1.0 - ta), &middle, nullptr);
            // Only two anchors are needed; the outer handles are pulled back onto the anchors.
            piece.push_back(Corner(middle.p[0], middle.p[0], middle.p[1]));
            piece.push_back(Corner(middle.p[3], middle.p[2], middle.p[3]));
        } else {
            // From (sa, ta) through the anchors nextA ... sb to (sb, tb); once around when both
            // lie on one segment in that order.
            Cubic left;
            // left holds segment sb from its start up to tb.
            Split(SegmentCubic(segments, static_cast<std::size_t>(sb)), tb, &left, nullptr);
            piece.push_back(Corner(right.p[0], right.p[0], right.p[1]));
            int k = nextA;
            // The walk is capped at n steps. nextA's in handle and sb's out handle are replaced by
            // the split handles, and both are replaced when they are the same anchor.
            for (int walked = 0; walked < n; ++walked) {
                const PathSegment& s = segments[static_cast<std::size_t>(k)];
                PathSegment anchor = Corner(s.p, s.in, s.out);
                if (k == nextA) anchor.in = right.p[2];
                if (k == sb) anchor.out = left.p[1];
                piece.push_back(anchor);
                if (k == sb) break;
                k = (k + 1) % n;
            }
            piece.push_back(Corner(left.p[3], left.p[2], left.p[3]));
        }
        // Pieces with non-finite coordinates are dropped, so fewer pieces than cut pairs may come
        // back.
        if (FinitePiece(piece)) pieces.push_back(std::move(piece));
    }
    return pieces;
}

void Sorvane::ApplyPathCuts()
{
    // Without any of these host functions, no cuts are applied at all.
    if (sArt == nullptr || sPath == nullptr || sArt->ValidArt == nullptr ||
        sArt->GetArtType == nullptr || sPath->GetPathSegmentCount == nullptr ||
        sPath->GetPathSegments == nullptr || sPath->GetPathClosed == nullptr) {
        return;
    }
    for (const auto& [art, cuts] : pathCuts) {
        // A path an earlier cut replaced, or one deleted since, is no longer there to cut.
        int16_t type = kUnknownArt;
        if (!sArt->ValidArt(art, true) || sArt->GetArtType(art, &type) != kNoErr ||
            type != kPathArt) {
            continue;
        }
        bool closed = false;
        std::vector<PathSegment> segments;
        if (!ReadPathSegments(art, segments)) continue;
        // The result of GetPathClosed is not checked, so if the call fails the path is treated as
        // open.
        sPath->GetPathClosed(art, &closed);

        const std::vector<PathPiece> pieces = CutPathPieces(segments, closed, cuts);
        if (pieces.empty()) continue;

        // Style, selection and centre-point visibility are read from the original before any piece
        // exists, so that every piece gets the same values.
        PathStyle style;
        bool advancedFill = false;
        const bool haveStyle = sPathStyle != nullptr && sPathStyle->GetPathStyle != nullptr &&
                               sPathStyle->GetPathStyle(art, &style, &advancedFill) == kNoErr;
        int32_t attributes = 0;
        if (sArt->GetArtUserAttr != nullptr) sArt->GetArtUserAttr(art, kArtSelected, &attributes);
        bool centreVisible = false;
        if (sArt->GetArtCenterPointVisible != nullptr) {
            sArt->GetArtCenterPointVisible(art, &centreVisible);
        }

        // The path goes only when every piece was made; else the pieces made go and the path
        // stays as it was (the host refuses new art in a locked layer).
        std::vector<ArtHandle> made;
        bool complete = true;
        for (const PathPiece& piece : pieces) {
            std::vector<double> anchors;
            std::vector<double> in;
            std::vector<double> out;
            for (const PathSegment& s : piece) {
                // The anchors and both handle sets go to the host as flat x, y arrays, one pair
                // per segment.
                anchors.insert(anchors.end(), {s.p.x, s.p.y});
                in.insert(in.end(), {s.in.x, s.in.y});
                out.insert(out.end(), {s.out.x, s.out.y});
            }
            ArtHandle pieceArt = nullptr;
            const HostErr error = CreatePathArt(&pieceArt, anchors.data(), in.data(), out.data(), 0,
                                                static_cast<int32_t>(piece.size()), 0.0, 0.0);
            // A handle returned together with an error is still recorded, so that the rollback
            // disposes of it too.
            if (pieceArt != nullptr) made.push_back(pieceArt);
            if (error != kNoErr || pieceArt == nullptr) {
                complete = false;
                break;
            }
            if (haveStyle && sPathStyle->SetPathStyle != nullptr) {
                sPathStyle->SetPathStyle(pieceArt, &style);
            }
            if (sArt->SetArtUserAttr != nullptr) {
                // Only the kArtSelected bit is copied from the original's attributes.
                sArt->SetArtUserAttr(pieceArt, kArtSelected, attributes & kArtSelected);
            }
            if (sArt->SetArtCenterPointVisible != nullptr) {
                sArt->SetArtCenterPointVisible(pieceArt, centreVisible);
            }
        }
        // Without DisposeArt, the pieces made stay and the original also stays.
        if (sArt->DisposeArt == nullptr) continue;
        if (!complete) {
            for (ArtHandle pieceArt : made) sArt->DisposeArt(pieceArt);
            continue;
        }
        // Reached only when every piece was created and styled, so the original is replaced as a
        // whole.
        sArt->DisposeArt(art);
    }
}
