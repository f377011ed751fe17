#pragma once
// Host operations the plug-in asks for by name: the host's own selection tool and the host's
// flattening action, which turns the selected placed art into vector art.

// Selects the host's selection tool ("Adobe Select Tool"); nothing when the tool suite is
// missing.
void SelectHostSelectionTool();

// Plays "ai_plugin_flatten_transparency" on the selection without its dialog: rasters at 75
// ppi, line art at 300 ppi, and text outlined, strokes outlined and complex regions clipped when
// outlineAndClip is set. The parameter block is disposed. False when the host has no action
// manager or refused the action.
bool PlayFlattenTransparency(bool outlineAndClip);
