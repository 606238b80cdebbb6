// The shared pieces of the layer built-ins.
#include "runtime/Files/Function/Function_LayerSupport.h"

#include "runtime/Files/Code/ArgumentReaders.h"
#include "runtime/Files/Code/ErrorReport.h"
#include "runtime/Files/Code/RValue.h"
#include "runtime/Files/Room/Layer.h"
#include "runtime/Files/Room/LayerManagement.h"
#include "runtime/Files/Room/Room_Main.h"

namespace layer_builtin {

// Turns a built-in's raw arguments into a checked layer or element, and a null or false result
// tells the calling handler to stop. Elements are looked up in the target room and filtered by
// kind, while layers are looked up from argument 0 with the caller's own message for a miss. New
// elements take their ids from one shared counter in g_LayerState.
bool CountIs(int32_t argc, int32_t wanted, const char* message) {
  if (argc == wanted) return true;
  Error_ReportText(message);
  return false;
}

CLayerElement* FindElement(RValue* args, int32_t index, int32_t kind) {
  CRoom* room = Layer_GetTargetRoom();
  if (room == nullptr) return nullptr;
  CLayerElement* element = Layer_FindElement(room, KVGI32(args, index));
  // The kind test is what makes the static_cast in Find valid.
  return element != nullptr && element->kind == kind ? element : nullptr;
}

CLayer* LayerOrWarn(RValue* result, int32_t argc, RValue* args, int32_t wanted, const char* countMessage,
                    const char* missing) {
  RValue_FromReal(result, -1);
  // The count is tested first, so a wrong count is reported even when there is no target room.
  if (!CountIs(argc, wanted, countMessage) || Layer_GetTargetRoom() == nullptr) return nullptr;
  CLayer* layer = FindLayer(args, 0);
  if (layer == nullptr) Console("%s", missing);
  return layer;
}

CLayer* LayerOrError(RValue* args, const char* missing) {
  CLayer* layer = FindLayer(args, 0);
  if (layer == nullptr) Error_ReportText(missing);
  return layer;
}

const CLayerElement* FirstWithId(const CLayer* layer, int32_t elementId) {
  for (const CLayerElement* at = layer->elements.first; at != nullptr; at = at->next) {
    if (at->id == elementId) return at;
  }
  return nullptr;
}

void DestroyOfKind(int32_t elementId, int32_t kind) {
  CRoom* room = Layer_GetTargetRoom();
  const CLayerElement* element = Layer_FindElement(room, elementId);
  if (element == nullptr || element->kind != kind) return;
  Layer_DestroyElement(room, elementId, true, false);
}

int32_t Place(CRoom* room, CLayer* layer, CLayerElement* element) {
  // With the counter at 12 the element becomes 12 and the next one 13. The id is set before the
  // insert, so the layer receives an element that already has it.
  element->id = g_LayerState.nextElementId++;
  Layer_InsertElement(room, layer, element, false);
  if (room == Run_CurrentRoom) Layer_StartElement(room, layer, element);
  return element->id;
}

}  // namespace layer_builtin
