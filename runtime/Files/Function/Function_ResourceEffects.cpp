// The effect built-ins (fx_*) and the layer effect built-ins (layer_*_fx). Each checks its
// argument count exactly (fx_set_parameter: at least 3) and reports with its own name; the result
// starts at -1 (fx_get_single_layer 0, layer_fx_is_enabled 1). An unknown layer answers the start
// value without a message.
#include "runtime/Files/Code/Array.h"
#include "runtime/Files/Code/ErrorReport.h"
#include "runtime/Files/Code/RValue.h"
#include "runtime/Files/Function/FunctionResource.h"
#include "runtime/Files/Function/FunctionTable.h"
#include "runtime/Files/Room/Layer.h"
#include "runtime/Files/Room/LayerManagement.h"
#include "runtime/Files/Room/Room.h"
#include "runtime/Files/Shader/EffectObjects.h"
#include "runtime/Files/Shader/EffectsManager.h"

namespace {

// Reports a wrong count itself, so callers just return on false and keep the start value they have
// already stored in result.
bool Count(int32_t argc, int32_t wanted, const char* name) {
  if (argc == wanted) return true;
  Error_Report("%s() - wrong number of arguments", name);
  return false;
}

// The FX object of argument 0; null after the message ("parameter" or "first parameter").
EffectInstance* FxArg(RValue* args, const char* name, bool first) {
  // Any value that Effect_FromValue does not turn into an effect ends in the message. `first`
  // changes only the wording, for built-ins that take more than one argument.
  if (EffectInstance* fx = Effect_FromValue(&args[0])) return fx;
  Error_Report("%s() - %s should be an FX object", name, first ? "first parameter" : "parameter");
  return nullptr;
}

// A layer name (first of that name, any case) or id in the target room.
CLayer* LayerArg(RValue* args, int32_t index, CRoom** roomOut) {
  CRoom* room = Layer_GetTargetRoom();
  // Filled before the null test, so the caller's pointer is written even when there is no room. A
  // layer is only returned when the room exists, so callers that asked for the room may use it
  // once the layer is non-null.
  if (roomOut) *roomOut = room;
  if (room == nullptr) return nullptr;
  // A string is looked up as a name and anything else is converted to an id, so the string "5"
  // means a layer called 5, not layer id 5.
  if (const char* name = RValue_AsString(&args[index])) return Layer_FindByName(room, name);
  return Layer_Find(room, RValue_ToInt32(&args[index]));
}

void CopyOut(RValue* result, const RValue* value) {
  // Releases what result holds before it is overwritten, because a copy-construct treats its
  // target as raw storage. `value` must therefore not point into result.
  RValue_FreeIfRef(result);
  RValue_CopyConstruct(result, value);
}

KV_BUILTIN(F_FxCreate) {
  RValue_FromReal(result, -1);
  if (!Count(argc, 1, "fx_create")) return;
  const char* name = RValue_AsString(&args[0]);
  // A non-string name skips the creation and leaves -1, with no message, just like a creation that
  // returns null.
  if (EffectInstance* fx = name != nullptr ? EffectsManager::CreateEffect(name) : nullptr) RValue_FromObject(result, fx);
}

KV_BUILTIN(F_FxGetName) {
  RValue_FromReal(result, -1);
  if (!Count(argc, 1, "fx_get_name")) return;
  EffectInstance* fx = FxArg(args, "fx_get_name", false);
  // An effect can lack a definition, or a definition a name; both leave -1 and give no message.
  if (fx != nullptr && fx->definition != nullptr && fx->definition->name != nullptr) {
    RValue_InitString(result, fx->definition->name);
  }
}

KV_BUILTIN(F_FxGetParameter) {
  RValue_FromReal(result, -1);
  if (!Count(argc, 2, "fx_get_parameter")) return;
  EffectInstance* fx = FxArg(args, "fx_get_parameter", true);
  if (fx == nullptr) return;
  // A parameter that is not found leaves -1. A found one is copied, so result holds its own value
  // and not a pointer into the effect.
  if (const RValue* v = fx->GetParameter(RValue_AsString(&args[1]))) CopyOut(result, v);
}

KV_BUILTIN(F_FxGetParameterNames) {
  RValue_FromReal(result, -1);
  if (!Count(argc, 1, "fx_get_parameter_names")) return;
  if (EffectInstance* fx = FxArg(args, "fx_get_parameter_names", false)) fx->GetParameterNames(result);
}

KV_BUILTIN(F_FxGetParameters) {
  RValue_FromReal(result, -1);
  if (!Count(argc, 1, "fx_get_parameters")) return;
  EffectInstance* fx = FxArg(args, "fx_get_parameters", false);
  if (fx == nullptr) return;
  if (KVObjectBase* parameters = fx->GetParameters()) RValue_FromObject(result, parameters);
}

KV_BUILTIN(F_FxGetSingleLayer) {
  RValue_FromReal(result, 0);
  if (!Count(argc, 1, "fx_get_single_layer")) return;
  if (EffectInstance* fx = FxArg(args, "fx_get_single_layer", false)) RValue_FromReal(result, fx->IsSingleLayer() ? 1 : 0);
}

KV_BUILTIN(F_FxSetParameter) {
  RValue_FromReal(result, -1);
  if (argc < 3) {
    Error_Report("fx_set_parameter() - wrong number of arguments");
    return;
  }
  EffectInstance* fx = FxArg(args, "fx_set_parameter", true);
  if (fx == nullptr) return;
  const char* name = RValue_AsString(&args[1]);
  // One value is passed on as it is. Wrapping it as well would turn a plain number into an array
  // of one element.
  if (argc == 3) {
    fx->SetParameter(name, &args[2]);
    return;
  }
  RValue list;
  list.flags = 0;
  RefDynamicArrayOfRValue* array = Array_CreateEmpty();
  // Several values become one array, without the effect and the name: argc 6 gives 4 elements, and
  // args[2] to args[5] land at 0 to 3. Growing first gives each ElementAt call a slot to assign
  // to.
  array->Grow(argc - 2);
  for (int32_t i = 2; i < argc; ++i) RValue_Assign(array->ElementAt(i - 2), &args[i]);
  list.arr = array;
  list.kind = KIND_ARRAY;
  fx->SetParameter(name, &list);
  // Gives up the local's reference to the temporary array once the effect has been handed the
  // value; without it each such call would leak an array.
  RValue_FreeIfRef(&list);
}

KV_BUILTIN(F_FxSetParameters) {
  RValue_FromReal(result, -1);
  if (!Count(argc, 2, "fx_set_parameters")) return;
  EffectInstance* fx = FxArg(args, "fx_set_parameters", true);
  if (fx == nullptr) return;
  // The kind alone is not enough, as a struct value can carry a null object, and SetParameters is
  // given the bare pointer.
  if (RValue_Kind(&args[1]) != KIND_STRUCT || args[1].obj == nullptr) {
    Error_Report("fx_set_parameters() - second parameter should be a parameter struct");
    return;
  }
  fx->SetParameters(args[1].obj);
}

KV_BUILTIN(F_FxSetSingleLayer) {
  RValue_FromReal(result, -1);
  if (!Count(argc, 2, "fx_set_single_layer")) return;
  EffectInstance* fx = FxArg(args, "fx_set_single_layer", true);
  if (fx == nullptr) return;
  const uint8_t single = RValue_ToBool(&args[1]) ? 1 : 0;
  // The flag is stored as an ordinary effect parameter, under a fixed name, as one element of type
  // bool. The script's value is first reduced to 0 or 1.
  fx->SetParameterRaw("kwAffectsSingleLayerOnly", kEffectParamBool, 1, &single);
}

KV_BUILTIN(F_LayerSetFx) {
  RValue_FromReal(result, -1);
  if (!Count(argc, 2, "layer_set_fx")) return;
  // Checked before the layer, so a wrong effect is reported even when the layer is unknown.
  if (!Effect_IsEffectValue(&args[1])) {
    Error_Report("layer_set_fx() - second parameter should be an FX object");
    return;
  }
  CRoom* room = nullptr;
  CLayer* layer = LayerArg(args, 0, &room);
  if (layer == nullptr) return;
  layer->SetEffect(&args[1]);
  // The layer takes the effect and the room notes the layer's id. layer_clear_fx undoes both, and
  // the two must stay in step. `room` is non-null here because the layer was found in it.
  room->AddEffectLayer(layer->id);
}

KV_BUILTIN(F_LayerGetFx) {
  RValue_FromReal(result, -1);
  if (!Count(argc, 1, "layer_get_fx")) return;
  CLayer* layer = LayerArg(args, 0, nullptr);
  // A cleared layer holds undefined, which fails this test, so the answer stays -1.
  if (layer != nullptr && Effect_IsEffectValue(&layer->effect)) CopyOut(result, &layer->effect);
}

KV_BUILTIN(F_LayerClearFx) {
  RValue_FromReal(result, -1);
  if (!Count(argc, 1, "layer_clear_fx")) return;
  CRoom* room = nullptr;
  CLayer* layer = LayerArg(args, 0, &room);
  if (layer == nullptr) return;
  // An undefined value stands for no effect. It is built by hand and given to the same SetEffect
  // that layer_set_fx uses.
  RValue none;
  none.flags = 0;
  RValue_InitUndefined(&none);
  layer->SetEffect(&none);
  room->RemoveEffectLayer(layer->id);
}

KV_BUILTIN(F_LayerEnableFx) {
  RValue_FromReal(result, -1);
  if (!Count(argc, 2, "layer_enable_fx")) return;
  // Changes only the switch; the effect stays on the layer, so it can be turned off and on again
  // without setting it anew.
  if (CLayer* layer = LayerArg(args, 0, nullptr)) layer->effectEnabled = RValue_ToBool(&args[1]);
}

KV_BUILTIN(F_LayerFxIsEnabled) {
  RValue_FromReal(result, 1);
  if (!Count(argc, 1, "layer_fx_is_enabled")) return;
  // Answers the switch alone, whether or not the layer carries an effect.
  if (CLayer* layer = LayerArg(args, 0, nullptr)) RValue_FromReal(result, layer->effectEnabled ? 1 : 0);
}

// fx_set_parameter has -1 where the others have a fixed count, since it takes any number of values
// from one up and checks the minimum itself.
constexpr BuiltinTableEntry kEffectRows[] = {
    {"fx_create", F_FxCreate, 1},
    {"fx_get_name", F_FxGetName, 1},
    {"fx_get_parameter", F_FxGetParameter, 2},
    {"fx_get_parameter_names", F_FxGetParameterNames, 1},
    {"fx_get_parameters", F_FxGetParameters, 1},
    {"fx_get_single_layer", F_FxGetSingleLayer, 1},
    {"fx_set_parameter", F_FxSetParameter, -1},
    {"fx_set_parameters", F_FxSetParameters, 2},
    {"fx_set_single_layer", F_FxSetSingleLayer, 2},
    {"layer_set_fx", F_LayerSetFx, 2},
    {"layer_get_fx", F_LayerGetFx, 1},
    {"layer_clear_fx", F_LayerClearFx, 1},
    {"layer_enable_fx", F_LayerEnableFx, 2},
    {"layer_fx_is_enabled", F_LayerFxIsEnabled, 1},
};

}  // namespace

// The caller receives the rows and registers them; fx_* and layer_*_fx travel in one table.
BuiltinRows Resource_EffectRows() { return RowsOf(kEffectRows); }
