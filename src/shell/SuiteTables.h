#pragma once
// The plug-in's suite tables: every host suite it acquires at start-up, by name and the version
// asked for, each with the address of the process-wide pointer that receives it. The framework's
// SuiteLoader walks them (framework/SuiteLoader.h).

#include <cstddef>

#include "framework/SuiteLoader.h"

inline constexpr std::size_t kFrameworkSuiteCount = 7;
// Entries of the import table before its terminator.
inline constexpr std::size_t kImportSuiteCount = 142;
// Entries between the terminator and the closing null entry ("AI CSXS Extension Suite").
inline constexpr std::size_t kSuitesBehindTerminator = 1;

// Acquired first, in this order.
extern framework::SuiteTableEntry gFrameworkSuiteTable[kFrameworkSuiteCount];
// kImportSuiteCount entries, the terminator (null name, version 0), the entries behind it and a
// closing null entry.
extern framework::SuiteTableEntry
    gImportSuiteTable[kImportSuiteCount + 1 + kSuitesBehindTerminator + 1];

// Both tables, as the plug-in object hands them to the framework.
framework::SuiteTableSet SorvaneSuiteTables();
