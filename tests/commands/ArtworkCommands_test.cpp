// The artwork utility commands on the figure stage: the tint arithmetic, the colours of the
// selected paths and of every character of the selected texts after ToBlack and ToColor, text
// outlines, and the white backing box with its preview.

#include "commands/ArtworkCommands.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "annotator/Annotator.h"
#include "catalog/Catalog.h"
#include "expression/Expression.h"
#include "figuresdemo/FigureStage.h"
#include "graphs/SpaceFrame.h"
#include "hostsim/TextCharacters.h"
#include "support/TestValues.h"

namespace {

using hostsim::Art;
using hostsim::ArtKind;
using hostsim::ProcessColor;

// Command indices within kBasic. They also index the checkValue and radioValue tables the tests
// write. In each Run call the last argument is 0 for a preview that leaves the art as it was, and
// 1 for the real run.
constexpr int32_t kToBlack = 0;
constexpr int32_t kOutline = 1;
constexpr int32_t kToColor = 4;
constexpr int32_t kWrap = 6;

using Cmyk = std::array<double, 4>;

Color Gray(double g) { return hostsim::GrayColor(g); }
Color Rgb(double r, double g, double b) { return hostsim::ThreeColor(r, g, b); }

// Compares the colour as four-colour CMYK within 1e-12; a grey or RGB result fails on its kind
// even when its numbers match.
void ExpectCmyk(const Color& c, const Cmyk& want, const std::string& what)
{
    EXPECT_EQ(c.kind, kFourColor) << what;
    EXPECT_NEAR(c.cyan, want[0], 1e-12) << what;
    EXPECT_NEAR(c.magenta, want[1], 1e-12) << what;
    EXPECT_NEAR(c.yellow, want[2], 1e-12) << what;
    EXPECT_NEAR(c.black, want[3], 1e-12) << what;
}

// The expected values follow one rule. The tint's common part K moves to black and the rest is
// rescaled by 1−K. Everything is then scaled by the old colour's darkness, 1−(1−strongest of C, M,
// Y)(1−old K). For example, tint (1, 0.5, 0.2) on black has K 0.2 and magenta (0.5−0.2)/0.8 =
// 0.375. Cyan 0.3 on a dark red has darkness 1−0.2·1 = 0.8, giving cyan 0.24.
TEST(ComputeTintedColor, KeepsHowDarkEachColourWas)
{
    struct Case {
        const char* name;
        double c, m, y;  // fractions
        Cmyk old;
        Cmyk want;
    };
    const Case cases[] = {
        {"cyan on black", 1, 0, 0, {0, 0, 0, 1}, {1, 0, 0, 0}},
        // The typed percentages as typed on black, scaled by darkness elsewhere.
        {"half cyan on black", 0.5, 0, 0, {0, 0, 0, 1}, {0.5, 0, 0, 0}},
        {"half cyan on a half grey", 0.5, 0, 0, {0, 0, 0, 0.5}, {0.25, 0, 0, 0}},
        {"cyan 20, magenta 10 on black", 0.2, 0.1, 0, {0, 0, 0, 1}, {0.2, 0.1, 0, 0}},
        {"cyan 30, yellow 80 on black", 0.3, 0, 0.8, {0, 0, 0, 1}, {0.3, 0, 0.8, 0}},
        {"cyan 30, yellow 80 on a dark red", 0.3, 0, 0.8, {0, 0.8, 0.8, 0}, {0.24, 0, 0.64, 0}},
        {"white stays white", 1, 0, 0, {0, 0, 0, 0}, {0, 0, 0, 0}},
        {"full tint on grey: the grey only", 1, 1, 1, {0, 0, 0, 0.5}, {0, 0, 0, 0.5}},
        {"full tint on black: black 1", 1, 1, 1, {0, 0, 0, 1}, {0, 0, 0, 1}},
        {"darkness from the strongest channel", 0, 1, 0, {0.2, 0.6, 0, 0.5}, {0, 0.8, 0, 0}},
        {"common part of the tint to black", 1, 0.5, 0.2, {0, 0, 0, 1}, {1, 0.375, 0, 0.2}},
        // Black written as 100.0 (ToBlack, the plug-in's black fill) reads as 1.
        {"black written as 100", 0.5, 0, 0, {0, 0, 0, 100}, {0.5, 0, 0, 0}},
        {"a tint above 100 % is held at 100 %", 2, 2, 2, {0, 0, 0, 1}, {0, 0, 0, 1}},
        {"a tint above 100 % in one channel", 3, 0, 0, {0, 0, 0, 0.5}, {0.5, 0, 0, 0}},
        {"negative and NaN parts read as 0", -1, std::nan(""), 1, {0, 0, 0, 1}, {0, 0, 1, 0}},
    };
    for (const Case& k : cases) {
        Color out;
        // The old colour goes in as four numbers and the result comes back through four pointers;
        // no kind is written, so the loop sets kFourColor before comparing.
        Sorvane::ComputeTintedColor(k.c, k.m, k.y, k.old[0], k.old[1], k.old[2], k.old[3],
                                    &out.cyan, &out.magenta, &out.yellow, &out.black);
        out.kind = kFourColor;
        ExpectCmyk(out, k.want, k.name);
    }
    // Step 4 answers black exactly, not by arithmetic.
    double C = -1, M = -1, Y = -1, K = -1;
    // Outputs start at −1, so any channel the function left unwritten fails the exact checks.
    Sorvane::ComputeTintedColor(1, 1, 1, 0, 0, 0, 1, &C, &M, &Y, &K);
    EXPECT_EQ(C, 0.0);
    EXPECT_EQ(M, 0.0);
    EXPECT_EQ(Y, 0.0);
    EXPECT_EQ(K, 1.0);
}

// The RGB expectations match K = 1 − max(R, G, B) and C = (1−R−K)/(1−K). For dark orange (0.5,
// 0.25, 0), K is 0.5, giving C 0, M 0.5 and Y 1. A grey level maps straight to black, so Gray(1)
// is full black.
TEST(FourColorComponents, EveryKindOfColour)
{
    struct Case {
        const char* name;
        Color colour;
        std::optional<Cmyk> want;
    };
    // A default-made Color stands for no colour and, like kOtherColor, yields nullopt.
    Color none;
    Color other;
    other.kind = kOtherColor;
    const Case cases[] = {
        {"four-colour", ProcessColor(0.1, 0.2, 0.3, 0.4), Cmyk{0.1, 0.2, 0.3, 0.4}},
        {"four-colour with 100.0", ProcessColor(0, 0, 0, 100), Cmyk{0, 0, 0, 1}},
        {"the host's default black stroke", Gray(1), Cmyk{0, 0, 0, 1}},
        {"light gray", Gray(0.25), Cmyk{0, 0, 0, 0.25}},
        {"red", Rgb(1, 0, 0), Cmyk{0, 1, 1, 0}},
        {"dark orange", Rgb(0.5, 0.25, 0), Cmyk{0, 0.5, 1, 0.5}},
        {"rgb black", Rgb(0, 0, 0), Cmyk{0, 0, 0, 1}},
        {"rgb white", Rgb(1, 1, 1), Cmyk{0, 0, 0, 0}},
        {"no colour", none, std::nullopt},
        {"spot, pattern, gradient", other, std::nullopt},
    };
    for (const Case& k : cases) {
        const std::optional<Cmyk> got = FourColorComponents(k.colour);
        // Presence is asserted first so *got and *k.want are read only when both hold a value.
        ASSERT_EQ(got.has_value(), k.want.has_value()) << k.name;
        if (!got) continue;
        for (int i = 0; i < 4; ++i) EXPECT_NEAR((*got)[i], (*k.want)[i], 1e-12) << k.name << i;
    }
}

class ArtworkCommandTest : public ::testing::Test {
protected:
    // Each test starts with the catalogue built, the expression tables initialised and the shared
    // value slots and error list emptied, so nothing an earlier test left is read.
    ArtworkCommandTest()
    {
        BuildCatalog();
        InitExprTables();
        gExprValueSlots = ExprValueSlots{};
        ClearExprErrors();
    }
    // The destructor body runs before stage_ is destroyed, so the plugin's parameter expressions
    // are deleted while the plugin still exists.
    ~ArtworkCommandTest() override { DeleteExprs(P().paramExpr); }

    // A selected closed path with its fill and stroke (null: not painted).
    ArtHandle Path(const std::optional<Color>& fill, const std::optional<Color>& stroke,
                   bool selected = true)
    {
        PathStyle style = hostsim::DefaultPathStyle();
        // Paint flags follow whether a colour was given, so nullopt leaves that side unpainted
        // instead of painted in the default style's colour.
        style.fillPaint = fill.has_value();
        if (fill) style.fill.color = *fill;
        style.strokePaint = stroke.has_value();
        if (stroke) style.stroke.color = *stroke;
        return S().host.AddStraightPath({{0, 0}, {100, 0}, {100, 50}}, true, style, selected);
    }
    // A selected point text whose characters have these fills of their own (none: the style's).
    ArtHandle Text(const std::u16string& text, const std::vector<std::optional<Color>>& fills)
    {
        const ArtHandle handle = S().host.AddPointText({200, 200}, text);
        Art* art = S().host.FindArt(handle);
        // Only characters given a colour get a local fill; the rest keep the style's, which tests
        // use as the inherited case. The text is selected only after its fills are set.
        for (std::size_t i = 0; i < fills.size(); ++i) {
            if (fills[i]) hostsim::SetLocalFill(*art, i, *fills[i]);
        }
        S().host.SelectById(S().host.IdOfArt(handle));
        return handle;
    }
    Color CharFill(ArtHandle text, std::size_t i)
    {
        // Reads the colour a character shows, whether its own fill or the inherited one.
        return hostsim::CharacterFill(S().doc(), *S().ArtOf(text), i);
    }
    void Tint(const std::string& c, const std::string& m, const std::string& y, int32_t option)
    {
        // The three strings are ToColor's cyan, magenta and yellow percentages. The option picks
        // what is tinted, as the ToColor test below uses it: 0 everything, 1 strokes only, 2 fills
        // only.
        ASSERT_TRUE(figuresdemo::SetCommandFields(P(), kBasic, kToColor, {c, m, y}));
        P().radioValue[kBasic][kToColor][0] = option;
    }

    figuresdemo::FigureStage& S() { return *stage_; }
    Sorvane& P() { return stage_->plugin; }
    // A new stage for the next case (the old host goes first: one exists at a time).
    void Fresh()
    {
        // The plugin's expressions are freed before the stage that holds the plugin goes.
        DeleteExprs(P().paramExpr);
        stage_.reset();
        stage_ = std::make_unique<figuresdemo::FigureStage>();
    }

private:
    // Created with the fixture, so tests that never call Fresh still have a stage.
    std::unique_ptr<figuresdemo::FigureStage> stage_ = std::make_unique<figuresdemo::FigureStage>();
};

TEST_F(ArtworkCommandTest, ToBlackPaintsWhatItMayAndKeepsThePaintFlags)
{
    const Color red = ProcessColor(0, 1, 1, 0);
    const Color blue = Rgb(0, 0, 1);
    const Cmyk black{0, 0, 0, 100.0};
    struct Case {
        const char* name;
        int32_t check;
        bool fillBlack;
        bool textBlack;
    };
    const Case cases[] = {
        {"everything", 0, true, true},
        {"strokes only (\"색칠 제외\")", 1, false, false},
    };
    for (const Case& k : cases) {
        Fresh();
        // Check 0 blackens fills, strokes and characters; check 1 blackens strokes only.
        P().checkValue[kBasic][kToBlack][0] = k.check;
        const ArtHandle both = Path(red, blue);
        // Paths with only a stroke, only a fill, or not selected show that ToBlack changes colours
        // but never the paint flags or the selection's reach.
        const ArtHandle strokeOnly = Path(std::nullopt, Gray(0.5));
        const ArtHandle fillOnly = Path(red, std::nullopt);
        const ArtHandle unselected = Path(red, blue, false);
        const ArtHandle text = Text(u"ab", {red, blue});

        P().RunToBlack(kBasic, kToBlack, 0);
        // A preview run must leave the red fill and the red character as they were.
        EXPECT_EQ(S().ArtOf(both)->style.fill.color.magenta, 1.0) << k.name << ": a preview";
        EXPECT_EQ(CharFill(text, 0).magenta, 1.0) << k.name << ": a preview";

        P().RunToBlack(kBasic, kToBlack, 1);
        // ToBlack writes black as 100.0 in the black channel, where ToColor writes 1.
        ExpectCmyk(S().ArtOf(both)->style.stroke.color, black, k.name);
        ExpectCmyk(S().ArtOf(strokeOnly)->style.stroke.color, black, k.name);
        EXPECT_FALSE(S().ArtOf(strokeOnly)->style.fillPaint) << k.name;
        EXPECT_FALSE(S().ArtOf(fillOnly)->style.strokePaint) << k.name;
        // Unselected art keeps both colours, even its RGB stroke's kind.
        EXPECT_EQ(S().ArtOf(unselected)->style.fill.color.magenta, 1.0) << k.name;
        EXPECT_EQ(S().ArtOf(unselected)->style.stroke.color.kind, kThreeColor) << k.name;
        if (k.fillBlack) {
            ExpectCmyk(S().ArtOf(both)->style.fill.color, black, k.name);
            ExpectCmyk(S().ArtOf(fillOnly)->style.fill.color, black, k.name);
        } else {
            EXPECT_EQ(S().ArtOf(both)->style.fill.color.magenta, 1.0) << k.name;
            EXPECT_EQ(S().ArtOf(fillOnly)->style.fill.color.magenta, 1.0) << k.name;
        }
        for (std::size_t i = 0; i < 2; ++i) {
            const Color c = CharFill(text, i);
            // With strokes only, neither character's fill becomes ToBlack's 100.
            if (k.textBlack)
                ExpectCmyk(c, black, k.name);
            else
                EXPECT_NE(c.black, 100.0) << k.name << " character " << i;
        }
    }
}

// White is the paper: ToBlack leaves white fills, strokes and characters white (an open dot
// stays open, a white gap over a crossing line stays a gap, a white label on a badge stays
// readable); every other colour turns black, the faintest grey and pale colours included.
TEST_F(ArtworkCommandTest, ToBlackKeepsWhiteWhite)
{
    const Cmyk black{0, 0, 0, 100.0};
    const Color blue = Rgb(0, 0, 1);
    struct Case {
        const char* name;
        Color colour;
        bool staysWhite;
    };
    const Case cases[] = {
        {"four-colour white", ProcessColor(0, 0, 0, 0), true},
        {"grey white", Gray(0), true},
        {"RGB white", Rgb(1, 1, 1), true},
        {"white within 1e-7", ProcessColor(0, 5e-8, 0, 0), true},
        {"the faintest grey", Gray(0.01), false},
        {"near-white four-colour", ProcessColor(0.002, 0, 0, 0), false},
        {"pale yellow", Rgb(1, 1, 0.9), false},
        {"red", ProcessColor(0, 1, 1, 0), false},
        {"black", ProcessColor(0, 0, 0, 1), false},
    };
    // Non-white colours must come out as exact black 100. White ones are read through
    // FourColorComponents within 1e-7, so grey 0 and RGB white pass whatever kind they end up as.
    const auto expect = [&](const Color& got, bool white, const std::string& what) {
        if (!white) return ExpectCmyk(got, black, what);
        const std::optional<Cmyk> c = FourColorComponents(got);
        ASSERT_TRUE(c) << what;
        for (int i = 0; i < 4; ++i) EXPECT_NEAR((*c)[i], 0, 1e-7) << what;
    };
    // Every colour runs under both check values, each on a fresh stage.
    for (const int32_t check : {0, 1}) {
        for (const Case& k : cases) {
            const std::string name = std::string(k.name) + (check == 1 ? " (\"색칠 제외\")" : "");
            Fresh();
            P().checkValue[kBasic][kToBlack][0] = check;
            const ArtHandle filled = Path(k.colour, blue);
            const ArtHandle stroked = Path(std::nullopt, k.colour);
            // A badge: a red disc with a character of the colour on it, beside a blue one.
            const ArtHandle badge = Path(ProcessColor(0, 1, 1, 0), std::nullopt);
            const ArtHandle text = Text(u"1a", {k.colour, blue});
            P().RunToBlack(kBasic, kToBlack, 1);
            ASSERT_TRUE(S().ArtOf(filled)->style.fillPaint) << name;
            // The fill is judged only when fills are painted; under check 1 it stays as given.
            if (check == 0)
                expect(S().ArtOf(filled)->style.fill.color, k.staysWhite, name + ": the fill");
            // The blue stroke on the same path turns black whatever the fill colour is.
            expect(S().ArtOf(filled)->style.stroke.color, false, name + ": a blue stroke");
            expect(S().ArtOf(stroked)->style.stroke.color, k.staysWhite, name + ": the stroke");
            EXPECT_FALSE(S().ArtOf(stroked)->style.fillPaint) << name;
            if (check == 1) continue;  // fills and text stay as they are
            expect(S().ArtOf(badge)->style.fill.color, false, name + ": the badge");
            expect(CharFill(text, 0), k.staysWhite, name + ": the character");
            expect(CharFill(text, 1), false, name + ": a blue character");
        }
    }
}

// A piecewise graph with a jump: after ToBlack on the whole figure the open dot is still white
// inside a black ring, the filled dot and the graph black.
TEST_F(ArtworkCommandTest, ToBlackLeavesAPiecewiseGraphsOpenDotOpen)
{
    const Cmyk black{0, 0, 0, 100.0};
    PiecewiseInput& pw = P().piecewiseInput;
    // Two pieces, x on [0, 1] and x+1 on [1, 2], jump at 1 from 1 to 2. The graph therefore draws
    // one filled dot and one open dot.
    pw.piecewiseStyleSlot[0] = 3;
    pw.piecewiseStyleSlot[1] = 5;
    pw.lastPiece = 1;
    pw.piecewiseRatioText = "15";
    const char* texts[] = {"x", "x+1"};
    for (int i = 0; i < 2; ++i) {
        pw.pieceExpr[i] = new ExprNode(texts[i]);
        pw.piecePrecision[i] = 2;
    }
    const char* ends[] = {"0", "1", "2"};
    for (int b = 0; b < 3; ++b) pw.boundaryExpr[b] = new ExprNode(ends[b]);
    pw.piecewiseApplying = 1;
    S().host.AddStraightPath({{100, 100}, {150, 150}}, false, hostsim::BlackStroke(1), true);
    ASSERT_EQ(P().DrawPiecewiseGraph(1, 2, 1), 0);
    // Selecting everything after drawing puts both dots within ToBlack's reach.
    S().host.SelectAll();
    P().RunToBlack(kBasic, kToBlack, 1);

    int whiteDots = 0;
    int blackDots = 0;
    for (const Art* art : S().TopArts()) {
        // Only filled paths count. A fill with black channel 0 is the open dot, since ToBlack
        // turns every other fill into black 100.
        if (art->kind != ArtKind::Path || !art->style.fillPaint) continue;
        const std::optional<Cmyk> fill = FourColorComponents(art->style.fill.color);
        ASSERT_TRUE(fill);
        if ((*fill)[3] == 0) {
            ++whiteDots;
            ASSERT_TRUE(art->style.strokePaint) << "the open dot's ring";
            ExpectCmyk(art->style.stroke.color, black, "the open dot's ring");
        } else {
            ++blackDots;
            ExpectCmyk(art->style.fill.color, black, "the filled dot");
        }
    }
    // Exactly one of each: the open dot was not filled black, and the filled dot was not left
    // white.
    EXPECT_EQ(whiteDots, 1);
    EXPECT_EQ(blackDots, 1);
}

TEST_F(ArtworkCommandTest, ToColorTintsByOptionAndKeepsEachCharactersDarkness)
{
    struct Case {
        const char* name;
        int32_t option;
        bool fills;
        bool strokes;
    };
    // Option 0 tints fills and strokes, 1 strokes only, 2 fills only.
    const Case cases[] = {
        {"모두 적용", 0, true, true},
        {"선만 적용", 1, false, true},
        {"색칠만 적용", 2, true, false},
    };
    for (const Case& k : cases) {
        Fresh();
        Tint("100", "0", "0", k.option);
        // Fill black as ToBlack writes it, the host's default stroke (gray 1).
        const ArtHandle path = Path(ProcessColor(0, 0, 0, 100), Gray(1));
        // A two-colour text: black and half black characters, the last one the style's black.
        const ArtHandle text =
            Text(u"abc", {ProcessColor(0, 0, 0, 1), ProcessColor(0, 0, 0, 0.5), std::nullopt});

        P().RunToColor(kBasic, kToColor, 0);
        EXPECT_EQ(S().ArtOf(path)->style.fill.color.black, 100.0) << k.name << ": a preview";

        P().RunToColor(kBasic, kToColor, 1);
        const Art* a = S().ArtOf(path);
        if (k.fills) {
            ExpectCmyk(a->style.fill.color, {1, 0, 0, 0}, k.name);
            ExpectCmyk(CharFill(text, 0), {1, 0, 0, 0}, k.name);
            ExpectCmyk(CharFill(text, 1), {0.5, 0, 0, 0}, k.name);
            // The third character has no fill of its own, and its inherited black is tinted too.
            ExpectCmyk(CharFill(text, 2), {1, 0, 0, 0}, k.name);
        } else {
            EXPECT_EQ(a->style.fill.color.black, 100.0) << k.name;
            EXPECT_EQ(CharFill(text, 1).black, 0.5) << k.name;
            // Left alone, the inherited fill keeps its grey kind.
            EXPECT_EQ(CharFill(text, 2).kind, kGrayColor) << k.name;
        }
        if (k.strokes)
            ExpectCmyk(a->style.stroke.color, {1, 0, 0, 0}, k.name);
        else
            EXPECT_EQ(a->style.stroke.color.kind, kGrayColor) << k.name;
    }
}

TEST_F(ArtworkCommandTest, ToColorLeavesColoursItCannotReadAndHoldsPercentages)
{
    Tint("50", "0", "0", 0);
    Color other;
    other.kind = kOtherColor;
    other.cyan = 0.7;
    // The kOtherColor fill cannot be read as four-colour, so its kind and values stay. The RGB
    // black stroke has darkness 1 and takes the half cyan as typed.
    const ArtHandle spot = Path(other, Rgb(0, 0, 0));
    P().RunToColor(kBasic, kToColor, 1);
    EXPECT_EQ(S().ArtOf(spot)->style.fill.color.kind, kOtherColor);
    EXPECT_EQ(S().ArtOf(spot)->style.fill.color.cyan, 0.7);
    ExpectCmyk(S().ArtOf(spot)->style.stroke.color, {0.5, 0, 0, 0}, "RGB black, half cyan");

    // 250 % is 100 %: a full tint on black is black, not a division by zero.
    Tint("250", "100", "1000", 0);
    // Tint (1, 1, 1) has a common part of 1, leaving nothing to rescale by 1−K; the result is
    // black 1 from the darkness alone.
    const ArtHandle black = Path(std::nullopt, ProcessColor(0, 0, 0, 1));
    P().RunToColor(kBasic, kToColor, 1);
    ExpectCmyk(S().ArtOf(black)->style.stroke.color, {0, 0, 0, 1}, "held at 100 %");
}

// A worksheet: a red square with a blue border and a label, the magenta reference segment, the
// reference dot and a 3D frame marker. With other art selected (Select All), ToBlack and ToColor
// repaint it and leave the marks as they were, so that the graph and space commands find them
// again; a selection of nothing but marks (the segment alone, or all three marks) is what the
// user picked out and is repainted.
TEST_F(ArtworkCommandTest, TheReferenceMarksKeepTheirColoursAmongOtherArt)
{
    // kParts counts the enum and sizes the arrays below. The three marker parts are children of
    // one marker art.
    enum Part { kSquare, kLabel, kSegment, kDot, kMarkerX, kMarkerY, kMarkerZ, kParts };
    struct Case {
        const char* name;
        bool toColor;
        std::vector<Part> selected;  // empty: Select All
        std::vector<Part> repainted;
    };
    const std::vector<Part> marks{kSegment, kDot, kMarkerX, kMarkerY, kMarkerZ};
    const Case cases[] = {
        {"Select All, ToBlack", false, {}, {kSquare, kLabel}},
        {"Select All, ToColor", true, {}, {kSquare, kLabel}},
        {"the segment and the label", false, {kSegment, kLabel}, {kLabel}},
        {"the segment alone", false, {kSegment}, {kSegment}},
        {"the three marks alone", false, {kSegment, kDot, kMarkerX}, marks},
    };
    for (const Case& k : cases) {
        Fresh();
        ArtHandle arts[kParts] = {};
        // The square is unselected and the label selected at first; SelectNone then clears both
        // before the marks are made.
        arts[kSquare] = Path(ProcessColor(0, 1, 1, 0), Rgb(0, 0, 1), false);
        arts[kLabel] = Text(u"A", {ProcessColor(0, 0, 0, 1)});
        S().host.SelectNone();
        // The marker first: its y axis is a magenta segment too, and the reference segment
        // search takes the last one it meets.
        ArtHandle marker = nullptr;
        P().MakeFrameMarker3D(&marker, 500, 300, 50, -30, 0, -10, -20, 60, 0);
        ASSERT_NE(marker, nullptr);
        ArtHandle child = nullptr;
        // The marker's first three children, in sibling order, are taken as its X, Y and Z parts.
        sArt->GetArtFirstChild(marker, &child);
        for (const Part part : {kMarkerX, kMarkerY, kMarkerZ}) {
            ASSERT_NE(child, nullptr);
            arts[part] = child;
            sArt->GetArtSibling(child, &child);
        }
        arts[kSegment] =
            S().host.AddStraightPath({{300, 300}, {360, 300}}, false,
                                     hostsim::StrokeStyleOf(ProcessColor(0, 1, 0, 0), 1), false);
        // The dot is made first and then given a magenta fill.
        P().MakeDotArt(400, 400, 3, &arts[kDot], false, -1);
        PathStyle magenta;
        magenta.fillPaint = true;
        magenta.fill.color = ProcessColor(0, 1, 0, 0);
        sPathStyle->SetPathStyle(arts[kDot], &magenta);
        S().host.SelectNone();
        // An empty list means Select All; otherwise each listed part is selected on its own.
        if (k.selected.empty()) S().host.SelectAll();
        for (const Part part : k.selected) {
            // The marker is selected as a whole, as a click on it selects it.
            const ArtHandle art = part == kMarkerX ? marker : arts[part];
            // Selecting kMarkerX selects the whole marker, so "the three marks alone" repaints all
            // five mark parts.
            S().host.SelectById(S().host.IdOfArt(art));
        }
        // Each part's colour: the fill of the dot, the square and the label's character, the
        // stroke of the segments.
        const auto colour = [&](Part part) {
            if (part == kLabel) return CharFill(arts[part], 0);
            const PathStyle& style = S().ArtOf(arts[part])->style;
            return part == kSquare || part == kDot ? style.fill.color : style.stroke.color;
        };
        // Colours are recorded before the run so untouched parts can be compared exactly
        // afterwards.
        Color before[kParts];
        for (int part = 0; part < kParts; ++part) before[part] = colour(Part(part));

        if (k.toColor) {
            Tint("0", "0", "100", 0);
            P().RunToColor(kBasic, kToColor, 1);
        } else {
            P().RunToBlack(kBasic, kToBlack, 1);
        }
        for (int part = 0; part < kParts; ++part) {
            const bool repainted =
                std::find(k.repainted.begin(), k.repainted.end(), Part(part)) != k.repainted.end();
            const std::string what = std::string(k.name) + ", part " + std::to_string(part);
            // Parts left alone must keep both their kind and all four numbers.
            if (!repainted) {
                const Color now = colour(Part(part));
                EXPECT_EQ(now.kind, before[part].kind) << what;
                ExpectCmyk(now,
                           {before[part].cyan, before[part].magenta, before[part].yellow,
                            before[part].black},
                           what);
            } else if (k.toColor) {
                // ToColor with yellow 100 meets only dark colours here, so each repainted part
                // becomes yellow 1; ToBlack gives black 100.
                ExpectCmyk(colour(Part(part)), {0, 0, 1, 0}, what);
            } else {
                ExpectCmyk(colour(Part(part)), {0, 0, 0, 100}, what);
            }
        }
        // The lookups run only after Select All, where the marks stayed among other selected art.
        if (!k.selected.empty()) continue;
        // Still selected, the marks serve as before: the frame is the marker's, the origin and
        // unit the segment's.
        const FoundFrame3D frame = P().FindFrame3D(0);
        EXPECT_TRUE(frame.found) << k.name;
        EXPECT_EQ(frame.marker, marker) << k.name;
        EXPECT_EQ(frame.frame.originX, 500) << k.name;
        ArtHandle segment = nullptr;
        double ox = 0, oy = 0, unit = 0;
        bool found = false;
        P().FindReferenceSegment(&segment, &ox, &oy, &unit, &found, false, false, 15, nullptr);
        EXPECT_TRUE(found) << k.name;
        EXPECT_EQ(segment, arts[kSegment]) << k.name;
        // The segment runs from (300, 300) to (360, 300), so its length, 60, is the unit.
        EXPECT_EQ(unit, 60) << k.name;
        ArtHandle dot = nullptr;
        double dx = 0, dy = 0;
        P().FindSelectedDotMarker(&dot, &dx, &dy, &found, false);
        EXPECT_EQ(dot, arts[kDot]) << k.name;
    }
}

TEST_F(ArtworkCommandTest, OutlineReplacesEachSelectedTextByItsOutline)
{
    const ArtHandle text = Text(u"ab", {ProcessColor(0, 1, 0, 0)});
    const ArtHandle other = S().host.AddPointText({0, 0}, u"keep");
    // The selected path and the unselected text show that only selected texts are outlined.
    const ArtHandle path = Path(Gray(1), Gray(1));
    P().RunOutline(kBasic, kOutline, 0);
    // The preview must leave the text in place.
    EXPECT_NE(S().ArtOf(text), nullptr) << "a preview leaves the text";

    P().RunOutline(kBasic, kOutline, 1);
    EXPECT_EQ(S().ArtOf(text), nullptr);
    EXPECT_NE(S().ArtOf(other), nullptr);
    EXPECT_NE(S().ArtOf(path), nullptr);
    const std::vector<const Art*> top = S().TopArts();
    ASSERT_EQ(top.size(), 3u);
    // The outline takes the text's place at the bottom of the stack, with one child per letter.
    const Art* outline = top[0];  // where the text was
    ASSERT_EQ(outline->kind, ArtKind::Group);
    ASSERT_EQ(outline->children.size(), 2u);
    // Each letter keeps its character's fill.
    const Art* a = S().doc().FindArt(outline->children[0]);
    const Art* b = S().doc().FindArt(outline->children[1]);
    // Letter a has parts of its own, and its second part carries a's magenta. Letter b, which had
    // no fill of its own, comes out with a grey-kind fill.
    EXPECT_EQ(S().doc().FindArt(a->children[1])->style.fill.color.magenta, 1.0);
    EXPECT_EQ(b->style.fill.color.kind, kGrayColor);
}

// ---- The white backing box

class WhiteBoxTest : public ArtworkCommandTest {
protected:
    // A closed square of side size from corner (x, y), stroked black, selected unless told
    // otherwise.
    ArtHandle Square(double x, double y, double size, bool selected = true)
    {
        return S().host.AddStraightPath(
            {{x, y}, {x + size, y}, {x + size, y + size}, {x, y + size}}, true,
            hostsim::BlackStroke(1), selected);
    }
};

TEST_F(WhiteBoxTest, PreviewShowsTheBoxOnly)
{
    Square(10, 20, 30);
    Square(100, 5, 10);
    const std::size_t arts = S().ArtCount();
    P().RunWrapWithWhiteBox(kBasic, kWrap, 0);
    // The preview adds no art; the box exists only in the figure list, as one closed path.
    EXPECT_EQ(S().ArtCount(), arts);
    const FigureList& list = S().list();
    ASSERT_EQ(list.PathCount(), 1);
    EXPECT_EQ(list.styleWords[0], 0x10ffffcu | kStyleClosedBit);
    EXPECT_EQ(list.containerWords[0], 0);
    // Preview stroke and fill take PreviewColorCommit and PreviewColorFill.
    EXPECT_EQ(list.strokeColors[0].red, PreviewColorCommit.red);
    EXPECT_EQ(list.fillColors[0].green, PreviewColorFill.green);
    ASSERT_EQ(list.pointCounts[0], 4);
    const double* a = list.anchors[0];
    // (left, top), (right, top), (right, bottom), (left, bottom) of the union of the bounds.
    const double want[8] = {10, 50, 110, 50, 110, 5, 10, 5};
    for (int i = 0; i < 8; ++i) EXPECT_EQ(a[i], want[i]) << i;
}

TEST_F(WhiteBoxTest, FinalRunGroupsTheSelectionOverAWhiteBox)
{
    const ArtHandle below = Square(0, 0, 10, false);
    const ArtHandle first = Square(10, 20, 30);
    // One unselected square sits below the selection and one between its members, to show where
    // the group lands.
    Square(500, 500, 10, false);
    const ArtHandle second = Square(100, 5, 10);
    P().RunWrapWithWhiteBox(kBasic, kWrap, 1);

    const std::vector<const Art*> top = S().TopArts();
    // Below stays first, the square at (500, 500) stays in the middle, and the group goes on top.
    ASSERT_EQ(top.size(), 3u);
    EXPECT_EQ(top[0], S().ArtOf(below));
    const Art* group = top.back();
    ASSERT_EQ(group->kind, ArtKind::Group);
    ASSERT_EQ(group->children.size(), 3u);
    // The box is child 0, behind the selected squares, which keep their old order.
    const Art* box = S().doc().FindArt(group->children[0]);
    EXPECT_EQ(S().doc().FindArt(group->children[1]), S().ArtOf(first));
    EXPECT_EQ(S().doc().FindArt(group->children[2]), S().ArtOf(second));
    ASSERT_EQ(box->segments.size(), 4u);
    // The box's corners start at top left and run downwards, a different order from the preview's
    // anchors.
    const ArtworkPoint corners[4] = {{10, 50}, {10, 5}, {110, 5}, {110, 50}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(box->segments[i].p.x, corners[i].x) << i;
        EXPECT_EQ(box->segments[i].p.y, corners[i].y) << i;
    }
    EXPECT_TRUE(box->closed);
    EXPECT_TRUE(box->centerPointVisible);
    EXPECT_FALSE(box->style.strokePaint);
    ASSERT_TRUE(box->style.fillPaint);
    ExpectCmyk(box->style.fill.color, {0, 0, 0, 0}, "white");
    // A real run leaves nothing in the preview list.
    EXPECT_EQ(S().list().PathCount(), 0) << "nothing previewed";
}

TEST_F(WhiteBoxTest, ASelectedGroupKeepsItsMembers)
{
    const ArtHandle a = Square(0, 0, 10, false);
    const ArtHandle b = Square(20, 0, 10, false);
    std::string error;
    const hostsim::ObjectId group =
        S().host.Combine(ArtKind::Group, {S().host.IdOfArt(a), S().host.IdOfArt(b)}, &error);
    // Combine returns 0 on failure, with the reason in error.
    ASSERT_NE(group, 0u) << error;
    S().host.SelectById(group);
    P().RunWrapWithWhiteBox(kBasic, kWrap, 1);

    const std::vector<const Art*> top = S().TopArts();
    ASSERT_EQ(top.size(), 1u);
    const Art* wrap = top[0];
    ASSERT_EQ(wrap->children.size(), 2u);
    const Art* moved = S().doc().FindArt(wrap->children[1]);
    // The group moves into the wrap whole, keeping its id and both members, behind nothing but the
    // box.
    EXPECT_EQ(moved->id, group);
    EXPECT_EQ(moved->children.size(), 2u) << "the group is not emptied";
}

TEST_F(WhiteBoxTest, NothingSelectedChangesAndPreviewsNothing)
{
    Square(0, 0, 10, false);
    const std::size_t arts = S().ArtCount();
    P().RunWrapWithWhiteBox(kBasic, kWrap, 0);
    // With nothing selected the preview draws no path, and the real run adds no art.
    EXPECT_EQ(S().list().PathCount(), 0);
    P().RunWrapWithWhiteBox(kBasic, kWrap, 1);
    EXPECT_EQ(S().ArtCount(), arts);
}

}  // namespace
