/*
 * Asks the host for two operations through its suite pointers: the selection tool by name, and the
 * flatten action with a parameter block that is created, filled, played and then disposed. Both
 * return quietly when a suite or an entry they call is null; the flatten returns false.
 */
#include "hostaccess/HostActions.h"

#include "hostaccess/HostSuites.h"

namespace {

constexpr const char* kHostSelectionTool = "Adobe Select Tool";
constexpr const char* kFlattenAction = "ai_plugin_flatten_transparency";

// The flattening's parameters, by key.
constexpr int32_t kRasterResolution = 75;     // 'rstz'
constexpr double kLineArtResolution = 300.0;  // 'rezl'

}  // namespace

void SelectHostSelectionTool()
{
    if (sTool != nullptr && sTool->SetSelectedToolByName != nullptr) {
        sTool->SetSelectedToolByName(kHostSelectionTool);
    }
}

bool PlayFlattenTransparency(bool outlineAndClip)
{
    const ActionManagerSuite* am = sActionManager;
    // Every entry is checked before the block is created, so a created block is never left without
    // the entry that disposes of it.
    if (am == nullptr || am->NewActionParamValue == nullptr ||
        am->SetActionParamInteger == nullptr || am->SetActionParamReal == nullptr ||
        am->SetActionParamBoolean == nullptr || am->PlayActionEventWithBlock == nullptr ||
        am->DisposeActionParamValue == nullptr)
        return false;
    ActionParamValueRef block = nullptr;
    if (am->NewActionParamValue(&block) != kNoErr) return false;
    am->SetActionParamInteger(block, ActionKey("rstz"), kRasterResolution);
    am->SetActionParamReal(block, ActionKey("rezl"), kLineArtResolution);
    am->SetActionParamBoolean(block, ActionKey("ottx"), outlineAndClip);
    am->SetActionParamBoolean(block, ActionKey("otsk"), outlineAndClip);
    am->SetActionParamBoolean(block, ActionKey("ccxr"), outlineAndClip);
    const HostErr result = am->PlayActionEventWithBlock(kFlattenAction, kActionDialogOff, block);
    // The block is disposed before the result is read, so it is released whether or not the host
    // played the action.
    am->DisposeActionParamValue(block);
    return result == kNoErr;
}
