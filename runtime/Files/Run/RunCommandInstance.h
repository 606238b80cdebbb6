// The instance commands behind the creation built-ins: they check the object, let the room make
// the instance and run its Pre-Create and Create events.
#pragma once
#include <cstdint>

class CInstance;
class KVObjectBase;

// Makes an instance of `objectIndex` at (x, y) with `depth` in the current room: Pre-Create, the
// struct's variables, Create, then flag 0x4. An owning sequence object marks it as made by a
// sequence. Null with no room, or (reported) for an object that does not exist.
CInstance* Command_InstanceCreateDepth(int32_t objectIndex, float x, float y, int32_t depth,
                                       KVObjectBase* owner, KVObjectBase* variables);
// The same on the room's layer of that id, at the layer's depth. A layer id that names no layer
// writes "Specified layer does not exist\n" to the debug console and makes nothing.
CInstance* Command_InstanceCreateLayer(int32_t objectIndex, float x, float y, int32_t layerId,
                                       KVObjectBase* owner, KVObjectBase* variables);
// The same on the room's layer of that name (case-insensitive); a name that names no layer is
// reported ("instance_create_layer :: specified layer \"%s\" does not exist").
CInstance* Command_InstanceCreateLayerName(int32_t objectIndex, float x, float y, const char* layerName,
                                           KVObjectBase* owner, KVObjectBase* variables);

// Copies the struct's members into the instance as its variables; a method bound to the struct
// is bound to the instance instead, in both places.
void Instance_ApplyVarStruct(CInstance* instance, KVObjectBase* variables);
