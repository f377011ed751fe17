// sorvane-figures-demo ARROWHEADS_FILE OUT_DIR
//
// Draws the figures demo with the figure output of the plug-in, in one process on the figure
// stage, and writes OUT_DIR/figures-demo.svg (the committed document) and
// OUT_DIR/figures-demo-preview.svg (the preview as the annotator drawer drew it); then the space
// demo (space axes with their frame marker, dots with guide boxes, a helix) on a fresh stage into
// OUT_DIR/space-demo.svg and OUT_DIR/space-demo-preview.svg; then the plane figure commands
// demo into OUT_DIR/plane-demo.svg and OUT_DIR/plane-demo-preview.svg; then the mark
// commands into OUT_DIR/marks-commands.svg and OUT_DIR/marks-commands-preview.svg. The arrowheads
// come from ARROWHEADS_FILE (src/resources/Arrowheads.ai is the shipped library). Exit status: 0
// when every file was written, 1 when one could not be, 2 for bad arguments.

#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include "figuresdemo/FiguresDemo.h"
#include "figuresdemo/MarksDemo.h"
#include "figuresdemo/PlaneDemo.h"
#include "figuresdemo/SpaceDemo.h"

namespace {

bool WriteFile(const std::filesystem::path& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary);
    out << text;
    out.close();
    if (!out) std::cerr << "sorvane-figures-demo: cannot write " << path.string() << "\n";
    return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::cerr << "usage: sorvane-figures-demo ARROWHEADS_FILE OUT_DIR\n";
        return 2;
    }
    const std::filesystem::path out(argv[2]);
    std::error_code error;
    std::filesystem::create_directories(out, error);
    if (error) {
        std::cerr << "sorvane-figures-demo: cannot make " << out.string() << "\n";
        return 1;
    }
    figuresdemo::FiguresDemoPictures figures;
    {
        figuresdemo::FigureStage stage;
        figures = figuresdemo::DrawFiguresDemo(stage, argv[1]);
    }
    figuresdemo::FiguresDemoPictures space;
    {
        figuresdemo::FigureStage stage;
        space = figuresdemo::DrawSpaceDemo(stage, argv[1]);
    }
    figuresdemo::FiguresDemoPictures plane;
    {
        figuresdemo::FigureStage stage;
        plane = figuresdemo::DrawPlaneDemo(stage, argv[1]);
    }
    figuresdemo::FiguresDemoPictures marks;
    {
        figuresdemo::FigureStage stage;
        marks = figuresdemo::DrawMarksDemo(stage, argv[1]);
    }
    const bool written = WriteFile(out / "figures-demo.svg", figures.documentSvg) &&
                         WriteFile(out / "figures-demo-preview.svg", figures.previewSvg) &&
                         WriteFile(out / "space-demo.svg", space.documentSvg) &&
                         WriteFile(out / "space-demo-preview.svg", space.previewSvg) &&
                         WriteFile(out / "plane-demo.svg", plane.documentSvg) &&
                         WriteFile(out / "plane-demo-preview.svg", plane.previewSvg) &&
                         WriteFile(out / "marks-commands.svg", marks.documentSvg) &&
                         WriteFile(out / "marks-commands-preview.svg", marks.previewSvg);
    return written ? 0 : 1;
}
