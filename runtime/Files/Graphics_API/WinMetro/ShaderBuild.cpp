// Making programs from a shader record's GLSL: compile and link on the device, read what the two
// stages declare, lay out the CPU copies of the constant buffers and bind blocks and samplers to
// slots; and releasing and re-making the device side after a device loss.
#include <cstdio>
#include <cstring>

#include "host/gpu/GpuContext.h"
#include "host/gpu/GpuDevice.h"
#include "host/gpu/GpuReflection.h"
#include "runtime/Files/Code/ErrorReport.h"
#include "runtime/Files/Graphics_API/WinMetro/Graphics_Display.h"
#include "runtime/Files/Graphics_API/WinMetro/ShaderM.h"
#include "runtime/Files/Shader/ShaderRecord.h"
#include "runtime/Platform/Console.h"
#include "runtime/Platform/MemoryManager.h"

using namespace host::gpu;

// Turns pairs of GLSL sources into ShaderProgram entries of one growing table, where the index is
// the handle a record keeps. ShaderM_Load calls ShaderM_CreateShader, which links, reflects,
// describes both stages, then builds constant buffers, lookup tables and slot bindings; each step
// reads what the earlier ones made, so their order matters. The stage descriptions and the CPU
// copies of the constants outlive the device objects. That lets ShaderM_ReleaseAll drop the device
// side and ShaderM_RecreateAll rebuild it under the same index with the same constant values.
ShaderProgram** g_ShaderPrograms = nullptr;
// Also the next free index. Entries are not removed one by one, so an index stays good until
// ShaderM_FreeAll.
int32_t g_ShaderProgramCount = 0;
bool (*g_ShaderFindVertexFormat)(int32_t, const ShaderVertexElement**, int32_t*) = nullptr;
// Borrowed from the record by ShaderM_ReportError, not copied, so it lasts only as long as the
// record's name.
const char* g_ShaderErrorName = nullptr;
int32_t g_ShaderErrorStage = 0;

namespace {

// Limits the constant buffer slots of each stage and the texture slots alike.
constexpr int32_t kMaxSlots = 8;
constexpr const char* kGlobalsName = "globals";
constexpr const char* kBaseTexture = "kw_BaseTexture";

// The length + 1 takes the terminator along. The text must not be null, and the caller owns the
// copy and frees it with KV_FREE.
char* CopyText(const char* text) {
  size_t length = std::strlen(text);
  char* copy = static_cast<char*>(KV_ALLOC(length + 1));
  std::memcpy(copy, text, length + 1);
  return copy;
}

// Memory is cleared but no constructor runs, so T must be valid as all zero bytes. A count of 0
// gives null, which goes with loops that then run zero times.
template <class T>
T* AllocTable(int32_t count) {
  return count > 0 ? static_cast<T*>(KV_ALLOC_CLEAR(sizeof(T) * size_t(count))) : nullptr;
}

// The semantic a vertex input at `location` carries (see SemanticLocation).
void SemanticOfLocation(int32_t location, const char** name, int32_t* index) {
  // Location 2 gives COLOR 1, and everything after the normal is a texture coordinate: location 6
  // gives TEXCOORD 2.
  if (location == 0) {
    *name = "POSITION";
    *index = 0;
  } else if (location == 1 || location == 2) {
    *name = "COLOR";
    *index = location - 1;
  } else if (location == 3) {
    *name = "NORMAL";
    *index = 0;
  } else {
    *name = "TEXCOORD";
    *index = location - 4;
  }
}

// Rows are tested first because a matrix has several columns too: 4 by 4 is a matrix, 1 row of 4
// columns a vector, 1 by 1 a scalar.
int32_t ClassOf(const ReflectedValue& v) {
  if (v.rows > 1) return kUniformClassMatrix;
  return v.columns > 1 ? kUniformClassVector : kUniformClassScalar;
}

// The declarations of one stage. Blocks the vertex stage reads (and the globals) belong to the
// vertex side; blocks only the pixel stage reads, and the samplers, to the pixel side.
ShaderBlobInfo* DescribeStage(const ProgramReflection& r, bool vertex, const char* source) {
  // Every string is copied, because the reflection is a local of ShaderM_CreateShader while this
  // description lives until ShaderM_FreeBlobInfo.
  ShaderBlobInfo* info = AllocTable<ShaderBlobInfo>(1);
  info->source = CopyText(source);
  // Block index of the reflection -> buffer index of this stage.
  int32_t blockCount = int32_t(r.blocks.size());
  // The extra entry keeps the count above 0, for which AllocTable would return null when the
  // program has no blocks.
  int32_t* bufferOf = AllocTable<int32_t>(blockCount + 1);
  int32_t buffers = 0;
  for (int32_t b = 0; b < blockCount; ++b) {
    // Blocks A (vertex), B (both) and C (pixel) map to 0, 1, -1 for the vertex stage and -1, -1, 0
    // for the pixel stage, so a shared block gets one CPU copy.
    bool mine = vertex ? r.blocks[b].vertex : (!r.blocks[b].vertex && r.blocks[b].pixel);
    bufferOf[b] = mine ? buffers++ : -1;
  }
  // Loose uniforms go to the vertex side even if only the pixel stage reads them. Their buffer
  // comes after the blocks: with 2 vertex blocks it has index 2.
  bool globals = vertex && r.globalsSize > 0;
  int32_t globalsIndex = globals ? buffers++ : -1;
  info->constantBufferCount = buffers;
  info->constantBuffers = AllocTable<ShaderBlobConstantBuffer>(buffers);
  int32_t slot = 0;
  for (int32_t b = 0; b < blockCount; ++b) {
    if (bufferOf[b] < 0) continue;
    ShaderBlobConstantBuffer& cb = info->constantBuffers[bufferOf[b]];
    cb.name = CopyText(r.blocks[b].name.c_str());
    // Slots 0 to 7 go out in block order. A ninth block gets -1: it keeps its description, but
    // BindSlots passes over it.
    cb.slot = slot < kMaxSlots ? slot++ : -1;
    cb.size = int32_t(r.blocks[b].size);
  }
  if (globals) {
    ShaderBlobConstantBuffer& cb = info->constantBuffers[globalsIndex];
    cb.name = CopyText(kGlobalsName);
    // Globals are not a block of the program, so there is nothing to bind to a slot.
    cb.slot = -1;
    cb.size = int32_t(r.globalsSize);
    cb.globals = true;
  }

  // The first pass counts and the second fills a table of exactly that size, so both must use the
  // same test; a looser one in the second pass would write past the end.
  int32_t uniforms = 0;
  for (const ReflectedValue& v : r.values) {
    // In the pixel stage globalsIndex is -1, so a loose uniform is listed once, on the vertex
    // side.
    int32_t buffer = v.block < 0 ? globalsIndex : bufferOf[v.block];
    if (buffer >= 0) ++uniforms;
  }
  info->uniformCount = uniforms;
  info->uniforms = AllocTable<ShaderBlobUniform>(uniforms);
  int32_t u = 0;
  for (const ReflectedValue& v : r.values) {
    int32_t buffer = v.block < 0 ? globalsIndex : bufferOf[v.block];
    if (buffer < 0) continue;
    info->uniforms[u++] = {
        CopyText(v.name.c_str()), buffer,          int32_t(v.offset),  int32_t(v.size), ClassOf(v),
        int32_t(v.columns),       int32_t(v.rows), int32_t(v.elements)};
  }
  KV_FREE(bufferOf);

  if (vertex) {
    info->inputCount = int32_t(r.attributes.size());
    info->inputs = AllocTable<ShaderBlobInput>(info->inputCount);
    for (int32_t i = 0; i < info->inputCount; ++i) {
      const char* semantic;
      SemanticOfLocation(r.attributes[i].location, &semantic, &info->inputs[i].semanticIndex);
      info->inputs[i].semanticName = CopyText(semantic);
    }
  } else {
    // The base texture takes stage 0 when the shader has one; the rest follow in order.
    info->samplerCount = int32_t(r.samplers.size());
    info->samplers = AllocTable<ShaderBlobSampler>(info->samplerCount);
    // Slot 0 must be held back before any slot is given out, since the base texture may come late
    // in the list. Samplers a, kw_BaseTexture, b get 1, 0, 2; without the base texture, a and b
    // get 0 and 1.
    int32_t next = 0;
    for (const std::string& name : r.samplers) {
      if (name == kBaseTexture) next = 1;
    }
    for (int32_t s = 0; s < info->samplerCount; ++s) {
      const std::string& name = r.samplers[s];
      info->samplers[s].name = CopyText(name.c_str());
      info->samplers[s].slot = name == kBaseTexture ? 0 : (next < kMaxSlots ? next++ : -1);
    }
  }
  return info;
}

// Names the slots of the program's blocks and samplers to the device program.
void BindSlots(ShaderProgram* p) {
  // Room for 8 vertex blocks, 8 pixel blocks and 8 textures, 24 in all. The names point into the
  // stage descriptions, not to copies.
  ProgramBinding bindings[3 * kMaxSlots];
  uint32_t count = 0;
  const ShaderBlobInfo* infos[2] = {p->vertexInfo, p->pixelInfo};
  for (int stage = 0; stage < 2; ++stage) {
    for (int32_t i = 0; i < infos[stage]->constantBufferCount; ++i) {
      const ShaderBlobConstantBuffer& cb = infos[stage]->constantBuffers[i];
      // Entries without a slot are left out, which is what keeps each stage within its 8 places.
      if (cb.globals || cb.slot < 0) continue;
      BindingKind kind = stage == 0 ? BindingKind::VertexConstants : BindingKind::PixelConstants;
      bindings[count++] = {cb.name, kind, uint32_t(cb.slot)};
    }
  }
  for (int32_t i = 0; i < p->pixelInfo->samplerCount; ++i) {
    const ShaderBlobSampler& s = p->pixelInfo->samplers[i];
    if (s.slot >= 0 && count < 3 * kMaxSlots)
      bindings[count++] = {s.name, BindingKind::Texture, uint32_t(s.slot)};
  }
  SetProgramBindings(p->program, bindings, count);
}

// The CPU copies of the constant buffers, zero-filled: vertex buffers first.
void BuildConstantBuffers(ShaderProgram* p) {
  // BuildTables relies on this order to find a pixel buffer: with 3 vertex buffers, pixel buffer 1
  // is entry 4.
  p->vertexBufferCount = p->vertexInfo->constantBufferCount;
  p->constantBufferCount = p->vertexBufferCount + p->pixelInfo->constantBufferCount;
  p->constantBuffers = AllocTable<ShaderConstantBuffer>(p->constantBufferCount);
  for (int32_t i = 0; i < p->constantBufferCount; ++i) {
    bool vertex = i < p->vertexBufferCount;
    const ShaderBlobConstantBuffer& cb =
        vertex ? p->vertexInfo->constantBuffers[i]
               : p->pixelInfo->constantBuffers[i - p->vertexBufferCount];
    ShaderConstantBuffer& b = p->constantBuffers[i];
    b.slot = cb.slot;
    b.size = cb.size;
    b.stage = vertex ? 0 : 1;
    // At least one byte is requested, so a buffer of size 0 still gets an allocation for data.
    b.data = static_cast<uint8_t*>(KV_ALLOC_CLEAR(size_t(cb.size > 0 ? cb.size : 1)));
    b.dirty = true;
    b.globals = cb.globals;
  }
}

// Serves both first creation and re-creation after a loss. It stops at the first failure and
// leaves the buffers already made in place, so the caller must release them.
bool CreateDeviceBuffers(ShaderProgram* p) {
  for (int32_t i = 0; i < p->constantBufferCount; ++i) {
    ShaderConstantBuffer& b = p->constantBuffers[i];
    // Set before the skip below, so that globals, which have no device buffer, are marked as well.
    b.dirty = true;
    if (b.globals || b.size <= 0) continue;
    // The CPU copy is the initial content, so values set before a device loss carry over into the
    // new buffer.
    HRESULT hr =
        CreateBuffer(g_Display.device, {uint32_t(b.size), Usage::Default, kBindConstantBuffer, 0},
                     b.data, &b.buffer);
    GR_CHECK(hr, "GR_D3D_Device->CreateBuffer");
    if (Failed(hr)) return false;
  }
  return true;
}

// Samplers, uniforms and vertex inputs from the stage descriptions; uniforms point into the
// CPU copies and are kept only when they lie inside their buffer.
void BuildTables(ShaderProgram* p) {
  p->samplerCount = p->pixelInfo->samplerCount;
  p->samplers = AllocTable<ShaderSampler>(p->samplerCount);
  for (int32_t i = 0; i < p->samplerCount; ++i)
    p->samplers[i] = {CopyText(p->pixelInfo->samplers[i].name), p->pixelInfo->samplers[i].slot, 1};

  const ShaderBlobInfo* infos[2] = {p->vertexInfo, p->pixelInfo};
  // Sized for every described uniform, but uniformCount counts only those kept, so unused entries
  // may remain at the end.
  p->uniforms = AllocTable<ShaderUniform>(infos[0]->uniformCount + infos[1]->uniformCount);
  p->uniformCount = 0;
  for (int stage = 0; stage < 2; ++stage) {
    int32_t base = stage == 0 ? 0 : p->vertexBufferCount;
    for (int32_t i = 0; i < infos[stage]->uniformCount; ++i) {
      const ShaderBlobUniform& u = infos[stage]->uniforms[i];
      int32_t buffer = base + u.buffer;
      if (u.buffer < 0 || u.buffer >= infos[stage]->constantBufferCount) continue;
      const ShaderConstantBuffer& b = p->constantBuffers[buffer];
      // A 64-byte value at offset 32 of an 80-byte buffer ends at 96 and is dropped; kept, its
      // pointer would let writes run past the CPU copy.
      if (u.offset < 0 || u.size < 0 || u.offset + u.size > b.size) continue;
      // The pointer into b.data stays good across a device loss, because ReleaseDevice leaves the
      // CPU copies alone. The name is a separate copy, since FreeTables frees it while the
      // description lives on.
      p->uniforms[p->uniformCount++] = {CopyText(u.name), b.data + u.offset, buffer,    u.offset,
                                        u.size,           u.valueClass,      u.columns, u.rows,
                                        u.elements};
    }
  }

  p->inputCount = p->vertexInfo->inputCount;
  p->inputs = AllocTable<ShaderInputElement>(p->inputCount);
  for (int32_t i = 0; i < p->inputCount; ++i) {
    p->inputs[i] = {ShaderM_UsageFromSemantic(p->vertexInfo->inputs[i].semanticName),
                    p->vertexInfo->inputs[i].semanticIndex};
  }
  // Layouts start empty for each new device program, with -1 standing for no last layout.
  p->layoutCount = 0;
  p->layouts = nullptr;
  p->lastLayout = -1;
}

// Names and layouts go before the arrays that hold them. The zeroed counts matter because
// ShaderM_FreeAll can come after ShaderM_ReleaseAll, and the loops must then find nothing to free.
void FreeTables(ShaderProgram* p) {
  for (int32_t i = 0; i < p->samplerCount; ++i) KV_FREE(p->samplers[i].name);
  for (int32_t i = 0; i < p->uniformCount; ++i) KV_FREE(p->uniforms[i].name);
  for (int32_t i = 0; i < p->layoutCount; ++i) Release(p->layouts[i].layout);
  KV_FREE(p->samplers);
  KV_FREE(p->uniforms);
  KV_FREE(p->inputs);
  KV_FREE(p->layouts);
  p->samplers = nullptr;
  p->uniforms = nullptr;
  p->inputs = nullptr;
  p->layouts = nullptr;
  p->samplerCount = p->uniformCount = p->inputCount = p->layoutCount = 0;
  p->lastLayout = -1;
}

// Keeps the constant buffer array, its CPU data and both stage descriptions, which
// ShaderM_RecreateAll needs. The null program left behind marks the entry as released for
// ShaderM_GetProgram and ShaderM_RecreateAll.
void ReleaseDevice(ShaderProgram* p) {
  for (int32_t i = 0; i < p->constantBufferCount; ++i) {
    Release(p->constantBuffers[i].buffer);
    p->constantBuffers[i].buffer = nullptr;
    p->constantBuffers[i].dirty = true;
  }
  FreeTables(p);
  Release(p->program);
  p->program = nullptr;
}

// Also takes a program whose tables were not built yet, as after a failed CreateDeviceBuffers.
// ReleaseDevice has to run first, because it walks the constant buffer array freed here. The
// caller deals with the entry in g_ShaderPrograms.
void FreeProgram(ShaderProgram* p) {
  ReleaseDevice(p);
  for (int32_t i = 0; i < p->constantBufferCount; ++i) KV_FREE(p->constantBuffers[i].data);
  KV_FREE(p->constantBuffers);
  ShaderM_FreeBlobInfo(p->vertexInfo);
  ShaderM_FreeBlobInfo(p->pixelInfo);
  KV_FREE(p);
}

// Compiles and links; -1 or -2 as ShaderM_CreateShader answers on failure, 0 on success.
int32_t Link(const char* vertexSource, const char* pixelSource, Program** program) {
  *program = nullptr;
  // With no device the answer is the same as for a vertex stage failure.
  if (!g_Display.device) return -1;
  char log[1024] = {};
  ProgramStage failed = ProgramStage::None;
  HRESULT hr = CreateProgram(g_Display.device, vertexSource, pixelSource, nullptr, 0, program, log,
                             sizeof log, &failed);
  if (!Failed(hr)) return 0;
  if (g_DebugConsole) g_DebugConsole->Output("%s\n", log);
  // Any failure not put down to the vertex stage, a link error included, counts as -2.
  return failed == ProgramStage::Vertex ? -1 : -2;
}

// Frees the old text before copying, so text must not be the record's own errorText. Clearing the
// index makes ShaderM_GetProgram answer null for the record.
void SetErrorText(ShaderRecord* record, const char* text, int32_t stage) {
  KV_FREE(record->errorText);
  record->errorText = CopyText(text);
  record->failingStage = stage;
  record->deviceShaderIndex = -1;
}

}  // namespace

// Returns the new index, -1 for a missing or failed vertex stage, or -2 for the pixel stage,
// linking or device buffers. The program enters the global table only after every step is done, so
// a failure leaves the table as it was.
int32_t ShaderM_CreateShader(const char* vertexSource, const char* pixelSource, int32_t kind) {
  if (!vertexSource) return -1;
  if (!pixelSource) return -2;
  Program* program = nullptr;
  int32_t result = Link(vertexSource, pixelSource, &program);
  if (result < 0) return result;
  ProgramReflection reflection;
  ReflectProgram(program, &reflection);
  ShaderProgram* p = AllocTable<ShaderProgram>(1);
  p->program = program;
  p->kind = kind;
  p->lastLayout = -1;
  p->vertexInfo = DescribeStage(reflection, true, vertexSource);
  p->pixelInfo = DescribeStage(reflection, false, pixelSource);
  BuildConstantBuffers(p);
  if (!CreateDeviceBuffers(p)) {
    FreeProgram(p);
    return -2;
  }
  BuildTables(p);
  BindSlots(p);
  // Growing may move the array of pointers but not the programs, so a ShaderProgram pointer
  // obtained earlier stays good.
  g_ShaderPrograms = static_cast<ShaderProgram**>(
      KV_REALLOC(g_ShaderPrograms, sizeof(ShaderProgram*) * size_t(g_ShaderProgramCount + 1)));
  g_ShaderPrograms[g_ShaderProgramCount] = p;
  return g_ShaderProgramCount++;
}

bool ShaderM_Load(ShaderRecord* record) {
  // Cleared first, so that no failure path leaves an earlier index in the record.
  record->deviceShaderIndex = -1;
  // A stage the builder could not compile leaves only the other blob, holding the message.
  if (record->vertexBlob && !record->pixelBlob) {
    SetErrorText(record, record->vertexBlob, 0);
    return false;
  }
  if (record->pixelBlob && !record->vertexBlob) {
    SetErrorText(record, record->pixelBlob, 1);
    return false;
  }
  int32_t index = ShaderM_CreateShader(record->sources[kShaderSourceVertex],
                                       record->sources[kShaderSourcePixel], 0);
  // -1 must be tested before the general check below, which then means the pixel side. These fixed
  // texts go to the record; the compiler's log went to the debug console in Link.
  if (index == -1) {
    SetErrorText(record, "Vertex shader not compatible with this device", 0);
    return false;
  }
  if (index < 0) {
    SetErrorText(record, "Pixel shader not compatible with this device", 1);
    return false;
  }
  record->deviceShaderIndex = index;
  // The lookups take the record, not the index, so deviceShaderIndex is stored before them.
  record->baseTextureStage = ShaderM_FindSampler(record, kBaseTexture);
  record->matricesHandle = ShaderM_FindConstant(record, "kw_Matrices");
  record->lightsDirectionHandle = ShaderM_FindConstant(record, "kw_Lights_Direction");
  record->lightsPosRangeHandle = ShaderM_FindConstant(record, "kw_Lights_PosRange");
  record->lightsColourHandle = ShaderM_FindConstant(record, "kw_Lights_Colour");
  record->ambientColourHandle = ShaderM_FindConstant(record, "kw_AmbientColour");
  record->lightingEnabledHandle = ShaderM_FindConstant(record, "kw_LightingEnabled");
  return true;
}

// Null for a null record, a failed load, an index beyond the table, as after ShaderM_FreeAll, and
// a program released but not yet re-made.
ShaderProgram* ShaderM_GetProgram(const ShaderRecord* record) {
  if (!record || record->deviceShaderIndex < 0 || record->deviceShaderIndex >= g_ShaderProgramCount)
    return nullptr;
  ShaderProgram* p = g_ShaderPrograms[record->deviceShaderIndex];
  return p && p->program ? p : nullptr;
}

// Entries stay in the table, so the records' indices remain valid for ShaderM_RecreateAll.
void ShaderM_ReleaseAll() {
  for (int32_t i = 0; i < g_ShaderProgramCount; ++i) ReleaseDevice(g_ShaderPrograms[i]);
}

void ShaderM_RecreateAll() {
  for (int32_t i = 0; i < g_ShaderProgramCount; ++i) {
    ShaderProgram* p = g_ShaderPrograms[i];
    // Programs that still have their device side are skipped, so a repeated call works only on
    // those without one.
    if (p->program) continue;
    if (Link(p->vertexInfo->source, p->pixelInfo->source, &p->program) < 0) continue;
    if (!CreateDeviceBuffers(p)) {
      // Drops the linked program along with any buffers made so far, so the entry counts as
      // released and a later call tries it again.
      ReleaseDevice(p);
      continue;
    }
    // Built from the same descriptions, the tables come out in the same order as before the loss.
    BuildTables(p);
    BindSlots(p);
  }
}

void ShaderM_FreeAll() {
  // Done before any program is freed, so the current shader is not left set while its program goes
  // away.
  ShaderM_SetCurrent(nullptr);
  for (int32_t i = 0; i < g_ShaderProgramCount; ++i) FreeProgram(g_ShaderPrograms[i]);
  KV_FREE(g_ShaderPrograms);
  g_ShaderPrograms = nullptr;
  g_ShaderProgramCount = 0;
}

// Accepts null. The strings must go first, since the counts and arrays that lead to them are freed
// after.
void ShaderM_FreeBlobInfo(ShaderBlobInfo* info) {
  if (!info) return;
  for (int32_t i = 0; i < info->constantBufferCount; ++i) KV_FREE(info->constantBuffers[i].name);
  for (int32_t i = 0; i < info->uniformCount; ++i) KV_FREE(info->uniforms[i].name);
  for (int32_t i = 0; i < info->samplerCount; ++i) KV_FREE(info->samplers[i].name);
  for (int32_t i = 0; i < info->inputCount; ++i) KV_FREE(info->inputs[i].semanticName);
  KV_FREE(info->constantBuffers);
  KV_FREE(info->uniforms);
  KV_FREE(info->samplers);
  KV_FREE(info->inputs);
  KV_FREE(info->source);
  KV_FREE(info);
}

void ShaderM_ReportError(ShaderRecord* record) {
  if (!record || !record->errorText) return;
  // Both globals are filled before Error_Report runs, so they already describe this shader during
  // the report.
  g_ShaderErrorName = record->name;
  g_ShaderErrorStage = record->failingStage;
  Error_Report("%s", record->errorText);
}
