#pragma once

// The graph of a formula over curves drawn in the document (command 2.8, "CurveArithmetic2D";
// body Sorvane::RunCurveArithmetic in CurveArithmetic.cpp). The operands are told apart by the
// stroke colour of the selected paths: black is f, cyan g, yellow h (a four-colour component at
// full strength written 1 or, as the plug-in's own graph styles write it, 100), and a straight
// magenta two-anchor path is the reference segment. Where two operands share a zero and the
// formula is undefined there (f / g), the graph passes the hole at its limit; zeros within a
// ten-thousandth of a point of each other (points written to nine or ten digits) count as shared.
// A selection that cannot be drawn draws nothing and adds its messages to commandInputErrors: a
// formula that names an operand without a curve "<formula field label>: <message>", one per
// missing operand; no curve, no reference segment, or operands that share no x range, a message
// of its own. A formula that is defined nowhere over the shared range, or only on stretches too
// short to draw (√f of a curve below the baseline, f/g with g on it, 1/(f − f)), draws nothing and
// says so under the formula field's label.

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

// The messages of a selection with nothing to draw: no curve of any operand colour, no magenta
// reference segment, or operands whose x ranges do not overlap.
inline constexpr std::string_view kNoOperandMessage =
    "그래프를 그릴 곡선이 선택되지 않았습니다. 검은색(f), 청록색(g), 노란색(h) 곡선을 "
    "선택하십시오.";
inline constexpr std::string_view kNoMagentaReferenceMessage =
    "기준 선분이 선택되지 않았습니다. 곡선과 함께 자홍색(magenta) 직선 선분을 선택하십시오.";
inline constexpr std::string_view kNoCommonRangeMessage =
    "선택한 곡선들의 x 범위가 겹치지 않아 그릴 구간이 없습니다. x 범위가 겹치는 곡선들을 "
    "선택하십시오.";

// The message of a formula with nothing to draw over the operands' shared range, after the
// formula field's label.
inline constexpr std::string_view kNoArithmeticGraphMessage =
    "그릴 수 있는 그래프가 없습니다. 식이 선택한 곡선들의 x 범위에서 정의되는 구간이 없거나 너무 "
    "짧습니다.";

// The four process components (cyan, magenta, yellow, black) a stroke colour is classified by:
// a process colour's own; a grey colour's value as black (0, 0, 0, g); an RGB colour converted
// with K = 1 - max(R, G, B) and C = (1 - R - K) / (1 - K), M and Y alike (pure black for K = 1).
// Empty for any other kind.
std::optional<std::array<double, 4>> OperandColorComponents(const Color& color);
