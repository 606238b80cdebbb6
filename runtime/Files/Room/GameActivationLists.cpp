/*
 * Keeps two lists of instances from the current room and fills them by walking the room's linked
 * lists. The flag functions do no work beyond marking a list; the next getter call does the walk.
 * Each refill reuses the same list object, so a reference kept from an earlier call sees its
 * contents replaced.
 */
#include "runtime/Files/Room/GameActivationLists.h"

#include "runtime/Files/Object/Instance.h"
#include "runtime/Files/Object/InstancePendingLists.h"
#include "runtime/Files/Object/InstanceSeam.h"
#include "runtime/Files/Room/Room.h"

namespace {

struct CachedList {
  PointerList<CInstance>* list = nullptr;  // made on first use, never destroyed
  bool stale = true;

  // The mark is dropped before the caller fills the list, so a flag raised during the fill, by a
  // visit callback for instance, survives and forces another rebuild.
  PointerList<CInstance>& Emptied() {
    if (list == nullptr) list = new PointerList<CInstance>();
    list->Clear();
    stale = false;
    return *list;
  }
};

CachedList g_Active;
CachedList g_Deactivated;

bool OnlyDeactivated(const CInstance* instance) {
  return (instance->instanceFlags & INSTANCE_NOT_ALIVE) == INSTANCE_DEACTIVATED;
}

}  // namespace

void Room_FlagActiveInstancesStale() { g_Active.stale = true; }
void Room_FlagDeactivatedInstancesStale() { g_Deactivated.stale = true; }

PointerList<CInstance>& Room_ActiveInstances() {
  // The list exists here: stale starts true and only Emptied, which makes the list, clears it.
  if (!g_Active.stale) return *g_Active.list;
  PointerList<CInstance>& list = g_Active.Emptied();
  if (CRoom* room = Run_CurrentRoom) {
    for (CInstance* at = room->activeFirst; at != nullptr; at = at->roomNext) {
      if (at->IsAlive()) list.Add(at);
    }
    if (Instance_ActivationChangeList().Count() > 0) {
      for (CInstance* at = room->deactivatedFirst; at != nullptr; at = at->roomNext) {
        if (at->IsAlive()) list.Add(at);
      }
    }
  }
  return list;
}

PointerList<CInstance>& Room_DeactivatedInstances(DeactivatedVisit visit) {
  if (!g_Deactivated.stale && visit == nullptr) return *g_Deactivated.list;
  PointerList<CInstance>& list = g_Deactivated.Emptied();
  if (CRoom* room = Run_CurrentRoom) {
    auto take = [&](CInstance* at) {
      if (!OnlyDeactivated(at)) return;
      // The loops below read roomNext after this call, so a visit must leave the instance's link
      // usable.
      if (visit != nullptr) visit(at);
      list.Add(at);
    };
    if (Instance_ActivationChangeList().Count() > 0) {
      for (CInstance* at = room->activeFirst; at != nullptr; at = at->roomNext) take(at);
    }
    for (CInstance* at = room->deactivatedFirst; at != nullptr; at = at->roomNext) take(at);
  }
  return list;
}
