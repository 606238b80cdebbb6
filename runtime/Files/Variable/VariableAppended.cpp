// The variables that close the global set: the operating-system and browser variables, and the
// rollback variables. The desktop build answers what a desktop without a browser or a rollback
// session answers; the operating-system and rollback modules take these over when they land.
#include "runtime/Files/Code/RValue.h"
#include "runtime/Files/Function/OsFacts.h"
#include "runtime/Files/Graphics_API/WinMetro/Graphics_Display.h"
#include "runtime/Files/Variable/VariableHandlers.h"
#include "runtime/Files/Variable/VariableRules.h"

namespace {

constexpr int32_t kUnknown = -1;

}  // namespace

bool VarGet_os_type(CInstance*, int32_t, RValue* out) { return Variable_Answer(out, g_OsFacts.type); }
bool VarGet_os_device(CInstance*, int32_t, RValue* out) { return Variable_Answer(out, kUnknown); }
bool VarGet_os_version(CInstance*, int32_t, RValue* out) { return Variable_Answer(out, kUnknown); }
bool VarGet_os_browser(CInstance*, int32_t, RValue* out) { return Variable_Answer(out, kUnknown); }
bool VarGet_browser_width(CInstance*, int32_t, RValue* out) {
  return Variable_Answer(out, GR_D3D_GetDisplayWidth());
}
bool VarGet_browser_height(CInstance*, int32_t, RValue* out) {
  return Variable_Answer(out, GR_D3D_GetDisplayHeight());
}

// No rollback session runs.
bool VarGet_rollback_current_frame(CInstance*, int32_t, RValue* out) { return Variable_Answer(out, 0); }
bool VarGet_rollback_confirmed_frame(CInstance*, int32_t, RValue* out) {
  return Variable_Answer(out, 0);
}
bool VarGet_rollback_event_id(CInstance*, int32_t, RValue* out) { return Variable_Answer(out, kUnknown); }
bool VarGet_rollback_event_param(CInstance*, int32_t, RValue* out) {
  return Variable_Answer(out, kUnknown);
}
bool VarGet_rollback_game_running(CInstance*, int32_t, RValue* out) {
  return Variable_AnswerFlag(out, false);
}
bool VarGet_rollback_api_server(CInstance*, int32_t, RValue* out) {
  RValue_InitString(out, "");
  return true;
}
