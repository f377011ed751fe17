// sorvane-formula-demo OUT_DIR FILE.svg...
//
// Imports each file (the SVG that MathJax makes of a formula, as the command panel sends it)
// into one document, the way the formula command does: as live text on the left and, with the
// letters as outlines, on the right, one formula under the other. Writes OUT_DIR/formula-demo.svg
// and OUT_DIR/formula-demo.json (the document as the scenario's save-svg and save-json write
// it). The formula fonts are given the full names of the Latin Modern faces (Debian's
// fonts-lmodern), so that a viewer with them installed shows the text close to MathJax's
// look. Exit status: 0 when both files were written, 1 when a file could not be read or
// written, 2 for bad arguments.

#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "figuresdemo/FigureStage.h"
#include "hostsim/DocumentWriter.h"

namespace {

constexpr double kWidth = 900;
constexpr double kRowHeight = 140;
constexpr double kMargin = 40;

bool ReadFile(const std::filesystem::path& path, std::string* text)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    if (!in) {
        std::cerr << "sorvane-formula-demo: cannot read " << path.string() << "\n";
        return false;
    }
    *text = content.str();
    return true;
}

bool WriteFile(const std::filesystem::path& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary);
    out << text;
    out.close();
    if (!out) std::cerr << "sorvane-formula-demo: cannot write " << path.string() << "\n";
    return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::cerr << "usage: sorvane-formula-demo OUT_DIR FILE.svg...\n";
        return 2;
    }
    const std::filesystem::path out(argv[1]);
    std::vector<std::string> formulas;
    for (int i = 2; i < argc; ++i) {
        if (!ReadFile(argv[i], &formulas.emplace_back())) return 1;
    }
    std::error_code error;
    std::filesystem::create_directories(out, error);
    if (error) {
        std::cerr << "sorvane-formula-demo: cannot make " << out.string() << "\n";
        return 1;
    }

    figuresdemo::FigureStage stage;
    const double height = kRowHeight * static_cast<double>(formulas.size()) + kMargin;
    stage.host.NewDocument(kWidth, height, "formula-demo");
    stage.UseFormulaFonts();
    // The formula's top-left corner lands on the view centre.
    for (std::size_t i = 0; i < formulas.size(); ++i) {
        const double top = height - kMargin - kRowHeight * static_cast<double>(i);
        for (const bool outline : {false, true}) {
            stage.host.SetView(outline ? kWidth / 2 + kMargin : kMargin, top, 1.0);
            stage.plugin.BuildArtFromMathJaxSvg(formulas[i], outline);
        }
    }
    stage.host.SetView(kWidth / 2, height / 2, 1.0);
    hostsim::Document& doc = stage.doc();
    if (!WriteFile(out / "formula-demo.svg", hostsim::WriteDocumentSvg(stage.host, doc))) return 1;
    if (!WriteFile(out / "formula-demo.json", hostsim::WriteStateJson(stage.host))) return 1;
    return 0;
}
