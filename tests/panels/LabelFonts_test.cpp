// Label and formula fonts: the look-ups among the installed fonts, the label font check with its
// character styles, and the style-name buffers.

#include "panels/LabelFonts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/SettingsFixture.h"

namespace {

// The single alert text the label font check shows for names it cannot place. Tests compare the
// host's whole alert list against one copy of it, so a call that rejects several names must still
// alert only once.
const std::string kAlert = "폰트 이름 오류. \n폰트의 Postscript Name을 정확하게 입력하십시오.";

// Installs five fonts in a fixed order so that Font(i) gives keys by position: 0 NanumGothic, 1
// the LatinModern italic, 2 Times-Italic, 3 the LatinModern regular, 4 Times-ItalicMT. The three
// names and the size 36.665 stored here are the inputs that the unchanged-input test repeats.
class LabelFontsTest : public settings_test::SettingsFixture {
protected:
    void SetUp() override
    {
        SettingsFixture::SetUp();
        host().SetFonts({{"NanumGothic", "Nanum Gothic"},
                         {"LatinModernMathJax_Tauk-Italic", "LM Italic"},
                         {"Times-Italic", "Times Italic"},
                         {"LatinModernMathJax_Tauk-Regular", "LM Regular"},
                         {"Times-ItalicMT", "Times Italic MT"}});
        host().NewDocument(600, 400);
        Sorvane& p = plugin();
        p.styleSettings.xFont = "LatinModernMathJax_Tauk-Italic";
        p.styleSettings.yFont = "LatinModernMathJax_Tauk-Italic";
        p.styleSettings.oFont = "LatinModernMathJax_Tauk-Regular";
        p.styleSettings.fontSize = 36.665;
    }

    // Reads the key of the installed font at this list position through the font suite, so tests
    // can compare the keys the plug-in stored against positions in the fixture's list.
    FontKey Font(int index) const
    {
        FontKey key = nullptr;
        sFont->IndexFontList(index, &key);
        return key;
    }

    const hostsim::CharStyleDef* DocumentStyle(const std::u16string& name)
    {
        return host().CurrentDocument()->FindCharStyle(name);
    }

    // The names are copied into names_ before the call because the check takes them by reference
    // and can rewrite them to the installed spelling, which a test reads back afterwards; rejected
    // may stay null.
    int32_t Validate(std::string x, std::string y, std::string o, uint8_t xs, uint8_t ys,
                     uint8_t os, double size, uint8_t force,
                     std::vector<std::string>* rejected = nullptr)
    {
        names_[0] = x;
        names_[1] = y;
        names_[2] = o;
        return plugin().ValidateAxisLabelFonts(names_[0], names_[1], names_[2], xs, ys, os, size,
                                               rejected, force);
    }

    // Holds the x, y and o names passed to the last Validate call, as the check left them.
    std::string names_[3];
};

// The regular name is contained in both index 0 and index 2 ("X-...-2"), and the stored key is
// index 2's: the last containing font wins. The setting and the style name keep the searched name,
// while fontNames maps the key to the full name of the font actually matched.
TEST_F(LabelFontsTest, FormulaFontsTakeTheLastContainingFont)
{
    host().SetFonts({{"LatinModernMathJax_Tauk-Regular", ""},
                     {"LatinModernMathJax_Tauk-Italic", ""},
                     {"X-LatinModernMathJax_Tauk-Regular-2", ""}});
    plugin().FindFormulaFonts();
    const Sorvane& p = plugin();
    EXPECT_EQ(p.formulaRegularFont, "LatinModernMathJax_Tauk-Regular");
    EXPECT_EQ(p.formulaItalicFont, "LatinModernMathJax_Tauk-Italic");
    EXPECT_EQ(std::u16string(p.formulaRegularStyleName), u"LatinModernMathJax_Tauk-Regular");
    EXPECT_EQ(std::u16string(p.formulaItalicStyleName), u"LatinModernMathJax_Tauk-Italic");
    EXPECT_EQ(p.formulaFontKeys[0], Font(2));
    EXPECT_EQ(p.formulaFontKeys[1], Font(1));
    EXPECT_EQ(p.fontNames.at(Font(2)), "X-LatinModernMathJax_Tauk-Regular-2");
}

// With neither formula font installed, both keys stay null and the formula look-up raises no alert
// of its own.
TEST_F(LabelFontsTest, MissingFormulaFontsLeaveTheirKeysEmpty)
{
    host().SetFonts({{"NanumGothic", ""}});
    plugin().FindFormulaFonts();
    EXPECT_EQ(plugin().formulaFontKeys[0], nullptr);
    EXPECT_EQ(plugin().formulaFontKeys[1], nullptr);
    EXPECT_TRUE(host().alerts.empty());
}

// "Times-Italic" is contained in Times-Italic (index 2) and Times-ItalicMT (index 4); here the
// later one wins, whereas Validate prefers an exact name. The lower-case y name matches nothing,
// so its key stays null.
TEST_F(LabelFontsTest, AxisLabelLookUpIsCaseSensitiveAndTakesTheLastMatch)
{
    plugin().styleSettings.xFont = "Times-Italic";
    plugin().styleSettings.yFont = "times-italic";
    EXPECT_EQ(plugin().FindAxisLabelFonts(), 5);
    EXPECT_EQ(annotator().axisLabelFontKeys[0], Font(4));
    EXPECT_EQ(annotator().axisLabelFontKeys[1], nullptr);
    EXPECT_EQ(annotator().axisLabelFontKeys[2], Font(3));
    EXPECT_EQ(plugin().fontNames.at(Font(4)), "Times-ItalicMT");
}

TEST_F(LabelFontsTest, ExactNamesAreAcceptedAndTheirStylesSetUp)
{
    std::vector<std::string> rejected;
    // Force 1 at size 30, with every name installed exactly: nothing is rejected, and each label
    // gets a document character style named after its font plus its axis letter.
    EXPECT_EQ(Validate("Times-Italic", "LatinModernMathJax_Tauk-Italic",
                       "LatinModernMathJax_Tauk-Regular", 0, 0, 0, 30.0, 1, &rejected),
              1);
    EXPECT_TRUE(rejected.empty());
    EXPECT_TRUE(host().alerts.empty());
    const Sorvane& p = plugin();
    // The exact name wins over "Times-ItalicMT", which also contains it.
    EXPECT_EQ(annotator().axisLabelFontKeys[0], Font(2));
    EXPECT_EQ(p.styleSettings.xFont, "Times-Italic");
    EXPECT_EQ(std::u16string(p.xLabelStyleName), u"Times-ItalicX");
    EXPECT_EQ(std::u16string(p.yLabelStyleName), u"LatinModernMathJax_Tauk-ItalicY");
    EXPECT_EQ(std::u16string(p.oLabelStyleName), u"LatinModernMathJax_Tauk-RegularO");
    for (const char16_t* name : {u"Times-ItalicX", u"LatinModernMathJax_Tauk-ItalicY",
                                 u"LatinModernMathJax_Tauk-RegularO"}) {
        const hostsim::CharStyleDef* style = DocumentStyle(name);
        ASSERT_NE(style, nullptr);
        EXPECT_EQ(style->features.size, 30.0);
        ASSERT_TRUE(style->features.font.has_value());
    }
    EXPECT_EQ(*DocumentStyle(u"Times-ItalicX")->features.font, 3u);  // font ids count from 1
    EXPECT_NE(p.xLabelCharStyle, nullptr);
    EXPECT_NE(p.oLabelCharStyle, nullptr);
}

TEST_F(LabelFontsTest, UnknownNameIsRejectedWithOneAlertAndKeepsTheSetting)
{
    std::vector<std::string> rejected;
    // Both unknown names are listed in x, y order, yet only one alert is shown. The stored
    // settings keep their earlier values, and no style is made for a rejected name.
    EXPECT_EQ(Validate("NoSuchFont", "AlsoMissing", "LatinModernMathJax_Tauk-Regular", 0, 0, 0,
                       36.665, 0, &rejected),
              0);
    EXPECT_EQ(rejected, (std::vector<std::string>{"xFont", "yFont"}));
    EXPECT_EQ(host().alerts, std::vector<std::string>{kAlert});
    EXPECT_EQ(plugin().styleSettings.xFont, "LatinModernMathJax_Tauk-Italic");
    EXPECT_EQ(plugin().styleSettings.yFont, "LatinModernMathJax_Tauk-Italic");
    EXPECT_EQ(DocumentStyle(u"NoSuchFontX"), nullptr);
}

TEST_F(LabelFontsTest, LowerCaseNameTakesTheInstalledCapitals)
{
    // Unlike the key look-up, this check ignores case. It writes the installed spelling back into
    // the caller's strings and into the settings.
    EXPECT_EQ(Validate("latinmodernmathjax_tauk-italic", "NANUMGOTHIC",
                       "LatinModernMathJax_Tauk-Regular", 0, 0, 0, 36.665, 0),
              1);
    EXPECT_EQ(names_[0], "LatinModernMathJax_Tauk-Italic");
    EXPECT_EQ(names_[1], "NanumGothic");
    EXPECT_EQ(plugin().styleSettings.xFont, "LatinModernMathJax_Tauk-Italic");
    EXPECT_EQ(plugin().styleSettings.yFont, "NanumGothic");
    EXPECT_EQ(annotator().axisLabelFontKeys[1], Font(0));
    EXPECT_NE(DocumentStyle(u"NanumGothicY"), nullptr);
    EXPECT_TRUE(host().alerts.empty());
}

TEST_F(LabelFontsTest, StandardLabelsNeedNoFontAndKeepTheirFontSetting)
{
    std::vector<std::string> rejected;
    // With all three standard flags set, no font is looked up, the font settings stay as they were
    // and no character style is created.
    EXPECT_EQ(Validate("CMMI10", "CMMI10", "CMR10", 1, 1, 1, 20.0, 1, &rejected), 1);
    EXPECT_TRUE(rejected.empty());
    const StyleSettings& s = plugin().styleSettings;
    EXPECT_EQ(s.xFontIsStandard + s.yFontIsStandard + s.oFontIsStandard, 3);
    EXPECT_EQ(s.xFont, "LatinModernMathJax_Tauk-Italic");
    EXPECT_TRUE(host().CurrentDocument()->charStyles.empty());
    // A rejected label keeps its old flag; an accepted one takes the new.
    EXPECT_EQ(Validate("Nothing", "CMMI10", "CMR10", 0, 0, 1, 20.0, 1, &rejected), 0);
    EXPECT_EQ(s.xFontIsStandard, 1);
    EXPECT_EQ(s.oFontIsStandard, 1);
    // y is rejected as well, since "CMMI10" is not installed and its standard flag is now 0.
    EXPECT_EQ(rejected, (std::vector<std::string>{"xFont", "yFont"}));
}

TEST_F(LabelFontsTest, UnchangedInputsAreAcceptedAtOnceWithoutTouchingTheDocument)
{
    // Key 0 is already set, and the names and size equal the fixture's settings with force 0, so
    // the check returns 1 without creating styles. The y standard flag is still stored, and yFont
    // keeps its setting rather than taking "other".
    annotator().axisLabelFontKeys[0] = Font(1);
    EXPECT_EQ(Validate("LatinModernMathJax_Tauk-Italic", "other", "LatinModernMathJax_Tauk-Regular",
                       0, 1, 0, 36.665, 0),
              1);
    EXPECT_TRUE(host().CurrentDocument()->charStyles.empty());
    EXPECT_EQ(plugin().styleSettings.yFontIsStandard, 1);
    EXPECT_EQ(plugin().styleSettings.yFont, "LatinModernMathJax_Tauk-Italic");
    EXPECT_EQ(plugin().fontNames.at(Font(1)), "LatinModernMathJax_Tauk-Italic");
}

TEST_F(LabelFontsTest, AnotherSizeRunsTheFullCheck)
{
    // The size 48 differs from the stored 36.665, so even unchanged names get their styles made.
    // The second call, with force 1, resizes the same three styles.
    EXPECT_EQ(Validate("LatinModernMathJax_Tauk-Italic", "LatinModernMathJax_Tauk-Italic",
                       "LatinModernMathJax_Tauk-Regular", 0, 0, 0, 48.0, 0),
              1);
    const hostsim::CharStyleDef* style = DocumentStyle(u"LatinModernMathJax_Tauk-ItalicX");
    ASSERT_NE(style, nullptr);
    EXPECT_EQ(style->features.size, 48.0);
    // Existing styles are updated, not duplicated.
    EXPECT_EQ(Validate("LatinModernMathJax_Tauk-Italic", "LatinModernMathJax_Tauk-Italic",
                       "LatinModernMathJax_Tauk-Regular", 0, 0, 0, 12.0, 1),
              1);
    EXPECT_EQ(DocumentStyle(u"LatinModernMathJax_Tauk-ItalicX")->features.size, 12.0);
    EXPECT_EQ(host().CurrentDocument()->charStyles.size(), 3u);
}

TEST_F(LabelFontsTest, AnEmptyNameTakesTheFirstInstalledFont)
{
    // Under force 1 the empty x name is accepted and stored as the first installed font.
    EXPECT_EQ(Validate("", "LatinModernMathJax_Tauk-Italic", "LatinModernMathJax_Tauk-Regular", 0,
                       0, 0, 36.665, 1),
              1);
    EXPECT_EQ(plugin().styleSettings.xFont, "NanumGothic");
}

TEST_F(LabelFontsTest, DefaultLabelsWithoutTheirFontsShowTheAlertOnce)
{
    // Only NanumGothic is installed, so the default names of all three labels are rejected, in x,
    // y, o order, behind a single alert.
    host().SetFonts({{"NanumGothic", ""}});
    std::vector<std::string> rejected;
    EXPECT_EQ(Validate("LatinModernMathJax_Tauk-Italic", "LatinModernMathJax_Tauk-Italic",
                       "LatinModernMathJax_Tauk-Regular", 0, 0, 0, 36.665, 1, &rejected),
              0);
    EXPECT_EQ(rejected, (std::vector<std::string>{"xFont", "yFont", "oFont"}));
    EXPECT_EQ(host().alerts, std::vector<std::string>{kAlert});
}

// This fixture has no SetUp of its own, so it neither installs fonts nor makes a document; the
// test installs its one font itself.
class LabelFontsWithoutDocumentTest : public settings_test::SettingsFixture {};

TEST_F(LabelFontsWithoutDocumentTest, NamesAreStillChecked)
{
    host().SetFonts({{"Times-Italic", ""}});
    std::string x = "Times-Italic", y = "times", o = "Missing";
    std::vector<std::string> rejected;
    // With no document, the names are still resolved: "times" is stored as the installed
    // Times-Italic, the missing o name is rejected, and no character style pointer is set.
    EXPECT_EQ(plugin().ValidateAxisLabelFonts(x, y, o, 0, 0, 0, 36.665, &rejected, 1), 0);
    EXPECT_EQ(rejected, std::vector<std::string>{"oFont"});
    EXPECT_EQ(plugin().xLabelCharStyle, nullptr);
    EXPECT_EQ(plugin().styleSettings.xFont, "Times-Italic");
    EXPECT_EQ(plugin().styleSettings.yFont, "Times-Italic");
    EXPECT_EQ(host().alerts.size(), 1u);
}

TEST(SetFontNameBuffers, NameAndSuffixWidenedAndCut)
{
    std::string field;
    char16_t buffer[kStyleNameSize];
    // The buffer is pre-filled with 'z' so that the checks see terminators the call actually
    // wrote, not leftover zeros.
    std::fill(std::begin(buffer), std::end(buffer), u'z');
    Sorvane::SetFontNameBuffers(field, buffer, "Font", "X");
    EXPECT_EQ(field, "Font");
    EXPECT_EQ(std::u16string(buffer), u"FontX");
    EXPECT_EQ(buffer[5], u'\0');
    EXPECT_EQ(buffer[kStyleNameSize - 1], u'\0');

    const std::string longName(300, 'n');
    // For a 300-character name, the narrow field keeps all 300, while the wide buffer keeps
    // kStyleNameSize - 2 name characters, drops the suffix and ends right after them.
    Sorvane::SetFontNameBuffers(field, buffer, longName, "Y");
    EXPECT_EQ(field, longName);
    EXPECT_EQ(std::u16string(buffer), std::u16string(kStyleNameSize - 2, u'n'));
    EXPECT_EQ(buffer[kStyleNameSize - 2], u'\0');
}

}  // namespace
