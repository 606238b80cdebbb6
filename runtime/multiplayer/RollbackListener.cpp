/*
 * Turns callbacks from the session into changes of g_State, and the game state into byte images
 * and back. SaveState fixes the image layout; LoadState and Rollback_LogStateSummary read the same
 * order, so the three must change together. Session news enters through OnEvent, which updates
 * g_State, fills a struct and raises the game's event. EVENT_PLAYER_ASSIGNED has to come before
 * EVENT_RUNNING, because OnRunning sizes the inputs by playerCount. Player instances are
 * remembered by id in playerInstances, with -1 standing for none yet.
 */
#include "runtime/multiplayer/RollbackListener.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "runtime/Files/Buffer/BufferTypes.h"
#include "runtime/Files/Buffer/IBuffer.h"
#include "runtime/Files/Code/KVObjectBase.h"
#include "runtime/Files/Code/RValue.h"
#include "runtime/Files/Object/Event.h"
#include "runtime/Files/Object/Instance.h"
#include "runtime/Files/Object/InstanceIdMap.h"
#include "runtime/Files/Object/Object_Main.h"
#include "runtime/Files/Room/Room.h"
#include "runtime/Files/Room/Room_Main.h"
#include "runtime/Files/Run/FrameTick.h"
#include "runtime/Files/Run/Run_Main.h"
#include "runtime/Files/Sprite/Sprite.h"
#include "runtime/Platform/Console.h"
#include "runtime/Platform/MemoryManager.h"
#include "runtime/Platform/Timing.h"
#include "runtime/multiplayer/RollbackDeserializer.h"
#include "runtime/multiplayer/RollbackFrameStep.h"
#include "runtime/multiplayer/RollbackInput.h"
#include "runtime/multiplayer/RollbackPlayers.h"
#include "runtime/multiplayer/RollbackSerializer.h"
#include "runtime/multiplayer/RollbackSession.h"
#include "runtime/multiplayer/RollbackStateDiff.h"

namespace Rollback {

namespace {

// Members added with these flags can be listed, changed and removed by the game's script.
constexpr uint32_t kMemberFlags = RVALUE_FLAG_ENUMERABLE | RVALUE_FLAG_CONFIGURABLE | RVALUE_FLAG_WRITABLE;

// Reads `size` raw bytes; false when the image is shorter.
bool ReadRaw(IBuffer* buffer, void* out, int32_t size) {
  // The bound is checked before anything is copied, so a failed read leaves both `out` and the
  // cursor as they were. With the cursor at 8 and 4 bytes wanted, a size of 12 passes and 11
  // fails.
  if (buffer->Position() + size > buffer->Size()) return false;
  std::memcpy(out, buffer->Data() + buffer->Position(), size_t(size));
  // memcpy does not move the cursor; without this relative seek the next read would return the
  // same bytes again.
  buffer->Seek(1, size);
  return true;
}

// Only sets flags. Nothing is torn down inside the callback, and OnEvent still goes on to raise
// the game's event afterwards.
void RequestReset() {
  g_State.resetRequested = true;
  g_State.running = false;
}

// Relies on ownPlayerId, playerCount and randomSeed being set already. The frame counter, the
// input blocks and the random generator are reset together, so that frame 0 starts from a known
// state.
void OnRunning() {
  SessionState& s = g_State;
  Rollback_Log("Game is running! You are player %u.\n", uint32_t(s.ownPlayerId));
  // A sync test gives every id below playerCount an entry: a count of 2 adds 0 and 1. Otherwise
  // only the own player is added, as the others come in through EVENT_CONNECTED. emplace keeps an
  // entry that already exists.
  if (s.kind == KIND_SYNC_TEST) {
    for (int32_t i = 0; i < s.playerCount; ++i) s.playerInstances.emplace(i, -1);
  } else {
    s.playerInstances.emplace(s.ownPlayerId, -1);
  }
  s.running = true;
  RollbackInput_Allocate(s.playerCount);
  s.currentFrame = 0;
  Run_SetRollbackFrame(0);
  Random_SetSeed(uint32_t(s.randomSeed));
  if (Run_CurrentRoom == nullptr) return;
  for (CInstance* at = Run_CurrentRoom->activeFirst; at != nullptr; at = at->roomNext) {
    // Animations may have moved on before the start, so managed instances go back to their first
    // image. Destroyed ones still linked in the room are passed over.
    if ((at->instanceFlags & INSTANCE_MANAGED) != 0 && !at->IsGone()) at->image_index = 0;
  }
}

void OnDisconnected(int32_t player) {
  SessionState& s = g_State;
  Rollback_Log("Disconnected from player %u.\n", uint32_t(player));
  // The stored id is looked up afresh because the instance may no longer exist. Erasing the entry
  // also stops AvatarsReady from waiting for this player; the playerInfo record stays, so the
  // status below can still be set.
  if (auto entry = s.playerInstances.find(player); entry != s.playerInstances.end()) {
    if (entry->second != -1) {
      if (CInstance* instance = Instance_FindById(entry->second)) Rollback_DestroyInstance(instance);
    }
    s.playerInstances.erase(entry);
  }
  Rollback_SetPlayerStatus(player, "DISCONNECTED");
}

}  // namespace

// The image holds 8 bytes of frame, 4 bytes of room, the instances from offset 12, the previous
// input block and the random state. No length is stored for the inputs, so the reader needs the
// same player count and input definition as the writer.
bool KWSessionListener::SaveState(std::vector<uint8_t>* state, std::vector<int32_t>* ids) {
  IBuffer buffer(128, buffer_grow, 1);
  const uint64_t frame = uint64_t(g_State.currentFrame);
  const int32_t room = g_CurrentRoomIndex;
  buffer.WriteBytes(&frame, 8, 1);
  buffer.WriteBytes(&room, 4, 1);
  if (!Rollback_WriteInstances(&buffer, ids)) return false;
  const std::vector<uint8_t>& inputs = RollbackInput_PreviousBlock();
  if (!inputs.empty()) buffer.WriteBytes(inputs.data(), int32_t(inputs.size()), 1);
  // The generator belongs to the state: without it a re-run frame would draw other random numbers
  // than it did the first time.
  RandomState random;
  Random_SaveState(&random);
  buffer.WriteBytes(&random, int32_t(sizeof random), 1);
  // Copies up to the cursor only, as a growing buffer can hold more memory than was written.
  state->assign(buffer.Data(), buffer.Data() + buffer.Position());
  return true;
}

// Each part is applied as soon as it is read, so false can come back after the frame number or
// some instances were replaced. Callers must not take the old state as intact after a failure.
bool KWSessionListener::LoadState(const uint8_t* state, int32_t length, const std::vector<int32_t>& ids) {
  // A length of zero still gets a one-byte buffer, and the first 8-byte read then fails. The
  // memcpy goes around the buffer's own write calls, so RaiseUsedSize has to tell it how many
  // bytes are valid.
  IBuffer buffer(length > 0 ? length : 1, buffer_fixed, 1);
  if (length > 0) std::memcpy(buffer.Data(), state, size_t(length));
  buffer.RaiseUsedSize(length);
  uint64_t frame = 0;
  int32_t room = 0;
  if (!ReadRaw(&buffer, &frame, 8) || !ReadRaw(&buffer, &room, 4)) return false;
  // The session's counter and the runner's frame number must stay equal, so both are set from the
  // image.
  g_State.currentFrame = int64_t(frame);
  Run_SetRollbackFrame(int64_t(frame));
  if (!Rollback_ReadInstances(&buffer, &ids)) return false;
  std::vector<uint8_t>& inputs = RollbackInput_PreviousBlock();
  if (!inputs.empty() && !ReadRaw(&buffer, inputs.data(), int32_t(inputs.size()))) return false;
  RandomState random;
  if (!ReadRaw(&buffer, &random, int32_t(sizeof random))) return false;
  Random_RestoreState(&random);
  return true;
}

namespace {

// Runs the bytes through a temporary buffer in either direction. The result block belongs to this
// function and is freed once copied. An empty result counts as failure and leaves `out` untouched.
bool PassThrough(const uint8_t* bytes, int32_t length, std::vector<uint8_t>* out, bool compress) {
  IBuffer buffer(length > 0 ? length : 1, buffer_fixed, 1);
  if (length > 0) std::memcpy(buffer.Data(), bytes, size_t(length));
  buffer.RaiseUsedSize(length > 0 ? length : 0);
  int32_t resultLength = 0;
  uint8_t* result = compress ? buffer.Compress(0, length, &resultLength) : buffer.Decompress(&resultLength);
  if (result == nullptr || resultLength == 0) {
    KV_FREE(result);
    return false;
  }
  out->assign(result, result + resultLength);
  KV_FREE(result);
  return true;
}

}  // namespace

bool KWSessionListener::CompressState(const uint8_t* bytes, int32_t length, std::vector<uint8_t>* out) {
  return PassThrough(bytes, length, out, true);
}

bool KWSessionListener::DecompressState(const uint8_t* bytes, int32_t length, std::vector<uint8_t>* out) {
  return PassThrough(bytes, length, out, false);
}

// Works on a copy of the image and on detached instances, so printing does not disturb the running
// game. The frame and room start at zero and are printed as zero when the image is too short to
// hold them.
void Rollback_LogStateSummary(const uint8_t* bytes, int32_t length) {
  IBuffer buffer(length > 0 ? length : 1, buffer_fixed, 1);
  if (length > 0) std::memcpy(buffer.Data(), bytes, size_t(length));
  buffer.RaiseUsedSize(length);
  uint64_t frame = 0;
  int32_t room = 0;
  ReadRaw(&buffer, &frame, 8);
  ReadRaw(&buffer, &room, 4);
  Rollback_Log("** state summary **\n");
  Rollback_Log("current frame: %d, current room: %d\n", int32_t(frame), room);
  Rollback_Log("size: %d bytes\n\n", length);
  std::vector<CInstance*> instances;
  if (Rollback_ReadDetachedInstances(&buffer, &instances)) {
    Rollback_Log("number of instances: %d\n", int32_t(instances.size()));
    for (CInstance* instance : instances) {
      Rollback_Log("- %s, x: %4f, y: %4f\n", Object_GetName(instance->object_index), double(instance->x), double(instance->y));
    }
    Rollback_Log("\n");
    // The image does not tell the size of its inputs, so the live block's size is used. They are
    // read into a separate vector to keep the live inputs from being overwritten.
    std::vector<uint8_t> inputs(RollbackInput_PreviousBlock().size());
    if (inputs.empty() || ReadRaw(&buffer, inputs.data(), int32_t(inputs.size()))) {
      Rollback_Log("\ninput data:\n");
      for (uint8_t b : inputs) Rollback_Log("%02x ", b);
      Rollback_Log("\n");
    }
    RandomState random{};
    if (ReadRaw(&buffer, &random, int32_t(sizeof random))) {
      Rollback_Log("random state:\n");
      Rollback_Log("seed: %d\n", int32_t(random.seed));
      Rollback_Log("index: %d\n", random.index);
      Rollback_Log("state: ");
      for (uint32_t word : random.state) Rollback_Log("%04x ", word);
      Rollback_Log("\n");
    }
  }
  // The detached instances are owned here and are deleted even when the read stopped part way,
  // which is why the vector is declared outside the if.
  for (CInstance* instance : instances) delete instance;
}

bool KWSessionListener::LogState(const char*, const uint8_t* bytes, int32_t length) {
  Rollback_Log("--------------------------\n");
  Rollback_LogStateSummary(bytes, length);
  Rollback_Log("\n");
  for (int32_t i = 0; i < length; ++i) {
    Rollback_Log("%02x ", bytes[i]);
    // Breaks the line after 32 bytes, so the first break follows index 31.
    if ((i + 1) % 32 == 0) Rollback_Log("\n");
  }
  Rollback_Log("\n--------------------------\n");
  return false;
}

bool KWSessionListener::DiffStates(const uint8_t* a, int32_t lengthA, const uint8_t* b, int32_t lengthB) {
  RollbackStateDiff().Report(a, lengthA, b, lengthB);
  return true;
}

bool KWSessionListener::AdvanceFrame() { return Rollback_AdvanceFrame(); }

// Looks only at players with an entry in playerInstances; with no entries the answer is true. A
// missing record, a missing sprite or a sprite of 1 by 1 counts as not ready.
bool KWSessionListener::AvatarsReady() {
  for (const auto& [player, instance] : g_State.playerInstances) {
    auto info = g_State.playerInfo.find(player);
    if (info == g_State.playerInfo.end()) return false;
    const CSprite* sprite = Sprite_Get(info->second.avatarSprite);
    if (sprite == nullptr || (sprite->width == 1 && sprite->height == 1)) return false;
  }
  return true;
}

void KWSessionListener::OnDesync(const char* text) { Rollback_ReportDesync(text); }

// A case that breaks goes on to raise the game's event, while EVENT_RUNNING and EVENT_TIME_SYNC
// return early and raise none. A type not listed still raises it, with an empty struct.
bool KWSessionListener::OnEvent(const SessionEvent& event) {
  SessionState& s = g_State;
  KVObjectBase* param = Rollback_NewStruct();
  switch (event.type) {
    case EVENT_CONNECTED:
      Rollback_Log("Connected to player %d.\n", event.player);
      param->SetMemberInt("player_id", event.player, kMemberFlags);
      s.playerInstances.emplace(event.player, -1);
      break;
    case EVENT_SYNCHRONIZING:
      // Logged for the first step only, though the game's event is raised for each one. A total of
      // 5 prints 20%; a total of zero is kept away from the division.
      if (event.value == 1 && event.total != 0) {
        Rollback_Log("Synchronizing with player %d, progress: %d%%\n", event.player, 100 / event.total);
      }
      param->SetMemberInt("player_id", event.player, kMemberFlags);
      param->SetMemberInt("count", event.value, kMemberFlags);
      param->SetMemberInt("total", event.total, kMemberFlags);
      break;
    case EVENT_SYNCHRONIZED:
      Rollback_Log("Synchronized with player %d.\n", event.player);
      param->SetMemberInt("player_id", event.player, kMemberFlags);
      break;
    case EVENT_RUNNING:
      OnRunning();
      return true;
    case EVENT_DISCONNECTED:
      OnDisconnected(event.player);
      param->SetMemberInt("player_id", event.player, kMemberFlags);
      break;
    case EVENT_TIME_SYNC:
      // The value is a number of frames to wait, turned into microseconds: 3 frames at 60 per
      // second add 50000.
      g_WaitUntil = Timing_Time() + int64_t(double(event.value) * 1000000.0 / GameSpeed_GetFPS(&g_GameSpeed));
      return true;
    case EVENT_INTERRUPTED:
      Rollback_Log("Connection to player %u interrupted, timeout: %d\n", uint32_t(event.player), event.value);
      param->SetMemberInt("player_id", event.player, kMemberFlags);
      param->SetMemberInt("timeout", event.value, kMemberFlags);
      Rollback_SetPlayerStatus(event.player, "INTERRUPTED");
      break;
    case EVENT_RESUMED:
      Rollback_Log("Connection to player %u resumed.\n", uint32_t(event.player));
      param->SetMemberInt("player_id", event.player, kMemberFlags);
      Rollback_SetPlayerStatus(event.player, "RESUMED");
      break;
    case EVENT_GAME_FULL:
      Rollback_Log("Game is full!\n");
      RequestReset();
      break;
    case EVENT_PLAYER_ASSIGNED:
      Rollback_Log("Server says you are player %d of total %d players.\n", event.player, event.total);
      param->SetMemberInt("player_id", event.player, kMemberFlags);
      param->SetMemberInt("num_players", event.total, kMemberFlags);
      Random_SetSeed(uint32_t(s.randomSeed));
      // OnRunning later uses these two to choose the own entry and to size the input blocks.
      s.ownPlayerId = event.player;
      s.playerCount = event.total;
      s.joined = true;
      if (g_Session != nullptr) {
        g_Session->SetFrameDelay(s.frameDelay);
        g_Session->SetExtraLatency(s.extraLatency);
        if (s.usePrefs && s.defaultPrefs.present) g_Session->SetPlayerPrefs(s.defaultPrefs.data, s.defaultPrefs.length);
      }
      break;
    case EVENT_CLIENT_UNSUPPORTED:
      Rollback_Log("Client version unsupported\n");
      RequestReset();
      break;
    case EVENT_PROTOCOL_UNSUPPORTED:
      Rollback_Log("Unsupported protocol version. Error: %s\n", event.text);
      RequestReset();
      break;
    case EVENT_GAME_ENDED:
      Rollback_Log("The game has ended. Error: %s\n", event.text);
      // Managed mode ends at once, whereas the reset is only requested.
      Rollback_SetManagedMode(false);
      RequestReset();
      break;
    case EVENT_CHAT: {
      // The 96 extra bytes cover the fixed words and both numbers: 43 characters of wording plus
      // two numbers of at most 11 characters make 65. snprintf cuts off anything longer.
      char line[kChatTextBytes + 96];
      if (event.value == -1) {
        std::snprintf(line, sizeof line, "Received chat message from player %d to everyone: \"%s\".", event.player,
                      event.text);
      } else {
        std::snprintf(line, sizeof line, "Received chat message from player %d to %d: \"%s\".", event.player,
                      event.value, event.text);
      }
      Rollback_Log("%s\n", line);
      param->SetMemberString("message", event.text, kMemberFlags);
      param->SetMemberInt("from", event.player, kMemberFlags);
      param->SetMemberInt("to", event.value, kMemberFlags);
      break;
    }
    case EVENT_PREFERENCES: {
      Rollback_Log("Preferences set for player %d.\n", event.player);
      PlayerPrefs& record = s.prefs[event.player];
      // Clamped to 0..kPrefsBytes so that the memcpy below stays inside the record: -1 becomes 0,
      // and kPrefsBytes + 10 becomes kPrefsBytes. A length of 0 reaches the game as undefined.
      const int32_t length = event.value < 0 ? 0 : (event.value > kPrefsBytes ? kPrefsBytes : event.value);
      record.length = length;
      record.present = true;
      std::memset(record.data, 0, sizeof record.data);
      std::memcpy(record.data, event.data, size_t(length));
      RValue prefs;
      RValue_InitUnset(&prefs);
      // Frees what `prefs` held before filling it, so the value must be initialised first.
      Rollback_PrefsToValue(record, &prefs);
      param->SetMemberValue("preferences", &prefs, kMemberFlags);
      RValue_FreeIfRef(&prefs);
      param->SetMemberInt("player_id", event.player, kMemberFlags);
      break;
    }
    case EVENT_LATENCY_TOO_HIGH:
      Rollback_Log("Latency too high, not allowed to join game.\n");
      RequestReset();
      break;
    case EVENT_PLAYER_JOINED:
      // Only noted here; this callback creates no instance for the player.
      s.playersToCreate.insert(event.player);
      break;
    default:
      break;
  }
  // The id and the struct must be in place before the event is performed, since its handlers read
  // them.
  s.eventId = event.type;
  SetEventParam(param);
  Event_PerformAll(EVENT_OTHER, ROLLBACK_EVENT_SESSION);
  return true;
}

}  // namespace Rollback
