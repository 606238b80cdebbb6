// The light built-ins: the lighting switch, the ambient colour and the eight lights. Thin
// handlers over Lights.h.
#include "runtime/Files/Code/ArgumentReaders.h"
#include "runtime/Files/Code/CodeFunction.h"
#include "runtime/Files/Code/ErrorReport.h"
#include "runtime/Files/Code/RValue.h"
#include "runtime/Files/Graphics_API/BuiltinArrays.h"
#include "runtime/Files/Graphics_API/Builtins3D.h"
#include "runtime/Files/Graphics_API/Lights.h"

namespace {

// Gives the handlers below one shared signature, the form in which Function_Register takes them;
// args holds argc values.
#define KV_BUILTIN(name)                                                                   \
  void name(RValue* result, KVObjectBase* /*self*/, KVObjectBase* /*other*/, int32_t argc, \
            RValue* args)

constexpr const char* kIndexOutOfRange =
    "Light index out of range - must be between 0 and 7 (inclusive)";

// Read through a 64-bit integer, so a colour above 0x7FFFFFFF survives: 4294967295 arrives here as
// 0xFFFFFFFF.
uint32_t ColourArgument(RValue* args, int32_t index) {
  return static_cast<uint32_t>(Arg_GetInt64(args, index));
}

// The light index of argument 0; reports and answers false outside 0..7.
bool LightIndex(RValue* args, int32_t* index) {
  *index = KVGI32(args, 0);
  // kLightCount is 8, so 7 passes and 8 or -1 is reported. The text of the message repeats the
  // limit and must change with it.
  if (*index >= 0 && *index < kLightCount) return true;
  Error_Report("%s", kIndexOutOfRange);
  return false;
}

KV_BUILTIN(F_DrawSetLighting) {
  (void)result;
  (void)argc;
  Light_SetLighting(KVGB(args, 0));
}

KV_BUILTIN(F_DrawGetLighting) {
  (void)argc;
  (void)args;
  RValue_FromBool(result, g_Lights.lightingOn);
}

KV_BUILTIN(F_DrawLightDefineAmbient) {
  (void)result;
  (void)argc;
  Light_DefineAmbient(ColourArgument(args, 0));
}

KV_BUILTIN(F_DrawLightGetAmbient) {
  (void)argc;
  (void)args;
  // A double holds all 32 bits exactly and unsigned, so the default ambient reads as 4294967295,
  // not -1.
  RValue_FromReal(result, static_cast<double>(g_Lights.ambient));
}

KV_BUILTIN(F_DrawLightDefineDirection) {
  (void)result;
  (void)argc;
  int32_t index;
  // A refused index ends the call before the other arguments are read, and the light table stays
  // as it was.
  if (!LightIndex(args, &index)) return;
  Light_DefineDirection(index, KVGF(args, 1), KVGF(args, 2), KVGF(args, 3),
                        ColourArgument(args, 4));
}

KV_BUILTIN(F_DrawLightDefinePoint) {
  (void)result;
  (void)argc;
  int32_t index;
  if (!LightIndex(args, &index)) return;
  Light_DefinePoint(index, KVGF(args, 1), KVGF(args, 2), KVGF(args, 3), KVGF(args, 4),
                    ColourArgument(args, 5));
}

KV_BUILTIN(F_DrawLightEnable) {
  (void)result;
  (void)argc;
  int32_t index;
  if (!LightIndex(args, &index)) return;
  Light_Enable(index, KVGB(args, 1));
}

// Returns seven reals: enabled, type, four vector components and the colour value. It checks its
// argument itself, so its errors name the built-in.
KV_BUILTIN(F_DrawLightGet) {
  if (argc != 1) {
    Error_Report("draw_light_get() - wrong number of arguments - should take light index");
    return;
  }
  int32_t index = KVGI32(args, 0);
  if (index < 0 || index >= kLightCount) {
    Error_Report("draw_light_get() - light index out of range");
    return;
  }
  const LightEntry& light = g_Lights.lights[index];
  // Only the array that belongs to the type is filled. A direction comes back negated and
  // normalised: a light defined along (0, 0, 2) returns z = -1 and w = 1.
  const float* v = light.type == kLightDirectional ? light.direction : light.positionRange;
  // The colour carries alpha 255 once a light is defined, so pure red reads as 0xFF0000FF, which
  // is 4278190335.
  const double values[7] = {
      light.enabled, double(light.type), v[0], v[1], v[2], v[3], double(Light_ColourValue(light))};
  Builtin_ReturnReals(result, values, 7);
}

#undef KV_BUILTIN

}  // namespace

// The number beside each name is one more than the highest argument index its handler reads; keep
// both in step.
void Light_RegisterBuiltins() {
  Function_Register("draw_set_lighting", F_DrawSetLighting, 1);
  Function_Register("draw_get_lighting", F_DrawGetLighting, 0);
  Function_Register("draw_light_define_ambient", F_DrawLightDefineAmbient, 1);
  Function_Register("draw_light_get_ambient", F_DrawLightGetAmbient, 0);
  Function_Register("draw_light_define_direction", F_DrawLightDefineDirection, 5);
  Function_Register("draw_light_define_point", F_DrawLightDefinePoint, 6);
  Function_Register("draw_light_enable", F_DrawLightEnable, 2);
  Function_Register("draw_light_get", F_DrawLightGet, 1);
}
