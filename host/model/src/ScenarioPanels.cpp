// The scenario commands around the plug-in's panels: the panel bridge library, the host's UI
// theme (which the host's panels are repainted in) and the events the HTML panels send; and the
// check of every message sent to them.

#include <algorithm>
#include <fstream>
#include <functional>
#include <sstream>

#include "hostsim/HtmlPanels.h"
#include "hostsim/Scenario.h"
#include "platform/PanelBridge.h"
#include "platform/Repaint.h"
#include "platform/Windows.h"

namespace hostsim {

namespace {

// The data of a panel event from the scenario's tokens after the extension id: one text without
// "=" as it is, or a "<key>K</key><value>V</value>" per KEY=VALUE (the value of KEY@=FILE read
// from the file), in order.
bool PanelEventData(const std::vector<std::string>& t,
                    const std::function<std::string(const std::string&)>& pathOf, std::string* data,
                    std::string* error)
{
    if (t.size() == 3 && t[2].find('=') == std::string::npos) {
        *data = t[2];
        return true;
    }
    for (std::size_t i = 2; i < t.size(); ++i) {
        const std::size_t eq = t[i].find('=');
        if (eq == std::string::npos) {
            *error = "panel: '" + t[i] +
                     "' is no KEY=VALUE or KEY@=FILE (a text without '=' is sent alone, as the "
                     "whole event)";
            return false;
        }
        std::string key = t[i].substr(0, eq);
        std::string value = t[i].substr(eq + 1);
        if (!key.empty() && key.back() == '@') {
            key.pop_back();
            std::ifstream in(pathOf(value), std::ios::binary);
            if (!in) {
                *error = "panel: cannot read " + value;
                return false;
            }
            std::stringstream text;
            text << in.rdbuf();
            value = text.str();
        }
        *data += "<key>" + key + "</key><value>" + value + "</value>";
    }
    return true;
}

// Asks the window and every window below it to repaint, backgrounds erased.
void RepaintWindowTree(platform::WindowHandle window)
{
    platform::InvalidateRect(window, nullptr, true);
    for (platform::WindowHandle child : platform::GetChildWindows(window)) RepaintWindowTree(child);
}

}  // namespace

bool ScenarioRunner::RefusePlugPlug(const std::vector<std::string>& t, std::string* error)
{
    if (started_) {
        *error = "refuse-plugplug must come before startup";
        return false;
    }
    const std::vector<std::string> known = platform::control::PanelBridgeFunctionNames();
    for (std::size_t i = 1; i < t.size(); ++i) {
        if (std::find(known.begin(), known.end(), t[i]) == known.end()) {
            std::string list;
            for (const std::string& name : known) list += (list.empty() ? "" : ", ") + name;
            *error = "refuse-plugplug: the panel bridge library has no function '" + t[i] +
                     "' (it has " + list + ")";
            return false;
        }
    }
    panelBridgeLeftOut_ = t.size() == 1;
    panelBridgeFunctionsLeftOut_.assign(t.begin() + 1, t.end());
    return true;
}

void ScenarioRunner::RegisterPanelBridge() const
{
    if (!panelBridgeLeftOut_)
        platform::control::RegisterPanelBridgeLibrary(panelBridgeFunctionsLeftOut_);
}

bool ScenarioRunner::UiTheme(const std::vector<std::string>& t, std::string* error)
{
    if (t[1] != "light" && t[1] != "dark") {
        *error = "usage: ui-theme light/dark";
        return false;
    }
    host_.lightUiTheme = t[1] == "light";
    // The host repaints its panels in the new colours: each panel window and all its children.
    for (const PanelRecord& panel : host_.panels) {
        if (panel.window != nullptr) RepaintWindowTree(panel.window);
    }
    return true;
}

bool ScenarioRunner::Panel(const std::vector<std::string>& t, std::string* error)
{
    if (!RequirePlugin(t[0], error)) return false;
    const HtmlPanel* panel = FindHtmlPanel(t[1]);
    if (panel == nullptr) {
        *error = "panel: no HTML panel has the extension id '" + t[1] + "'";
        return false;
    }
    std::string data;
    if (!PanelEventData(
            t, [&](const std::string& file) { return PathOf(file); }, &data, error))
        return false;
    const std::string type(panel->eventType);
    if (!platform::control::HasPanelListener(type)) {
        *error = "panel: nobody listens to the events of " + t[1] + " (" + type +
                 "): the plug-in has not created its panel controllers yet, or the panel "
                 "bridge library is missing";
        return false;
    }
    host_.DeliverPanelEvent(type, data);
    return true;
}

bool ScenarioRunner::CheckPanelMessages(std::string* error)
{
    const std::vector<platform::control::PanelEventRecord> sent =
        platform::control::DispatchedPanelEvents();
    if (panelMessagesChecked_ > sent.size()) panelMessagesChecked_ = 0;  // the library was reset
    for (; panelMessagesChecked_ < sent.size(); ++panelMessagesChecked_) {
        const platform::control::PanelEventRecord& e = sent[panelMessagesChecked_];
        const PanelMessageReading reading = ReadPanelMessage(e.data);
        if (reading.ok) continue;
        const HtmlPanel* panel = FindHtmlPanelByMessageType(e.type);
        *error =
            "the plug-in sent " +
            (panel != nullptr ? std::string(panel->extensionId) : "the panel events " + e.type) +
            " a \"" + PanelMessageTypeOf(e.data) +
            "\" message that is not valid JSON: " + reading.error;
        ++panelMessagesChecked_;
        return false;
    }
    return true;
}

}  // namespace hostsim
