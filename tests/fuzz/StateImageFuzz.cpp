// Fuzz target of the rollback state-image reader: a room of two managed instances (one holding
// a struct, an array and a ref) takes the input as the instance section of a saved state, with
// the id list the room's own image was written with (first byte odd) or none, then as detached
// instances for the diff report. A cut or damaged image is refused with a message; whatever it
// names, nothing but instances is ever taken for one. Seeds: images of such rooms
// (fuzz_seeds state_image). The struct the room holds holds itself, and so may what an image
// restores, so only the collector frees them: each input ends with a full collection, from
// roots set up as the data-file load sets them up, and must leave no collected object behind.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "runtime/Files/Buffer/BufferTypes.h"
#include "runtime/Files/Buffer/IBuffer.h"
#include "runtime/Files/Code/ErrorReport.h"
#include "runtime/Files/Code/GC.h"
#include "runtime/Files/Code/GCObjectSeam.h"
#include "runtime/Files/Code/KVObjectBase.h"
#include "runtime/Files/Code/MethodValue.h"
#include "runtime/Files/Code/ObjectContainer.h"
#include "runtime/Files/Code/Struct.h"
#include "runtime/Files/TimeLine/AnimCurve.h"
#include "runtime/Files/TimeLine/SequenceManager.h"
#include "runtime/multiplayer/RollbackDeserializer.h"
#include "tests/fuzz/FuzzTarget.h"
#include "tests/fuzz/StateImageRoom.h"

namespace {
void Run(const uint8_t* data, size_t size);
}  // namespace

KV_FUZZ_TARGET(state_image) {
  if (size < 1 || size > 1 << 20) return 0;
  // The collector's root, as the data file's global object is one: a struct of the load
  // generation holding the object container, which keeps the shared prototypes every struct and
  // method links to (unkept, the first collection frees them and the next lookup walks a
  // recycled chain).
  static const int32_t livingBefore = [] {
    Error_SetHandler([](const char*) {});
    // What the process made before (other targets, in the replay's one process) stays, as a
    // root of the load generation.
    GC_KeepRegisteredObjects();
    Method_SharedPrototype();
    Struct_SharedPrototype();
    if (g_GCObjectContainer == nullptr) GCObjectContainer_Create();
    GC_SetAllocationGeneration(GC_LOAD_GENERATION);
    KVObjectBase* root = Struct_Create();
    root->SetMemberObject("ObjectContainer", g_GCObjectContainer, RVALUE_FLAG_WRITABLE);
    GC_RememberInGeneration(GC_LOAD_GENERATION, root);
    GC_SetAllocationGeneration(0);
    // A first room, curve, channel and point make what the first of each makes once (their
    // shared prototypes and accessors).
    {
      state_image_room::Room room;
      std::vector<int32_t> ids;
      room.Build(&ids);
    }
    CSequenceManager::CreateAnimCurve();
    CSequenceManager::FreeAnimCurves();
    new CAnimCurveChannel();
    new CCurvePoint();
    GC_CollectAll();
    return GC_LiveObjectCount();
  }();
  Run(data, size);
  // A curve the image names joins the curve table, as a script-made one does, and goes with it.
  CSequenceManager::FreeAnimCurves();
  GC_CollectAll();
  // What the restore made is garbage once the room has gone; a survivor is kept by a stray root.
  if (GC_LiveObjectCount() != livingBefore) __builtin_trap();
  return 0;
}

namespace {

void Run(const uint8_t* data, size_t size) {
  state_image_room::Room room;
  std::vector<int32_t> ids;
  room.Build(&ids);
  {
    IBuffer buffer(int32_t(size), buffer_grow, 1);
    buffer.WriteBytes(data + 1, int32_t(size - 1), 1);
    buffer.Seek(0, 0);
    Rollback_ReadInstances(&buffer, (data[0] & 1) != 0 ? &ids : nullptr);
  }
  {
    IBuffer buffer(int32_t(size), buffer_grow, 1);
    buffer.WriteBytes(data + 1, int32_t(size - 1), 1);
    buffer.Seek(0, 0);
    std::vector<CInstance*> detached;
    Rollback_ReadDetachedInstances(&buffer, &detached);
    for (CInstance* instance : detached) delete instance;
  }
}

}  // namespace
