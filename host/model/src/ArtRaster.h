#pragma once
// Internal: document art drawn with cairo, for the files the host writes (PNG, PDF), and the
// visible bounds of what is drawn, which the PNG writer and the artboard fit use.

#include <cairo.h>

#include "hostsim/DocumentSet.h"
#include "hostsim/Model.h"

namespace hostsim {

// Draws the art with its descendants in artwork coordinates (the context's matrix takes them to
// the surface): paths and compound paths with their fill and stroke, the arrowheads of stroked
// paths from their symbols, groups (a clip group clipped by its clipping paths) and point text in
// a sans-serif face at its size. Hidden art, placed art and symbol instances are left out.
void DrawArtTree(cairo_t* cr, const DocumentSet& docs, const Document& doc, const Art& art);

// The visible bounds of the art with its descendants: what DrawArtTree paints (strokes with their
// width, caps, joins, miters and dashes, arrowheads, text glyphs) together with the art's own
// geometry (an unpainted path's curve, a text's box, the frame of placed art and symbols), a clip
// group's cut to its clipping paths. False (bounds untouched) for art that has none: hidden art, an
// empty group, a path without anchors.
bool VisibleBounds(const DocumentSet& docs, const Document& doc, const Art& art,
                   ArtworkRect* bounds);

}  // namespace hostsim
