#pragma once
// The formula labels of the function graph and the parametric curve, typeset on the legacy
// road: the per-user LaTeX installation's pdflatex runs on the label text through the
// installation's own driver (which takes away the primitives that reach files and the shell
// before it reads the formula), in a folder of its own below the installation, and the PDF it
// makes is placed as letter outlines. The label text reaches TeX only in the equation file of
// that folder, never on a command line; the formula dialog's equation file, outputs, status and
// worker are not touched.

#include <cstdint>
#include <optional>
#include <string>

#include "formula/FormulaPdfPlacing.h"
#include "sdk/Sdk.h"

class Sorvane;

// What became of a label.
enum class GraphLabelResult {
    kPlaced,
    kNotInstalled,  // no pdflatex or no driver in the installation
    kFailed,        // TeX made no PDF in time (a LaTeX error, a run past the bound) or the host
                    // placed none
};

// How long the label's pdflatex may run; a label not typeset by then is given up.
inline constexpr uint32_t kGraphLabelTimeoutMs = 10000;
// The label's folder below the per-user folder, and pdflatex's parameters there: the driver
// (a copy of the installation's) and the outputs in that folder.
inline constexpr const char* kGraphLabelFolder = "pdflatex_min\\label";
inline constexpr const char* kGraphLabelParameters =
    "-no-shell-escape -halt-on-error -output-directory=\".\" Sorvane.tex";

// The label's equation file: a line that defines the expression engine's names LaTeX lacks
// (\abs, \pow, \cosec, \sech, \arcsinh and the like, each only where it is undefined), then the
// three lines of the formula dialog's equation file around the label text (UTF-8).
std::string GraphLabelEquationText(const std::string& text);

// Typesets the label text (UTF-8) and places it at the label font size in the current document,
// where the placement puts a label of its size (centred on the view centre without one). Waits for
// pdflatex at most kGraphLabelTimeoutMs and ends it after that. The user's selection is the same
// afterwards; the label's PDF is deleted once placed. Main thread only.
GraphLabelResult TypesetGraphLabel(Sorvane& plugin, const std::string& text,
                                   const FormulaPlacement& placement);
