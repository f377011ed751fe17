#pragma once
// Operations on the art tree of one document: placement by paint order, detaching, disposing,
// attributes and bounds. Callers record the document in the undo journal before changing it.

#include <vector>

#include "hostsim/DocumentSet.h"
#include "hostsim/Model.h"
#include "sdk/Sdk.h"

namespace hostsim {

// The host's answer to an art of a locked (not editable) layer.
inline constexpr HostErr kLockedErr = FourCharCode("LOCK");

// Where an art goes for a paint order and target: the parent's id and the index among its
// children. art is the art to place (0 for a new one, of the given kind). kBadParameterErr
// for an unknown paint order, a missing or unfit target, or a place inside the art itself.
HostErr ResolvePlacement(const Document& doc, ObjectId art, ArtKind kind, std::int16_t order,
                         ObjectId target, ObjectId* parent, std::size_t* index);

// Takes the art out of its parent's list of children.
void DetachArt(Document& doc, ObjectId art);

// Inserts a detached art at the place; sets its parent and the layer of it and its descendants.
void AttachArt(Document& doc, ObjectId art, ObjectId parent, std::size_t index);

// Removes the art and all its descendants from the document.
void DisposeArtTree(Document& doc, ObjectId art);

// True when the layer holding the parent art may be changed (or the parent is unknown).
bool LayerEditable(const Document& doc, ObjectId parent);

// True when id is art itself or lies inside it.
bool IsInside(const Document& doc, ObjectId id, ObjectId art);

// Sets the user attributes under mask on the art; the selected state goes to every
// descendant too, and locking an art deselects it and its descendants.
void SetUserAttributes(Document& doc, ObjectId art, std::int32_t mask, std::int32_t value);

// The user attributes as the host reports them (the clip-mask bit from the path's clip flag).
std::int32_t UserAttributes(const Art& art);

// Every art of the document in document order (layer roots excluded).
std::vector<ObjectId> DocumentOrder(const Document& doc);

// The id of the current layer's root group; 0 when the document has no layer.
ObjectId CurrentLayerRoot(const Document& doc);

// Transforms a placed art or symbol instance: its placement bounds become the bounds of their
// transformed corners, and the matrix is applied after its own.
void TransformPlacement(Art& art, const TransformMatrix& matrix);

// The font size a text art is set in: its style's size, else 12.
double TextSize(const Document& doc, const Art& art);

// The transform of a point text: the linear part of its matrix, translated to its anchor.
TransformMatrix TextMatrix(const Art& text);

// The scale of a matrix's linear part: the square root of the absolute determinant.
double MatrixScale(const TransformMatrix& m);

// m applied after o.
TransformMatrix ComposeMatrix(const TransformMatrix& m, const TransformMatrix& o);

// An arrowhead as the host draws it at one end of a path: its symbol and the transform from the
// symbol's units (tip at the origin pointing along +x, one unit a stroke width) to the document:
// the tip on the end anchor, pointing away from the path, scaled by stroke width x scale / 100.
struct PlacedArrowhead {
    const Symbol* symbol = nullptr;
    TransformMatrix matrix;
};

// The arrowheads of a path that carries arrowhead options on its stroke, start first: none for a
// path without a stroke, closed or of fewer than two anchors, nor for a symbol that is missing.
std::vector<PlacedArrowhead> PathArrowheads(const DocumentSet& docs, const Art& path);

}  // namespace hostsim
