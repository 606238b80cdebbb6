// The OBJT chunk reader. Body: count N, then N file offsets of object records (0: no object at
// that index). A record holds the name, sprite, visible, managed, solid, depth, persistent,
// parent and mask fields, from format version 6 a physics block (friction, awake and kinematic
// from version 9), the physics vertices, and the event table: T offsets of event lists (list t
// holds type t), each a count and offsets of event records {number, action count, action
// offsets}; an event's code index is word 8 of its first action record.
//
// Every offset and count passes the image checks before it is read. A definition enters the
// table as soon as it is made, so a failed load leaves nothing that ObjectTable_Free would miss.
#include <cstring>
#include <memory>

#include "runtime/Files/Object/Object_Main.h"

#include "runtime/Files/Code/CompiledCode.h"
#include "runtime/Files/Object/Object_Class.h"
#include "runtime/Files/Runner/DataFileImage.h"
#include "runtime/Platform/MemoryManager.h"

namespace {

constexpr uint32_t kFieldsSize = 36;     // the fields before the physics block
constexpr uint32_t kPhysicsSize = 36;    // below version 9: up to the vertex count
constexpr uint32_t kPhysicsSize9 = 48;   // with friction, awake and kinematic
constexpr uint32_t kActionCodeField = 32;
constexpr uint32_t kVersionPhysics = 6;
constexpr uint32_t kVersionPhysicsExtras = 9;
constexpr uint32_t kSpriteTagBit = 0x80000000u;
constexpr uint32_t kSpriteTagGuard = 0x70000000u;  // bits 28..30: the tag bit counts only when clear

const char* NameOf(const CObjectDef* object) { return object->name != nullptr ? object->name : "<unnamed>"; }

float LoadF32(const uint8_t* at) {
  float v;
  std::memcpy(&v, at, 4);
  return v;
}

// A counted list of offsets at a file offset: its count, checked against the image.
bool OffsetList(const WadChunk& chunk, uint32_t fileOffset, const char* what, uint32_t* count) {
  if (!chunk.FileU32(fileOffset, count, what)) return false;
  return chunk.CheckFileRange(fileOffset + 4, uint64_t(*count) * 4, what);
}

int32_t CodeEntryCount() { return g_CompiledGame != nullptr ? g_CompiledGame->codeEntryCount : 0; }

// The code index of an event record's first action, or -1 when it has no action.
bool ReadEventCode(const WadChunk& chunk, const CObjectDef* object, uint32_t eventAt, int32_t type, int32_t number,
                   int32_t* codeIndex) {
  *codeIndex = -1;
  uint32_t actions;
  if (!OffsetList(chunk, eventAt + 4, "action list", &actions)) return false;
  if (actions == 0) return true;
  uint32_t actionAt = Wad_LoadU32(chunk.image + eventAt + 8);
  if (!chunk.CheckFileRange(actionAt, kActionCodeField + 4, "action record")) return false;
  *codeIndex = int32_t(Wad_LoadU32(chunk.image + actionAt + kActionCodeField));
  int32_t entries = CodeEntryCount();
  if (entries > 0 && (*codeIndex < -1 || *codeIndex >= entries)) {
    return Wad_Fail(chunk.tag, "object %s: event (%d, %d) names code index %d, outside the %d code entries",
                    NameOf(object), type, number, *codeIndex, entries);
  }
  return true;
}

bool ReadEvents(const WadChunk& chunk, CObjectDef* object, uint32_t tableAt) {
  uint32_t types;
  if (!OffsetList(chunk, tableAt, "event table", &types)) return false;
  for (uint32_t type = 0; type < types; ++type) {
    uint32_t listAt = Wad_LoadU32(chunk.image + tableAt + 4 + type * 4);
    uint32_t events;
    if (!OffsetList(chunk, listAt, "event list", &events)) return false;
    for (uint32_t e = 0; e < events; ++e) {
      uint32_t eventAt = Wad_LoadU32(chunk.image + listAt + 4 + e * 4);
      uint32_t rawNumber;
      if (!chunk.FileU32(eventAt, &rawNumber, "event record")) return false;
      int32_t number = int32_t(rawNumber);
      int32_t codeIndex;
      if (!ReadEventCode(chunk, object, eventAt, int32_t(type), number, &codeIndex)) return false;
      // Held until the object owns it: a code record that fails to load raises out of Load.
      auto event = std::make_unique<CEvent>();
      event->owner = object->objectIndex;
      if (codeIndex >= 0) event->Load(codeIndex);
      int64_t key = Event_Key(int32_t(type), number);
      if (auto* earlier = object->events.Find(key)) delete earlier->value;  // a later record replaces it
      object->events.Insert(key, event.release());
    }
  }
  return true;
}

// The physics block; answers the file offset that follows it (the vertices come last).
bool ReadPhysics(const WadChunk& chunk, CObjectDef* object, uint32_t at, uint32_t* next) {
  const bool extras = chunk.formatVersion >= kVersionPhysicsExtras;
  if (!chunk.CheckFileRange(at, extras ? kPhysicsSize9 : kPhysicsSize, "physics block")) return false;
  const uint8_t* p = chunk.image + at;
  object->usesPhysics = Wad_LoadU32(p) != 0;
  object->sensor = Wad_LoadU32(p + 4) != 0;
  object->shape = int32_t(Wad_LoadU32(p + 8));
  object->density = LoadF32(p + 12);
  object->restitution = LoadF32(p + 16);
  object->collisionGroup = int32_t(Wad_LoadU32(p + 20));
  object->linearDamping = LoadF32(p + 24);
  object->angularDamping = LoadF32(p + 28);
  int32_t vertices = int32_t(Wad_LoadU32(p + 32));
  object->friction = extras ? LoadF32(p + 36) : 0.2f;
  object->awake = extras ? Wad_LoadU32(p + 40) != 0 : 1;
  object->kinematic = extras ? Wad_LoadU32(p + 44) != 0 : 0;
  uint32_t verticesAt = at + (extras ? kPhysicsSize9 : kPhysicsSize);
  if (vertices < 0) return Wad_Fail(chunk.tag, "object %s: negative physics vertex count %d", NameOf(object), vertices);
  if (!chunk.CheckFileRange(verticesAt, uint64_t(vertices) * 8, "physics vertices")) return false;
  object->vertexCount = vertices;
  if (vertices > 0) {
    object->physicsVertices =
        static_cast<ObjectPhysicsVertex*>(KV_ALLOC(sizeof(ObjectPhysicsVertex) * size_t(vertices)));
    for (int32_t v = 0; v < vertices; ++v) {
      object->physicsVertices[v].x = LoadF32(chunk.image + verticesAt + uint32_t(v) * 8);
      object->physicsVertices[v].y = LoadF32(chunk.image + verticesAt + uint32_t(v) * 8 + 4);
    }
  }
  *next = verticesAt + uint32_t(vertices) * 8;
  return true;
}

void SetFlag(CObjectDef* object, uint8_t flag, bool on) {
  object->flags = on ? (object->flags | flag) : (object->flags & ~flag);
}

bool ReadRecord(const WadChunk& chunk, CObjectDef* object, uint32_t at) {
  const uint8_t* r = chunk.image + at;
  const char* name;
  if (!chunk.String(Wad_LoadU32(r), &name, "object name")) return false;
  Object_SetName(object, name);
  uint32_t sprite = Wad_LoadU32(r + 4);
  if ((sprite & kSpriteTagGuard) == 0 && (sprite & kSpriteTagBit) != 0) {
    sprite &= ~kSpriteTagBit;
    g_ObjectSpriteTagSeen = true;
  }
  object->spriteIndex = int32_t(sprite);
  SetFlag(object, OBJECT_FLAG_VISIBLE, Wad_LoadU32(r + 8) != 0);
  SetFlag(object, OBJECT_FLAG_MANAGED, Wad_LoadU32(r + 12) != 0);
  SetFlag(object, OBJECT_FLAG_SOLID, Wad_LoadU32(r + 16) != 0);
  object->depth = int32_t(Wad_LoadU32(r + 20));
  SetFlag(object, OBJECT_FLAG_PERSISTENT, Wad_LoadU32(r + 24) != 0);
  object->parentIndex = int32_t(Wad_LoadU32(r + 28));
  object->maskIndex = int32_t(Wad_LoadU32(r + 32));
  if (object->IsManaged()) g_ManagedObjectsExist = true;

  uint32_t eventsAt = at + kFieldsSize;
  if (chunk.formatVersion >= kVersionPhysics && !ReadPhysics(chunk, object, eventsAt, &eventsAt)) return false;
  return ReadEvents(chunk, object, eventsAt);
}

}  // namespace

bool ObjectTable_Load(const WadChunk& chunk) {
  ObjectTable_Create();
  uint32_t count;
  if (!chunk.ListCount(&count)) return false;
  if (count >= uint32_t(OBJECT_INDEX_LIMIT)) {
    return Wad_Fail(chunk.tag, "object count %u is more than the %d objects an index can name", count,
                    OBJECT_INDEX_LIMIT - 1);
  }
  g_ObjectCount = int32_t(count);
  for (uint32_t i = 0; i < count; ++i) {
    uint32_t at;
    if (!chunk.ListRecord(i, kFieldsSize, &at)) return false;
    if (at == 0) continue;
    auto* object = new CObjectDef(int32_t(i));
    g_ObjectTable->Insert(int32_t(i), object);
    if (!ReadRecord(chunk, object, at)) return false;
  }
  int32_t cyclic = -1;
  if (!ObjectTable_Resolve(&cyclic)) {
    return Wad_Fail(chunk.tag, "the parent chain of object %s (%d) forms a cycle", Object_GetName(cyclic), cyclic);
  }
  ObjectTable_AddInternalObject();
  return true;
}
