// sorvane-previews-demo ARROWHEADS_FILE OUT_DIR
//
// Writes the previews demo into OUT_DIR: previews-selection.svg and
// previews-selection-preview.svg (the selection and its transformed preview),
// previews-graph-preview.svg (the function graph's preview) and previews-graph.svg (the
// document after the final runs). Exit status: 0 when every file was written, 1 when one could
// not be, 2 for bad arguments.

#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include "previews/PreviewsDemo.h"

namespace {

bool WriteFile(const std::filesystem::path& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary);
    out << text;
    out.close();
    if (!out) std::cerr << "sorvane-previews-demo: cannot write " << path.string() << "\n";
    return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::cerr << "usage: sorvane-previews-demo ARROWHEADS_FILE OUT_DIR\n";
        return 2;
    }
    const std::filesystem::path out(argv[2]);
    std::error_code error;
    std::filesystem::create_directories(out, error);
    if (error) {
        std::cerr << "sorvane-previews-demo: cannot make " << out.string() << "\n";
        return 1;
    }
    const previewsdemo::SelectionPictures selection = previewsdemo::DrawSelectionDemo();
    const previewsdemo::GraphPictures graph = previewsdemo::DrawGraphDemo(argv[1]);
    const bool written = WriteFile(out / "previews-selection.svg", selection.documentSvg) &&
                         WriteFile(out / "previews-selection-preview.svg", selection.previewSvg) &&
                         WriteFile(out / "previews-graph-preview.svg", graph.previewSvg) &&
                         WriteFile(out / "previews-graph.svg", graph.documentSvg);
    return written ? 0 : 1;
}
