#pragma once
// The piecewise function of the piecewise panel: up to eight pieces, their boundaries and the
// explicit values at interior boundaries, as texts, parsed trees and states (0 not parsed,
// 1 valid, 2 invalid). A block of the plug-in object; the trees belong to it.

#include <cstdint>
#include <string>
#include <vector>

struct ExprNode;

inline constexpr int kPieceCount = 8;
inline constexpr int kBoundaryCount = 9;          // boundary b: left end of piece b
inline constexpr int kInteriorBoundaryCount = 7;  // between piece i and piece i + 1
inline constexpr int kPiecewiseStyleSlotCount = 3;

// The texts of the piecewise function as the panel sent them; a reload of the plug-in object
// keeps them, as it keeps their trees.
struct PiecewiseTexts {
    std::string pieceText[kPieceCount];
    std::string boundaryText[kBoundaryCount];
    std::string boundaryValueText[kInteriorBoundaryCount];
    std::string piecewiseRatioText;
};

struct PiecewiseInput : PiecewiseTexts {
    uint8_t piecewiseApplying = 0;  // a committing draw runs only while set
    ExprNode* pieceExpr[kPieceCount] = {};
    int32_t pieceState[kPieceCount] = {};
    ExprNode* boundaryExpr[kBoundaryCount] = {};
    int32_t boundaryState[kBoundaryCount] = {};
    ExprNode* boundaryValueExpr[kInteriorBoundaryCount] = {};
    int32_t boundaryValueState[kInteriorBoundaryCount] = {};
    int32_t piecePrecision[kPieceCount] = {};  // 0 for a text that is no whole number from 1
    int32_t lastPiece = 0;                     // number of pieces minus one
    // 0 or 1: the value of the left or right piece; 2: given explicitly; -1 for a text that is no
    // number.
    int32_t boundaryKind[kInteriorBoundaryCount] = {};
    uint8_t piecewiseDrawAxis = 0;
    int32_t piecewiseStyleSlot[kPiecewiseStyleSlotCount] = {};
};

// Whether the ranges, precisions, boundary kinds, given values and the ratio of pieces 0 .. last
// can be drawn: every boundary that parsed is a finite number (\ln(-1), 1/0 and \sqrt{-1} are
// not), each piece's right end lies past its left end, each piece's precision is at least 1 and
// keeps its samples within the graphs' sample limit, every inner boundary's kind is 0, 1 or 2,
// every value given at an inner boundary (kind 2) that parsed is a finite number, and the ratio
// text, read as a constant formula, is a positive finite number. The fields at fault are appended
// to the list when one is given: a boundary that is no number under both of its fields, a piece
// whose ends do not increase under its two range fields, a precision, a kind and the ratio under
// their own keys ("piecewiseFunc%dSegNum", "piecewiseWhere%d", "piecewiseRatio"), a given value
// under its id "piecewiseFuncVal%d" and its key "piecewiseFunc%dFuncValue". An input that did not
// parse is left to the parse check.
bool CheckPiecewiseValues(const PiecewiseInput& input, int32_t lastPiece,
                          std::vector<std::string>* errorIds);
