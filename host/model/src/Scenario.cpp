/*
 * Runs a text scenario against a HostApp. Run splits the text into lines and tokenizes each;
 * Execute finds the command's row in a static table, checks its argument count and calls the
 * member function listed there, and panel messages are checked afterwards. While a line runs, any
 * dialog the host opens calls back into ModalStep, which consumes the following 'ui' lines from
 * the same position next_, so Run resumes after them. Commands depend on order: suites are offered
 * or refused before startup, plug-in commands need a successful startup and artwork commands a
 * document. The first failing line stops the run with a "name:line: message" result.
 */
#include "hostsim/Scenario.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <utility>

#include "hostsim/DocumentWriter.h"
#include "hostsim/SymbolLibrary.h"
#include "platform/CodePage.h"
#include "platform/Control.h"
#include "platform/Dialogs.h"
#include "platform/Environment.h"
#include "platform/Files.h"
#include "platform/Windows.h"

#include <spawn.h>
#include <sys/wait.h>

// Passed to posix_spawn so the installer inherits this process's environment.
extern char** environ;

namespace hostsim {

bool TokenizeScenarioLine(std::string_view line, std::vector<std::string>* tokens,
                          std::string* error)
{
    return platform::SplitQuotedLine(line, tokens, error);
}

namespace {

// The whole string must be one finite number: "1.5" passes, while "1.5x", "" and "inf" fail.
bool ParseDouble(const std::string& s, double* v)
{
    if (s.empty()) return false;
    char* end = nullptr;
    *v = std::strtod(s.c_str(), &end);
    return end == s.c_str() + s.size() && std::isfinite(*v);
}

// The whole string must be a base-10 integer: "12" passes, "1.0" and "12 " fail.
bool ParseInt(const std::string& s, long long* v)
{
    if (s.empty()) return false;
    char* end = nullptr;
    *v = std::strtoll(s.c_str(), &end, 10);
    return end == s.c_str() + s.size();
}

// "A,B,C" into exactly n numbers.
bool ParseNumbers(const std::string& s, std::size_t n, std::vector<double>* out)
{
    out->clear();
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = s.find(',', start);
        double v;
        // Every field between commas must be a number, so "1,,2" and "1,2," fail; the count is
        // compared only after all fields parse, so "1,2,3" with n = 2 fails.
        if (!ParseDouble(
                s.substr(start, comma == std::string::npos ? std::string::npos : comma - start),
                &v))
            return false;
        out->push_back(v);
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return out->size() == n;
}

// PAINT: none, C,M,Y,K (process), gray:G (1 = black) or rgb:R,G,B (0 ... 1 each); *on says
// whether it paints.
bool ParsePaint(const std::string& v, Color* c, bool* on)
{
    std::vector<double> n;
    if (v == "none") {
        *on = false;
        return true;
    }
    // rfind(prefix, 0) == 0 is a prefix test. "gray:0.5" takes one number, "rgb:1,0,0" three,
    // anything else four process values; on false, *c and *on are left as they were.
    if (v.rfind("gray:", 0) == 0) {
        if (!ParseNumbers(v.substr(5), 1, &n)) return false;
        *c = GrayColor(n[0]);
    } else if (v.rfind("rgb:", 0) == 0) {
        if (!ParseNumbers(v.substr(4), 3, &n)) return false;
        *c = ThreeColor(n[0], n[1], n[2]);
    } else {
        if (!ParseNumbers(v, 4, &n)) return false;
        *c = ProcessColor(n[0], n[1], n[2], n[3]);
    }
    *on = true;
    return true;
}

bool ParseModifiers(const std::vector<std::string>& t, std::size_t from, std::uint32_t* mods,
                    std::string* error)
{
    *mods = 0;
    // *mods starts at 0 and collects each named bit, so a repeated word changes nothing.
    for (std::size_t i = from; i < t.size(); ++i) {
        if (t[i] == "alt")
            *mods |= kModifierOption;
        else if (t[i] == "shift")
            *mods |= kModifierShift;
        else if (t[i] == "cmd")
            *mods |= kModifierCommand;
        else {
            *error = "unknown modifier '" + t[i] + "' (alt, shift or cmd)";
            return false;
        }
    }
    return true;
}

bool ParsePoint(const std::vector<std::string>& t, std::size_t at, ArtworkPoint* p,
                std::string* error)
{
    // The size is checked first, so a missing Y is an error rather than a read past the tokens.
    if (t.size() < at + 2 || !ParseDouble(t[at], &p->x) || !ParseDouble(t[at + 1], &p->y)) {
        *error = t[0] + " needs the point as two numbers X Y";
        return false;
    }
    return true;
}

}  // namespace

ScenarioRunner::ScenarioRunner(HostApp& host, ScenarioOptions options)
    : host_(host), options_(std::move(options))
{}

ScenarioResult ScenarioRunner::Run(std::string_view text, std::string_view name)
{
    name_ = name;
    lines_.clear();
    // Allowing pos to reach text.size() makes text that ends in '\n' yield a final empty line, and
    // empty text yield one empty line.
    for (std::size_t pos = 0; pos <= text.size();) {
        const std::size_t nl = std::min(text.find('\n', pos), text.size());
        lines_.emplace_back(text.substr(pos, nl - pos));
        pos = nl + 1;
    }
    next_ = 0;
    modalError_.clear();
    modalErrorLine_ = 0;
    // Installed for this run only and removed before returning, so dialogs the host opens during a
    // line take their input from the lines after it.
    platform::control::SetModalInput(
        [this](platform::WindowHandle dialog) { return ModalStep(dialog); });
    ScenarioResult result;
    while (next_ < lines_.size()) {
        // next_ advances before the line runs, so a dialog this line opens starts reading at the
        // following line; lineNo is 1-based.
        const int lineNo = static_cast<int>(++next_);
        std::vector<std::string> tokens;
        std::string error;
        bool ok = TokenizeScenarioLine(lines_[next_ - 1], &tokens, &error);
        // Execute reads t[0], so empty token lists are skipped; panel messages are checked only
        // when the command itself succeeded.
        if (ok && !tokens.empty()) ok = Execute(tokens, &error) && CheckPanelMessages(&error);
        if (!modalError_.empty() || !ok) {
            // A line that failed inside a dialog is the one to report.
            const bool inDialog = !modalError_.empty();
            result.ok = false;
            result.line = inDialog ? modalErrorLine_ : lineNo;
            result.message = std::string(name) + ":" + std::to_string(result.line) + ": " +
                             (inDialog ? modalError_ : error);
            break;
        }
    }
    platform::control::SetModalInput(nullptr);
    return result;
}

bool ScenarioRunner::ModalStep(platform::WindowHandle dialog)
{
    // Returning false ends the dialog as Esc would. Once a dialog error is recorded, every later
    // request returns false at once, so open dialogs close and Run reports that error.
    if (!modalError_.empty()) return false;
    const std::string title = platform::GetWindowTitle(dialog);
    while (next_ < lines_.size()) {
        const int lineNo = static_cast<int>(next_ + 1);
        const std::string where = name_ + ":" + std::to_string(lineNo) + ": ";
        std::vector<std::string> tokens;
        std::string error;
        // A line that cannot be tokenized is consumed and charged to itself; Run reports it
        // through modalError_.
        if (!TokenizeScenarioLine(lines_[next_], &tokens, &error)) {
            ++next_;
            modalErrorLine_ = lineNo;
            modalError_ = error;
            return false;
        }
        // Blank lines inside a dialog are consumed and skipped.
        if (tokens.empty()) {
            ++next_;
            continue;
        }
        // Any other command is not consumed: the dialog ends, and Run executes that line after it
        // closes.
        if (tokens[0] != "ui") {
            std::cerr << where << "'" << tokens[0] << "' ends the dialog '" << title
                      << "' as Esc does\n";
            return false;
        }
        ++next_;
        // modalDialog_ is the dialog a ui line acts on; the outer value is restored so a nested
        // dialog's lines leave the outer dialog's target as it was.
        const platform::WindowHandle outer = std::exchange(modalDialog_, dialog);
        const bool ok = Execute(tokens, &error);
        modalDialog_ = outer;
        // An error already recorded by a dialog nested inside this line is kept, since it names
        // the line that actually failed.
        if (!ok && modalError_.empty()) {
            modalErrorLine_ = lineNo;
            modalError_ = error;
        }
        return ok;
    }
    std::cerr << name_ << ": the scenario ends while the dialog '" << title
              << "' is open; it ends as Esc does\n";
    return false;
}

bool ScenarioRunner::RequirePlugin(const std::string& command, std::string* error) const
{
    // The start-up failure is checked first so its result reaches the message; otherwise both a
    // startup line and an attached plug-in are required.
    if (started_ && host_.StartupFailed()) {
        *error = command + ": the plug-in's start-up failed with " +
                 ResultText(host_.StartupResult()) + ", so the host sends it nothing more";
        return false;
    }
    if (started_ && host_.HasPlugin()) return true;
    *error = command + " needs the plug-in: add a startup line before it";
    return false;
}

bool ScenarioRunner::RequireDocument(const std::string& command, std::string* error) const
{
    if (host_.CurrentDocument() != nullptr) return true;
    *error = command + " needs a document: add a 'document new W H' line before it";
    return false;
}

std::string ScenarioRunner::PathOf(const std::string& file) const
{
    // Paths that start with '/' are used as given, and so are all paths when no base folder is
    // set; base "out" and "a.svg" give "out/a.svg".
    if (options_.baseFolder.empty() || (!file.empty() && file[0] == '/')) return file;
    return options_.baseFolder + "/" + file;
}

bool ScenarioRunner::WriteFile(const std::string& file, const std::string& text,
                               std::string* error) const
{
    const std::filesystem::path path = PathOf(file);
    std::error_code ec;
    // Missing parent folders are created; an error there is ignored and shows up as a failed
    // write.
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
    std::ofstream out(path, std::ios::binary);
    out << text;
    out.close();
    // Checked after close, so an error while flushing also counts.
    if (!out) {
        *error = "cannot write " + file;
        return false;
    }
    return true;
}

std::span<const ScenarioCommand> ScenarioRunner::Commands()
{
    using R = ScenarioRunner;
    constexpr std::size_t kMany = ScenarioCommand::kMany;
    // minArgs and maxArgs count the words after the command name, including the sub-command word
    // of the ui rows; kMany marks rows that take a list. Several names share one handler, which
    // tells them apart by t[0].
    static const ScenarioCommand commands[] = {
        {"offer-suite", 2, kMany, "offer-suite NAME VERSION...", &R::OfferSuite},
        {"refuse-suite", 1, 1, "refuse-suite NAME", &R::RefuseSuite},
        {"fonts", 0, kMany, "fonts NAME...", &R::Fonts},
        {"document", 3, 5, "document new W H [name=NAME] [file=WINPATH]", &R::NewDocument},
        {"view", 3, 3, "view CX CY ZOOM", &R::View},
        {"layer", 1, 3, "layer NAME [locked] [hidden]", &R::Layer},
        {"symbols", 1, 1, "symbols FILE", &R::Symbols},
        {"host-window", 2, 2, "host-window CLASS TITLE", &R::HostWindow},
        {"file", 1, kMany, "file WINDOWS-PATH LINE...", &R::File},
        {"mount", 2, 2, "mount WINPATH DIR", &R::Mount},
        {"read-only", 1, 2, "read-only WINPATH [off]", &R::ReadOnly},
        {"clipboard-fault", 1, 1, "clipboard-fault none/open/set", &R::ClipboardFault},
        {"refuse-plugplug", 0, kMany, "refuse-plugplug [FUNCTION...]", &R::RefusePlugPlug},
        {"ui-theme", 1, 1, "ui-theme light/dark", &R::UiTheme},
        {"install-legacy-latex", 0, 0, "install-legacy-latex", &R::InstallLegacyLatex},
        {"startup", 0, 0, "startup", &R::Startup},
        {"shutdown", 0, 0, "shutdown", &R::Access},
        {"reload", 0, 0, "reload", &R::Access},
        {"unload", 0, 0, "unload", &R::Access},
        {"path", 0, kMany,
         "path X,Y X,Y ... [closed] [stroke=PAINT] [fill=PAINT] [width=W] [dash=D,G] [selected]",
         &R::Path},
        {"curve", 0, kMany, "curve AX,AY,IX,IY,OX,OY ... [options]", &R::Path},
        {"text", 3, kMany, "text X Y \"TEXT\" [chars=FIRST-LAST:PAINT]...", &R::Text},
        {"compound", 1, kMany, "compound ID...", &R::Combine},
        {"group", 1, kMany, "group ID...", &R::Combine},
        {"select", 1, kMany, "select none/all/ID...", &R::Select},
        {"tool", 1, 1, "tool TITLE/NUMBER", &R::Tool},
        {"move", 2, kMany, "move X Y [alt] [shift] [cmd]", &R::Cursor},
        {"click", 2, kMany, "click X Y [alt] [shift] [cmd]", &R::Cursor},
        {"deselect-tool", 0, 0, "deselect-tool", &R::DeselectTool},
        {"annotate", 0, 0, "annotate", &R::Annotate},
        {"tool-param", 3, 3, "tool-param number/check/option INDEX VALUE", &R::ToolParam},
        {"menu", 1, 1, "menu NAME", &R::Menu},
        {"notify", 1, 1, "notify TYPE", &R::Notify},
        {"panel", 1, kMany, "panel EXTENSION-ID KEY=VALUE/KEY@=FILE.../TEXT", &R::Panel},
        {"answer-dialog", 1, 1, "answer-dialog PATH/cancel", &R::AnswerDialog},
        {"save-json", 1, 1, "save-json FILE", &R::Save},
        {"save-svg", 1, 1, "save-svg FILE", &R::Save},
        {"save-preview", 1, 1, "save-preview FILE", &R::Save},
        {"save-log", 1, 1, "save-log FILE", &R::Save},
        {"save-window", 2, 2, "save-window TITLE FILE.png", &R::SaveWindow},
        {"flyout", 2, 2, "flyout PANEL-ID ITEM", &R::Flyout},
        {"ui", 2, 2, "ui window TITLE", &R::Ui},
        {"ui", 2, 2, "ui click ID", &R::Ui},
        {"ui", 2, 2, "ui hover ID/X,Y", &R::Ui},
        {"ui", 2, 2, "ui type TEXT", &R::Ui},
        {"ui", 2, 4, "ui key NAME [shift] [ctrl]", &R::Ui},
        {"ui", 3, 3, "ui select ID N", &R::Ui},
        {"ui", 2, 2, "ui wait MS", &R::Ui},
        {"ui", 1, 1, "ui settle", &R::Ui},
        {"ui", 2, 2, "ui save-window FILE.png", &R::Ui},
    };
    return commands;
}

bool ScenarioRunner::Execute(const std::vector<std::string>& t, std::string* error)
{
    // A name with several rows picks its row by the second word of the usage.
    std::string usages;
    // The first pass counts the rows with this name and gathers their usages for the error text.
    std::size_t rows = 0;
    for (const ScenarioCommand& c : Commands()) {
        if (t[0] != c.name) continue;
        ++rows;
        usages += (usages.empty() ? "" : " / ") + std::string(c.usage);
    }
    for (const ScenarioCommand& c : Commands()) {
        if (t[0] != c.name) continue;
        if (rows > 1) {
            const std::size_t word = c.name.size() + 1;
            // The sub-command is the usage word after the name: "key" for "ui key NAME [shift]
            // [ctrl]". For "ui settle" find returns npos, so substr takes the rest, "settle".
            const std::string_view sub = c.usage.substr(word, c.usage.find(' ', word) - word);
            // A line whose second word matches none of the rows falls through to the combined
            // usage message.
            if (t.size() < 2 || t[1] != sub) continue;
        }
        const std::size_t args = t.size() - 1;
        if (args < c.minArgs || args > c.maxArgs) {
            *error = "usage: " + std::string(c.usage);
            return false;
        }
        // Calls the row's handler through its member pointer on this runner.
        return (this->*c.run)(t, error);
    }
    *error = rows > 0 ? "usage: " + usages : "unknown command '" + t[0] + "'";
    return false;
}

bool ScenarioRunner::OfferSuite(const std::vector<std::string>& t, std::string* error)
{
    if (started_) {
        *error = "offer-suite must come before startup";
        return false;
    }
    std::vector<std::int32_t> versions;
    // The table guarantees at least one version; each must lie from -2147483647 to 2147483647.
    for (std::size_t i = 2; i < t.size(); ++i) {
        long long v;
        if (!ParseInt(t[i], &v) || v < -2147483647LL || v > 2147483647LL) {
            *error = "offer-suite: '" + t[i] + "' is not a version number";
            return false;
        }
        versions.push_back(static_cast<std::int32_t>(v));
    }
    host_.OfferSuite(t[1], versions);
    return true;
}

bool ScenarioRunner::RefuseSuite(const std::vector<std::string>& t, std::string* error)
{
    if (started_) {
        *error = "refuse-suite must come before startup";
        return false;
    }
    host_.RefuseSuite(t[1]);
    return true;
}

bool ScenarioRunner::Fonts(const std::vector<std::string>& t, std::string* error)
{
    std::vector<FontInfo> fonts;
    for (std::size_t i = 1; i < t.size(); ++i) {
        // NAME=FULL gives both names. Without '=', the full name is the PostScript name with '-'
        // turned into spaces, so "My-Font-Bold" becomes "My Font Bold". A line with no names
        // installs an empty list.
        const auto eq = t[i].find('=');
        FontInfo f;
        f.postScriptName = t[i].substr(0, eq);
        if (eq != std::string::npos) {
            f.fullName = t[i].substr(eq + 1);
        } else {
            f.fullName = f.postScriptName;
            for (char& c : f.fullName)
                if (c == '-') c = ' ';
        }
        if (f.postScriptName.empty()) {
            *error = "fonts: empty font name";
            return false;
        }
        fonts.push_back(f);
    }
    host_.SetFonts(std::move(fonts));
    return true;
}

bool ScenarioRunner::NewDocument(const std::vector<std::string>& t, std::string* error)
{
    double w, h;
    if (t[1] != "new" || !ParseDouble(t[2], &w) || !ParseDouble(t[3], &h) || w <= 0 || h <= 0) {
        *error = "usage: document new W H [name=NAME] [file=WINPATH] (positive numbers)";
        return false;
    }
    std::string name, file;
    // Options are name= and file=; a later one overrides an earlier one of the same kind.
    for (std::size_t i = 4; i < t.size(); ++i) {
        if (t[i].rfind("name=", 0) == 0) {
            name = t[i].substr(5);
        } else if (t[i].rfind("file=", 0) == 0) {
            file = t[i].substr(5);
        } else {
            *error = "document: unknown option '" + t[i] + "' (name=NAME or file=WINPATH)";
            return false;
        }
    }
    host_.NewDocument(w, h, name);
    // Set on the document the host reports current right after creating it; with no file= option
    // it is set to empty.
    host_.CurrentDocument()->filePath = file;
    return true;
}

bool ScenarioRunner::View(const std::vector<std::string>& t, std::string* error)
{
    double cx, cy, zoom;
    // Arguments are checked before the document, so a malformed line reports its usage first.
    if (!ParseDouble(t[1], &cx) || !ParseDouble(t[2], &cy) || !ParseDouble(t[3], &zoom) ||
        zoom <= 0) {
        *error = "usage: view CX CY ZOOM (ZOOM above 0)";
        return false;
    }
    if (!RequireDocument(t[0], error)) return false;
    host_.SetView(cx, cy, zoom);
    return true;
}

bool ScenarioRunner::Layer(const std::vector<std::string>& t, std::string* error)
{
    if (!RequireDocument(t[0], error)) return false;
    bool editable = true, visible = true;
    // Options after the name turn editing or visibility off; both may be given.
    for (std::size_t i = 2; i < t.size(); ++i) {
        if (t[i] == "locked")
            editable = false;
        else if (t[i] == "hidden")
            visible = false;
        else {
            *error = "layer: unknown option '" + t[i] + "'";
            return false;
        }
    }
    host_.AddLayer(t[1], editable, visible);
    return true;
}

bool ScenarioRunner::Symbols(const std::vector<std::string>& t, std::string* error)
{
    if (!RequireDocument(t[0], error)) return false;
    std::ifstream in(PathOf(t[1]), std::ios::binary);
    if (!in) {
        *error = "symbols: cannot read " + t[1];
        return false;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    // The whole file is read into memory and parsed in one go; an error gives the parser's offset
    // into the file.
    SymbolLibraryResult lib = ParseSymbolLibrary(ss.str());
    if (!lib.ok) {
        *error =
            "symbols: " + t[1] + ": " + lib.error + " (offset " + std::to_string(lib.offset) + ")";
        return false;
    }
    for (Symbol& s : lib.symbols) host_.AddSymbol(s.name, std::move(s.shapes), s.listed);
    return true;
}

bool ScenarioRunner::HostWindow(const std::vector<std::string>& t, std::string*)
{
    // The window gets a fixed 1920 by 1080 rectangle at the origin.
    platform::control::AddTopLevelWindow(t[1], t[2], {0, 0, 1920, 1080});
    return true;
}

bool ScenarioRunner::File(const std::vector<std::string>& t, std::string* error)
{
    const std::string& path = t[1];
    // The folders on the way, each made when it is missing.
    for (std::size_t cut = path.find('\\'); cut != std::string::npos;
         cut = path.find('\\', cut + 1)) {
        const std::string folder = path.substr(0, cut);
        // Prefixes of two characters or fewer, such as a drive "C:", are skipped: for
        // "C:\a\b\f.txt" the folders "C:\a" and "C:\a\b" are made.
        if (folder.size() > 2 && !platform::FolderExists(folder)) platform::CreateFolder(folder);
    }
    std::string text;
    // Each line argument is followed by a newline; with no lines the file is empty. The path is a
    // platform path and is not joined to the base folder.
    for (std::size_t i = 2; i < t.size(); ++i) text += t[i] + "\n";
    if (!platform::WriteWholeFile(path, text)) {
        *error = "file: cannot write " + path;
        return false;
    }
    return true;
}

bool ScenarioRunner::InstallLegacyLatex(const std::vector<std::string>& t, std::string* error)
{
    if (options_.legacyLatexInstaller.empty()) {
        *error = t[0] + ": this host has no installer of the legacy formula programs";
        return false;
    }
    // The installer receives, as its only argument, the local folder that the APPDATA value maps
    // to.
    const std::optional<std::string> appData = platform::GetEnvironmentVariable("APPDATA");
    const std::optional<std::filesystem::path> folder =
        appData ? platform::control::LocalPathFor(*appData) : std::nullopt;
    if (!folder) {
        *error = t[0] + ": the user's application-data folder (APPDATA) is not a mounted folder";
        return false;
    }
    std::string program = options_.legacyLatexInstaller;
    std::string argument = folder->string();
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t pid = 0;
    int status = 0;
    // posix_spawn does not search PATH, so the installer setting must be a path to the program.
    // The run blocks until it exits, and a death by signal counts as failure.
    if (::posix_spawn(&pid, argv[0], nullptr, nullptr, argv, environ) != 0 ||
        ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) {
        *error = t[0] + ": cannot run " + program;
        return false;
    }
    // 1: TeX Live is missing; the installer said so and installed nothing, which a scenario may
    // want to show (the formula menu item then tells the user).
    if (WEXITSTATUS(status) != 0 && WEXITSTATUS(status) != 1) {
        *error = t[0] + ": " + program + " failed";
        return false;
    }
    return true;
}

bool ScenarioRunner::Startup(const std::vector<std::string>&, std::string* error)
{
    if (started_) {
        *error = "startup was sent already";
        return false;
    }
    // The plug-in is loaded only when none is attached yet; loadPlugin gives its reason through
    // 'why'.
    if (!host_.HasPlugin()) {
        if (!options_.loadPlugin) {
            *error = "startup: no plug-in module to load";
            return false;
        }
        std::string why;
        PluginMainFunction entry = options_.loadPlugin(&why);
        if (entry == nullptr) {
            *error = "startup: " + why;
            return false;
        }
        host_.AttachPlugin(entry);
    }
    // started_ is set before the host's start-up, so a failed start-up is reported on later lines
    // by RequirePlugin through StartupFailed; a second startup line is refused either way.
    started_ = true;
    RegisterPanelBridge();
    host_.Startup();
    return true;
}

bool ScenarioRunner::Access(const std::vector<std::string>& t, std::string* error)
{
    const std::string& cmd = t[0];
    if (!RequirePlugin(cmd, error)) return false;
    // One handler serves shutdown, reload and unload; the command name picks the host call.
    if (cmd == "shutdown")
        host_.Shutdown();
    else if (cmd == "reload")
        host_.Reload();
    else
        host_.Unload();
    return true;
}

bool ScenarioRunner::Path(const std::vector<std::string>& t, std::string* error)
{
    const std::string& cmd = t[0];
    if (!RequireDocument(cmd, error)) return false;
    std::vector<PathSegment> segs;
    bool closed = false, selected = false;
    // Points, curve segments and options may come in any order. style starts from
    // DefaultPathStyle, and each option changes only its own part.
    PathStyle style = DefaultPathStyle();
    for (std::size_t i = 1; i < t.size(); ++i) {
        const std::string& a = t[i];
        std::vector<double> n;
        // D,G,...: one to six dash and gap lengths, not below 0 and not all 0.
        auto dashes = [&](const std::string& v, DashStyle* dash) {
            // ParseNumbers succeeds only for the count that equals the number of fields, so each
            // count up to kMaxDashCount is tried: "4,2" succeeds at count 2 and sets length 2 with
            // array {4, 2}.
            for (std::size_t count = 1; count <= kMaxDashCount; ++count) {
                if (!ParseNumbers(v, count, &n)) continue;
                if (std::any_of(n.begin(), n.end(), [](double d) { return d < 0; }) ||
                    std::all_of(n.begin(), n.end(), [](double d) { return d == 0; }))
                    return false;
                dash->length = static_cast<std::int16_t>(count);
                for (std::size_t k = 0; k < count; ++k) dash->array[k] = static_cast<float>(n[k]);
                return true;
            }
            return false;
        };
        if (a == "closed")
            closed = true;
        else if (a == "selected")
            selected = true;
        else if (a.rfind("stroke=", 0) == 0) {
            if (!ParsePaint(a.substr(7), &style.stroke.color, &style.strokePaint)) {
                *error = cmd +
                         ": stroke=C,M,Y,K, stroke=gray:G, stroke=rgb:R,G,B or stroke=none "
                         "expected, got '" +
                         a + "'";
                return false;
            }
        } else if (a.rfind("fill=", 0) == 0) {
            if (!ParsePaint(a.substr(5), &style.fill.color, &style.fillPaint)) {
                *error = cmd +
                         ": fill=C,M,Y,K, fill=gray:G, fill=rgb:R,G,B or fill=none expected, "
                         "got '" +
                         a + "'";
                return false;
            }
        } else if (a.rfind("dash=", 0) == 0) {
            if (!dashes(a.substr(5), &style.stroke.dash)) {
                *error =
                    cmd + ": dash=D,G expected (lengths not below 0, not all 0), got '" + a + "'";
                return false;
            }
        } else if (a.rfind("width=", 0) == 0) {
            if (!ParseDouble(a.substr(6), &style.stroke.width) || style.stroke.width < 0) {
                *error = cmd + ": width=W expected, got '" + a + "'";
                return false;
            }
        } else if (cmd == "path" && ParseNumbers(a, 2, &n)) {
            const ArtworkPoint p{n[0], n[1]};
            // A path point is a straight corner, with both handles on the anchor.
            segs.push_back({p, p, p, true});
        } else if (cmd == "curve" && ParseNumbers(a, 6, &n)) {
            // A curve segment's six numbers are the anchor, the in handle and the out handle, as
            // pairs in that order.
            segs.push_back({{n[0], n[1]}, {n[2], n[3]}, {n[4], n[5]}, false});
        } else {
            *error =
                cmd == "path"
                    ? "path: expected a point X,Y or an option, got '" + a + "'"
                    : "curve: expected a segment AX,AY,IX,IY,OX,OY or an option, got '" + a + "'";
            return false;
        }
    }
    // The table admits path and curve with no arguments, so a line of only options is caught here.
    if (segs.empty()) {
        *error = cmd + " needs at least one point";
        return false;
    }
    // More than 32767 segments are refused.
    if (segs.size() > 32767) {
        *error = cmd + ": too many points";
        return false;
    }
    host_.AddPath(segs, closed, style, selected);
    return true;
}

bool ScenarioRunner::Text(const std::vector<std::string>& t, std::string* error)
{
    if (!RequireDocument(t[0], error)) return false;
    ArtworkPoint p;
    if (!ParsePoint(t, 1, &p, error)) return false;
    // t[3] is the text, converted from UTF-8 to UTF-16; the character ranges below count its
    // UTF-16 units.
    const ArtHandle handle = host_.AddPointText(p, platform::Utf8ToUtf16(t[3]));
    Art* text = host_.FindArt(handle);
    // chars=FIRST-LAST:PAINT: characters FIRST to LAST (UTF-16 units from 0) get a fill of
    // their own.
    for (std::size_t i = 4; i < t.size(); ++i) {
        const std::string& a = t[i];
        const std::size_t dash = a.find('-');
        const std::size_t colon = a.find(':');
        long long first = 0, last = 0;
        Color fill;
        bool on = false;
        // A range is inclusive and must lie inside the text: "chars=0-2:gray:1" gives units 0, 1
        // and 2 a black fill, and a paint of none is refused. Ranges before a bad one stay
        // applied.
        if (a.rfind("chars=", 0) != 0 || dash == std::string::npos || colon == std::string::npos ||
            dash > colon || !ParseInt(a.substr(6, dash - 6), &first) ||
            !ParseInt(a.substr(dash + 1, colon - dash - 1), &last) ||
            !ParsePaint(a.substr(colon + 1), &fill, &on) || !on || first < 0 || last < first ||
            text == nullptr || static_cast<unsigned long long>(last) >= text->text.size()) {
            *error =
                "text: chars=FIRST-LAST:PAINT expected (characters of the text, a paint "
                "other than none), got '" +
                a + "'";
            return false;
        }
        for (long long k = first; k <= last; ++k)
            SetLocalFill(*text, static_cast<std::size_t>(k), fill);
    }
    return true;
}

bool ScenarioRunner::Combine(const std::vector<std::string>& t, std::string* error)
{
    const std::string& cmd = t[0];
    if (!RequireDocument(cmd, error)) return false;
    std::vector<ObjectId> ids;
    for (std::size_t i = 1; i < t.size(); ++i) {
        long long id;
        // Ids must be positive integers; the host's Combine returns 0 on failure and explains why.
        if (!ParseInt(t[i], &id) || id <= 0) {
            *error = cmd + ": '" + t[i] + "' is not an art id";
            return false;
        }
        ids.push_back(static_cast<ObjectId>(id));
    }
    std::string why;
    if (host_.Combine(cmd == "group" ? ArtKind::Group : ArtKind::Compound, ids, &why) == 0) {
        *error = cmd + ": " + why;
        return false;
    }
    return true;
}

bool ScenarioRunner::Select(const std::vector<std::string>& t, std::string* error)
{
    if (!RequireDocument(t[0], error)) return false;
    // none and all count only when alone. Otherwise every word must be the id of art in the
    // current document, and ids before a failing one stay selected.
    if (t[1] == "none" && t.size() == 2) {
        host_.SelectNone();
        return true;
    }
    if (t[1] == "all" && t.size() == 2) {
        host_.SelectAll();
        return true;
    }
    for (std::size_t i = 1; i < t.size(); ++i) {
        long long id;
        if (!ParseInt(t[i], &id) || id <= 0 || !host_.SelectById(static_cast<ObjectId>(id))) {
            *error = "select: no art with id '" + t[i] + "' in the current document";
            return false;
        }
    }
    return true;
}

bool ScenarioRunner::Tool(const std::vector<std::string>& t, std::string* error)
{
    if (!RequirePlugin(t[0], error)) return false;
    // A number is the host's tool number (registration order from 0), anything else a name.
    long long number;
    // Only whole numbers from 0 to 32767 are looked up as tool numbers; anything else, "-1"
    // included, is looked up as a name.
    ToolRecord* tool = ParseInt(t[1], &number) && number >= 0 && number <= 32767
                           ? host_.FindToolByNumber(static_cast<int>(number))
                           : host_.FindToolByName(t[1]);
    if (tool == nullptr) {
        *error = "tool: no registered tool '" + t[1] + "'";
        return false;
    }
    host_.SelectTool(tool->id);
    return true;
}

bool ScenarioRunner::Cursor(const std::vector<std::string>& t, std::string* error)
{
    const std::string& cmd = t[0];
    if (!RequirePlugin(cmd, error)) return false;
    ArtworkPoint p;
    std::uint32_t mods;
    // Modifiers start at the fourth word; selectedTool 0 means no tool is selected.
    if (!ParsePoint(t, 1, &p, error) || !ParseModifiers(t, 3, &mods, error)) return false;
    if (host_.selectedTool == 0) {
        *error = cmd + " needs a selected tool: add a 'tool' line before it";
        return false;
    }
    // move tracks the cursor and redraws annotations; click sends mouse down and up at the same
    // point with the same modifiers.
    if (cmd == "move") {
        host_.TrackCursor(p, mods);
        host_.DrawAnnotations();
    } else {
        host_.MouseDown(p, mods);
        host_.MouseUp(p, mods);
    }
    return true;
}

bool ScenarioRunner::Annotate(const std::vector<std::string>& t, std::string* error)
{
    if (!RequirePlugin(t[0], error)) return false;
    host_.DrawAnnotations();
    return true;
}

bool ScenarioRunner::DeselectTool(const std::vector<std::string>& t, std::string* error)
{
    if (!RequirePlugin(t[0], error)) return false;
    if (host_.selectedTool == 0) {
        *error = "deselect-tool: no tool is selected";
        return false;
    }
    host_.DeselectTool();
    return true;
}

bool ScenarioRunner::ToolParam(const std::vector<std::string>& t, std::string* error)
{
    if (!RequirePlugin(t[0], error)) return false;
    if (host_.selectedTool == 0) {
        *error = "tool-param needs a selected tool: add a 'tool' line before it";
        return false;
    }
    std::int32_t kind = 0;
    if (t[1] == "number") {
        kind = kToolParamNumber;
    } else if (t[1] == "check") {
        kind = kToolParamCheck;
    } else if (t[1] == "option") {
        kind = kToolParamOption;
    } else {
        *error = "tool-param: number, check or option expected, got '" + t[1] + "'";
        return false;
    }
    long long index = 0;
    long long value = 0;
    // INDEX must be 0 to 3. A check or option VALUE must be a whole number from 0 to 255, while a
    // number VALUE goes on unchecked.
    if (!ParseInt(t[2], &index) || index < 0 || index > 3) {
        *error = "tool-param: the INDEX is 0, 1, 2 or 3, got '" + t[2] + "'";
        return false;
    }
    if (kind != kToolParamNumber && (!ParseInt(t[3], &value) || value < 0 || value > 255)) {
        *error = "tool-param: a check or option VALUE is a whole number from 0, got '" + t[3] + "'";
        return false;
    }
    // The host receives VALUE as its original text for every kind.
    if (host_.ChangeToolParam(kind, static_cast<std::int32_t>(index), t[3]) != kNoErr) {
        *error =
            "tool-param: the plug-in refused the change (" + ResultText(host_.LastResult()) + ")";
        return false;
    }
    return true;
}

bool ScenarioRunner::Menu(const std::vector<std::string>& t, std::string* error)
{
    if (!RequirePlugin(t[0], error)) return false;
    MenuItemRecord* item = host_.FindMenuItemByName(t[1]);
    if (item == nullptr) {
        *error = "menu: no menu item named '" + t[1] + "'";
        return false;
    }
    // A disabled item is refused rather than sent to the host.
    if (!item->enabled) {
        *error = "menu: the item '" + t[1] + "' is disabled";
        return false;
    }
    host_.GoMenuItem(item->id);
    return true;
}

bool ScenarioRunner::Notify(const std::vector<std::string>& t, std::string* error)
{
    if (!RequirePlugin(t[0], error)) return false;
    host_.Notify(t[1]);
    return true;
}

bool ScenarioRunner::AnswerDialog(const std::vector<std::string>& t, std::string*)
{
    // Queued on the host in line order; 'cancel' queues an empty optional, any other word the path
    // itself. No plug-in or document is needed.
    host_.dialogAnswers.push_back(t[1] == "cancel" ? std::nullopt
                                                   : std::optional<std::string>(t[1]));
    return true;
}

bool ScenarioRunner::Save(const std::vector<std::string>& t, std::string* error)
{
    const std::string& cmd = t[0];
    std::string text;
    // Only save-svg needs a document. The JSON gets a trailing newline, and WriteFile places every
    // output relative to the base folder.
    if (cmd == "save-json")
        text = WriteStateJson(host_) + "\n";
    else if (cmd == "save-log")
        text = WriteLogLines(host_);
    else if (cmd == "save-preview")
        text = WritePreviewSvg(host_);
    else {
        if (!RequireDocument(cmd, error)) return false;
        text = WriteDocumentSvg(host_, *host_.CurrentDocument());
    }
    return WriteFile(t[1], text, error);
}

}  // namespace hostsim
