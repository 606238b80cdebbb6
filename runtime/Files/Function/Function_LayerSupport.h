// What the layer built-ins share: the count check with a message of the built-in's own, the layer
// argument with its warning or error, the element of an id when it is of the kind asked for, the
// destroy of one kind, and the placing of a new element. The preset, the common count message,
// the console line and the layer lookup are the tilemap built-ins' (FunctionTilemapSupport.h),
// which follow the same rules.
#pragma once
#include <cstdint>

#include "runtime/Files/Code/RValueLayout.h"
#include "runtime/Files/Function/FunctionTilemapSupport.h"

struct CLayer;
struct CLayerElement;
struct CRoom;

namespace layer_builtin {

using tilemap_builtin::Begin;
using tilemap_builtin::Console;
using tilemap_builtin::FindLayer;

// False, after the script error `message`, when the count is not `wanted`.
bool CountIs(int32_t argc, int32_t wanted, const char* message);
// The element of the id in argument `index` of the target room, or null when it is missing or
// of another kind.
CLayerElement* FindElement(RValue* args, int32_t index, int32_t kind);
template <typename T>
T* Find(RValue* args, int32_t kind) {
  return static_cast<T*>(FindElement(args, 0, kind));
}
// For the handlers that are silent without a room and warn of a missing layer: the result -1,
// the count check with `countMessage`, then the layer of argument 0; null, after the console line
// `missing` when there is a room, when it is not found.
CLayer* LayerOrWarn(RValue* result, int32_t argc, RValue* args, int32_t wanted, const char* countMessage,
                    const char* missing);
// The layer of argument 0, or null after the script error `missing`.
CLayer* LayerOrError(RValue* args, const char* missing);
// The first element with the id on the layer, or null.
const CLayerElement* FirstWithId(const CLayer* layer, int32_t elementId);
// Removes the element of that id when it is of the kind (an automatic layer left empty goes with
// it); any other element is left alone.
void DestroyOfKind(int32_t elementId, int32_t kind);
// Gives a new element the next element id, puts it on the layer of the target room and starts it
// when that room is the current one; the id.
int32_t Place(CRoom* room, CLayer* layer, CLayerElement* element);

}  // namespace layer_builtin
