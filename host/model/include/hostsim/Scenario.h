#pragma once
// The scenario language of sorvane-sim: one command per line, "#" starts a comment, tokens are
// separated by blanks and may be double-quoted ("AI Art Suite"; \" and \\ inside quotes).
// The commands are the table ScenarioRunner::Commands(), described in docs/scenarios.md. A bad
// line stops the run with its line number and a message.
//
// While the plug-in runs a modal dialog, the dialog's loop takes the following "ui" lines as its
// input; the first other line ends the dialog as Esc does (reported on standard error) and runs
// once the dialog is gone.

#include <cstddef>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "hostsim/HostApp.h"
#include "platform/Types.h"

namespace hostsim {

struct ScenarioOptions {
    // Loads the plug-in module at the first "startup" line; returns its entry or null with a
    // message. Without a loader "startup" is an error.
    std::function<PluginMainFunction(std::string* error)> loadPlugin;
    // Folder that relative FILE paths are taken from; empty: the current folder.
    std::string baseFolder;
    // The program that install-legacy-latex runs with the user's application-data folder (a
    // folder of this machine); empty: the line is an error.
    std::string legacyLatexInstaller;
};

struct ScenarioResult {
    bool ok = true;
    int line = 0;         // the failing line, 1-based
    std::string message;  // "NAME:LINE: what went wrong"
};

// Splits a line into tokens (comments removed). false with a message for an unterminated quote.
bool TokenizeScenarioLine(std::string_view line, std::vector<std::string>* tokens,
                          std::string* error);

class ScenarioRunner;

// One command of the scenario language: its name, how many arguments it takes, its usage line
// (the form docs/scenarios.md lists it in) and the runner's handler. A handler gets the whole
// line (the name first) and answers false with a message in *error. Several rows of one name
// ("ui") are told apart by the second word of their usage.
struct ScenarioCommand {
    static constexpr std::size_t kMany = ~std::size_t{0};
    std::string_view name;
    std::size_t minArgs = 0;
    std::size_t maxArgs = 0;  // kMany: no upper bound
    std::string_view usage;
    bool (ScenarioRunner::*run)(const std::vector<std::string>& line, std::string* error);
};

class ScenarioRunner {
public:
    ScenarioRunner(HostApp& host, ScenarioOptions options);
    // Runs every line of the text; name is used in messages (the scenario file's name).
    ScenarioResult Run(std::string_view text, std::string_view name);

    // Every command, in the order docs/scenarios.md describes them.
    static std::span<const ScenarioCommand> Commands();

private:
    // One command; false with a message in *error.
    bool Execute(const std::vector<std::string>& t, std::string* error);
    // The input of a modal dialog's loop: runs the next line when it is a "ui" line; false when
    // the next line is another command, the scenario has ended or a line failed.
    bool ModalStep(platform::WindowHandle dialog);
    bool RequirePlugin(const std::string& command, std::string* error) const;
    bool RequireDocument(const std::string& command, std::string* error) const;
    std::string PathOf(const std::string& file) const;
    // Writes the file, making the folders its path names; false with a message.
    bool WriteFile(const std::string& file, const std::string& text, std::string* error) const;

    // The handlers of the commands.
    bool OfferSuite(const std::vector<std::string>& t, std::string* error);
    bool RefuseSuite(const std::vector<std::string>& t, std::string* error);
    bool Fonts(const std::vector<std::string>& t, std::string* error);
    bool NewDocument(const std::vector<std::string>& t, std::string* error);
    bool View(const std::vector<std::string>& t, std::string* error);
    bool Layer(const std::vector<std::string>& t, std::string* error);
    bool Symbols(const std::vector<std::string>& t, std::string* error);
    bool HostWindow(const std::vector<std::string>& t, std::string* error);
    bool File(const std::vector<std::string>& t, std::string* error);
    bool InstallLegacyLatex(const std::vector<std::string>& t, std::string* error);
    bool Startup(const std::vector<std::string>& t, std::string* error);
    bool Access(const std::vector<std::string>& t, std::string* error);
    bool Path(const std::vector<std::string>& t, std::string* error);
    bool Text(const std::vector<std::string>& t, std::string* error);
    bool Combine(const std::vector<std::string>& t, std::string* error);
    bool Select(const std::vector<std::string>& t, std::string* error);
    bool Tool(const std::vector<std::string>& t, std::string* error);
    bool Cursor(const std::vector<std::string>& t, std::string* error);
    bool DeselectTool(const std::vector<std::string>& t, std::string* error);
    bool Annotate(const std::vector<std::string>& t, std::string* error);
    bool ToolParam(const std::vector<std::string>& t, std::string* error);
    bool Menu(const std::vector<std::string>& t, std::string* error);
    bool Notify(const std::vector<std::string>& t, std::string* error);
    bool Panel(const std::vector<std::string>& t, std::string* error);
    bool AnswerDialog(const std::vector<std::string>& t, std::string* error);
    bool RefusePlugPlug(const std::vector<std::string>& t, std::string* error);
    bool UiTheme(const std::vector<std::string>& t, std::string* error);
    // Folders and the clipboard of the stand-in system (ScenarioFiles.cpp).
    bool Mount(const std::vector<std::string>& t, std::string* error);
    bool ReadOnly(const std::vector<std::string>& t, std::string* error);
    bool ClipboardFault(const std::vector<std::string>& t, std::string* error);

    // The panel bridge library at start-up: registered with every function but those left out,
    // unless it is left out whole.
    void RegisterPanelBridge() const;
    // Reads every message the plug-in sent its panels since the last check as a panel does;
    // false with a message naming the first one that is not valid JSON.
    bool CheckPanelMessages(std::string* error);
    bool Save(const std::vector<std::string>& t, std::string* error);
    // The native windows (ScenarioUi.cpp).
    bool Ui(const std::vector<std::string>& t, std::string* error);
    bool SaveWindow(const std::vector<std::string>& t, std::string* error);
    bool Flyout(const std::vector<std::string>& t, std::string* error);
    // Writes the window's picture as PNG, making the folders of the path.
    bool WritePng(platform::WindowHandle window, const std::string& file, std::string* error) const;

    HostApp& host_;
    ScenarioOptions options_;
    bool started_ = false;
    bool panelBridgeLeftOut_ = false;
    std::vector<std::string> panelBridgeFunctionsLeftOut_;
    std::size_t panelMessagesChecked_ = 0;
    // The lines of the run and the next one to run.
    std::string name_;
    std::vector<std::string> lines_;
    std::size_t next_ = 0;
    // A line that failed inside a modal dialog: the run stops with it once the plug-in's call
    // returns.
    std::string modalError_;
    int modalErrorLine_ = 0;
    // The window "ui" lines act on outside dialogs, and the innermost running dialog.
    platform::WindowHandle uiWindow_ = nullptr;
    platform::WindowHandle modalDialog_ = nullptr;
};

}  // namespace hostsim
