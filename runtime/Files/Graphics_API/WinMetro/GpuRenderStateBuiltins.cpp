// The render-state rows of the GPU state built-ins: thin readers and writers of the pending
// values of the render-state manager. Each handler presets its result, checks its argument count
// and reports a wrong one with its own message; the state is then left unchanged.
#include <cstdint>

#include "runtime/Files/Code/ArgumentReaders.h"
#include "runtime/Files/Code/BuiltinTable.h"
#include "runtime/Files/Code/ErrorReport.h"
#include "runtime/Files/Code/RValue.h"
#include "runtime/Files/Graphics_API/BuiltinArrays.h"
#include "runtime/Files/Graphics_API/WinMetro/Graphics_FunctionsM.h"
#include "runtime/Files/Graphics_API/WinMetro/RenderStateManager.h"

namespace {

RenderStateManager& States() { return g_RenderStateManager; }
// Unsigned, so that a word with its top bit set reaches the script as a positive number:
// 0xFF0000FF gives 4278190335, not a negative value.
uint32_t Word(int32_t id) { return uint32_t(States().GetRenderState(id)); }
void Set(int32_t id, int32_t value) { States().SetRenderState(id, value); }

// A state word from a value: through 64 bits, so that 0xFFFFFFFF-sized colours keep their bits.
int32_t WordOf(const RValue* value) { return int32_t(uint32_t(RValue_ToInt64(value))); }

// False (after the message) when a getter was given arguments.
bool NoArguments(int32_t argc, const char* name) {
  if (argc == 0) return true;
  Error_Report("%s() - shouldn't take any arguments", name);
  return false;
}

// The `count` values of a setter: its arguments, or the elements of one array argument of at
// least `count` elements (exactly `count` when `exact`). False after the fitting message.
bool SetterValues(int32_t argc, RValue* args, int32_t count, bool exact, const char* countMessage,
                  const char* arrayMessage, const RValue** out) {
  // Separate arguments are tried first; `out` then points into `args`, so the pointers are good
  // only while the built-in runs.
  if (argc == count) {
    for (int32_t i = 0; i < count; ++i) out[i] = &args[i];
    return true;
  }
  if (argc != 1) {
    Error_Report("%s", countMessage);
    return false;
  }
  // A lone argument that is no array counts as length -1, which fails both tests below and so gets
  // the array message rather than the count message.
  const int32_t length = Builtin_IsArray(&args[0]) ? Builtin_ArrayLength(&args[0]) : -1;
  // With a count of 2 and `exact` off, an array of three passes and its third element is ignored.
  // With a count of 4 and `exact` on, arrays of three and of five are both refused.
  if (exact ? length != count : length < count) {
    Error_Report("%s", arrayMessage);
    return false;
  }
  for (int32_t i = 0; i < count; ++i) out[i] = args[0].arr->ElementAt(i);
  return true;
}

// `count` may be at most 4, the size of the local array. The values come out in the order of
// `ids`, and a double holds each 32-bit word exactly.
void ReturnWords(RValue* result, const int32_t* ids, int32_t count) {
  double values[4];
  for (int32_t i = 0; i < count; ++i) values[i] = Word(ids[i]);
  Builtin_ReturnReals(result, values, count);
}

// --- Getters --------------------------------------------------------------------------------

template <int32_t Id, const char* Name>
KV_BUILTIN(F_GetFlag) {
  RValue_FromReal(result, 0);
  // Any nonzero word reads as 1: after gpu_set_blendenable(5) the stored word is 5, but the getter
  // answers 1.
  if (NoArguments(argc, Name)) RValue_FromReal(result, Word(Id) != 0 ? 1 : 0);
}
// Returns the stored word as it is, for states whose value is a number and not a switch.
template <int32_t Id, const char* Name>
KV_BUILTIN(F_GetWord) {
  RValue_FromReal(result, 0);
  if (NoArguments(argc, Name)) RValue_FromReal(result, Word(Id));
}

// These names are arrays at namespace scope because a string literal cannot be a template
// argument, while the address of such an array can. The setter messages further down are arrays
// for the same reason.
constexpr char kBlendEnable[] = "gpu_get_blendenable";
constexpr char kZTestEnable[] = "gpu_get_ztestenable";
constexpr char kZWriteEnable[] = "gpu_get_zwriteenable";
constexpr char kAlphaTestEnable[] = "gpu_get_alphatestenable";
constexpr char kAlphaTestRef[] = "gpu_get_alphatestref";
constexpr char kCullMode[] = "gpu_get_cullmode";
constexpr char kZFunc[] = "gpu_get_zfunc";
constexpr char kBlendSrc[] = "gpu_get_blendmode_src";
constexpr char kBlendDest[] = "gpu_get_blendmode_dest";
constexpr char kBlendSrcAlpha[] = "gpu_get_blendmode_srcalpha";
constexpr char kBlendDestAlpha[] = "gpu_get_blendmode_destalpha";

// The preset -1 stays only when arguments were given; otherwise it is replaced by the source and
// then the destination factor.
KV_BUILTIN(F_GetBlendModeExt) {
  RValue_FromReal(result, -1);
  static constexpr int32_t kIds[] = {kRenderStateSourceBlend, kRenderStateDestBlend};
  if (NoArguments(argc, "gpu_get_blendmode_ext")) ReturnWords(result, kIds, 2);
}
KV_BUILTIN(F_GetBlendModeExtSepAlpha) {
  RValue_FromReal(result, -1);
  // The same order in which gpu_set_blendmode_ext_sepalpha takes its values, so a result can be
  // handed back to restore the factors.
  static constexpr int32_t kIds[] = {kRenderStateSourceBlend, kRenderStateDestBlend,
                                     kRenderStateSourceBlendAlpha, kRenderStateDestBlendAlpha};
  if (NoArguments(argc, "gpu_get_blendmode_ext_sepalpha")) ReturnWords(result, kIds, 4);
}
KV_BUILTIN(F_GetColourWriteEnable) {
  RValue_FromReal(result, 0);
  if (!NoArguments(argc, "gpu_get_colorwriteenable_r")) return;
  // Bit i of the mask becomes value i, the reverse of F_SetColourWriteEnable: a mask of 5 reads as
  // 1, 0, 1, 0.
  const uint32_t mask = Word(kRenderStateColourWrite);
  const double values[4] = {double((mask & 1) != 0), double((mask & 2) != 0),
                            double((mask & 4) != 0), double((mask & 8) != 0)};
  Builtin_ReturnReals(result, values, 4);
}

// The preset number of the current blend factors; -1 when the alpha factors differ from the
// colour ones or the pair is no preset.
int32_t BlendPreset() {
  // Works from the four factors alone and does not look at the separate-alpha switch. Factors set
  // through the four-value form therefore still count as a preset when their alpha pair equals the
  // colour pair.
  const uint32_t src = Word(kRenderStateSourceBlend), dest = Word(kRenderStateDestBlend);
  if (src != Word(kRenderStateSourceBlendAlpha) || dest != Word(kRenderStateDestBlendAlpha)) {
    return -1;
  }
  // Source alpha is shared by presets 0 to 2, so the destination decides: inverse source alpha is
  // 0, one is 1, inverse source colour is 2. Any other destination falls through to -1.
  if (src == kBlendSourceAlpha) {
    if (dest == kBlendInverseSourceAlpha) return 0;
    if (dest == kBlendOne) return 1;
    if (dest == kBlendInverseSourceColour) return 2;
  }
  if (src == kBlendZero && dest == kBlendInverseSourceColour) return 3;
  return -1;
}
// A result of -1 can mean either a wrong call or a blend that is no preset; only the wrong call
// reports a message.
KV_BUILTIN(F_GetBlendMode) {
  RValue_FromReal(result, -1);
  if (NoArguments(argc, "gpu_get_blendmode")) RValue_FromReal(result, BlendPreset());
}
KV_BUILTIN(F_GetFog) {
  // Fog start and end are kept as the bits of a float in an integer word, so they need converting
  // back; the colour is a plain word. The order matches the arguments of gpu_set_fog.
  const double values[4] = {Word(kRenderStateFogEnable) != 0 ? 1.0 : 0.0,
                            double(Word(kRenderStateFogColour)),
                            RenderState_ToFloat(int32_t(Word(kRenderStateFogStart))),
                            RenderState_ToFloat(int32_t(Word(kRenderStateFogEnd)))};
  Builtin_ReturnReals(result, values, 4);
}

// --- Setters --------------------------------------------------------------------------------

enum class Conversion { Int, Bool };

// One handler serves each state that takes a single value. The result stays -1 on success too, so
// a script cannot tell success from failure by it.
template <int32_t Id, Conversion Kind, const char* Message>
KV_BUILTIN(F_SetOne) {
  RValue_FromReal(result, -1);
  if (argc != 1) {
    Error_Report("%s", Message);
    return;
  }
  // Bool stores exactly 0 or 1, while Int stores the word it is given, so a getter that returns
  // words hands back the same number.
  Set(Id, Kind == Conversion::Bool ? (RValue_ToBool(&args[0]) ? 1 : 0) : WordOf(&args[0]));
}

constexpr char kSetBlendEnable[] =
    "gpu_set_blendenable() - wrong number of parameters (takes a single true\\false parameter)";
constexpr char kSetZTestEnable[] =
    "gpu_set_ztestenable() - wrong number of parameters (takes a single true\\false parameter)";
constexpr char kSetZWriteEnable[] =
    "gpu_set_zwriteenable() - wrong number of parameters (takes a single true\\false parameter)";
constexpr char kSetAlphaTestEnable[] =
    "gpu_set_alphatestenable() - wrong number of parameters (takes a single true\\false "
    "parameter)";
constexpr char kSetAlphaTestRef[] =
    "gpu_set_alphatestref() - wrong number of parameters (takes a single alpha value (0-255) "
    "parameter)";
constexpr char kSetCullMode[] = "gpu_set_cullmode() - should be passed a single parameter";
constexpr char kSetZFunc[] = "gpu_set_zfunc() - should be passed a single parameter";

KV_BUILTIN(F_SetBlendMode) {
  RValue_FromReal(result, -1);
  if (argc != 1) {
    Error_Report("gpu_set_blendmode() - should be passed a single parameter");
    return;
  }
  RenderStateManager_SetBlendPreset(KVGI32(args, 0));
  // A preset has a single pair of factors, so the separate alpha left on by an earlier four-value
  // call must be switched off.
  Set(kRenderStateSeparateAlpha, 0);
}
KV_BUILTIN(F_SetBlendModeExt) {
  RValue_FromReal(result, -1);
  const RValue* v[2];
  if (!SetterValues(argc, args, 2, false, "gpu_set_blendmode_ext() - should be passed two parameters",
                    "gpu_set_blendmode_ext() - invalid array (must be 2 values)", v)) {
    return;
  }
  // Both values are read before the first state is written.
  const int32_t src = WordOf(v[0]), dest = WordOf(v[1]);
  Set(kRenderStateSourceBlend, src);
  // The alpha factors mirror the colour ones. Without this BlendPreset would compare against stale
  // alpha factors and answer -1 even for a preset pair.
  Set(kRenderStateSourceBlendAlpha, src);
  Set(kRenderStateDestBlend, dest);
  Set(kRenderStateDestBlendAlpha, dest);
  Set(kRenderStateSeparateAlpha, 0);
}
KV_BUILTIN(F_SetBlendModeExtSepAlpha) {
  RValue_FromReal(result, -1);
  const RValue* v[4];
  if (!SetterValues(argc, args, 4, true,
                    "gpu_set_blendmode_ext_sepalpha() - should be passed four parameters",
                    "gpu_set_blendmode_ext_sepalpha() - invalid array (must be 4 values)", v)) {
    return;
  }
  // Values 0 and 1 are the colour factors and 2 and 3 the alpha factors.
  Set(kRenderStateSourceBlend, WordOf(v[0]));
  Set(kRenderStateDestBlend, WordOf(v[1]));
  Set(kRenderStateSourceBlendAlpha, WordOf(v[2]));
  Set(kRenderStateDestBlendAlpha, WordOf(v[3]));
  // Marks the alpha pair as one of its own; the other two blend setters clear this switch.
  Set(kRenderStateSeparateAlpha, 1);
}
KV_BUILTIN(F_SetColourWriteEnable) {
  RValue_FromReal(result, -1);
  const RValue* v[4];
  if (!SetterValues(argc, args, 4, true,
                    "gpu_set_colourwriteenable() - should be passed four parameters",
                    "gpu_set_colourwriteenable() - invalid array (must be 4 values)", v)) {
    return;
  }
  // Value i sets bit i, so true, false, true, true gives 1 + 4 + 8 = 13. All four bits are
  // replaced at once; a single channel cannot be set alone.
  int32_t mask = 0;
  for (int32_t i = 0; i < 4; ++i) mask |= RValue_ToBool(v[i]) ? 1 << i : 0;
  Set(kRenderStateColourWrite, mask);
}
KV_BUILTIN(F_SetFog) {
  RValue_FromReal(result, -1);
  const RValue* v[4];
  if (!SetterValues(argc, args, 4, true,
                    "gpu_set_fog() - wrong number of parameters (parameters are (enable, color, "
                    "start, end))",
                    "gpu_set_fog() - invalid array (must be 4 values)", v)) {
    return;
  }
  // All four values are required even to switch fog off, since the count is checked before
  // `enable` is looked at.
  const int32_t enable = WordOf(v[0]);
  Set(kRenderStateFogEnable, enable);
  if (enable == 0) return;  // switching fog off keeps its colour and range
  // The top byte is forced to full, whatever the script passed: 0x000000FF is stored as
  // 0xFF0000FF, and gpu_get_fog returns it in that form.
  Set(kRenderStateFogColour, int32_t(uint32_t(WordOf(v[1])) | 0xFF000000u));
  // The value is narrowed to a float before its bits are stored, so a number such as 0.1 reads
  // back only to float precision.
  Set(kRenderStateFogStart, RenderState_FromFloat(float(RValue_ToReal(v[2]))));
  Set(kRenderStateFogEnd, RenderState_FromFloat(float(RValue_ToReal(v[3]))));
}

// The last column is the argument count. It is -1 for the setters that accept either separate
// values or one array, which SetterValues checks itself. Both spellings of colour share one
// handler.
const BuiltinTableEntry kRenderBuiltins[] = {
    {"gpu_get_blendenable", F_GetFlag<kRenderStateBlendEnable, kBlendEnable>, 0},
    {"gpu_get_ztestenable", F_GetFlag<kRenderStateDepthTest, kZTestEnable>, 0},
    {"gpu_get_zwriteenable", F_GetFlag<kRenderStateDepthWrite, kZWriteEnable>, 0},
    {"gpu_get_alphatestenable", F_GetFlag<kRenderStateAlphaTest, kAlphaTestEnable>, 0},
    {"gpu_get_alphatestref", F_GetWord<kRenderStateAlphaRef, kAlphaTestRef>, 0},
    {"gpu_get_cullmode", F_GetWord<kRenderStateCullMode, kCullMode>, 0},
    {"gpu_get_zfunc", F_GetWord<kRenderStateDepthFunc, kZFunc>, 0},
    {"gpu_get_blendmode_src", F_GetWord<kRenderStateSourceBlend, kBlendSrc>, 0},
    {"gpu_get_blendmode_dest", F_GetWord<kRenderStateDestBlend, kBlendDest>, 0},
    {"gpu_get_blendmode_srcalpha", F_GetWord<kRenderStateSourceBlendAlpha, kBlendSrcAlpha>, 0},
    {"gpu_get_blendmode_destalpha", F_GetWord<kRenderStateDestBlendAlpha, kBlendDestAlpha>, 0},
    {"gpu_get_blendmode_ext", F_GetBlendModeExt, 0},
    {"gpu_get_blendmode_ext_sepalpha", F_GetBlendModeExtSepAlpha, 0},
    {"gpu_get_colourwriteenable", F_GetColourWriteEnable, 0},
    {"gpu_get_colorwriteenable", F_GetColourWriteEnable, 0},
    {"gpu_get_blendmode", F_GetBlendMode, 0},
    {"gpu_get_fog", F_GetFog, 0},
    {"gpu_set_blendenable", F_SetOne<kRenderStateBlendEnable, Conversion::Int, kSetBlendEnable>, 1},
    {"gpu_set_ztestenable", F_SetOne<kRenderStateDepthTest, Conversion::Int, kSetZTestEnable>, 1},
    {"gpu_set_zwriteenable", F_SetOne<kRenderStateDepthWrite, Conversion::Bool, kSetZWriteEnable>,
     1},
    {"gpu_set_alphatestenable",
     F_SetOne<kRenderStateAlphaTest, Conversion::Bool, kSetAlphaTestEnable>, 1},
    {"gpu_set_alphatestref", F_SetOne<kRenderStateAlphaRef, Conversion::Int, kSetAlphaTestRef>, 1},
    {"gpu_set_cullmode", F_SetOne<kRenderStateCullMode, Conversion::Int, kSetCullMode>, 1},
    {"gpu_set_zfunc", F_SetOne<kRenderStateDepthFunc, Conversion::Int, kSetZFunc>, 1},
    {"gpu_set_blendmode", F_SetBlendMode, 1},
    {"gpu_set_blendmode_ext", F_SetBlendModeExt, -1},
    {"gpu_set_blendmode_ext_sepalpha", F_SetBlendModeExtSepAlpha, -1},
    {"gpu_set_colourwriteenable", F_SetColourWriteEnable, -1},
    {"gpu_set_colorwriteenable", F_SetColourWriteEnable, -1},
    {"gpu_set_fog", F_SetFog, -1},
};

}  // namespace

// Gives code outside this file the same answer as gpu_get_blendmode, including -1 for a blend that
// is no preset.
int32_t RenderStateManager_BlendPreset() { return BlendPreset(); }

void GpuState_RegisterRenderBuiltins() { Function_RegisterTable(kRenderBuiltins); }
