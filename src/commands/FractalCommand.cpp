// The fractal command ("Fractal"): copies of the selected figure placed by the similarities that
// take the pink base segment onto each yellow placing segment, level after level. The body only
// queues the matrices in copyMatrices; the command preview draws the selection through them and
// the committing run copies the selection once per matrix.

#include <cstdint>
#include <string>
#include <vector>

#include "annotator/Annotator.h"
#include "annotator/TransformMatrices.h"
#include "commands/CommandInputRules.h"
#include "expression/Expression.h"
#include "geometry/Tolerance.h"
#include "hostaccess/HostSuites.h"
#include "plugin/Sorvane.h"

namespace {

constexpr int32_t kFractalCategory = 1;
constexpr int32_t kFractalIndex = 7;
constexpr int32_t kRemoveBaseCheck = 0;
// The most copies a run makes.
constexpr int64_t kMaxFractalCopies = 10000;
constexpr const char* kTooManyCopies = "parameterValue1: 복사본이 10000개를 넘습니다.\n";
// The samples lie side by side this many unit lengths from the view centre.
constexpr double kSampleOffset = 0.75;

struct GuideSegment {
    ArtworkPoint from;
    ArtworkPoint to;
    ArtHandle art = nullptr;
};

// The four colour components of a stroke, whatever its kind.
bool StrokeComponentsAre(const Color& c, double cyan, double magenta, double yellow, double black)
{
    return IsApproxEqual(c.cyan, cyan) && IsApproxEqual(c.magenta, magenta) &&
           IsApproxEqual(c.yellow, yellow) && IsApproxEqual(c.black, black);
}

// The two anchors of a straight two-anchor path; false for any other path.
bool StraightTwoAnchors(ArtHandle art, GuideSegment* segment)
{
    int16_t count = 0;
    if (sPath == nullptr || sPath->GetPathSegmentCount == nullptr ||
        sPath->GetPathSegments == nullptr || sPath->GetPathSegmentCount(art, &count) != kNoErr ||
        count != 2)
        return false;
    PathSegment s[2];
    if (sPath->GetPathSegments(art, 0, 2, s) != kNoErr || !Sorvane::IsStraightSegmentRecord(s[0]) ||
        !Sorvane::IsStraightSegmentRecord(s[1]))
        return false;
    *segment = GuideSegment{s[0].p, s[1].p, art};
    return true;
}

// m + m^2 + ... + m^levels (m when levels <= 1), or limit + 1 once it passes the limit.
int64_t FractalCopyCount(int64_t m, int32_t levels, int64_t limit)
{
    const int32_t n = levels < 1 ? 1 : levels;
    if (m <= 1) return m == 1 ? (n > limit ? limit + 1 : n) : 0;
    int64_t total = 0;
    int64_t power = 1;
    for (int32_t level = 0; level < n; ++level) {
        power *= m;
        total += power;
        if (total > limit) return limit + 1;
    }
    return total;
}

}  // namespace

void Sorvane::RunFractal(int32_t, int32_t, int32_t commit)
{
    if (annotator == nullptr) return;
    FigureList& list = annotator->figureList;
    list.copyMatrices.clear();

    std::vector<ArtHandle> paths;
    GetSelectedPathArts(&paths, nullptr);
    GuideSegment base;
    bool haveBase = false;
    std::vector<GuideSegment> placings;
    for (ArtHandle art : paths) {
        int16_t type = kUnknownArt;
        if (sArt == nullptr || sArt->GetArtType == nullptr || sArt->GetArtType(art, &type) ||
            type != kPathArt)
            continue;
        PathStyle style;
        bool advanced = false;
        if (sPathStyle == nullptr || sPathStyle->GetPathStyle == nullptr ||
            sPathStyle->GetPathStyle(art, &style, &advanced) != kNoErr)
            continue;
        GuideSegment segment;
        if (!haveBase && StrokeComponentsAre(style.stroke.color, 0, 1, 0, 0)) {
            // A base of length 0 would scale by infinity: it is no base.
            if (StraightTwoAnchors(art, &segment) && !IsSamePoint(segment.from, segment.to)) {
                base = segment;
                haveBase = true;
            }
        } else if (StrokeComponentsAre(style.stroke.color, 0, 0, 1, 0) &&
                   StraightTwoAnchors(art, &segment)) {
            placings.push_back(segment);
        }
    }

    if (haveBase && !placings.empty()) {
        const std::string& text = paramText[kFractalCategory][kFractalIndex][0];
        // The executor runs no body with fewer than one level or more than 10000.
        const int32_t levels = paramExpr[0] != nullptr ? WholeCount(EvaluateExpr(paramExpr[0])) : 1;
        const int64_t count =
            FractalCopyCount(static_cast<int64_t>(placings.size()), levels, kMaxFractalCopies);
        if (count > kMaxFractalCopies) {
            if (commit != 0) commandInputErrors.push_back(text + "(" + kTooManyCopies + ")");
            std::string line = kTooManyCopies;
            line.pop_back();
            list.messageLines1.push_back(line);
            return;
        }
        list.copyMatrices.reserve(static_cast<std::size_t>(count));
        for (const GuideSegment& p : placings)
            list.copyMatrices.push_back(SimilarityMatrix(base.from, base.to, p.from, p.to));
        const std::size_t m = placings.size();
        std::size_t previous = 0;
        for (int32_t level = 1; level < levels; ++level) {
            const std::size_t end = list.copyMatrices.size();
            for (std::size_t k = previous; k < end; ++k) {
                for (std::size_t f = 0; f < m; ++f)
                    list.copyMatrices.push_back(
                        ConcatTransformMatrix(list.copyMatrices[k], list.copyMatrices[f]));
            }
            previous = end;
        }

        std::vector<ArtHandle>& excluded = annotator->outlineCache.excludedArts;
        excluded.clear();
        for (const GuideSegment& p : placings) excluded.push_back(p.art);
        if (commit != 0 && checkValue[kFractalCategory][kFractalIndex][kRemoveBaseCheck] != 0 &&
            sArt != nullptr && sArt->DisposeArt != nullptr) {
            sArt->DisposeArt(base.art);
        } else {
            excluded.push_back(base.art);
        }
        TrackSelectedTextFrames();
        return;
    }

    if (commit != 1) return;
    // Samples of the missing guides for the user to move into place.
    ArtworkPoint centre;
    if (sDocumentView == nullptr || sDocumentView->GetDocumentViewCenter == nullptr ||
        sDocumentView->GetDocumentViewCenter(nullptr, &centre) != kNoErr)
        return;
    const double unit = styleSettings.stdLength;
    const double points[4] = {centre.x, centre.y, centre.x + unit, centre.y + unit};
    const auto sample = [&](double cyan, double magenta, double yellow, double black) {
        ArtHandle art = nullptr;
        CreatePathArt(&art, points, points, points, 0, 2, 0.0, 0.0);
        PathStyle style;
        bool advanced = false;
        if (art != nullptr && sPathStyle != nullptr && sPathStyle->GetPathStyle != nullptr &&
            sPathStyle->SetPathStyle != nullptr &&
            sPathStyle->GetPathStyle(art, &style, &advanced) == kNoErr) {
            style.strokePaint = true;
            style.fillPaint = false;
            style.stroke.color = Color{};
            style.stroke.color.kind = kFourColor;
            style.stroke.color.cyan = cyan;
            style.stroke.color.magenta = magenta;
            style.stroke.color.yellow = yellow;
            style.stroke.color.black = black;
            sPathStyle->SetPathStyle(art, &style);
        }
        return art;
    };
    const ArtHandle baseSample = haveBase ? nullptr : sample(0, 1, 0, 0);
    const ArtHandle placingSample = placings.empty() ? sample(0, 0, 1, 0) : nullptr;
    if (baseSample != nullptr && placingSample != nullptr && sTransformArt != nullptr &&
        sTransformArt->TransformArt != nullptr) {
        const TransformMatrix left = TranslationMatrix(-kSampleOffset * unit, 0.0);
        const TransformMatrix right = TranslationMatrix(kSampleOffset * unit, 0.0);
        sTransformArt->TransformArt(baseSample, &left, 1.0, kTransformObjects);
        sTransformArt->TransformArt(placingSample, &right, 1.0, kTransformObjects);
    }
}
