// The variables that close the global set: the rollback variables, which read the rollback
// session and so live with it; the variable table (Variable/VariableHandlers.h) names them. The
// operating-system and browser variables belong to the OS services (Function/VexoOs.cpp).
#include "runtime/Files/Code/RValue.h"
#include "runtime/Files/Variable/VariableHandlers.h"
#include "runtime/Files/Variable/VariableRules.h"
#include "runtime/multiplayer/RollbackPlayers.h"
#include "runtime/multiplayer/RollbackSession.h"

// The rollback session's counters, last event and API server.
namespace {

bool AnswerInt64(RValue* out, int64_t number) {
  out->i64 = number;
  out->flags = 0;
  out->kind = KIND_INT64;
  return true;
}

}  // namespace

bool VarGet_rollback_current_frame(CInstance*, int32_t, RValue* out) {
  return AnswerInt64(out, Rollback::g_State.currentFrame);
}
bool VarGet_rollback_confirmed_frame(CInstance*, int32_t, RValue* out) {
  return AnswerInt64(out, Rollback::g_Session != nullptr ? Rollback::g_Session->GetConfirmedFrame() : -1);
}
bool VarGet_rollback_event_id(CInstance*, int32_t, RValue* out) { return AnswerInt64(out, Rollback::g_State.eventId); }
bool VarGet_rollback_event_param(CInstance*, int32_t, RValue* out) {
  if (Rollback::g_State.eventParam == nullptr) {
    RValue_InitUndefined(out);
    return true;
  }
  out->obj = Rollback::g_State.eventParam;
  out->flags = 0;
  out->kind = KIND_STRUCT;
  return true;
}
bool VarGet_rollback_game_running(CInstance*, int32_t, RValue* out) {
  return Variable_AnswerFlag(out, Rollback::g_State.running);
}
bool VarGet_rollback_api_server(CInstance*, int32_t, RValue* out) {
  RValue_InitString(out, Rollback::Rollback_ApiServer().c_str());
  return true;
}
