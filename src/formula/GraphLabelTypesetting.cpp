// Typesetting and placing the graph commands' formula labels.

#include "formula/GraphLabelTypesetting.h"

#include <string_view>

#include "formula/FormulaPdfPlacing.h"
#include "formula/LegacyTypesetting.h"
#include "platform/Files.h"
#include "platform/Processes.h"
#include "plugin/Sorvane.h"

namespace {

// The label text is the graph's formula in the expression engine's notation: the engine's names
// that LaTeX does not know are defined for it (where the driver defines none), so that |x| and
// the like typeset as the user reads them.
constexpr std::string_view kEngineNotation =
    "\\providecommand{\\abs}[1]{\\left|#1\\right|}"
    "\\providecommand{\\pow}[2]{{#1}^{#2}}"
    "\\providecommand{\\cosec}{\\operatorname{cosec}}"
    "\\providecommand{\\arcsec}{\\operatorname{arcsec}}"
    "\\providecommand{\\arccsc}{\\operatorname{arccsc}}"
    "\\providecommand{\\arccot}{\\operatorname{arccot}}"
    "\\providecommand{\\sech}{\\operatorname{sech}}"
    "\\providecommand{\\csch}{\\operatorname{csch}}"
    "\\providecommand{\\cosech}{\\operatorname{cosech}}"
    "\\providecommand{\\arcsinh}{\\operatorname{arcsinh}}"
    "\\providecommand{\\arccosh}{\\operatorname{arccosh}}"
    "\\providecommand{\\arctanh}{\\operatorname{arctanh}}"
    "\\providecommand{\\arcsech}{\\operatorname{arcsech}}"
    "\\providecommand{\\arccsch}{\\operatorname{arccsch}}"
    "\\providecommand{\\arccoth}{\\operatorname{arccoth}}\r\n";

}  // namespace

std::string GraphLabelEquationText(const std::string& text)
{
    return std::string(kEngineNotation) + LatexEquationText(text);
}

GraphLabelResult TypesetGraphLabel(Sorvane& plugin, const std::string& text,
                                   const FormulaPlacement& placement)
{
    const std::optional<std::string> driver = platform::ReadWholeFile(plugin.latexDriverFile);
    if (!platform::FileExists(plugin.pdflatexProgram) || !driver)
        return GraphLabelResult::kNotInstalled;
    const std::string folder = std::string(plugin.userFolder) + "\\" + kGraphLabelFolder;
    const std::string pdf = folder + "\\Sorvane.pdf";
    if (!platform::FolderExists(folder) && !platform::CreateFolder(folder))
        return GraphLabelResult::kFailed;
    // No PDF of an earlier label can pass for this one's.
    platform::DeleteFile(pdf);
    if (!platform::WriteWholeFile(folder + "\\Sorvane.tex", *driver) ||
        !platform::WriteWholeFile(folder + "\\equation.tex", GraphLabelEquationText(text)))
        return GraphLabelResult::kFailed;

    const platform::ProcessHandle process =
        StartHiddenProgram(plugin.pdflatexProgram, kGraphLabelParameters, folder.c_str());
    if (process == nullptr) return GraphLabelResult::kFailed;
    const platform::WaitResult wait = platform::WaitForProcess(process, kGraphLabelTimeoutMs);
    if (wait != platform::WaitResult::Ended) EndProgram(process);
    platform::CloseProcess(process);
    if (wait != platform::WaitResult::Ended || !platform::FileExists(pdf)) {
        platform::DeleteFile(pdf);
        return GraphLabelResult::kFailed;
    }
    const ArtHandle label = PlaceFormulaPdf(plugin, pdf.c_str(), placement, true);
    platform::DeleteFile(pdf);
    return label != nullptr ? GraphLabelResult::kPlaced : GraphLabelResult::kFailed;
}
