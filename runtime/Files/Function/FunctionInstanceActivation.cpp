// The activation built-ins: switching instances off and on by target or by region. Deactivation
// and activation only set flags and queue the instance; the frame moves it between the room's
// lists after the current group of events, so the walks below read the cached room lists, which
// already count an instance changed this frame.
#include "runtime/Files/Code/ArgumentReaders.h"
#include "runtime/Files/Function/FunctionInstance.h"
#include "runtime/Files/Object/Instance.h"
#include "runtime/Files/Object/InstanceIdMap.h"
#include "runtime/Files/Object/InstanceIterator.h"
#include "runtime/Files/Object/InstancePendingLists.h"
#include "runtime/Files/Object/InstanceSeam.h"
#include "runtime/Files/Object/Object_Class.h"
#include "runtime/Files/Room/GameActivationLists.h"
#include "runtime/Files/Room/Room.h"
#include "runtime/Files/Sprite/Sprite.h"

namespace {

// Holds two corners, not a corner and a size. With inside true a call acts on the instances that
// are not outside the corners, with false on those that are.
struct Region {
  float x1, y1, x2, y2;
  bool inside;
};

// The region of the running instance_activate_region (its visit callback takes no context).
Region g_ActivationRegion;

// True when deactivated is the only bit of the INSTANCE_NOT_ALIVE mask that is set, so an instance
// with another of those bits is not brought back.
bool OnlyDeactivated(const CInstance* instance) {
  return (instance->instanceFlags & INSTANCE_NOT_ALIVE) == INSTANCE_DEACTIVATED;
}

bool HasShape(const CInstance* instance) {
  return Sprite_Exists(instance->sprite_index) || Sprite_Exists(instance->mask_index);
}

// Strict tests: a box that only touches the region's edge is not outside it.
bool IsOutside(CInstance* instance, const Region& region) {
  // Without a sprite or mask there is no box to compare, so the instance's own position is tested.
  // A point exactly on the edge is not outside either.
  if (!HasShape(instance)) {
    return instance->y > region.y2 || region.y1 > instance->y || instance->x > region.x2 || instance->x < region.x1;
  }
  // The box must be current before the comparison; this refresh is why the parameter is not const.
  if ((instance->instanceFlags & INSTANCE_BBOX_STALE) != 0) instance->Compute_BoundingBox(true);
  return instance->bboxTop > region.y2 || region.y1 > instance->bboxBottom || instance->bboxLeft > region.x2 ||
         region.x1 > instance->bboxRight;
}

// The instance a -1 or -2 target names, when it is neither destroyed nor deferred.
CInstance* LiveSingle(KVObjectBase* object) {
  CInstance* instance = Instance_FromObject(object);
  return instance != nullptr && !instance->IsGone() ? instance : nullptr;
}

bool IsOfObject(const CInstance* instance, int32_t objectIndex) {
  return instance->object_index == objectIndex || Object_IsAncestor(instance->object, objectIndex);
}

Region ReadRegion(RValue* args, bool inside) {
  // The size becomes the far corner: 100, 50, 200, 80 gives x1 100, y1 50, x2 300, y2 130. The
  // corners are not reordered, so a proper region needs a width and height that are not negative.
  const float left = KVGF(args, 0), top = KVGF(args, 1);
  const float width = KVGF(args, 2), height = KVGF(args, 3);
  return Region{left, top, left + width, top + height, inside};
}

void DeactivateByRegion(CInstance* first, const Region& region) {
  for (CInstance* at = first; at != nullptr; at = at->roomNext) {
    // The inequality covers both modes: inside true picks IsOutside false, inside false picks
    // IsOutside true. The loop reads roomNext after this call, so Deactivate must not relink the
    // list.
    if (at->IsAlive() && IsOutside(at, region) != region.inside) at->Deactivate();
  }
}

void ActivateInRegion(CInstance* instance) {
  if (instance->IsGone() || (instance->instanceFlags & INSTANCE_DEACTIVATED) == 0) return;
  if (IsOutside(instance, g_ActivationRegion) != g_ActivationRegion.inside) instance->Activate();
}

}  // namespace

void Instance_ActivateTarget(KVObjectBase* self, KVObjectBase* other, int32_t target) {
  if (target == -1 || target == -2) {
    // LiveSingle lets a deactivated instance through, which is what makes activating self or other
    // possible.
    if (CInstance* instance = LiveSingle(target == -1 ? self : other)) instance->Activate();
    return;
  }
  if (target >= INSTANCE_ID_BASE) {
    CInstance* instance = Instance_FindById(target);
    if (instance != nullptr && !instance->IsGone() && (instance->instanceFlags & INSTANCE_DEACTIVATED) != 0) {
      instance->Activate();
    }
    return;
  }
  // Below zero only -1, -2 and -3 have a meaning here; any other negative target does nothing.
  // From here on the target is -3 or an object index.
  if (target != -3 && target < 0) return;
  PointerList<CInstance>& deactivated = Room_DeactivatedInstances();
  for (int32_t i = 0; i < deactivated.Count(); ++i) {
    CInstance* instance = deactivated[i];
    if (OnlyDeactivated(instance) && (target == -3 || IsOfObject(instance, target))) instance->Activate();
  }
}

namespace game_builtins {

KV_BUILTIN(F_InstanceDeactivateAll) {
  const bool notMe = KVGB(args, 0);
  PointerList<CInstance>& active = Room_ActiveInstances();
  for (int32_t i = 0; i < active.Count(); ++i) {
    // The running instance is switched off with the rest; notMe is honoured afterwards by
    // activating it again.
    if (active[i]->IsAlive()) active[i]->Deactivate();
  }
  if (notMe) {
    if (CInstance* instance = LiveSingle(self)) instance->Activate();
  }
}

KV_BUILTIN(F_InstanceDeactivateObject) {
  InstanceIterator iterator;
  iterator.Begin(KVGI32(args, 0), self, other, false);
  while (KVObjectBase* current = iterator.Current()) {
    // The iterator moves on before the instance is changed, so the walk does not depend on the
    // state of the one just deactivated.
    iterator.Next();
    CInstance* instance = Instance_FromObject(current);
    if (instance != nullptr && instance->IsAlive()) instance->Deactivate();
  }
}

KV_BUILTIN(F_InstanceDeactivateRegion) {
  const Region region = ReadRegion(args, KVGB(args, 4));
  const bool notMe = KVGB(args, 5);
  CRoom* room = Run_CurrentRoom;
  if (room != nullptr) {
    DeactivateByRegion(room->activeFirst, region);
    // An instance activated earlier this frame is alive but still linked in the deactivated list,
    // so the first walk misses it. With no change queued that list holds nobody to switch off, and
    // the second walk is skipped.
    if (Instance_ActivationChangeList().Count() > 0) DeactivateByRegion(room->deactivatedFirst, region);
  }
  if (notMe) {
    CInstance* instance = LiveSingle(self);
    // Only undoes a deactivation: a self the region did not touch is not queued.
    if (instance != nullptr && (instance->instanceFlags & INSTANCE_DEACTIVATED) != 0) instance->Activate();
  }
}

KV_BUILTIN(F_InstanceActivateAll) {
  PointerList<CInstance>& deactivated = Room_DeactivatedInstances();
  for (int32_t i = 0; i < deactivated.Count(); ++i) {
    CInstance* instance = deactivated[i];
    if (!OnlyDeactivated(instance)) continue;
    Instance_ActivationChangeList().Add(instance);
    // Clearing the flag makes the instance count as active for later calls at once, while the
    // entry queued above lets the frame move it between the lists.
    instance->SetDeactivated(false);
  }
}

KV_BUILTIN(F_InstanceActivateObject) { Instance_ActivateTarget(self, other, KVGI32(args, 0)); }

KV_BUILTIN(F_InstanceActivateRegion) {
  // Must be set before the walk, because ActivateInRegion reads the region from this global.
  g_ActivationRegion = ReadRegion(args, KVGB(args, 4));
  Room_DeactivatedInstances(ActivateInRegion);
}

}  // namespace game_builtins
