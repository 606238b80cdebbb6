// The shader and texture-stage built-ins: selection, lookups, uniform setters and texture
// stages. Every uniform setter applies a pending shader first, so the values land in the shader
// the next draw uses; a value that changes flushes the batch before it is written.
#include <cstring>

#include "runtime/Files/Buffer/BufferValue.h"
#include "runtime/Files/Buffer/Buffer_Manager.h"
#include "runtime/Files/Buffer/IBuffer.h"
#include "runtime/Files/Code/ArgumentReaders.h"
#include "runtime/Files/Code/Array.h"
#include "runtime/Files/Code/BuiltinTable.h"
#include "runtime/Files/Code/CodeFunction.h"
#include "runtime/Files/Code/ErrorReport.h"
#include "runtime/Files/Code/RValue.h"
#include "runtime/Files/Graphics_API/Matrix.h"
#include "runtime/Files/Graphics_API/WinMetro/GraphicsHooks.h"
#include "runtime/Files/Graphics_API/WinMetro/Graphics_Functions.h"
#include "runtime/Files/Graphics_API/WinMetro/ShaderM.h"
#include "runtime/Files/Graphics_API/WinMetro/TextureAccess.h"
#include "runtime/Files/Graphics_API/WinMetro/TextureHandle.h"
#include "runtime/Files/Graphics_API/WinMetro/TexturePage.h"
#include "runtime/Files/Graphics_API/WinMetro/TextureTable.h"
#include "runtime/Files/Shader/ShaderRecord.h"
#include "runtime/Files/Shader/Shader_Main.h"
#include "runtime/Platform/MemoryManager.h"

namespace {

// The record of a valid id (null for a null slot); false after "Illegal shader handle".
bool ValidId(int32_t id, ShaderRecord** record) {
  // Ids run from 0 to Shader_Count() - 1: with 3 shaders, both 3 and -1 are refused. The record is
  // written only on success, so callers start it at null.
  if (id < 0 || id >= Shader_Count()) {
    Error_Report("Illegal shader handle");
    return false;
  }
  *record = Shader_Get(id);
  return true;
}

// A write that changes a value flushes the batch itself (ShaderM.h).
void BeforeUniformWrite() { Shader_ApplyIfPending(); }

// The array argument, or null after "Illegal argument type" / "Illegal array count".
RefDynamicArrayOfRValue* ArrayArgument(RValue* args, int32_t least) {
  // Flag bits outside the kind mask are ignored, and an array value with a null pointer is treated
  // as a wrong type. The array is the second argument, after the uniform handle.
  if ((args[1].kind & RVALUE_KIND_MASK) != KIND_ARRAY || !args[1].arr) {
    Error_Report("Illegal argument type");
    return nullptr;
  }
  RefDynamicArrayOfRValue* array = args[1].arr;
  if (array->Length() < least) {
    Error_Report("Illegal array count");
    return nullptr;
  }
  return array;
}

// Id -1 selects no shader and skips the range check, leaving the record null.
KV_BUILTIN(F_ShaderSet) {
  const int32_t id = KVGI32(args, 0);
  ShaderRecord* record = nullptr;
  if (id != -1 && !ValidId(id, &record)) return;
  // Compared with the pending shader, not the current one: choosing the same shader again costs no
  // flush.
  if (record == Shader_GetPending()) return;
  Shader_SetPending(record);
  Shader_ApplyIfPending();
}

// An illegal index is reported and leaves the result untouched; a shader without a name gives an
// empty string.
KV_BUILTIN(F_ShaderGetName) {
  const int32_t id = KVGI32(args, 0);
  if (id < 0 || id >= Shader_Count()) {
    Error_Report("Illegal shader index %d", id);
    return;
  }
  if (const ShaderRecord* r = Shader_Get(id)) RValue_InitString(result, r->name ? r->name : "");
}

// Without a shader in force there is nothing to flush: the change of shader flushes (Shader_Apply).
KV_BUILTIN(F_ShaderReset) {
  if (Shader_GetPending()) Shader_SetPending(nullptr);
  Shader_ApplyIfPending();
}

// Answers with the pending shader, so a selection is visible before it has been applied. With none
// selected the answer is -1.
KV_BUILTIN(F_ShaderCurrent) {
  const ShaderRecord* pending = Shader_GetPending();
  RValue_FromReal(result, pending ? pending->index : -1);
}

// The result is set to false first, so an illegal id still returns a value. A shader counts as
// compiled when its record has no error text.
KV_BUILTIN(F_ShaderIsCompiled) {
  RValue_FromBool(result, 0);
  ShaderRecord* r = nullptr;
  if (ValidId(KVGI32(args, 0), &r)) RValue_FromBool(result, r && !r->errorText ? 1 : 0);
}

// The lookup is made in the shader given by id, which need not be the selected one. An illegal id
// or null record gives -1.
KV_BUILTIN(F_ShaderGetUniform) {
  RValue_FromReal(result, -1);
  ShaderRecord* r = nullptr;
  if (ValidId(KVGI32(args, 0), &r)) RValue_FromReal(result, ShaderM_FindConstant(r, KVGS(args, 1)));
}

KV_BUILTIN(F_ShaderGetSamplerIndex) {
  RValue_FromReal(result, -1);
  ShaderRecord* r = nullptr;
  if (ValidId(KVGI32(args, 0), &r)) RValue_FromReal(result, ShaderM_FindSampler(r, KVGS(args, 1)));
}

// These two pass argc on, because Shader_Main works out from it how many of the up to four values
// were given.
KV_BUILTIN(F_ShaderSetUniformF) { Shader_SetUniformF(argc, args); }
KV_BUILTIN(F_ShaderSetUniformI) { Shader_SetUniformI(argc, args); }

// Elements as floats, or as int32 words, into a scratch block with four zero floats after them:
// on the stack for the few a frame's effects set each draw, allocated for a longer array.
template <bool kIntegers>
void SetArray(RValue* args) {
  RefDynamicArrayOfRValue* array = ArrayArgument(args, 1);
  if (!array) return;
  const int32_t n = array->Length();
  // Room for 64 elements and the four zeros: 64 elements need 68 floats and stay on the stack, 65
  // need 69 and are allocated.
  constexpr int32_t kStackFloats = 68;
  float stackBlock[kStackFloats];
  float* block = n + 4 <= kStackFloats ? stackBlock : static_cast<float*>(KV_ALLOC(sizeof(float) * size_t(n + 4)));
  // The stack block starts with undefined contents, so the part in use is cleared here, trailing
  // zeros included.
  std::memset(block, 0, sizeof(float) * size_t(n + 4));
  for (int32_t i = 0; i < n; ++i) {
    RValue* v = array->ElementAt(i);
    if (kIntegers) {
      const int32_t word = RValue_ToInt32(v);
      // Copied as bits, since a float assignment would change the integer's representation.
      std::memcpy(block + i, &word, 4);
    } else {
      block[i] = float(RValue_ToReal(v));
    }
  }
  // The pending shader must be in force before the write, or the values would go to the program
  // used before it.
  BeforeUniformWrite();
  ShaderM_SetConstantFArray(KVGI32(args, 0), n, block);
  // Only an allocated block is freed; the pointer comparison tells the two cases apart.
  if (block != stackBlock) KV_FREE(block);
}

KV_BUILTIN(F_ShaderSetUniformFArray) { SetArray<false>(args); }
KV_BUILTIN(F_ShaderSetUniformIArray) { SetArray<true>(args); }

// Reads packed 32-bit floats starting at a byte offset. Every argument is checked before a pending
// shader is applied, so a rejected call changes nothing.
KV_BUILTIN(F_ShaderSetUniformFBuffer) {
  const int32_t handle = KVGI32(args, 0), id = KVGI32(args, 1);
  const int32_t offset = KVGI32(args, 2), count = KVGI32(args, 3);
  IBuffer* buffer = Buffer_Get(id);
  if (!buffer) {
    Error_Report("Illegal Buffer Index %d", id);
    return;
  }
  if (offset < 0) {
    Error_Report("Illegal Buffer Offset %d", offset);
    return;
  }
  // The sum is made in 64 bits, because a count of 0x40000000 times 4 would wrap to 0 in 32.
  // Offset 8 with count 2 needs 16 bytes, and a buffer of exactly 16 passes.
  if (count <= 0 || int64_t(offset) + 4 * int64_t(count) > buffer->Size()) {
    Error_Report("Illegal Buffer Count %d. Trying to read outside of the buffer.", count);
    return;
  }
  BeforeUniformWrite();
  // Cleared, so an element whose Peek fails is sent as 0.
  auto* block = static_cast<float*>(KV_ALLOC_CLEAR(sizeof(float) * size_t(count + 4)));
  for (int32_t i = 0; i < count; ++i) {
    BufferValue value;
    if (buffer->Peek(offset + 4 * i, buffer_f32, &value)) block[i] = float(value.real);
  }
  ShaderM_SetConstantFArray(handle, count, block);
  KV_FREE(block);
}

// The script passes just the handle; the matrix sent is the world transform in force at the call.
KV_BUILTIN(F_ShaderSetUniformMatrix) {
  BeforeUniformWrite();
  ShaderM_SetConstantMatrix(KVGI32(args, 0), 1, &g_Transforms[kTransformWorld]);
}

KV_BUILTIN(F_ShaderSetUniformMatrixArray) {
  // At least 16 elements are required, so there is always one whole matrix to allocate and send.
  RefDynamicArrayOfRValue* array = ArrayArgument(args, 16);
  if (!array) return;
  // An array of 40 elements gives 2 matrices, and the last 8 elements are ignored.
  const int32_t matrices = array->Length() / 16;  // whole matrices only
  auto* block = static_cast<Matrix4*>(KV_ALLOC(sizeof(Matrix4) * size_t(matrices)));
  float* out = reinterpret_cast<float*>(block);
  // Elements are copied in array order, without transposing.
  for (int32_t i = 0; i < matrices * 16; ++i) out[i] = float(RValue_ToReal(array->ElementAt(i)));
  BeforeUniformWrite();
  ShaderM_SetConstantMatrix(KVGI32(args, 0), matrices, block);
  KV_FREE(block);
}

// Always true; the device is not asked.
KV_BUILTIN(F_ShadersAreSupported) { RValue_FromBool(result, 1); }

// Callers neither bind a texture nor read its size when this is false.
bool Available(int32_t texture) { return Texture_RequestLoad(texture, false, false, false, true); }

// A texture argument; false (reported with the built-in's name) for a value that is none.
bool TextureArg(RValue* args, int32_t i, const char* name, TextureArgument* out) {
  *out = Texture_ResolveArgument(Arg_GetPointerOrNumber(args, i));
  if (out->kind != TextureArgumentKind::Invalid) return true;
  Error_Report("%s: Illegal texture supplied.", name);
  return false;
}

KV_BUILTIN(F_TextureSetStage) {
  // Queued drawing still belongs to the old texture, so the flush comes before the stage changes.
  // It happens even when the texture argument is then rejected.
  GR_FlushBatch();
  const int32_t stage = KVGI32(args, 0);
  TextureArgument t;
  if (!TextureArg(args, 1, "texture_set_stage", &t)) return;
  if (t.kind == TextureArgumentKind::Entry) {
    // A texture entry that is not available leaves the stage as it was.
    if (Available(t.index)) GR_SetTexture(stage, TextureArgument_Page(t));
    return;
  }
  // A plain index that is not available clears the stage, and so does an argument that stands for
  // no texture.
  const bool bound = t.kind == TextureArgumentKind::Index && Available(t.index);
  GR_SetTexture(stage, bound ? TextureArgument_Page(t) : nullptr);
}

// The answer is 1 unless a texture is found: an illegal, absent or unavailable one keeps that
// default.
void TexelSize(RValue* result, RValue* args, const char* name, bool width) {
  RValue_FromReal(result, 1);
  TextureArgument t;
  if (!TextureArg(args, 0, name, &t) || t.kind == TextureArgumentKind::None || !Available(t.index))
    return;
  if (const TextureEntry* e = Texture_Find(t.index))
    RValue_FromReal(result, width ? e->reciprocalWidth : e->reciprocalHeight);
}

KV_BUILTIN(F_TextureGetTexelWidth) {
  TexelSize(result, args, "texture_get_texel_width", true);
}
KV_BUILTIN(F_TextureGetTexelHeight) {
  TexelSize(result, args, "texture_get_texel_height", false);
}

// Each row holds the script name, the function and its argument count; -1 is used for the two
// setters that take a varying number of values.
const BuiltinTableEntry kShaderBuiltins[] = {
    {"shader_set", F_ShaderSet, 1},
    {"shader_get_name", F_ShaderGetName, 1},
    {"shader_reset", F_ShaderReset, 1},
    {"shader_current", F_ShaderCurrent, 0},
    {"shader_get_uniform", F_ShaderGetUniform, 2},
    {"shader_get_sampler_index", F_ShaderGetSamplerIndex, 2},
    {"shader_set_uniform_i", F_ShaderSetUniformI, -1},
    {"shader_set_uniform_i_array", F_ShaderSetUniformIArray, 2},
    {"shader_set_uniform_f", F_ShaderSetUniformF, -1},
    {"shader_set_uniform_f_array", F_ShaderSetUniformFArray, 2},
    {"shader_set_uniform_f_buffer", F_ShaderSetUniformFBuffer, 4},
    {"shader_set_uniform_matrix", F_ShaderSetUniformMatrix, 1},
    {"shader_set_uniform_matrix_array", F_ShaderSetUniformMatrixArray, 2},
    {"shader_is_compiled", F_ShaderIsCompiled, 1},
    {"shaders_are_supported", F_ShadersAreSupported, 0},
    {"texture_set_stage", F_TextureSetStage, 2},
    {"texture_get_texel_width", F_TextureGetTexelWidth, 1},
    {"texture_get_texel_height", F_TextureGetTexelHeight, 1},
};

}  // namespace

// The functions are local to this file, so scripts reach them through the table registered here.
void Shader_RegisterBuiltins() { Function_RegisterTable(kShaderBuiltins); }
