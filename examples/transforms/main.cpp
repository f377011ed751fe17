// sorvane-transforms-demo OUT_DIR
//
// Runs the transform and fractal commands on the figure stage as the command executor runs a
// committing command (the body, then one transformed copy of the selection per queued matrix)
// and writes into OUT_DIR:
//   transforms-command.svg          eleven copies of a triangle, each turned 30 degrees from the
//                                   last about a reference dot ("Transform", copies, repeat 11)
//   transforms-fractal-preview.svg  the fractal's command preview: a triangle with its base and
//                                   three placing segments, levels 4, over the view
//   transforms-fractal.svg          the document after the committing run (a Sierpinski
//                                   triangle of 3 + 9 + 27 + 81 copies)
// Exit status: 0 when every file was written, 1 when one could not be, 2 for bad arguments.

#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "catalog/Catalog.h"
#include "expression/Expression.h"
#include "figuresdemo/FigureStage.h"
#include "hostsim/PreviewWriter.h"
#include "hostsim/SvgWriter.h"

namespace {

bool WriteFile(const std::filesystem::path& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary);
    out << text;
    out.close();
    if (!out) std::cerr << "sorvane-transforms-demo: cannot write " << path.string() << "\n";
    return static_cast<bool>(out);
}

PathStyle Filled(double c, double m, double y, double k)
{
    PathStyle style = hostsim::BlackStroke(0.5);
    style.fillPaint = true;
    style.fill.color = hostsim::ProcessColor(c, m, y, k);
    return style;
}

// What the executor does after a committing body: one transformed copy per queued matrix.
void ApplyCopyMatrices(Sorvane& plugin)
{
    std::vector<TransformMatrix>& matrices = plugin.annotator->figureList.copyMatrices;
    for (const TransformMatrix& m : matrices) plugin.CopySelectionTransformed(m, 1);
    matrices.clear();
}

std::string TransformCommand()
{
    figuresdemo::FigureStage stage;
    Sorvane& plugin = stage.plugin;
    stage.host.AddStraightPath({{300, 420}, {380, 420}, {340, 480}}, true, Filled(0, 0.4, 0.8, 0),
                               true);
    // The reference dot at (300, 400): selected with the triangle, it is the fixed point.
    ArtHandle dot = nullptr;
    plugin.MakeDotArt(300, 400, 4, &dot, false, -1);
    PathStyle magenta;
    magenta.fillPaint = true;
    magenta.fill.color = hostsim::ProcessColor(0, 1, 0, 0);
    sPathStyle->SetPathStyle(dot, &magenta);
    sArt->SetArtUserAttr(dot, kArtSelected, kArtSelected);
    figuresdemo::SetCommandFields(plugin, 0, 3, {"100", "100", "30", "0", "0", "0", "11"});
    plugin.checkValue[0][3][2] = 1;  // copies
    plugin.RunTransform(0, 3, 1);
    return hostsim::WriteDocumentSvg(stage.host, stage.doc());
}

struct FractalPictures {
    std::string previewSvg;
    std::string documentSvg;
};

FractalPictures Fractal()
{
    figuresdemo::FigureStage stage;
    Sorvane& plugin = stage.plugin;
    const auto guide = [&](ArtworkPoint p, ArtworkPoint q, double m, double y) {
        stage.host.AddStraightPath(
            {p, q}, false, hostsim::StrokeStyleOf(hostsim::ProcessColor(0, m, y, 0), 1), true);
    };
    stage.host.AddStraightPath({{200, 250}, {400, 250}, {300, 423.2}}, true, Filled(0.8, 0.2, 0, 0),
                               true);
    guide({200, 250}, {400, 250}, 1, 0);
    guide({200, 250}, {300, 250}, 0, 1);
    guide({300, 250}, {400, 250}, 0, 1);
    guide({250, 336.6}, {350, 336.6}, 0, 1);
    figuresdemo::SetCommandFields(plugin, 1, 7, {"4"});

    FractalPictures pictures;
    plugin.RunFractal(1, 7, 0);
    AnnotatorMessage message;
    message.drawer = stage.host.ToHandle<AnnotatorDrawerHandle>(stage.doc().id);
    stage.annotator->mode = kModeCommandPreview;
    stage.host.drawing.clear();
    stage.annotator->DrawCommandPreview(&message);
    pictures.previewSvg = hostsim::WritePreviewSvg(stage.host);

    plugin.RunFractal(1, 7, 1);
    ApplyCopyMatrices(plugin);
    pictures.documentSvg = hostsim::WriteDocumentSvg(stage.host, stage.doc());
    return pictures;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::cerr << "usage: sorvane-transforms-demo OUT_DIR\n";
        return 2;
    }
    const std::filesystem::path out(argv[1]);
    std::error_code error;
    std::filesystem::create_directories(out, error);
    if (error) {
        std::cerr << "sorvane-transforms-demo: cannot make " << out.string() << "\n";
        return 1;
    }
    BuildCatalog();
    InitExprTables();
    const std::string command = TransformCommand();
    const FractalPictures fractal = Fractal();
    const bool written = WriteFile(out / "transforms-command.svg", command) &&
                         WriteFile(out / "transforms-fractal-preview.svg", fractal.previewSvg) &&
                         WriteFile(out / "transforms-fractal.svg", fractal.documentSvg);
    return written ? 0 : 1;
}
