#pragma once

// The graph of a formula over curves drawn in the document (command 2.8, "CurveArithmetic2D";
// body Sorvane::RunCurveArithmetic in CurveArithmetic.cpp). The operands are told apart by the
// stroke colour of the selected paths: black is f, cyan g, yellow h (a four-colour component at
// full strength written 1 or, as the plug-in's own graph styles write it, 100), and a straight
// magenta two-anchor path is the reference segment. Where two operands share a zero and the
// formula is undefined there (f / g), the graph passes the hole at its limit; zeros within a
// ten-thousandth of a point of each other (points written to nine or ten digits) count as shared.
// A formula that names an operand without a curve draws nothing and adds "<formula field label>:
// <message>" to commandInputErrors, one per missing operand.

#include <array>
#include <optional>
#include <string_view>

#include "sdk/ArtSuites.h"

// The message for an operand without a curve of its colour, after the field label.
inline constexpr std::array<std::string_view, 3> kMissingOperandMessages = {
    "f에 쓸 검은색 곡선이 선택되지 않았습니다.",
    "g에 쓸 청록색(cyan) 곡선이 선택되지 않았습니다.",
    "h에 쓸 노란색 곡선이 선택되지 않았습니다.",
};

// The four process components (cyan, magenta, yellow, black) a stroke colour is classified by:
// a process colour's own; a grey colour's value as black (0, 0, 0, g); an RGB colour converted
// with K = 1 - max(R, G, B) and C = (1 - R - K) / (1 - K), M and Y alike (pure black for K = 1).
// Empty for any other kind.
std::optional<std::array<double, 4>> OperandColorComponents(const Color& color);
