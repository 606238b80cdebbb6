// Uniforms of the current shader: lookup by name, writes into the CPU copies of its constant
// buffers (with the 16-byte register rule for arrays of narrow vectors), and the upload before
// a draw.
#include <cmath>
#include <cstring>

#include "host/gpu/GpuContext.h"
#include "host/gpu/GpuReflection.h"
#include "runtime/Files/Graphics_API/Matrix.h"
#include "runtime/Files/Graphics_API/WinMetro/GraphicsHooks.h"
#include "runtime/Files/Graphics_API/WinMetro/Graphics_Display.h"
#include "runtime/Files/Graphics_API/WinMetro/ShaderM.h"
#include "runtime/Files/Shader/ShaderRecord.h"
#include "runtime/Platform/Console.h"

using namespace host::gpu;

namespace {

constexpr int32_t kRegister = 16;

ShaderRecord* g_CurrentRecord = nullptr;

bool NameMatches(const char* candidate, const char* name, const char* prefix) {
  if (std::strcmp(candidate, name) == 0) return true;
  size_t length = std::strlen(prefix);
  return std::strncmp(candidate, prefix, length) == 0 && std::strcmp(candidate + length, name) == 0;
}

void Warn(const char* format, const char* name) {
  if (g_DebugConsole) g_DebugConsole->Output(format, name);
}

// Truncation toward zero, saturating, so that no value makes the conversion undefined.
int32_t ToInt32(double value) {
  if (std::isnan(value)) return 0;
  if (value >= 2147483647.0) return INT32_MAX;
  if (value <= -2147483648.0) return INT32_MIN;
  return static_cast<int32_t>(value);
}

// Copies `size` bytes to `at`, or, while `write` is false, tells whether they differ from what
// is there.
bool Put(bool write, uint8_t* at, const void* bytes, size_t size) {
  if (write) {
    std::memcpy(at, bytes, size);
    return true;
  }
  return std::memcmp(at, bytes, size) != 0;
}

// Lays n bytes out in uniform `u` (`write`), or tells whether that would change a byte of it.
bool Place(bool write, const ShaderUniform& u, bool transposes, const uint8_t* bytes, int32_t n) {
  bool differs = false;
  if (u.columns != 4 && u.elements > 0 && u.rows == 1) {
    // Every element of an array of narrow vectors takes one 16-byte register.
    int32_t b = u.columns * 4;
    int32_t d = n / b;
    for (int32_t i = 0; i < d; ++i) differs |= Put(write, u.data + kRegister * i, bytes + b * i, size_t(b));
    int32_t rest = n - d * b;
    if (rest > 0 && d < u.elements) differs |= Put(write, u.data + kRegister * d, bytes + b * d, size_t(rest));
  } else if (transposes) {
    int32_t blocks = (n < u.size ? n : u.size) / 64;
    for (int32_t m = 0; m < blocks; ++m) {
      float in[16], out[16];
      std::memcpy(in, bytes + 64 * m, 64);
      for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) out[c * 4 + r] = in[r * 4 + c];
      differs |= Put(write, u.data + 64 * m, out, 64);
    }
  } else {
    differs = Put(write, u.data, bytes, size_t(n < u.size ? n : u.size));
  }
  return differs;
}

// Writes n bytes into uniform `index` of the current shader. A write that changes a byte flushes
// the batch first (its vertices draw with the values they were queued under) and marks the
// buffer for upload; one of the values the uniform holds does neither.
bool WriteUniform(int32_t index, const void* source, int32_t n) {
  ShaderProgram* p = ShaderM_GetProgram(g_CurrentRecord);
  if (index < 0 || !p || index >= p->uniformCount || n < 0) return false;
  ShaderUniform& u = p->uniforms[index];
  const uint8_t* bytes = static_cast<const uint8_t*>(source);
  if (u.columns != 4 && u.elements > 0 && u.rows == 1) {
    int32_t b = u.columns * 4;
    int32_t d = n / b;
    if (d <= 0) {
      Warn("Trying to set too little data for shader uniform %s...\n", u.name);
      return false;
    }
    if (u.size < (d - 1) * kRegister + b) {
      Warn("Trying to set too much data for shader uniform %s...\n", u.name);
      return false;
    }
  }
  // Shaders of this kind read their matrices the other way round.
  const bool transposes = g_CurrentRecord->type == 1 && u.columns == 4 && u.rows == 4 &&
                          u.valueClass == kUniformClassMatrix;
  if (!Place(false, u, transposes, bytes, n)) return true;
  GR_FlushBatch();
  Place(true, u, transposes, bytes, n);
  p->constantBuffers[u.buffer].dirty = true;
  return true;
}

int32_t ClampCount(int32_t count) { return count < 0 ? 0 : (count > 4 ? 4 : count); }

}  // namespace

void ShaderM_SetCurrent(ShaderRecord* record) { g_CurrentRecord = record; }
ShaderRecord* ShaderM_GetCurrent() { return g_CurrentRecord; }

int32_t ShaderM_FindConstant(const ShaderRecord* record, const char* name) {
  ShaderProgram* p = ShaderM_GetProgram(record);
  if (!p || !name) return -1;
  for (int32_t i = 0; i < p->uniformCount; ++i) {
    if (NameMatches(p->uniforms[i].name, name, "_")) return i;
  }
  return -1;
}

int32_t ShaderM_FindSampler(const ShaderRecord* record, const char* name) {
  ShaderProgram* p = ShaderM_GetProgram(record);
  if (!p || !name) return -1;
  for (int32_t i = 0; i < p->samplerCount; ++i) {
    if (NameMatches(p->samplers[i].name, name, "sampler__")) return p->samplers[i].slot;
  }
  return -1;
}

bool ShaderM_SetConstantI(int32_t uniform, int32_t count, const double values[4]) {
  int32_t words[4] = {};
  count = ClampCount(count);
  for (int32_t i = 0; i < count; ++i) words[i] = ToInt32(values[i]);
  return WriteUniform(uniform, words, count * 4);
}

bool ShaderM_SetConstantF(int32_t uniform, int32_t count, const double values[4]) {
  float floats[4] = {};
  count = ClampCount(count);
  for (int32_t i = 0; i < count; ++i) floats[i] = static_cast<float>(values[i]);
  return WriteUniform(uniform, floats, count * 4);
}

bool ShaderM_SetConstantFArray(int32_t uniform, int32_t count, const float* data) {
  if (!data || count < 0 || count > INT32_MAX / 4) return false;
  return WriteUniform(uniform, data, count * 4);
}

bool ShaderM_SetConstantMatrix(int32_t uniform, int32_t count, const Matrix4* matrices) {
  if (!matrices || count < 0 || count > INT32_MAX / 64) return false;
  return WriteUniform(uniform, matrices, count * 64);
}

void ShaderM_UploadMatrices(const Matrix4* matrices, int32_t count) {
  if (g_CurrentRecord && g_CurrentRecord->matricesHandle >= 0)
    ShaderM_SetConstantMatrix(g_CurrentRecord->matricesHandle, count, matrices);
}

bool ShaderProgram_ApplyConstants(ShaderProgram* p) {
  DeviceContext* c = g_Display.context;
  if (!p || !p->program || !c) return false;
  bool boundSlot = false;
  for (int32_t i = 0; i < p->constantBufferCount; ++i) {
    ShaderConstantBuffer& b = p->constantBuffers[i];
    if (b.globals) {
      if (b.dirty) UpdateProgramGlobals(c, p->program, b.data);
      b.dirty = false;
      continue;
    }
    if (!b.buffer) continue;
    if (b.dirty) UpdateSubresource(c, b.buffer, nullptr, b.data);
    b.dirty = false;
    if (b.slot < 0) continue;
    boundSlot = true;
    if (b.stage == 0) {
      VSSetConstantBuffer(c, uint32_t(b.slot), b.buffer);
    } else {
      PSSetConstantBuffer(c, uint32_t(b.slot), b.buffer);
    }
  }
  return boundSlot;
}

void ShaderM_InstallHooks() {
  g_GraphicsHooks.createShaderDevice = ShaderM_RecreateAll;
  g_GraphicsHooks.releaseShaderDevice = ShaderM_ReleaseAll;
  g_GraphicsHooks.uploadShaderMatrices = [](const Matrix4* matrices, int count) {
    ShaderM_UploadMatrices(matrices, count);
  };
}
