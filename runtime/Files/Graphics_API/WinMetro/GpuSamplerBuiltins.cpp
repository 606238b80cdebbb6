// The sampler-state rows of the GPU state built-ins. Every family has a plain form (setters
// write all eight stages, getters read stage 0) and an `_ext` form that takes the stage first;
// a stage outside 0..7 does nothing and keeps the preset result, without a message.
#include <cstdint>

#include "runtime/Files/Code/BuiltinTable.h"
#include "runtime/Files/Code/ErrorReport.h"
#include "runtime/Files/Code/RValue.h"
#include "runtime/Files/Graphics_API/WinMetro/Graphics_FunctionsM.h"
#include "runtime/Files/Graphics_API/WinMetro/RenderStateManager.h"
#include "runtime/Platform/Console.h"

namespace {

// How a family's value is read and written.
enum class Value : uint8_t {
  Filter,  // bool: magnification and minification 1 linear / 0 point
  Repeat,  // bool: both address modes 0 repeat / 1 clamp
  Int,
  Float,  // stored as the float's bits
  Aniso,  // int 1..16
};

// One row describes a whole family, so the four handler templates below hold no code for a
// particular state.
struct Family {
  Value value;
  // For Filter and Repeat this is the first state of a pair: Read looks at this one alone, and
  // Write sets its partner too.
  int32_t id;
  // What a getter answers after a wrong argument count or, in the `_ext` form, an invalid stage.
  double getDefault;
  const char* getMessage;
  const char* getExtMessage;
  const char* setMessage;
  const char* setExtMessage;
};

// The rows must stand in the order of FamilyIndex, because the handlers pick their row by that
// number.
constexpr Family kFamilies[] = {
    {Value::Filter, kSamplerMagFilter, 0, "gpu_get_texfilter() - shouldn't take any arguments",
     "gpu_get_texfilter_ext() - wrong number of arguments - should take stage index",
     "gpu_set_texfilter() - should be passed a single parameter",
     "gpu_set_texfilter_ext() - incorrect number of parameters, should be (stage,linear)"},
    {Value::Repeat, kSamplerAddressU, 0, "gpu_get_texrepeat() - shouldn't take any arguments",
     "gpu_get_texrepeat_ext() - wrong number of arguments - should take stage index",
     "gpu_set_texrepeat() - should be passed a single parameter",
     "gpu_set_texrepeat_ext() - incorrect number of parameters, should be (stage,repeat)"},
    {Value::Int, kSamplerMipFilter, -1, "gpu_get_texmipfilter() - shouldn't take any arguments",
     "gpu_get_texmipfilter_ext() - incorrect number of parameters, should take stage index",
     "gpu_set_texmipfilter() - should be passed a single parameter",
     "gpu_set_texmipfilter_ext() - incorrect number of parameters, should be (stage,filter)"},
    {Value::Float, kSamplerMinMip, -1, "gpu_get_texminmip() - shouldn't take any parameters",
     "gpu_get_texminmip_ext() - incorrect number of parameters, should take stage index",
     "gpu_set_texminmip() - should be passed a single parameter",
     "gpu_set_texminmip_ext() - incorrect number of parameters, should be (stage,minmip)"},
    {Value::Float, kSamplerMaxMip, -1, "gpu_get_texmaxmip() - shouldn't take any parameters",
     "gpu_get_texmaxmip_ext() - should take stage index",
     "gpu_set_texmaxmip() - should be passed a single parameter",
     "gpu_set_texmaxmip_ext() - incorrect number of parameters, should be (stage,maxmip)"},
    {Value::Float, kSamplerMipBias, -1, "gpu_get_texmipbias() - shouldn't take any parameters",
     "gpu_get_texmipbias_ext() - incorrect number of parameters, should take stage index",
     "gpu_set_texmipbias() - should be passed a single parameter",
     "gpu_set_texmipbias_ext() - incorrect number of parameters, should be (stage,bias)"},
    {Value::Aniso, kSamplerMaxAniso, -1, "gpu_get_texmaxaniso() - shouldn't take any parameters",
     "gpu_get_texmaxaniso_ext() - should take stage index",
     "gpu_set_texmaxaniso() - should be passed a single parameter",
     "gpu_set_texmaxaniso_ext() - incorrect number of parameters, should be (stage,maxaniso)"},
    {Value::Int, kSamplerMipEnable, -1, "gpu_get_texmipenable() - shouldn't take any parameters",
     "gpu_get_texmipenable_ext() - should take stage index",
     "gpu_set_texmipenable() - should be passed a single parameter",
     "gpu_set_texmipenable_ext() - incorrect number of parameters, should be (stage,mipenable)"},
};

// Positions in kFamilies, used as template arguments. A new family needs its name and its row at
// the same place in both lists; otherwise a built-in would read and write another family's state.
enum FamilyIndex { kFilter, kRepeat, kMipFilter, kMinMip, kMaxMip, kMipBias, kMaxAniso, kMipEnable };

bool ValidStage(int32_t stage) { return stage >= 0 && stage < kSamplerStageCount; }

// Turns a stored word into the script's value, the inverse of WordOf.
double Read(const Family& f, int32_t stage) {
  const int32_t word = g_RenderStateManager.GetSamplerState(stage, f.id);
  switch (f.value) {
    // Only the word 1 counts as linear; any other filter value reads as 0.
    case Value::Filter: return word == 1 ? 1 : 0;
    // The sense is inverted: address mode 0 means repeat and so reads as 1, while every other mode
    // reads as 0.
    case Value::Repeat: return word == 0 ? 1 : 0;
    case Value::Float: return RenderState_ToFloat(word);
    // Int and Aniso read as unsigned, so a stored -1 comes back as 4294967295.
    default: return uint32_t(word);
  }
}

// The value's word, or false (after the debug line) for an anisotropy outside 1..16.
bool WordOf(const Family& f, const RValue* value, int32_t* word) {
  switch (f.value) {
    case Value::Filter: *word = RValue_ToBool(value) ? 1 : 0; return true;
    // Inverted to match Read: true stores 0 (repeat) and false stores 1 (clamp).
    case Value::Repeat: *word = RValue_ToBool(value) ? 0 : 1; return true;
    case Value::Float: *word = RenderState_FromFloat(float(RValue_ToReal(value))); return true;
    default: break;
  }
  *word = int32_t(uint32_t(RValue_ToInt64(value)));
  // 1 and 16 are accepted, 0 and 17 refused. `word` has been overwritten by then, so a caller must
  // not use it after false.
  if (f.value == Value::Aniso && (*word < 1 || *word > 16)) {
    // A refused value raises no script error; the line appears only when there is a debug console.
    if (g_DebugConsole) {
      g_DebugConsole->Output("gpu_set_tex_max_aniso() - value must be between 1 and 16\n");
    }
    return false;
  }
  return true;
}

// Expects a valid stage and a word already converted by WordOf, since it checks neither.
void Write(const Family& f, int32_t stage, int32_t word) {
  g_RenderStateManager.SetSamplerState(stage, f.id, word);
  // Filter and repeat families set a pair: minification with magnification, v with u.
  if (f.value == Value::Filter) g_RenderStateManager.SetSamplerState(stage, kSamplerMinFilter, word);
  // Keeps both directions alike, which is why Read can answer from the u mode alone.
  if (f.value == Value::Repeat) g_RenderStateManager.SetSamplerState(stage, kSamplerAddressV, word);
}

// Answers for stage 0 only. After gpu_set_texfilter_ext(3, true) the plain getter still gives the
// value of stage 0, not that of stage 3.
template <int F>
KV_BUILTIN(F_Get) {
  const Family& f = kFamilies[F];
  RValue_FromReal(result, f.getDefault);
  if (argc != 0) {
    Error_Report("%s", f.getMessage);
    return;
  }
  RValue_FromReal(result, Read(f, 0));
}

// For stage 8 the preset stays: -1 for most families, but 0 for filter and repeat, which looks the
// same as a setting that is off.
template <int F>
KV_BUILTIN(F_GetExt) {
  const Family& f = kFamilies[F];
  RValue_FromReal(result, f.getDefault);
  if (argc != 1) {
    Error_Report("%s", f.getExtMessage);
    return;
  }
  const int32_t stage = int32_t(RValue_ToInt64(&args[0]));
  if (ValidStage(stage)) RValue_FromReal(result, Read(f, stage));
}

// The result is -1 whether or not the value was stored.
template <int F>
KV_BUILTIN(F_Set) {
  const Family& f = kFamilies[F];
  RValue_FromReal(result, -1);
  if (argc != 1) {
    Error_Report("%s", f.setMessage);
    return;
  }
  int32_t word;
  // Converted once, before the loop, so a refused anisotropy leaves all eight stages as they were.
  if (!WordOf(f, &args[0], &word)) return;
  for (int32_t stage = 0; stage < kSamplerStageCount; ++stage) Write(f, stage, word);
}

// Takes the stage first and the value second.
template <int F>
KV_BUILTIN(F_SetExt) {
  const Family& f = kFamilies[F];
  RValue_FromReal(result, -1);
  if (argc != 2) {
    Error_Report("%s", f.setExtMessage);
    return;
  }
  int32_t word;
  // An anisotropy of 20 for stage 9 therefore still writes the debug line, although the stage
  // alone would have been ignored silently.
  if (!WordOf(f, &args[1], &word)) return;  // the value is tested before the stage
  const int32_t stage = int32_t(RValue_ToInt64(&args[0]));
  if (ValidStage(stage)) Write(f, stage, word);
}

// The last column is the argument count: none for a plain getter, one for its `_ext` form or a
// plain setter, two for an `_ext` setter. Filter and repeat are listed under two spellings, which
// share one handler.
const BuiltinTableEntry kSamplerBuiltins[] = {
    {"gpu_get_texfilter", F_Get<kFilter>, 0},
    {"gpu_get_tex_filter", F_Get<kFilter>, 0},
    {"gpu_get_texfilter_ext", F_GetExt<kFilter>, 1},
    {"gpu_get_tex_filter_ext", F_GetExt<kFilter>, 1},
    {"gpu_get_texrepeat", F_Get<kRepeat>, 0},
    {"gpu_get_tex_repeat", F_Get<kRepeat>, 0},
    {"gpu_get_texrepeat_ext", F_GetExt<kRepeat>, 1},
    {"gpu_get_tex_repeat_ext", F_GetExt<kRepeat>, 1},
    {"gpu_get_tex_mip_filter", F_Get<kMipFilter>, 0},
    {"gpu_get_tex_mip_filter_ext", F_GetExt<kMipFilter>, 1},
    {"gpu_get_tex_min_mip", F_Get<kMinMip>, 0},
    {"gpu_get_tex_min_mip_ext", F_GetExt<kMinMip>, 1},
    {"gpu_get_tex_max_mip", F_Get<kMaxMip>, 0},
    {"gpu_get_tex_max_mip_ext", F_GetExt<kMaxMip>, 1},
    {"gpu_get_tex_mip_bias", F_Get<kMipBias>, 0},
    {"gpu_get_tex_mip_bias_ext", F_GetExt<kMipBias>, 1},
    {"gpu_get_tex_max_aniso", F_Get<kMaxAniso>, 0},
    {"gpu_get_tex_max_aniso_ext", F_GetExt<kMaxAniso>, 1},
    {"gpu_get_tex_mip_enable", F_Get<kMipEnable>, 0},
    {"gpu_get_tex_mip_enable_ext", F_GetExt<kMipEnable>, 1},
    {"gpu_set_texfilter", F_Set<kFilter>, 1},
    {"gpu_set_tex_filter", F_Set<kFilter>, 1},
    {"gpu_set_texfilter_ext", F_SetExt<kFilter>, 2},
    {"gpu_set_tex_filter_ext", F_SetExt<kFilter>, 2},
    {"gpu_set_texrepeat", F_Set<kRepeat>, 1},
    {"gpu_set_tex_repeat", F_Set<kRepeat>, 1},
    {"gpu_set_texrepeat_ext", F_SetExt<kRepeat>, 2},
    {"gpu_set_tex_repeat_ext", F_SetExt<kRepeat>, 2},
    {"gpu_set_tex_mip_filter", F_Set<kMipFilter>, 1},
    {"gpu_set_tex_mip_filter_ext", F_SetExt<kMipFilter>, 2},
    {"gpu_set_tex_min_mip", F_Set<kMinMip>, 1},
    {"gpu_set_tex_min_mip_ext", F_SetExt<kMinMip>, 2},
    {"gpu_set_tex_max_mip", F_Set<kMaxMip>, 1},
    {"gpu_set_tex_max_mip_ext", F_SetExt<kMaxMip>, 2},
    {"gpu_set_tex_mip_bias", F_Set<kMipBias>, 1},
    {"gpu_set_tex_mip_bias_ext", F_SetExt<kMipBias>, 2},
    {"gpu_set_tex_max_aniso", F_Set<kMaxAniso>, 1},
    {"gpu_set_tex_max_aniso_ext", F_SetExt<kMaxAniso>, 2},
    {"gpu_set_tex_mip_enable", F_Set<kMipEnable>, 1},
    {"gpu_set_tex_mip_enable_ext", F_SetExt<kMipEnable>, 2},
};

}  // namespace

// Scripts can reach the sampler built-ins by name only through this registration.
void GpuState_RegisterSamplerBuiltins() { Function_RegisterTable(kSamplerBuiltins); }
