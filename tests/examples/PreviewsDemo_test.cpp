// What the previews demo shows: the transformed selection in its shades, and the graph commands'
// preview and committed document.

#include "previews/PreviewsDemo.h"
#include "support/DataFiles.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Counts occurrences of part in text, including overlapping ones, because each search restarts one
// byte after the previous match rather than after its end.
int Count(const std::string& text, const std::string& part)
{
    int n = 0;
    // For example, "aaa" searched for "aa" matches at 0 and then at 1, giving 2.
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

// The preview SVG shows each selected shape in a shade, while the document SVG keeps the text
// element as it is.
TEST(PreviewsDemo, TheSelectionPreviewShowsEveryShapeInItsShade)
{
    const previewsdemo::SelectionPictures pictures = previewsdemo::DrawSelectionDemo();
    const std::string& preview = pictures.previewSvg;
    EXPECT_EQ(Count(preview, "fill=\"#ff3fff\""), 1) << "the ring, a dark fill";
    EXPECT_EQ(Count(preview, "fill=\"#ffffff\""), 4) << "the ring's hole and three counters";
    EXPECT_EQ(Count(preview, "fill=\"#bf00bf\""), 3) << "the outer contours of A, o and 8";
    EXPECT_EQ(Count(preview, "stroke-dasharray=\"6,3\""), 1) << "the dashed curve";
    EXPECT_EQ(Count(pictures.documentSvg, "<text"), 1) << "the text itself stays text";
}

TEST(PreviewsDemo, TheGraphIsPreviewedThenCommittedWithAReferenceSegment)
{
    // The graph demo is drawn with the arrowhead data; its preview and its committed document are
    // checked separately.
    const previewsdemo::GraphPictures pictures = previewsdemo::DrawGraphDemo(kArrowheads);
    EXPECT_EQ(Count(pictures.previewSvg, "stroke=\"#00bfbf\""), 1) << "the unit guide";
    // At least three strokes, not exactly, since the axes and the graph may each use more than one
    // element in this shade.
    EXPECT_GE(Count(pictures.previewSvg, "stroke=\"#bf00bf\""), 3) << "axes and graph";
    // Once committed, the document holds a single reference segment, and the axes keep their two
    // arrowheads.
    EXPECT_EQ(Count(pictures.documentSvg, "stroke=\"#ff00ff\""), 1) << "one reference segment";
    EXPECT_EQ(Count(pictures.documentSvg, "class=\"arrowhead\""), 2) << "the axes' arrowheads";
}

}  // namespace
