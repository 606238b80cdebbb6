// The table of game vertex formats. Ids are 0x1000000 | counter with a dense counter, so the
// table is an array indexed by the counter; a deleted format leaves its slot null and its id is
// never given out again. A one-entry cache answers repeated look-ups of the same format.
#include "runtime/Files/Graphics_API/WinMetro/VertexFormat.h"

#include "host/gpu/GpuTypes.h"
#include "runtime/Files/Graphics_API/WinMetro/GraphicsHooks.h"
#include "runtime/Files/Graphics_API/WinMetro/ShaderM.h"
#include "runtime/Platform/MemoryManager.h"

using host::gpu::DXGI_FORMAT;

namespace {

// `cached` is null or points at a format that is also in `slots`. `building` is in no slot until
// VertexFormat_End, so look-ups cannot find an unfinished format.
struct FormatTable {
  VertexFormat** slots = nullptr;  // index = id counter
  uint32_t capacity = 0;
  uint32_t counter = 0;  // next id counter
  VertexFormat* cached = nullptr;
  VertexFormat* building = nullptr;
  // A single set bit while elements can be added; 0 when none is being built or all 32 bits are
  // taken.
  uint32_t nextBit = 0;
};

FormatTable g_Formats;

DXGI_FORMAT DeviceFormatOf(int32_t type) {
  switch (type) {
    case kVertexTypeFloat1: return host::gpu::DXGI_FORMAT_R32_FLOAT;
    case kVertexTypeFloat2: return host::gpu::DXGI_FORMAT_R32G32_FLOAT;
    case kVertexTypeFloat3: return host::gpu::DXGI_FORMAT_R32G32B32_FLOAT;
    case kVertexTypeFloat4: return host::gpu::DXGI_FORMAT_R32G32B32A32_FLOAT;
    // Both four-byte types take the same space but reach the shader differently: UNORM turns 255
    // into 1.0, UINT keeps the integer 255.
    case kVertexTypeColour: return host::gpu::DXGI_FORMAT_R8G8B8A8_UNORM;
    case kVertexTypeUByte4: return host::gpu::DXGI_FORMAT_R8G8B8A8_UINT;
    default: return host::gpu::DXGI_FORMAT_UNKNOWN;
  }
}

// Accepts null, so VertexFormat_FreeAll can pass it the slots of deleted formats.
void FreeFormat(VertexFormat* format) {
  if (!format) return;
  KV_FREE(format->elements);
  KV_FREE(format->inputElements);
  KV_FREE(format);
}

// The shader layer's view of a game format (ShaderM.h).
bool FindForShader(int32_t formatId, const ShaderVertexElement** elements, int32_t* count) {
  VertexFormat* format = VertexFormat_Find(uint32_t(formatId));
  // A format finished with no elements has no input elements and is reported as not found. The
  // array handed out stays owned by the format and dies with it.
  if (!format || !format->inputElements) return false;
  *elements = format->inputElements;
  *count = format->elementCount;
  return true;
}

}  // namespace

int32_t VertexFormat_TypeSize(int32_t type) {
  static const int32_t kSizes[] = {0, 4, 8, 12, 16, 4, 4};
  return type >= 1 && type <= 6 ? kSizes[type] : 0;
}

VertexFormat* VertexFormat_Find(uint32_t id) {
  // Only formats from the table are cached, so a hit needs no test of the user bit.
  if (g_Formats.cached && g_Formats.cached->id == id) return g_Formats.cached;
  if (!(id & kVertexFormatUserBit)) return nullptr;
  // Id 0x1000003 gives slot 3. Built-in ids such as 24 lack the user bit and were turned away
  // above.
  uint32_t counter = id & ~kVertexFormatUserBit;
  if (counter >= g_Formats.capacity || !g_Formats.slots[counter]) return nullptr;
  g_Formats.cached = g_Formats.slots[counter];
  return g_Formats.cached;
}

int32_t VertexFormat_Stride(uint32_t id) {
  // A built-in id is its own vertex size, so 24 answers 24 without a table look-up.
  if (id == kVertexFormatColour || id == kVertexFormatTextured || id == kVertexFormatNormal)
    return int32_t(id);
  VertexFormat* format = VertexFormat_Find(id);
  return format ? format->stride : 0;
}

// Each usage sets bit 1 << usage: position 2, colour 4, normal 8, texture coordinate 16. Hence 22
// = 2 + 4 + 16, and 30 adds the normal.
uint32_t VertexFormat_UsageMask(uint32_t id) {
  switch (id) {
    case kVertexFormatColour: return 6;
    case kVertexFormatTextured: return 22;
    case kVertexFormatNormal: return 30;
    default: break;
  }
  VertexFormat* format = VertexFormat_Find(id);
  return format ? format->usageMask : 0;
}

bool VertexFormat_HasPositionAndColour(uint32_t usageMask) { return (usageMask & 6) == 6; }

bool VertexFormat_AddElement(VertexFormat* format, int32_t type, int32_t usage, uint32_t bit) {
  int32_t size = VertexFormat_TypeSize(type);
  if (!format || size == 0) return false;
  // The offset is the sum of the sizes before it. A three-float position lands at 0, a colour
  // after it at 12, and the stride becomes 16.
  int32_t offset = 0;
  for (int32_t i = 0; i < format->elementCount; ++i)
    offset += VertexFormat_TypeSize(format->elements[i].type);
  // The array may move as it grows, so pointers to its elements do not outlive this call.
  format->elements = static_cast<VertexElement*>(
      KV_REALLOC(format->elements, sizeof(VertexElement) * size_t(format->elementCount + 1)));
  format->elements[format->elementCount++] = {offset, type, usage, bit};
  format->elementMask |= bit;
  format->stride = offset + size;
  // The mask by 31 keeps the shift defined for any usage value; usage 33 would set the same bit as
  // usage 1.
  format->usageMask |= 1u << (uint32_t(usage) & 31);
  return true;
}

void VertexFormat_BuildInputElements(VertexFormat* format) {
  KV_FREE(format->inputElements);
  format->inputElements = nullptr;
  if (format->elementCount == 0) return;
  format->inputElements = static_cast<ShaderVertexElement*>(
      KV_ALLOC(sizeof(ShaderVertexElement) * size_t(format->elementCount)));
  for (int32_t i = 0; i < format->elementCount; ++i) {
    const VertexElement& e = format->elements[i];
    int32_t index = 0;
    // Adds 1 for every earlier element of the same usage, so two texture coordinates get indices 0
    // and 1, and a colour between them gets its own 0.
    for (int32_t j = 0; j < i; ++j) index += format->elements[j].usage == e.usage;
    format->inputElements[i] = {e.usage, index, DeviceFormatOf(e.type), uint32_t(e.offset)};
  }
}

bool VertexFormat_Begin() {
  if (g_Formats.building) return false;
  // The memory must be cleared: VertexFormat_AddElement counts on a zero count and masks, and on a
  // null array to grow from.
  g_Formats.building = static_cast<VertexFormat*>(KV_ALLOC_CLEAR(sizeof(VertexFormat)));
  g_Formats.nextBit = 1;
  g_ShaderFindVertexFormat = FindForShader;
  return true;
}

bool VertexFormat_IsBuilding() { return g_Formats.building != nullptr; }

VertexFormatAddResult VertexFormat_Add(int32_t type, int32_t usage) {
  if (!g_Formats.building) return VertexFormatAddResult::NotStarted;
  // Shifting out the 32nd bit, 0x80000000, leaves 0, which marks the format as full.
  if (g_Formats.nextBit == 0) return VertexFormatAddResult::TooMany;  // 32 bits used
  if (!VertexFormat_AddElement(g_Formats.building, type, usage, g_Formats.nextBit))
    return VertexFormatAddResult::BadType;
  // The bit moves on only after success, so a rejected type uses none up.
  g_Formats.nextBit <<= 1;
  return VertexFormatAddResult::Added;
}

uint32_t VertexFormat_End() {
  VertexFormat* format = g_Formats.building;
  if (!format) return 0;
  uint32_t counter = g_Formats.counter++;
  if (counter >= g_Formats.capacity) {
    // Starts at 16 slots and doubles. After VertexFormat_FreeAll the table is empty but the
    // counter goes on, so counter 40 needs 16, 32, then 64.
    uint32_t capacity = g_Formats.capacity ? g_Formats.capacity * 2 : 16;
    while (capacity <= counter) capacity *= 2;
    g_Formats.slots = static_cast<VertexFormat**>(
        KV_REALLOC(g_Formats.slots, sizeof(VertexFormat*) * capacity));
    // Growing does not clear the added slots, and VertexFormat_Find takes a non-null slot for a
    // live format.
    for (uint32_t i = g_Formats.capacity; i < capacity; ++i) g_Formats.slots[i] = nullptr;
    g_Formats.capacity = capacity;
  }
  format->id = kVertexFormatUserBit | counter;
  g_Formats.slots[counter] = format;
  VertexFormat_BuildInputElements(format);
  g_Formats.building = nullptr;
  g_Formats.nextBit = 0;
  return format->id;
}

bool VertexFormat_Delete(uint32_t id) {
  VertexFormat* format = VertexFormat_Find(id);
  if (!format) return false;
  // Batched vertices may still use this format, so they are drawn while it can be looked up.
  GR_FlushBatch();
  g_Formats.slots[id & ~kVertexFormatUserBit] = nullptr;
  // Without this, VertexFormat_Find would go on answering the id from freed memory.
  if (g_Formats.cached == format) g_Formats.cached = nullptr;
  FreeFormat(format);
  return true;
}

void VertexFormat_FreeAll() {
  GR_FlushBatch();
  for (uint32_t i = 0; i < g_Formats.capacity; ++i) FreeFormat(g_Formats.slots[i]);
  KV_FREE(g_Formats.slots);
  FreeFormat(g_Formats.building);
  // The counter is carried over the reset, so an id kept from before cannot match a format made
  // later.
  uint32_t counter = g_Formats.counter;  // ids stay unique for the whole run
  g_Formats = FormatTable{};
  g_Formats.counter = counter;
}
