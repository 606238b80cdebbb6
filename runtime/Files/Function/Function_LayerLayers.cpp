// The layer built-ins on layers themselves: finding, creating and destroying layers, their
// position, speed, visibility, scripts, shader and depth, the lists of layers and elements, the
// forced draw depth and the room they all act on.
#include <cstdio>
#include <string>

#include "runtime/Files/Code/ArgumentReaders.h"
#include "runtime/Files/Code/Array.h"
#include "runtime/Files/Code/ErrorReport.h"
#include "runtime/Files/Code/RValue.h"
#include "runtime/Files/Function/FunctionMathArraySupport.h"
#include "runtime/Files/Function/FunctionTable.h"
#include "runtime/Files/Function/Function_LayerHandlers.h"
#include "runtime/Files/Function/Function_LayerSupport.h"
#include "runtime/Files/Object/Instance.h"
#include "runtime/Files/Object/InstancePendingLists.h"
#include "runtime/Files/Room/Layer.h"
#include "runtime/Files/Room/LayerManagement.h"
#include "runtime/Files/Room/Room.h"
#include "runtime/Files/Runner/DataFileImage.h"
#include "runtime/Files/Shell/ShellServices.h"

using namespace layer_builtin;

namespace {

// The layer of argument 0 after the preset and the common count check; null when missing, after
// the console line `missing` when one is given.
CLayer* LayerOf(RValue* result, int32_t argc, RValue* args, int32_t wanted, const char* name,
                double preset, const char* missing = nullptr) {
  // Null comes back both for a wrong argument count and for a layer that can't be found. Either
  // way the result already holds `preset`, so a caller only has to test the pointer and leave.
  if (!Begin(result, argc, wanted, name, preset)) return nullptr;
  CLayer* layer = FindLayer(args, 0);
  // The line is passed as an argument to "%s", so a percent sign in it would be printed and not
  // read as a format.
  if (layer == nullptr && missing != nullptr) Console("%s", missing);
  return layer;
}

// A new array of the ids of the target room's non-automatic layers, those at `depth` only when
// `anyDepth` is false; the number of ids.
int32_t LayerIds(RValue* result, const CRoom* room, bool anyDepth, int32_t depth) {
  // Two passes over the same list: the first counts so that the array gets its exact size at once,
  // the second fills it. Both must use the same test, or the fill would run past the array or
  // leave slots unset.
  int32_t count = 0;
  for (const CLayer* at = room->layers.first; at != nullptr; at = at->next) {
    if (!at->automatic && (anyDepth || at->depth == depth)) ++count;
  }
  // With no match no array is made and the result is left alone, so each caller picks its own
  // answer: layer_get_id_at_depth gives an array of -1, layer_get_all an empty array.
  if (count == 0) return 0;
  RefDynamicArrayOfRValue* array = math_arrays::Result_NewArray(result);
  array->Grow(count);
  int32_t i = 0;
  for (const CLayer* at = room->layers.first; at != nullptr; at = at->next) {
    // The index moves on only for layers that match. With ids 3, 4 and 5 at depth 100, where 4 is
    // automatic, a search for depth 100 stores 3 and 5 and returns 2.
    if (!at->automatic && (anyDepth || at->depth == depth)) RValue_FromReal(array->ElementAt(i++), at->id);
  }
  return count;
}

// Stands for "no layer" where a script expects an array: it can read element 0 in every case and
// finds -1 there.
void ArrayOfMinusOne(RValue* result) {
  RefDynamicArrayOfRValue* array = math_arrays::Result_NewArray(result);
  array->Grow(1);
  RValue_FromReal(array->ElementAt(0), -1);
}

// The element of argument 0 for layer_get_element_layer and _type: -1 and a console line naming
// the built-in when there is no room or no such element.
const CLayerElement* ElementOrWarn(RValue* result, int32_t argc, RValue* args, const char* name) {
  // Set before the checks, so that each early return below leaves -1 as the answer.
  RValue_FromReal(result, -1);
  if (argc != 1) {
    // A wrong count is reported as an error, while a missing room or element only gets a console
    // line.
    Error_Report("%s() - takes a single parameter", name);
    return nullptr;
  }
  CRoom* room = Layer_GetTargetRoom();
  if (room == nullptr) {
    Console("%s() - room is invalid\n", name);
    return nullptr;
  }
  const CLayerElement* element = Layer_FindElement(room, KVGI32(args, 0));
  if (element == nullptr) Console("%s() - can't find specified element\n", name);
  return element;
}

// Shared by the begin and the end script built-ins. The whole argument value is handed to the
// layer rather than a number read from it, and the matching getters copy a whole value back out.
void SetScript(RValue* result, int32_t argc, RValue* args, bool begin) {
  CLayer* layer = LayerOf(result, argc, args, 2, begin ? "layer_script_begin" : "layer_script_end", -1);
  if (layer == nullptr) return;
  if (begin) layer->SetBeginScript(&args[1]);
  else layer->SetEndScript(&args[1]);
  // The layer is asked after the store, so a value it does not count as a script creates nothing.
  // The script instance is shared through g_LayerState: the first layer to get a script has it
  // made, and later ones find it there.
  const bool hasScript = begin ? layer->HasBeginScript() : layer->HasEndScript();
  if (hasScript && g_LayerState.layerScriptInstance == nullptr) Layer_MakeScriptInstance();
}

}  // namespace

// Looks the layer up by name only, so the argument is read as text here. An unknown name is silent
// and leaves the preset result.
KV_BUILTIN(F_LayerGetId) {
  if (!Begin(result, argc, 1, "layer_get_id")) return;
  if (const CLayer* layer = Layer_FindByName(Layer_GetTargetRoom(), KVGS(args, 0))) RValue_FromReal(result, layer->id);
}

// The result is an array on every path: a wrong count, no room and no layer at that depth all end
// in an array holding -1. The depth argument is read only once a room is known.
KV_BUILTIN(F_LayerGetIdAtDepth) {
  if (!CountIs(argc, 1, "layer_get_id_at_depth() - takes a single argument")) return ArrayOfMinusOne(result);
  const CRoom* room = Layer_GetTargetRoom();
  if (room == nullptr || LayerIds(result, room, false, KVGI32(args, 0)) == 0) ArrayOfMinusOne(result);
}

KV_BUILTIN(F_LayerGetDepth) {
  const CLayer* layer = LayerOf(result, argc, args, 1, "layer_get_depth", -1,
                                "layer_get_depth() - layer not found in current room\n");
  if (layer != nullptr) RValue_FromReal(result, layer->depth);
}

// The name is optional. Given one argument, the layer is created without a name and gets a
// generated one afterwards, because that name is built from the id that Layer_Create hands out.
KV_BUILTIN(F_LayerCreate) {
  RValue_FromReal(result, -1);
  if (argc < 1) return Error_ReportText("layer_create() - must have at least 1 argument");
  const int32_t depth = KVGI32(args, 0);
  const char* name = argc >= 2 ? KVGS(args, 1) : nullptr;
  CRoom* room = Layer_GetTargetRoom();
  // Without a room the layer would belong to nothing and never be freed.
  if (room == nullptr) return Console("layer_create() - no room to create the layer in\n");
  CLayer* layer = Layer_Create(room, depth, name);
  if (name == nullptr) {
    // A 32-bit id takes at most eight hex digits and the terminator, so the buffer is large enough
    // for any id.
    char hex[16];
    std::snprintf(hex, sizeof hex, "%x", unsigned(layer->id));
    // Id 26 gives "_layer_1a". The std::string is gone at the end of this statement, so its own
    // pointer could not be kept in the layer.
    layer->name = Wad_CopyText((std::string("_layer_") + hex).c_str());
  }
  RValue_FromReal(result, layer->id);
}

KV_BUILTIN(F_LayerDestroy) {
  if (const CLayer* layer = LayerOf(result, argc, args, 1, "layer_destroy", -1,
                                    "layer_destroy() - layer not found in current room\n")) {
    // The layer is passed on by id. Don't use the `layer` pointer after this call.
    Layer_Destroy(Layer_GetTargetRoom(), layer->id);
  }
}

KV_BUILTIN(F_LayerSetVisible) {
  if (CLayer* layer = LayerOf(result, argc, args, 2, "layer_set_visible", -1,
                              "layer_set_visible() - could not find specified layer in current room\n")) {
    layer->visible = KVGB(args, 1);
  }
}

// A missing layer reads as 0, the same as a hidden one; only the console line tells them apart.
KV_BUILTIN(F_LayerGetVisible) {
  if (const CLayer* layer = LayerOf(result, argc, args, 1, "layer_get_visible", 0,
                                    "layer_get_visible() - could not find specified layer in current room\n")) {
    RValue_FromReal(result, layer->visible ? 1 : 0);
  }
}

// The answer is 0 until the lookup succeeds. No `missing` text is passed, because asking for a
// layer that isn't there is a normal use here and should not fill the console.
KV_BUILTIN(F_LayerExists) {
  if (LayerOf(result, argc, args, 1, "layer_exists", 0) != nullptr) RValue_FromReal(result, 1);
}

// Makes a setter and getter pair for one float field of a layer. The setter never writes the
// result, which stays at its preset of -1 whether the layer was found or not. The getter presets
// 0, so a missing layer can't be told from one whose field is 0. Neither prints a console line.
#define KV_LAYER_FIELD(setter, getter, field, setName, getName)                                   \
  KV_BUILTIN(setter) {                                                                            \
    if (CLayer* layer = LayerOf(result, argc, args, 2, setName, -1)) layer->field = KVGF(args, 1); \
  }                                                                                               \
  KV_BUILTIN(getter) {                                                                            \
    if (const CLayer* layer = LayerOf(result, argc, args, 1, getName, 0)) {                       \
      RValue_FromReal(result, layer->field);                                                      \
    }                                                                                             \
  }
// For example layer_x with 12.5 stores 12.5 in `x`, and layer_get_x then returns it.
KV_LAYER_FIELD(F_LayerX, F_LayerGetX, x, "layer_x", "layer_get_x")
KV_LAYER_FIELD(F_LayerY, F_LayerGetY, y, "layer_y", "layer_get_y")
KV_LAYER_FIELD(F_LayerHspeed, F_LayerGetHspeed, hspeed, "layer_hspeed", "layer_get_hspeed")
KV_LAYER_FIELD(F_LayerVspeed, F_LayerGetVspeed, vspeed, "layer_vspeed", "layer_get_vspeed")
#undef KV_LAYER_FIELD

KV_BUILTIN(F_LayerScriptBegin) { SetScript(result, argc, args, true); }
KV_BUILTIN(F_LayerScriptEnd) { SetScript(result, argc, args, false); }

// Copies the stored value as it is, so the script gets back the kind of value it set. Only a
// missing layer or a wrong count leaves -1.
KV_BUILTIN(F_LayerGetScriptBegin) {
  if (const CLayer* layer = LayerOf(result, argc, args, 1, "layer_get_script_begin", -1)) {
    RValue_CopyTo(result, &layer->beginScript);
  }
}

KV_BUILTIN(F_LayerGetScriptEnd) {
  if (const CLayer* layer = LayerOf(result, argc, args, 1, "layer_get_script_end", -1)) {
    RValue_CopyTo(result, &layer->endScript);
  }
}

KV_BUILTIN(F_LayerShader) {
  if (CLayer* layer = LayerOf(result, argc, args, 2, "layer_shader", -1)) layer->shader = KVGI32(args, 1);
}

KV_BUILTIN(F_LayerGetShader) {
  if (const CLayer* layer = LayerOf(result, argc, args, 1, "layer_get_shader", -1)) {
    RValue_FromReal(result, layer->shader);
  }
}

KV_BUILTIN(F_LayerGetName) {
  const CLayer* layer = LayerOrWarn(result, argc, args, 1, "layer_get_name() - takes a layer name or ID",
                                   "layer_get_name() - layer not found in current room\n");
  // A layer may have no name, so a null pointer is replaced before it reaches the string setter.
  if (layer != nullptr) RValue_SetString(result, layer->name != nullptr ? layer->name : "");
}

// Moves a layer to another depth and takes its instances along, since each instance carries a
// depth of its own.
KV_BUILTIN(F_LayerDepth) {
  CLayer* layer = LayerOrWarn(result, argc, args, 2, "layer_depth() - wrong number of parameters",
                              "layer_depth() - can't find specified layer\n");
  if (layer == nullptr) return;
  CRoom* room = Layer_GetTargetRoom();
  const int32_t depth = KVGI32(args, 1);
  // An unchanged depth stops here, so the layer is not set again and no instance is queued.
  if (depth == layer->depth) return;
  Layer_SetDepth(room, layer, depth, false);
  for (CLayerElement* at = layer->elements.first; at != nullptr; at = at->next) {
    if (at->kind != LAYER_ELEMENT_INSTANCE) continue;
    CInstance* instance = static_cast<CLayerInstanceElement*>(at)->instance;
    // An instance element can be unbound, as when an instance id was put on a layer of a room that
    // is not the current one. There is no instance to update then.
    if (instance == nullptr) continue;
    instance->depth = float(depth);
    // Queued uniquely, so several depth changes in a row leave an instance in the list once.
    Instance_LayerResyncList().AddUnique(instance);
  }
}

// A wrong count or no room gives -1, while a room without layers to list gives an empty array, so
// a script can tell the two apart. The depth of 0 passed below is ignored because `anyDepth` is
// true.
KV_BUILTIN(F_LayerGetAll) {
  RValue_FromReal(result, -1);
  if (!CountIs(argc, 0, "layer_get_all() - doesn't take any arguments")) return;
  const CRoom* room = Layer_GetTargetRoom();
  if (room == nullptr) return;
  // No layer: an empty array.
  if (LayerIds(result, room, true, 0) == 0) math_arrays::Result_NewArray(result);
}

KV_BUILTIN(F_LayerGetAllElements) {
  const CLayer* layer = LayerOrWarn(result, argc, args, 1, "layer_get_all_elements() - takes one argument",
                                   "layer_get_all_elements() - can't find specified layer\n");
  if (layer == nullptr) return;
  RefDynamicArrayOfRValue* array = math_arrays::Result_NewArray(result);
  // Sized for the full element count first and cut down at the end if entries were skipped. An
  // empty layer skips both steps and returns the new array as it is.
  if (layer->elements.count > 0) array->Grow(layer->elements.count);
  int32_t stored = 0;
  for (const CLayerElement* at = layer->elements.first; at != nullptr; at = at->next) {
    // Elements whose instance is marked as gone are left out although they are still linked to the
    // layer. Unbound instance elements and all other kinds are listed.
    if (at->kind == LAYER_ELEMENT_INSTANCE) {
      const CInstance* instance = static_cast<const CLayerInstanceElement*>(at)->instance;
      if (instance != nullptr && (instance->instanceFlags & INSTANCE_GONE) != 0) continue;
    }
    RValue_FromReal(array->ElementAt(stored++), at->id);
  }
  // With five elements of which two are gone, the array was grown to 5, `stored` ends at 3 and the
  // last two slots are dropped.
  if (stored != layer->elements.count) array->Resize(stored);
}

KV_BUILTIN(F_LayerGetElementLayer) {
  const CLayerElement* element = ElementOrWarn(result, argc, args, "layer_get_element_layer");
  if (element == nullptr) return;
  // An element can be found in the room and still have no layer; the result then stays -1.
  if (element->layer == nullptr) return Console("layer_get_element_layer() - element is not on a valid layer\n");
  RValue_FromReal(result, element->layer->id);
}

// Returns the element's kind number just as it is stored, or -1 when there is none.
KV_BUILTIN(F_LayerGetElementType) {
  if (const CLayerElement* element = ElementOrWarn(result, argc, args, "layer_get_element_type")) RValue_FromReal(result, element->kind);
}

// Both values are stored on each call, so the depth is kept even when forcing is being switched
// off. The depth is read as an integer before it is clamped, which means a fraction has no effect.
KV_BUILTIN(F_LayerForceDrawDepth) {
  if (!CountIs(argc, 2, "layer_force_draw_depth() - takes two parameters")) return;
  g_LayerState.forceDrawDepth = KVGB(args, 0) ? 1 : 0;
  g_LayerState.forcedDepth = Depth_Clamp(float(KVGI32(args, 1)));
}

KV_BUILTIN(F_LayerIsDrawDepthForced) { RValue_FromReal(result, g_LayerState.forceDrawDepth ? 1 : 0); }
KV_BUILTIN(F_LayerGetForcedDepth) { RValue_FromReal(result, g_LayerState.forcedDepth); }

// Only stores the id: no room is looked up here, and a wrong count leaves the earlier target in
// place. The setting lives in g_LayerState, so it lasts beyond this call until it is set again or
// reset.
KV_BUILTIN(F_LayerSetTargetRoom) {
  if (CountIs(argc, 1, "layer_set_target_room() - wrong number of arguments")) g_LayerState.targetRoomId = KVGI32(args, 0);
}
KV_BUILTIN(F_LayerGetTargetRoom) { RValue_FromReal(result, g_LayerState.targetRoomId); }
// -1 is the value for "no target set", and layer_get_target_room reports it as such.
KV_BUILTIN(F_LayerResetTargetRoom) { g_LayerState.targetRoomId = -1; }
