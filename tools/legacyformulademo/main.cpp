// sorvane-legacy-formula-demo OUT_DIR
//
// Runs the legacy formula road on the legacy formula stage as the formula dialog drives it: the
// quadratic formula is typed, its preview worker typesets it after the pause, the preview picture
// is loaded, OK asks for the PDF and the formula command places it. Writes
// OUT_DIR/legacy-formula-preview.png (the dialog's picture) and OUT_DIR/legacy-formula.svg (the
// document with the placed letter outlines). Exit status: 0 when both were written, 1 when TeX
// Live is missing or a step failed, 2 for bad arguments.

#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include "formula/LegacyTypesetting.h"
#include "hostsim/SvgWriter.h"
#include "legacyformulademo/LegacyFormulaStage.h"
#include "platform/Com.h"
#include "plugin/Sorvane.h"

namespace {

// The quadratic formula and the Hangul word for "area", in the system code page.
constexpr const char* kFormula =
    "x=\\frac{-b\\pm\\sqrt{b^2-4ac}}{2a}\\quad\\text{\xB3\xD0\xC0\xCC}";

int Fail(const std::string& why)
{
    std::cerr << "sorvane-legacy-formula-demo: " << why << "\n";
    return 1;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::cerr << "usage: sorvane-legacy-formula-demo OUT_DIR\n";
        return 2;
    }
    const std::filesystem::path out(argv[1]);
    std::error_code error;
    std::filesystem::create_directories(out, error);
    legacyformulademo::LegacyFormulaStage stage;
    if (!stage.Started()) return Fail("the plug-in did not start");
    if (!stage.InstallTexLive()) return Fail("TeX Live is not installed (./scripts/deps)");
    Sorvane& plugin = stage.Plugin();
    LegacyTypesetState& s = plugin.legacyTypeset;

    // The dialog is open on the formula command.
    plugin.legacyFormulaPending = 1;
    plugin.currentCommandCategory = 0;
    plugin.currentCommandIndex = 2;
    plugin.paramText[0][2][0] = kFormula;
    s.imagingFactory = platform::CoCreateImagingFactory(platform::kImagingFactoryClassId);

    // The pause after typing: a preview worker; the picture arrives with status 3.
    plugin.StartLegacyTypesetting(kFormula, false);
    plugin.WaitForLegacyTypesetting(2 * kTypesetTimeoutMs + 1000);
    if (s.typesetStatus != kTypesetPdfReady) return Fail("the formula did not typeset");
    std::filesystem::copy_file(stage.Outputs() / "Sorvane.png", out / "legacy-formula-preview.png",
                               std::filesystem::copy_options::overwrite_existing, error);
    if (error) return Fail("cannot write " + (out / "legacy-formula-preview.png").string());

    // OK: the PDF is ready, and the formula command places it.
    if (plugin.PlaceTypesetFormula(0, 2, plugin.paramText[0][2][0], "var eqPos=false;", true) != 1)
        return Fail("nothing was placed");
    plugin.legacyFormulaPending = 0;
    std::ofstream svg(out / "legacy-formula.svg", std::ios::binary);
    svg << hostsim::WriteDocumentSvg(stage.Host(), *stage.Host().CurrentDocument());
    svg.close();
    if (!svg) return Fail("cannot write " + (out / "legacy-formula.svg").string());
    return 0;
}
