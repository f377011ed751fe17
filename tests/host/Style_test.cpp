// Art styles with stroke effects, counted dictionaries, arrowhead options and the symbol
// library import, following the steps the plug-in takes to put arrowheads on a path.

#include <gtest/gtest.h>

#include "hostsim/DocumentWriter.h"
#include "hostsim/HostApp.h"
#include "hostsim/Json.h"
#include "hostsim/SymbolLibrary.h"
#include "platform/Control.h"

namespace {

using hostsim::HostApp;

// The member initializers call HostApp::Suite, so build this after a HostApp exists;
// LibraryFixture declares host before s so the members are initialized in that order.
struct StyleSuites {
    const ArtStyleSuite* style = HostApp::Suite<ArtStyleSuite>();
    const ArtStyleParserSuite* parser = HostApp::Suite<ArtStyleParserSuite>();
    const DictionarySuite* dict = HostApp::Suite<DictionarySuite>();
    const EntrySuite* entry = HostApp::Suite<EntrySuite>();
    const LiveEffectSuite* effects = HostApp::Suite<LiveEffectSuite>();
    const BeautifulStrokesSuite* strokes = HostApp::Suite<BeautifulStrokesSuite>();
    const SymbolSuite* symbols = HostApp::Suite<SymbolSuite>();
    const PatternSuite* patterns = HostApp::Suite<PatternSuite>();
};

// The library's symbol with the name, or null.
SymbolHandle LibrarySymbol(const StyleSuites& s, DocumentHandle lib, const std::u16string& name)
{
    // n starts at 0 and the count's return code is not checked, so the loop skips when nothing is
    // written. The search is a linear scan by index, and names are compared as exact UTF-16 units.
    int32_t n = 0;
    s.symbols->CountSymbolPatternsFromDocument(&n, lib);
    for (int32_t i = 0; i < n; ++i) {
        SymbolHandle sym = nullptr;
        UnicodeString got;
        s.symbols->GetNthSymbolPatternFromDocument(i, &sym, lib);
        s.patterns->GetPatternName(sym, &got);
        if (got.units == name) return sym;
    }
    return nullptr;
}

// The plug-in's arrowhead steps: open the stroke of the art's style, copy or create the effect
// parameters, set the arrowhead options and write a new style back. Every dictionary handed out
// is released once.
void ApplyArrowheads(const StyleSuites& s, ArtHandle art, const SymbolHandle* start,
                     const SymbolHandle* end, double startScale, double endScale, int32_t tip)
{
    // ASSERT_* inside this void helper returns only from the helper, not from the calling test.
    // The test then goes on with whatever state the art was left in.
    ArtStyleHandle style = nullptr;
    ASSERT_EQ(s.style->GetArtStyle(art, &style), kNoErr);
    ArtStyleParserHandle parser = nullptr;
    ASSERT_EQ(s.parser->NewParser(&parser), kNoErr);
    ASSERT_EQ(s.parser->ParseStyle(parser, style), kNoErr);
    PaintFieldHandle field = nullptr;
    DictionaryHandle existing = nullptr;
    // existing is the stroke's current effect-parameter dictionary, or null when there is none.
    // When it is handed out, the existing branch releases it.
    ASSERT_EQ(s.parser->GetFocusStroke(parser, &field, &existing), kNoErr);
    ASSERT_NE(field, nullptr);
    DictionaryHandle effectParams = nullptr;
    DictionaryHandle strokeParams = nullptr;
    // A fresh dictionary is always made. On the existing branch the old parameters are copied into
    // it, so the parser is then given this new dictionary.
    ASSERT_EQ(s.effects->CreateLiveEffectParameters(&effectParams), kNoErr);
    if (existing != nullptr) {
        DictionaryHandle held = nullptr;
        // held is read only to learn whether the old parameters already carry stroke parameters.
        // The options must be set on the copy's own stroke parameters, which are fetched from
        // effectParams after the copy.
        ASSERT_EQ(s.strokes->GetParams(existing, &held), kNoErr);
        ASSERT_EQ(s.dict->Copy(effectParams, existing), kNoErr);
        if (held != nullptr) {
            ASSERT_EQ(s.strokes->GetParams(effectParams, &strokeParams), kNoErr);
            // GetParams handed out a reference to held, so it is released once here even though it
            // is not used further.
            ASSERT_EQ(s.dict->Release(held), kNoErr);
        } else {
            // The old parameters had no stroke parameters, so they are created inside the copy
            // instead.
            ASSERT_EQ(s.strokes->CreateParams(effectParams, &strokeParams), kNoErr);
        }
        ASSERT_EQ(s.dict->Release(existing), kNoErr);
    } else {
        // With no effect parameters yet, the stroke style read from the parser is stored beside
        // the new stroke parameters. The arrowheads test later finds it as the first effect entry.
        StrokeStyle stroke;
        // Eight copies of the largest finite double, passed to GetStroke along with the stroke to
        // fill.
        const double noTint[8] = {1.7976931348623157e308, 1.7976931348623157e308,
                                  1.7976931348623157e308, 1.7976931348623157e308,
                                  1.7976931348623157e308, 1.7976931348623157e308,
                                  1.7976931348623157e308, 1.7976931348623157e308};
        ASSERT_EQ(s.parser->GetStroke(parser, &stroke, noTint), kNoErr);
        ASSERT_EQ(s.dict->Set(effectParams, s.dict->Key("StrokeStyle"),
                              s.entry->FromStrokeStyle(&stroke)),
                  kNoErr);
        ASSERT_EQ(s.strokes->CreateParams(effectParams, &strokeParams), kNoErr);
    }
    // Both branches must have produced stroke parameters. start or end may be null, as in the
    // first pass of the arrowheads test, where only an end is given.
    ASSERT_NE(strokeParams, nullptr);
    ASSERT_EQ(s.strokes->SetArrowheadOptions(strokeParams, start, end, startScale, endScale, tip),
              kNoErr);
    // The parameters are attached to the field before CreateNewStyle, so the new style carries
    // them. SetArtStyle then puts that style on the art.
    ASSERT_EQ(s.parser->SetPaintFieldEffectParams(parser, field, effectParams), kNoErr);
    ArtStyleHandle made = nullptr;
    ASSERT_EQ(s.parser->CreateNewStyle(parser, &made), kNoErr);
    ASSERT_EQ(s.style->SetArtStyle(art, made), kNoErr);
    ASSERT_EQ(s.parser->DisposeParser(parser), kNoErr);
    // The two releases come only after the style has been built. The arrowheads test checks that
    // they leave no live dictionary.
    ASSERT_EQ(s.dict->Release(strokeParams), kNoErr);
    ASSERT_EQ(s.dict->Release(effectParams), kNoErr);
}

// Resets platform state and mounts C:\Lib onto the test data folder so the import finds
// arrowheads.svg. The destructor resets again so the mount does not reach the next test.
struct LibraryFixture {
    HostApp host;
    StyleSuites s;
    DocumentHandle lib = nullptr;
    LibraryFixture()
    {
        platform::control::Reset();
        platform::control::MountFolder("C:\\Lib", std::string(SORVANE_TEST_DATA_DIR) + "/host");
        host.NewDocument(600, 400);
        // EXPECT rather than ASSERT, so a failed import still lets the test report that lib is
        // null.
        EXPECT_EQ(HostApp::Suite<PathStyleSuite>()->ImportStyles(
                      UnicodeString{u"C:\\Lib\\arrowheads.svg"}, &lib),
                  kNoErr);
    }
    ~LibraryFixture() { platform::control::Reset(); }
};

TEST(SymbolLibrary, ImportGivesASourceDocumentWithItsSymbols)
{
    LibraryFixture f;
    ASSERT_NE(f.lib, nullptr);
    int32_t n = 0;
    ASSERT_EQ(f.s.symbols->CountSymbolPatternsFromDocument(&n, f.lib), kNoErr);
    // Three symbols are counted and the hidden one is not found by name, so a symbol absent from
    // the count is also absent from the by-name lookup.
    EXPECT_EQ(n, 3);  // the unlisted symbol is not counted
    SymbolHandle third = LibrarySymbol(f.s, f.lib, u"화살표 3");
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(LibrarySymbol(f.s, f.lib, u"숨은 기호"), nullptr);
    // The source document is not the current one, nor in the document list.
    int32_t docs = 0;
    HostApp::Suite<DocumentListSuite>()->Count(&docs);
    EXPECT_EQ(docs, 1);
    // The current document has no symbols, so the import does not copy the library's symbols into
    // it.
    ASSERT_EQ(f.s.symbols->CountSymbolPatterns(&n, true), kNoErr);
    EXPECT_EQ(n, 0);
    // Shapes are in y-up units: the first arrowhead's tip at the origin, its barbs at y = -3, 3.
    const hostsim::Symbol& first = f.host.SourceDocuments()[0].symbols[0];
    ASSERT_EQ(first.shapes.size(), 1u);
    EXPECT_TRUE(first.shapes[0].closed);
    ASSERT_EQ(first.shapes[0].segments.size(), 4u);
    EXPECT_EQ(first.shapes[0].segments[1].p.x, -8.0);
    EXPECT_EQ(first.shapes[0].segments[1].p.y, 3.0);
    // A missing file is an error and gives no document.
    DocumentHandle none = reinterpret_cast<DocumentHandle>(1);
    EXPECT_EQ(HostApp::Suite<PathStyleSuite>()->ImportStyles(UnicodeString{u"C:\\Lib\\missing.svg"},
                                                             &none),
              kNotFoundErr);
    EXPECT_EQ(none, nullptr);
}

// A text that reads as another encoding (here a UTF-16 byte-order mark) is parsed from a
// converted copy; the offset of its fault still lies inside the text.
TEST(SymbolLibrary, OffsetsOfOtherEncodingsStayInsideTheText)
{
    // Only the bounds of the reported offset are checked, not its exact value.
    const std::string_view text("\xfe\xff\xff\xff\xff\x04\x01\x00", 8);
    const hostsim::SymbolLibraryResult r = hostsim::ParseSymbolLibrary(text);
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(r.error.empty());
    EXPECT_LE(r.offset, text.size());
}

TEST(SymbolLibrary, MalformedLibrariesAreReportedNeverTrapped)
{
    struct Case {
        const char* name;
        const char* text;
        bool ok;
        const char* error;
        std::size_t offset;  // of the fault
    };
    // Offsets here are byte positions in the text. Path-data faults report the start of their
    // <path> element: after "<svg><symbol id=\"a\">" that is 20, and 23 when a "<g>" comes first.
    // "nothing" reports 2, the end of its two spaces. An empty expected error always matches,
    // because find("") returns 0. "huge number" shows that 1e999, which does not fit a double, is
    // rejected as a missing number.
    const Case cases[] = {
        {"empty svg", "<svg/>", true, "", 0},
        {"no svg", "<symbol id=\"a\"></symbol>", false, "not an SVG file", 0},
        {"nothing", "  ", false, "No document element found", 2},
        {"unclosed symbol", "<svg><symbol id=\"a\"><path d=\"M0 0 L1 1\"/>", false,
         "Start-end tags mismatch", 40},
        {"mismatched end tag", "<svg><g></h></svg>", false, "Start-end tags mismatch", 10},
        {"nested symbol", "<svg><symbol id=\"a\"><symbol id=\"b\"/></symbol></svg>", false,
         "inside <symbol>", 20},
        {"nameless", "<svg><symbol><path d=\"M0 0\"/></symbol></svg>", false,
         "without data-name or id", 5},
        {"bad path", "<svg><symbol id=\"a\"><path d=\"M0 0 L1\"/></symbol></svg>", false,
         "L needs two numbers", 20},
        {"line before move", "<svg><symbol id=\"a\"><path d=\"L1 1\"/></symbol></svg>", false,
         "before a move", 20},
        {"close before move", "<svg><symbol id=\"a\"><path d=\"Z\"/></symbol></svg>", false,
         "before a move", 20},
        {"bad command", "<svg><symbol id=\"a\"><path d=\"M0 0 A1 1 0 0 0 2 2\"/></symbol></svg>",
         false, "unsupported path command", 20},
        {"bad colour in a group",
         "<svg><symbol id=\"a\"><g><path d=\"M0 0\" fill=\"teal\"/></g></symbol></svg>", false,
         "fill colour", 23},
        {"unterminated attribute", "<svg><symbol id=\"a></svg>", false,
         "Error parsing element attribute", 17},
        {"unterminated comment", "<svg><!-- ", false, "Error parsing comment", 9},
        {"truncated tag", "<svg><symbol id=\"a\"", false, "Error parsing start element tag", 18},
        {"huge number", "<svg><symbol id=\"a\"><path d=\"M1e999 0\"/></symbol></svg>", false,
         "M needs two numbers", 20},
    };
    for (const Case& c : cases) {
        // Labels each failure with the case name, because all cases share the same assertions.
        SCOPED_TRACE(c.name);
        const hostsim::SymbolLibraryResult r = hostsim::ParseSymbolLibrary(c.text);
        EXPECT_EQ(r.ok, c.ok) << r.error;
        EXPECT_NE(r.error.find(c.error), std::string::npos) << r.error;
        EXPECT_EQ(r.offset, c.offset);
        // A failed parse gives no partial symbols.
        if (!r.ok) {
            EXPECT_TRUE(r.symbols.empty());
        }
    }
}

// Names with entities and character references, a symbol in <defs> with its shapes in a group,
// relative commands and curves.
TEST(SymbolLibrary, NamesEntitiesAndShapesAreRead)
{
    // Traced with y flipped: m1 1 gives (1,-1) and l2 0 gives (3,-1). The relative c from (3,1)
    // has its second control point at (4,2), which becomes in (4,-2). The s from (4,1) has its
    // second control point at (5,0). z adds no segment, so there are four.
    const auto r = hostsim::ParseSymbolLibrary(
        "<svg><defs><symbol id=\"s\" data-name=\"A &amp; &#xD654;\"><g><path d=\"m1 1 l2 0 c0 1 "
        "1 1 1 0 s1 -1 2 0 z\"/></g></symbol></defs></svg>");
    ASSERT_TRUE(r.ok) << r.error;
    // &amp; and the hex character reference are decoded in the data-name attribute.
    EXPECT_EQ(r.symbols[0].name, u"A & 화");
    const auto& segs = r.symbols[0].shapes[0].segments;
    ASSERT_EQ(segs.size(), 4u);
    EXPECT_EQ(segs[1].p.x, 3.0);
    EXPECT_EQ(segs[2].in.x, 4.0);
    EXPECT_EQ(segs[2].in.y, -2.0);  // y flipped
    EXPECT_EQ(segs[3].in.x, 5.0);   // the smooth curve mirrors the previous handle
}

// Inputs that once cost time or could: a name of 1.6 million "&" (entity decoding looked for
// ";" to the end from each one), groups nested 100,000 deep, and a document type's entity,
// which is not expanded.
TEST(SymbolLibrary, LargeAndNestedInputsAreReadWhole)
{
    // Bare ampersands with no ";" are kept as literal text.
    const std::string ampersands(1600000, '&');
    auto r = hostsim::ParseSymbolLibrary("<svg><symbol data-name=\"" + ampersands +
                                         "\"><path d=\"M0 0\"/></symbol></svg>");
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.symbols[0].name, std::u16string(ampersands.size(), u'&'));

    std::string deep = "<svg><symbol id=\"deep\">";
    // 100,000 nested groups must still parse, with the path inside found as the symbol's only
    // shape.
    for (int i = 0; i < 100000; ++i) deep += "<g>";
    deep += "<path d=\"M0 0 L1 1\"/>";
    for (int i = 0; i < 100000; ++i) deep += "</g>";
    deep += "</symbol></svg>";
    r = hostsim::ParseSymbolLibrary(deep);
    ASSERT_TRUE(r.ok) << r.error;
    ASSERT_EQ(r.symbols[0].shapes.size(), 1u);
    // L1 1 ends at y = -1 because y is flipped.
    EXPECT_EQ(r.symbols[0].shapes[0].segments[1].p.y, -1.0);

    // The document type declares an entity, but the reference in the name stays literal.
    r = hostsim::ParseSymbolLibrary(
        "<!DOCTYPE svg [<!ENTITY a \"aaaaaaaa\">]><svg><symbol data-name=\"&a;\"/></svg>");
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.symbols[0].name, u"&a;");
}

TEST(ArrowheadStyles, OptionsLandOnTheArtAndEveryDictionaryIsReleased)
{
    LibraryFixture f;
    // Straight open path drawn with a 2-point black stroke. The first pass has no effect
    // parameters, so it takes the branch that stores the stroke style.
    const ArtHandle a =
        f.host.AddStraightPath({{0, 0}, {100, 0}}, false, hostsim::BlackStroke(2.0), false);
    const SymbolHandle end = LibrarySymbol(f.s, f.lib, u"화살표 3");
    ApplyArrowheads(f.s, a, nullptr, &end, 100.0, 150.0, 2);
    EXPECT_EQ(f.host.LiveDictionaryCount(), 0u);
    const hostsim::Art* art = f.host.FindArt(a);
    ASSERT_TRUE(art->hasEffects);
    auto arrows = hostsim::FindArrowheads(art->effects);
    ASSERT_TRUE(arrows);
    // startSymbol 0 means no start arrowhead was set, since start was null.
    EXPECT_EQ(arrows->startSymbol, 0u);
    EXPECT_EQ(arrows->endScale, 150.0);
    EXPECT_EQ(arrows->tipAlignment, 2);
    // The stroke style the plug-in stored is kept beside the parameters.
    EXPECT_EQ(art->effects[0].first, "StrokeStyle");
    EXPECT_EQ(art->effects[0].second.stroke.width, 2.0);

    // Second pass over a style that has effect parameters already: the start is added, the end
    // kept.
    const SymbolHandle start = LibrarySymbol(f.s, f.lib, u"화살표 1");
    // This pass goes through the branch that copies the existing parameters. The end set in the
    // first pass must survive the copy.
    ApplyArrowheads(f.s, a, &start, &end, 100.0, 150.0, 2);
    EXPECT_EQ(f.host.LiveDictionaryCount(), 0u);
    arrows = hostsim::FindArrowheads(f.host.FindArt(a)->effects);
    ASSERT_TRUE(arrows);
    EXPECT_NE(arrows->startSymbol, 0u);
    EXPECT_NE(arrows->endSymbol, 0u);

    // The state JSON names both arrowheads by their library symbol names, not by handle.
    auto json = hostsim::ParseJson(hostsim::WriteStateJson(f.host));
    ASSERT_TRUE(json);
    auto& out = (*json)["documents"][0]["layers"][0]["art"][0]["arrowheads"];
    EXPECT_EQ(out["start"], "화살표 1");
    EXPECT_EQ(out["end"], "화살표 3");
    EXPECT_EQ(out["endScale"], 150.0);
    // The SVG draws both arrowheads from their symbols.
    const std::string svg = hostsim::WriteDocumentSvg(f.host, *f.host.CurrentDocument());
    std::size_t count = 0;
    // Each search restarts one byte after the last match, counting every occurrence.
    for (std::size_t p = svg.find("class=\"arrowhead\""); p != std::string::npos;
         p = svg.find("class=\"arrowhead\"", p + 1)) {
        ++count;
    }
    EXPECT_EQ(count, 2u);
}

TEST(ArrowheadStyles, CountedDictionariesAnswerMisuseWithErrors)
{
    HostApp host;
    StyleSuites s;
    DictionaryHandle d = nullptr;
    ASSERT_EQ(s.effects->CreateLiveEffectParameters(&d), kNoErr);
    DictionaryHandle params = nullptr;
    // Creating stroke parameters inside d gives a second counted dictionary, so the live count is
    // 2.
    ASSERT_EQ(s.strokes->CreateParams(d, &params), kNoErr);
    EXPECT_EQ(host.LiveDictionaryCount(), 2u);
    // AddRef followed by two releases frees d. The params dictionary stays live, because the
    // caller still holds its reference.
    ASSERT_EQ(s.dict->AddRef(d), kNoErr);
    ASSERT_EQ(s.dict->Release(d), kNoErr);
    ASSERT_EQ(s.dict->Release(d), kNoErr);      // the effect parameters go; their entry still
    EXPECT_EQ(host.LiveDictionaryCount(), 1u);  // holds nothing, the caller's reference remains
    // A freed handle and a pointer that was never a dictionary are both rejected with
    // kBadParameterErr instead of being used.
    EXPECT_EQ(s.dict->Release(d), kBadParameterErr);
    EXPECT_EQ(s.dict->AddRef(d), kBadParameterErr);
    ASSERT_EQ(s.dict->Release(params), kNoErr);
    EXPECT_EQ(host.LiveDictionaryCount(), 0u);
    int dummy = 0;
    EXPECT_EQ(s.dict->Release(reinterpret_cast<DictionaryHandle>(&dummy)), kBadParameterErr);
    // An entry read back keeps its stroke exactly.
    ASSERT_EQ(s.effects->CreateLiveEffectParameters(&d), kNoErr);
    StrokeStyle stroke;
    stroke.width = 0.3;
    stroke.color.kind = kFourColor;
    stroke.color.black = 100.0;
    ASSERT_EQ(s.dict->Set(d, s.dict->Key("StrokeStyle"), s.entry->FromStrokeStyle(&stroke)),
              kNoErr);
    EntryHandle e = nullptr;
    ASSERT_EQ(s.dict->Get(d, s.dict->Key("StrokeStyle"), &e), kNoErr);
    StrokeStyle back;
    ASSERT_EQ(s.entry->ToStrokeStyle(e, &back), kNoErr);
    EXPECT_EQ(back.width, 0.3);
    EXPECT_EQ(back.color.black, 100.0);
    // A key never set gives kNotFoundErr.
    EXPECT_EQ(s.dict->Get(d, s.dict->Key("Other"), &e), kNotFoundErr);
    ASSERT_EQ(s.dict->Release(d), kNoErr);
    EXPECT_EQ(host.LiveDictionaryCount(), 0u);
}

TEST(ArrowheadStyles, UnstrokedArtHasNoFocusStroke)
{
    HostApp host;
    host.NewDocument(100, 100);
    StyleSuites s;
    PathStyle fillOnly;
    fillOnly.fillPaint = true;
    // Fill-only closed triangle, so the style has no stroke to focus on.
    const ArtHandle a = host.AddStraightPath({{0, 0}, {1, 0}, {1, 1}}, true, fillOnly, false);
    ArtStyleHandle style = nullptr;
    ASSERT_EQ(s.style->GetArtStyle(a, &style), kNoErr);
    ArtStyleParserHandle parser = nullptr;
    s.parser->NewParser(&parser);
    s.parser->ParseStyle(parser, style);
    // Both outputs are set to non-null values first, so the test shows GetFocusStroke writes null
    // into both.
    PaintFieldHandle field = reinterpret_cast<PaintFieldHandle>(1);
    DictionaryHandle effects = reinterpret_cast<DictionaryHandle>(1);
    ASSERT_EQ(s.parser->GetFocusStroke(parser, &field, &effects), kNoErr);
    EXPECT_EQ(field, nullptr);
    EXPECT_EQ(effects, nullptr);
    // A null field is refused rather than used.
    EXPECT_EQ(s.parser->SetPaintFieldEffectParams(parser, field, nullptr), kBadParameterErr);
    EXPECT_EQ(s.parser->DisposeParser(parser), kNoErr);
    // The second DisposeParser on the same handle is rejected, so a parser is disposed only once.
    EXPECT_EQ(s.parser->DisposeParser(parser), kBadParameterErr);
}

}  // namespace
