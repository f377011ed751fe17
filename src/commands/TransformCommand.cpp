// The transform command ("Transform": scale, rotate, reflect and shear the selected items or
// repeated copies of them about a reference point) and the transformed copy of the selection
// that the transform tools, the align tool and the fractal command apply.

#include "commands/TransformCommand.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <set>
#include <string>

#include "annotator/Annotator.h"
#include "annotator/TransformMatrices.h"
#include "annotator/TransformedSelection.h"
#include "catalog/CommandLists.h"
#include "commands/CommandInputRules.h"
#include "expression/Expression.h"
#include "figures/ArtQueries.h"
#include "geometry/OptionalBounds.h"
#include "geometry/SpaceMath.h"
#include "geometry/Tolerance.h"
#include "hostaccess/HostSuites.h"
#include "plugin/Sorvane.h"

namespace {

constexpr int32_t kTransformCategory = 0;
constexpr int32_t kTransformIndex = 3;
// Fields: scale x and y in per cent, rotation, mirror, shear and shear axis angles in degrees,
// repeat count.
constexpr int32_t kShearField = 4;
constexpr int32_t kRepeatField = 6;
constexpr int32_t kReflectCheck = 0;
constexpr int32_t kKeepTextCheck = 1;
constexpr int32_t kCopyCheck = 2;
constexpr int32_t kWholeSelectionOption = 1;  // "전체 변형": about the whole selection's centre
// Each repeat transforms or copies every selected item once; a run past this many would hold the
// host for minutes and flood the document, so it is refused, as the fractal's copies are.
constexpr int64_t kMaxTransformSteps = 10000;
constexpr const char* kTooManyCopies = "parameterValue7: 복사본이 10000개를 넘습니다.\n";
constexpr const char* kTooManyTransforms = "parameterValue7: 변환이 10000번을 넘습니다.\n";

// Transform bounds without the stroke.
constexpr int32_t kVisibleBounds = 2;
constexpr int32_t kGroupTransform = kTransformObjects | kTransformChildren;

bool TransformBounds(ArtHandle art, ArtworkRect* r)
{
    return sArt != nullptr && sArt->GetArtTransformBounds != nullptr &&
           sArt->GetArtTransformBounds(art, nullptr, kVisibleBounds, r) == kNoErr;
}

ArtworkPoint CentreOf(const ArtworkRect& r)
{
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

void SetSelected(ArtHandle art, bool selected)
{
    if (sArt != nullptr && sArt->SetArtUserAttr != nullptr)
        sArt->SetArtUserAttr(art, kArtSelected, selected ? kArtSelected : 0);
}

void TransformArt(ArtHandle art, const TransformMatrix& m, int32_t flags)
{
    if (sTransformArt != nullptr && sTransformArt->TransformArt != nullptr)
        sTransformArt->TransformArt(art, &m, 1.0, flags);
}

// A copy of the art just above it, not selected; null when the host made none.
ArtHandle DuplicateAbove(ArtHandle art)
{
    ArtHandle copy = nullptr;
    if (sArt == nullptr || sArt->DuplicateArt == nullptr ||
        sArt->DuplicateArt(art, kPlaceAbove, art, &copy) != kNoErr)
        return nullptr;
    SetSelected(copy, false);
    return copy;
}

// The 2 x 2 block of a Matrix4 whose other entries are those of the identity.
Matrix4 Block(double m00, double m01, double m10, double m11)
{
    return Matrix4(m00, m01, 0, 0, m10, m11, 0, 0, 0, 0, 1, 0);
}

// The translation that keeps (x, y) fixed under the linear part of m.
void FixPoint(TransformMatrix* m, double x, double y)
{
    m->tx = (1 - m->a) * x - m->c * y;
    m->ty = (1 - m->d) * y - m->b * x;
}

// Whether the corners of `box` stay within kLargestCoordinate through `repeats` applications of
// `m` (about the reference, or about the box's centre for every item's own centre inside it): a
// finite matrix such as a 1e300 % scale would otherwise carry art to infinity.
constexpr double kLargestCoordinate = 1e30;

bool StaysInRange(TransformMatrix m, const ArtworkRect& box, bool referenced, int32_t repeats)
{
    if (!referenced) FixPoint(&m, (box.left + box.right) / 2, (box.top + box.bottom) / 2);
    ArtworkPoint corners[4] = {
        {box.left, box.top}, {box.right, box.top}, {box.right, box.bottom}, {box.left, box.bottom}};
    for (int32_t repeat = 0; repeat < repeats; ++repeat) {
        for (ArtworkPoint& p : corners) {
            p = {m.a * p.x + m.c * p.y + m.tx, m.b * p.x + m.d * p.y + m.ty};
            if (!(std::fabs(p.x) <= kLargestCoordinate && std::fabs(p.y) <= kLargestCoordinate))
                return false;
        }
    }
    return true;
}

// The value of compiled field i, or the fallback when it was not compiled.
double FieldValue(ExprNode* const* fields, int32_t i, double fallback)
{
    return fields[i] != nullptr ? EvaluateExpr(fields[i]) : fallback;
}

}  // namespace

bool IsUprightShearAngle(double degrees)
{
    return IsApproxEqual(std::remainder(degrees - 90.0, 180.0), 0.0);
}

ArtItemTree BuildArtItemTree(const std::vector<ArtHandle>& arts)
{
    ArtItemTree tree;
    std::set<std::pair<ArtHandle, ArtHandle>> listed;
    for (ArtHandle art : arts) {
        // Up from the art until a container already lists the art on the way.
        while (art != nullptr) {
            const ArtHandle parent = Parent(art);
            if (!listed.insert({parent, art}).second) break;
            tree[parent].push_back(art);
            art = parent;
        }
    }
    return tree;
}

ArtHandle ItemTreeRoot(const ArtItemTree& tree)
{
    const auto top = tree.find(nullptr);
    return top == tree.end() || top->second.empty() ? nullptr : top->second.front();
}

bool Sorvane::HoldsTextFrame(const std::map<ArtHandle, std::vector<ArtHandle>>& items,
                             ArtHandle art)
{
    const int16_t type = ArtType(art);
    if (type == kTextFrameArt) return true;
    if (type != kGroupArt) return false;
    const auto children = items.find(art);
    if (children == items.end()) return false;
    return std::any_of(children->second.begin(), children->second.end(),
                       [&](ArtHandle child) { return HoldsTextFrame(items, child); });
}

void Sorvane::DeselectGroupMembers(ArtHandle group)
{
    if (sArt == nullptr || sArt->GetArtFirstChild == nullptr || sArt->GetArtSibling == nullptr)
        return;
    ArtHandle child = nullptr;
    sArt->GetArtFirstChild(group, &child);
    while (child != nullptr) {
        if (ArtType(child) == kGroupArt) {
            DeselectGroupMembers(child);
        } else {
            SetSelected(child, false);
        }
        ArtHandle next = nullptr;
        if (sArt->GetArtSibling(child, &next) != kNoErr) break;
        child = next;
    }
}

void Sorvane::RunTransform(int32_t, int32_t, int32_t commit)
{
    if (commit == 0) return;
    const int32_t c = kTransformCategory;
    const int32_t i = kTransformIndex;
    const std::string& repeatText = paramText[c][i][kRepeatField];
    // The executor runs no body with fewer than one repeat or more than 10000.
    const int32_t repeats = WholeCount(FieldValue(paramExpr, kRepeatField, 1.0));
    const double degree = gExprValueSlots.pi / 180.0;
    const double sxPercent = FieldValue(paramExpr, 0, 100.0);
    const double syPercent = FieldValue(paramExpr, 1, 100.0);
    const double sigmaDegrees = FieldValue(paramExpr, 4, 0.0);
    const double sx = sxPercent / 100.0;
    const double sy = syPercent / 100.0;
    const double theta = FieldValue(paramExpr, 2, 0.0) * degree;
    const double phi = FieldValue(paramExpr, 3, 0.0) * degree;
    const double sigma = sigmaDegrees * degree;
    const double alpha = FieldValue(paramExpr, 5, 0.0) * degree;
    const bool reflect = checkValue[c][i][kReflectCheck] != 0;
    const bool keepText = checkValue[c][i][kKeepTextCheck] != 0;
    const bool copies = checkValue[c][i][kCopyCheck] != 0;
    const bool whole = radioValue[c][i][0] == kWholeSelectionOption;

    const std::vector<ArtHandle> selected = SelectedArtsOf({kPathArt, kTextFrameArt});
    if (selected.empty()) {
        // Nothing to transform: the reference dot for the next run.
        ArtHandle dot = nullptr;
        double x = 0.0, y = 0.0;
        bool found = false;
        FindSelectedDotMarker(&dot, &x, &y, &found, true);
        return;
    }
    // Inputs without a finite result are refused before anything changes; the reference dot
    // above needs none of them.
    const std::size_t errorsBefore = commandInputErrors.size();
    if (IsApproxEqual(sxPercent, 0.0))
        commandInputErrors.push_back(FieldMessage(CommandFieldLabel(c, i, 0), kZeroScaleMessage));
    if (IsApproxEqual(syPercent, 0.0))
        commandInputErrors.push_back(FieldMessage(CommandFieldLabel(c, i, 1), kZeroScaleMessage));
    if (IsUprightShearAngle(sigmaDegrees)) {
        commandInputErrors.push_back(
            FieldMessage(CommandFieldLabel(c, i, kShearField), kUprightShearMessage));
    }
    if (commandInputErrors.size() != errorsBefore) return;

    // The reference point: a selected reference dot, else a selected reference segment's origin
    // or the remembered axis. Neither is restyled, and neither is transformed.
    ArtHandle referenceDot = nullptr;
    ArtHandle referenceSegment = nullptr;
    bool referenced = false;
    ArtworkPoint reference;
    for (ArtHandle art : selected) {
        ArtworkRect b;
        if (IsDotMarker(art) && TransformBounds(art, &b)) {
            referenceDot = art;
            reference = CentreOf(b);
            referenced = true;
        }
    }
    if (!referenced) {
        for (ArtHandle art : selected) {
            ArtworkRect b;
            if (IsTwoPointLine(art) && TransformBounds(art, &b)) {
                referenceSegment = art;
                reference = {b.left, b.bottom};
                referenced = true;
            }
        }
        if (referenced && memorizeLastCommandAxis == 1) {
            ArtworkRect b;
            TransformBounds(referenceSegment, &b);
            lastAxisArt = referenceSegment;
            lastAxisOriginX = reference.x;
            lastAxisOriginY = reference.y;
            if (!IsApproxEqual(b.right - b.left, 0.0)) lastAxisUnit = b.right - b.left;
            lastAxisValid = 1;
        } else if (!referenced && memorizeLastCommandAxis == 1 && lastAxisValid != 0) {
            referenceSegment = lastAxisArt;
            reference = {lastAxisOriginX, lastAxisOriginY};
            referenced = true;
        }
    }

    OptionalBounds joined;
    for (ArtHandle art : selected) {
        ArtworkRect b;
        if (TransformBounds(art, &b)) joined.Join(b);
    }
    // Without the bounds of any selected art there is no centre to transform about and no range
    // to check: nothing is transformed.
    if (!joined) return;
    const ArtworkRect box = *joined;
    const ArtworkPoint boxCentre = CentreOf(box);
    if (!referenced && whole) {
        reference = boxCentre;
        referenced = true;
    }

    // Scale, then rotate, then mirror, then shear along the axis at alpha.
    Matrix4 m =
        Block(std::cos(alpha), -std::sin(alpha), std::sin(alpha), std::cos(alpha))
            .Multiply(Block(1, std::tan(sigma), 0, 1))
            .Multiply(Block(std::cos(alpha), std::sin(alpha), -std::sin(alpha), std::cos(alpha)));
    if (reflect)
        m = m.Multiply(
            Block(std::cos(2 * phi), std::sin(2 * phi), std::sin(2 * phi), -std::cos(2 * phi)));
    m = m.Multiply(Block(std::cos(theta), -std::sin(theta), std::sin(theta), std::cos(theta)))
            .Multiply(Block(sx, 0, 0, sy));
    TransformMatrix matrix{m.m[0][0], m.m[1][0], m.m[0][1], m.m[1][1], 0.0, 0.0};
    if (referenced) FixPoint(&matrix, reference.x, reference.y);
    // A matrix that is not finite (a formula's infinity) changes nothing.
    if (!IsFiniteTransform(matrix)) return;

    ArtItemTree tree = BuildArtItemTree(selected);
    const ArtHandle root = ItemTreeRoot(tree);
    if (root == nullptr) return;
    std::vector<ArtHandle> items = tree[root];
    std::vector<bool> holdsText(items.size());
    for (std::size_t k = 0; k < items.size(); ++k) holdsText[k] = HoldsTextFrame(tree, items[k]);
    if (repeats > 0 &&
        static_cast<int64_t>(repeats) * static_cast<int64_t>(items.size()) > kMaxTransformSteps) {
        commandInputErrors.push_back(repeatText + "(" +
                                     (copies ? kTooManyCopies : kTooManyTransforms) + ")");
        return;
    }
    if (!StaysInRange(matrix, box, referenced, repeats)) {
        commandInputErrors.push_back(
            FieldMessage(CommandFieldLabel(c, i, kRepeatField), kPastTheDocumentMessage));
        return;
    }

    for (int32_t repeat = 0; repeat < repeats; ++repeat) {
        for (std::size_t k = 0; k < items.size(); ++k) {
            const ArtHandle item = items[k];
            if (item == referenceDot || item == referenceSegment) continue;
            const ArtHandle target = copies ? DuplicateAbove(item) : item;
            if (target == nullptr) continue;
            TransformMatrix applied = matrix;
            if (!referenced) {
                ArtworkRect b;
                const ArtworkPoint centre =
                    whole ? boxCentre : (TransformBounds(item, &b) ? CentreOf(b) : boxCentre);
                FixPoint(&applied, centre.x, centre.y);
            }
            if (keepText && holdsText[k]) {
                // Text keeps its shape: only its centre moves to where the matrix takes it.
                ArtworkRect b;
                TransformBounds(item, &b);
                const ArtworkPoint centre = CentreOf(b);
                const float cx = static_cast<float>(centre.x);
                const float cy = static_cast<float>(centre.y);
                const float nx = static_cast<float>(applied.a * cx + applied.c * cy + applied.tx);
                const float ny = static_cast<float>(applied.b * cx + applied.d * cy + applied.ty);
                applied =
                    TranslationMatrix(static_cast<double>(nx) - cx, static_cast<double>(ny) - cy);
            }
            if (ArtType(target) == kGroupArt) {
                TransformArt(target, applied, kGroupTransform);
                if (copies) DeselectGroupMembers(target);
            } else {
                TransformArt(target, applied, kTransformObjects);
            }
            items[k] = target;
        }
    }
}

void Sorvane::CopySelectionTransformed(const TransformMatrix& m, int32_t duplicate)
{
    std::vector<ArtHandle> selected = SelectedArtsOf({kPathArt, kTextFrameArt, kCompoundPathArt});
    if (selected.empty() || !IsFiniteTransform(m)) return;
    if (annotator != nullptr) {
        const std::vector<ArtHandle>& excluded = annotator->outlineCache.excludedArts;
        std::erase_if(selected, [&](ArtHandle art) {
            return std::find(excluded.begin(), excluded.end(), art) != excluded.end();
        });
    }

    if (duplicate == 0) {
        // A compound path moves its paths with it: a path whose container is listed too is
        // left to it.
        const std::set<ArtHandle> listed(selected.begin(), selected.end());
        for (ArtHandle art : selected) {
            if (listed.count(Parent(art)) != 0) continue;
            TransformArt(art, m, kTransformObjects);
            if (annotator == nullptr) continue;
            // The cached outlines of a text frame follow it.
            const auto cached = annotator->outlineCache.outlines.find(art);
            if (cached == annotator->outlineCache.outlines.end()) continue;
            for (OutlineContourGroup& group : cached->second) {
                for (OutlineContour& contour : group) {
                    for (PathSegment& s : contour.segments) {
                        s.p = MapPoint(m, s.p);
                        s.in = MapPoint(m, s.in);
                        s.out = MapPoint(m, s.out);
                    }
                    contour.bounds = MapRect(m, contour.bounds, 0.0);
                }
            }
        }
        return;
    }

    const ArtItemTree tree = BuildArtItemTree(selected);
    const ArtHandle root = ItemTreeRoot(tree);
    if (root == nullptr || sArt == nullptr) return;
    std::map<ArtHandle, ArtHandle> copyOf{{root, root}};
    std::vector<ArtHandle> containers{root};
    for (std::size_t next = 0; next < containers.size(); ++next) {
        const ArtHandle container = containers[next];
        const auto children = tree.find(container);
        if (children == tree.end()) continue;
        for (ArtHandle child : children->second) {
            const int16_t type = ArtType(child);
            ArtHandle copy = nullptr;
            if (type == kGroupArt || type == kCompoundPathArt) {
                if (sArt->NewArt == nullptr ||
                    sArt->NewArt(type, kPlaceAboveAll, nullptr, &copy) != kNoErr)
                    continue;
                copyOf[child] = copy;
                containers.push_back(child);
            } else {
                copy = DuplicateAbove(child);
                if (copy == nullptr) continue;
                TransformArt(copy, m, kGroupTransform);
            }
            if (sArt->ReorderArt != nullptr)
                sArt->ReorderArt(copy, kPlaceInsideOnTop, copyOf[container]);
        }
    }
}
