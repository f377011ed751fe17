#pragma once
// The data side of the native tool panel that its controls and the stand-in host's own
// tool-parameter message share.

#include <cstdint>
#include <string>

#include "sdk/HostTypes.h"

class Sorvane;
struct CatalogTool;

// The catalogue entry whose parameters the active tool shows and keeps, and its place in the
// remembered tool inputs (*slot: the line-style tools keep theirs under the group's first tool).
// Null when no tool is active or its place lies outside the catalogue or the input tables.
const CatalogTool* ActiveInputTool(const Sorvane& plugin, int* slot);

// Numeric parameter index of the active tool: the committed text becomes its remembered text and
// the value its parameter; forgets the last preview's field refusal and sets toolParamChanged.
// kBadParameterErr, nothing changed, without an active tool or for an index the tool has no
// number at.
HostErr SetToolNumber(Sorvane& plugin, int32_t index, const std::string& text, double value);
