/*
 * Supplies the fixture and the printers the expression tests compare against. FormatExprTree walks
 * a parse tree recursively, naming opcodes through FormatExprName and leaves through
 * FormatExprSlot, which recognises a shared slot by its address. ExprTest re-initialises the
 * tables and clears the value slots and the error buffer around every test. Parse builds a fresh
 * root with the requested flags and hands it to ParseExpr.
 */
#pragma once

// Helpers shared by the expression tests: a text repeater, a tree printer in bracket notation,
// e.g. "((sin[x] * cos[x]) * 2)", and a fixture that resets the engine's process-wide state.

#include <gtest/gtest.h>

#include <charconv>
#include <map>
#include <string>

#include "expression/Expression.h"

// The piece written count times in a row.
inline std::string Repeat(const std::string& piece, int count)
{
    std::string text;
    for (int i = 0; i < count; ++i) text += piece;
    return text;
}

inline std::string FormatExprSlot(const double* slot)
{
    // Slots are identified by address, not by value, so a leaf that points into gExprValueSlots
    // prints the slot's name whatever number the slot currently holds.
    const ExprValueSlots& s = gExprValueSlots;
    const ExprSharedConstants& k = gExprSharedConstants;
    if (slot == &s.x) return "x";
    if (slot == &s.t) return "t";
    if (slot == &s.e) return "e";
    if (slot == &s.pi) return "pi";
    if (slot == &s.a) return "a";
    if (slot == &s.b) return "b";
    if (slot == &s.c) return "c";
    if (slot == &k.zero) return "0";
    if (slot == &k.one) return "1";
    if (slot == &k.minusOne) return "-1";
    if (slot == &k.two) return "2";
    if (slot == &k.ln10) return "ln10";
    static const char kBanks[] = {'f', 'g', 'h'};
    for (int bank = 0; bank < kExprBankCount; ++bank) {
        for (int index = 0; index < kExprBankSlotCount; ++index) {
            // Index 0 prints without a suffix, so bank 0 gives f, f1, f2 and so on, and its probe
            // twin gives probe_f, probe_f1.
            const std::string suffix = index == 0 ? "" : std::to_string(index);
            if (slot == &s.curveBanks[bank][index]) return std::string(1, kBanks[bank]) + suffix;
            if (slot == &s.probeBanks[bank][index])
                return "probe_" + std::string(1, kBanks[bank]) + suffix;
        }
    }
    // Any other address is a number owned by the tree. to_chars writes the shortest text that
    // reads back to the same double, such as 1.5 or 6, and 32 bytes cover its longest form.
    if (slot == nullptr) return "<null>";
    char text[32];
    const auto end = std::to_chars(text, text + sizeof(text), *slot).ptr;
    return std::string(text, end);
}

inline std::string FormatExprName(ExprOpCode code)
{
    static const std::map<ExprOpCode, std::string> kNames = {
        {6, "abs"},      {10, "sqrt"},    {11, "nsqrt"},    {12, "frac"},    {13, "pi"},
        {14, "sign"},    {15, "absDiff"}, {16, "signDiff"}, {20, "sin"},     {21, "cos"},
        {22, "tan"},     {23, "sec"},     {24, "csc"},      {25, "cot"},     {30, "sin^"},
        {31, "cos^"},    {32, "tan^"},    {33, "sec^"},     {34, "csc^"},    {35, "cot^"},
        {40, "arcsin"},  {41, "arccos"},  {42, "arctan"},   {43, "arcsec"},  {44, "arccsc"},
        {45, "arccot"},  {50, "sinh"},    {51, "cosh"},     {52, "tanh"},    {53, "sech"},
        {54, "csch"},    {55, "coth"},    {60, "sinh^"},    {61, "cosh^"},   {62, "tanh^"},
        {63, "sech^"},   {64, "csch^"},   {65, "coth^"},    {70, "arcsinh"}, {71, "arccosh"},
        {72, "arctanh"}, {73, "arcsech"}, {74, "arccsch"},  {75, "arccoth"}, {100, "ln"},
        {101, "log"},    {102, "log_"},   {103, "pow"},     {200, "unknown"}};
    const auto found = kNames.find(code);
    // Codes missing from the map print as op followed by the number, for example op7, so an
    // unexpected opcode still shows up in a failed comparison.
    return found == kNames.end() ? "op" + std::to_string(code) : found->second;
}

// Bracket notation: (a + b) for codes 1-5, name[arg, ...] for functions, slot names or values
// for leaves; a root prints as its child.
inline std::string FormatExprTree(const ExprNode* node)
{
    if (node == nullptr) return "<none>";
    if (node->opCode == kExprOpRoot)
        return node->children.empty() ? "<empty>" : FormatExprTree(node->children[0].get());
    if (node->opCode == kExprOpLeaf && node->children.empty())
        return FormatExprSlot(node->valueSlot);
    // kOps is indexed by the opcode itself, so this relies on the add to power codes being 1 to 5.
    // A binary code with anything other than two children falls through to the bracket form.
    if (node->opCode >= kExprOpAdd && node->opCode <= kExprOpPower && node->children.size() == 2) {
        static const char* kOps[] = {"", "+", "-", "*", "/", "^"};
        return "(" + FormatExprTree(node->children[0].get()) + " " + kOps[node->opCode] + " " +
               FormatExprTree(node->children[1].get()) + ")";
    }
    // A leaf that has children prints its slot name, followed by its children in brackets.
    std::string text = node->opCode == kExprOpLeaf ? FormatExprSlot(node->valueSlot)
                                                   : FormatExprName(node->opCode);
    text += "[";
    for (size_t i = 0; i < node->children.size(); ++i) {
        if (i > 0) text += ", ";
        text += FormatExprTree(node->children[i].get());
    }
    return text + "]";
}

// Resets the slots and the message buffer before and after each test.
class ExprTest : public ::testing::Test {
protected:
    void SetUp() override { Reset(); }
    void TearDown() override { Reset(); }

    static void Reset()
    {
        InitExprTables();
        // The assignment overwrites the global in place. Slot addresses held by trees therefore
        // stay valid, while values a test wrote, such as a = 3.0, are dropped.
        gExprValueSlots = ExprValueSlots{};
        ClearExprErrors();
        SetExprErrorTitle(nullptr);
    }

    // Parses the text under a new root with the flags; `valid` tells the result.
    static ExprTree Parse(const std::string& text, ExprVarFlags flags = 0, const char* title = "T")
    {
        // A new root is allocated on each call, and the returned ExprTree holds it.
        ExprTree root(new ExprNode());
        root->SetFlags(flags);
        ParseExpr(*root, text, title);
        return root;
    }

    static std::string Errors() { return std::string(GetExprErrors()); }
};
