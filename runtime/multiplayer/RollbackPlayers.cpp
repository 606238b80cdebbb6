/*
 * Keeps the per-player records in g_State and converts preferences between script values and a
 * record of limited size. Rollback_PrefsFromValue and Rollback_PrefsToValue undo each other
 * through the rollback serialiser and deserialiser. Bad player ids and oversized preferences go to
 * Error_Report, and the caller still gets false or a struct back. The functions at the end forward
 * to runtime switches and to instance destruction.
 */
#include "runtime/multiplayer/RollbackPlayers.h"

#include <cstring>
#include <vector>

#include "runtime/Files/Buffer/BufferTypes.h"
#include "runtime/Files/Buffer/IBuffer.h"
#include "runtime/Files/Code/ErrorReport.h"
#include "runtime/Files/Code/KVObjectBase.h"
#include "runtime/Files/Code/RValue.h"
#include "runtime/Files/Code/Struct.h"
#include "runtime/Files/Function/FunctionInstance.h"
#include "runtime/Files/Object/Instance.h"
#include "runtime/Files/Run/RunCommandCollision.h"
#include "runtime/Files/Run/Run_Main.h"
#include "runtime/Files/Sprite/Sprite.h"
#include "runtime/Platform/LaunchSettings.h"
#include "runtime/multiplayer/RollbackDeserializer.h"
#include "runtime/multiplayer/RollbackSerializer.h"

namespace Rollback {

namespace {

constexpr uint32_t kMemberFlags = RVALUE_FLAG_ENUMERABLE | RVALUE_FLAG_CONFIGURABLE | RVALUE_FLAG_WRITABLE;

}  // namespace

bool Rollback_PrefsFromValue(PlayerPrefs* record, const RValue* value) {
  IBuffer buffer(64, buffer_grow, 1);
  // Preferences belong to no instance, so the writer gets an empty list and a null instance.
  const std::vector<CInstance*> none;
  RollbackSerializer writer(none);
  if (!writer.WriteValue(&buffer, nullptr, value)) {
    Error_Report("The player preferences could not be serialised.");
    return false;
  }
  // The length is known only after writing into the growing buffer, and it is checked before the
  // record is touched. Exactly kPrefsBytes still fits.
  const int32_t length = buffer.Position();
  if (length > kPrefsBytes) {
    Error_Report("The player preferences take %d bytes, more than the %d allowed.", length, kPrefsBytes);
    return false;
  }
  record->present = true;
  record->length = length;
  // Clearing first keeps the end of a longer earlier value from staying behind a shorter one.
  std::memset(record->data, 0, sizeof record->data);
  std::memcpy(record->data, buffer.Data(), size_t(length));
  return true;
}

// `out` must already be initialised, because its old content is freed first. It stays undefined
// when the record is empty or cannot be read.
void Rollback_PrefsToValue(const PlayerPrefs& record, RValue* out) {
  RValue_FreeIfRef(out);
  RValue_InitUndefined(out);
  if (record.length <= 0) return;
  IBuffer buffer(record.length, buffer_fixed, 1);
  std::memcpy(buffer.Data(), record.data, size_t(record.length));
  buffer.RaiseUsedSize(record.length);
  RollbackDeserializer reader({});
  RValue read;
  RValue_InitUnset(&read);
  // On success the value passes to `out` and must not be freed here; on failure whatever was
  // partly read is released.
  if (reader.ReadValue(&buffer, nullptr, nullptr, &read)) {
    *out = read;
  } else {
    RValue_FreeIfRef(&read);
  }
}

// The holder is not released here, as that could take the returned struct with it.
KVObjectBase* Rollback_NewStruct() {
  RValue holder;
  RValue_InitUnset(&holder);
  KVObjectBase* object = RValue_NewStruct(&holder);
  Struct_InitPlainObject(&holder);
  return object;
}

// The result is a struct in every case. An id out of range gives an empty one; with 2 players only
// 0 and 1 are accepted. A valid id without a record gets the default fields, and a name only in a
// one-player game or a sync test, such as "local player 1".
KVObjectBase* Rollback_GetPlayerInfo(int32_t playerId) {
  KVObjectBase* info = Rollback_NewStruct();
  const SessionState& s = g_State;
  if (playerId < 0 || playerId >= s.playerCount) {
    Error_Report("Info player_id %d is out of range.", playerId);
    return info;
  }
  const PlayerInfo none;
  const PlayerInfo* record = &none;
  if (auto found = s.playerInfo.find(playerId); found != s.playerInfo.end()) {
    record = &found->second;
    info->SetMemberString("player_name", record->name.c_str(), kMemberFlags);
  } else if (s.playerCount == 1 || s.kind == KIND_SYNC_TEST) {
    info->SetMemberString("player_name", ("local player " + std::to_string(playerId)).c_str(), kMemberFlags);
  } else {
    Error_Report("Failed to get user info for player_id %d.", playerId);
  }
  info->SetMemberString("player_avatar_url", record->avatarUrl.c_str(), kMemberFlags);
  info->SetMemberInt("player_avatar_sprite", record->avatarSprite, kMemberFlags);
  info->SetMemberString("player_type", record->guest ? "Guest" : "User", kMemberFlags);
  info->SetMemberString("player_user_id", record->userId.c_str(), kMemberFlags);
  return info;
}

// An existing record for the id is overwritten. The placeholder gives avatarSprite an index to
// refer to from the start.
void Rollback_AddPlayerInfo(int32_t playerId, bool guest) {
  PlayerInfo& record = g_State.playerInfo[playerId];
  record.playerId = playerId;
  record.name = "player " + std::to_string(playerId);
  record.status = "JOINED";
  record.guest = guest;
  record.avatarUrl.clear();
  record.userId.clear();
  record.avatarSprite = Sprite_CreateEmpty();
  Sprite_MakePlaceholder(record.avatarSprite);
}

// Uses find rather than [], so an unknown player does not gain an empty record.
void Rollback_SetPlayerStatus(int32_t playerId, const char* status) {
  if (auto found = g_State.playerInfo.find(playerId); found != g_State.playerInfo.end()) found->second.status = status;
}

// Counts from 1 to skip the program name. The value is what follows the first '=', so "key=a=b"
// gives "a=b". An argument without '=' is passed over, and "key=" gives the same empty text as no
// argument.
std::string Rollback_GetLaunchParameter(const char* key) {
  const size_t keyLength = std::strlen(key);
  for (int32_t i = 1; i < CommandLineArguments.count; ++i) {
    const char* argument = CommandLineArguments.items[i];
    if (argument == nullptr || std::strncmp(argument, key, keyLength) != 0) continue;
    if (const char* equals = std::strchr(argument, '=')) return equals + 1;
  }
  return "";
}

std::string Rollback_ApiServer() {
  const std::string given = Rollback_GetLaunchParameter("api_env");
  return "https://" + (given.empty() ? g_ApiHost : given);
}

}  // namespace Rollback

void Rollback_SetManagedMode(bool on) { Rollback_Active = on; }

void Rollback_SetDeferManagedDestroy(bool on) { Run_SetRollbackActive(on); }

// Goes by the instance's id, so the pointer must still be valid at the call.
void Rollback_DestroyInstance(CInstance* instance) { Instance_DestroyTargets(nullptr, nullptr, instance->id, true, false); }
