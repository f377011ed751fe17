#pragma once
// The command road of the real plug-in in the stand-in host: started over one 600 x 400
// document (shelltest::StartedPluginTest) with the stand-in panel bridge, its panel controllers
// made, and readers of what it sent the command panel and the drawing-setting panel. The panels'
// pending theme messages are dropped so that each message reads as the handler built it.

#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "annotator/Annotator.h"
#include "hostsim/Json.h"
#include "hostsim/JsonDump.h"
#include "panels/PanelTable.h"
#include "panels/SorvanePanelController.h"
#include "platform/PanelBridge.h"
#include "plugin/Sorvane.h"
#include "shell/StartupTestHost.h"

namespace commandroad {

inline constexpr const char* kCommandPanelId = "com.adobe.illustrator.SorvaneUI.CommandPanel";
inline constexpr const char* kCommandEventType = "com.adobe.csxs.events.getCommandValue";

// One key/value pair of a panel event.
struct Pair {
    std::string key;
    std::string value;
};

// The event data text of the pairs, as a panel sends them.
inline std::string EventText(const std::vector<Pair>& pairs)
{
    std::string text;
    for (const Pair& pair : pairs)
        text += "<key>" + pair.key + "</key><value>" + pair.value + "</value>";
    return text;
}

class CommandRoadTest : public shelltest::StartedPluginTest {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(platform::control::RegisterPanelBridgeLibrary());
        StartedPluginTest::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_EQ(t_.host.Notify("AI CSXS PlugPlug Setup Complete"), kNoErr);
        ASSERT_NE(p_->commandPanel, nullptr);
        ASSERT_NE(p_->drawingSettingPanel, nullptr);
        p_->commandPanel->pendingThemeMessage.clear();
        p_->drawingSettingPanel->pendingThemeMessage.clear();
        t_.host.alerts.clear();  // the start-up problems the bridge's readiness shows
        MarkMessages();
    }

    // Messages sent from now on are the ones the readers return.
    void MarkMessages() { mark_ = platform::control::DispatchedPanelEvents().size(); }

    // The messages sent to the panel with this send event type since the mark, as JSON.
    std::vector<hostsim::Json> MessagesTo(const std::string& sendEventType) const
    {
        std::vector<hostsim::Json> messages;
        const auto events = platform::control::DispatchedPanelEvents();
        for (std::size_t i = mark_; i < events.size(); ++i) {
            if (events[i].type != sendEventType) continue;
            const auto json = hostsim::ParseJson(events[i].data);
            EXPECT_TRUE(json.has_value()) << events[i].data;
            if (json) messages.push_back(*json);
        }
        return messages;
    }
    std::vector<hostsim::Json> CommandPanelMessages() const
    {
        return MessagesTo(p_->commandPanel->sendEventType);
    }
    // The raw texts sent to the command panel since the mark.
    std::vector<std::string> CommandPanelTexts() const
    {
        std::vector<std::string> texts;
        const auto events = platform::control::DispatchedPanelEvents();
        for (std::size_t i = mark_; i < events.size(); ++i) {
            if (events[i].type == p_->commandPanel->sendEventType) texts.push_back(events[i].data);
        }
        return texts;
    }
    // The "messageType" of each message sent to the command panel since the mark.
    std::vector<std::string> CommandPanelMessageTypes() const
    {
        std::vector<std::string> types;
        for (const hostsim::Json& message : CommandPanelMessages())
            types.push_back(message["messageType"]);
        return types;
    }
    // The "errorIDList" of every "checkInputError" sent to the command panel since the mark.
    std::vector<std::vector<std::string>> CheckInputErrors() const
    {
        std::vector<std::vector<std::string>> lists;
        for (const hostsim::Json& message : CommandPanelMessages()) {
            if (message["messageType"] == "checkInputError")
                lists.push_back(message["errorIDList"].get<std::vector<std::string>>());
        }
        return lists;
    }

    // An event of the command panel, delivered to the plug-in's listener.
    void Send(const std::string& data)
    {
        ASSERT_EQ(t_.host.DeliverPanelEvent(kCommandEventType, data), 1) << data;
    }
    void Send(const std::vector<Pair>& pairs) { Send(EventText(pairs)); }

    // The art of the current document (its layers), as the host writes it.
    hostsim::Json Art() const
    {
        const std::optional<hostsim::Json> state =
            hostsim::ParseJson(hostsim::WriteStateJson(t_.host));
        if (state) {
            for (const hostsim::Json& document : (*state)["documents"])
                if (document["current"] == true) return document["layers"];
        }
        ADD_FAILURE() << "no current document";
        return {};
    }

    // The final run (type 0) of command (category, index) from the panel with the texts of its
    // fields 1, 2, ... in order and extra keys (check boxes, option lists).
    void RunFinal(int32_t category, int32_t index, const std::vector<std::string>& texts,
                  const std::vector<Pair>& extra = {})
    {
        std::vector<Pair> pairs{
            {"title", std::to_string(category)}, {"func", std::to_string(index)}, {"type", "0"}};
        for (std::size_t f = 0; f < texts.size(); ++f)
            pairs.push_back({"parameterValue" + std::to_string(f + 1), texts[f]});
        pairs.insert(pairs.end(), extra.begin(), extra.end());
        Send(pairs);
    }

    // Runs `run` on the current document and expects it refused: one alert, `alert`; one
    // "checkInputError" marking the fields `marked`; no "updateValue" of a run that worked; the
    // document as it was.
    template <class Run>
    void ExpectRunRefused(Run run, const std::string& alert, const std::vector<std::string>& marked)
    {
        t_.host.alerts.clear();
        MarkMessages();
        const hostsim::Json before = Art();
        run();
        EXPECT_EQ(t_.host.alerts, std::vector<std::string>{alert});
        EXPECT_EQ(CheckInputErrors(), std::vector<std::vector<std::string>>{marked});
        for (const std::string& type : CommandPanelMessageTypes()) EXPECT_NE(type, "updateValue");
        EXPECT_TRUE(Art() == before) << "the document changed";
    }

    // Sets the texts of a command's first fields.
    void SetTexts(int32_t category, int32_t index, const std::vector<std::string>& texts)
    {
        for (std::size_t f = 0; f < texts.size(); ++f) p_->paramText[category][index][f] = texts[f];
    }

    std::size_t mark_ = 0;
};

}  // namespace commandroad
