// The worked examples of docs/writing-scenarios.md played by sorvane-sim with the real plug-in, so
// that the page stays true: each block marked "scenario" runs in a folder of its own and exits
// with status 0, and what it gives back (the messages the panels got, then the alerts) is the
// block marked "replies" after it, line for line.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "hostsim/Json.h"
#include "support/DataFiles.h"
#include "support/SimRun.h"

namespace fs = std::filesystem;

namespace {

struct WorkedExample {
    std::string scenario;
    std::vector<std::string> replies;
};

// The fenced block with this info string that starts at or after `from`; empty when none.
std::string Block(const std::string& page, const std::string& info, std::size_t* from)
{
    const std::string open = "```" + info + "\n";
    const std::size_t start = page.find(open, *from);
    if (start == std::string::npos) return {};
    const std::size_t body = start + open.size();
    const std::size_t end = page.find("```", body);
    if (end == std::string::npos) return {};
    *from = end + 3;
    return page.substr(body, end - body);
}

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t from = 0;
    for (std::size_t end; (end = text.find('\n', from)) != std::string::npos; from = end + 1)
        lines.push_back(text.substr(from, end - from));
    return lines;
}

std::vector<WorkedExample> WorkedExamples()
{
    const std::string page =
        testsupport::ReadFileText(fs::path(SORVANE_SOURCE_DIR) / "docs/writing-scenarios.md");
    std::vector<WorkedExample> examples;
    std::size_t from = 0;
    for (;;) {
        WorkedExample example;
        example.scenario = Block(page, "scenario", &from);
        if (example.scenario.empty()) break;
        example.replies = Lines(Block(page, "replies", &from));
        examples.push_back(example);
    }
    return examples;
}

// The replies of a run as the page writes them.
std::vector<std::string> Replies(const hostsim::Json& state)
{
    std::vector<std::string> replies;
    const std::string prefix = "com.adobe.illustrator.SorvaneUI.";
    for (const hostsim::Json& event : state["panelEvents"]) {
        const hostsim::Json& message = event["message"];
        if (!message.is_object() || !event["panel"].is_string()) continue;
        std::string line = event["panel"].get<std::string>().substr(prefix.size()) + " " +
                           message["messageType"].get<std::string>();
        if (message["messageType"] == "checkInputError") {
            for (const hostsim::Json& id : message["errorIDList"])
                line += " " + id.get<std::string>();
        }
        replies.push_back(line);
    }
    for (const hostsim::Json& alert : state["alerts"]) {
        const std::string text = alert.get<std::string>();
        replies.push_back("alert " + text.substr(0, text.find('\n')));
    }
    return replies;
}

// The scenario with a "reload" line before its first menu or panel line: the host reloads the
// plug-in between its start and the user's first input.
std::string WithReloadBeforeTheFirstInput(const std::string& scenario)
{
    std::string out;
    bool reloaded = false;
    for (const std::string& line : Lines(scenario)) {
        if (!reloaded && (line.starts_with("menu ") || line.starts_with("panel "))) {
            out += "reload\n";
            reloaded = true;
        }
        out += line + "\n";
    }
    return out;
}

// Plays the scenario in a folder of its own; the replies of its run.
std::vector<std::string> PlayedReplies(const std::string& scenario, const std::string& name)
{
    const fs::path dir = fs::temp_directory_path() /
                         ("sorvane-scenario-docs-" + std::to_string(::getpid()) + "-" + name);
    fs::remove_all(dir);
    fs::create_directories(dir / "appdata");
    std::ofstream(dir / "worked.scn") << scenario;
    EXPECT_EQ(testsupport::RunSimWithPlugin(dir, "--appdata appdata worked.scn"), 0)
        << testsupport::ReadFileText(dir / "err.txt");
    const auto state = hostsim::ParseJson(testsupport::ReadFileText(dir / "worked.json"));
    EXPECT_TRUE(state.has_value());
    std::vector<std::string> replies = state ? Replies(*state) : std::vector<std::string>{};
    fs::remove_all(dir);
    return replies;
}

TEST(ScenarioDocs, WorkedExamplesGiveTheRepliesThePageShows)
{
    const std::vector<WorkedExample> examples = WorkedExamples();
    ASSERT_EQ(examples.size(), 4u)
        << "the command panel's two examples, the piecewise and setting panels' examples";
    for (std::size_t k = 0; k < examples.size(); ++k) {
        SCOPED_TRACE(examples[k].scenario);
        EXPECT_EQ(PlayedReplies(examples[k].scenario, std::to_string(k)), examples[k].replies);
    }
}

// A reload of the plug-in keeps what the panels were given and their start values (the
// piecewise ratio among them): every worked example gives the same replies when the host
// reloads the plug-in before the first input.
TEST(ScenarioDocs, WorkedExamplesGiveTheSameRepliesAfterAReload)
{
    const std::vector<WorkedExample> examples = WorkedExamples();
    ASSERT_FALSE(examples.empty());
    for (std::size_t k = 0; k < examples.size(); ++k) {
        const std::string scenario = WithReloadBeforeTheFirstInput(examples[k].scenario);
        SCOPED_TRACE(scenario);
        ASSERT_NE(scenario.find("reload\n"), std::string::npos);
        EXPECT_EQ(PlayedReplies(scenario, "reload-" + std::to_string(k)), examples[k].replies);
    }
}

}  // namespace
