// Point text, fonts, character styles and features, text ranges and outlines.

#include <gtest/gtest.h>

#include "hostsim/DocumentWriter.h"
#include "hostsim/HostApp.h"
#include "hostsim/Json.h"

namespace {

using hostsim::HostApp;

// Wraps a UTF-16 literal in the suites' string type.
UnicodeString U(const char16_t* s) { return UnicodeString{s}; }

// Each test builds its own host with two fonts and one 600 by 400 document. The fixture also keeps
// pointers to the suites and that document's text resources. The members are declared with host
// first, so the host exists before the suite pointers are taken.
struct TextFixture {
    HostApp host;
    const TextFrameSuite* frames = HostApp::Suite<TextFrameSuite>();
    const FontSuite* fonts = HostApp::Suite<FontSuite>();
    const DocumentTextResourcesSuite* resources = HostApp::Suite<DocumentTextResourcesSuite>();
    const CharStyleSuite* styles = HostApp::Suite<CharStyleSuite>();
    const CharFeaturesSuite* features = HostApp::Suite<CharFeaturesSuite>();
    const TextRangeSuite* ranges = HostApp::Suite<TextRangeSuite>();
    const AteTextPaintSuite* paints = HostApp::Suite<AteTextPaintSuite>();
    TextResourcesRef res = nullptr;

    TextFixture()
    {
        // Index 0 is NanumGothic and index 1 the Times face. MakeStyle and the tests choose fonts
        // by these indices.
        host.SetFonts({{"NanumGothic", "Nanum Gothic"},
                       {"TimesNewRomanPS-ItalicMT", "Times New Roman Italic"}});
        host.NewDocument(600, 400);
        // res belongs to the document just created. Styles made through it are found only in that
        // document.
        EXPECT_EQ(HostApp::Suite<DocumentSuite>()->GetDocumentTextResources(&res), kNoErr);
    }

    // Creates a style with the font, size and a CMYK fill whose black is k.
    CharStyleRef MakeStyle(const char16_t* name, int fontIndex, double size, double k)
    {
        CharStyleRef style = nullptr;
        EXPECT_EQ(resources->CreateCharStyle(res, U(name), &style), kNoErr);
        FontKey key = nullptr;
        TextFontRef font = nullptr;
        // The font is found in two steps: list index to font key, then key to font reference.
        fonts->IndexFontList(fontIndex, &key);
        fonts->FontFromFontKey(key, &font);
        CharFeaturesRef f = nullptr;
        // The features are built in a fresh set and merged into the style. The set is released
        // afterwards, and the style still reports its font, size and fill in the JSON and SVG, so
        // it does not depend on the set.
        features->Create(&f);
        features->SetFont(f, font);
        features->SetFontSize(f, size);
        Color black;
        black.kind = kFourColor;
        // The black ink is stored as given, so a k of 100 and a k of 1 both reach the output
        // unchanged.
        black.black = k;
        ApplicationPaintRef paint = nullptr;
        paints->CreateApplicationPaint(&black, &paint);
        features->SetFillColor(f, paint);
        EXPECT_EQ(styles->ReplaceOrAddFeatures(style, f), kNoErr);
        EXPECT_EQ(features->Release(f), kNoErr);
        return style;
    }
};

TEST(Text, FontsAreTheConfiguredList)
{
    TextFixture t;
    int32_t count = 0;
    ASSERT_EQ(t.fonts->CountFonts(&count), kNoErr);
    // The count is the length of the list passed to SetFonts.
    EXPECT_EQ(count, 2);
    FontKey key = nullptr;
    ASSERT_EQ(t.fonts->IndexFontList(1, &key), kNoErr);
    // The buffer is shorter than the PostScript name, so the call still succeeds and returns a
    // truncated name.
    char name[8];
    ASSERT_EQ(t.fonts->GetPostScriptFontName(key, name, sizeof name), kNoErr);
    EXPECT_STREQ(name, "TimesNe");  // cut to size - 1 bytes
    char full[64];
    ASSERT_EQ(t.fonts->GetFullFontName(key, full, sizeof full), kNoErr);
    EXPECT_STREQ(full, "Times New Roman Italic");
    // With two fonts the valid indices are 0 and 1, so index 2 is a bad parameter, as is a null
    // key.
    EXPECT_EQ(t.fonts->IndexFontList(2, &key), kBadParameterErr);
    EXPECT_EQ(t.fonts->GetFullFontName(nullptr, full, sizeof full), kBadParameterErr);
}

TEST(Text, CharacterStylesByNamePerDocument)
{
    TextFixture t;
    // missing starts as a non-null dummy. IsNull reporting true then proves GetCharStyle overwrote
    // it for an unknown name while still returning kNoErr.
    CharStyleRef missing = reinterpret_cast<CharStyleRef>(1);
    ASSERT_EQ(t.resources->GetCharStyle(t.res, U(u"BlackText"), &missing), kNoErr);
    bool isNull = false;
    t.styles->IsNull(missing, &isNull);
    EXPECT_TRUE(isNull);
    const CharStyleRef style = t.MakeStyle(u"BlackText", 0, 36.665, 100.0);
    CharStyleRef found = nullptr;
    ASSERT_EQ(t.resources->GetCharStyle(t.res, U(u"BlackText"), &found), kNoErr);
    // Looking a style up by name returns the same handle that creation gave.
    EXPECT_EQ(found, style);
    t.styles->IsNull(found, &isNull);
    EXPECT_FALSE(isNull);
    // A taken name cannot be created again.
    CharStyleRef twice = nullptr;
    EXPECT_EQ(t.resources->CreateCharStyle(t.res, U(u"BlackText"), &twice), kBadParameterErr);
    // Another document has its own styles.
    t.host.NewDocument(100, 100);
    TextResourcesRef other = nullptr;
    HostApp::Suite<DocumentSuite>()->GetDocumentTextResources(&other);
    ASSERT_EQ(t.resources->GetCharStyle(other, U(u"BlackText"), &found), kNoErr);
    EXPECT_EQ(found, nullptr);
}

TEST(Text, PointTextWithStyleKeepsComponentsExactly)
{
    TextFixture t;
    t.MakeStyle(u"BlackText", 0, 20.0, 100.0);
    // Styles are written in the order they were created, so UnitBlack is charStyles[1] in the JSON
    // below.
    t.MakeStyle(u"UnitBlack", 0, 20.0, 1.0);
    ArtHandle text = nullptr;
    ASSERT_EQ(t.frames->NewPointText(kPlaceAboveAll, nullptr, kHorizontalTextOrientation, {100, 50},
                                     &text),
              kNoErr);
    TextRangeRef range = nullptr;
    ASSERT_EQ(t.frames->GetTextRange(text, &range), kNoErr);
    // Each InsertAfter appends to the frame's range, so the two calls read as "x = " followed by
    // "가1".
    ASSERT_EQ(t.ranges->InsertAfter(range, U(u"x = ")), kNoErr);
    ASSERT_EQ(t.ranges->InsertAfter(range, U(u"가1")), kNoErr);
    ASSERT_EQ(t.ranges->SetNamedCharStyle(range, U(u"BlackText")), kNoErr);
    // An unknown style name returns kNotFoundErr. The JSON below still shows BlackText's font,
    // size and fill, so the failed call left the earlier style in place.
    EXPECT_EQ(t.ranges->SetNamedCharStyle(range, U(u"NoSuchStyle")), kNotFoundErr);
    UnicodeString contents;
    ASSERT_EQ(t.ranges->GetContents(range, &contents), kNoErr);
    EXPECT_EQ(contents.units, u"x = 가1");

    // The state is written and then parsed back, so the checks go through the same strict reader
    // any consumer would use.
    auto json = hostsim::ParseJson(hostsim::WriteStateJson(t.host));
    ASSERT_TRUE(json);
    auto& doc = (*json)["documents"][0];
    auto& art = doc["layers"][0]["art"][0];
    EXPECT_EQ(art["type"], "text");
    EXPECT_EQ(art["text"], "x = 가1");
    EXPECT_EQ(art["font"], "NanumGothic");
    EXPECT_EQ(art["size"], 20.0);
    EXPECT_EQ(art["fill"]["k"], 100.0);
    EXPECT_EQ(doc["charStyles"][1]["fill"]["k"], 1.0);  // 1.0 stays 1.0, not 100
    // The SVG shows the text in its font.
    const std::string svg = hostsim::WriteDocumentSvg(t.host, *t.host.CurrentDocument());
    // The SVG names the face by its full name, while the JSON uses the PostScript name.
    EXPECT_NE(svg.find("font-family=\"Nanum Gothic\""), std::string::npos);
    EXPECT_NE(svg.find(">x = 가1</text>"), std::string::npos);
}

// A transform keeps the text's shape: its matrix grows with every transform and the writers
// show it; the anchor is the matrix's translation.
TEST(Text, TransformsScaleTurnAndFlipPointText)
{
    TextFixture t;
    // SetFonts replaces the fixture's list, so font index 0 in MakeStyle is now the LM Roman face.
    t.host.SetFonts({{"LMRoman10-Italic", "LM Roman 10 Italic"}});
    t.MakeStyle(u"Formula", 0, 1000.0, 1.0);
    ArtHandle text = nullptr;
    t.frames->NewPointText(kPlaceAboveAll, nullptr, kHorizontalTextOrientation, {100, 200}, &text);
    TextRangeRef range = nullptr;
    t.frames->GetTextRange(text, &range);
    t.ranges->InsertAfter(range, U(u"ab"));
    t.ranges->SetNamedCharStyle(range, U(u"Formula"));
    const TransformArtSuite* transforms = HostApp::Suite<TransformArtSuite>();
    // Scaled by 0.5 about the anchor and flipped, then scaled by 0.04 and flipped back.
    const TransformMatrix flip{0.5, 0, 0, -0.5, 50, 300};
    // As {a, b, c, d, tx, ty}, flip maps the anchor (100, 200) to (0.5·100 + 50, −0.5·200 + 300) =
    // (100, 200). place then maps it to (0.04·100 + 10, −0.04·200 + 20) = (14, 12). The scales
    // combine to 0.5·0.04 = 0.02 and (−0.5)·(−0.04) = 0.02.
    const TransformMatrix place{0.04, 0, 0, -0.04, 10, 20};
    ASSERT_EQ(transforms->TransformArt(text, &flip, 1, kTransformObjects), kNoErr);
    ASSERT_EQ(transforms->TransformArt(text, &place, 1, kTransformObjects), kNoErr);

    auto json = hostsim::ParseJson(hostsim::WriteStateJson(t.host));
    ASSERT_TRUE(json);
    auto& art = (*json)["documents"][0]["layers"][0]["art"][0];
    const std::vector<double> matrix = {0.02, 0, 0, 0.02, 14, 12};
    ASSERT_EQ(art["matrix"].size(), 6u);
    for (std::size_t i = 0; i < matrix.size(); ++i) {
        EXPECT_NEAR(art["matrix"][i].get<double>(), matrix[i], 1e-12) << i;
    }
    EXPECT_NEAR(art["anchor"][0].get<double>(), 14, 1e-12);
    EXPECT_NEAR(art["anchor"][1].get<double>(), 12, 1e-12);
    // The reported size is the style's 1000 times the matrix scale 0.02, which gives 20.
    EXPECT_NEAR(art["size"].get<double>(), 20, 1e-12);
    // Bounds: two characters of 0.6 em, 0.75 em up and 0.25 em down, at 20 points.
    const std::vector<double> bounds = {14, 27, 38, 7};
    for (std::size_t i = 0; i < bounds.size(); ++i) {
        EXPECT_NEAR(art["bounds"][i].get<double>(), bounds[i], 1e-9) << i;
    }

    const std::string svg = hostsim::WriteDocumentSvg(t.host, *t.host.CurrentDocument());
    // SVG's y axis points down, so the translation's y is written as −12. The font-size stays at
    // 1000 and the scale lives in the matrix.
    EXPECT_NE(svg.find("transform=\"matrix(0.02 0 0 0.02 14 -12)\""), std::string::npos) << svg;
    EXPECT_NE(svg.find("font-family=\"'LM Roman 10 Italic', 'LM Roman 10'\" font-style=\"italic\" "
                       "font-size=\"1000\""),
              std::string::npos)
        << svg;
}

// The SVG names a face's family and gives its style and weight, from the style word of its full
// name or the host's faux styles.
TEST(Text, SvgShowsTheStyleAndWeightOfAFace)
{
    struct Row {
        const char* fullName;
        bool fauxBold, fauxItalic;
        const char* attributes;  // from font-family to font-size
    };
    // A full name with no style word is written alone, and only the faux flags add style or
    // weight. A trailing Regular, Bold, Italic or Bold Italic adds a fallback family without that
    // word and sets the style from it. Faux bold on a face that is already Bold adds no second
    // weight.
    const Row rows[] = {
        {"Nanum Gothic", false, false, R"(font-family="Nanum Gothic" )"},
        {"Nanum Gothic", true, true,
         R"(font-family="Nanum Gothic" font-style="italic" font-weight="bold" )"},
        {"NanumGothic Regular", false, true,
         R"(font-family="'NanumGothic Regular', 'NanumGothic'" font-style="italic" )"},
        {"NanumGothic Bold", false, false,
         R"(font-family="'NanumGothic Bold', 'NanumGothic'" font-weight="bold" )"},
        {"NanumGothic Bold", true, false,
         R"(font-family="'NanumGothic Bold', 'NanumGothic'" font-weight="bold" )"},
        {"Noto Serif Bold Italic", false, false,
         R"(font-family="'Noto Serif Bold Italic', 'Noto Serif'" font-style="italic" )"
         R"(font-weight="bold" )"},
        {"LM Roman 10 Italic", false, false,
         R"(font-family="'LM Roman 10 Italic', 'LM Roman 10'" font-style="italic" )"},
    };
    // Each row gets a fresh fixture, so no font list, style or document carries over between rows.
    for (const Row& row : rows) {
        TextFixture t;
        t.host.SetFonts({{"Face", row.fullName}});
        CharStyleRef style = t.MakeStyle(u"Face", 0, 10.0, 1.0);
        CharFeaturesRef f = nullptr;
        t.features->Create(&f);
        // The faux flags are merged into the style on top of MakeStyle's features. The row's
        // family and the font-size are still written afterwards, so the merge keeps the earlier
        // font and size.
        if (row.fauxBold) t.features->SetFauxBold(f, true);
        if (row.fauxItalic) t.features->SetFauxItalic(f, true);
        ASSERT_EQ(t.styles->ReplaceOrAddFeatures(style, f), kNoErr);
        t.features->Release(f);
        ArtHandle text = nullptr;
        t.frames->NewPointText(kPlaceAboveAll, nullptr, kHorizontalTextOrientation, {0, 0}, &text);
        TextRangeRef range = nullptr;
        t.frames->GetTextRange(text, &range);
        t.ranges->InsertAfter(range, U(u"a"));
        t.ranges->SetNamedCharStyle(range, U(u"Face"));
        const std::string svg = hostsim::WriteDocumentSvg(t.host, *t.host.CurrentDocument());
        // The match runs from font-family up to font-size=, so any extra or missing attribute in
        // between fails the row.
        EXPECT_NE(svg.find(std::string(row.attributes) + "font-size="), std::string::npos)
            << row.fullName << " " << row.fauxBold << row.fauxItalic << "\n"
            << svg;
    }
}

TEST(Text, OutlinesAreAGroupOfLetterBoxesAboveTheText)
{
    TextFixture t;
    t.MakeStyle(u"Big", 0, 10.0, 1.0);
    ArtHandle text = nullptr;
    t.frames->NewPointText(kPlaceAboveAll, nullptr, kHorizontalTextOrientation, {0, 0}, &text);
    TextRangeRef range = nullptr;
    t.frames->GetTextRange(text, &range);
    // Three characters, where the middle blank gets no box, so the outline has two children.
    t.ranges->InsertAfter(range, U(u"a b"));
    t.ranges->SetNamedCharStyle(range, U(u"Big"));
    ArtHandle group = nullptr;
    ASSERT_EQ(t.frames->CreateOutline(text, &group), kNoErr);
    const ArtSuite* art = HostApp::Suite<ArtSuite>();
    ArtHandle above = nullptr;
    // The text's sibling is the new group, so the outline is placed directly above the text.
    art->GetArtSibling(text, &above);
    EXPECT_EQ(above, group);
    int16_t type = 0;
    art->GetArtType(group, &type);
    EXPECT_EQ(type, kGroupArt);
    const hostsim::Art* g = t.host.FindArt(group);
    ASSERT_EQ(g->children.size(), 2u);  // the blank has no box
    const hostsim::Art* second = t.host.FindArt(g->children[1]);
    EXPECT_EQ(second->kind, hostsim::ArtKind::Path);
    EXPECT_EQ(second->segments[0].p.x, 12.0);  // third character: 2 * 0.6 * 10
    // The letter box takes its fill from the style, with black 1.0.
    EXPECT_TRUE(second->style.fillPaint);
    EXPECT_EQ(second->style.fill.color.black, 1.0);
    // A letter with a counter: a compound path of the inner box, then the letter box.
    const hostsim::Art* first = t.host.FindArt(g->children[0]);
    EXPECT_EQ(first->kind, hostsim::ArtKind::Compound);
    ASSERT_EQ(first->children.size(), 2u);
    const hostsim::Art* counter = t.host.FindArt(first->children[0]);
    const hostsim::Art* letter = t.host.FindArt(first->children[1]);
    EXPECT_EQ(letter->segments[0].p.x, 0.0);
    EXPECT_EQ(letter->segments[2].p.y, 7.0);
    // The counter sits inside the letter box: its left edge is to the right of the letter's, and
    // its segment 2 lies lower than the letter's.
    EXPECT_GT(counter->segments[0].p.x, letter->segments[0].p.x);
    EXPECT_LT(counter->segments[2].p.y, letter->segments[2].p.y);
    EXPECT_TRUE(counter->closed && letter->closed);
    // Outlines of a path are refused.
    const ArtHandle p =
        t.host.AddStraightPath({{0, 0}, {1, 1}}, false, hostsim::DefaultPathStyle(), false);
    // Outlining anything other than text is refused with kBadParameterErr.
    EXPECT_EQ(t.frames->CreateOutline(p, &group), kBadParameterErr);
}

// Characters with fills of their own: one-character ranges, a copy of a character's features,
// its fill read and set through paints and fill styles, applied as its local features; the
// outline, the JSON and the SVG show each character's fill, and text inserted later moves the
// fills along.
TEST(Text, CharactersTakeLocalFillsOverTheirStyle)
{
    TextFixture t;
    t.MakeStyle(u"Big", 0, 10.0, 1.0);
    ArtHandle text = nullptr;
    t.frames->NewPointText(kPlaceAboveAll, nullptr, kHorizontalTextOrientation, {0, 0}, &text);
    TextRangeRef range = nullptr;
    ASSERT_EQ(t.frames->GetTextRange(text, &range), kNoErr);
    TextRangeRef again = nullptr;
    t.frames->GetTextRange(text, &again);
    // Asking twice for a frame's range gives the same handle.
    EXPECT_EQ(again, range) << "one handle per range";
    t.ranges->InsertAfter(range, U(u"abc"));
    t.ranges->SetNamedCharStyle(range, U(u"Big"));

    std::vector<TextRangeRef> characters;
    // One range per character of "abc", in order.
    ASSERT_EQ(t.ranges->GetSingleCharacterRanges(range, &characters), kNoErr);
    ASSERT_EQ(characters.size(), 3u);
    UnicodeString one;
    t.ranges->GetContents(characters[1], &one);
    EXPECT_EQ(one.units, u"b");
    // A named style cannot be set on a single-character range, only on the whole frame's range.
    EXPECT_EQ(t.ranges->SetNamedCharStyle(characters[1], U(u"Big")), kBadParameterErr)
        << "styles go to whole frames";

    // The second character becomes magenta; the copy it was made from is the style's.
    CharFeaturesRef features = nullptr;
    // GetCharFeatures hands back a set of features that the caller releases, here at the two
    // Release calls below.
    ASSERT_EQ(t.ranges->GetCharFeatures(characters[1], &features), kNoErr);
    ApplicationPaintRef paint = nullptr;
    bool assigned = false;
    // assigned is true because the style gave this character a fill.
    ASSERT_EQ(t.features->GetFillColor(features, &paint, &assigned), kNoErr);
    ASSERT_TRUE(assigned);
    FillStyle fill;
    ASSERT_EQ(t.paints->GetFillStyleFromPaint(paint, &fill), kNoErr);
    EXPECT_EQ(fill.color.kind, kFourColor);
    EXPECT_EQ(fill.color.black, 1.0);
    // Black 0 with magenta 1 is pure magenta, which the SVG writes as #ff00ff.
    fill.color.black = 0.0;
    fill.color.magenta = 1.0;
    ApplicationPaintRef magenta = nullptr;
    ASSERT_EQ(t.paints->GetPaintFromFillStyle(&fill, &magenta), kNoErr);
    ASSERT_EQ(t.features->SetFillColor(features, magenta), kNoErr);
    // The fill in this set applies to character 1 only. The set itself is released right after and
    // is not kept by the range.
    ASSERT_EQ(t.ranges->SetLocalCharFeatures(characters[1], features), kNoErr);
    EXPECT_EQ(t.features->Release(features), kNoErr);
    // Features that hold no fill change nothing; a fresh set holds none.
    CharFeaturesRef empty = nullptr;
    t.features->Create(&empty);
    t.features->GetFillColor(empty, &paint, &assigned);
    EXPECT_FALSE(assigned);
    EXPECT_EQ(paint, nullptr);
    // A set with no fill returns kNoErr and leaves the magenta in place, as the features read
    // again below show.
    EXPECT_EQ(t.ranges->SetLocalCharFeatures(characters[1], empty), kNoErr);
    t.features->Release(empty);

    // The copy of a character's features shows its own fill.
    ASSERT_EQ(t.ranges->GetCharFeatures(characters[1], &features), kNoErr);
    t.features->GetFillColor(features, &paint, &assigned);
    t.paints->GetFillStyleFromPaint(paint, &fill);
    EXPECT_EQ(fill.color.magenta, 1.0);
    t.features->Release(features);

    // Text inserted before the end: the fills stay with their characters.
    ASSERT_EQ(t.ranges->InsertAfter(characters[0], U(u"X")), kNoErr);
    UnicodeString all;
    t.ranges->GetContents(range, &all);
    EXPECT_EQ(all.units, u"aXbc");

    auto json = hostsim::ParseJson(hostsim::WriteStateJson(t.host));
    ASSERT_TRUE(json);
    auto& art = (*json)["documents"][0]["layers"][0]["art"][0];
    // One entry per character of "aXbc". The inserted X takes the style's black, shown at index 1.
    ASSERT_EQ(art["characterFills"].size(), 4u);
    EXPECT_EQ(art["characterFills"][1]["k"], 1.0);
    EXPECT_EQ(art["characterFills"][2]["m"], 1.0);
    EXPECT_EQ(art["characterFills"][2]["k"], 0.0);
    EXPECT_EQ(art["characterFills"][3]["k"], 1.0);
    const std::string svg = hostsim::WriteDocumentSvg(t.host, *t.host.CurrentDocument());
    // Neighbouring characters with the same fill share one tspan, so a and X are written together.
    EXPECT_NE(svg.find("<tspan fill=\"#000000\">aX</tspan><tspan fill=\"#ff00ff\">b</tspan>"
                       "<tspan fill=\"#000000\">c</tspan></text>"),
              std::string::npos)
        << svg;

    ArtHandle group = nullptr;
    // There is one box per character, with no blanks. Each box carries its character's own fill,
    // so the third is magenta and the fourth is not.
    ASSERT_EQ(t.frames->CreateOutline(text, &group), kNoErr);
    const hostsim::Art* g = t.host.FindArt(group);
    ASSERT_EQ(g->children.size(), 4u);
    EXPECT_EQ(t.host.FindArt(g->children[2])->style.fill.color.magenta, 1.0);
    EXPECT_EQ(t.host.FindArt(g->children[3])->style.fill.color.magenta, 0.0);

    // A range of a disposed text answers an error.
    HostApp::Suite<ArtSuite>()->DisposeArt(text);
    // Range handles outlive their art. Once the text is disposed, using the range answers
    // kBadParameterErr.
    EXPECT_EQ(t.ranges->GetSingleCharacterRanges(range, &characters), kBadParameterErr);
}

}  // namespace
