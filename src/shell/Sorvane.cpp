#include "plugin/Sorvane.h"

#include <cmath>
#include <cstring>
#include <new>
#include <type_traits>

#include "annotator/Annotator.h"
#include "annotator/ToolFieldRanges.h"
#include "expression/ExprNode.h"
#include "panels/SorvanePanelController.h"
#include "platform/Memory.h"
#include "shell/SuiteTables.h"

Sorvane* gSorvane = nullptr;

namespace {

constexpr const char* kPluginName = "Sorvane";

// How many of the picks, picked arts and step entry counts a reset of the tool state touches.
constexpr int kResetPickCount = 6;
constexpr int kResetPickedArtCount = 8;
constexpr int kResetStepEntryCount = 16;

bool Same(const char* a, const char* b) { return a != nullptr && std::strcmp(a, b) == 0; }

}  // namespace

Sorvane::Sorvane(PluginRef ref) : framework::Plugin(ref, SorvaneSuiteTables())
{
    SetPluginName(kPluginName);
}

Sorvane::~Sorvane()
{
    if (gSorvane == this) gSorvane = nullptr;
    StopLegacyTypesetting();
    ReleaseOptionalSuites();
    delete annotator;
    annotator = nullptr;
    for (SorvanePanelController** panel :
         {&toolPanel, &commandPanel, &settingPanel, &setting3DPanel, &drawingSettingPanel,
          &drawPiecewisePanel, &importAssetsPanel, &parameterControlPanel}) {
        delete *panel;
        *panel = nullptr;
    }
    // The compiled formulas belong to the object.
    DeleteExprs(paramExpr);
    DeleteExprs(piecewiseInput.pieceExpr);
    DeleteExprs(piecewiseInput.boundaryExpr);
    DeleteExprs(piecewiseInput.boundaryValueExpr);
    DeleteExprs(parameterControlExprs);
}

HostErr Sorvane::Message(const char* caller, const char* selector, void* message)
{
    HostErr error = framework::Plugin::Message(caller, selector, message);
    if (error == kNoErr) return kNoErr;
    if (error != kUnhandledMsgErr) {
        ReportError(error);
        return error;
    }
    if (Same(caller, kCallerSimToolPanel) && Same(selector, kSelectorToolParamChanged)) {
        const auto* change = static_cast<const ToolParamMessage*>(message);
        if (change == nullptr) return kBadParameterErr;
        return ChangeToolParam(change->kind, change->index, change->value);
    }
    if (!Same(caller, kCallerAnnotation)) return kNoErr;
    auto* annotatorMessage = static_cast<AnnotatorMessage*>(message);
    if (Same(selector, kSelectorDraw)) {
        error = DrawAnnotation(annotatorMessage);
    } else if (Same(selector, kSelectorInvalidate)) {
        error = InvalidateAnnotation(annotatorMessage);
    } else {
        error = kNoErr;
    }
    return error;
}

HostErr Sorvane::AcquireOptionalSuites()
{
    framework::SuiteTableEntry* terminator = framework::FindImportTerminator(suiteTables);
    if (terminator == nullptr) return kNoErr;
    for (framework::SuiteTableEntry* entry = terminator + 1; entry->name != nullptr; ++entry) {
        if (!entry->slot) continue;
        if (HostErr error = framework::SuiteLoader::AcquireSuite(*entry)) return error;
    }
    return kNoErr;
}

void Sorvane::ReleaseOptionalSuites()
{
    framework::SuiteTableEntry* terminator = framework::FindImportTerminator(suiteTables);
    if (terminator == nullptr) return;
    for (framework::SuiteTableEntry* entry = terminator + 1; entry->name != nullptr; ++entry) {
        framework::SuiteLoader::ReleaseSuite(*entry);
    }
}

void Sorvane::ResetAnnotator(int how)
{
    if (annotator == nullptr) return;
    Annotator& a = *annotator;
    if (how == kResetToToolPreview) {
        a.mode = kModeToolPreview;
        a.InvalidateViewRect(a.snapMarkerRect);
    } else if (how == kResetToIdle) {
        a.InvalidateViewRect(a.snapMarkerRect);
        a.mode = kModeIdle;
    } else {
        a.InvalidateViewRect(a.snapMarkerRect);
    }
    a.step = 0;
    a.figureList.Clear();
    ForgetFieldRefusal(a);
    a.disposeArts.clear();
    a.FreeCachedGeometry();
    for (uint8_t& flag : a.toolScratch.pickFlags) flag = 0;
    a.toolScratch.pickStateA = -1;
    a.toolScratch.pickStateB = -1;
    for (int i = 0; i < kResetPickedArtCount; ++i) a.toolScratch.pickedArts[i] = nullptr;
    for (int i = 0; i < kResetPickCount; ++i) a.picks[i] = kNoPick;
    for (int i = 0; i < kResetStepEntryCount; ++i) a.stepEntryCounts[i] = -1;
}

void Sorvane::ResetForReload()
{
    // The object is rebuilt in place: no typesetting worker may use it meanwhile.
    StopLegacyTypesetting();
    // What the user changed since the file was last written (a number typed into the native
    // tool panel, say) lives only in the texts about to be emptied: the file takes it first, so
    // that it comes back with them. The code was unloaded before the reload and no alert can be
    // shown: a write that fails here is left for the next write to say.
    if (ShouldWriteSettingsAtShutdown()) WriteSettingsFile(settingsFile);
    ForgetBaseNotifiers();
    ForEachReloadedRecord(*this,
                          [](auto& record) { record = std::remove_cvref_t<decltype(record)>{}; });
    // The texts the settings file is written from are gone: nothing writes the file until they
    // are read back from it (ReloadPlugin).
    settingsLoaded = 0;
}

Sorvane* AllocatePlugin(PluginRef pluginRef)
{
    if (platform::AllocationFails()) return nullptr;
    try {
        return new Sorvane(pluginRef);
    } catch (...) {
        return nullptr;  // the memory of a failed construction is freed by new
    }
}

void FixupReload(Sorvane* plugin)
{
    if (plugin != nullptr) plugin->ResetForReload();
}
