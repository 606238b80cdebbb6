/*
 * Defines the shared hook table, its entries at their defaults except the handler for end-of-game
 * script errors.
 */
#include "runtime/Files/Run/RunFrameHooks.h"

#include "runtime/Files/Script/ScriptError.h"

namespace {

RunFrameHooks RunFrameHooks_Defaults() {
  RunFrameHooks h;
  h.handleEndGameError = ScriptError_HandleEscaped;  // reported, then the process ends
  return h;
}

}  // namespace

RunFrameHooks g_RunFrameHooks = RunFrameHooks_Defaults();
