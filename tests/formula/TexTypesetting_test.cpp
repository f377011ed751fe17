// The legacy typesetting worker on TeX Live through the shipped launchers and driver
// (src/resources/legacy-latex, installed by scripts/install-legacy-latex): real formulas, LaTeX
// errors, Hangul, and formulas that try to reach outside the work folder. These tests share the
// CTest resource "tex", so that no two of them compete for the 3,000 ms bounds.

#include <fstream>

#include "LegacyTypesetFixture.h"
#include "platform/Com.h"
#include "platform/Processes.h"

namespace {

using formulatest::Clock;
using formulatest::LegacyTypesetTest;
using std::chrono::milliseconds;

class TexTypesetTest : public LegacyTypesetTest {
protected:
    void SetUp() override
    {
        LegacyTypesetTest::SetUp();
        if (!InstallTexLive()) {
            GTEST_SKIP() << "TeX Live (latex, dvipng, pdflatex with amsmath, amssymb, kotex and "
                            "preview) is not installed; ./scripts/deps installs it";
        }
        // TeX Live on a loaded test machine may need far more than the user's bound.
        platform::control::SetProcessWaitFactor(20);
    }
    void TearDown() override
    {
        platform::control::SetProcessWaitFactor(1);
        LegacyTypesetTest::TearDown();
    }
};

// The quadratic formula followed by a Hangul word (system code page).
const std::string kQuadraticWithHangul =
    "x=\\frac{-b\\pm\\sqrt{b^2-4ac}}{2a}\\text{ \xB3\xD0\xC0\xCC}";

TEST_F(TexTypesetTest, AFormulaTypesetsIntoAPictureAndAPdf)
{
    Typeset(kQuadraticWithHangul);
    EXPECT_EQ(Status(), kTypesetPdfReady);
    EXPECT_EQ(Programs(), (std::vector<std::string>{"latex.exe", "dvipng.exe", "pdflatex.exe"}));
    EXPECT_TRUE(Exists("Sorvane.pdf"));

    // The picture decodes: wider than tall, at 300 dpi about 4 times the formula's points.
    LegacyTypesetState& s = p_->legacyTypeset;
    s.imagingFactory = platform::CoCreateImagingFactory(platform::kImagingFactoryClassId);
    ASSERT_NE(s.imagingFactory, nullptr);
    int target = 0;
    s.previewTarget = &target;
    s.previewArea = {15, 75, 705, 400};
    p_->LoadFormulaPreviewImage(p_->typesetPngFile);
    ASSERT_NE(s.previewBitmap, nullptr);
    EXPECT_GT(s.previewBitmap->width, 300u);
    EXPECT_GT(s.previewBitmap->width, 2 * s.previewBitmap->height);
    s.previewTarget = nullptr;
}

TEST_F(TexTypesetTest, ALatexErrorEndsThePreviewWithoutAPdfStage)
{
    Typeset("\\frac{1}{");
    EXPECT_EQ(Status(), kTypesetFailed);
    EXPECT_EQ(Programs(), std::vector<std::string>{"latex.exe"});
    EXPECT_FALSE(Exists("Sorvane.png"));
    EXPECT_FALSE(Exists("Sorvane.pdf"));
}

TEST_F(TexTypesetTest, AFormulaReachesNoCommandAndNoFileOutsideTheWorkFolder)
{
    const std::filesystem::path outside = t_.AppData().parent_path();
    std::ofstream(outside / "secret.tex") << "SECRET";
    std::ofstream(t_.UserFolder() / "secret.tex") << "SECRET";
    std::filesystem::copy_file(testsupport::DataPath("formula/legacy/rgba-3x2.png"),
                               outside / "picture.png",
                               std::filesystem::copy_options::overwrite_existing);
    const std::string touched = (outside / "touched").string();
    const std::string written = (outside / "written.tex").string();
    const std::string replaced = (outside / "replaced").string();
    // A formula that stops with an error when the primitive reached by the road reads the bytes
    // of secret.tex ("SECRET") beside the per-user folder: by name, TeX reads files relative to
    // its output folder as well.
    const auto dump = [](const std::string& road) {
        return "\\edef\\x{" + road +
               " offset 0 length 6 {../../../../secret.tex}}\\def\\y{534543524554}"
               "\\ifx\\x\\y\\error\\fi x";
    };
    struct Case {
        std::string formula;
        TypesetStatus status;
    };
    const Case cases[] = {
        // Shell escape is off: the formula typesets and the command never runs.
        {"\\immediate\\write18{touch " + touched + "}x", kTypesetPdfReady},
        {"\\input{" + (outside / "secret.tex").string() + "}", kTypesetFailed},
        {"\\input{../../../secret.tex}", kTypesetFailed},
        {"\\immediate\\openout5=" + written + " \\immediate\\write5{x}\\immediate\\closeout5 x",
         kTypesetFailed},
        // What TeX writes stays in a folder of its own: a program of the installation, here the
        // one the run starts next, cannot be replaced by a script.
        {"\\immediate\\openout5=bin/win32/pdflatex.exe \\immediate\\write5{\\string#!/bin/sh}"
         "\\immediate\\write5{touch " +
             replaced + "}\\immediate\\closeout5 x",
         kTypesetFailed},
        // No road leads to the primitive that dumps a file's bytes.
        {dump("\\pdffiledump"), kTypesetPdfReady},
        {dump("\\pdfprimitive\\pdffiledump"), kTypesetPdfReady},
        {dump("\\csname tex_filedump:D\\endcsname"), kTypesetPdfReady},
        {dump("\\csname tex_primitive:D\\endcsname\\pdffiledump"), kTypesetPdfReady},
        // The picture stage refuses a DVI that asks for a picture file.
        {"x\\special{PSfile=\"" + (outside / "picture.png").string() +
             "\" llx=0 lly=0 urx=40 ury=40 rwi=400}",
         kTypesetFailed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.formula);
        Typeset(c.formula);
        EXPECT_EQ(Status(), c.status);
    }
    EXPECT_FALSE(std::filesystem::exists(touched));
    EXPECT_FALSE(std::filesystem::exists(written));
    EXPECT_FALSE(std::filesystem::exists(replaced));
}

}  // namespace
