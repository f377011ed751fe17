// The scenario line install-legacy-latex: sorvane-sim installs the legacy formula programs into
// the scenario's per-user folder, after which the formula menu item opens without its alert.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "hostsim/Json.h"

namespace fs = std::filesystem;

namespace {

std::string Read(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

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
    const std::string command = "cd '" + dir.string() +
                                "' && '" SORVANE_SIM_PATH "' --plugin '" SORVANE_PLUGIN_PATH
                                "' --appdata appdata run.scn > out.txt 2> err.txt";
    const int raw = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(raw));
    ASSERT_EQ(WEXITSTATUS(raw), 0) << Read(dir / "err.txt");

    const fs::path installed = dir / "appdata" / "Sorvane" / "pdflatex_min" / "bin" / "win32";
    const auto state = hostsim::ParseJson(Read(dir / "out.json"));
    ASSERT_TRUE(state);
    if (!fs::exists(installed / "pdflatex.exe")) {
        // Without TeX Live the installer says so, installs nothing, and the item tells the user.
        EXPECT_NE(Read(dir / "err.txt").find("nothing installed"), std::string::npos);
        ASSERT_EQ((*state)["alerts"].size(), 1u);
        fs::remove_all(dir);
        GTEST_SKIP() << "TeX Live is not installed; ./scripts/deps installs it";
    }
    for (const char* name : {"latex.exe", "dvipng.exe", "pdflatex.exe", "Sorvane.tex"}) {
        EXPECT_EQ(Read(installed / name),
                  Read(fs::path(SORVANE_SOURCE_DIR) / "src/resources/legacy-latex" / name))
            << name;
    }
    EXPECT_TRUE((*state)["alerts"].empty());
    fs::remove_all(dir);
}

}  // namespace
