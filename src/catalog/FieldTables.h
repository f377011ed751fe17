#pragma once

// Per figure command of categories 0-3: how many fields of each kind it has (gFieldCounts) and
// how each of its text fields is read (gFieldKind). Derived from the command catalogue by
// BuildCommandFieldTables; indexed directly by (category, command) and (category, command,
// text-field position).

#include <array>
#include <cstdint>

#include "catalog/Catalog.h"

// Values of gFieldKind. The formula kinds equal the ExprVarFlags word the text is parsed with.
inline constexpr int32_t kFieldFreeText = 0;         // not parsed; always valid
inline constexpr int32_t kFieldConstant = 1;         // a number or a formula without variables
inline constexpr int32_t kFieldFormulaX = 3;         // a formula in x
inline constexpr int32_t kFieldFormulaT = 5;         // a formula in t
inline constexpr int32_t kFieldCurveFormulaX = 115;  // a formula in x over the curves f, g, h
inline constexpr int32_t kFieldCurveFormulaT = 117;  // a formula in t over f, g, h (unused)
inline constexpr int32_t kFieldList = 128;           // comma-separated list read by the command

// True for the kinds that are compiled before the command runs (1, 3, 5, 115, 117).
bool IsCompiledFieldKind(int32_t kind);

struct FieldCountRecord {
    int32_t textCount = 0;
    int32_t checkCount = 0;
    int32_t listCount = 0;
    std::array<int32_t, kMaxOptionLists> optionCount{};  // options of lists 1-4, 0 for none
};

using FieldCountTable =
    std::array<std::array<FieldCountRecord, kMaxCommandsPerCategory>, kFigureCategoryCount>;
using FieldKindTable =
    std::array<std::array<std::array<int32_t, kMaxTextFields>, kMaxCommandsPerCategory>,
               kFigureCategoryCount>;

// [category 0-3][command 0-15]; records of commands that do not exist are all 0.
extern FieldCountTable gFieldCounts;
// [category 0-3][command 0-15][text field 0-7]; positions beyond a command's text fields are 0.
extern FieldKindTable gFieldKind;

// Fills both tables from the command catalogue, starting from all zeros. Commands, fields and
// lists beyond the tables' sizes are left out.
void BuildCommandFieldTables();
