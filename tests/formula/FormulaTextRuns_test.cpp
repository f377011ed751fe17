#include "formula/FormulaTextRuns.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "figuresdemo/FigureStage.h"

namespace {

// The faces of text runs: from the first label font drawn as text that is installed and is not
// a formula font (o, then x, then y), else the document's default; a bold or italic face of its
// family where one is installed, else the host's faux style.
TEST(FormulaTextRuns, FacesComeFromALabelFontsFamily)
{
    struct Row {
        const char* name;
        std::string oFont, xFont;  // the y label keeps the formula's italic
        bool oStandard;
        bool bold, italic;
        const char* font;  // PostScript name of the face; "" for the document's default
        bool fauxBold, fauxItalic;
        const char16_t* style;
    };
    const Row rows[] = {
        {"formula fonts for labels", "LatinModernMathJax_Tauk-Regular",
         "LatinModernMathJax_Tauk-Italic", false, false, false, "", false, false, u"FormulaText"},
        {"formula fonts, bold italic", "LatinModernMathJax_Tauk-Regular",
         "LatinModernMathJax_Tauk-Italic", false, true, true, "", true, true,
         u"FormulaTextFauxBoldFauxItalic"},
        {"o label's family", "NotoSansKR-Regular", "NanumGothic", false, false, false,
         "NotoSansKR-Regular", false, false, u"NotoSansKR-RegularFormulaText"},
        {"its bold face", "NotoSansKR-Regular", "NanumGothic", false, true, false,
         "NotoSansKR-Bold", false, false, u"NotoSansKR-BoldFormulaText"},
        {"its italic face", "NotoSansKR-Regular", "NanumGothic", false, false, true,
         "NotoSansKR-Italic", false, false, u"NotoSansKR-ItalicFormulaText"},
        {"bold face, faux italic", "NotoSansKR-Regular", "NanumGothic", false, true, true,
         "NotoSansKR-Bold", false, true, u"NotoSansKR-BoldFormulaTextFauxItalic"},
        {"a standard o label gives way to x", "NotoSansKR-Regular", "NanumGothic", true, false,
         false, "NanumGothic", false, false, u"NanumGothicFormulaText"},
        {"x's bold face", "NotoSansKR-Regular", "NanumGothic", true, true, false, "NanumGothicBold",
         false, false, u"NanumGothicBoldFormulaText"},
        {"x's family has no italic", "NotoSansKR-Regular", "NanumGothic", true, false, true,
         "NanumGothic", false, true, u"NanumGothicFormulaTextFauxItalic"},
        {"a bold italic face", "NanumMyeongjo", "NanumGothic", false, true, true,
         "NanumMyeongjo-BoldItalic", false, false, u"NanumMyeongjo-BoldItalicFormulaText"},
        {"not installed", "NoSuchFont", "LatinModernMathJax_Tauk-Italic", false, true, false, "",
         true, false, u"FormulaTextFauxBold"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        figuresdemo::FigureStage f;
        f.host.SetFonts({{"LatinModernMathJax_Tauk-Regular", "LM Roman 10 Regular"},
                         {"LatinModernMathJax_Tauk-Italic", "LM Roman 10 Italic"},
                         {"NanumGothicBold", "NanumGothic Bold"},
                         {"NanumGothic", "NanumGothic"},
                         // After the regular face: the label look-up, which takes the last
                         // font whose name holds the setting's, lands on it.
                         {"NanumGothicExtraBold", "NanumGothic ExtraBold"},
                         {"NotoSansKR-Regular", "Noto Sans KR Regular"},
                         {"NotoSansKR-Bold", "Noto Sans KR Bold"},
                         {"NotoSansKR-Italic", "Noto Sans KR Italic"},
                         {"NanumMyeongjo", "NanumMyeongjo"},
                         {"NanumMyeongjo-Bold", "NanumMyeongjo Bold"},
                         {"NanumMyeongjo-BoldItalic", "NanumMyeongjo Bold Italic"}});
        f.plugin.FindFormulaFonts();
        StyleSettings& s = f.plugin.styleSettings;
        s.oFont = row.oFont;
        s.xFont = row.xFont;
        s.yFont = "LatinModernMathJax_Tauk-Italic";
        s.xFontIsStandard = s.yFontIsStandard = 0;
        s.oFontIsStandard = row.oStandard ? 1 : 0;
        f.plugin.FindAxisLabelFonts();
        const TextRunFace face = TextRunFaceOf(TextRunBaseFont(f.plugin), row.bold, row.italic);
        EXPECT_EQ(face.fontName, row.font);
        EXPECT_EQ(face.font == nullptr, std::string(row.font).empty());
        EXPECT_EQ(face.fauxBold, row.fauxBold);
        EXPECT_EQ(face.fauxItalic, row.fauxItalic);
        EXPECT_EQ(face.StyleName(), row.style);
    }
}

}  // namespace
