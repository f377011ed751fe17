// The plug-in object's state at start-up: catalogue, input tables, settings, fonts, path styles.

#include "shell/StateInit.h"

#include <algorithm>
#include <iterator>
#include <string>

#include "catalog/Catalog.h"
#include "catalog/FieldTables.h"
#include "expression/ExprNode.h"
#include "formula/GlyphTable.h"
#include "nativeui/DialogPlacement.h"
#include "panels/LabelFonts.h"
#include "platform/Clock.h"
#include "plugin/Sorvane.h"
#include "shell/SettingsFile.h"

// Order matters here. The catalogue comes first because step 5 reads each command's default texts
// from it. Step 4 changes one of those defaults before step 5 copies them, so the export save
// folder (category 0, command 5, field 0) starts as userFolder, which start-up formats before
// calling this.
void Sorvane::InitStateAndReadSettings()
{
    // 1. The catalogue.
    BuildCatalog();

    // 2. The run state.
    commandFromMenu = 0;
    doImmediately = 0;
    legacyFormulaPending = 0;
    toolId = -1;
    currentAssetGroup = -1;
    lastAxisValid = 0;
    lastFrame3DValid = 0;
    lastPreviewTime = platform::GetSystemTimeTicks();
    currentCommandCategory = -1;
    currentCommandIndex = -1;
    legacyTypeset.Clear();
    // Compiled formulas are freed here, matching step 5, which marks every parameter text
    // kParamNotCompiled.
    DeleteExprs(paramExpr);

    // 3. The piecewise function.
    PiecewiseInput& pw = piecewiseInput;
    // Each formula list is emptied next to the states that describe it, so no state claims a
    // formula that is gone.
    DeleteExprs(pw.boundaryExpr);
    for (int32_t& state : pw.boundaryState) state = 0;
    DeleteExprs(pw.pieceExpr);
    for (int32_t& state : pw.pieceState) state = 0;
    for (int32_t& precision : pw.piecePrecision) precision = kPiecewiseStartPrecision;
    DeleteExprs(pw.boundaryValueExpr);
    for (int32_t& state : pw.boundaryValueState) state = 0;
    for (int32_t& kind : pw.boundaryKind) kind = 0;
    pw.lastPiece = kPiecewiseStartLastPiece;
    pw.piecewiseRatioText = std::string(kPiecewiseStartRatio);
    pw.piecewiseDrawAxis = 0;

    // 4. Exports are saved to the per-user folder unless the user names another.
    CatalogSetTextFieldDefault(kExportCategory, kExportCommand, kExportSaveFolderField, userFolder);

    // 5. Every figure command's inputs.
    for (int c = 0; c < kCommandCategories; ++c) {
        for (int k = 0; k < kCommandsPerCategory; ++k) {
            lastFocusedField[c][k] = -1;
            const CatalogCommand* command = FindCatalogCommand(c, k);
            const int32_t textCount = gFieldCounts[c][k].textCount;
            for (int f = 0; f < kCommandTextFields; ++f) {
                paramState[c][k][f] = kParamNotCompiled;
                // A field past the command's text count, or any field of a slot with no catalogue
                // command, starts empty: with a textCount of 3, fields 3 and up get an empty
                // string.
                paramText[c][k][f] = command != nullptr && f < textCount
                                         ? command->textFields[f].defaultText
                                         : std::string();
            }
            // This zeroing also reaches the export command, which is why SetExportOptionDefaults
            // runs only after the loop.
            for (int32_t& value : checkValue[c][k]) value = 0;
            for (int32_t& value : radioValue[c][k]) value = 0;
        }
    }

    // 6-8.
    SetExportOptionDefaults();
    // Titles are 1-based: k = 0 gives parameterValue1.
    for (int k = 0; k < kCommandTextFields; ++k)
        paramTitle[k] = "parameterValue" + std::to_string(k + 1);
    for (DialogPosition& position : dialogPositions) position = {UnsetPositionX, UnsetPositionY};

    // 9. The settings file (which also resets the remembered reference axis).
    ReadSettings();

    // 10-11.
    SetFillRecords();
    for (int i = 0; i < kSetting3DEntryCount; ++i) {
        // Each 3D entry's text and number come from the same start string, so the two agree until
        // one of them changes.
        setting3D.texts[i] = std::string(kSetting3DStartTexts[i]);
        setting3D.values[i] = ReadSettingReal(kSetting3DStartTexts[i]);
    }

    // 12-17. Fonts and text styles.
    const FontCharRanges remap = HyhwpEqRemap();
    fontRemap[remap.name] = remap;
    FindFormulaFonts();
    styleSettings.formulaRegularStyleReady = 0;
    styleSettings.formulaItalicStyleReady = 0;
    InitGlyphTable();
    // The buffer is zeroed first because copy writes no terminator; the zeros after the copied
    // units end the name.
    std::fill(std::begin(blackTextStyleName), std::end(blackTextStyleName), u'\0');
    kBlackTextStyleName.copy(blackTextStyleName, kBlackTextStyleName.size());
    axisLabelFontsFound = 0;

    // 18. The path styles painted on committed art.
    DerivePathStyles();

    // 19. The constants a, b and c of the parameter control.
    for (int i = 0; i < kParameterControlCount; ++i) {
        parameterControlTexts[i] = std::string(kParameterControlStartTexts[i]);
        // The old node is deleted before a new one is made, so running this again does not leak;
        // the destructor frees the last ones.
        DeleteExpr(parameterControlExprs[i]);
        parameterControlExprs[i] = new ExprNode(parameterControlTexts[i]);
    }
}

void Sorvane::SetExportOptionDefaults()
{
    for (int i = 0; i < kCommandCheckBoxes; ++i)
        checkValue[kExportCategory][kExportCommand][i] = kExportCheckDefaults[i];
    for (int i = 0; i < kCommandOptionLists; ++i)
        radioValue[kExportCategory][kExportCommand][i] = kExportOptionDefaults[i];
}
