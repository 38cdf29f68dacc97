#pragma once
// The logic constants and the bitwise folds ("and", "or", "shl", ...) of expressions.

void RegisterLogicFunctions();
