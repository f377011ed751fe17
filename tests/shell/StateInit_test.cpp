// The state initialisation at start-up.

#include "shell/StateInit.h"

#include <gtest/gtest.h>

#include <string>

#include "SettingsFixture.h"
#include "catalog/Catalog.h"
#include "catalog/FieldTables.h"
#include "expression/ExprNode.h"
#include "nativeui/DialogPlacement.h"
#include "platform/Clock.h"

namespace {

class StateInitTest : public settings_test::SettingsFixture {};

TEST_F(StateInitTest, CommandInputsStartAtTheCatalogueDefaults)
{
    // Restart runs the start-up initialisation afresh, so every check below reads freshly
    // initialised state.
    Restart();
    const Sorvane& p = plugin();
    // Walks every category, command and text-field index. FindCatalogCommand can return null, and
    // then every field of that slot is expected to hold empty text.
    for (int c = 0; c < kCommandCategories; ++c) {
        for (int k = 0; k < kCommandsPerCategory; ++k) {
            const CatalogCommand* command = FindCatalogCommand(c, k);
            for (int f = 0; f < kCommandTextFields; ++f) {
                SCOPED_TRACE(testing::Message() << c << "." << k << "." << f);
                EXPECT_EQ(p.paramState[c][k][f], 0);
                std::string expected;
                // Fields past the end of the command's own list expect empty text, as do the
                // fields of a slot with no command.
                if (command != nullptr && f < static_cast<int>(command->textFields.size())) {
                    expected = command->textFields[f].defaultText;
                }
                // The export command (category 0, index 5) gets the fixture's per-user folder in
                // its first field instead of a catalogue literal. The checks after the loop tie
                // the catalogue default to that same folder.
                if (c == 0 && k == 5 && f == 0) expected = settings_test::kUserFolder;
                EXPECT_EQ(p.paramText[c][k][f], expected);
            }
            EXPECT_EQ(p.lastFocusedField[c][k], -1);
            // The export command is skipped here because its check and radio values have presets
            // of their own, which are checked after the loop.
            if (c == 0 && k == 5) continue;
            for (int i = 0; i < 4; ++i) {
                EXPECT_EQ(p.checkValue[c][k][i], 0);
                EXPECT_EQ(p.radioValue[c][k][i], 0);
            }
        }
    }
    // The export's save folder is the per-user folder in the catalogue too.
    EXPECT_EQ(FindCatalogCommand(0, 5)->id, "ExportSelectionAsPNG");
    EXPECT_EQ(FindCatalogCommand(0, 5)->textFields[0].defaultText, settings_test::kUserFolder);
    // Export presets.
    for (int i = 0; i < 4; ++i) {
        // Export presets: only check 2 starts set; radio 1 starts at 2 and every other radio at 1.
        // For example, i = 1 gives check 0 and radio 2.
        EXPECT_EQ(p.checkValue[0][5][i], (i == 2 ? 1 : 0));
        EXPECT_EQ(p.radioValue[0][5][i], (i == 1 ? 2 : 1));
    }
    // Titles are numbered from 1, so field 0 is titled "parameterValue1".
    for (int k = 0; k < kCommandTextFields; ++k)
        EXPECT_EQ(p.paramTitle[k], "parameterValue" + std::to_string(k + 1));
}

TEST_F(StateInitTest, RunStateAndFixedDefaults)
{
    Restart();
    const Sorvane& p = plugin();
    // -1 marks that no tool, command or asset group is selected yet.
    EXPECT_EQ(p.toolId, -1);
    EXPECT_EQ(p.currentCommandCategory, -1);
    EXPECT_EQ(p.currentCommandIndex, -1);
    EXPECT_EQ(p.currentAssetGroup, -1);
    EXPECT_EQ(p.lastAxisValid, 0);
    EXPECT_EQ(p.lastFrame3DValid, 0);
    // An exact comparison, so it holds only if GetSystemTimeTicks returns the same value now as
    // during Restart.
    EXPECT_EQ(p.lastPreviewTime, platform::GetSystemTimeTicks());
    for (ExprNode* expr : p.paramExpr) EXPECT_EQ(expr, nullptr);
    for (const DialogPosition& position : p.dialogPositions) {
        EXPECT_EQ(position.x, UnsetPositionX);
        EXPECT_EQ(position.y, UnsetPositionY);
    }
    EXPECT_EQ(p.piecewiseInput.lastPiece, 1);
    EXPECT_EQ(p.piecewiseInput.piecewiseRatioText, "15");
    for (int32_t precision : p.piecewiseInput.piecePrecision) EXPECT_EQ(precision, 2);

    const double values3D[18] = {225, 0, 90, 1, 1, 1, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0};
    for (int i = 0; i < 18; ++i) {
        EXPECT_EQ(p.setting3D.texts[i], kSetting3DStartTexts[i]);
        EXPECT_EQ(p.setting3D.values[i], values3D[i]);
    }
    for (int i = 0; i < 9; ++i) {
        // Nine controls: indices 0-2 start at "0.0", 3-5 at "0.1" and 6-8 at "0". Each must
        // already hold a compiled expression marked valid.
        EXPECT_EQ(p.parameterControlTexts[i], (i < 3 ? "0.0" : i < 6 ? "0.1" : "0"));
        ASSERT_NE(p.parameterControlExprs[i], nullptr);
        EXPECT_EQ(p.parameterControlExprs[i]->valid, 1);
    }
    // at() throws when the font has no remap entry, which fails the test.
    const FontCharRanges& remap = p.fontRemap.at("HyhwpEQ");
    EXPECT_EQ(remap.from, std::vector<int32_t>{97});
    EXPECT_EQ(remap.to, std::vector<int32_t>{123});
    EXPECT_EQ(remap.base, std::vector<int32_t>{0xE0E5});
    EXPECT_EQ(std::u16string(p.blackTextStyleName), u"BlackText");
    EXPECT_EQ(p.axisLabelFontsFound, 0);
}

TEST_F(StateInitTest, RememberedUnitIsTheStandardLengthAsRead)
{
    // The settings are written before Restart so that the start-up read picks up the standard
    // length.
    WriteSettings("stdLength=120.5\n");
    Restart();
    EXPECT_EQ(plugin().lastAxisUnit, 120.5);
    EXPECT_EQ(plugin().lastAxisOriginX, 0.0);
    EXPECT_EQ(plugin().lastAxisOriginY, 0.0);
}

TEST_F(StateInitTest, SettingsReadMarkTheObjectForTheShutdownWrite)
{
    EXPECT_EQ(plugin().settingsLoaded, 0);
    plugin().InitStateAndReadSettings();
    EXPECT_EQ(plugin().settingsLoaded, 1);
    // The shutdown write is expected once settings were read and start-up completed;
    // ResetForReload withdraws it.
    plugin().startupCompleted = 1;
    EXPECT_TRUE(plugin().ShouldWriteSettingsAtShutdown());
    plugin().ResetForReload();
    EXPECT_FALSE(plugin().ShouldWriteSettingsAtShutdown());
}

// Running the initialisation again (a second start-up of the same object) leaks nothing and
// gives the same state.
TEST_F(StateInitTest, SecondRunReplacesTheCompiledConstants)
{
    plugin().InitStateAndReadSettings();
    // Expressions planted between two runs must be released and set to null by the second run,
    // while the control expressions are compiled again.
    plugin().piecewiseInput.pieceExpr[0] = new ExprNode("x");
    plugin().paramExpr[0] = new ExprNode("1");
    plugin().InitStateAndReadSettings();
    EXPECT_NE(plugin().parameterControlExprs[0], nullptr);
    EXPECT_EQ(plugin().piecewiseInput.pieceExpr[0], nullptr);
    EXPECT_EQ(plugin().paramExpr[0], nullptr);
}

}  // namespace
