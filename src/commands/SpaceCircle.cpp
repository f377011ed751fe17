// The space circle command: Sorvane::RunCirc3D and its matrices.

#include "commands/SpaceCircle.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "annotator/Annotator.h"
#include "catalog/CommandLists.h"
#include "expression/Expression.h"
#include "figures/FigureList.h"
#include "geometry/ConicTables.h"
#include "geometry/Tolerance.h"
#include "graphs/SpaceFrame.h"
#include "plugin/Sorvane.h"

namespace {

double Length(const Vec3& v) { return std::sqrt(v.Dot(v)); }

}  // namespace

// Builds the rotation with the axis-angle (Rodrigues) formula about axis e by theta = acos(n.z).
// For example, normal (0, 0, 2) gives n = (0, 0, 1), theta = 0 and the identity rotation, so only
// the centre is added; normal (0, 0, -1) keeps e = (1, 0, 0) and turns z onto -z by a half turn.
std::optional<Matrix4> CirclePlacement(const Vec3& centre, const Vec3& normal)
{
    const double length = Length(normal);
    // The negated test also rejects a NaN length, which compares false both ways.
    if (!(length > 0.0) || !std::isfinite(length)) return std::nullopt;
    const Vec3 n(normal.x / length, normal.y / length, normal.z / length);
    Vec3 e(1, 0, 0);
    // Near the z axis the cross product is too short to normalise, but with theta at 0 or pi any
    // axis in the xy plane still gives the right turn.
    if (!IsApproxEqual(n.x, 0.0) || !IsApproxEqual(n.y, 0.0)) {
        e = Vec3::Cross(Vec3(0, 0, 1), n);
        e.Normalize();
    }
    const double theta = std::acos(std::clamp(n.z, -1.0, 1.0));
    const double c = std::cos(theta), s = std::sin(theta), v = 1 - c;
    // The three rows of the rotation, with the centre as the translation column.
    return Matrix4(c + e.x * e.x * v, e.x * e.y * v - e.z * s, e.x * e.z * v + e.y * s, centre.x,
                   e.x * e.y * v + e.z * s, c + e.y * e.y * v, e.y * e.z * v - e.x * s, centre.y,
                   e.x * e.z * v - e.y * s, e.y * e.z * v + e.x * s, c + e.z * e.z * v, centre.z);
}

std::optional<Matrix4> ShadowProjection(const Vec3& m, const Vec3& p0, const Vec3& l)
{
    const double k = m.Dot(l);
    const double scale = Length(m) * Length(l);
    // Written as a negated comparison so that a NaN in k or scale also gives no matrix.
    if (!(scale > 0.0) || !std::isfinite(scale) || !(std::fabs(k) > 1e-7 * scale))
        return std::nullopt;
    const double h = m.Dot(p0);
    // Row by row this is X - l (m . X - h) / k. For example, m = (0, 0, 1), p0 at the origin and l
    // = (0, 0, -1) give k = -1 and h = 0, and the third row becomes all zeros: the shadow on z =
    // 0.
    return Matrix4(1 - m.x * l.x / k, -m.y * l.x / k, -m.z * l.x / k, h * l.x / k,  //
                   -m.x * l.y / k, 1 - m.y * l.y / k, -m.z * l.y / k, h * l.y / k,  //
                   -m.x * l.z / k, -m.y * l.z / k, 1 - m.z * l.z / k, h * l.z / k);
}

SpaceCirclePath ProjectSpaceCircle(const Matrix4& g, double r)
{
    // Handle length for a 30-degree arc: 4/3 tan(30 degrees / 4), with 30 / 4 degrees being pi /
    // 24.
    const double kappa = 4.0 / 3.0 * std::tan(std::numbers::pi / 24);
    SpaceCirclePath path;
    for (std::size_t j = 0; j < 12; ++j) {
        const double c = ConicCosTable[j], s = ConicSinTable[j];
        // The in-handle lies kappa r behind the point (r c, r s, 0) along the counter-clockwise
        // tangent (-s, c), and the out-handle lies the same distance ahead of it.
        const Vec3 in = g.TransformPoint(Vec3(r * (c + kappa * s), r * (s - kappa * c), 0));
        const Vec3 out = g.TransformPoint(Vec3(r * (c - kappa * s), r * (s + kappa * c), 0));
        path.inHandles[2 * j] = in.x;
        path.inHandles[2 * j + 1] = in.y;
        path.outHandles[2 * j] = out.x;
        path.outHandles[2 * j + 1] = out.y;
        // The anchor is the midpoint of its two handles before g is applied, so for an affine g
        // the midpoint of their images is its image, and no third transform is needed.
        path.anchors[2 * j] = (in.x + out.x) / 2;
        path.anchors[2 * j + 1] = (in.y + out.y) / 2;
    }
    return path;
}

void Sorvane::RunCirc3D(int32_t category, int32_t index, int32_t commit)
{
    // Fields: 0 centre, 1 normal (lists of three), 2 radius; with check 0 the shadow: 3 the
    // plane's normal, 4 a point of the plane, 5 the light's direction.
    if (annotator == nullptr || category < 0 || category >= kCommandCategories || index < 0 ||
        index >= kCommandsPerCategory || paramExpr[2] == nullptr || paramExpr[2]->valid != 1)
        return;
    const Frame3D f = FindFrame3D(0).frame;
    const double r = EvaluateExpr(paramExpr[2]);
    const bool shadow = checkValue[category][index][0] != 0;

    // Every list is read (and reports its own messages) before anything is drawn.
    const auto readList = [&](int field, Vec3* v) {
        std::vector<std::string> items;
        SplitCommaList(&items, paramText[category][index][field]);
        const std::string& title = paramTitle[field];
        if (items.size() != 3) {
            commandInputErrors.push_back(FieldMessage(title, kNotThreeItemsMessage));
            return false;
        }
        double xyz[3] = {};
        bool good = true;
        // good goes after the call so that every item is read and reports its own message, even
        // after one has failed.
        for (std::size_t j = 0; j < 3; ++j)
            good = ReadConstantItem(items[j], title.c_str(), &xyz[j], &commandInputErrors) && good;
        *v = Vec3(xyz[0], xyz[1], xyz[2]);
        return good;
    };
    Vec3 centre, normal, planeNormal, planePoint, light;
    // The same order is used here, so every list is read even after an earlier one has failed.
    bool good = readList(0, &centre);
    good = readList(1, &normal) && good;
    if (shadow) {
        good = readList(3, &planeNormal) && good;
        good = readList(4, &planePoint) && good;
        good = readList(5, &light) && good;
    }
    if (!good) return;
    if (!std::isfinite(r)) {
        commandInputErrors.push_back(FieldMessage(paramTitle[2], kValueNotFiniteMessage));
        return;
    }

    const std::optional<Matrix4> t = CirclePlacement(centre, normal);
    if (!t) {
        commandInputErrors.push_back(FieldMessage(paramTitle[1], kZeroVectorMessage));
        return;
    }
    Matrix4 placed = *t;
    if (shadow) {
        const std::optional<Matrix4> p = ShadowProjection(planeNormal, planePoint, light);
        if (!p) {
            // Any other failure is put on the light field, whether the light is a zero vector or
            // runs along the plane.
            const bool zeroPlane = !(Length(planeNormal) > 0.0);
            commandInputErrors.push_back(
                FieldMessage(paramTitle[zeroPlane ? 3 : 5],
                             zeroPlane ? kZeroVectorMessage : kLightAlongPlaneMessage));
            return;
        }
        // The circle is placed first and then cast onto the plane.
        placed = p->Multiply(placed);
    }
    // Applied right to left: placement (and shadow), then the 3D setting, then the frame.
    const Matrix4 g = FrameProjection(f).Multiply(SettingTransform(setting3D)).Multiply(placed);
    const SpaceCirclePath path = ProjectSpaceCircle(g, r);
    // Overflow in the product or in the radius can leave handles that are not finite; nothing is
    // drawn then.
    for (std::size_t k = 0; k < 24; ++k) {
        if (!std::isfinite(path.inHandles[k]) || !std::isfinite(path.outHandles[k])) {
            commandInputErrors.push_back(
                FieldMessage(paramTitle[shadow ? 5 : 1], kZeroVectorMessage));
            return;
        }
    }
    PointArray arrays[3] = {FigureList::NewPointArray(12), FigureList::NewPointArray(12),
                            FigureList::NewPointArray(12)};
    std::copy(path.anchors.begin(), path.anchors.end(), arrays[0].get());
    std::copy(path.inHandles.begin(), path.inHandles.end(), arrays[1].get());
    std::copy(path.outHandles.begin(), path.outHandles.end(), arrays[2].get());
    // The low four bits of commit go to bits 20 to 23, and the low six bits of the style slot go
    // in at the bottom.
    const StyleWord word =
        (static_cast<StyleWord>(commit & 15) << 20) |
        MakeStyleWord(
            {.color = kNoSlot, .fill = kNoSlot, .closed = true, .centerPoint = true, .origin = 1}) |
        (static_cast<StyleWord>(styleSlot[category][index][0]) & 0x3Fu);
    // The three arrays are moved into the figure list, which then owns them; 12 is the anchor
    // count.
    annotator->figureList.AddOwnedPath(std::move(arrays[0]), std::move(arrays[1]),
                                       std::move(arrays[2]), 12, word, 0, &PreviewColorCommit,
                                       nullptr);
}
