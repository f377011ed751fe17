#pragma once
// The preview renderer's rules that other previews share (the renderer itself is
// FigureList::Render, PreviewRenderer.cpp).

#include "figures/FigureList.h"

// The factor by which an entry's line widths and dash lengths are multiplied: 1.0 for tool
// guides (commit kind 0 made by a tool), the guide slots 60 and 61 and commit kind 2, so that
// they keep their pixel width; otherwise the view zoom, so that figures to be committed show
// the width they will have in the document.
double PreviewLineFactor(StyleWord styleWord, double zoom);
