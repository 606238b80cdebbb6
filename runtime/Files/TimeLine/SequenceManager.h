// CSequenceManager: the one owner of the tables of sequences, sequence instances and animation
// curves. Scripts, layer elements and the data file name these objects by table index.
//
// Invariants:
// - A table doubles when full (0 becomes 1); a new object takes the first free slot and stores
//   that slot as its index; a free slot holds null.
// - Every object in a table is also in the collector's object container, which keeps it alive;
//   removal empties the slot, takes the object out of the container and leaves it to the
//   collector.
#pragma once
#include <cstdint>

class CAnimCurve;
class CSequence;
class CSequenceInstance;
class KVObjectBase;
struct CLayerSequenceElement;
struct CRoom;

class CSequenceManager {
 public:
  static CSequence* CreateSequence();
  static CSequenceInstance* CreateInstance();
  static CAnimCurve* CreateAnimCurve();

  // Null for an index out of range or a free slot.
  static CSequence* GetSequence(int32_t index);
  static CSequenceInstance* GetInstance(int32_t index);
  static CAnimCurve* GetAnimCurve(int32_t index);
  static int32_t SequenceCapacity();
  static int32_t AnimCurveCapacity();
  static int32_t AnimCurveCount();
  static int32_t InstanceCapacity();

  // The first sequence in slot order named exactly `name`; null when none is.
  static CSequence* FindSequenceByName(const char* name);
  // True when one of the table's slots holds the object.
  static bool IsAnimCurve(const KVObjectBase* object);
  static bool IsSequence(const KVObjectBase* object);

  // Empty the object's slot and leave it to the collector; null does nothing.
  static void DestroySequence(CSequence* sequence);
  static void DestroyInstance(CSequenceInstance* instance);
  // As above; a curve read from the data file stays until FreeAnimCurves (false, nothing changes).
  static bool DestroyAnimCurve(CAnimCurve* curve);
  // A curve being freed leaves its slot (without touching the object container, which the
  // collector has already dealt with when it frees).
  static void ForgetAnimCurve(CAnimCurve* curve);

  // Destroy every sequence and instance (then every curve) and free the tables.
  static void FreeSequencesAndInstances();
  static void FreeAnimCurves();
  static void FreeAll();

  // --- Playback (SequencePlayback.cpp) ---
  // Every sequence element of the room advanced and evaluated, then the messages raised and the
  // moment functions called.
  static void Update(CRoom* room);
  // One element: advanced unless drawOnly (paused, finished or unchanged elements are left).
  static void UpdateElement(CLayerSequenceElement* element, bool drawOnly);

  // --- Events (SequenceEvents.cpp) ---
  // The instance's sequence method for (type, number) with the instance as self.
  static void CallInstanceEvent(CSequenceInstance* instance, int32_t type, int32_t number);
  // The same on every playing instance of the room's sequence elements.
  static void BroadcastEvent(CRoom* room, int32_t type, int32_t number);
};

// The layer and frame hooks of the sequence player.
void Sequence_InstallHooks();
