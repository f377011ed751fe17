#pragma once
// The fixture of the panel handler tests: the real plug-in started in the stand-in host over one
// document with the label fonts installed, the stand-in panel bridge registered and the panel
// controllers made. Events go through the panels' listeners as the bridge delivers them; the
// messages each panel got and whether it is shown are read back from the bridge and the host.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "catalog/Catalog.h"
#include "panels/PanelTable.h"
#include "panels/SorvanePanelController.h"
#include "platform/PanelBridge.h"
#include "shell/StartupTestHost.h"

namespace paneltest {

using Pairs = std::vector<std::pair<std::string, std::string>>;

// The event text of the pairs, in the given order.
inline std::string EventText(const Pairs& pairs)
{
    std::string text;
    for (const auto& [key, value] : pairs)
        text += "<key>" + key + "</key><value>" + value + "</value>";
    return text;
}

class PanelHandlerTest : public shelltest::StartedPluginTest {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(platform::control::RegisterPanelBridgeLibrary());
        t_.host.SetFonts({{"NanumGothic", "Nanum Gothic"},
                          {"LatinModernMathJax_Tauk-Italic", "Latin Modern Math Italic"},
                          {"LatinModernMathJax_Tauk-Regular", "Latin Modern Math"}});
        StartedPluginTest::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_EQ(t_.host.Notify("AI CSXS PlugPlug Setup Complete"), kNoErr);
        // Messages go out as built, without the theme merged in.
        for (SorvanePanelController* panel : p_->PanelControllers()) {
            ASSERT_NE(panel, nullptr);
            panel->pendingThemeMessage.clear();
        }
    }

    // Selects the tool of this ToolId in the host.
    void Select(int32_t toolId)
    {
        ASSERT_EQ(t_.host.SelectTool(t_.host.FromHandle(
                      p_->toolHandles[ToolGroupFromId(toolId)][ToolIndexFromId(toolId)])),
                  kNoErr);
        ASSERT_EQ(p_->toolId, toolId);
    }

    static const PanelTableRow& Row(SorvanePanelController* Sorvane::*field)
    {
        for (const PanelTableRow& row : kPanelTable) {
            if (row.field == field) return row;
        }
        ADD_FAILURE() << "no such panel";
        return kPanelTable[0];
    }

    // Delivers the text as one event of the panel.
    void Send(SorvanePanelController* Sorvane::*panel, const std::string& data)
    {
        ASSERT_EQ(t_.host.DeliverPanelEvent(Row(panel).listenEventType, data), 1);
    }
    void Send(SorvanePanelController* Sorvane::*panel, const Pairs& pairs)
    {
        Send(panel, EventText(pairs));
    }

    // The messages sent to the panel so far, in order.
    std::vector<std::string> Messages(SorvanePanelController* Sorvane::*panel) const
    {
        std::vector<std::string> texts;
        for (const auto& event : platform::control::DispatchedPanelEvents()) {
            if (event.type == Row(panel).sendEventType) texts.push_back(event.data);
        }
        return texts;
    }

    // Shows (or hides) the panel as the menus do, so that a test sees the handler hide it.
    void SetShown(SorvanePanelController* Sorvane::*panel, bool shown)
    {
        ASSERT_EQ((p_->*panel)->SetVisible(shown), kNoErr);
    }
    bool Shown(SorvanePanelController* Sorvane::*panel)
    {
        const auto it = t_.host.extensionsShown.find(Row(panel).extensionId);
        return it != t_.host.extensionsShown.end() && it->second;
    }
};

}  // namespace paneltest
