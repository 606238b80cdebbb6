// The reserved built-ins that script code uses for `new`, literals, `self`/`other` as values,
// `typeof`, `instanceof`, `delete`, throwing and the uncaught-exception handler. Registered in
// one block by Intrinsics_Register; the order fixes their ids.
#pragma once
#include "runtime/Files/Code/RValueLayout.h"

void Intrinsics_Register();

// The handler of uncaught exceptions (undefined when none); KSLException_HandleUncaught calls it.
const RValue* Intrinsics_UnhandledHandler();
// Drops the handler (at shutdown).
void Intrinsics_ResetUnhandledHandler();
