#include "runtime/Files/Run/RunPendingChanges.h"

#include "runtime/Files/Object/Instance.h"
#include "runtime/Files/Object/InstancePendingLists.h"
#include "runtime/Files/Object/InstanceSeam.h"
#include "runtime/Files/Room/Room.h"
#include "runtime/Files/Run/RunFrameHooks.h"
#include "runtime/Files/Runner/DataFileHeader.h"
#include "runtime/Files/Variable/Variable_BuiltIn.h"
#include "runtime/Platform/MemoryManager.h"
#include "runtime/Platform/ProfilerSections.h"

namespace {


// Particle systems whose depth changed, in the order the changes came.
int32_t* g_ParticleDepthQueue = nullptr;
int32_t g_ParticleDepthCount = 0;
int32_t g_ParticleDepthCapacity = 0;

void RemoveEvery(PendingInstanceList& list, CInstance* instance) {
  while (list.Remove(instance)) {
  }
}

bool InActiveList(const CInstance* instance) {
  return (instance->instanceFlags & INSTANCE_IN_DEACTIVATED_LIST) == 0;
}

void ApplyObjectChanges() {
  PendingInstanceList& changes = Instance_ObjectChangeList();
  // The count is read again after each item: a relink may queue further changes.
  for (int32_t i = 0; i < changes.Count(); ++i) {
    changes[i]->RelinkAfterChange();
    changes[i]->instanceFlags &= ~INSTANCE_OBJECT_CHANGE_PENDING;
  }
  changes.Clear();
}

void ApplyParticleDepthChanges() {
  for (int32_t i = 0; i < g_ParticleDepthCount; ++i) {
    if (g_RunFrameHooks.particleReplaceOnLayer != nullptr) g_RunFrameHooks.particleReplaceOnLayer(g_ParticleDepthQueue[i]);
  }
  g_ParticleDepthCount = 0;
}

}  // namespace

void Run_ApplyActivation() {
  PendingInstanceList& activations = Instance_ActivationChangeList();
  if (activations.Count() > 0 && Run_CurrentRoom != nullptr) Run_CurrentRoom->SyncActivation();
  activations.Clear();
}

void Run_ApplyDepthChanges() {
  PendingInstanceList& queue = Variable_DepthChangedList();
  CRoom* room = Run_CurrentRoom;
  if (room != nullptr && queue.Count() > 0) {
    if (LayoutGeneration2) {
      for (int32_t i = 0; i < queue.Count(); ++i) {
        if (g_RunFrameHooks.replaceInstanceByDepth != nullptr) g_RunFrameHooks.replaceInstanceByDepth(room, queue[i]);
      }
    } else {
      // All out first, then each in again: the instances sort among the others, not among
      // themselves half moved.
      for (int32_t i = 0; i < queue.Count(); ++i) {
        if (InActiveList(queue[i])) room->UnlinkActive(queue[i]);
      }
      for (int32_t i = 0; i < queue.Count(); ++i) {
        if (InActiveList(queue[i])) room->InsertActiveByDepth(queue[i]);
      }
    }
  }
  queue.Clear();
  // With layers, each instance the layer built-ins queued follows its depth onto a layer; without
  // them object changes re-sort in the change queue already.
  PendingInstanceList& resync = Instance_LayerResyncList();
  if (room != nullptr && LayoutGeneration2 && g_RunFrameHooks.replaceInstanceByDepth != nullptr) {
    for (int32_t i = 0; i < resync.Count(); ++i) g_RunFrameHooks.replaceInstanceByDepth(room, resync[i]);
  }
  resync.Clear();
}

void UpdateActiveLists() {
  ProfilerMarkerScope profile(PROFILER_UPDATE_ACTIVE_LISTS);
  Run_ApplyActivation();
  ApplyObjectChanges();
  Run_ApplyDepthChanges();
  ApplyParticleDepthChanges();
  if (g_RunFrameHooks.audioGroupLoadStep != nullptr) g_RunFrameHooks.audioGroupLoadStep();
}

void Run_ClearChangeQueues() {
  Instance_ObjectChangeList().Clear();
  Variable_DepthChangedList().Clear();
  Instance_LayerResyncList().Clear();
  g_ParticleDepthCount = 0;
}

void Run_QueueParticleDepthChange(int32_t system) {
  // Each system at most once: the change applies its latest depth.
  for (int32_t i = 0; i < g_ParticleDepthCount; ++i) {
    if (g_ParticleDepthQueue[i] == system) return;
  }
  if (g_ParticleDepthCount == g_ParticleDepthCapacity) {
    g_ParticleDepthCapacity = g_ParticleDepthCapacity == 0 ? 16 : g_ParticleDepthCapacity * 2;
    g_ParticleDepthQueue = static_cast<int32_t*>(
        KV_REALLOC(g_ParticleDepthQueue, sizeof(int32_t) * static_cast<size_t>(g_ParticleDepthCapacity)));
  }
  g_ParticleDepthQueue[g_ParticleDepthCount++] = system;
}

void Run_RemoveFromPendingLists(CInstance* instance) {
  RemoveEvery(Instance_ActivationChangeList(), instance);
  RemoveEvery(Instance_LayerResyncList(), instance);
  RemoveEvery(Instance_ObjectChangeList(), instance);
  RemoveEvery(Variable_DepthChangedList(), instance);
}
