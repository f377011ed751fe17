// The overlays to the pixel: message boxes, the hint box and the tool-mode draw, with what they
// invalidate; and the invalidation helpers without their suites.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "annotator/AnnotatorStage.h"

namespace {

using annotest::AnnotatorStage;
using hostsim::DrawCall;

// The stage's view is 1024 pixels wide: the right edge x_r is 1024.
constexpr int32_t kRight = 1024;

struct Box {
    int32_t left, top, right, bottom;
};

void ExpectRect(const ViewRect& r, const Box& b)
{
    EXPECT_EQ(r.left, b.left);
    EXPECT_EQ(r.top, b.top);
    EXPECT_EQ(r.right, b.right);
    EXPECT_EQ(r.bottom, b.bottom);
}

// The message boxes: one row per list content, with the boxes drawn and invalidated and the
// rectangles of the lines.
TEST(Overlays, MessageBoxes)
{
    struct Case {
        const char* name;
        std::vector<std::string> first, second;
        std::vector<Box> boxes;  // drawn and invalidated, in order
        std::vector<Box> lines;
    };
    const Case cases[] = {
        {"two lines in the first list",
         {"a", "b"},
         {},
         {{kRight - 240, 0, kRight, 32}},
         {{kRight - 240, -2, kRight, 14}, {kRight - 240, 14, kRight, 30}}},
        {"one line in each",
         {"a"},
         {"b"},
         {{kRight - 240, 0, kRight, 16}, {kRight - 240, 20, kRight, 36}},
         {{kRight - 240, -2, kRight, 14}, {kRight - 240, 18, kRight, 34}}},
        {"only the second list",
         {},
         {"b"},
         {{kRight - 240, 0, kRight, 16}},
         {{kRight - 240, -2, kRight, 14}}},
        {"no lines", {}, {}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AnnotatorStage f;
        f.list().messageLines1 = c.first;
        f.list().messageLines2 = c.second;
        AnnotatorMessage m = f.DrawMessage();
        const std::vector<DrawCall> calls = f.Drawn([&] { f.a().DrawMessageLists(&m); });
        ASSERT_EQ(calls.size(), c.boxes.size() + c.lines.size());
        ASSERT_EQ(f.host.invalidatedRects.size(), c.boxes.size());
        for (std::size_t k = 0; k < c.boxes.size(); ++k) {
            EXPECT_EQ(calls[k].op, "rect");
            EXPECT_TRUE(calls[k].fill);
            ExpectRect(calls[k].rect, c.boxes[k]);
            ExpectRect(f.host.invalidatedRects[k], c.boxes[k]);
        }
        if (!c.boxes.empty()) {
            const bool firstBox = !c.first.empty();
            EXPECT_TRUE(SameColor(calls[0].color, firstBox ? RgbColor{50700, 57600, 59900}
                                                           : RgbColor{48200, 59900, 56000}));
        }
        for (std::size_t k = 0; k < c.lines.size(); ++k) {
            const DrawCall& text = calls[c.boxes.size() + k];
            EXPECT_EQ(text.op, "alignedText");
            ExpectRect(text.rect, c.lines[k]);
            EXPECT_TRUE(SameColor(text.color, BlackColor));
            EXPECT_EQ(text.fontPreset, 1);
            EXPECT_EQ(text.alignH, 0);
            EXPECT_EQ(text.alignV, 0);
            EXPECT_FALSE(text.final);
        }
    }
}

// The hint box: the view's top strip, 20 pixels high, recomputed at every invalidation.
TEST(Overlays, HintBox)
{
    AnnotatorStage f;
    f.a().hintText = "선분을 선택하십시오.";
    AnnotatorMessage m = f.DrawMessage();
    std::vector<DrawCall> calls = f.Drawn([&] { f.a().DrawHintBox(&m); });
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].op, "rect");
    ExpectRect(calls[0].rect, {0, 0, kRight, 20});
    EXPECT_TRUE(SameColor(calls[0].color, RgbColor{65000, 65000, 40000}));
    EXPECT_EQ(calls[1].op, "alignedText");
    EXPECT_EQ(calls[1].text, "선분을 선택하십시오.");
    ExpectRect(calls[1].rect, {0, 0, kRight, 20});
    EXPECT_TRUE(SameColor(calls[1].color, PreviewColorCommit));
    EXPECT_EQ(calls[1].fontPreset, 2);
    EXPECT_EQ(calls[1].alignH, 1);
    EXPECT_EQ(calls[1].alignV, 1);
    EXPECT_TRUE(calls[1].final);
    ASSERT_EQ(f.host.invalidatedRects.size(), 1u);
    ExpectRect(f.host.invalidatedRects[0], {0, 0, kRight, 20});

    // The strip follows the view: a view 600 pixels wide.
    ASSERT_EQ(f.host.SetViewSize(600, 400), kNoErr);
    EXPECT_EQ(f.a().InvalidateHintBox(), kNoErr);
    ExpectRect(f.a().hintBoxRect, {0, 0, 600, 20});
}

// The tool-mode draw of a tool whose preview shows nothing (the partial-path tool over nothing):
// only the hint box, and that only while hints are on; other modes draw nothing here.
TEST(Overlays, DrawWithAPreviewThatShowsNothing)
{
    AnnotatorStage f;
    f.UseTool(kToolIdGetPartialPath);
    f.a().hintText = "원의 중심을 선택하십시오.";
    AnnotatorMessage m = f.DrawMessage();
    f.a().previewFlags.resultReady = 1;
    EXPECT_TRUE(f.Drawn([&] { f.a().Draw(&m); }).empty());
    EXPECT_EQ(f.a().previewFlags.resultReady, 0);

    f.a().showHints = 1;
    const std::vector<DrawCall> calls = f.Drawn([&] { f.a().Draw(&m); });
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[1].text, "원의 중심을 선택하십시오.");

    f.a().mode = kModeIdle;
    f.host.invalidatedRects.clear();
    EXPECT_TRUE(f.Drawn([&] { f.a().Draw(&m); }).empty());
    EXPECT_TRUE(f.host.invalidatedRects.empty());
}

// Without a tool there is no preview: the dirty rectangles are invalidated in order, or the
// hint box when there are none.
TEST(Overlays, DrawWithoutAPreviewInvalidates)
{
    AnnotatorStage f;
    f.UseTool(-1);
    AnnotatorMessage m = f.DrawMessage();
    f.list().dirtyRects = {ViewRect{1, 2, 3, 4}, ViewRect{5, 6, 7, 8}};
    EXPECT_TRUE(f.Drawn([&] { f.a().Draw(&m); }).empty());
    ASSERT_EQ(f.host.invalidatedRects.size(), 2u);
    ExpectRect(f.host.invalidatedRects[0], {1, 2, 3, 4});
    ExpectRect(f.host.invalidatedRects[1], {5, 6, 7, 8});

    f.list().dirtyRects.clear();
    f.host.invalidatedRects.clear();
    f.a().Draw(&m);
    ASSERT_EQ(f.host.invalidatedRects.size(), 1u);
    ExpectRect(f.host.invalidatedRects[0], {0, 0, kRight, 20});
}

// Every ToolId of the catalogue has a preview; the line-style tools share one.
TEST(Overlays, EveryToolHasAPreview)
{
    BuildCatalog();
    for (int group = 0; group < kToolGroupCount; ++group) {
        for (int index = 0; index < kMaxToolsPerGroup; ++index) {
            const int32_t id = MakeToolId(group, index);
            const bool isTool = FindCatalogTool(group, index) != nullptr;
            EXPECT_EQ(Annotator::PreviewFor(id) != nullptr, isTool) << id;
        }
    }
    EXPECT_EQ(Annotator::PreviewFor(kToolIdToNormalLine1),
              Annotator::PreviewFor(kToolIdToDashedLine5));
    EXPECT_NE(Annotator::PreviewFor(kToolIdFootOfPerpendicular),
              Annotator::PreviewFor(kToolIdParallelLine));
    EXPECT_EQ(Annotator::PreviewFor(-1), nullptr);
}

// The conversion and invalidation helpers: artwork rectangles in view pixels, an art's bounds
// grown by 5, and 'CANT' without the suites they need.
TEST(Overlays, InvalidationHelpers)
{
    AnnotatorStage f;
    ViewRect r;
    ASSERT_EQ(f.a().ArtworkRectToViewRect(ArtworkRect{0, 400, 100, 300}, &r), kNoErr);
    ExpectRect(r, {212, 384, 312, 484});
    EXPECT_EQ(f.a().InvalidateArtworkRect(ArtworkRect{0, 400, 100, 300}), kNoErr);
    ExpectRect(f.host.invalidatedRects.back(), {212, 384, 312, 484});

    const ArtHandle line = f.Line({{0, 300}, {100, 400}});
    f.a().QueueArtInvalidation(line);
    ASSERT_EQ(f.list().dirtyRects.size(), 1u);
    ExpectRect(f.list().dirtyRects[0], {207, 379, 317, 489});

    sAnnotator = nullptr;
    EXPECT_EQ(f.a().InvalidateViewRect(r), kCantHappenErr);
    EXPECT_EQ(f.a().InvalidateHintBox(), kCantHappenErr);
    sDocumentView = nullptr;
    EXPECT_EQ(f.a().ArtworkRectToViewRect(ArtworkRect{}, &r), kCantHappenErr);
    EXPECT_EQ(f.a().InvalidateHintBox(), kCantHappenErr);
    EXPECT_EQ(f.a().InvalidateArtworkRect(ArtworkRect{}), kCantHappenErr);
}

}  // namespace
