#pragma once

// The expression engine's public interface in one include: formula trees and their value
// slots (ExprNode, gExprValueSlots), parsing with messages (ParseExpr, gExprErrorBuffer),
// evaluation (EvaluateExprAt), the symbolic derivative (DifferentiateByMainVariable) and the
// tree utilities (CloneExpr, SimplifyExpr, the walks).

#include "expression/ExprDerivative.h"
#include "expression/ExprErrors.h"
#include "expression/ExprEvaluate.h"
#include "expression/ExprNode.h"
#include "expression/ExprParser.h"
#include "expression/ExprState.h"
#include "expression/ExprTables.h"
#include "expression/ExprTreeUtils.h"
