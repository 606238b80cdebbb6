// The current script argument vector: the values and count that a script run through its code
// entry reads its arguments from (the bytecode interpreter's argument globals). Script_Perform
// replaces it for the length of a run and restores it afterwards, also when the run raises.
#pragma once
#include <cstdint>

#include "runtime/Files/Code/RValueLayout.h"

struct ScriptArgumentVector {
  RValue* values = nullptr;
  int32_t count = 0;
};
extern ScriptArgumentVector g_ScriptArguments;
