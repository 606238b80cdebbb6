// The shader table, its chunk reader and the pending and current shader.
#include "runtime/Files/Shader/Shader_Main.h"

#include <cstring>

#include "runtime/Files/Code/RValue.h"
#include "runtime/Files/Graphics_API/Lights.h"
#include "runtime/Files/Graphics_API/WinMetro/GraphicsHooks.h"
#include "runtime/Files/Graphics_API/WinMetro/Graphics_Functions.h"
#include "runtime/Files/Graphics_API/WinMetro/ShaderM.h"
#include "runtime/Files/Runner/DataFileImage.h"
#include "runtime/Files/Shader/ShaderRecord.h"
#include "runtime/Files/Code/ErrorReport.h"
#include "runtime/Platform/Console.h"
#include "runtime/Platform/MemoryManager.h"

namespace {

// Eleven 32-bit words, 44 bytes: name, type, six sources, two blobs and the attribute count. The
// attribute offsets follow directly.
constexpr uint32_t kRecordHeaderSize = 0x2C;
// This bit of the type word says that an extended section follows the attributes. It is removed
// before the type is stored.
constexpr uint32_t kExtendedBit = 0x80000000u;

// Pending is the shader last selected, current the one last applied. They can differ until
// Shader_Apply runs, which lets several selections cost one change.
struct ShaderState {
  ShaderRecord** records = nullptr;
  int32_t count = 0;
  ShaderRecord* pending = nullptr;
  ShaderRecord* current = nullptr;
  bool pendingDiffers = false;
  // Set only between the outermost Shader_Suspend and its Shader_Resume.
  ShaderRecord* suspended = nullptr;
  int32_t suspendDepth = 0;
};

ShaderState g_Shaders;

// Frees just what the record owns. Names, sources and blobs point into the loaded data file and
// must not be freed here.
void FreeRecord(ShaderRecord* r) {
  if (!r) return;
  KV_FREE(r->errorText);
  KV_FREE(r->attributeNames);
  delete r;
}

// The word at the given address is itself an offset, which the chunk turns into a pointer to the
// text.
bool Text(const WadChunk& chunk, const uint8_t* at, const char** out, const char* what) {
  return chunk.String(Wad_LoadU32(at), out, what);
}

// Fills a record from its bytes at file offset `at`; false (reported) when it runs off the file.
bool ReadRecord(const WadChunk& chunk, uint32_t at, ShaderRecord* r) {
  // The fixed header is read without a range check here, so the offset must come from ListRecord
  // called with kRecordHeaderSize.
  const uint8_t* p = chunk.image + at;
  const uint32_t type = Wad_LoadU32(p + 4);
  r->type = int32_t(type & ~kExtendedBit);
  if (!Text(chunk, p, &r->name, "shader name")) return false;
  for (int32_t i = 0; i < kShaderSourceCount; ++i)
    if (!Text(chunk, p + 8 + 4 * i, &r->sources[i], "shader source")) return false;
  if (!Text(chunk, p + 0x20, &r->vertexBlob, "vertex blob") ||
      !Text(chunk, p + 0x24, &r->pixelBlob, "pixel blob"))
    return false;
  const uint32_t k = Wad_LoadU32(p + 0x28);
  // The multiplication is done in 64 bits so that a huge count cannot wrap to a small size. The
  // allocation below relies on this check having passed.
  if (!chunk.CheckFileRange(at + kRecordHeaderSize, uint64_t(k) * 4, "shader attributes"))
    return false;
  r->attributeCount = int32_t(k);
  if (k > 0) {
    r->attributeNames = static_cast<const char**>(KV_ALLOC_CLEAR(sizeof(char*) * k));
    for (uint32_t i = 0; i < k; ++i)
      if (!Text(chunk, p + kRecordHeaderSize + 4 * i, &r->attributeNames[i], "attribute name"))
        return false;
  }
  if (!(type & kExtendedBit)) return true;
  // For a record at 0x100 with 3 attributes this is 0x100 + 0x2C + 12 = 0x138.
  const uint32_t e = at + kRecordHeaderSize + 4 * k;
  uint32_t version = 0;
  if (!chunk.FileU32(e, &version, "shader version")) return false;
  // Versions add up: version 2 has the four blocks and, after them, the two pointers.
  if (version >= 1) {
    if (!chunk.CheckFileRange(e + 4, 32, "shader blocks")) return false;
    for (int32_t i = 0; i < 4; ++i) {
      const uint32_t offset = Wad_LoadU32(chunk.image + e + 4 + 8 * i);
      const uint32_t size = Wad_LoadU32(chunk.image + e + 8 + 8 * i);
      if (offset && !chunk.CheckFileRange(offset, size, "shader block")) return false;
      // Offset 0 gives a null block whose size is still stored, so readers must test the pointer,
      // not the size.
      r->extendedBlocks[i] = {offset ? chunk.image + offset : nullptr, size};
    }
  }
  if (version >= 2) {
    // The two offsets lie 8 bytes apart, at 0x24 and 0x2C, so 12 bytes cover both; the word
    // between them is not read.
    if (!chunk.CheckFileRange(e + 0x24, 12, "shader pointers")) return false;
    for (int32_t i = 0; i < 2; ++i) {
      const uint32_t offset = Wad_LoadU32(chunk.image + e + 0x24 + 8 * i);
      // An offset beyond the image becomes null here, whereas a bad block range above fails the
      // record.
      r->extendedPointers[i] = offset && offset < chunk.imageSize ? chunk.image + offset : nullptr;
    }
  }
  return true;
}

// Writes to the current program, so the shader must have been set first. A negative handle means
// that the shader lacks the uniform.
void UploadBuiltinUniforms(ShaderRecord* r) {
  if (r->matricesHandle >= 0) ShaderM_SetConstantMatrix(r->matricesHandle, 5, g_Transforms);
  if (r->ambientColourHandle >= 0) {
    float ambient[4];
    Light_AmbientFloats(ambient);
    ShaderM_SetConstantFArray(r->ambientColourHandle, 4, ambient);
  }
  // One scratch array serves all three light uniforms, and each is uploaded before the next gather
  // refills it.
  float lights[32];
  if (r->lightsDirectionHandle >= 0) {
    Light_GatherDirections(lights);
    ShaderM_SetConstantFArray(r->lightsDirectionHandle, 32, lights);
  }
  if (r->lightsColourHandle >= 0) {
    Light_GatherColours(lights);
    ShaderM_SetConstantFArray(r->lightsColourHandle, 32, lights);
  }
  if (r->lightsPosRangeHandle >= 0) {
    Light_GatherPositionRanges(lights);
    ShaderM_SetConstantFArray(r->lightsPosRangeHandle, 32, lights);
  }
  if (r->lightingEnabledHandle >= 0) {
    const double on[4] = {g_Lights.lightingOn ? 1.0 : 0.0, 0, 0, 0};
    ShaderM_SetConstantI(r->lightingEnabledHandle, 1, on);
  }
}

// Up to four values after the handle: reals directly, other kinds converted; missing ones 0.
int32_t UniformValues(int32_t argc, RValue* args, double values[4]) {
  // Needs argc of at least 1, which both callers check. With argc 3 there are 2 values and the
  // other two are 0; with argc 6 the fifth value is ignored.
  const int32_t n = argc - 1 > 4 ? 4 : argc - 1;
  for (int32_t i = 0; i < 4; ++i) {
    values[i] = 0;
    if (i >= n) continue;
    const RValue& v = args[1 + i];
    values[i] = (v.kind & RVALUE_KIND_MASK) == KIND_NUMBER ? v.real : RValue_ToReal(&v);
  }
  return n;
}

}  // namespace

// Returns false only for malformed data. A shader that cannot be used keeps its slot, with an
// error text, so the ids after it do not shift.
bool Shader_LoadChunk(const WadChunk& chunk) {
  Shader_FreeAll();
  uint32_t count = 0;
  if (!chunk.ListCount(&count)) return false;
  // The extra slot keeps the allocation from being empty when there are no shaders.
  g_Shaders.records = static_cast<ShaderRecord**>(KV_ALLOC_CLEAR(sizeof(ShaderRecord*) * (count + 1)));
  for (uint32_t i = 0; i < count; ++i) {
    uint32_t at = 0;
    if (!chunk.ListRecord(i, kRecordHeaderSize, &at)) return false;
    if (at == 0) continue;  // a null slot makes no entry: every later handle is one less
    auto* r = new ShaderRecord{};
    r->index = g_Shaders.count;
    // The record enters the table before it is read, so Shader_FreeAll also releases one that
    // failed halfway.
    g_Shaders.records[g_Shaders.count++] = r;
    if (!ReadRecord(chunk, at, r)) return false;
    if (ShaderM_Load(r)) continue;
    if (g_DebugConsole)
      g_DebugConsole->Output(
          "Invalid shader (is it marked as incompatible type for this target?) \"%s\":\n",
          r->name ? r->name : "");
    // Some text must be set, because a record without one counts as compiled.
    if (!r->errorText) {
      r->errorText = static_cast<char*>(KV_ALLOC(sizeof "Invalid shader"));
      std::memcpy(r->errorText, "Invalid shader", sizeof "Invalid shader");
    }
  }
  return true;
}

// Queued vertices are drawn and the program is unset while the shaders still exist; the records
// and programs are freed after that.
void Shader_FreeAll() {
  if (g_Shaders.current || g_Shaders.pending) {
    GR_FlushBatch();
    ShaderM_SetCurrent(nullptr);
  }
  for (int32_t i = 0; i < g_Shaders.count; ++i) FreeRecord(g_Shaders.records[i]);
  KV_FREE(g_Shaders.records);
  // The reset also drops the pending, current and suspended pointers, which would otherwise point
  // to freed records.
  g_Shaders = ShaderState{};
  ShaderM_FreeAll();  // the programs of the records
}

int32_t Shader_Count() { return g_Shaders.count; }

ShaderRecord* Shader_Get(int32_t index) {
  return index >= 0 && index < g_Shaders.count ? g_Shaders.records[index] : nullptr;
}

bool Shader_Exists(int32_t index) { return Shader_Get(index) != nullptr; }

// An exact, case-sensitive search from the start, so of two shaders with the same name the lower
// index wins.
int32_t Shader_FindByName(const char* name) {
  if (!name) return -1;
  for (int32_t i = 0; i < g_Shaders.count; ++i) {
    const ShaderRecord* r = g_Shaders.records[i];
    if (r && r->name && std::strcmp(r->name, name) == 0) return i;
  }
  return -1;
}

const char* Shader_GetName(int32_t index) {
  const ShaderRecord* r = Shader_Get(index);
  return r && r->name ? r->name : "<undefined>";
}

ShaderRecord* Shader_GetPending() { return g_Shaders.pending; }
ShaderRecord* Shader_GetCurrent() { return g_Shaders.current; }
bool Shader_PendingDiffers() { return g_Shaders.pendingDiffers; }

// Touches neither the batch nor the device. With A current, selecting B and then A again clears
// pendingDiffers, so nothing is left to apply.
void Shader_SetPending(ShaderRecord* record) {
  if (record == g_Shaders.pending) return;
  g_Shaders.pending = record;
  g_Shaders.pendingDiffers = record != g_Shaders.current;
}

void Shader_Apply() {
  // Queued vertices belong to the old shader and must be drawn before it is replaced.
  GR_FlushBatch();
  ShaderRecord* r = g_Shaders.pending;
  g_Shaders.current = r;
  g_Shaders.pendingDiffers = false;
  ShaderM_SetCurrent(r);
  if (!r) return;
  ShaderM_ReportError(r);
  // Runs after ShaderM_SetCurrent, since these uniforms go to the program just set.
  UploadBuiltinUniforms(r);
}

// Index -1 selects no shader. Any other index outside the table is reported and leaves the
// selection as it was.
void Shader_Set(int32_t index) {
  if (index != -1 && (index < 0 || index >= g_Shaders.count)) {
    Error_Report("Illegal shader handle");
    return;
  }
  Shader_SetPending(index == -1 ? nullptr : g_Shaders.records[index]);
  Shader_ApplyIfPending();
}

// The first argument is the handle and up to four values follow. A pending shader is applied even
// when there are no arguments.
void Shader_SetUniformF(int32_t argc, RValue* args) {
  Shader_ApplyIfPending();
  if (argc < 1) return;
  double values[4];
  const int32_t n = UniformValues(argc, args, values);
  ShaderM_SetConstantF(RValue_ToInt32(&args[0]), n, values);
}

void Shader_SetUniformI(int32_t argc, RValue* args) {
  Shader_ApplyIfPending();
  if (argc < 1) return;
  double values[4];
  const int32_t n = UniformValues(argc, args, values);
  ShaderM_SetConstantI(RValue_ToInt32(&args[0]), n, values);
}

// Only the outermost call takes the shader away. It works on the device layer alone, so the
// pending and current records keep their values.
void Shader_Suspend() {
  if (g_Shaders.suspendDepth++ > 0) return;
  g_Shaders.suspended = ShaderM_GetCurrent();
  if (g_Shaders.suspended) ShaderM_SetCurrent(nullptr);
}

void Shader_Resume() {
  // A call without a matching Shader_Suspend is ignored. After two suspends the first resume only
  // lowers the depth to 1, and the second puts the shader back.
  if (g_Shaders.suspendDepth == 0 || --g_Shaders.suspendDepth > 0) return;
  if (g_Shaders.suspended) ShaderM_SetCurrent(g_Shaders.suspended);
  g_Shaders.suspended = nullptr;
}
