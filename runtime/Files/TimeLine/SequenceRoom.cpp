// The sequences a room record lists (room format 3 and up) go onto a layer "Sequence" of their
// own at depth 0, one sequence element each, not started until the room is.
#include "runtime/Files/Room/Layer.h"
#include "runtime/Files/Room/LayerManagement.h"
#include "runtime/Files/TimeLine/SequenceChunkCursor.h"
#include "runtime/Files/TimeLine/SequenceLoad.h"
#include "runtime/Files/TimeLine/SequenceManager.h"

bool Room_AddSequenceList(CRoom* room, const WadChunk& chunk, uint32_t listAt) {
  if (room == nullptr || listAt == 0) return true;
  ChunkCursor c{chunk, listAt};
  int32_t count = 0;
  if (!c.I32(&count, "room sequence list")) return false;
  if (count <= 0) return true;
  if (!c.Inside(uint64_t(count) * 4, "room sequence list")) return false;
  CLayer* layer = Layer_Create(room, 0, "Sequence");
  if (layer->id > g_LayerState.layerIdBase) g_LayerState.layerIdBase = layer->id;
  for (int32_t i = 0; i < count; ++i) {
    int32_t index = -1;
    c.I32(&index, "room sequence list");  // the count check covers every entry
    if (CSequenceManager::GetSequence(index) == nullptr) continue;
    CLayerSequenceElement* element = Layer_AllocSequenceElement();
    element->sequence = index;
    element->sequenceInstance = -1;
    Layer_AddElement(room, layer, element, false);
  }
  return true;
}
