// The instance, activation, room and game handlers of the game module (the "Game.." group). Each
// family is defined in its own source file inside namespace game_builtins; the module's registrar
// (Function_Game.cpp) lists them with the collision family of FunctionGame.h in the order that
// fixes their ids.
#pragma once
#include <cstdint>

#include "runtime/Files/Function/FunctionTable.h"

class KVObjectBase;

// Registers the game module's built-ins in their fixed order.
void Game_RegisterFunctions();

namespace game_builtins {

// creating, copying, changing and destroying (FunctionInstanceCreate.cpp)
KV_BUILTIN(F_InstanceCreateDepth);
KV_BUILTIN(F_InstanceCreateLayer);
KV_BUILTIN(F_InstanceCopy);
KV_BUILTIN(F_InstanceChange);
KV_BUILTIN(F_InstanceDestroy);

// which instances exist (FunctionInstanceQuery.cpp)
KV_BUILTIN(F_InstanceFind);
KV_BUILTIN(F_InstanceExists);
KV_BUILTIN(F_InstanceNumber);
KV_BUILTIN(F_InstanceNearest);
KV_BUILTIN(F_InstanceFurthest);
KV_BUILTIN(F_InstanceIdGet);

// activation (FunctionInstanceActivation.cpp)
KV_BUILTIN(F_InstanceDeactivateAll);
KV_BUILTIN(F_InstanceDeactivateObject);
KV_BUILTIN(F_InstanceDeactivateRegion);
KV_BUILTIN(F_InstanceActivateAll);
KV_BUILTIN(F_InstanceActivateObject);
KV_BUILTIN(F_InstanceActivateRegion);

// rooms, the game and timing (FunctionGameRoom.cpp)
KV_BUILTIN(F_RoomGoto);
KV_BUILTIN(F_RoomGotoPrevious);
KV_BUILTIN(F_RoomGotoNext);
KV_BUILTIN(F_RoomPrevious);
KV_BUILTIN(F_RoomNext);
KV_BUILTIN(F_RoomRestart);
KV_BUILTIN(F_GameEnd);
KV_BUILTIN(F_GameRestart);
KV_BUILTIN(F_GameLoad);
KV_BUILTIN(F_GameSave);
KV_BUILTIN(F_GameSaveBuffer);
KV_BUILTIN(F_GameLoadBuffer);
KV_BUILTIN(F_TransitionDefine);
KV_BUILTIN(F_TransitionExists);
KV_BUILTIN(F_Sleep);
KV_BUILTIN(F_SchedulerResolutionSet);
KV_BUILTIN(F_SchedulerResolutionGet);

}  // namespace game_builtins

// Destroys every alive instance of the target (-1 self, -2 other, -3 all, an object or an id):
// with runDestroy its Destroy and Clean Up events run, else only Clean Up. Unless forced, a
// managed instance's destroy is deferred while the rollback layer asks for it.
void Instance_DestroyTargets(KVObjectBase* self, KVObjectBase* other, int32_t target, bool runDestroy, bool force);
// Activates the deactivated instances of the target (-1 self, -2 other, -3 all, an id, an object
// with its descendants).
void Instance_ActivateTarget(KVObjectBase* self, KVObjectBase* other, int32_t target);

// Direct forms for compiled scripts.
bool KVC_InstanceExists(KVObjectBase* self, KVObjectBase* other, int32_t target);
void KVC_GameEnd(int32_t argc, RValue* args);
