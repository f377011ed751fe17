/*
 * Defines the engine's process-wide state declared in ExprState.h, plus a test that maps a
 * double's address to its bank and slot in the f, g, h curve banks.
 */
#include "expression/ExprState.h"

#include <cstdint>

uint64_t gExprTreeEdits = 0;
bool gExprUndefinedLogIsNaN = false;
ExprValueSlots gExprValueSlots;
ExprSharedConstants gExprSharedConstants;
ExprErrorBuffer gExprErrorBuffer;
ExprErrorTitle gExprErrorTitle;
std::map<std::string, ExprFunctionEntry, std::less<>> ExprFunctionTable;
std::map<ExprOpCode, ExprOperatorName> ExprOperatorNames;
std::set<const double*> SharedExprSlotSet;
bool gExprTablesBuilt = false;

bool FindExprCurveSlot(const double* slot, int& bank, int& index)
{
    // Compared as integers: the slot may be any double of the process.
    const auto first = reinterpret_cast<std::uintptr_t>(&gExprValueSlots.curveBanks[0][0]);
    const auto address = reinterpret_cast<std::uintptr_t>(slot);
    // The curve banks form one run of 3 × 5 = 15 doubles. An address outside it, such as a probe
    // bank slot, returns false and leaves bank and index untouched.
    constexpr std::uintptr_t kCount = kExprBankCount * kExprBankSlotCount;
    if (address < first || address >= first + kCount * sizeof(double)) return false;
    // The split is row-major. For example, curveBanks[1][2] lies 7 doubles past the first, so bank
    // = 7 / 5 = 1 and index = 7 % 5 = 2.
    const auto offset = static_cast<int>((address - first) / sizeof(double));
    bank = offset / kExprBankSlotCount;
    index = offset % kExprBankSlotCount;
    return true;
}

bool IsExprCurveSlot(const double* slot)
{
    int bank = 0;
    int index = 0;
    return FindExprCurveSlot(slot, bank, index);
}
