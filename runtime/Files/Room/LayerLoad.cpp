// A room definition's layers built from the data file's layer table. Names and tilemap cells
// stay inside the image (never copied, never freed); every other record becomes pooled layers
// and elements, none of them started.
//
// Every offset, count and text is checked against the image before it is read: a table that
// points outside the file is a load error naming the room and the layer, and the room is left
// with no layers at all.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "runtime/Files/Room/Layer.h"
#include "runtime/Files/Room/LayerEffectInfo.h"
#include "runtime/Files/Room/LayerManagement.h"
#include "runtime/Files/Room/LayerRoom.h"
#include "runtime/Files/Room/Room.h"
#include "runtime/Files/Runner/DataFileImage.h"
#include "runtime/Platform/MemoryManager.h"

namespace {

// Turns the packed layer table of a room into linked layers and elements. Layer_LoadRoomLayers
// runs a LayerTableReader over the table; the reader walks the list of record offsets, builds and
// links a layer from each header, then lets the type in the header choose the method that reads
// the data behind it. Each method checks a byte range first, then reads from it, and hands
// finished elements to Place. Failure travels up as false, and the outermost function then frees
// the room's layers. These sizes are the record strides in bytes, and the range checks depend on
// them.
constexpr uint32_t kLayerHeaderBytes = 48;
constexpr uint32_t kPropertyBytes = 12;
constexpr uint32_t kBackgroundBytes = 40;
constexpr uint32_t kTileRecordBytes = 48;
constexpr uint32_t kAssetRecordBytes = 44;

// Type values as stored in the file. Any other value still gives a layer, but one without
// elements.
enum WadLayerType : int32_t {
  WAD_LAYER_BACKGROUND = 1,
  WAD_LAYER_INSTANCES = 2,
  WAD_LAYER_ASSETS = 3,
  WAD_LAYER_TILEMAP = 4,
  WAD_LAYER_EFFECT = 6,
};

// Copies the bytes because the position may not be aligned for a float.
float F32(const uint8_t* at) {
  float v;
  std::memcpy(&v, at, 4);
  return v;
}
int32_t I32(const uint8_t* at) { return int32_t(Wad_LoadU32(at)); }
// The top byte is the alpha and the low 24 bits are the blend colour. 0x80FF0000 gives 128 / 255,
// about 0.502, with blend 0xFF0000.
float AlphaOf(uint32_t colour) { return float(colour >> 24) / 255.0f; }

// Reads one room's table; every failure names the room, the layer and the field.
class LayerTableReader {
 public:
  LayerTableReader(CRoom* room, const WadChunk& chunk) : room_(room), chunk_(chunk) {}

  bool Read(uint32_t tableAt) {
    uint32_t count = 0;
    Label(nullptr, "layer table");
    // The table is a count followed by that many 32-bit offsets. The size is computed in 64 bits
    // because a count of 0x40000000 times 4 would wrap to 0 in 32 bits and pass the check.
    if (!chunk_.FileU32(tableAt, &count, label_) || !chunk_.CheckFileRange(tableAt + 4, uint64_t(count) * 4, label_)) {
      return false;
    }
    for (uint32_t i = 0; i < count; ++i) {
      index_ = i;
      if (!ReadLayer(U32(tableAt + 4 + i * 4))) return false;
    }
    return true;
  }

 private:
  // "room <name>: layer <index> "<layer name>": <what>".
  const char* Label(const char* layerName, const char* what) {
    // Each call overwrites the one shared buffer, so a label is good only until the next check.
    // Longer text is cut to fit.
    std::snprintf(label_, sizeof label_, "room %s: layer %u%s%s%s: %s", room_->name ? room_->name : "<unnamed>",
                  index_, layerName ? " \"" : "", layerName ? layerName : "", layerName ? "\"" : "", what);
    return label_;
  }
  bool Range(uint32_t at, uint64_t bytes, const char* what) { return chunk_.CheckFileRange(at, bytes, Label(name_, what)); }
  bool Text(uint32_t at, const char** out, const char* what) { return chunk_.String(at, out, Label(name_, what)); }
  // Counts are signed in the file, so this has to come before a count is widened to unsigned for a
  // size.
  bool Count(int32_t count, const char* what) {
    if (count >= 0) return true;
    return Wad_Fail(chunk_.tag, "%s is negative (%d)", Label(name_, what), count);
  }
  // U32 and At check nothing themselves; the bytes must already have passed Range.
  uint32_t U32(uint32_t at) const { return Wad_LoadU32(chunk_.image + at); }
  const uint8_t* At(uint32_t at) const { return chunk_.image + at; }

  // A checked list: count at `at` (offset 0: empty), then that many 32-bit entries.
  bool List(uint32_t at, const char* what, int32_t* count) {
    *count = 0;
    if (at == 0) return true;
    // The count word needs its own check, since it must be read before the size of the entries is
    // known.
    if (!Range(at, 4, what)) return false;
    *count = I32(At(at));
    return Count(*count, what) && Range(at + 4, uint64_t(*count) * 4, what);
  }

  // A record is a 48-byte header, then the effect properties at 12 bytes each, then the data of
  // its type. With two properties that data starts at 48 + 24 = 72 bytes into the record.
  bool ReadLayer(uint32_t at) {
    // Cleared so that an error before the name is read doesn't report the previous layer's name.
    name_ = nullptr;
    if (!Range(at, kLayerHeaderBytes, "layer record")) return false;
    if (!Text(U32(at), &name_, "name")) return false;
    const int32_t type = I32(At(at + 8));
    const int32_t propertyCount = I32(At(at + 44));
    if (!Count(propertyCount, "effect property count") ||
        !Range(at + kLayerHeaderBytes, uint64_t(propertyCount) * kPropertyBytes, "effect properties")) {
      return false;
    }
    // Nothing is allocated until the header, name and property range have passed, so the returns
    // above leave nothing behind.
    CLayer* layer = Layer_AllocLayer();
    layer->name = name_;
    layer->id = I32(At(at + 4));
    layer->depth = I32(At(at + 12));
    layer->x = F32(At(at + 16));
    layer->y = F32(At(at + 20));
    layer->hspeed = F32(At(at + 24));
    layer->vspeed = F32(At(at + 28));
    layer->visible = I32(At(at + 32)) != 0;
    layer->effectActive = layer->effectEnabled = I32(At(at + 36)) != 0;
    // Linked first, so that a failure below frees it with the rest of the room's layers.
    Layer_LinkByDepth(room_, layer);
    // Keeps the base at the highest id loaded, so that layers created at run time are numbered
    // above it. Starting from 0, ids 3, 9 and 5 leave it at 9.
    if (layer->id > g_LayerState.layerIdBase) g_LayerState.layerIdBase = layer->id;
    // An offset of 0 means the layer has no effect type. Its properties are then not read, but the
    // data position below still skips them.
    if (U32(at + 40) != 0 && !ReadEffect(layer, U32(at + 40), at + kLayerHeaderBytes, propertyCount)) return false;
    const uint32_t data = at + kLayerHeaderBytes + uint32_t(propertyCount) * kPropertyBytes;
    switch (type) {
      case WAD_LAYER_BACKGROUND: return ReadBackground(layer, data);
      case WAD_LAYER_INSTANCES: return ReadInstances(layer, data);
      case WAD_LAYER_ASSETS: return ReadAssets(layer, data);
      case WAD_LAYER_TILEMAP: return ReadTilemap(layer, data);
      case WAD_LAYER_EFFECT:
        if (layer->effectInfo != nullptr) layer->effectInfo->affectsSingleLayer = false;
        return true;
      default: return true;
    }
  }

  bool ReadEffect(CLayer* layer, uint32_t typeAt, uint32_t propertiesAt, int32_t count) {
    const char* typeName = nullptr;
    if (!Text(typeAt, &typeName, "effect type")) return false;
    // This array lasts only until the method returns, while the texts its entries point to lie in
    // the image.
    std::vector<LayerEffectSource> sources(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i) {
      const uint32_t p = propertiesAt + uint32_t(i) * kPropertyBytes;
      LayerEffectSource& s = sources[size_t(i)];
      s.type = I32(At(p));
      s.nameKey = U32(p + 4);
      if (!Text(s.nameKey, &s.name, "effect property name") || !Text(U32(p + 8), &s.value, "effect property value")) {
        return false;
      }
      // A text can be read successfully and still be null; the builder gets an empty string
      // instead.
      if (s.value == nullptr) s.value = "";
    }
    layer->effectInfo = LayerEffectInfo_Build(typeName, sources.data(), count);
    return true;
  }

  void Place(CLayer* layer, CLayerElement* element) {
    // Loaded elements take ids from the same counter as elements made by Layer_AddInstance. They
    // are numbered in the order they are read.
    element->id = g_LayerState.nextElementId++;
    Layer_InsertElement(room_, layer, element, false);
  }

  bool ReadBackground(CLayer* layer, uint32_t at) {
    if (!Range(at, kBackgroundBytes, "background data")) return false;
    auto* element = static_cast<CLayerBackgroundElement*>(Layer_AllocElement(LAYER_ELEMENT_BACKGROUND));
    auto* b = static_cast<CLayerBackgroundData*>(KV_ALLOC_CLEAR(sizeof(CLayerBackgroundData)));
    b->visible = I32(At(at)) != 0;
    b->foreground = I32(At(at + 4)) != 0;
    b->sprite = I32(At(at + 8));
    b->tileX = I32(At(at + 12)) != 0;
    b->tileY = I32(At(at + 16)) != 0;
    b->stretch = I32(At(at + 20)) != 0;
    const uint32_t colour = U32(at + 24);
    b->blend = colour & 0xFFFFFF;
    b->alpha = AlphaOf(colour);
    // The record holds no scale, so the background starts at its natural size.
    b->xScale = b->yScale = 1.0f;
    b->imageIndex = F32(At(at + 28));
    b->imageSpeed = F32(At(at + 32));
    b->speedType = I32(At(at + 36));
    element->data = b;
    element->name = layer->name;
    Place(layer, element);
    return true;
  }

  bool ReadInstances(CLayer* layer, uint32_t at) {
    if (!Range(at, 4, "instance list")) return false;
    const int32_t count = I32(At(at));
    if (!Count(count, "instance count") || !Range(at + 4, uint64_t(count) * 4, "instance list")) return false;
    for (int32_t i = 0; i < count; ++i) {
      auto* element = static_cast<CLayerInstanceElement*>(Layer_AllocElement(LAYER_ELEMENT_INSTANCE));
      // Only the id is stored. Layer_AddInstance later looks the element up by this id and binds
      // the real instance to it rather than making a second element.
      element->instanceId = I32(At(at + 4 + uint32_t(i) * 4));
      Place(layer, element);
    }
    return true;
  }

  // Sprite and sequence records share one layout: the speed is the image speed or the speed
  // scale, the position the image index or the head position.
  struct AssetRecord {
    const char* name = nullptr;
    int32_t index, speedType;
    float x, y, xScale, yScale, alpha, speed, position, angle;
    uint32_t blend;
  };
  // Fills a temporary record, so the caller allocates an element only once the range and name have
  // passed.
  bool ReadAsset(uint32_t r, const char* what, AssetRecord* a) {
    char label[32];
    // The label is rewritten for the second check; the shared buffer receives a copy of it each
    // time.
    std::snprintf(label, sizeof label, "%s record", what);
    if (!Range(r, kAssetRecordBytes, label)) return false;
    std::snprintf(label, sizeof label, "%s name", what);
    if (!Text(U32(r), &a->name, label)) return false;
    a->index = I32(At(r + 4));
    // Positions are whole numbers in the file and become floats here, unlike scale, speed and
    // angle, which are stored as floats.
    a->x = float(I32(At(r + 8)));
    a->y = float(I32(At(r + 12)));
    a->xScale = F32(At(r + 16));
    a->yScale = F32(At(r + 20));
    const uint32_t colour = U32(r + 24);
    a->blend = colour & 0xFFFFFF;
    a->alpha = AlphaOf(colour);
    a->speed = F32(At(r + 28));
    a->speedType = I32(At(r + 32));
    a->position = F32(At(r + 36));
    a->angle = F32(At(r + 40));
    return true;
  }

  bool ReadAssets(CLayer* layer, uint32_t at) {
    if (!Range(at, 12, "asset lists")) return false;
    int32_t tiles, sprites, sequences;
    const uint32_t tilesAt = U32(at), spritesAt = U32(at + 4), sequencesAt = U32(at + 8);
    // All three lists are checked before any element is made, but the records they point to are
    // checked one by one. If the third sprite is bad, the tiles and two sprites already placed are
    // freed along with the room's layers.
    if (!List(tilesAt, "tile list", &tiles) || !List(spritesAt, "sprite list", &sprites) ||
        !List(sequencesAt, "sequence list", &sequences)) {
      return false;
    }
    for (int32_t i = 0; i < tiles; ++i) {
      const uint32_t r = U32(tilesAt + 4 + uint32_t(i) * 4);
      if (!Range(r, kTileRecordBytes, "tile record")) return false;
      auto* t = static_cast<CLayerTileElement*>(Layer_AllocElement(LAYER_ELEMENT_TILE));
      t->visible = true;
      t->x = float(I32(At(r)));
      t->y = float(I32(At(r + 4)));
      t->sprite = I32(At(r + 8));
      t->left = I32(At(r + 12));
      t->top = I32(At(r + 16));
      t->width = I32(At(r + 20));
      t->height = I32(At(r + 24));
      t->xScale = F32(At(r + 36));
      t->yScale = F32(At(r + 40));
      const uint32_t colour = U32(r + 44);
      t->blend = colour & 0xFFFFFF;
      t->alpha = AlphaOf(colour);
      Place(layer, t);
    }
    // Tiles, sprites and sequences are placed in this order, which is also the order of their
    // element ids.
    for (int32_t i = 0; i < sprites; ++i) {
      AssetRecord a;
      if (!ReadAsset(U32(spritesAt + 4 + uint32_t(i) * 4), "sprite", &a)) return false;
      auto* s = static_cast<CLayerSpriteElement*>(Layer_AllocElement(LAYER_ELEMENT_SPRITE));
      s->name = a.name;
      s->sprite = a.index;
      s->x = a.x;
      s->y = a.y;
      s->xScale = a.xScale;
      s->yScale = a.yScale;
      s->blend = a.blend;
      s->alpha = a.alpha;
      s->imageSpeed = a.speed;
      s->speedType = a.speedType;
      s->imageIndex = s->framePosition = a.position;
      s->angle = a.angle;
      Place(layer, s);
    }
    for (int32_t i = 0; i < sequences; ++i) {
      AssetRecord a;
      if (!ReadAsset(U32(sequencesAt + 4 + uint32_t(i) * 4), "sequence", &a)) return false;
      // Sequence elements have their own allocator instead of going through Layer_AllocElement
      // with a kind.
      auto* s = Layer_AllocSequenceElement();
      s->name = a.name;
      s->sequence = a.index;
      s->x = a.x;
      s->y = a.y;
      s->xScale = a.xScale;
      s->yScale = a.yScale;
      s->blend = a.blend;
      s->alpha = a.alpha;
      s->speedScale = a.speed;
      s->speedType = a.speedType;
      s->headPosition = a.position;
      s->angle = a.angle;
      Place(layer, s);
    }
    return true;
  }

  bool ReadTilemap(CLayer* layer, uint32_t at) {
    if (!Range(at, 12, "tilemap header")) return false;
    const int32_t tileset = I32(At(at));
    // A negative tileset means there is no tilemap: the layer stays without elements, and this
    // counts as success.
    if (tileset < 0) return true;
    const int32_t width = I32(At(at + 4));
    const int32_t height = I32(At(at + 8));
    // Both factors must be known to be non-negative before they are cast. Two 31-bit values times
    // 4 then stay below 2^64, so the product can't wrap. A 20 by 10 map needs 800 bytes.
    if (!Count(width, "tilemap width") || !Count(height, "tilemap height") ||
        !Range(at + 12, uint64_t(width) * uint64_t(height) * 4, "tilemap cells")) {
      return false;
    }
    auto* t = static_cast<CLayerTilemapElement*>(Layer_AllocElement(LAYER_ELEMENT_TILEMAP));
    t->tileset = tileset;
    t->width = width;
    t->height = height;
    uint8_t* cells = chunk_.image + at + 12;
    if (reinterpret_cast<uintptr_t>(cells) % alignof(uint32_t) == 0) {
      // Used in place, the cells belong to the image, so a write through this pointer changes the
      // image itself.
      t->cells = reinterpret_cast<uint32_t*>(cells);
    } else {
      // Words off their alignment cannot be read in place; this element owns a copy.
      const size_t bytes = size_t(width) * size_t(height) * 4;
      // A map with no cells still asks for 4 bytes, so the request is never for zero bytes.
      t->cells = static_cast<uint32_t*>(KV_ALLOC(bytes > 0 ? bytes : 4));
      std::memcpy(t->cells, cells, bytes);
    }
    t->name = layer->name;
    Place(layer, t);
    return true;
  }

  CRoom* room_;
  const WadChunk& chunk_;
  uint32_t index_ = 0;
  const char* name_ = nullptr;
  char label_[256] = {};
};

}  // namespace

bool Layer_LoadRoomLayers(CRoom* room, const WadChunk& chunk, uint32_t tableAt) {
  // A table offset of 0 means the room has no layer table, which is not an error.
  if (room == nullptr || tableAt == 0) return true;
  Layer_InitPools();
  LayerTableReader reader(room, chunk);
  if (reader.Read(tableAt)) return true;
  // This frees the layers from earlier records as well as the one that failed, because each is
  // linked to the room before its data is read.
  Layer_FreeAllLayers(room);
  return false;
}
