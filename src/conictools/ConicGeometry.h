#pragma once

// The exact figures of the conic tools as Bezier paths: circles and ellipses of twelve 30-degree
// arcs, the parabola arc of three anchors, the two branches of a hyperbola, and the axes of an
// ellipse or hyperbola from its reference points and a point on it. Pure geometry in artwork
// coordinates (y up); nothing here knows the Annotator.
//
// A frame (C, u) is a centre and a unit direction; w(u) = (-u.y, u.x) is u turned by +90
// degrees, and the local point (X, Y) is C + X u + Y w.

#include <cstdint>
#include <vector>

#include "sdk/HostTypes.h"

// A Bezier path: x and y interleaved, point k at [2k] and [2k + 1], the three arrays of one
// length.
struct ConicPath {
    std::vector<double> anchors;
    std::vector<double> inHandles;
    std::vector<double> outHandles;

    int32_t PointCount() const { return static_cast<int32_t>(anchors.size() / 2); }
    // Whether every coordinate of the three arrays is finite.
    bool IsFinite() const;
};

// |b - a|.
double PointDistance(const ArtworkPoint& a, const ArtworkPoint& b);

// The unit vector from a to b; false, *u untouched, when the points are within 1e-7 of each
// other or their distance is not finite.
bool UnitDirection(const ArtworkPoint& a, const ArtworkPoint& b, ArtworkPoint* u);

// 4/3 tan(7.5 degrees): the handle length of a 30-degree arc of the unit circle.
double ConicArcKappa();

// The circumcentre of three points; false, *centre untouched, when the points are collinear
// (the cross product of p1 - p0 and p2 - p0 within 1e-7 of 0) or the centre is not finite.
bool Circumcentre(const ArtworkPoint& p0, const ArtworkPoint& p1, const ArtworkPoint& p2,
                  ArtworkPoint* centre);

// The closed ellipse C + a cos(k 30 deg) u + b sin(k 30 deg) w, k = 0 ... 11, with the handles
// of the unit circle's 30-degree arcs mapped by the same axes (a circle when a = b). Anchor 0 is
// C + a u; the anchors run counter-clockwise when u, w is a right-handed frame.
ConicPath TwelveArcEllipse(const ArtworkPoint& centre, const ArtworkPoint& u, double a, double b);

// The parabola with vertex M, axis u (opening towards +u), focus-to-directrix distance d and
// parameter p as three anchors (two quadratic pieces raised to cubics): the anchors
// M + (p^2 d / 8) u + (p d / 2) w, M, M + (p^2 d / 8) u - (p d / 2) w.
ConicPath ParabolaArc(const ArtworkPoint& vertex, const ArtworkPoint& u, double d, double p);

// The sample parameters of a hyperbola branch for the half range 0 ... T: t = 0, 0.5, 1, ... n
// (whole and half steps) and, when T is not an approximate integer, n + r / 2 and T with
// r = T - n. cosh and sinh at the whole and half steps come from (1, 0) by the addition theorem;
// the two rest samples are computed directly. 2m + 1 samples for m pieces.
struct HyperbolaSample {
    double t = 0.0;
    double cosh = 1.0;
    double sinh = 0.0;
};

// The largest T the hyperbola tool draws: cosh 64 is about 3e27, beyond any document.
inline constexpr double kMaxHyperbolaParameter = 64.0;

// The samples for T; false, *samples emptied, when T is not finite, not clearly above 0 or above
// kMaxHyperbolaParameter.
bool HyperbolaSamples(double T, std::vector<HyperbolaSample>* samples);

// The two branches over t = -T ... T of the hyperbola with centre C, transverse axis u and
// half-axes a and b: the first S(t) = C + a cosh t u + b sinh t w in order of t, the second the
// first mirrored in the conjugate axis. Each piece is the cubic with its handles on the tangents
// at its ends that passes its middle sample at Bezier parameter 1/2. false, the branches
// untouched, when T gives no samples (HyperbolaSamples) or a coordinate is not finite.
bool HyperbolaBranches(const ArtworkPoint& centre, const ArtworkPoint& u, double a, double b,
                       double T, ConicPath* first, ConicPath* second);

// How the point of an ellipse or hyperbola relates to its reference points.
enum class ConicFit : uint8_t {
    Defined,     // a and b are set
    OffConic,    // no such conic passes the point (the tool shows its message)
    Degenerate,  // the reference points coincide or a value is not finite: no figure
};

// Which reference points the ellipse and hyperbola tools take.
inline constexpr int32_t kReferFoci = 0;      // E1, E2 are the foci
inline constexpr int32_t kReferAxisEnds = 1;  // the ends of the major (transverse) axis

// The reference points of an ellipse or hyperbola from the first two picks: without
// referCenter E1 = pick 0, E2 = pick 1 and C their midpoint; with it C = pick 0, E1 = pick 1,
// E2 = 2C - E1.
struct ConicReference {
    ArtworkPoint e1;
    ArtworkPoint e2;
    ArtworkPoint centre;
};
ConicReference ConicReferencePoints(const ArtworkPoint& pick0, const ArtworkPoint& pick1,
                                    bool referCenter);

// The half-axes a and b of the ellipse through P with the given reference points (foci or
// major-axis ends by referMethod). OffConic for a point on the focal segment (foci), or on the
// axis line or at or beyond the axis ends across the axis (axis ends). Degenerate when
// |E2 - E1| is within 1e-7 of 0, for any other referMethod, or when a or b is not finite or
// within 1e-7 of 0.
ConicFit EllipseAxes(const ConicReference& ref, const ArtworkPoint& p, int32_t referMethod,
                     double* a, double* b);

// The same for the hyperbola through P (foci or vertices by referMethod). OffConic for a point
// on the axis outside the foci or on the perpendicular bisector (foci), or on the axis line or
// not beyond the vertices (vertices). Degenerate as for the ellipse.
ConicFit HyperbolaAxes(const ConicReference& ref, const ArtworkPoint& p, int32_t referMethod,
                       double* a, double* b);
