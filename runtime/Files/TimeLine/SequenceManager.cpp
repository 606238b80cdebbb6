/*
 * Keeps sequences, sequence instances and animation curves in three file-wide tables and hands
 * them out by slot number. Creating an object sends it through Insert, which gives it a slot and
 * puts it in the collector's object container; destroying it undoes both and leaves the memory to
 * the collector. Freed slots are reused, so a stored index stands for its object only until that
 * object is destroyed.
 */
#include "runtime/Files/TimeLine/SequenceManager.h"

#include <cstring>

#include "runtime/Files/Code/ObjectContainer.h"
#include "runtime/Files/TimeLine/AnimCurve.h"
#include "runtime/Files/TimeLine/Sequence.h"
#include "runtime/Platform/MemoryManager.h"

void AnimCurve_FreeWorkingList();  // AnimCurve.cpp

namespace {

// A table of object pointers: a free slot holds null; each object keeps its slot in `index`.
template <typename T>
struct Table {
  T** items = nullptr;
  // Number of occupied slots. Removal leaves holes, so loops must run to capacity, not to count.
  int32_t count = 0;
  int32_t capacity = 0;

  // Bounded by capacity: with slots 0 and 1 filled and 0 then removed, count is 1 but index 1 is
  // still valid.
  T* Get(int32_t i) const { return i >= 0 && i < capacity ? items[i] : nullptr; }

  T* Insert(T* object) {
    if (count == capacity) {
      const int32_t grown = capacity == 0 ? 1 : capacity * 2;
      items = static_cast<T**>(KV_REALLOC(items, sizeof(T*) * size_t(grown)));
      // The reallocated part is uninitialised, and null is what marks a slot as free, so the new
      // slots must be cleared before the search below.
      for (int32_t i = capacity; i < grown; ++i) items[i] = nullptr;
      capacity = grown;
    }
    // The lowest hole wins: with slots 0 to 2 filled and 1 removed, the next object gets index 1,
    // not 3.
    for (int32_t i = 0; i < capacity; ++i) {
      if (items[i] != nullptr) continue;
      items[i] = object;
      object->index = i;
      ++count;
      GC_AddToObjectContainer(object);
      return object;
    }
    return nullptr;  // not reached: a full table grew above
  }

  bool Holds(const KVObjectBase* object) const {
    for (int32_t i = 0; i < capacity; ++i) {
      if (items[i] == object) return true;
    }
    return false;
  }

  // Empties the object's slot (searched from 0) and takes it out of the object container.
  void Remove(T* object) {
    if (object == nullptr) return;
    // The slot is found by pointer, not through the object's index. An object in no slot leaves
    // count alone but is still taken out of the container.
    for (int32_t i = 0; i < capacity; ++i) {
      if (items[i] != object) continue;
      items[i] = nullptr;
      --count;
      break;
    }
    GC_RemoveFromObjectContainer(object);
  }

  void Clear() {
    for (int32_t i = 0; i < capacity; ++i) {
      // Without this the container would go on keeping the objects alive after the table is gone.
      if (items[i] != nullptr) GC_RemoveFromObjectContainer(items[i]);
    }
    if (items != nullptr) KV_FREE(items);
    items = nullptr;
    count = capacity = 0;
  }
};

Table<CSequence> g_Sequences;
Table<CSequenceInstance> g_Instances;
Table<CAnimCurve> g_Curves;

}  // namespace

CSequence* CSequenceManager::CreateSequence() { return g_Sequences.Insert(new CSequence()); }
CSequenceInstance* CSequenceManager::CreateInstance() { return g_Instances.Insert(new CSequenceInstance()); }
CAnimCurve* CSequenceManager::CreateAnimCurve() { return g_Curves.Insert(new CAnimCurve()); }

CSequence* CSequenceManager::GetSequence(int32_t index) { return g_Sequences.Get(index); }
CSequenceInstance* CSequenceManager::GetInstance(int32_t index) { return g_Instances.Get(index); }
CAnimCurve* CSequenceManager::GetAnimCurve(int32_t index) { return g_Curves.Get(index); }
int32_t CSequenceManager::SequenceCapacity() { return g_Sequences.capacity; }
int32_t CSequenceManager::AnimCurveCapacity() { return g_Curves.capacity; }
int32_t CSequenceManager::AnimCurveCount() { return g_Curves.count; }
int32_t CSequenceManager::InstanceCapacity() { return g_Instances.capacity; }

// Unnamed sequences are skipped, but `name` itself goes straight to strcmp and must not be null.
CSequence* CSequenceManager::FindSequenceByName(const char* name) {
  for (int32_t i = 0; i < g_Sequences.capacity; ++i) {
    CSequence* sequence = g_Sequences.items[i];
    if (sequence != nullptr && sequence->name != nullptr && std::strcmp(sequence->name, name) == 0) return sequence;
  }
  return nullptr;
}

bool CSequenceManager::IsAnimCurve(const KVObjectBase* object) { return object != nullptr && g_Curves.Holds(object); }
bool CSequenceManager::IsSequence(const KVObjectBase* object) { return object != nullptr && g_Sequences.Holds(object); }

void CSequenceManager::DestroySequence(CSequence* sequence) { g_Sequences.Remove(sequence); }
// What the instance spawned goes first: its instances (destroyed when it made them), its sounds
// and emitters.
void CSequenceManager::DestroyInstance(CSequenceInstance* instance) {
  if (instance == nullptr) return;
  instance->DetachInstances();
  instance->FreeAudioEmitters();
  g_Instances.Remove(instance);
}
// Null counts as destroyed and answers true; false means only that the curve came from the data
// file.
bool CSequenceManager::DestroyAnimCurve(CAnimCurve* curve) {
  if (curve != nullptr && curve->fromDataFile) return false;
  g_Curves.Remove(curve);
  return true;
}

void CSequenceManager::ForgetAnimCurve(CAnimCurve* curve) {
  if (g_Curves.Holds(curve)) g_Curves.Remove(curve);
}

void CSequenceManager::FreeSequencesAndInstances() {
  for (int32_t i = 0; i < g_Instances.capacity; ++i) {
    // Clear only drops the pointers, so the emitters have to be released while the instances can
    // still be reached.
    if (g_Instances.items[i] != nullptr) g_Instances.items[i]->FreeAudioEmitters();
  }
  g_Instances.Clear();
  g_Sequences.Clear();
}

void CSequenceManager::FreeAnimCurves() {
  g_Curves.Clear();
  AnimCurve_FreeWorkingList();
}

void CSequenceManager::FreeAll() {
  FreeSequencesAndInstances();
  FreeAnimCurves();
}
