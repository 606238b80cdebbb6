// Command 2: the game's static information, by which the tool names what later replies report
// and aims its breakpoints (a code address plus a byte offset).
#include "runtime/Files/Buffer/IBuffer.h"
#include "runtime/Files/Code/CodeFunction.h"
#include "runtime/Files/Code/CodeVariable.h"
#include "runtime/Files/Code/CompiledCodeEntry.h"
#include "runtime/Files/Code/VMBuffer.h"
#include "runtime/Files/Debug/DebugCommands.h"
#include "runtime/Files/Debug/DebugState.h"
#include "runtime/Files/Debug/DebugWire.h"
#include "runtime/Files/Object/Event.h"
#include "runtime/Files/Object/Object_Class.h"
#include "runtime/Files/Object/Object_Main.h"
#include "runtime/Files/Room/Room.h"
#include "runtime/Files/Room/RoomRecord.h"
#include "runtime/Files/Room/Room_Main.h"
#include "runtime/Files/Runner/DataFile.h"
#include "runtime/Files/Script/ScriptChunk.h"
#include "runtime/Files/TimeLine/TimeLine_Main.h"
#include "runtime/Platform/Console.h"

using namespace dbg;

namespace {

constexpr int32_t kEventTypes = 15;

uint64_t CodeAddress(const CCode* code) {
  return code != nullptr && code->code != nullptr ? reinterpret_cast<uintptr_t>(code->code->codeWords) : 0;
}

// Code index and code address, or 0xFFFFFFFF alone for none.
void WriteCodeRef(IBuffer* b, const CCode* code) {
  if (code == nullptr) {
    W32(b, 0xFFFFFFFFu);
    return;
  }
  W32(b, uint32_t(code->index));
  W64(b, CodeAddress(code));
}

void WriteObjects(IBuffer* b) {
  CountPatch count(b);
  uint32_t n = 0;
  if (g_ObjectTable != nullptr) {
    for (ChainedHashNode* node = g_ObjectTable->FirstNode(); node != nullptr; node = g_ObjectTable->NextNode(node)) {
      const CObjectDef* o = static_cast<const CObjectDef*>(node->value);
      if (o == nullptr) continue;
      W32(b, uint32_t(o->objectIndex));
      W32(b, o->flags);
      W32(b, uint32_t(o->spriteIndex));
      W32(b, uint32_t(o->maskIndex));
      W32(b, uint32_t(o->depth));
      W32(b, uint32_t(o->parentIndex));
      WriteDebugString(b, o->name);
      for (int32_t type = 0; type < kEventTypes; ++type) {
        CountPatch events(b);
        uint32_t e = 0;
        if (o->events.IsCreated()) {
          const auto* cells = o->events.Cells();
          for (int32_t c = 0; c < o->events.Capacity(); ++c) {
            if (int32_t(cells[c].hash) <= 0 || (cells[c].key >> 32) != type) continue;
            const CEvent* event = cells[c].value;
            const CCode* code = event != nullptr ? event->code : nullptr;
            W32(b, uint32_t(cells[c].key & 0xFFFFFFFF));
            W32(b, code != nullptr ? uint32_t(code->index) : 0xFFFFFFFFu);
            W64(b, CodeAddress(code));
            WriteDebugString(b, code != nullptr ? code->name : nullptr);
            ++e;
          }
        }
        events.Finish(e);
      }
      ++n;
    }
  }
  count.Finish(n);
}

void WriteScripts(IBuffer* b) {
  CountPatch count(b);
  uint32_t n = 0;
  for (int32_t i = 0; i < Script_Count(); ++i, ++n) {
    const CScript* s = Script_Get(i);
    const CCode* code = s != nullptr ? s->GetCode() : nullptr;
    if (s == nullptr || s->codeIndex == -1 || code == nullptr) {
      W32(b, 0xFFFFFFFFu);
    } else {
      W32(b, uint32_t(s->codeIndex) & 0x7FFFFFFFu);
      W64(b, CodeAddress(code));
      W64(b, CodeAddress(code));  // every entry starts at its buffer's first word
    }
    WriteDebugString(b, s != nullptr ? s->name : nullptr);
  }
  count.Finish(n);
}

void WriteNameTables(IBuffer* b) {
  const int32_t builtins = Function_BuiltinCount();
  W32(b, uint32_t(builtins));
  for (int32_t id = 0; id < builtins; ++id) {
    const char* name = nullptr;
    Function_GetEntry(id, &name, nullptr, nullptr);
    char cut[64] = {};
    if (name != nullptr) {
      int32_t k = 0;
      for (; k < 63 && name[k] != '\0'; ++k) cut[k] = name[k];
    }
    WriteDebugString(b, name != nullptr ? cut : nullptr);
  }
  const int32_t slots = Variable_SlotNameCount();
  g_DebugVariableLimit = 100000 + slots;
  CountPatch count(b);
  uint32_t n = 0;
  for (int32_t slot = 0; slot < slots; ++slot) {
    const char* name = Variable_SlotName(slot);
    if (name == nullptr) continue;
    WI32(b, 100000 + slot);
    WriteDebugString(b, name);
    ++n;
  }
  count.Finish(n);
}

// A placed instance's creation code, when the room's own record lists it.
const CCode* PlacedCreationCode(const CRoom* room, int64_t i) {
  const uint8_t* entry = room->recordInstances->entries[i];
  if (entry == nullptr || RoomRecord_I32(entry, RoomInstanceField::Object) < 0) return nullptr;
  const CCode* code = Code_GetCode(RoomRecord_I32(entry, RoomInstanceField::CreationCode));
  return code != nullptr && code->index != -1 ? code : nullptr;
}

// Rooms with their creation code, then the creation codes of their placed instances, named by the
// debug side file's INST list (one counter over every room).
void WriteRoomCode(IBuffer* b) {
  const int32_t rooms = Room_Count();
  W32(b, uint32_t(rooms));
  uint32_t listed = 0;
  for (int32_t i = 0; i < rooms; ++i) {
    const CRoom* room = Room_Get(i);
    WriteDebugString(b, room != nullptr ? room->name : nullptr);
    WriteCodeRef(b, room != nullptr ? room->creationCode : nullptr);
    CountPatch count(b);
    uint32_t n = 0;
    const bool hasList = room != nullptr && room->record != nullptr &&
                         RoomRecord_U32(room->record, RoomRecordField::Instances) != 0;
    const int64_t placed = hasList ? RoomRecordList_Count(room->recordInstances) : 0;
    for (int64_t p = 0; p < placed; ++p) {
      const CCode* code = PlacedCreationCode(room, p);
      if (code == nullptr) continue;
      const char* name = DebugSideFile_InstanceCodeName(listed++);
      W32(b, uint32_t(code->index));
      W64(b, CodeAddress(code));
      WriteDebugString(b, name != nullptr ? name : "<null>");
      W32(b, uint32_t(RoomRecord_I32(room->recordInstances->entries[p], RoomInstanceField::Object)));
      ++n;
    }
    count.Finish(n);
  }
}

void WriteTimelines(IBuffer* b) {
  const int32_t count = TimeLine_Count();
  W32(b, uint32_t(count));
  for (int32_t i = 0; i < count; ++i) {
    WriteDebugString(b, TimeLine_GetName(i));
    const CTimeLine* t = TimeLine_Get(i);
    const int32_t moments = t != nullptr ? t->GetMomentCount() : 0;
    W32(b, uint32_t(moments));
    for (int32_t m = 0; m < moments; ++m) {
      const CEvent* event = reinterpret_cast<const CEvent*>(t->GetMomentEvent(m));
      const CCode* code = event != nullptr ? event->code : nullptr;
      W32(b, uint32_t(t->GetMomentTime(m)));
      W32(b, code != nullptr ? uint32_t(code->index) : 0xFFFFFFFFu);
      W64(b, CodeAddress(code));
    }
  }
}

}  // namespace

void Debug_SendGameInfo(kvSocket* connection, IBuffer* b) {
  Debug_BeginReply(b, 2);
  W32(b, 0x5645525Fu);  // "VER_"
  W32(b, 17);
  W32(b, 0);
  W32(b, 0x434F4445u);  // "CODE"
  CountPatch codes(b);
  uint32_t n = 0;
  for (const CCode* c = g_CodeList; c != nullptr; c = c->next, ++n) {
    W32(b, uint32_t(c->index));
    WriteDebugString(b, c->name);
  }
  codes.Finish(n);
  if (g_DebugConsole) g_DebugConsole->Output("%d code buffers added (%d)\n", int32_t(n), b->Position());
  W32(b, 0x4F424A5Fu);  // "OBJ_"
  WriteObjects(b);
  W32(b, 0x53435254u);  // "SCRT"
  WriteScripts(b);
  W32(b, 0x46554E43u);  // "FUNC"
  WriteNameTables(b);
  W32(b, 0x43434F44u);  // "CCOD"
  WriteRoomCode(b);
  W32(b, 0x544D4C4Eu);  // "TMLN"
  WriteTimelines(b);
  Debug_FinishReply(b, connection);
}
