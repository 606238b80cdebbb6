// Fuzz target of the rollback state-image reader: a room of two managed instances (one holding
// a struct, an array and a ref) takes the input as the instance section of a saved state, with
// the id list the room's own image was written with (first byte odd) or none, then as detached
// instances for the diff report. A cut or damaged image is refused with a message; whatever it
// names, nothing but instances is ever taken for one. Seeds: images of such rooms
// (fuzz_seeds state_image).
#include <cstddef>
#include <cstdint>
#include <vector>

#include "runtime/Files/Buffer/BufferTypes.h"
#include "runtime/Files/Buffer/IBuffer.h"
#include "runtime/Files/Code/ErrorReport.h"
#include "runtime/multiplayer/RollbackDeserializer.h"
#include "tests/fuzz/FuzzTarget.h"
#include "tests/fuzz/StateImageRoom.h"

KV_FUZZ_TARGET(state_image) {
  if (size < 1 || size > 1 << 20) return 0;
  static const bool quiet = [] {
    Error_SetHandler([](const char*) {});
    return true;
  }();
  (void)quiet;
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
  return 0;
}
