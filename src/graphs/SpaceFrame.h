#pragma once
// The parallel projection of the space commands. A space point P is first carried through the
// space transform M of the 3D setting (where a command applies it), then through the frame's
// projection F: the artwork point is F (M (P, 1), 1). Directions use both matrices without their
// translation column.
//
// The frame itself comes from Sorvane::FindFrame3D (SpaceFrame.cpp): from a selected 3D frame
// marker, the remembered frame or the 3D setting at the view centre. A 3D frame marker is a group
// of three open straight segments from the origin along the axis vectors, stroked in process
// cyan (x), magenta (y) and yellow (z).

#include "geometry/SpaceMath.h"
#include "graphs/Frame3D.h"
#include "graphs/Setting3D.h"
#include "sdk/Sdk.h"

// The frame of a space command as Sorvane::FindFrame3D finds it: the frame, the marker art it was
// read from or made as (null when none) and whether a marker or the remembered frame gave it.
struct FoundFrame3D {
    Frame3D frame;
    ArtHandle marker = nullptr;
    bool found = false;
};

// The axis a stroke colour marks: the first of the colour's first three stored components that
// lies within 1e-7 of 1 (0 x, 1 y, 2 z), -1 when none does. The components are read as stored,
// without conversion: cyan, magenta, yellow of a process colour, red, green, blue of an RGB
// colour, the grey value of a grey colour; other kinds mark no axis.
int MarkedAxis(const Color& c);

// The two anchors of an open path art of exactly two points whose handles lie exactly on their
// anchors (an axis segment of a 3D frame marker); false for any other art.
bool ReadStraightTwoPointPath(ArtHandle art, ArtworkPoint (&points)[2]);

// The projected vector of axis k (0 x, 1 y, 2 z) as an artwork offset; k outside 0-2 gives 0.
ArtworkPoint FrameAxisVector(const Frame3D& frame, int k);

// Whether all eight values of the frame are finite.
bool IsFiniteFrame(const Frame3D& frame);

// F as a Matrix4: rows 0 and 1 map (x, y, z, 1) to the artwork x and y (the axis vectors as
// columns, the origin as the translation); row 2 is 0, so TransformPoint gives z = 0.
Matrix4 FrameProjection(const Frame3D& frame);

// M: the setting's values 6-17 (mat11 ... mat34) as three rows of four, the fourth column the
// translation.
Matrix4 SettingTransform(const Setting3D& setting);

// The artwork point of a space point through a projection made by FrameProjection.
ArtworkPoint ProjectToArtwork(const Matrix4& projection, const Vec3& p);
