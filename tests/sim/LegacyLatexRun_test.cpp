// The scenario line install-legacy-latex: sorvane-sim installs the legacy formula programs into
// the scenario's per-user folder, after which the formula menu item opens without its alert.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "hostsim/Json.h"
#include "support/DataFiles.h"
#include "support/SimRun.h"

namespace fs = std::filesystem;

namespace {

TEST(LegacyLatexRun, TheInstallLineInstallsTheProgramsIntoTheScenariosUserFolder)
{
    const fs::path dir =
        fs::temp_directory_path() / ("sorvane-legacy-run-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "appdata");
    std::ofstream(dir / "run.scn") << "document new 600 400\n"
                                      "install-legacy-latex\n"
                                      "startup\n"
                                      "menu lagacyEquation\n"
                                      "save-json out.json\n";
    ASSERT_EQ(testsupport::RunSimWithPlugin(dir, "--appdata appdata run.scn"), 0)
        << testsupport::ReadFileText(dir / "err.txt");

    const fs::path installed = dir / "appdata" / "Sorvane" / "pdflatex_min" / "bin" / "win32";
    const auto state = hostsim::ParseJson(testsupport::ReadFileText(dir / "out.json"));
    ASSERT_TRUE(state);
    if (!fs::exists(installed / "pdflatex.exe")) {
        // Without TeX Live the installer says so, installs nothing, and the item tells the user.
        EXPECT_NE(testsupport::ReadFileText(dir / "err.txt").find("nothing installed"),
                  std::string::npos);
        ASSERT_EQ((*state)["alerts"].size(), 1u);
        fs::remove_all(dir);
        GTEST_SKIP() << "TeX Live is not installed; ./scripts/deps installs it";
    }
    for (const char* name : {"latex.exe", "dvipng.exe", "pdflatex.exe", "run-tex", "Sorvane.tex"}) {
        EXPECT_EQ(testsupport::ReadFileText(installed / name),
                  testsupport::ReadFileText(fs::path(SORVANE_SOURCE_DIR) /
                                            "src/resources/legacy-latex" / name))
            << name;
    }
    EXPECT_TRUE((*state)["alerts"].empty());
    fs::remove_all(dir);
}

}  // namespace
