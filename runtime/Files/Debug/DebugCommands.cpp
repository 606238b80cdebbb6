// The request commands: status, dumps by id and handle, the update, data-structure pages and
// edits, buffers and texture pixels.
#include "runtime/Files/Debug/DebugCommands.h"

#include <cstring>

#include "runtime/Files/Buffer/Buffer_Manager.h"
#include "runtime/Files/Buffer/IBuffer.h"
#include "runtime/Files/Code/Array.h"
#include "runtime/Files/Code/KVObjectBase.h"
#include "runtime/Files/Code/RValue.h"
#include "runtime/Files/Debug/DebugHandles.h"
#include "runtime/Files/Debug/DebugState.h"
#include "runtime/Files/Debug/DebugWatch.h"
#include "runtime/Files/Debug/DebugWire.h"
#include "runtime/Files/Debug/Profiler.h"
#include "runtime/Files/Graphics/Surface.h"
#include "runtime/Files/Graphics_API/WinMetro/Graphics_Functions.h"
#include "runtime/Files/Graphics_API/WinMetro/TextureAccess.h"
#include "runtime/Files/Graphics_API/WinMetro/TexturePage.h"
#include "runtime/Files/Graphics_API/WinMetro/VertexBuilder.h"
#include "runtime/Files/Networking/NetworkServer.h"
#include "runtime/Files/Object/Instance.h"
#include "runtime/Files/Object/InstanceIdMap.h"
#include "runtime/Files/Run/FrameTick.h"
#include "runtime/Files/Runner/DataFileHeader.h"
#include "runtime/Platform/Console.h"
#include "runtime/Platform/DebugMessages.h"
#include "runtime/Platform/MemoryManager.h"

using namespace dbg;

namespace {

constexpr int32_t kBufferBlock = 1024;

// In use less the link's own buffers, and free, as the status and the update send them.
void WriteMemory(IBuffer* reply) {
  uint64_t used = 0, free = 0, peak = 0;
  Debug_GetMemoryUsage(&used, &free, &peak);
  uint64_t own = uint64_t(reply->Size()) + uint64_t(g_DebugConsoleText.capacity);
  if (g_DebugServer != nullptr) own += uint64_t(g_DebugServer->receiveSize);
  W32(reply, uint32_t(used > own ? used - own : 0));
  W64(reply, free);
}

void WriteStatus(Reader* r, IBuffer* b) {
  const uint32_t tag = r->U32();
  const int32_t flags = r->I32();
  W32(b, g_DebugPaused ? 1 : 0);
  W32(b, tag);
  if (LayoutGeneration2) {
    W32(b, uint32_t(g_DebugFps.count));
    for (int32_t i = 0; i < g_DebugFps.count; ++i) WF32(b, g_DebugFps.samples[i]);
    WI32(b, g_FPS);
  } else {
    // No sample since the last status: the average is 0, not a division by 0.
    WI32(b, g_DebugFps.count > 0 ? int32_t(g_DebugFps.total / float(g_DebugFps.count)) : 0);
    g_DebugFps.total = 0;
  }
  g_DebugFps.count = 0;
  WriteMemory(b);
  if (LayoutGeneration2) {
    const DebugMessageQueue& q = g_DebugMessageQueue;
    W16(b, q.count);
    for (uint16_t i = 0; i < q.count; ++i) {
      const char* text = q.entries[i].text != nullptr ? q.entries[i].text : "";
      W16(b, uint16_t(q.entries[i].type));
      W32(b, uint32_t(std::strlen(text) + 1));
      b->WriteString(text);
    }
    Debug_DrainMessages();
  }
  Debug_WriteOutputText(b);
  Profiler::SetEnabled((flags & 1) != 0);
  Debug_SetFramePacing((flags & 2) == 0);
  Profiler::WriteToBuffer(b);
}

void WriteInstances(Reader* r, IBuffer* b) {
  const uint32_t count = r->U32();
  CountPatch written(b);
  uint32_t n = 0;
  for (uint32_t i = 0; i < count && r->Has(4); ++i, ++n) {
    const int32_t id = r->I32();
    W32(b, uint32_t(id));
    CInstance* instance = id >= 0 ? Instance_FindById(id) : nullptr;
    W32(b, instance != nullptr ? 1 : 0);
    if (instance != nullptr) WriteInstance(b, instance);
  }
  written.Finish(n);
}

// Handles that name no live struct are answered as a null struct.
void WriteStructs(Reader* r, IBuffer* b) {
  const uint32_t count = r->U32();
  CountPatch written(b);
  uint32_t n = 0;
  for (uint32_t i = 0; i < count && r->Has(8); ++i, ++n) {
    const uint64_t handle = r->U64();
    W64(b, handle);
    KVObjectBase* object = DebugHandle_Resolve(handle);
    if (object != nullptr && object->objectKind == OBJECT_KIND_ARRAY) object = nullptr;
    W32(b, object != nullptr ? 1 : 0);
    if (object != nullptr) WriteStructMembers(b, object, true);
  }
  written.Finish(n);
}

// Handles that name no live array are answered as an array of length 0.
void WriteArrays(Reader* r, IBuffer* b) {
  const uint32_t count = r->U32();
  CountPatch written(b);
  uint32_t n = 0;
  for (uint32_t i = 0; i < count && r->Has(12); ++i, ++n) {
    const uint64_t handle = r->U64();
    r->I32();
    W64(b, handle);
    KVObjectBase* object = DebugHandle_Resolve(handle);
    auto* array = object != nullptr && object->objectKind == OBJECT_KIND_ARRAY
                      ? static_cast<RefDynamicArrayOfRValue*>(object)
                      : nullptr;
    const int32_t length = array != nullptr && array->elements != nullptr ? array->Length() : 0;
    W32(b, uint32_t(length));
    W32(b, 0);
    W32(b, uint32_t(length));
    for (int32_t e = 0; e < length; ++e) WriteRValue(b, array->ElementAt(e));
  }
  written.Finish(n);
}

void WriteUpdate(Reader* r, IBuffer* b) {
  const int32_t flags = r->I32();
  W32(b, g_DebugPaused ? 1 : 0);
  if (g_DebugPaused) {
    WriteMemory(b);
    WriteStatusDump(b, flags);
  } else {
    WriteStatusDumpShort(b, flags);
  }
}

void WriteDataStructures(Reader* r, IBuffer* b) {
  const uint32_t count = r->U32();
  CountPatch written(b);
  uint32_t n = 0;
  for (uint32_t i = 0; i < count && r->Has(12); ++i, ++n) {
    const int32_t kind = r->I32();
    const int32_t index = r->I32();
    const int32_t start = r->I32();
    W32(b, uint32_t(kind));
    W32(b, uint32_t(index));
    W32(b, uint32_t(start < 0 ? 0 : start));
    Debug_WriteDSPage(b, kind, index, start);
  }
  written.Finish(n);
}

// One 1,024-byte block per buffer; bytes past the buffer's used size go as zeros.
void WriteBuffers(Reader* r, IBuffer* b) {
  const int32_t count = r->I32();
  CountPatch written(b);
  uint32_t n = 0;
  for (int32_t i = 0; i < count && r->Has(8); ++i, ++n) {
    const int32_t index = r->I32();
    const uint32_t block = r->U32();
    W32(b, uint32_t(index));
    IBuffer* buffer = Buffer_Get(index);
    if (buffer == nullptr || buffer == b) {
      W32(b, 0xFFFFFFFFu);
      continue;
    }
    const int32_t size = buffer->Size();
    W32(b, uint32_t(size));
    W32(b, uint32_t(buffer->Kind()));
    W32(b, uint32_t(buffer->Alignment()));
    W32(b, uint32_t(buffer->Position()));
    int64_t start = int64_t(block) * kBufferBlock;
    if (start >= size) start = size > 0 ? int64_t((size - 1) / kBufferBlock) * kBufferBlock : 0;
    int32_t length = int32_t(size - start);
    if (length > kBufferBlock) length = kBufferBlock;
    if (length < 0) length = 0;
    W32(b, uint32_t(start));
    W32(b, uint32_t(length));
    uint8_t bytes[kBufferBlock] = {};
    const int64_t used = buffer->UsedSize();
    const int64_t available = used - start;
    if (available > 0 && buffer->Data() != nullptr) {
      std::memcpy(bytes, buffer->Data() + start, size_t(available < length ? available : length));
    }
    b->WriteBytes(bytes, length, 1);
  }
  written.Finish(n);
}

void SetDataStructureValue(Reader* r, IBuffer* b) {
  const int32_t kind = r->I32();
  const int32_t index = r->I32();
  const int32_t position = r->I32();
  const int32_t row = r->I32();
  const uint32_t form = r->U32();
  RValue value;
  if (form == 1) {
    char* text = Debug_ReadText(r);
    RValue_InitString(&value, text);
    KV_FREE(text);
  } else {
    RValue_FromReal(&value, r->F64());
  }
  const bool replaced = Debug_SetDSValue(kind, index, position, row, &value);
  RValue_FreeIfRef(&value);
  W32(b, replaced ? 1 : 0);
}

void WriteTexturePixels(Reader* r, IBuffer* b) {
  const int32_t count = r->I32();
  CountPatch written(b);
  uint32_t n = 0;
  for (int32_t i = 0; i < count && r->Has(8); ++i, ++n) {
    const int32_t id = r->I32();
    const uint32_t form = r->U32();
    int32_t texture = id, surface = -1;
    if (form == 0) {
      const SurfaceRecord* record = Surface_Find(id);
      if (record == nullptr) {
        WI32(b, -1);
        continue;
      }
      texture = record->texture;
      surface = id;
    }
    VertexBuilder_Flush();
    TexturePage* page = texture >= 0 ? Texture_GetPage(texture) : nullptr;
    uint8_t* pixels = nullptr;
    if (page != nullptr && page->width > 0 && page->height > 0) {
      pixels = surface >= 0 ? GR_ReadPixelsEx(page, 0, 0, page->width, page->height)
                            : GR_ReadPixels(page, 0, 0, page->width, page->height);
    }
    if (pixels == nullptr) {
      WI32(b, -1);
      continue;
    }
    const int32_t length = page->width * page->height * 4;
    WI32(b, texture);
    WI32(b, surface);
    W32(b, uint32_t(page->width));
    W32(b, uint32_t(page->height));
    W32(b, uint32_t(length));
    b->WriteBytes(pixels, length, 1);
    KV_FREE(pixels);
  }
  written.Finish(n);
}

}  // namespace

void Debug_ReadCommand(uint32_t command, IBuffer* reply, Reader* request) {
  switch (command) {
    case 1: return WriteStatus(request, reply);
    case 7: return WriteInstances(request, reply);
    case 8: return WriteStructs(request, reply);
    case 10: return Debug_EvaluateWatches(request, reply);
    case 11: return WriteUpdate(request, reply);
    case 12: return WriteArrays(request, reply);
    case 13: return WriteDataStructures(request, reply);
    case 15: return W32(reply, uint32_t(g_DebugPickedInstance));
    case 16: return WriteBuffers(request, reply);
    case 17: return SetDataStructureValue(request, reply);
    case 18: return WriteTexturePixels(request, reply);
    default:
      if (g_DebugConsole) g_DebugConsole->Output("Debug_ReadCommand: unknown command %d\n", int32_t(command));
      return;
  }
}

void Debug_ProcessRequest(uint32_t command, kvSocket* connection, const uint8_t* bytes, int32_t size) {
  IBuffer* reply = Debug_ReplyBuffer();
  Debug_BeginReply(reply, int32_t(command));
  Reader request(bytes, size);
  request.position = 16;
  if (command == 19) {
    const int32_t count = request.I32();
    CountPatch written(reply);
    int32_t n = 0;
    for (; n < count && request.Has(4); ++n) {
      const uint32_t entry = request.U32();
      W32(reply, entry);
      Debug_ReadCommand(entry, reply, &request);
    }
    written.Finish(uint32_t(count <= 0 ? count : n));  // entries past the packet are not answered
  } else {
    Debug_ReadCommand(command, reply, &request);
  }
  Debug_FinishReply(reply, connection);
}
