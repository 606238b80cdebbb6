#include "runtime/Files/Object/InstancePendingLists.h"

namespace {

// Made on first use and never destroyed, so no static destructor runs after the memory
// manager has gone.
PendingInstanceList* g_Lists[3] = {};

PendingInstanceList& List(int32_t which) {
  if (g_Lists[which] == nullptr) g_Lists[which] = new PendingInstanceList();
  return *g_Lists[which];
}

}  // namespace

PendingInstanceList& Instance_ActivationChangeList() { return List(0); }
PendingInstanceList& Instance_LayerResyncList() { return List(1); }
PendingInstanceList& Instance_ObjectChangeList() { return List(2); }
