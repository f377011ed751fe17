// The MathJax SVG reader and the shapes the formula art is built from: any text gives finite
// drawing steps whose clip lists exist, and every list draws finite shapes whose paths have
// an in-handle and an out-handle for each anchor.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "formula/FormulaArt.h"
#include "formula/GlyphTable.h"
#include "formula/MathJaxSvg.h"

namespace {

// False at the first NaN or infinity; an empty list counts as finite.
bool AllFinite(const std::vector<double>& values)
{
    for (const double v : values) {
        if (!std::isfinite(v)) return false;
    }
    return true;
}

// Checks the reader's output: every number is finite, a colour step ("!fill" or "!strokeColor")
// may only be at index 0, and a "!stroke" may only be at index 0 or directly after a leading
// "!strokeColor".
void CheckSteps(const std::vector<SvgCommandList>& lists, const ClipIndexMap& clipMap)
{
    for (const SvgCommandList& list : lists) {
        for (std::size_t i = 0; i < list.size(); ++i) {
            fuzz::Check(AllFinite(list[i].numbers), "finite numbers");
            const std::string& letter = list[i].letter;
            fuzz::Check((letter != "!fill" && letter != "!strokeColor") || i == 0,
                        "a colour comes first");
            fuzz::Check(
                letter != "!stroke" || i == 0 || (i == 1 && list[0].letter == "!strokeColor"),
                "a stroke comes first, or after its colour");
        }
    }
    // Each entry maps a member list's index to its clip list's index; for example {3: 1} needs at
    // least four lists, with list 1 starting with "!clipRect". Because Check aborts, the index
    // tests guard the lists[clip] access below.
    for (const auto& [member, clip] : clipMap) {
        fuzz::Check(member < lists.size() && clip < member, "a clip list comes before its members");
        fuzz::Check(!lists[clip].empty() && lists[clip][0].letter == "!clipRect",
                    "a member's clip list clips");
    }
}

// Checks one drawn list: the stroke width, dash and gap are finite, each colour that is present
// has components in [0, 1], and each piece is valid for its kind.
void CheckShapes(const FormulaShapes& shapes)
{
    fuzz::Check(AllFinite({shapes.strokeWidth, shapes.dash, shapes.gap}), "a finite stroke");
    for (const std::optional<FormulaColor>& colour : {shapes.fillColor, shapes.strokeColor}) {
        if (!colour) continue;
        for (const double c : {colour->red, colour->green, colour->blue})
            fuzz::Check(c >= 0 && c <= 1, "colour components from 0 to 1");
    }
    for (const FormulaPiece& piece : shapes.pieces) {
        switch (piece.kind) {
            case FormulaPiece::Kind::kPath: {
                const FormulaPath& p = piece.path;
                // The flat anchor array has an even length, and both handle arrays match it in
                // length, so every anchor has an in-handle and an out-handle.
                fuzz::Check(p.AnchorCount() >= 1 && p.anchors.size() % 2 == 0 &&
                                p.inHandles.size() == p.anchors.size() &&
                                p.outHandles.size() == p.anchors.size(),
                            "a handle on each side of each anchor");
                fuzz::Check(p.closed || p.AnchorCount() >= 2, "an open path has two anchors");
                fuzz::Check(
                    AllFinite(p.anchors) && AllFinite(p.inHandles) && AllFinite(p.outHandles),
                    "a finite path");
                break;
            }
            case FormulaPiece::Kind::kRect:
            case FormulaPiece::Kind::kClipRect: {
                const FormulaRect& r = piece.rect;
                fuzz::Check(AllFinite({r.left, r.top, r.right, r.bottom}), "a finite rectangle");
                // The check treats top as the larger y, so bottom may not exceed top.
                fuzz::Check(r.left <= r.right && r.bottom <= r.top, "a rectangle's sides in order");
                break;
            }
            case FormulaPiece::Kind::kText: {
                const FormulaText& t = piece.text;
                fuzz::Check(!t.text.empty(), "text has characters");
                // The products catch a scale and position that are finite on their own but
                // overflow together; for example, scale 1e300 with x 1e300 makes (1 - scale) * x
                // infinite.
                fuzz::Check(
                    AllFinite({t.scale, t.x, t.y, (1 - t.scale) * t.x, (1 + t.scale) * t.y}),
                    "a finite text transform");
                break;
            }
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    // The static initializer runs InitGlyphTable on the first call only, so the table is built
    // once per process before any input is read.
    static const bool tableReady = [] {
        InitGlyphTable();
        return true;
    }();
    (void)tableReady;
    // Copied into a std::string so that c_str() hands the reader a zero-terminated text.
    const std::string svg(reinterpret_cast<const char*>(data), size);
    // Each input is read twice, once with outline off and once with it on; each pass starts from
    // empty lists and an empty clip map.
    for (const bool outline : {false, true}) {
        std::vector<SvgCommandList> lists;
        ClipIndexMap clipMap;
        ReadMathJaxSvg(svg.c_str(), lists, clipMap, outline);
        CheckSteps(lists, clipMap);
        for (const SvgCommandList& list : lists) CheckShapes(DrawSvgCommandList(list));
    }
    return 0;
}
