/*
 * Fills the formula language's lookup tables and the set of shared slot addresses once per
 * process, and answers lookups into them. InitExprTables runs the fills and clears the parse
 * messages. Until it has run, FindExprFunction, LookupExprOperatorName and IsSharedExprSlot find
 * nothing. Names map to codes for parsing, and codes map back to printable names for messages.
 */
#include "expression/ExprTables.h"

#include "expression/ExprErrors.h"
#include "expression/ExprState.h"

namespace {

void FillFunctionTable()
{
    // Aliases share a code: \frac and \dfrac both give 12, and \csc and \cosec both give 24. Names
    // ending in ^ are entries separate from the plain function, so a lookup matches them only with
    // the caret included in the name.
    ExprFunctionTable = {
        {"\\abs", {6, 0x11}},      {"\\sqrt", {10, 0x91}},    {"nsqrt", {11, 0x12}},
        {"\\frac", {12, 0x12}},    {"\\dfrac", {12, 0x12}},   {"\\pi", {13, 0x00}},
        {"\\sin", {20, 0x21}},     {"\\cos", {21, 0x21}},     {"\\tan", {22, 0x21}},
        {"\\sec", {23, 0x21}},     {"\\csc", {24, 0x21}},     {"\\cosec", {24, 0x21}},
        {"\\cot", {25, 0x21}},     {"\\sin^", {30, 0x02}},    {"\\cos^", {31, 0x02}},
        {"\\tan^", {32, 0x02}},    {"\\sec^", {33, 0x02}},    {"\\csc^", {34, 0x02}},
        {"\\cosec^", {34, 0x02}},  {"\\cot^", {35, 0x02}},    {"\\arcsin", {40, 0x01}},
        {"\\arccos", {41, 0x01}},  {"\\arctan", {42, 0x01}},  {"\\arcsec", {43, 0x01}},
        {"\\arccsc", {44, 0x01}},  {"\\arccot", {45, 0x01}},  {"\\sinh", {50, 0x21}},
        {"\\cosh", {51, 0x21}},    {"\\tanh", {52, 0x21}},    {"\\sech", {53, 0x21}},
        {"\\csch", {54, 0x21}},    {"\\coth", {55, 0x21}},    {"\\sinh^", {60, 0x02}},
        {"\\cosh^", {61, 0x02}},   {"\\tanh^", {62, 0x02}},   {"\\sech^", {63, 0x02}},
        {"\\csch^", {64, 0x02}},   {"\\cosech^", {64, 0x02}}, {"\\coth^", {65, 0x02}},
        {"\\arcsinh", {70, 0x01}}, {"\\arccosh", {71, 0x01}}, {"\\arctanh", {72, 0x01}},
        {"\\arcsech", {73, 0x01}}, {"\\arccsch", {74, 0x01}}, {"\\arccoth", {75, 0x01}},
        {"\\ln", {100, 0x01}},     {"\\log", {101, 0x41}},    {"\\log_", {102, 0x02}},
        {"\\pow", {103, 0x12}},
    };
}

void FillOperatorNames()
{
    // Keyed by code, so one entry covers all aliases of a code and prints them together, e.g. 24
    // prints as \csc(\cosec). Codes 1-5 and 14-16 have no entry in the function table, so the
    // arithmetic operators and sign, absDiff and signDiff are named only here.
    ExprOperatorNames = {
        {1, {"+", 2}},          {2, {"-", 2}},          {3, {"*", 2}},
        {4, {"/", 2}},          {5, {"^", 2}},          {6, {"\\abs", 1}},
        {10, {"\\sqrt", 1}},    {11, {"nsqrt", 2}},     {12, {"\\frac(\\dfrac)", 2}},
        {13, {"\\pi", 0}},      {14, {"sign", 1}},      {15, {"absDiff", 1}},
        {16, {"signDiff", 1}},  {20, {"\\sin", 1}},     {21, {"\\cos", 1}},
        {22, {"\\tan", 1}},     {23, {"\\sec", 1}},     {24, {"\\csc(\\cosec)", 1}},
        {25, {"\\cot", 1}},     {30, {"\\sin^", 2}},    {31, {"\\cos^", 2}},
        {32, {"\\tan^", 2}},    {33, {"\\sec^", 2}},    {34, {"\\csc^(\\cosec^)", 2}},
        {35, {"\\cot^", 2}},    {40, {"\\arcsin", 1}},  {41, {"\\arccos", 1}},
        {42, {"\\arctan", 1}},  {43, {"\\arcsec", 1}},  {44, {"\\arccsc(\\arccosec)", 1}},
        {45, {"\\arccot", 1}},  {50, {"\\sinh", 1}},    {51, {"\\cosh", 1}},
        {52, {"\\tanh", 1}},    {53, {"\\sech", 1}},    {54, {"\\csch", 1}},
        {55, {"\\coth", 1}},    {60, {"\\sinh^", 2}},   {61, {"\\cosh^", 2}},
        {62, {"\\tanh^", 2}},   {63, {"\\sech^", 2}},   {64, {"\\csch^(\\cosech^)", 2}},
        {65, {"\\coth^", 2}},   {70, {"\\arcsinh", 1}}, {71, {"\\arccosh", 1}},
        {72, {"\\arctanh", 1}}, {73, {"\\arcsech", 1}}, {74, {"\\arccsch", 1}},
        {75, {"\\arccoth", 1}}, {100, {"\\ln", 1}},     {101, {"\\log", 1}},
        {102, {"\\log_", 2}},   {103, {"\\pow", 2}},
    };
}

void FillSharedSlotSet()
{
    ExprValueSlots& s = gExprValueSlots;
    // The set ends with 7 named slots, 30 curve and probe bank slots, 16 result slots and 5
    // constants, which makes 58 addresses.
    SharedExprSlotSet = {&s.e, &s.x, &s.t, &s.pi, &s.a, &s.b, &s.c};
    for (int bank = 0; bank < kExprBankCount; ++bank) {
        for (int slot = 0; slot < kExprBankSlotCount; ++slot) {
            SharedExprSlotSet.insert(&s.curveBanks[bank][slot]);
            SharedExprSlotSet.insert(&s.probeBanks[bank][slot]);
        }
    }
    for (double& result : s.results) SharedExprSlotSet.insert(&result);
    ExprSharedConstants& k = gExprSharedConstants;
    SharedExprSlotSet.insert({&k.zero, &k.one, &k.minusOne, &k.two, &k.ln10});
}

}  // namespace

void InitExprTables()
{
    // The guard makes repeat calls no-ops, so later calls do not clear messages already collected.
    // The flag is set last, so if a fill throws, the next call starts over.
    if (gExprTablesBuilt) return;
    FillFunctionTable();
    FillOperatorNames();
    FillSharedSlotSet();
    ClearExprErrors();
    SetExprErrorTitle(nullptr);
    gExprTablesBuilt = true;
}

const ExprFunctionEntry* FindExprFunction(std::string_view name)
{
    // The transparent std::less<> lets a string_view be looked up without building a std::string.
    // The returned pointer stays valid because the map is filled only once.
    const auto found = ExprFunctionTable.find(name);
    return found == ExprFunctionTable.end() ? nullptr : &found->second;
}

ExprOperatorName LookupExprOperatorName(ExprOpCode code)
{
    const auto found = ExprOperatorNames.find(code);
    // An unknown code gives an empty name with operand count 0.
    return found == ExprOperatorNames.end() ? ExprOperatorName{} : found->second;
}

// Membership is by address, so another double holding the same value is not shared.
bool IsSharedExprSlot(const double* slot) { return SharedExprSlotSet.count(slot) != 0; }
