// What the value core asks of the game's instances, which the object area owns (their class, the
// id map, the object table, the room's lists and the walk a target names). The object area fills
// these with its instance code when it is linked in; until then the hooks answer as a game with no
// instances and no objects does: lookups find nothing, and of the targets only self, other and
// the global object name something.
#pragma once
#include <cstdint>
#include <vector>

class KVObjectBase;

// Instance ids are 100000 or more, so a target number below 100000 names an object.
constexpr int32_t INSTANCE_ID_BASE = 100000;

// Where a walk met an instance: on the object's or the room's list, or on the frame's pending
// lists (queued object changes and activations), which may repeat one met before.
enum class InstanceWalkPart : uint8_t { Listed, QueuedChange, QueuedActivation, Deactivated };

// Called with each alive instance a walk yields, in the walk's order; false ends the walk. The
// visitor may change the instance it is given, never the lists.
using InstanceVisitor = bool (*)(KVObjectBase* instance, InstanceWalkPart part, void* context);

struct InstanceHooks {
  // The instance with that id, destroyed and deactivated ones included; null for none.
  KVObjectBase* (*findById)(int32_t id);
  // For an instance: alive (neither destroyed, deactivated nor deferred), gone (destroyed or its
  // destroy deferred), held by a rollback session; its id and object index. False for another object.
  bool (*isAlive)(KVObjectBase* object);
  bool (*isGone)(KVObjectBase* object);
  bool (*isManaged)(KVObjectBase* object);
  int32_t (*id)(KVObjectBase* instance);
  int32_t (*objectIndex)(KVObjectBase* instance);
  // The first object the walk of target yields, alive or not (self and other for -1 and -2).
  KVObjectBase* (*first)(int32_t target, KVObjectBase* self, KVObjectBase* other);
  // The first instance the walk of target yields that is not gone, or null.
  KVObjectBase* (*firstNotGone)(int32_t target, KVObjectBase* self, KVObjectBase* other);
  // Visits the alive instances the walk of target yields (the room's for -3, an object's and its
  // descendants' with the pending lists, one by id).
  void (*walkAlive)(int32_t target, InstanceVisitor visit, void* context);
  // True while a room runs.
  bool (*roomRunning)();
  bool (*objectExists)(int32_t objectIndex);
  // The object's name; "<undefined>" when there is no such object.
  const char* (*objectName)(int32_t objectIndex);
  // The with statement's gathering: the alive instances of the room (-3) or of an object and its
  // descendants (with the queued changes and activations), each once, in the walk's order into
  // `into` from its second slot on (the first is left null: a pass walking down stops there); their
  // count. `into` is reused from run to run, so a gathering in steady state allocates nothing.
  int32_t (*gather)(int32_t target, std::vector<KVObjectBase*>* into);
};
extern InstanceHooks g_InstanceHooks;

// Walks the alive instances of target with a callable taking (KVObjectBase*, InstanceWalkPart) and
// answering whether to go on.
template <typename Visit>
void Instances_WalkAlive(int32_t target, Visit visit) {
  g_InstanceHooks.walkAlive(
      target,
      [](KVObjectBase* instance, InstanceWalkPart part, void* context) {
        return (*static_cast<Visit*>(context))(instance, part);
      },
      &visit);
}
