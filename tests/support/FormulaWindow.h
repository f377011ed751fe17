#pragma once

// The window of a formula's graph over a range, read as a function graph reads it.

#include <string>
#include <vector>

#include "expression/ExprState.h"
#include "expression/ExprTables.h"
#include "expression/Expression.h"
#include "graphs/GraphWindow.h"

inline GraphWindow FormulaWindow(const std::string& text, double m, double n)
{
    if (!gExprTablesBuilt) InitExprTables();
    const ExprTree f(new ExprNode(text));
    const ExprTree fd(DifferentiateByMainVariable(f.get()));
    const ExprTree fdd(DifferentiateByMainVariable(fd.get()));
    const std::vector<double> none;
    return ComputeGraphWindow(m, n, {none, none, none, f.get(), fd.get(), fdd.get()});
}
