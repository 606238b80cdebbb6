// Script arrays of numbers as the matrix and light built-ins take and return them.
#pragma once
#include <cstdint>

#include "runtime/Files/Code/RValueLayout.h"

struct Matrix4;

// Argument `index`, or an undefined value when the built-in was given fewer arguments.
const RValue* Builtin_Argument(const RValue* args, int32_t argc, int32_t index);
// Makes result a new array of `count` reals.
void Builtin_ReturnReals(RValue* result, const double* values, int32_t count);
void Builtin_ReturnMatrix(RValue* result, const Matrix4& matrix);
bool Builtin_IsArray(const RValue* value);
int32_t Builtin_ArrayLength(const RValue* value);
// The 16 elements of an array value as floats (each through the numeric conversion); false when
// the value is not an array of exactly 16 elements.
bool Builtin_ReadMatrix(const RValue* value, Matrix4* out);
