// The table of the eight HTML panels, checked against tests/data/panels/panel_table.tsv: the
// plug-in's own rows and the copy the stand-in host plays the panels from.

#include "panels/PanelTable.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "hostsim/HtmlPanels.h"
#include "support/DataFiles.h"

namespace {

using Listener = framework::CsxsEventListener;
using Handler = void (Sorvane::*)(const char*);

// Each data-file row is checked against the kPanelTable row at the same index and the host's panel
// at that index, so reordering any of the three fails the test.
TEST(PanelTable, RowsMatchTheTableInOrder)
{
    // The data file names fields, listeners and handlers as text, while kPanelTable stores
    // pointers; these maps turn each name into the pointer it should match.
    const std::map<std::string, SorvanePanelController* Sorvane::*> fields = {
        {"toolPanel", &Sorvane::toolPanel},
        {"commandPanel", &Sorvane::commandPanel},
        {"settingPanel", &Sorvane::settingPanel},
        {"setting3DPanel", &Sorvane::setting3DPanel},
        {"drawingSettingPanel", &Sorvane::drawingSettingPanel},
        {"drawPiecewisePanel", &Sorvane::drawPiecewisePanel},
        {"importAssetsPanel", &Sorvane::importAssetsPanel},
        {"parameterControlPanel", &Sorvane::parameterControlPanel},
    };
    // Listener names map to free functions of type framework::CsxsEventListener.
    const std::map<std::string, Listener> listeners = {
        {"ReceiveToolPanelEvent", &ReceiveToolPanelEvent},
        {"ReceiveCommandPanelEvent", &ReceiveCommandPanelEvent},
        {"ReceiveSettingPanelEvent", &ReceiveSettingPanelEvent},
        {"Receive3DSettingPanelEvent", &Receive3DSettingPanelEvent},
        {"ReceiveDrawingSettingPanelEvent", &ReceiveDrawingSettingPanelEvent},
        {"ReceiveDrawPiecewisePanelEvent", &ReceiveDrawPiecewisePanelEvent},
        {"ReceiveImportAssetsPanelEvent", &ReceiveImportAssetsPanelEvent},
        {"ReceiveParameterControlPanelEvent", &ReceiveParameterControlPanelEvent},
    };
    // Handlers are member functions of Sorvane taking one const char*.
    const std::map<std::string, Handler> handlers = {
        {"OnToolPanelEvent", &Sorvane::OnToolPanelEvent},
        {"OnCommandPanelEvent", &Sorvane::OnCommandPanelEvent},
        {"OnSettingPanelEvent", &Sorvane::OnSettingPanelEvent},
        {"On3DSettingPanelEvent", &Sorvane::On3DSettingPanelEvent},
        {"OnDrawingSettingPanelEvent", &Sorvane::OnDrawingSettingPanelEvent},
        {"OnDrawPiecewisePanelEvent", &Sorvane::OnDrawPiecewisePanelEvent},
        {"OnImportAssetsPanelEvent", &Sorvane::OnImportAssetsPanelEvent},
        {"OnParameterControlPanelEvent", &Sorvane::OnParameterControlPanelEvent},
    };

    const auto rows = testsupport::ReadDataTable("panels/panel_table.tsv");
    // Both sizes are asserted before the loop, so kPanelTable[i] and harness[i] stay in range for
    // every row.
    ASSERT_EQ(rows.size(), kPanelTable.size());
    const auto harness = hostsim::HtmlPanels();
    ASSERT_EQ(harness.size(), rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const auto& r = rows[i];
        // Eight columns: field, extension id, send type, listen type, notifier, listener, handler
        // and undo flag.
        ASSERT_EQ(r.size(), 8u);
        // Tags every failure inside this iteration with the row's field name.
        SCOPED_TRACE(r[0]);
        const PanelTableRow& row = kPanelTable[i];
        // Asserting the count first stops the test on an unknown name, where at() would throw.
        ASSERT_EQ(fields.count(r[0]), 1u);
        EXPECT_EQ(row.field, fields.at(r[0]));
        EXPECT_STREQ(row.extensionId, r[1].c_str());
        EXPECT_STREQ(row.sendEventType, r[2].c_str());
        EXPECT_STREQ(row.listenEventType, r[3].c_str());
        EXPECT_STREQ(row.notifierName, r[4].c_str());
        ASSERT_EQ(listeners.count(r[5]), 1u);
        EXPECT_EQ(row.listener, listeners.at(r[5]));
        ASSERT_EQ(handlers.count(r[6]), 1u);
        EXPECT_TRUE(row.handler == handlers.at(r[6]));
        // Only the exact text "yes" expects true; any other value, empty included, expects false.
        EXPECT_EQ(row.setsUndoText, r[7] == "yes");

        // The host's copy must hold the same extension id and the same two event types as columns
        // one to three.
        EXPECT_EQ(harness[i].extensionId, r[1]);
        EXPECT_EQ(harness[i].messageType, r[2]);
        EXPECT_EQ(harness[i].eventType, r[3]);
    }
}

}  // namespace
