// Arrowheads on art in the stand-in host: symbols from the library or the document, the
// per-document caches and the style editing through the art-style parser.

#include "figures/Arrowheads.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "FigureHost.h"
#include "platform/Control.h"

namespace {

using figtest::FigureHost;

class ArrowheadTest : public ::testing::Test {
protected:
    FigureHost f;
    Sorvane& p = f.plugin;

    void SetUp() override
    {
        platform::control::Reset();
        platform::control::MountFolder("C:\\Lib", std::string(SORVANE_TEST_DATA_DIR) + "/geometry");
        UseLibrary("C:\\Lib\\three_arrowheads.svg");
    }
    void TearDown() override { platform::control::Reset(); }

    void UseLibrary(const char* path) { std::strcpy(p.arrowheadsFile, path); }

    ArtHandle Line()
    {
        return f.host.AddStraightPath({{0, 0}, {100, 0}}, false, hostsim::BlackStroke(2), false);
    }
    int Imports() const
    {
        int n = 0;
        for (const std::string& line : f.host.LogLines()) {
            if (line.find("\"ImportStyles\"") != std::string::npos) ++n;
        }
        return n;
    }
    // The symbol id of a source document's symbol by position.
    hostsim::ObjectId LibrarySymbol(std::size_t k) const
    {
        return f.host.SourceDocuments().back().symbols[k].id;
    }
};

TEST_F(ArrowheadTest, NoArrowheadsLeavesTheStyleAndCachesNothing)
{
    const ArtHandle art = Line();
    p.ApplyArrowheads(art, NoArrowheads.startArrow, NoArrowheads.startScale, NoArrowheads.endArrow,
                      NoArrowheads.endScale, NoArrowheads.tipAlignment);
    EXPECT_FALSE(f.ArtOf(art)->hasEffects);
    EXPECT_TRUE(p.arrowheadSymbolCache.empty());
    EXPECT_TRUE(p.arrowheadLibraryDocs.empty());
    EXPECT_EQ(Imports(), 0);
}

TEST_F(ArrowheadTest, EndArrowAtItsScaleAndTheStartCleared)
{
    const ArtHandle art = Line();
    p.ApplyArrowheads(art, -1, 1.0, 2, 1.5, 2);
    const hostsim::Art* a = f.ArtOf(art);
    ASSERT_TRUE(a->hasEffects);
    // A stroke without effect parameters gets a dictionary holding its stroke style first.
    EXPECT_EQ(a->effects[0].first, "StrokeStyle");
    EXPECT_EQ(a->effects[0].second.stroke.width, 2.0);
    const auto arrows = hostsim::FindArrowheads(a->effects);
    ASSERT_TRUE(arrows);
    EXPECT_EQ(arrows->startSymbol, 0u);
    // "화살표 3": of the two symbols of that name the later one.
    EXPECT_EQ(arrows->endSymbol, LibrarySymbol(3));
    EXPECT_EQ(arrows->startScale, 100.0);
    EXPECT_EQ(arrows->endScale, 150.0);
    EXPECT_EQ(arrows->tipAlignment, 2);
    EXPECT_EQ(f.host.LiveDictionaryCount(), 0u);
    // Number 2 was looked up and cached for this document.
    ASSERT_EQ(p.arrowheadSymbolCache.size(), 1u);
    EXPECT_EQ(p.arrowheadSymbolCache.begin()->second.size(), 1u);
}

TEST_F(ArrowheadTest, TheLibraryIsReadOncePerDocument)
{
    const ArtHandle a = Line();
    const ArtHandle b = Line();
    p.ApplyArrowheads(a, 0, 1.0, 1, 1.0, 0);
    p.ApplyArrowheads(b, 0, 1.0, 1, 1.0, 0);
    EXPECT_EQ(Imports(), 1);
    const auto arrows = hostsim::FindArrowheads(f.ArtOf(b)->effects);
    ASSERT_TRUE(arrows);
    EXPECT_EQ(arrows->startSymbol, LibrarySymbol(0));
    EXPECT_EQ(arrows->endSymbol, LibrarySymbol(1));
    // Applying again to an art that has effect parameters keeps them and changes the options.
    p.ApplyArrowheads(a, -1, 1.0, 0, 2.0, 0);
    const auto again = hostsim::FindArrowheads(f.ArtOf(a)->effects);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->startSymbol, 0u);
    EXPECT_EQ(again->endSymbol, LibrarySymbol(0));
    EXPECT_EQ(again->endScale, 200.0);
    EXPECT_EQ(f.host.LiveDictionaryCount(), 0u);
    // Two commits of arrows into the same document read nothing again either.
    for (int k = 0; k < 2; ++k) {
        f.list().Clear();
        f.list().AddSegment(0, 10, 50, 10, 0x0113ffc0u, 0, BlackColor,
                            ArrowheadSpec(-1, 1, 1, 1, 0));
        const ArtHandle committed = p.CommitFigureList(1, 1, false);
        EXPECT_TRUE(hostsim::FindArrowheads(f.ArtOf(committed)->effects));
    }
    EXPECT_EQ(Imports(), 1);
    // A second document imports the library for itself.
    f.host.NewDocument(100, 100);
    p.ApplyArrowheads(Line(), 0, 1.0, -1, 1.0, 0);
    EXPECT_EQ(Imports(), 2);
    EXPECT_EQ(p.arrowheadLibraryDocs.size(), 2u);
}

TEST_F(ArrowheadTest, MissingSymbolsComeFromTheDocumentOrStayEmpty)
{
    f.host.AddSymbol(u"화살표 5", {hostsim::SymbolShape{}}, false);
    const ArtHandle art = Line();
    p.ApplyArrowheads(art, 4, 1.0, 6, 1.0, 0);
    const auto arrows = hostsim::FindArrowheads(f.ArtOf(art)->effects);
    ASSERT_TRUE(arrows);
    EXPECT_EQ(arrows->startSymbol, f.doc().symbols[0].id);
    EXPECT_EQ(arrows->endSymbol, 0u);  // no "화살표 7" anywhere: set with no symbol
    const auto& cache = p.arrowheadSymbolCache.begin()->second;
    ASSERT_EQ(cache.count(6), 1u);
    EXPECT_EQ(cache.at(6), nullptr);
}

TEST_F(ArrowheadTest, AnUnreadableLibraryGivesNoArrowheadsAndIsNotReadAgain)
{
    UseLibrary("C:\\Lib\\missing.ai");
    const ArtHandle art = Line();
    p.ApplyArrowheads(art, 0, 1.0, 1, 1.0, 0);
    p.ApplyArrowheads(art, 0, 1.0, 1, 1.0, 0);
    EXPECT_FALSE(f.ArtOf(art)->hasEffects);
    EXPECT_EQ(Imports(), 1);
    ASSERT_EQ(p.arrowheadLibraryDocs.size(), 1u);
    EXPECT_EQ(p.arrowheadLibraryDocs.begin()->second, nullptr);
}

// A document list that lists no document, as after every document was closed.
const DocumentListSuite kNoDocuments = {
    .Count = [](int32_t* count) -> HostErr {
        *count = 0;
        return kNoErr;
    },
    .GetNthDocument = [](int32_t, DocumentHandle* document) -> HostErr {
        *document = nullptr;
        return kNotFoundErr;
    },
    .New = nullptr,
    .Activate = nullptr,
};

TEST_F(ArrowheadTest, CachesOfClosedDocumentsAreDropped)
{
    p.ApplyArrowheads(Line(), 0, 1.0, -1, 1.0, 0);
    DocumentHandle doc = nullptr;
    sDocument->GetDocument(&doc);
    ASSERT_EQ(p.arrowheadSymbolCache.count(doc), 1u);
    // The document-closed notification forgets one document.
    p.ForgetArrowheadCaches(doc);
    EXPECT_TRUE(p.arrowheadSymbolCache.empty());
    EXPECT_TRUE(p.arrowheadLibraryDocs.empty());
    p.ApplyArrowheads(Line(), 0, 1.0, -1, 1.0, 0);
    EXPECT_EQ(Imports(), 2);
    // Without the notification, the next application drops every document that is no longer
    // open before it looks at the caches.
    const DocumentListSuite* real = sDocumentList;
    sDocumentList = &kNoDocuments;
    p.ForgetClosedDocumentCaches();
    sDocumentList = real;
    EXPECT_TRUE(p.arrowheadSymbolCache.empty());
    p.ApplyArrowheads(Line(), 0, 1.0, -1, 1.0, 0);
    EXPECT_EQ(Imports(), 3);
    EXPECT_EQ(p.arrowheadSymbolCache.size(), 1u);
}

TEST_F(ArrowheadTest, ACachedSymbolOfAClosedDocumentIsNotUsedUnderItsReusedHandle)
{
    // The first document has its own arrowhead number 4 ("화살표 5"), which the library lacks.
    f.host.AddSymbol(u"화살표 5", {hostsim::SymbolShape{}}, false);
    const hostsim::ObjectId ownSymbol = f.doc().symbols[0].id;
    p.ApplyArrowheads(Line(), 4, 1.0, -1, 1.0, 0);
    DocumentHandle closed = nullptr;
    sDocument->GetDocument(&closed);
    ASSERT_EQ(p.arrowheadSymbolCache.count(closed), 1u);
    // That document closes without notice and a new one gets its handle: the caches made for
    // the closed one now sit under the new document's handle.
    f.host.NewDocument(100, 100);
    DocumentHandle reused = nullptr;
    sDocument->GetDocument(&reused);
    p.arrowheadSymbolCache[reused] = p.arrowheadSymbolCache[closed];
    p.arrowheadLibraryDocs[reused] = p.arrowheadLibraryDocs[closed];
    p.ForgetArrowheadCaches(closed);
    const ArtHandle art = Line();
    p.ApplyArrowheads(art, 4, 1.0, -1, 1.0, 0);
    const auto arrows = hostsim::FindArrowheads(f.ArtOf(art)->effects);
    ASSERT_TRUE(arrows);
    EXPECT_NE(arrows->startSymbol, ownSymbol);
    EXPECT_EQ(arrows->startSymbol, 0u);  // the new document has no "화살표 5"
    EXPECT_EQ(Imports(), 2);
    // Valid entries are kept: a second arrow reads nothing again.
    p.ApplyArrowheads(Line(), 0, 1.0, 4, 1.0, 0);
    EXPECT_EQ(Imports(), 2);
}

TEST_F(ArrowheadTest, PaintFieldOfAnUnstrokedStyleIsEmpty)
{
    PathStyle fillOnly;
    fillOnly.fillPaint = true;
    const ArtHandle art = f.host.AddStraightPath({{0, 0}, {1, 0}, {1, 1}}, true, fillOnly, false);
    p.ApplyArrowheads(art, 0, 1.0, 0, 1.0, 0);
    EXPECT_FALSE(f.ArtOf(art)->hasEffects);
    EXPECT_EQ(f.host.LiveDictionaryCount(), 0u);
    ArtStyleHandle style = nullptr;
    sArtStyle->GetArtStyle(art, &style);
    ArtStyleParserHandle parser = nullptr;
    sArtStyleParser->NewParser(&parser);
    sArtStyleParser->ParseStyle(parser, style);
    {
        CPaintField field(parser);
        EXPECT_EQ(field.PaintField(), nullptr);
        EXPECT_EQ(field.StrokeParams(), nullptr);
    }
    sArtStyleParser->DisposeParser(parser);
    EXPECT_EQ(f.host.LiveDictionaryCount(), 0u);
}

TEST_F(ArrowheadTest, TheShippedLibraryHasThirteenArrowheadsPointingAlongX)
{
    platform::control::MountFolder("C:\\Res", std::string(SORVANE_SOURCE_DIR) + "/src/resources");
    DocumentHandle library = nullptr;
    ASSERT_EQ(sPathStyle->ImportStyles(UnicodeString{u"C:\\Res\\Arrowheads.ai"}, &library), kNoErr);
    const hostsim::Document& lib = f.host.SourceDocuments().back();
    ASSERT_EQ(lib.symbols.size(), 13u);
    for (std::size_t k = 0; k < lib.symbols.size(); ++k) {
        const hostsim::Symbol& s = lib.symbols[k];
        SCOPED_TRACE(k);
        std::u16string name = u"화살표 ";
        for (char c : std::to_string(k + 1)) name.push_back(static_cast<char16_t>(c));
        EXPECT_EQ(s.name, name);
        ASSERT_EQ(s.shapes.size(), 1u);
        double maxX = -1e9, minX = 1e9, maxY = -1e9, minY = 1e9;
        for (const PathSegment& seg : s.shapes[0].segments) {
            for (const ArtworkPoint& q : {seg.p, seg.in, seg.out}) {
                maxX = std::max(maxX, q.x);
                minX = std::min(minX, q.x);
                maxY = std::max(maxY, q.y);
                minY = std::min(minY, q.y);
            }
        }
        // Tip at the origin, the body behind it along -x, about symmetric in y.
        EXPECT_NEAR(maxX, 0.0, 1e-9);
        EXPECT_LT(minX, -1.0);
        EXPECT_NEAR(maxY, -minY, 0.1);
        EXPECT_TRUE(s.shapes[0].closed);
    }
    // The committed arrowhead has the preview's size: row 1's tip lies 8.825687 units ahead of
    // its back corners, at 0.8 units per unit.
    double minX = 0;
    for (const PathSegment& seg : lib.symbols[1].shapes[0].segments) minX = std::min(minX, seg.p.x);
    EXPECT_NEAR(minX, -0.8 * (8.825687 + 3.610837), 1e-3);
}

}  // namespace
