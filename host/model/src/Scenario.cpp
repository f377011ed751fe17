#include "hostsim/Scenario.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include "hostsim/DocumentWriter.h"
#include "hostsim/SymbolLibrary.h"
#include "platform/CodePage.h"
#include "platform/Control.h"

namespace hostsim {

bool TokenizeScenarioLine(std::string_view line, std::vector<std::string>* tokens,
                          std::string* error)
{
    tokens->clear();
    std::size_t i = 0;
    while (i < line.size()) {
        const char c = line[i];
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
            ++i;
            continue;
        }
        if (c == '#') break;
        std::string tok;
        if (c == '"') {
            ++i;
            bool closed = false;
            while (i < line.size()) {
                const char d = line[i++];
                if (d == '"') {
                    closed = true;
                    break;
                }
                if (d == '\\' && i < line.size() && (line[i] == '"' || line[i] == '\\')) {
                    tok += line[i++];
                    continue;
                }
                tok += d;
            }
            if (!closed) {
                *error = "unterminated quote";
                return false;
            }
        } else {
            while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r' &&
                   line[i] != '\n') {
                tok += line[i++];
            }
        }
        tokens->push_back(std::move(tok));
    }
    return true;
}

namespace {

bool ParseDouble(const std::string& s, double* v)
{
    if (s.empty()) return false;
    char* end = nullptr;
    *v = std::strtod(s.c_str(), &end);
    return end == s.c_str() + s.size() && std::isfinite(*v);
}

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

bool ParseModifiers(const std::vector<std::string>& t, std::size_t from, std::uint32_t* mods,
                    std::string* error)
{
    *mods = 0;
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
    ScenarioResult result;
    std::size_t pos = 0;
    int lineNo = 0;
    while (pos <= text.size()) {
        const std::size_t nl = text.find('\n', pos);
        const std::string_view line =
            text.substr(pos, nl == std::string_view::npos ? std::string_view::npos : nl - pos);
        ++lineNo;
        std::vector<std::string> tokens;
        std::string error;
        bool ok = TokenizeScenarioLine(line, &tokens, &error);
        if (ok && !tokens.empty()) ok = Execute(tokens, &error);
        if (!ok) {
            result.ok = false;
            result.line = lineNo;
            result.message = std::string(name) + ":" + std::to_string(lineNo) + ": " + error;
            return result;
        }
        if (nl == std::string_view::npos) break;
        pos = nl + 1;
    }
    return result;
}

bool ScenarioRunner::RequirePlugin(const std::string& command, std::string* error) const
{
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
    if (options_.baseFolder.empty() || (!file.empty() && file[0] == '/')) return file;
    return options_.baseFolder + "/" + file;
}

bool ScenarioRunner::WriteFile(const std::string& file, const std::string& text,
                               std::string* error) const
{
    const std::filesystem::path path = PathOf(file);
    std::error_code ec;
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
    std::ofstream out(path, std::ios::binary);
    out << text;
    out.close();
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
    static const ScenarioCommand commands[] = {
        {"offer-suite", 2, kMany, "offer-suite NAME VERSION...", &R::OfferSuite},
        {"refuse-suite", 1, 1, "refuse-suite NAME", &R::RefuseSuite},
        {"fonts", 0, kMany, "fonts NAME...", &R::Fonts},
        {"document", 3, 3, "document new W H", &R::NewDocument},
        {"view", 3, 3, "view CX CY ZOOM", &R::View},
        {"layer", 1, 3, "layer NAME [locked] [hidden]", &R::Layer},
        {"symbols", 1, 1, "symbols FILE", &R::Symbols},
        {"host-window", 2, 2, "host-window CLASS TITLE", &R::HostWindow},
        {"startup", 0, 0, "startup", &R::Startup},
        {"shutdown", 0, 0, "shutdown", &R::Access},
        {"reload", 0, 0, "reload", &R::Access},
        {"unload", 0, 0, "unload", &R::Access},
        {"path", 0, kMany,
         "path X,Y X,Y ... [closed] [stroke=C,M,Y,K] [fill=C,M,Y,K] [width=W] [selected]",
         &R::Path},
        {"curve", 0, kMany, "curve AX,AY,IX,IY,OX,OY ... [options]", &R::Path},
        {"select", 1, kMany, "select none/all/ID...", &R::Select},
        {"tool", 1, 1, "tool TITLE/NUMBER", &R::Tool},
        {"move", 2, kMany, "move X Y [alt] [shift] [cmd]", &R::Cursor},
        {"click", 2, kMany, "click X Y [alt] [shift] [cmd]", &R::Cursor},
        {"deselect-tool", 0, 0, "deselect-tool", &R::DeselectTool},
        {"menu", 1, 1, "menu NAME", &R::Menu},
        {"notify", 1, 1, "notify TYPE", &R::Notify},
        {"panel", 1, kMany, "panel EXTENSION-ID KEY=VALUE...", &R::Panel},
        {"answer-dialog", 1, 1, "answer-dialog PATH/cancel", &R::AnswerDialog},
        {"save-json", 1, 1, "save-json FILE", &R::Save},
        {"save-svg", 1, 1, "save-svg FILE", &R::Save},
        {"save-preview", 1, 1, "save-preview FILE", &R::Save},
        {"save-log", 1, 1, "save-log FILE", &R::Save},
    };
    return commands;
}

bool ScenarioRunner::Execute(const std::vector<std::string>& t, std::string* error)
{
    for (const ScenarioCommand& c : Commands()) {
        if (t[0] != c.name) continue;
        const std::size_t args = t.size() - 1;
        if (args < c.minArgs || args > c.maxArgs) {
            *error = "usage: " + std::string(c.usage);
            return false;
        }
        return (this->*c.run)(t, error);
    }
    *error = "unknown command '" + t[0] + "'";
    return false;
}

bool ScenarioRunner::OfferSuite(const std::vector<std::string>& t, std::string* error)
{
    if (started_) {
        *error = "offer-suite must come before startup";
        return false;
    }
    std::vector<std::int32_t> versions;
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
        *error = "usage: document new W H (positive numbers)";
        return false;
    }
    host_.NewDocument(w, h);
    return true;
}

bool ScenarioRunner::View(const std::vector<std::string>& t, std::string* error)
{
    double cx, cy, zoom;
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
    platform::control::AddTopLevelWindow(t[1], t[2], {0, 0, 1920, 1080});
    return true;
}

bool ScenarioRunner::Startup(const std::vector<std::string>&, std::string* error)
{
    if (started_) {
        *error = "startup was sent already";
        return false;
    }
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
    started_ = true;
    host_.Startup();
    return true;
}

bool ScenarioRunner::Access(const std::vector<std::string>& t, std::string* error)
{
    const std::string& cmd = t[0];
    if (!RequirePlugin(cmd, error)) return false;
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
    PathStyle style = DefaultPathStyle();
    for (std::size_t i = 1; i < t.size(); ++i) {
        const std::string& a = t[i];
        std::vector<double> n;
        auto color = [&](const std::string& v, Color* c, bool* on) {
            if (v == "none") {
                *on = false;
                return true;
            }
            if (!ParseNumbers(v, 4, &n)) return false;
            *c = ProcessColor(n[0], n[1], n[2], n[3]);
            *on = true;
            return true;
        };
        if (a == "closed")
            closed = true;
        else if (a == "selected")
            selected = true;
        else if (a.rfind("stroke=", 0) == 0) {
            if (!color(a.substr(7), &style.stroke.color, &style.strokePaint)) {
                *error = cmd + ": stroke=C,M,Y,K or stroke=none expected, got '" + a + "'";
                return false;
            }
        } else if (a.rfind("fill=", 0) == 0) {
            if (!color(a.substr(5), &style.fill.color, &style.fillPaint)) {
                *error = cmd + ": fill=C,M,Y,K or fill=none expected, got '" + a + "'";
                return false;
            }
        } else if (a.rfind("width=", 0) == 0) {
            if (!ParseDouble(a.substr(6), &style.stroke.width) || style.stroke.width < 0) {
                *error = cmd + ": width=W expected, got '" + a + "'";
                return false;
            }
        } else if (cmd == "path" && ParseNumbers(a, 2, &n)) {
            const ArtworkPoint p{n[0], n[1]};
            segs.push_back({p, p, p, true});
        } else if (cmd == "curve" && ParseNumbers(a, 6, &n)) {
            segs.push_back({{n[0], n[1]}, {n[2], n[3]}, {n[4], n[5]}, false});
        } else {
            *error =
                cmd == "path"
                    ? "path: expected a point X,Y or an option, got '" + a + "'"
                    : "curve: expected a segment AX,AY,IX,IY,OX,OY or an option, got '" + a + "'";
            return false;
        }
    }
    if (segs.empty()) {
        *error = cmd + " needs at least one point";
        return false;
    }
    if (segs.size() > 32767) {
        *error = cmd + ": too many points";
        return false;
    }
    host_.AddPath(segs, closed, style, selected);
    return true;
}

bool ScenarioRunner::Select(const std::vector<std::string>& t, std::string* error)
{
    if (!RequireDocument(t[0], error)) return false;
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
    if (!ParsePoint(t, 1, &p, error) || !ParseModifiers(t, 3, &mods, error)) return false;
    if (host_.selectedTool == 0) {
        *error = cmd + " needs a selected tool: add a 'tool' line before it";
        return false;
    }
    if (cmd == "move") {
        host_.TrackCursor(p, mods);
        host_.DrawAnnotations();
    } else {
        host_.MouseDown(p, mods);
        host_.MouseUp(p, mods);
    }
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

bool ScenarioRunner::Menu(const std::vector<std::string>& t, std::string* error)
{
    if (!RequirePlugin(t[0], error)) return false;
    MenuItemRecord* item = host_.FindMenuItemByName(t[1]);
    if (item == nullptr) {
        *error = "menu: no menu item named '" + t[1] + "'";
        return false;
    }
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

bool ScenarioRunner::Panel(const std::vector<std::string>&, std::string* error)
{
    *error =
        "panel: this host has no HTML panel event bridge yet, so panel events cannot be "
        "delivered";
    return false;
}

bool ScenarioRunner::AnswerDialog(const std::vector<std::string>& t, std::string*)
{
    host_.dialogAnswers.push_back(t[1] == "cancel" ? std::nullopt
                                                   : std::optional<std::string>(t[1]));
    return true;
}

bool ScenarioRunner::Save(const std::vector<std::string>& t, std::string* error)
{
    const std::string& cmd = t[0];
    std::string text;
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
