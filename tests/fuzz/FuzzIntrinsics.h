// The script intrinsics the fuzz targets' code may name: the try and throw ones and a print, at
// the fixed ids 0-5 the bytecode seeds use. Registered once, whichever target comes first (the
// replay runs every target in one program).
#pragma once
#include "runtime/Files/Code/CodeFunction.h"
#include "runtime/Files/Code/IntrinsicsInternal.h"

inline void FuzzIntrinsics_Register() {
  static const bool registered = [] {
    Function_Register("@@try_hook@@", F_TryHook, 2);
    Function_Register("@@try_unhook@@", F_TryUnhook, 0);
    Function_Register("@@throw@@", F_Throw, 1);
    Function_Register("@@finish_catch@@", F_FinishCatch, 0);
    Function_Register("@@finish_finally@@", F_FinishFinally, 0);
    Function_Register("$PRINT", F_Print, 1);
    return true;
  }();
  (void)registered;
}
