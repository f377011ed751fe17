#pragma once

// The piecewise graph (Sorvane::DrawPiecewiseGraph in PiecewiseGraph.cpp): how its messages name
// the piece they are about. Its final drawing refuses the whole graph when a piece has nothing to
// draw (defined nowhere on its range, or only as a speck, or its derivative past the engine's
// budget): nothing is added to the document, and commandInputErrors gets one message per such
// piece, "<PieceFunctionLabel>: <text>". Previews refuse alike and say nothing, showing the
// frame's guide alone as a function graph's preview shows its unit guide.

#include <cstdint>
#include <string>
#include <string_view>

// How the messages name a field of piece `piece` (from 0): PieceFieldLabel(0, "정밀도") is
// "1번째 조각의 정밀도"; PieceFunctionLabel is the label of its function field,
// "1번째 조각의 함수" for the first.
std::string PieceFieldLabel(int32_t piece, std::string_view what);
std::string PieceFunctionLabel(int32_t piece);
