// The room variables of the current room: its index (writing it asks for a room change), the room
// order's ends, size, caption, speed and persistence. Without a current room they read -1 (the
// caption "") and their writes change nothing.
#include <cstring>

#include "runtime/Files/Code/ErrorReport.h"
#include "runtime/Files/Code/RValue.h"
#include "runtime/Files/Object/InstanceSeam.h"
#include "runtime/Files/Room/Room.h"
#include "runtime/Files/Run/FrameTick.h"
#include "runtime/Files/Runner/DataFileHeader.h"
#include "runtime/Files/Variable/VariableHandlers.h"
#include "runtime/Files/Variable/VariableRules.h"
#include "runtime/Files/Variable/VariableSeams.h"
#include "runtime/Files/Variable/Variable_BuiltIn.h"
#include "runtime/Platform/MemoryManager.h"

namespace {

constexpr int32_t kGameEnding = -100;

int32_t Ask(int32_t (*service)()) { return service != nullptr ? service() : -1; }

// Version-2 data paces its frames by the game speed instead of the room speed.
bool TimeSourceTiming() { return LayoutGeneration2; }

char* CopyText(const char* text) {
  const size_t length = std::strlen(text) + 1;
  auto* copy = static_cast<char*>(KV_ALLOC(length));
  std::memcpy(copy, text, length);
  return copy;
}

}  // namespace

bool VarGet_room(CInstance*, int32_t, RValue* out) {
  return Variable_Answer(out, Ask(g_VariableServices.currentRoomIndex));
}
bool VarSet_room(CInstance*, int32_t, const RValue* value) {
  const int32_t room = Variable_RoundValue(value);
  const int32_t kind = g_VariableGameState.transitionKind;
  if (g_VariableServices.roomGoto != nullptr) {
    g_VariableServices.roomGoto(room, kind);
  } else if (g_PendingRoom != kGameEnding) {
    g_PendingRoom = room;
  }
  return true;
}

bool VarGet_room_first(CInstance*, int32_t, RValue* out) {
  return Variable_Answer(out, Ask(g_VariableServices.firstRoom));
}
bool VarGet_room_last(CInstance*, int32_t, RValue* out) {
  return Variable_Answer(out, Ask(g_VariableServices.lastRoom));
}

bool VarGet_room_width(CInstance*, int32_t, RValue* out) {
  return Variable_Answer(out, Run_CurrentRoom ? Run_CurrentRoom->width : -1);
}
bool VarSet_room_width(CInstance*, int32_t, const RValue* value) {
  if (Run_CurrentRoom) Run_CurrentRoom->width = Variable_RoundValue(value);
  return true;
}
bool VarGet_room_height(CInstance*, int32_t, RValue* out) {
  return Variable_Answer(out, Run_CurrentRoom ? Run_CurrentRoom->height : -1);
}
bool VarSet_room_height(CInstance*, int32_t, const RValue* value) {
  if (Run_CurrentRoom) Run_CurrentRoom->height = Variable_RoundValue(value);
  return true;
}

bool VarGet_room_caption(CInstance*, int32_t, RValue* out) {
  const char* caption = Run_CurrentRoom ? Run_CurrentRoom->caption : nullptr;
  RValue_InitString(out, caption != nullptr ? caption : "");
  return true;
}
// A string's text becomes the caption; any other kind leaves the room without one.
bool VarSet_room_caption(CInstance*, int32_t, const RValue* value) {
  CRoom* room = Run_CurrentRoom;
  if (room == nullptr) return true;
  KV_FREE(room->caption);
  room->caption = nullptr;
  if (RValue_Kind(value) == KIND_STRING) room->caption = CopyText(RValue_AsStringOrEmpty(value));
  return true;
}

bool VarGet_room_speed(CInstance*, int32_t, RValue* out) {
  if (TimeSourceTiming()) return Variable_Answer(out, GameSpeed_GetFPS(&g_GameSpeed));
  return Variable_Answer(out, Run_CurrentRoom ? Run_CurrentRoom->speed : -1);
}
// The check rounds, the room's speed truncates: 0.6 passes and stores 0 (the tick paces at 1 at
// least).
bool VarSet_room_speed(CInstance*, int32_t, const RValue* value) {
  const double number = Variable_Number(value);
  if (Variable_RoundToInt32(number) <= 0) {
    Error_Report("Trying to set the room speed to a value <= 0.");
    return false;
  }
  if (TimeSourceTiming()) {
    GameSpeed_SetFPS(&g_GameSpeed, number);
  } else if (Run_CurrentRoom) {
    Run_CurrentRoom->speed = Real_TruncateToInt32(number);
  }
  return true;
}

bool VarGet_room_persistent(CInstance*, int32_t, RValue* out) {
  if (Run_CurrentRoom == nullptr) return Variable_Answer(out, -1);
  return Variable_AnswerFlag(out, Run_CurrentRoom->persistent);
}
bool VarSet_room_persistent(CInstance*, int32_t, const RValue* value) {
  if (Run_CurrentRoom) Run_CurrentRoom->persistent = Variable_SwitchValue(value);
  return true;
}
