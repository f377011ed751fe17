#pragma once
// Placing a typeset PDF as letter outlines: the formula dialog's PDF (Sorvane::
// PlaceTypesetFormula) and the graph commands' labels.

#include <functional>
#include <optional>

#include "sdk/Sdk.h"

class Sorvane;

// Where a placed formula goes, from its width and height at the label font size (points): the
// point its left edge and vertical centre go to, or none for its centre on the view centre. An
// empty placement centres it on the view as well.
using FormulaPlacement = std::function<std::optional<ArtworkPoint>(double width, double height)>;

// Places the PDF (system code-page path) into the current document, flattens it with the host
// action and rebuilds every letter's outline and holes as compound paths inside one group, at
// the label font size (fontSize), where the placement puts it. The flattening works on the
// selection, so the user's selection is set aside first; it is given back when the host places
// nothing, and with keepSelection also afterwards, the formula then left unselected. Returns the
// group; null when nothing was placed (a PDF the host does not place, or does not flatten: the
// placed PDF is then disposed again).
ArtHandle PlaceFormulaPdf(Sorvane& plugin, const char* pdfPath, const FormulaPlacement& placement,
                          bool keepSelection);
