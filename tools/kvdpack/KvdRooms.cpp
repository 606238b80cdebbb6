/*
 * Writes the room chunk in two passes over the same slots: names and captions are interned first,
 * then each filled slot gets a fixed 96-byte record followed by its lists and layers. The record
 * goes out with zeroed offset fields, and the steps after it append at the chunk's end and point
 * those fields at what they appended. The patch positions are counted from the record's start, so
 * a change to the field order moves them too.
 */
#include "tools/kvdpack/KvdRooms.h"

#include <algorithm>
#include <cstring>

#include "tools/kvdpack/KvdRoomLayers.h"

namespace kvd {
namespace {

constexpr size_t kMaxListed = 8;  // backgrounds and views past the eighth are not read

void F32(ChunkWriter& c, float v) {
  uint32_t bits;
  std::memcpy(&bits, &v, 4);
  c.U32(bits);
}

// A pointer list at the end of the chunk whose entries `write` appends after the pointers; the
// record field `field` is pointed at it.
template <typename Item, typename Write>
void WriteList(ChunkWriter& c, uint32_t field, const std::vector<Item>& items, size_t limit, Write write) {
  // With three backgrounds in a room whose record starts at `at`, the count lands at at + 96, the
  // pointers fill at + 100 to at + 111, and the first 40-byte entry starts at at + 112. An empty
  // list still writes its count of 0.
  const size_t count = items.size() < limit ? items.size() : limit;
  c.SetLocalRef(field, c.Size());
  c.U32(uint32_t(count));
  const uint32_t pointers = c.Size();
  c.Zeros(count * 4);
  for (size_t i = 0; i < count; ++i) {
    // The pointer has to be set before `write` runs, because c.Size() is the entry's start only
    // until then.
    c.SetLocalRef(pointers + uint32_t(i) * 4, c.Size());
    write(c, items[i]);
  }
}

void WriteBackground(ChunkWriter& c, const RoomBackground& b) {
  c.U32(b.visible);
  c.U32(b.foreground);
  c.I32(b.index);
  c.I32(b.x);
  c.I32(b.y);
  c.U32(b.tileX);
  c.U32(b.tileY);
  c.I32(b.speedX);
  c.I32(b.speedY);
  c.U32(b.stretch);
}

void WriteView(ChunkWriter& c, const RoomView& v) {
  c.U32(v.visible);
  for (int32_t n : {v.viewX, v.viewY, v.viewWidth, v.viewHeight, v.portX, v.portY, v.portWidth, v.portHeight,
                    v.borderX, v.borderY, v.speedX, v.speedY, v.followedObject}) {
    c.I32(n);
  }
}

void WriteInstance(ChunkWriter& c, const RoomInstance& i) {
  c.I32(i.x);
  c.I32(i.y);
  c.I32(i.object);
  c.I32(i.id);
  c.I32(i.creationCode);
  F32(c, i.xScale);
  F32(c, i.yScale);
  F32(c, i.imageSpeed);
  c.I32(i.imageIndex);
  c.U32(i.colour);
  F32(c, i.angle);
  c.I32(i.preCreateCode);
}

void WriteTile(ChunkWriter& c, const RoomTile& t) {
  for (int32_t n : {t.x, t.y, t.background, t.sourceX, t.sourceY, t.width, t.height, t.depth, t.id}) c.I32(n);
  F32(c, t.xScale);
  F32(c, t.yScale);
  c.U32(t.colour);
}

void WriteRoom(ChunkWriter& c, FileWriter& f, const Room& r, uint32_t name, uint32_t caption) {
  const uint32_t at = c.Size();
  c.TextRef(name);
  c.TextRef(caption);
  c.I32(r.width);
  c.I32(r.height);
  c.I32(r.speed);
  c.U32(r.persistent);
  c.U32(r.backgroundColour);
  c.U32(r.showBackgroundColour);
  c.I32(r.creationCode);
  // Layers are read from record version 2 on, sequence lists from 3.
  int16_t version = r.layers.empty() ? r.recordVersion : std::max<int16_t>(r.recordVersion, 2);
  // The version is raised where needed but not lowered: a room of record version 0 with sequences
  // becomes 3, one already at 4 stays 4.
  if (!r.sequences.empty()) version = std::max<int16_t>(version, 3);
  // The version fills the upper half of the word: version 2 with only the views enabled gives
  // 0x00020001.
  const uint32_t flags = (r.viewsEnabled ? 1u : 0u) | (r.clearViewBackground ? 2u : 0u) |
                         (r.keepDisplayBuffer ? 4u : 0u) | (uint32_t(uint16_t(version)) << 16);
  c.U32(flags);
  c.Zeros(16);  // the four list offsets, set below
  c.U32(r.physics);
  c.Zeros(16);  // not read
  F32(c, r.gravityX);
  F32(c, r.gravityY);
  F32(c, r.pixelsToMetres);
  c.Zeros(8);  // layers and sequences (set below)
  WriteList(c, at + 40, r.backgrounds, kMaxListed, WriteBackground);
  WriteList(c, at + 44, r.views, kMaxListed, WriteView);
  WriteList(c, at + 48, r.instances, r.instances.size(), WriteInstance);
  WriteList(c, at + 52, r.tiles, r.tiles.size(), WriteTile);
  WriteRoomLayers(c, f, at + 88, r.layers);
  // Plain indices follow this count, without the pointer table WriteList makes; a room with no
  // sequences keeps the zero at at + 92.
  if (!r.sequences.empty()) {
    c.SetLocalRef(at + 92, c.Size());
    c.I32(int32_t(r.sequences.size()));
    for (int32_t index : r.sequences) c.I32(index);
  }
}

}  // namespace

void WriteRooms(FileWriter& f, const std::vector<std::optional<Room>>& rooms) {
  std::vector<uint32_t> names, captions;
  for (const auto& r : rooms) {
    names.push_back(r ? f.Intern(r->name) : FileWriter::kNoText);
    captions.push_back(r && r->caption ? f.Intern(*r->caption) : FileWriter::kNoText);
  }
  ChunkWriter& c = f.Chunk(f.AddChunk(Wad_Tag("ROOM")));
  c.U32(uint32_t(rooms.size()));
  const uint32_t offsets = c.Size();
  c.Zeros(rooms.size() * 4);
  for (size_t i = 0; i < rooms.size(); ++i) {
    if (!rooms[i]) continue;
    c.SetLocalRef(offsets + uint32_t(i) * 4, c.Size());
    WriteRoom(c, f, *rooms[i], names[i], captions[i]);
  }
}

}  // namespace kvd
