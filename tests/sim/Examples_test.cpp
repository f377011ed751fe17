// Every example of the repository (examples/*.scn) played by sorvane-sim with the real plug-in,
// each into a temporary folder of its own with a per-user folder appdata/: the run exits with
// status 0, every file the scenario's save lines write exists and reads back (JSON strictly, a
// log line by line, SVG as XML, PNG through libpng), and the facts of its figure hold
// (ExampleRun). The table lists every example: one without a row fails EveryExampleHasARow.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <pugixml.hpp>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "ExampleRun.h"
#include "hostsim/Scenario.h"
#include "support/PngImage.h"
#include "support/SimRun.h"

namespace fs = std::filesystem;

namespace {

using simtest::ExampleRun;

const fs::path kExamples = fs::path(SORVANE_SOURCE_DIR) / "examples";

// The example asset library in the per-user folder, as the demo script puts it there.
void InstallExampleAssets(const fs::path& dir)
{
    fs::create_directories(dir / "appdata/Sorvane");
    fs::copy(kExamples / "assets", dir / "appdata/Sorvane/assets");
}

// The typeset formulas the formula example reads from tests/data (relative to its folder).
void CopyFormulaSvg(const fs::path& dir)
{
    fs::create_directories(dir / "tests/data/formula/coloured");
    fs::create_directories(dir / "tests/data/formula/tags-and-text");
    fs::create_directories(dir / "tests/data/formula/accents");
    for (const char* name : {"quadratic_formula.svg", "coloured/frac_blue_numerator.svg",
                             "coloured/fcolorbox_frame.svg", "tags-and-text/tag_hangul.svg",
                             "tags-and-text/text_hangul_formula.svg",
                             "accents/vector_hat_units.svg", "accents/mean_bar.svg"}) {
        fs::copy_file(testsupport::DataPath(std::string("formula/") + name),
                      dir / "tests/data/formula" / name);
    }
}

struct ExampleRow {
    const char* scenario;  // its file name in examples/
    void (ExampleRun::*facts)();
    // What the example needs in its folder before the run; null for nothing.
    void (*setUp)(const fs::path& dir) = nullptr;
    // The example typesets with TeX Live (its row skips where TeX Live is missing).
    bool needsTexLive = false;
};

const ExampleRow kRows[] = {
    {"annotator.scn", &ExampleRun::Annotator},
    {"artwork.scn", &ExampleRun::Artwork},
    {"assets.scn", &ExampleRun::Assets, InstallExampleAssets},
    {"axes-volume.scn", &ExampleRun::AxesVolume},
    {"calculus.scn", &ExampleRun::Calculus},
    {"closed-curves.scn", &ExampleRun::ClosedCurves},
    {"commands.scn", &ExampleRun::Commands},
    {"conics.scn", &ExampleRun::Conics},
    {"constructions.scn", &ExampleRun::Constructions},
    {"curve-graphs.scn", &ExampleRun::CurveGraphs},
    {"curve-graphs-more.scn", &ExampleRun::CurveGraphsMore},
    {"demo.scn", &ExampleRun::Demo},
    {"export.scn", &ExampleRun::Export},
    {"fields.scn", &ExampleRun::Fields},
    {"figure-commands.scn", &ExampleRun::FigureCommands},
    {"formula.scn", &ExampleRun::Formula, CopyFormulaSvg},
    {"graphs.scn", &ExampleRun::Graphs},
    {"host-only.scn", &ExampleRun::HostOnly},
    {"marks.scn", &ExampleRun::Marks},
    {"native-ui.scn", &ExampleRun::NativeUi, nullptr, true},
    {"nothing-to-draw.scn", &ExampleRun::NothingToDraw},
    {"panel-handlers.scn", &ExampleRun::PanelHandlers},
    {"panels.scn", &ExampleRun::Panels},
    {"piecewise.scn", &ExampleRun::Piecewise},
    {"plane-commands.scn", &ExampleRun::PlaneCommands},
    {"poles.scn", &ExampleRun::Poles},
    {"settings.scn", &ExampleRun::Settings},
    {"transforms.scn", &ExampleRun::Transforms},
};

// A row by its scenario's name in test names and messages.
void PrintTo(const ExampleRow& row, std::ostream* out) { *out << row.scenario; }

std::vector<ExampleRow> Rows(bool texLive)
{
    std::vector<ExampleRow> rows;
    for (const ExampleRow& row : kRows) {
        if (row.needsTexLive == texLive) rows.push_back(row);
    }
    return rows;
}

// A file a line of the scenario writes, and how it is read back.
enum class FileKind { Json, Log, Svg, Png };
struct WrittenFile {
    std::string name;
    FileKind kind;
};

// The files the scenario's save lines write (relative to the folder it runs in).
std::vector<WrittenFile> FilesWritten(const std::string& scenario)
{
    std::vector<WrittenFile> files;
    std::istringstream in(scenario);
    for (std::string line; std::getline(in, line);) {
        std::vector<std::string> t;
        std::string error;
        if (!hostsim::TokenizeScenarioLine(line, &t, &error) || t.empty()) continue;
        if (t.size() >= 2 && t[0] == "save-json") files.push_back({t[1], FileKind::Json});
        if (t.size() >= 2 && t[0] == "save-log") files.push_back({t[1], FileKind::Log});
        if (t.size() >= 2 && (t[0] == "save-svg" || t[0] == "save-preview"))
            files.push_back({t[1], FileKind::Svg});
        if (t.size() >= 3 && t[0] == "save-window") files.push_back({t[2], FileKind::Png});
        if (t.size() >= 3 && t[0] == "ui" && t[1] == "save-window")
            files.push_back({t[2], FileKind::Png});
    }
    return files;
}

// Whether the file exists and reads back as its kind; a failed expectation naming it otherwise.
void ExpectReadable(const fs::path& dir, const WrittenFile& file)
{
    const fs::path path = dir / file.name;
    ASSERT_TRUE(fs::is_regular_file(path)) << file.name << " was not written";
    const std::string bytes = testsupport::ReadFileText(path);
    switch (file.kind) {
        case FileKind::Json: {
            std::string error;
            EXPECT_TRUE(hostsim::ParseJson(bytes, &error)) << file.name << ": " << error;
            break;
        }
        case FileKind::Log: {
            std::istringstream lines(bytes);
            int number = 0;
            for (std::string line; std::getline(lines, line);) {
                ++number;
                std::string error;
                EXPECT_TRUE(hostsim::ParseJson(line, &error))
                    << file.name << ":" << number << ": " << error;
            }
            break;
        }
        case FileKind::Svg: {
            pugi::xml_document svg;
            const pugi::xml_parse_result read = svg.load_string(bytes.c_str());
            EXPECT_TRUE(read) << file.name << ": " << read.description() << " at byte "
                              << read.offset;
            EXPECT_STREQ(svg.document_element().name(), "svg") << file.name;
            break;
        }
        case FileKind::Png: {
            const auto png = testsupport::DecodePng(bytes);
            ASSERT_TRUE(png) << file.name << " is not a PNG";
            EXPECT_GT(png->width, 0) << file.name;
            EXPECT_GT(png->height, 0) << file.name;
            break;
        }
    }
}

// Whether TeX Live is there for the legacy formula programs: what the installer the examples
// run (install-legacy-latex) decides, asked to install into a scratch folder.
bool TexLiveInstalled(const fs::path& scratch)
{
    const std::string command = "'" SORVANE_SOURCE_DIR "/scripts/install-legacy-latex' '" +
                                scratch.string() + "' > /dev/null 2>&1";
    const int status = std::system(command.c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) != 2) << "the installer failed";
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

class ExampleTest : public ::testing::TestWithParam<ExampleRow> {
protected:
    void SetUp() override
    {
        dir_ = fs::temp_directory_path() /
               ("sorvane-example-" + std::to_string(::getpid()) + "-" + GetParam().scenario);
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "appdata");
    }
    void TearDown() override { fs::remove_all(dir_); }

    fs::path dir_;
};

TEST_P(ExampleTest, PlaysAndShowsItsFigure)
{
    const ExampleRow& row = GetParam();
    if (row.needsTexLive && !TexLiveInstalled(dir_ / "tex-probe")) {
        GTEST_SKIP() << row.scenario
                     << " typesets with TeX Live (latex, dvipng, pdflatex with amsmath, amssymb, "
                        "kotex and preview), which is not installed; ./scripts/deps installs it";
    }
    if (row.setUp != nullptr) row.setUp(dir_);
    const fs::path scenario = kExamples / row.scenario;
    ASSERT_EQ(testsupport::RunSimWithPlugin(dir_, "--appdata appdata '" + scenario.string() + "'"),
              0)
        << testsupport::ReadFileText(dir_ / "err.txt");
    const std::vector<WrittenFile> files = FilesWritten(testsupport::ReadFileText(scenario));
    EXPECT_FALSE(files.empty()) << row.scenario << " writes nothing to check";
    for (const WrittenFile& file : files) ExpectReadable(dir_, file);
    ExampleRun run(dir_);
    (run.*row.facts)();
}

std::string RowName(const ::testing::TestParamInfo<ExampleRow>& info)
{
    std::string name = fs::path(info.param.scenario).stem().string();
    for (char& c : name) {
        if (c == '-') c = '_';
    }
    return name;
}

INSTANTIATE_TEST_SUITE_P(Examples, ExampleTest, ::testing::ValuesIn(Rows(false)), RowName);
// The examples that run TeX Live share its resource with the other Tex* tests.
INSTANTIATE_TEST_SUITE_P(Tex, ExampleTest, ::testing::ValuesIn(Rows(true)), RowName);

// The table has one row for every examples/*.scn, and no row for a file that is not there.
TEST(ExampleTable, EveryExampleHasARow)
{
    std::multiset<std::string> rows;
    for (const ExampleRow& row : kRows) rows.insert(row.scenario);
    std::set<std::string> files;
    for (const fs::directory_entry& entry : fs::directory_iterator(kExamples)) {
        if (entry.path().extension() == ".scn") files.insert(entry.path().filename().string());
    }
    for (const std::string& file : files) {
        EXPECT_EQ(rows.count(file), 1u)
            << "examples/" << file
            << " needs exactly one row in the table of tests/sim/Examples_test.cpp, with the facts "
               "its figure must show";
    }
    for (const std::string& row : rows) {
        EXPECT_EQ(files.count(row), 1u) << "the table's row " << row << " names no example";
    }
}

}  // namespace
