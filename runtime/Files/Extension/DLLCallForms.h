// The native call forms: one C signature per declared shape, chosen by a switch on the argument
// count and the string flags, so a call passes exactly the arguments the function declares.
//   mixed form, 0 to 4 arguments: each a double or a text pointer, in declared order (31 shapes);
//   numbers-only form, 5 to 16 doubles (12 shapes);
// each returning a double or a text pointer: 62 + 24 signatures.
#pragma once
#include <cstdint>

struct DLLCallResult {
  double number = 0.0;
  const char* text = nullptr;
};

// Calls `entry` with argCount arguments: argument i is texts[i] when argIsString[i] is 1, else
// numbers[i]. False (no call) for a shape outside the forms: more than 16 arguments, or more
// than 4 with a text among them.
bool DLL_CallNative(void* entry, int32_t argCount, const int32_t* argIsString,
                    const double* numbers, const char* const* texts, bool resultIsString,
                    DLLCallResult* result);
