// The players of a rollback session and what the game reads of them: information records,
// preferences carried as serialised script values, the launch parameters and the runtime
// switches the session turns (managed-object mode, instance destruction).
#pragma once
#include <cstdint>
#include <string>

#include "runtime/multiplayer/RollbackSession.h"

class CInstance;
class KVObjectBase;
struct RValue;

namespace Rollback {

// The value serialised into the record; false (record untouched) when it does not fit.
bool Rollback_PrefsFromValue(PlayerPrefs* record, const RValue* value);
void Rollback_PrefsToValue(const PlayerPrefs& record, RValue* out);
KVObjectBase* Rollback_NewStruct();
KVObjectBase* Rollback_GetPlayerInfo(int32_t playerId);
void Rollback_AddPlayerInfo(int32_t playerId, bool guest);
void Rollback_SetPlayerStatus(int32_t playerId, const char* status);
std::string Rollback_GetLaunchParameter(const char* key);
// "https://" and the API host (the launch parameter when given).
std::string Rollback_ApiServer();

}  // namespace Rollback

using Rollback::Rollback_AddPlayerInfo;
using Rollback::Rollback_GetPlayerInfo;
using Rollback::Rollback_NewStruct;
using Rollback::Rollback_PrefsFromValue;
using Rollback::Rollback_PrefsToValue;
using Rollback::Rollback_SetPlayerStatus;

// Managed-object mode: collisions of managed instances by pairs, writes to them checked.
void Rollback_SetManagedMode(bool on);
// Deferred destruction of managed instances (the session keeps destroyed ones until confirmed).
void Rollback_SetDeferManagedDestroy(bool on);
// Destroy with Destroy and Clean Up, deferred for a managed instance while deferral is on.
void Rollback_DestroyInstance(CInstance* instance);
