// The document writer: JSON of containers and colours, SVG of compound paths, clip groups and
// colours, numbers that read back exactly.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "hostsim/DocumentWriter.h"
#include "hostsim/HostApp.h"
#include "hostsim/Json.h"
#include "hostsim/SymbolLibrary.h"

namespace {

using hostsim::HostApp;

TEST(DocumentWriter, ContainersColoursAndClipping)
{
    HostApp host;
    host.NewDocument(200, 100);
    const ArtSuite* art = HostApp::Suite<ArtSuite>();
    // A compound path of two rings, and a clip group of a clip rectangle and a line.
    ArtHandle compound = nullptr;
    ASSERT_EQ(art->NewArt(kCompoundPathArt, kPlaceAboveAll, nullptr, &compound), kNoErr);
    PathStyle black;
    black.fillPaint = true;
    // The JSON below keeps the k of 100 as given, while the SVG writes it as #000000.
    black.fill.color = hostsim::ProcessColor(0, 0, 0, 100.0);  // black written as 100
    // Two closed three-point rings around (50, 50), of radius 10 and 5. The outer ring's first
    // point is (40, 50), which the SVG check below expects.
    for (double r : {10.0, 5.0}) {
        const ArtHandle ring =
            host.AddStraightPath({{50 - r, 50}, {50, 50 + r}, {50 + r, 50}}, true, black, false);
        // kPlaceDefault with the compound as target moves each ring inside it. The compound then
        // has two children and the rings leave the layer's top level.
        ASSERT_EQ(art->ReorderArt(ring, kPlaceDefault, compound), kNoErr);
    }
    ArtHandle group = nullptr;
    ASSERT_EQ(art->NewArt(kGroupArt, kPlaceAboveAll, nullptr, &group), kNoErr);
    // The clip rectangle spans x 100 to 150 and y 0 to 50.
    const ArtHandle clip = host.AddStraightPath({{100, 0}, {150, 0}, {150, 50}, {100, 50}}, true,
                                                hostsim::DefaultPathStyle(), false);
    // The line runs from x 90 to 190, past the clip. The group's right bound of 150 therefore
    // comes from the clip, not from the line.
    const ArtHandle line = host.AddStraightPath(
        {{90, 10}, {190, 10}}, false,
        hostsim::StrokeStyleOf(hostsim::ProcessColor(0, 0, 0, 1.0), 0.1), false);
    art->ReorderArt(clip, kPlaceInsideOnTop, group);
    art->ReorderArt(line, kPlaceInsideOnTop, group);
    // The path gets a clip flag and the group gets a clipped flag. The path's flag is also visible
    // as the kArtIsClipMask user attribute.
    ASSERT_EQ(HostApp::Suite<PathSuite>()->SetPathIsClip(clip, true), kNoErr);
    ASSERT_EQ(HostApp::Suite<GroupSuite>()->SetGroupClipped(group, true), kNoErr);
    int32_t attrs = 0;
    art->GetArtUserAttr(clip, kArtIsClipMask, &attrs);
    EXPECT_EQ(attrs, kArtIsClipMask);

    auto json = hostsim::ParseJson(hostsim::WriteStateJson(host));
    ASSERT_TRUE(json);
    auto& arts = (*json)["documents"][0]["layers"][0]["art"];
    // Only two top-level arts remain, the compound and the group, because every other path was
    // moved into one of them.
    ASSERT_EQ(arts.size(), 2u);
    EXPECT_EQ(arts[0]["type"], "compound");
    EXPECT_EQ(arts[0]["children"].size(), 2u);
    EXPECT_EQ(arts[0]["children"][0]["fill"]["k"], 100.0);
    EXPECT_EQ(arts[1]["type"], "group");
    EXPECT_TRUE(arts[1]["clipped"].get<bool>());
    // The clip comes first among the group's children and the line second.
    EXPECT_TRUE(arts[1]["children"][0]["clip"].get<bool>());
    EXPECT_EQ(arts[1]["children"][1]["stroke"]["color"]["k"], 1.0);
    EXPECT_EQ(arts[1]["children"][1]["stroke"]["width"], 0.1);  // shortest exact form
    EXPECT_EQ(arts[1]["bounds"][2], 150.0);  // a clip group is bounded by its clip

    const std::string svg = hostsim::WriteDocumentSvg(host, *host.CurrentDocument());
    const auto c = host.IdOfArt(compound);
    // SVG's y points down, so the outer ring's first point (40, 50) is written as "M40 -50". The
    // compound is one path element with its own art id.
    EXPECT_NE(svg.find("<path id=\"art-" + std::to_string(c) + "\" d=\"M40 -50"), std::string::npos)
        << svg;
    // The rings are joined in one fill with the even-odd rule, so the inner ring cuts a hole.
    EXPECT_NE(svg.find("fill=\"#000000\" fill-rule=\"evenodd\""), std::string::npos);
    EXPECT_NE(svg.find("<clipPath id=\"clip-"), std::string::npos);
    EXPECT_NE(svg.find("clip-path=\"url(#clip-"), std::string::npos);
    EXPECT_NE(svg.find("stroke=\"#000000\" stroke-width=\"0.1\""), std::string::npos);
}

TEST(DocumentWriter, SvgColoursOfEveryKind)
{
    struct Case {
        Color color;
        const char* svg;
    };
    Color gray;
    gray.kind = kGrayColor;
    gray.gray = 0.25;
    Color rgb;
    rgb.kind = kThreeColor;
    rgb.red = 1.0;
    rgb.blue = 0.5;
    Color other;
    other.kind = kOtherColor;
    // Black written as 100 and as 1.0 both give #000000. The mixed case matches red 255 · 0.5 ·
    // 0.5 = 63.75, written as 0x40, and green and blue 255 · 0.5 = 127.5, written as 0x80. Gray
    // 0.25 matches 255 · 0.75 = 191.25, written as 0xbf. Blue 0.5 gives 0x80 in the same way.
    const Case cases[] = {
        {hostsim::ProcessColor(0, 0, 0, 100.0), "#000000"},
        {hostsim::ProcessColor(0, 0, 0, 1.0), "#000000"},
        {hostsim::ProcessColor(0, 1, 0, 0), "#ff00ff"},
        {hostsim::ProcessColor(0.5, 0, 0, 0.5), "#408080"},
        {gray, "#bfbfbf"},
        {rgb, "#ff0080"},
        {other, "#808080"},
    };
    for (const Case& c : cases) EXPECT_EQ(hostsim::SvgColor(c.color), c.svg);
    // The CMYK JSON names its kind and writes whole numbers without a fraction.
    EXPECT_EQ(hostsim::WriteColorJson(hostsim::ProcessColor(0, 0, 0, 100.0)),
              R"({"kind":"cmyk","c":0,"m":0,"y":0,"k":100})");
}

// Escapes, numbers in their shortest exact form (whole ones without a fraction, -0 with its
// sign), non-finite numbers as null; the reader is strict (a number beyond a double's range is
// refused too) and says where a text goes wrong.
TEST(DocumentWriter, JsonTextIsEscapedAndReadBack)
{
    // The string holds a quote, a backslash, a newline, a control byte and a Hangul syllable,
    // which all need escaping or UTF-8. 0.1 + 0.2 is not 0.3, so exact read-back needs enough
    // digits.
    const hostsim::Json value = {{"t", "a\"b\\c\n\x01 가"},
                                 {"n", 0.1 + 0.2},
                                 {"whole", 100.0},
                                 {"minusZero", -0.0},
                                 {"nan", std::numeric_limits<double>::quiet_NaN()},
                                 {"inf", -std::numeric_limits<double>::infinity()}};
    const std::string text = hostsim::JsonText(value);
    EXPECT_NE(text.find(R"("whole":100,)"), std::string::npos) << text;
    auto v = hostsim::ParseJson(text);
    ASSERT_TRUE(v) << text;
    EXPECT_EQ((*v)["t"], "a\"b\\c\n\x01 가");
    EXPECT_EQ((*v)["n"].get<double>(), 0.1 + 0.2);
    // −0.0 compares equal to 0.0, so only signbit can show that the sign survived.
    EXPECT_TRUE(std::signbit((*v)["minusZero"].get<double>()));
    EXPECT_TRUE((*v)["nan"].is_null());
    EXPECT_TRUE((*v)["inf"].is_null());

    // Positions count bytes from 1. In "[1] x" the space is skipped and byte 5 is the x. In "nul",
    // byte 4 is just past the end of the text. In the lone 0xC3 case, byte 3 is the quote where a
    // continuation byte was due.
    const struct {
        const char* text;
        const char* where;
    } bad[] = {{"", "byte 1"},
               {"{", "byte 2"},
               {"[1,]", "byte 4"},
               {"{\"a\" 1}", "byte 6"},
               {"nul", "byte 4"},
               {"\"open", "byte 6"},
               {"[1] x", "byte 5"},
               {"[1] // note", "byte 5"},
               {"\"\xC3\"", "byte 3"},
               // Found by fuzz_host_readers: a number beyond a double's range threw through.
               {"[1.5,1e5555555555555555555555-5]", "number overflow"},
               {"{\"n\":-1e400}", "number overflow"}};
    for (const auto& b : bad) {
        std::string error;
        // Each text must be refused, and the error must name the expected byte or "number
        // overflow".
        EXPECT_FALSE(hostsim::ParseJson(b.text, &error)) << b.text;
        EXPECT_NE(error.find(b.where), std::string::npos) << b.text << ": " << error;
    }
}

// Names the host is handed as bytes (a layer's, a font's, a tool's, a symbol library's) may hold
// invalid UTF-8. What the host writes replaces each invalid sequence with U+FFFD (one per
// maximal invalid part), so that a strict reader accepts the state and every log line.
TEST(DocumentWriter, InvalidUtf8InNamesIsWrittenAsReplacementCharacters)
{
    const std::string kBad = "\xEF\xBF\xBD";  // U+FFFD
    // Each maximal invalid part becomes one U+FFFD. The truncated E2 82 is one part. C0 starts no
    // valid sequence, so C0 AF is two parts. ED may only be followed by 80 to 9F, so ED A0 80 is
    // three parts.
    const struct {
        const char* name;
        std::string bytes;
        std::string written;
    } cases[] = {
        {"stray continuation byte", "a\x80z", "a" + kBad + "z"},
        {"truncated sequence at the end", "a\xE2\x82", "a" + kBad},
        {"overlong form", "\xC0\xAF", kBad + kBad},
        {"encoded surrogate", "\xED\xA0\x80", kBad + kBad + kBad},
        {"byte never used in UTF-8", "x\xFF", "x" + kBad},
        {"valid text stays", "가 x", "가 x"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a fresh host. The same bytes become a font's names, a layer's name, a
        // tool's name and a symbol's name.
        HostApp host;
        host.SetFonts({{c.bytes, c.bytes}});
        host.NewDocument(100, 100);
        host.AddLayer(c.bytes);
        TextResourcesRef res = nullptr;
        HostApp::Suite<DocumentSuite>()->GetDocumentTextResources(&res);
        CharStyleRef style = nullptr;
        ASSERT_EQ(HostApp::Suite<DocumentTextResourcesSuite>()->CreateCharStyle(
                      res, UnicodeString{u"S"}, &style),
                  kNoErr);
        const CharFeaturesSuite* features = HostApp::Suite<CharFeaturesSuite>();
        CharFeaturesRef f = nullptr;
        features->Create(&f);
        features->SetFont(f, host.ToHandle<TextFontRef>(1));
        ASSERT_EQ(HostApp::Suite<CharStyleSuite>()->ReplaceOrAddFeatures(style, f), kNoErr);
        AddToolData tool;
        ToolHandle toolHandle = nullptr;
        ASSERT_EQ(HostApp::Suite<ToolSuite>()->AddTool(host.PluginReference(), c.bytes.c_str(),
                                                       &tool, 0, &toolHandle),
                  kNoErr);
        // The symbol's name comes from the data-name attribute, so the bytes pass through the
        // symbol library parser first.
        const auto lib = hostsim::ParseSymbolLibrary("<svg><symbol data-name=\"" + c.bytes +
                                                     "\"><path d=\"M0 0 L1 0\"/></symbol></svg>");
        ASSERT_TRUE(lib.ok) << lib.error;
        host.AddSymbol(lib.symbols[0].name, lib.symbols[0].shapes);

        std::string error;
        auto json = hostsim::ParseJson(hostsim::WriteStateJson(host), &error);
        ASSERT_TRUE(json) << error;
        auto& doc = (*json)["documents"][0];
        // layers[1] is the layer just added, after the new document's own first layer.
        EXPECT_EQ(doc["layers"][1]["name"], c.written);
        EXPECT_EQ(doc["charStyles"][0]["font"], c.written);
        EXPECT_EQ(doc["symbols"][0]["name"], c.written);
        EXPECT_EQ((*json)["tools"][0]["name"], c.written);
        // Every log line the host wrote must also pass the strict reader.
        for (const std::string& line : host.LogLines())
            EXPECT_TRUE(hostsim::ParseJson(line, &error)) << error;
    }
}

}  // namespace
