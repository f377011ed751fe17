#pragma once
// Internal: document art drawn with cairo, for the files the host writes (PNG, PDF).

#include <cairo.h>

#include "hostsim/Model.h"

namespace hostsim {

// Draws the art with its descendants in artwork coordinates (the context's matrix takes them to
// the surface): paths and compound paths with their fill and stroke, groups (a clip group clipped
// by its clipping paths) and point text in a sans-serif face at its size. Hidden art, placed art
// and symbol instances are left out.
void DrawArtTree(cairo_t* cr, const Document& doc, const Art& art);

}  // namespace hostsim
