// The legacy typesetting worker on stand-in programs (tests/data/formula/legacy/fake-tex): the
// equation file, the programs' arguments, the statuses, the 3,000 ms bound, the dialog's
// requests, stops, shut-down and reload.

#include <fstream>
#include <sstream>

#include "LegacyTypesetFixture.h"
#include "platform/Repaint.h"
#include "platform/Windows.h"

namespace {

using formulatest::Clock;
using formulatest::LegacyTypesetTest;
using std::chrono::milliseconds;

// Writes into a binary string stream so the "\r\n" line ends reach the comparison exactly as
// WriteLatexEquation emits them, with no text-mode translation.
std::string EquationBytes(const std::string& formula)
{
    std::ostringstream out(std::ios::binary);
    Sorvane::WriteLatexEquation(out, formula.c_str());
    return out.str();
}

// Each expected file is the formula wrapped between "$\begin{aligned}" and "\end{aligned}$" on
// three CRLF-ended lines. Only the middle line varies: the formula's system code page bytes become
// UTF-8, and an empty formula still gives three lines with an empty middle.
TEST(LegacyEquation, TheFileHoldsThreeLinesWithTheFormulaInUtf8)
{
    // 1,023 plain bytes must pass through whole, so a long formula is neither cut nor padded.
    const std::string long1023(1023, 'x');
    struct Case {
        const char* name;
        std::string formula;  // system code page
        std::string middle;   // UTF-8
    };
    const Case cases[] = {
        {"plain", "x^2+\\frac{1}{2}", "x^2+\\frac{1}{2}"},
        {"empty", "", ""},
        {"1,023 bytes", long1023, long1023},
        {"Hangul from the code page", "\\text{\xB3\xD0\xC0\xCC}",
         "\\text{\xEB\x84\x93\xEC\x9D\xB4}"},
        {"line ends kept as given", "a\r\nb", "a\r\nb"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(EquationBytes(c.formula),
                  "$\\begin{aligned}\r\n" + c.middle + "\r\n\\end{aligned}$\r\n")
            << c.name;
    }
}

TEST_F(LegacyTypesetTest, APreviewRunMakesThePictureAndThePdfWithTheFixedArguments)
{
    InstallFakePrograms();
    const platform::WindowHandle dialog =
        platform::control::AddTopLevelWindow("#32770", "Dialog", {0, 0, 700, 500});
    p_->legacyTypeset.typesetDialog = dialog;
    // Earlier invalidate requests are cleared so the single repaint counted below can only come
    // from this run.
    platform::control::ClearInvalidateRequests();
    Typeset("\\text{\xB3\xD0\xC0\xCC}");

    EXPECT_EQ(Status(), kTypesetPdfReady);
    EXPECT_EQ(Programs(), (std::vector<std::string>{"latex.exe", "dvipng.exe", "pdflatex.exe"}));
    // Every program is started through the shell with the same request: opened hidden, in the
    // installation's bin folder, with its process kept so the worker can wait for it or end it.
    for (const platform::control::ShellRecord& r : platform::control::ShellRequests()) {
        EXPECT_EQ(r.request.verb, "open");
        EXPECT_EQ(r.request.directory, formulatest::kLatexFolder);
        EXPECT_EQ(r.request.show, platform::kShowHidden);
        EXPECT_TRUE(r.request.keepProcess);
        EXPECT_TRUE(r.started);
    }
    // latex and pdflatex get identical arguments; "-output-directory=../../" sends their outputs
    // two levels above bin/win32, which is Out().
    const std::string texArguments =
        "-no-shell-escape\n-halt-on-error\n-output-directory=../../\nSorvane.tex\n";
    EXPECT_EQ(testsupport::ReadFileText(Out() / "latex.args"), texArguments);
    EXPECT_EQ(testsupport::ReadFileText(Out() / "pdflatex.args"), texArguments);
    // dvipng renders the dvi at 300 dpi on a transparent background and writes the picture next to
    // it, again two levels up.
    EXPECT_EQ(testsupport::ReadFileText(Out() / "dvipng.args"),
              "-D\n300\n-bg\nTransparent\n-o\n../../Sorvane.png\n../../Sorvane.dvi\n");
    // The outputs landed two levels above the working folder, where the plug-in looks.
    for (const char* output : {"Sorvane.dvi", "Sorvane.png", "Sorvane.pdf"}) {
        EXPECT_TRUE(Exists(output)) << output;
    }
    EXPECT_EQ(testsupport::ReadFileText(Bin() / "equation.tex"),
              "$\\begin{aligned}\r\n\\text{\xEB\x84\x93\xEC\x9D\xB4}\r\n\\end{aligned}$\r\n");
    // The picture's arrival repaints the whole dialog, erasing it.
    const auto repaints = platform::control::InvalidateRequests();
    // One request with no rectangle stands for the whole dialog.
    ASSERT_EQ(repaints.size(), 1u);
    EXPECT_EQ(repaints[0].window, dialog);
    EXPECT_FALSE(repaints[0].rect.has_value());
    EXPECT_TRUE(repaints[0].erase);
    // Once the run has ended, the worker has cleared its stored program handle.
    EXPECT_EQ(p_->legacyTypeset.typesetProcess, nullptr);
}

TEST_F(LegacyTypesetTest, TheStatusFollowsTheStages)
{
    InstallFakePrograms();
    ASSERT_TRUE(Start("STEP-latex STEP-dvipng STEP-pdflatex"));
    struct Step {
        const char* program;
        TypesetStatus status;
        bool picture;
    };
    for (const Step& step :
         {Step{"latex", kTypesetLatexRunning, false}, Step{"dvipng", kTypesetDvipngRunning, false},
          Step{"pdflatex", kTypesetPreviewReady, true}}) {
        ASSERT_TRUE(WaitForFile(std::string(step.program) + ".pid")) << step.program;
        EXPECT_EQ(Status(), step.status) << step.program;
        // The picture exists only after dvipng has finished, so while pdflatex is held the status
        // already reads preview-ready.
        EXPECT_EQ(Exists("Sorvane.png"), step.picture) << step.program;
        // Read under the worker's lock, the handle is present once the program's .pid note exists.
        EXPECT_NE(RunningProcess(), nullptr) << step.program;
        std::ofstream(Out() / ("go-" + std::string(step.program)));
    }
    EXPECT_EQ(p_->WaitForLegacyTypesetting(5000), platform::WaitResult::Ended);
    EXPECT_EQ(Status(), kTypesetPdfReady);
}

TEST_F(LegacyTypesetTest, AFailedStepEndsTheRunUnlessThePdfWasAskedFor)
{
    InstallFakePrograms();
    struct Case {
        const char* formula;
        bool final;
        TypesetStatus status;
        std::vector<std::string> programs;
        std::vector<std::string> outputs;
    };
    const std::vector<std::string> all = {"latex.exe", "dvipng.exe", "pdflatex.exe"};
    // A preview run stops at the failing step and keeps what the earlier steps made. A final run
    // starts only pdflatex, so FAIL-latex has no effect there and an empty formula still yields a
    // PDF.
    const Case cases[] = {
        {"FAIL-latex", false, kTypesetFailed, {"latex.exe"}, {}},
        {"FAIL-dvipng", false, kTypesetFailed, {"latex.exe", "dvipng.exe"}, {"Sorvane.dvi"}},
        {"FAIL-pdflatex", false, kTypesetFailed, all, {"Sorvane.dvi", "Sorvane.png"}},
        // A final run skips the preview stage.
        {"FAIL-latex", true, kTypesetPdfReady, {"pdflatex.exe"}, {"Sorvane.pdf"}},
        {"", true, kTypesetPdfReady, {"pdflatex.exe"}, {"Sorvane.pdf"}},
        {"FAIL-pdflatex", true, kTypesetFailed, {"pdflatex.exe"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.formula) + (c.final ? " final" : " preview"));
        // Outputs of an earlier run are never taken for new ones.
        for (const char* output : {"Sorvane.dvi", "Sorvane.png", "Sorvane.pdf"})
            std::ofstream(Out() / output) << "old";
        Typeset(c.formula, c.final);
        EXPECT_EQ(Status(), c.status);
        EXPECT_EQ(Programs(), c.programs);
        std::vector<std::string> outputs;
        for (const char* output : {"Sorvane.dvi", "Sorvane.png", "Sorvane.pdf"}) {
            if (Exists(output)) outputs.push_back(output);
        }
        EXPECT_EQ(outputs, c.outputs);
    }
}

TEST_F(LegacyTypesetTest, AProgramThatCannotRunFailsItsStep)
{
    InstallFakePrograms();
    // A program file that is missing, and the shipped launcher on a machine without TeX Live:
    // it ends with 127 and writes nothing.
    std::filesystem::remove(Bin() / "latex.exe");
    // With latex.exe removed, the shell request is still recorded, but the step fails and no later
    // program is requested.
    Typeset("x");
    EXPECT_EQ(Status(), kTypesetFailed);
    EXPECT_EQ(Programs(), std::vector<std::string>{"latex.exe"});

    // The shipped launcher is installed together with its run-tex helper.
    for (const char* name : {"latex.exe", "run-tex"}) {
        std::filesystem::copy_file(
            std::filesystem::path(SORVANE_SOURCE_DIR) / "src/resources/legacy-latex" / name,
            Bin() / name);
    }
    // PATH is saved and pointed at an empty folder so the launcher cannot find TeX Live. It is
    // restored right after the run so later tests see the original value.
    const std::string path = std::getenv("PATH") != nullptr ? std::getenv("PATH") : "";
    ::setenv("PATH", (t_.AppData() / "empty").c_str(), 1);
    Typeset("x");
    ::setenv("PATH", path.c_str(), 1);
    EXPECT_EQ(Status(), kTypesetFailed);
    EXPECT_EQ(Programs(), std::vector<std::string>{"latex.exe"});
    EXPECT_FALSE(Exists("Sorvane.dvi"));
}

TEST_F(LegacyTypesetTest, AnEquationFileThatCannotBeWrittenEndsTheRunBeforeAnyProgram)
{
    InstallFakePrograms();
    // A directory in place of equation.tex makes writing the file fail, so even a final run must
    // request no program.
    std::filesystem::create_directories(Bin() / "equation.tex");
    Typeset("x", true);
    EXPECT_EQ(Status(), kTypesetFailed);
    EXPECT_TRUE(Programs().empty());
    EXPECT_FALSE(Exists("Sorvane.pdf"));
}

TEST_F(LegacyTypesetTest, AProgramPastTheBoundIsEndedWithWhatItStarted)
{
    InstallFakePrograms();
    // SLOW-latex keeps latex running past the bound. The run must end no sooner than
    // kTypesetTimeoutMs and within 2 s after it.
    const Clock::duration took = Typeset("SLOW-latex");
    EXPECT_EQ(Status(), kTypesetFailed);
    EXPECT_GE(took, milliseconds(kTypesetTimeoutMs));
    EXPECT_LT(took, milliseconds(kTypesetTimeoutMs + 2000));
    EXPECT_EQ(Programs(), std::vector<std::string>{"latex.exe"});
    // Both the program and the child it started (noted in latex.child) must be gone, so ending a
    // step reaches the program's descendants too.
    EXPECT_TRUE(Gone(PidIn("latex.pid")));
    EXPECT_TRUE(Gone(PidIn("latex.child")));
    EXPECT_EQ(p_->legacyTypeset.typesetProcess, nullptr);
}

TEST_F(LegacyTypesetTest, AskingForThePdfEndsAPreviewProgramAndGoesOnToPdflatex)
{
    InstallFakePrograms();
    const Clock::time_point start = Clock::now();
    ASSERT_TRUE(Start("SLOW-dvipng"));
    const pid_t dvipng = PidIn("dvipng.pid");
    EXPECT_EQ(Status(), kTypesetDvipngRunning);
    // Asking for the PDF while dvipng is held sets finalRun and ends dvipng. The worker then goes
    // straight on to pdflatex, well before the bound.
    EXPECT_TRUE(p_->RequestTypesetPdf());
    EXPECT_TRUE(p_->legacyTypeset.finalRun);
    EXPECT_EQ(p_->WaitForLegacyTypesetting(kTypesetTimeoutMs), platform::WaitResult::Ended);
    EXPECT_LT(Clock::now() - start, milliseconds(kTypesetTimeoutMs));
    EXPECT_EQ(Status(), kTypesetPdfReady);
    EXPECT_TRUE(Gone(dvipng));
    EXPECT_TRUE(Exists("Sorvane.pdf"));
    // No picture exists because dvipng was ended before it wrote one.
    EXPECT_FALSE(Exists("Sorvane.png"));

    // Once pdflatex runs, asking for the PDF ends nothing.
    ASSERT_TRUE(Start("STEP-pdflatex"));
    ASSERT_TRUE(WaitForFile("pdflatex.pid"));
    EXPECT_EQ(Status(), kTypesetPreviewReady);
    // While pdflatex is already running, the request still succeeds, but the program keeps waiting
    // for its go file and completes normally.
    EXPECT_TRUE(p_->RequestTypesetPdf());
    std::ofstream(Out() / "go-pdflatex");
    EXPECT_EQ(p_->WaitForLegacyTypesetting(5000), platform::WaitResult::Ended);
    EXPECT_EQ(Status(), kTypesetPdfReady);
}

TEST_F(LegacyTypesetTest, AStoppedWorkerChangesNothingMore)
{
    InstallFakePrograms();
    struct Case {
        const char* formula;
        const char* pid;
        TypesetStatus status;  // at the stop, and after it
        std::vector<std::string> outputs;
    };
    const Case cases[] = {
        {"SLOW-latex", "latex.pid", kTypesetLatexRunning, {}},
        {"SLOW-pdflatex", "pdflatex.pid", kTypesetPreviewReady, {"Sorvane.dvi", "Sorvane.png"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.formula);
        ASSERT_TRUE(Start(c.formula));
        const pid_t program = PidIn(c.pid);
        const std::vector<std::string> started = Programs();
        EXPECT_EQ(Status(), c.status);
        const Clock::time_point stop = Clock::now();
        // The stop must return within 1.5 s, clear both the thread and process handles, and end
        // the held program.
        p_->StopLegacyTypesetting();
        EXPECT_LT(Clock::now() - stop, milliseconds(1500));
        EXPECT_EQ(p_->legacyTypeset.typesetThread, nullptr);
        EXPECT_EQ(p_->legacyTypeset.typesetProcess, nullptr);
        EXPECT_TRUE(Gone(program));
        // The 100 ms pause gives a worker that had kept running a chance to change the status,
        // request a program or write an output; the checks below require that none of this
        // happened.
        std::this_thread::sleep_for(milliseconds(100));
        EXPECT_EQ(Status(), c.status);
        EXPECT_EQ(Programs(), started);
        std::vector<std::string> outputs;
        for (const char* output : {"Sorvane.dvi", "Sorvane.png", "Sorvane.pdf"}) {
            if (Exists(output)) outputs.push_back(output);
        }
        EXPECT_EQ(outputs, c.outputs);
    }
}

TEST_F(LegacyTypesetTest, ANewWorkerStopsTheOneBeforeIt)
{
    InstallFakePrograms();
    ASSERT_TRUE(Start("SLOW-latex"));
    const pid_t first = PidIn("latex.pid");
    // The second worker is started while the first holds latex. Because the whole run finishes
    // under the bound, the first program was ended rather than waited for.
    const Clock::duration took = Typeset("x");
    EXPECT_LT(took, milliseconds(kTypesetTimeoutMs));
    EXPECT_TRUE(Gone(first));
    EXPECT_EQ(Status(), kTypesetPdfReady);
}

TEST_F(LegacyTypesetTest, ShutdownStopsTheWorkerAndDeletesTheOutputsButNotTheEquation)
{
    InstallFakePrograms();
    Typeset("x");
    ASSERT_TRUE(Exists("Sorvane.pdf"));
    ASSERT_TRUE(Start("SLOW-latex"));
    const pid_t latex = PidIn("latex.pid");
    const Clock::time_point start = Clock::now();
    EXPECT_EQ(t_.Shutdown(), kNoErr);
    // After shutdown the fixture's plug-in pointer is dropped; the checks below use only files and
    // the saved process id.
    p_ = nullptr;
    EXPECT_LT(Clock::now() - start, milliseconds(1500));
    EXPECT_TRUE(Gone(latex));
    // The outputs of the completed run are deleted, while equation.tex stays in the bin folder.
    for (const char* output : {"Sorvane.dvi", "Sorvane.png", "Sorvane.pdf"}) {
        EXPECT_FALSE(Exists(output)) << output;
    }
    EXPECT_TRUE(std::filesystem::exists(Bin() / "equation.tex"));
}

TEST_F(LegacyTypesetTest, ReloadStopsTheWorker)
{
    InstallFakePrograms();
    ASSERT_TRUE(Start("SLOW-latex"));
    const pid_t latex = PidIn("latex.pid");
    EXPECT_EQ(t_.host.Reload(), kNoErr);
    EXPECT_EQ(p_->legacyTypeset.typesetThread, nullptr);
    EXPECT_TRUE(Gone(latex));
    // After the reload the status still reads as it did when the worker was stopped.
    EXPECT_EQ(Status(), kTypesetLatexRunning);
}

}  // namespace
