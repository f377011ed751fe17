#pragma once
// The legacy typesetting worker: for one formula text it writes the equation file and runs the
// per-user LaTeX installation's programs one after the other, hidden, in latexFolder: latex and
// dvipng for the preview picture, pdflatex for the PDF that the placing step puts into the
// document. Where the run stands goes into LegacyTypesetState::typesetStatus. The plug-in object
// starts and stops workers (Sorvane::StartLegacyTypesetting and the operations beside it).

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/Types.h"

class Sorvane;

// How long a program may run, and how long the dialog and the placing step wait for a worker.
inline constexpr uint32_t kTypesetTimeoutMs = 3000;

// The parameter texts of the three programs, run in latexFolder; the outputs land two levels up.
// No part of them comes from the formula.
inline constexpr const char* kLatexParameters =
    "-no-shell-escape -halt-on-error -output-directory=\"../../\" Sorvane.tex";
inline constexpr const char* kDvipngParameters =
    "-D 300 -bg Transparent -o \"../../Sorvane.png\" \"../../Sorvane.dvi\"";
inline constexpr const char* kPdflatexParameters =
    "-no-shell-escape -halt-on-error -output-directory=\"../../\" Sorvane.tex";

// The first and last line of the equation file (the formula is the middle one), each ended by
// CR LF.
inline constexpr std::string_view kEquationHead = "$\\begin{aligned}\r\n";
inline constexpr std::string_view kEquationTail = "\\end{aligned}$\r\n";

// The equation file's bytes for a formula already in UTF-8.
std::string LatexEquationText(std::string_view utf8Formula);

// Starts one program of the installation hidden, in the working folder, with the parameter
// text; its process (the caller closes it), null when it cannot be started.
platform::ProcessHandle StartHiddenProgram(const char* program, const char* parameters,
                                           const char* folder);
// Ends a program that has not ended by itself and waits a moment for it to go.
void EndProgram(platform::ProcessHandle process);

// One worker's run: the plug-in object, its own copy of the formula (system code page) and the
// run generation it was started with.
struct TypesetJob {
    Sorvane* plugin = nullptr;
    std::string formula;
    uint64_t generation = 0;
};

// The worker's run: deletes the three outputs, writes the equation file, runs the preview stage
// unless finalRun is set (going on after a failed preview stage only when finalRun has been set
// meanwhile), then sets the status 3 and runs pdflatex: 4 and 1 when the PDF was made, else -1
// (status -1 and a repaint of the dialog, whose label then tells of the failure, unless the
// worker was stopped, which leaves the status alone).
int RunLegacyTypesetting(TypesetJob& job);

// The preview stage: status 1 and latex (the DVI), status 2 and dvipng (the PNG), then status 3
// and a repaint of the dialog; 1 when the picture is ready, -1 when a step failed (status -1 and
// a repaint) or the worker was stopped.
int RunLatexAndDvipng(TypesetJob& job);

// The worker thread's routine: takes the TypesetJob (allocated with new) and runs it.
unsigned TypesetWorkerRoutine(void* job);
