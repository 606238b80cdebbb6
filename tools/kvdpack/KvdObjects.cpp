/*
 * Turns object slots into the "OBJT" chunk, appending records in slot order and patching pointers
 * along the way. WriteObjects interns the names, reserves a zeroed offset table and fills in an
 * offset just before appending its record. WritePhysics, when the format version calls for it, and
 * WriteEventTable then append to the same ChunkWriter, so the order of the calls is the byte order
 * of the record. A pointer must be set before its target is written, because c.Size() stands for
 * the place where the next data will land.
 */
#include "tools/kvdpack/KvdObjects.h"

#include <cstring>

namespace kvd {
namespace {

constexpr uint32_t kVersionPhysics = 6;
constexpr uint32_t kVersionPhysicsExtras = 9;
constexpr int32_t kEventTypes = 15;
constexpr uint32_t kActionWords = 9;  // the code index is word 8
constexpr uint32_t kActionCodeWord = 8;

void F32(ChunkWriter& c, float v) {
  uint32_t bits;
  std::memcpy(&bits, &v, 4);
  c.U32(bits);
}

void WritePhysics(ChunkWriter& c, const Object& o, uint32_t formatVersion) {
  c.U32(o.usesPhysics);
  c.U32(o.sensor);
  c.I32(o.shape);
  F32(c, o.density);
  F32(c, o.restitution);
  c.I32(o.collisionGroup);
  F32(c, o.linearDamping);
  F32(c, o.angularDamping);
  // The vertex count comes before the three version 9 fields while the vertices follow them, so
  // count and data are not adjacent in newer formats.
  c.U32(uint32_t(o.vertices.size()));
  if (formatVersion >= kVersionPhysicsExtras) {
    F32(c, o.friction);
    c.U32(o.awake);
    c.U32(o.kinematic);
  }
  for (const auto& [x, y] : o.vertices) {
    F32(c, x);
    F32(c, y);
  }
}

void WriteEventTable(ChunkWriter& c, const std::vector<ObjectEvent>& events) {
  int32_t types = kEventTypes;
  // Grows the table to fit the highest type: an event of type 17 gives 18 lists, while types up to
  // 14 leave it at 15.
  for (const ObjectEvent& e : events) types = e.type >= types ? e.type + 1 : types;
  c.U32(uint32_t(types));
  uint32_t listFields = c.Size();
  c.Zeros(size_t(types) * 4);
  for (int32_t type = 0; type < types; ++type) {
    std::vector<const ObjectEvent*> ofType;
    for (const ObjectEvent& e : events) {
      if (e.type == type) ofType.push_back(&e);
    }
    // Set for types without events too; those point at a list whose count is 0.
    c.SetLocalRef(listFields + uint32_t(type) * 4, c.Size());
    c.U32(uint32_t(ofType.size()));
    uint32_t eventFields = c.Size();
    c.Zeros(ofType.size() * 4);
    for (size_t i = 0; i < ofType.size(); ++i) {
      c.SetLocalRef(eventFields + uint32_t(i) * 4, c.Size());
      c.I32(ofType[i]->number);
      if (!ofType[i]->code) {
        c.U32(0);
        continue;
      }
      c.U32(1);
      uint32_t actionField = c.Size();
      c.U32(0);
      c.SetLocalRef(actionField, c.Size());
      for (uint32_t w = 0; w < kActionWords; ++w) c.I32(w == kActionCodeWord ? *ofType[i]->code : 0);
    }
  }
}

}  // namespace

void WriteObjects(FileWriter& f, const std::vector<std::optional<Object>>& objects, uint32_t formatVersion) {
  std::vector<uint32_t> names;
  for (const auto& o : objects) names.push_back(o && o->name ? f.Intern(*o->name) : FileWriter::kNoText);
  ChunkWriter& c = f.Chunk(f.AddChunk(Wad_Tag("OBJT")));
  c.U32(uint32_t(objects.size()));
  uint32_t offsets = c.Size();
  c.Zeros(objects.size() * 4);
  for (size_t i = 0; i < objects.size(); ++i) {
    if (!objects[i]) continue;
    const Object& o = *objects[i];
    c.SetLocalRef(offsets + uint32_t(i) * 4, c.Size());
    c.TextRef(names[i]);
    c.I32(o.sprite);
    c.U32(o.visible);
    c.U32(o.managed);
    c.U32(o.solid);
    c.I32(o.depth);
    c.U32(o.persistent);
    c.I32(o.parent);
    c.I32(o.mask);
    if (formatVersion >= kVersionPhysics) WritePhysics(c, o, formatVersion);
    WriteEventTable(c, o.events);
  }
}

}  // namespace kvd
