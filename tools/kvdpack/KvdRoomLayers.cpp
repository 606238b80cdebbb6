/*
 * Writes a room's layers into a chunk the caller already has open, as nested pointer lists.
 * WriteRoomLayers uses WritePointerList for the layer table, WriteLayer appends the settings
 * shared by all types, and WriteTypeData ends the record with what its type needs, using
 * WritePointerList again for asset layers. Everything is appended to one ChunkWriter, so call
 * order is byte order, and strings go in as references to text interned in the FileWriter.
 */
#include "tools/kvdpack/KvdRoomLayers.h"

#include <cstring>

namespace kvd {
namespace {

void F32(ChunkWriter& c, float v) {
  uint32_t bits;
  std::memcpy(&bits, &v, 4);
  c.U32(bits);
}

// A missing text and an empty one differ: the first is written as kNoText, the second is interned
// like other strings.
void Text(ChunkWriter& c, FileWriter& f, const std::optional<std::string>& text) {
  c.TextRef(text ? f.Intern(*text) : FileWriter::kNoText);
}

// A count and a pointer per record, the records right after; `field` is pointed at the count.
template <typename Item, typename Write>
void WritePointerList(ChunkWriter& c, uint32_t field, const std::vector<Item>& items, Write write) {
  c.SetLocalRef(field, c.Size());
  c.U32(uint32_t(items.size()));
  const uint32_t pointers = c.Size();
  c.Zeros(items.size() * 4);
  for (size_t i = 0; i < items.size(); ++i) {
    c.SetLocalRef(pointers + uint32_t(i) * 4, c.Size());
    write(items[i]);
  }
}

void WriteAsset(ChunkWriter& c, FileWriter& f, const RoomLayerAsset& a) {
  Text(c, f, a.name);
  c.I32(a.index);
  c.I32(a.x);
  c.I32(a.y);
  F32(c, a.xScale);
  F32(c, a.yScale);
  c.U32(a.colour);
  F32(c, a.speed);
  c.I32(a.speedType);
  F32(c, a.position);
  F32(c, a.angle);
}

void WriteTypeData(ChunkWriter& c, FileWriter& f, const RoomLayer& l) {
  switch (l.type) {
    case 1: {
      const RoomLayerBackground& b = l.background;
      c.I32(b.visible);
      c.I32(b.foreground);
      c.I32(b.sprite);
      c.I32(b.tileX);
      c.I32(b.tileY);
      c.I32(b.stretch);
      c.U32(b.colour);
      F32(c, b.imageIndex);
      F32(c, b.imageSpeed);
      c.I32(b.speedType);
      break;
    }
    case 2:
      c.I32(int32_t(l.instances.size()));
      for (int32_t id : l.instances) c.I32(id);
      break;
    case 3: {
      // Reserves three pointers, for tiles, sprites and sequences at +0, +4 and +8. They must
      // exist before the first list is appended, and an empty list still gets its pointer and a
      // count of 0.
      const uint32_t lists = c.Size();
      c.Zeros(12);
      WritePointerList(c, lists, l.tiles, [&c](const RoomLayerTile& t) {
        for (int32_t n : {t.x, t.y, t.sprite, t.left, t.top, t.width, t.height, 0, 0}) c.I32(n);
        F32(c, t.xScale);
        F32(c, t.yScale);
        c.U32(t.colour);
      });
      WritePointerList(c, lists + 4, l.sprites, [&](const RoomLayerAsset& a) { WriteAsset(c, f, a); });
      WritePointerList(c, lists + 8, l.sequences, [&](const RoomLayerAsset& a) { WriteAsset(c, f, a); });
      break;
    }
    case 4:
      c.I32(l.tileset);
      c.I32(l.tilemapWidth);
      c.I32(l.tilemapHeight);
      // No cell count is written, so the width and height alone tell how many follow: a 20 by 10
      // map needs exactly 200 cells.
      for (uint32_t cell : l.cells) c.U32(cell);
      break;
    // Other types have no data of their own, and their record ends after the effect properties.
    default:
      break;
  }
}

void WriteLayer(ChunkWriter& c, FileWriter& f, const RoomLayer& l) {
  Text(c, f, l.name);
  c.I32(l.id);
  c.I32(l.type);
  c.I32(l.depth);
  F32(c, l.x);
  F32(c, l.y);
  F32(c, l.hspeed);
  F32(c, l.vspeed);
  c.I32(l.visible);
  c.I32(l.effectEnabled);
  Text(c, f, l.effectType);
  c.I32(int32_t(l.properties.size()));
  for (const RoomLayerProperty& p : l.properties) {
    c.I32(p.type);
    c.TextRef(f.Intern(p.name));
    c.TextRef(f.Intern(p.value));
  }
  WriteTypeData(c, f, l);
}

}  // namespace

void WriteRoomLayers(ChunkWriter& c, FileWriter& f, uint32_t field, const std::vector<RoomLayer>& layers) {
  if (layers.empty()) return;
  WritePointerList(c, field, layers, [&](const RoomLayer& l) { WriteLayer(c, f, l); });
}

}  // namespace kvd
