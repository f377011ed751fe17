// The plug-in module loaded by the sorvane-sim harness: the suite version fallback as the host
// records it in its log.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

#ifdef SORVANE_SIM_PATH

// Runs a scenario in a fresh folder and returns the log lines it saved to "run.log".
std::vector<std::string> RunScenario(const std::string& name, const std::string& scenario)
{
    // The folder name carries the scenario name and the process id, so the two scenarios and
    // concurrent test processes each get their own folder.
    const fs::path folder =
        fs::temp_directory_path() / ("sorvane-pluginmain-" + name + "-" + std::to_string(getpid()));
    // Anything left from an earlier run is removed first, so the log read below can only come from
    // this run.
    fs::remove_all(folder);
    fs::create_directories(folder);
    // The scenario text ends with a save-log command that points at run.log inside the folder. The
    // temporary stream is flushed and closed at the end of this statement, before the harness
    // reads the file.
    std::ofstream(folder / "scenario.txt")
        << scenario << "save-log \"" << (folder / "run.log").string() << "\"\n";
    // The harness, plug-in and scenario paths are quoted so spaces survive the shell. Both stdout
    // and stderr go to out.txt, which keeps the test output quiet.
    const std::string command = std::string("\"") + SORVANE_SIM_PATH + "\" --plugin \"" +
                                SORVANE_PLUGIN_PATH + "\" \"" + (folder / "scenario.txt").string() +
                                "\" > \"" + (folder / "out.txt").string() + "\" 2>&1";
    // EXPECT rather than ASSERT, so a failing exit still returns whatever log was saved. A missing
    // run.log simply yields no lines.
    EXPECT_EQ(std::system(command.c_str()), 0);
    std::vector<std::string> lines;
    std::ifstream log(folder / "run.log");
    for (std::string line; std::getline(log, line);) lines.push_back(line);
    // The lines are already copied, so the folder can go before returning.
    fs::remove_all(folder);
    return lines;
}

// Returns, in log order, every line that contains part anywhere. Duplicates stay, so the tests can
// count them.
std::vector<std::string> Matching(const std::vector<std::string>& lines, const std::string& part)
{
    std::vector<std::string> found;
    for (const std::string& line : lines) {
        if (line.find(part) != std::string::npos) found.push_back(line);
    }
    return found;
}

// Builds the exact log line for one "AI Art Suite" acquisition, for example Acquire(19, "0") gives
// {"call":"AcquireSuite","name":"AI Art Suite","version":19,"result":"0"}.
std::string Acquire(int version, const char* result)
{
    std::ostringstream line;
    line << R"({"call":"AcquireSuite","name":"AI Art Suite","version":)" << version
         << R"(,"result":")" << result << R"("})";
    return line.str();
}

TEST(PluginMainSim, ArtSuiteOfferedOnlyInVersion19IsFoundAtTheThirdTry)
{
    // Only version 19 is offered, so 21 and 20 are logged with "S!FD" and 19 with "0". Nothing
    // further is tried after that success.
    const auto lines = RunScenario("art19", "offer-suite \"AI Art Suite\" 19\nstartup\nshutdown\n");
    EXPECT_EQ(
        Matching(lines, R"("call":"AcquireSuite","name":"AI Art Suite")"),
        (std::vector<std::string>{Acquire(21, "S!FD"), Acquire(20, "S!FD"), Acquire(19, "0")}));
    // Startup must be logged exactly once, and at least one of those lines must carry result 0.
    EXPECT_EQ(Matching(lines, R"("selector":"Startup")").size(), 1u);
    EXPECT_NE(Matching(lines, R"("selector":"Startup","result":"0")").size(), 0u);
}

TEST(PluginMainSim, ArtSuiteOfferedOnlyThreeVersionsAboveFailsTheStartup)
{
    // With only 24 offered, the tries run 21 down to 18 and then 22 and 23. Version 24 is never
    // asked for, so all six fail.
    const auto lines = RunScenario("art24", "offer-suite \"AI Art Suite\" 24\nstartup\n");
    EXPECT_EQ(
        Matching(lines, R"("call":"AcquireSuite","name":"AI Art Suite")"),
        (std::vector<std::string>{Acquire(21, "S!FD"), Acquire(20, "S!FD"), Acquire(19, "S!FD"),
                                  Acquire(18, "S!FD"), Acquire(22, "S!FD"), Acquire(23, "S!FD")}));
    // The failed startup returns the last try's code.
    EXPECT_EQ(Matching(lines, R"("selector":"Startup","result":"S!FD")").size(), 1u);
    // Everything obtained before the missing suite was handed back.
    EXPECT_EQ(Matching(lines, R"("call":"AcquireSuite")").size() - 6,
              Matching(lines, R"("call":"ReleaseSuite")").size());
}

#else

// Keeps the suite reporting one skipped test when the harness path is not defined at build time.
TEST(PluginMainSim, NeedsTheHarness) { GTEST_SKIP() << "sorvane-sim is not built"; }

#endif

}  // namespace
