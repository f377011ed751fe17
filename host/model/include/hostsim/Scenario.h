#pragma once
// The scenario language of sorvane-sim: one command per line, "#" starts a comment, tokens are
// separated by blanks and may be double-quoted ("AI Art Suite"; \" and \\ inside quotes).
// The commands are described in docs/scenarios.md. A bad line stops the run with its line
// number and a message.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "hostsim/HostApp.h"

namespace hostsim {

struct ScenarioOptions {
    // Loads the plug-in module at the first "startup" line; returns its entry or null with a
    // message. Without a loader "startup" is an error.
    std::function<PluginMainFunction(std::string* error)> loadPlugin;
    // Folder that relative FILE paths are taken from; empty: the current folder.
    std::string baseFolder;
};

struct ScenarioResult {
    bool ok = true;
    int line = 0;         // the failing line, 1-based
    std::string message;  // "NAME:LINE: what went wrong"
};

// Splits a line into tokens (comments removed). false with a message for an unterminated quote.
bool TokenizeScenarioLine(std::string_view line, std::vector<std::string>* tokens,
                          std::string* error);

class ScenarioRunner {
public:
    ScenarioRunner(HostApp& host, ScenarioOptions options);
    // Runs every line of the text; name is used in messages (the scenario file's name).
    ScenarioResult Run(std::string_view text, std::string_view name);

private:
    // One command; false with a message in *error.
    bool Execute(const std::vector<std::string>& t, std::string* error);
    bool RequirePlugin(const std::string& command, std::string* error) const;
    bool RequireDocument(const std::string& command, std::string* error) const;
    std::string PathOf(const std::string& file) const;
    bool WriteFile(const std::string& file, const std::string& text, std::string* error) const;

    HostApp& host_;
    ScenarioOptions options_;
    bool started_ = false;
};

}  // namespace hostsim
