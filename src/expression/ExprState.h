#pragma once

// The process-wide state of the expression engine, all in one place: the value slots that
// formula leaves point to, the shared constants, the parse message buffer and its title, and
// the tables of the formula language (filled once by InitExprTables, ExprTables.h).
// Everything here is used from the host's main thread only and is never freed.

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>

// Bit set of a root's flags: which identifiers a parse may use and which variable is the main
// variable. The same numbers are the formula field kinds of the command catalogue.
using ExprVarFlags = uint32_t;
inline constexpr ExprVarFlags kExprFlagFormula = 0x01;  // a formula; alone: constants only
inline constexpr ExprVarFlags kExprFlagX = 0x02;        // x allowed; x is the main variable
inline constexpr ExprVarFlags kExprFlagT = 0x04;        // t allowed; t is the main variable
inline constexpr ExprVarFlags kExprFlagF = 0x10;        // the curve operand f allowed
inline constexpr ExprVarFlags kExprFlagG = 0x20;        // the curve operand g allowed
inline constexpr ExprVarFlags kExprFlagH = 0x40;        // the curve operand h allowed

inline constexpr int kExprBankCount = 3;      // banks f, g, h (index 0, 1, 2)
inline constexpr int kExprBankSlotCount = 5;  // a value and its first four derivatives
inline constexpr int kExprResultSlotCount = 16;

// Doubles that formula leaves point to. Slot k + 1 of a curve bank holds the derivative of
// slot k; the probe banks hold the same values at a probe point (read by leaves whose
// useProbeBank is set). results[0] receives the value of the operator node evaluated last.
struct ExprValueSlots {
    double e = 2.718281828459045;
    double x = 2.0;
    double pi = 3.141592653589793;
    double t = 0.0;
    double a = 0.0;
    double b = 0.0;
    double c = 0.0;
    double curveBanks[kExprBankCount][kExprBankSlotCount] = {};
    double probeBanks[kExprBankCount][kExprBankSlotCount] = {};
    double results[kExprResultSlotCount] = {};
};

// Constants shared by all trees (the parser's leading-sign zero, the simplifier's 0 and 1, the
// derivative's constants, the divisor of \log). No node ever frees them.
struct ExprSharedConstants {
    double zero = 0.0;
    double one = 1.0;
    double minusOne = -1.0;
    double two = 2.0;
    double ln10 = 2.302585092994046;
};

inline constexpr int kExprErrorBufferSize = 1024;
// A message is appended only while the fill position plus its length stays within this.
inline constexpr int kExprErrorFillLimit = 1020;
inline constexpr int kExprErrorTitleMax = 63;

// The collected parse messages, each "title: message\n". Always NUL-terminated.
struct ExprErrorBuffer {
    char text[kExprErrorBufferSize] = {};
    int32_t fill = 0;
    bool full = false;
};

// The text standing before each message: at most 63 bytes.
struct ExprErrorTitle {
    char text[kExprErrorTitleMax + 1] = "error message";
};

// Operator code of a node (the list is in ExprTables.h).
using ExprOpCode = int32_t;

// A function of the formula language: its code and flags (argument count, braced arguments,
// what folds into its name).
struct ExprFunctionEntry {
    ExprOpCode code = 0;
    uint32_t flags = 0;
};

struct ExprOperatorName {
    std::string name;
    int32_t operandCount = 0;
};

// Name (exact, case-sensitive) -> (code, flags); the 49 functions of the formula language.
extern std::map<std::string, ExprFunctionEntry, std::less<>> ExprFunctionTable;
// Code -> (printable name, operand count), read by the operand-count message.
extern std::map<ExprOpCode, ExprOperatorName> ExprOperatorNames;
// Slot addresses that no node frees and that CloneExpr shares: e, x, t, pi, a, b, c, the f,
// g, h banks, the probe banks, the result slots and the shared constants.
extern std::set<const double*> SharedExprSlotSet;
// True once InitExprTables has run in this process.
extern bool gExprTablesBuilt;

// Advanced by every engine operation that changes a node that already exists, so that a
// formula's program built before the change is rebuilt before it runs (ExprProgram.h).
extern uint64_t gExprTreeEdits;

// While set, \ln, \log and \log_ of a value that is not positive are undefined (NaN) instead of
// 0. The graph commands set it while they evaluate a formula's own value (EvaluateExprDefinedAt),
// so that a graph leaves out where its formula is undefined; derivatives and every other caller
// keep the value 0.
extern bool gExprUndefinedLogIsNaN;

extern ExprValueSlots gExprValueSlots;
extern ExprSharedConstants gExprSharedConstants;
extern ExprErrorBuffer gExprErrorBuffer;
extern ExprErrorTitle gExprErrorTitle;

// Slot 0-4 of the curve bank 0-2 (f, g, h) and of its probe bank. A formula leaf f, g or h
// points to slot 0 of its bank.
inline double* ExprCurveSlot(int bank, int slot) { return &gExprValueSlots.curveBanks[bank][slot]; }
inline double* ExprProbeSlot(int bank, int slot) { return &gExprValueSlots.probeBanks[bank][slot]; }

// When slot points into the f, g or h banks: true with its bank (0-2) and index (0-4).
bool FindExprCurveSlot(const double* slot, int& bank, int& index);
// True when slot points into one of the f, g or h banks (not the probe banks).
bool IsExprCurveSlot(const double* slot);
