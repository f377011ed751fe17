/*
 * Renders the host's recorded drawing calls as one SVG text, sized to the current document's view,
 * or to a default ViewState when no document is open. Each call becomes one element chosen by its
 * op name: path, line, rect, ellipse or text, and an op it does not know adds nothing. Filled
 * calls get no stroke and stroked calls get no fill.
 */
#include "hostsim/PreviewWriter.h"

#include <cstdio>

#include "SvgText.h"

namespace hostsim {

namespace {

// Shorthand for SvgNumber, used for widths, dashes, font sizes and computed centres, radii and
// positions.
std::string Num(double v) { return SvgNumber(v); }

}  // namespace

std::string WritePreviewSvg(const HostApp& host)
{
    const Document* doc = host.CurrentDocument();
    const ViewState view = doc != nullptr ? doc->view : ViewState{};
    std::string out = "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 " +
                      std::to_string(view.width) + " " + std::to_string(view.height) +
                      "\" width=\"" + std::to_string(view.width) + "\" height=\"" +
                      std::to_string(view.height) + "\">\n";
    auto rgb = [](const RgbColor& c) {
        char buf[8];
        // Keeps the high byte of each channel: 0xffff gives ff and 0x8000 gives 80.
        std::snprintf(buf, sizeof buf, "#%02x%02x%02x", c.red >> 8, c.green >> 8, c.blue >> 8);
        return std::string(buf);
    };
    auto pt = [](const ViewPoint& p) { return std::to_string(p.x) + " " + std::to_string(p.y); };
    for (const DrawCall& c : host.drawing) {
        std::string paint;
        if (c.fill) {
            paint = " fill=\"" + rgb(c.color) + "\" stroke=\"none\"";
        } else {
            paint = " fill=\"none\" stroke=\"" + rgb(c.color) + "\" stroke-width=\"" +
                    Num(c.width) + "\"";
            // The pattern is written only for dashed strokes that have lengths, joined with
            // commas.
            if (c.dashed && !c.dashes.empty()) {
                paint += " stroke-dasharray=\"";
                for (std::size_t i = 0; i < c.dashes.size(); ++i)
                    paint += (i ? "," : "") + Num(c.dashes[i]);
                paint += "\"";
            }
        }
        if (c.op == "bezier") {
            std::string d = "M" + pt(c.start);
            // Points come in threes, two handles and an end point, each triple one cubic from the
            // previous end; one or two leftover points are dropped.
            for (std::size_t i = 0; i + 2 < c.points.size(); i += 3) {
                d += " C" + pt(c.points[i]) + " " + pt(c.points[i + 1]) + " " + pt(c.points[i + 2]);
            }
            out += "<path d=\"" + d + "\"" + paint + "/>\n";
        } else if (c.op == "line" && !c.points.empty()) {
            out += "<line x1=\"" + std::to_string(c.start.x) + "\" y1=\"" +
                   std::to_string(c.start.y) + "\" x2=\"" + std::to_string(c.points[0].x) +
                   "\" y2=\"" + std::to_string(c.points[0].y) + "\"" + paint + "/>\n";
        } else if (c.op == "rect") {
            out += "<rect x=\"" + std::to_string(c.rect.left) + "\" y=\"" +
                   std::to_string(c.rect.top) + "\" width=\"" +
                   std::to_string(c.rect.right - c.rect.left) + "\" height=\"" +
                   std::to_string(c.rect.bottom - c.rect.top) + "\"" + paint + "/>\n";
        } else if (c.op == "ellipse") {
            out += "<ellipse cx=\"" + Num((c.rect.left + c.rect.right) / 2.0) + "\" cy=\"" +
                   Num((c.rect.top + c.rect.bottom) / 2.0) + "\" rx=\"" +
                   Num((c.rect.right - c.rect.left) / 2.0) + "\" ry=\"" +
                   Num((c.rect.bottom - c.rect.top) / 2.0) + "\"" + paint + "/>\n";
        } else if (c.op == "text") {
            std::string font = "sans-serif";
            // A font the host does not know falls back to sans-serif; the family and the text are
            // escaped for XML.
            if (const FontInfo* f = host.FindFont(c.font)) font = f->fullName;
            out += "<text x=\"" + std::to_string(c.start.x) + "\" y=\"" +
                   std::to_string(c.start.y) + "\" font-family=\"" + XmlEscape(font) +
                   "\" font-size=\"" + Num(c.fontSize) + "\" fill=\"" + rgb(c.color) + "\">" +
                   XmlEscape(c.text) + "</text>\n";
        } else if (c.op == "alignedText") {
            // The text placed in its rectangle by the two alignments.
            static const char* const kAnchors[] = {"start", "middle", "end"};
            static const char* const kBaselines[] = {"text-before-edge", "central",
                                                     "text-after-edge"};
            // Alignments outside 0...2 fall back to 0, the left or top edge. Example: alignH 1 and
            // alignV 2 on a rectangle with left 0, right 100 and bottom 40 put the text at x 50, y
            // 40 with anchor middle and baseline text-after-edge.
            const int h = c.alignH >= 0 && c.alignH <= 2 ? c.alignH : 0;
            const int v = c.alignV >= 0 && c.alignV <= 2 ? c.alignV : 0;
            const double x = h == 0   ? c.rect.left
                             : h == 1 ? (c.rect.left + c.rect.right) / 2.0
                                      : c.rect.right;
            const double y = v == 0   ? c.rect.top
                             : v == 1 ? (c.rect.top + c.rect.bottom) / 2.0
                                      : c.rect.bottom;
            std::string font = "sans-serif";
            if (const FontInfo* f = host.FindFont(c.font)) font = f->fullName;
            out += "<text x=\"" + Num(x) + "\" y=\"" + Num(y) + "\" text-anchor=\"" + kAnchors[h] +
                   "\" dominant-baseline=\"" + kBaselines[v] + "\" font-family=\"" +
                   XmlEscape(font) + "\" font-size=\"" + Num(c.fontSize) + "\" fill=\"" +
                   rgb(c.color) + "\">" + XmlEscape(c.text) + "</text>\n";
        }
    }
    out += "</svg>\n";
    return out;
}

}  // namespace hostsim
