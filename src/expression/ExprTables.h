#pragma once

// The vocabulary of the formula language: the operator codes, the function table's flags,
// InitExprTables, which fills the function table (which backslash names are functions, their
// codes and how their arguments are read), the operator names of the operand-count message and
// the set of shared slots that no node frees, and the lookups in them. The tables themselves
// live with the engine's other process-wide state (ExprState.h); they are filled once and never
// changed afterwards.

#include <cstdint>
#include <string_view>

#include "expression/ExprState.h"

// Operator codes shared by the parser, the evaluator, the derivative and the graph code.
inline constexpr ExprOpCode kExprOpRoot = -1;
inline constexpr ExprOpCode kExprOpLeaf = 0;
inline constexpr ExprOpCode kExprOpAdd = 1;
inline constexpr ExprOpCode kExprOpSubtract = 2;
inline constexpr ExprOpCode kExprOpMultiply = 3;
inline constexpr ExprOpCode kExprOpDivide = 4;
inline constexpr ExprOpCode kExprOpPower = 5;
inline constexpr ExprOpCode kExprOpAbs = 6;
inline constexpr ExprOpCode kExprOpSqrt = 10;
inline constexpr ExprOpCode kExprOpNthRoot = 11;  // nsqrt: root index, radicand
inline constexpr ExprOpCode kExprOpFrac = 12;
inline constexpr ExprOpCode kExprOpPi = 13;
inline constexpr ExprOpCode kExprOpSign = 14;
inline constexpr ExprOpCode kExprOpAbsDiff = 15;  // derivative of \abs
inline constexpr ExprOpCode kExprOpSignDiff = 16;
inline constexpr ExprOpCode kExprOpSin = 20;  // 20-25 sin cos tan sec csc cot
inline constexpr ExprOpCode kExprOpCos = 21;
inline constexpr ExprOpCode kExprOpTan = 22;
inline constexpr ExprOpCode kExprOpSec = 23;
inline constexpr ExprOpCode kExprOpCsc = 24;
inline constexpr ExprOpCode kExprOpCot = 25;
inline constexpr ExprOpCode kExprOpSinPower = 30;  // 30-35: exponent, argument
inline constexpr ExprOpCode kExprOpCotPower = 35;
inline constexpr ExprOpCode kExprOpArcsin = 40;  // 40-45 arcsin ... arccot
inline constexpr ExprOpCode kExprOpArccos = 41;
inline constexpr ExprOpCode kExprOpArctan = 42;
inline constexpr ExprOpCode kExprOpArcsec = 43;
inline constexpr ExprOpCode kExprOpArccsc = 44;
inline constexpr ExprOpCode kExprOpArccot = 45;
inline constexpr ExprOpCode kExprOpSinh = 50;  // 50-55 sinh cosh tanh sech csch coth
inline constexpr ExprOpCode kExprOpCosh = 51;
inline constexpr ExprOpCode kExprOpTanh = 52;
inline constexpr ExprOpCode kExprOpSech = 53;
inline constexpr ExprOpCode kExprOpCsch = 54;
inline constexpr ExprOpCode kExprOpCoth = 55;
inline constexpr ExprOpCode kExprOpSinhPower = 60;  // 60-65: exponent, argument
inline constexpr ExprOpCode kExprOpCothPower = 65;
inline constexpr ExprOpCode kExprOpArcsinh = 70;  // 70-75 arcsinh ... arccoth
inline constexpr ExprOpCode kExprOpArccosh = 71;
inline constexpr ExprOpCode kExprOpArctanh = 72;
inline constexpr ExprOpCode kExprOpArcsech = 73;
inline constexpr ExprOpCode kExprOpArccsch = 74;
inline constexpr ExprOpCode kExprOpArccoth = 75;
inline constexpr ExprOpCode kExprOpLn = 100;
inline constexpr ExprOpCode kExprOpLog = 101;          // base 10
inline constexpr ExprOpCode kExprOpLogBase = 102;      // \log_: base, argument
inline constexpr ExprOpCode kExprOpPow = 103;          // \pow: base, exponent
inline constexpr ExprOpCode kExprOpUnknownName = 200;  // a backslash name outside the table

// Flags of a function table entry.
inline constexpr uint32_t kExprFuncArgCountMask = 0x0F;    // 0, 1 or 2 arguments
inline constexpr uint32_t kExprFuncBraced = 0x10;          // one token or group per argument
inline constexpr uint32_t kExprFuncFoldCaret = 0x20;       // "^" after the name folds into it
inline constexpr uint32_t kExprFuncFoldUnderscore = 0x40;  // "_" after the name folds into it
inline constexpr uint32_t kExprFuncFoldBracket = 0x80;     // "[" after the name makes it nsqrt

// Builds ExprFunctionTable, ExprOperatorNames and SharedExprSlotSet (declared with the rest of
// the engine's process-wide state in ExprState.h), clears the message buffer and sets the title to
// "error message". Does nothing after the first call.
void InitExprTables();

// The table entry of a function name; null when the text is not a function. Adds nothing.
const ExprFunctionEntry* FindExprFunction(std::string_view name);

// Argument count of a function entry (flags & 0x0F).
inline int32_t ExprFunctionArgCount(const ExprFunctionEntry& entry)
{
    return static_cast<int32_t>(entry.flags & kExprFuncArgCountMask);
}

// Printable name and operand count of a code; an empty name and 0 when it has no row.
ExprOperatorName LookupExprOperatorName(ExprOpCode code);

// True when the address is in SharedExprSlotSet.
bool IsSharedExprSlot(const double* slot);
