// The layer records of a saved room state: layer fields, then its backgrounds, tilemaps, sprites
// and legacy tiles (instances, particle systems, sequences and effect settings are not saved).
//
// A save is user data: every count and every tilemap size is checked against the bytes left
// before anything is allocated, and a damaged record leaves the room exactly as it was.
#include <vector>

#include "runtime/Files/Code/RValue.h"
#include "runtime/Files/Room/Layer.h"
#include "runtime/Files/Room/LayerManagement.h"
#include "runtime/Files/Room/LayerRoom.h"
#include "runtime/Files/Room/Room.h"
#include "runtime/Files/Room/RoomStateRecordIO.h"
#include "runtime/Files/Room/Room_Main.h"
#include "runtime/Platform/MemoryManager.h"

namespace {

// Names of saved tilemaps that were placed: elements never free their names, so they live here
// until the pools are freed.
std::vector<char*> g_PlacedNames;

// The smallest record of each group, in bytes of typed values.
constexpr int32_t kBackgroundBytes = 13 * 4;
// Seven four-byte values and one byte for the name. The cells are not counted, since a 0x0 tilemap
// has none; four tilemaps therefore need at least 116 bytes.
constexpr int32_t kTilemapBytes = 7 * 4 + 1;
// Ten values, one for each field that WriteLayer puts out for a sprite. Adding a field there means
// raising this number as well.
constexpr int32_t kSpriteBytes = 10 * 4;
constexpr int32_t kTileBytes = 13 * 4;

// A method cannot be stored as a number, so it is saved as -1, which loads as no script.
int32_t ScriptNumber(const RValue& value) {
  return RValue_Kind(&value) == KIND_STRUCT ? -1 : RValue_ToInt32(&value);
}

// Undefined is saved as -1 too, and Read then leaves the new layer's effect at its undefined
// default.
int32_t EffectNumber(const RValue& value) {
  const uint32_t kind = RValue_Kind(&value);
  return kind == KIND_STRUCT || kind == KIND_UNDEFINED ? -1 : RValue_ToInt32(&value);
}

template <typename T>
void EachOfKind(const CLayer* layer, int32_t kind, T each) {
  for (const CLayerElement* at = layer->elements.first; at != nullptr; at = at->next) {
    if (at->kind == kind) each(at);
  }
}

// Filters exactly as the writing loops do, so the count in front of a group matches the records
// that follow it.
int32_t CountOfKind(const CLayer* layer, int32_t kind) {
  int32_t count = 0;
  EachOfKind(layer, kind, [&count](const CLayerElement*) { ++count; });
  return count;
}

// SavedLayerReader reads the same fields in the same order and with the same types, so a change
// here needs its twin there. Of the elements, only tilemaps have their names written, and no
// element id is saved; Place hands out new ones.
void WriteLayer(StateWriter& out, const CLayer* layer) {
  out.Int(layer->id);
  out.Text(layer->name);
  out.Int(layer->depth);
  out.Float(layer->x);
  out.Float(layer->y);
  out.Float(layer->hspeed);
  out.Float(layer->vspeed);
  out.Flag(layer->visible);
  out.Flag(layer->automatic);
  out.Int(ScriptNumber(layer->beginScript));
  out.Int(ScriptNumber(layer->endScript));
  out.Int(EffectNumber(layer->effect));
  out.Int(layer->shader);

  out.Int(CountOfKind(layer, LAYER_ELEMENT_BACKGROUND));
  EachOfKind(layer, LAYER_ELEMENT_BACKGROUND, [&out](const CLayerElement* e) {
    const CLayerBackgroundData* b = static_cast<const CLayerBackgroundElement*>(e)->data;
    // A background without data was already counted, so a record of default values is written in
    // its place to keep the group in step.
    const CLayerBackgroundData empty{};
    if (b == nullptr) b = &empty;
    out.Flag(b->visible);
    out.Flag(b->foreground);
    out.Int(b->sprite);
    out.Flag(b->tileX);
    out.Flag(b->tileY);
    out.Float(b->xScale);
    out.Float(b->yScale);
    out.Flag(b->stretch);
    out.Int(int32_t(b->blend));
    out.Float(b->alpha);
    out.Float(b->imageIndex);
    out.Float(b->imageSpeed);
    out.Int(b->speedType);
  });
  out.Int(CountOfKind(layer, LAYER_ELEMENT_TILEMAP));
  EachOfKind(layer, LAYER_ELEMENT_TILEMAP, [&out](const CLayerElement* e) {
    const auto* t = static_cast<const CLayerTilemapElement*>(e);
    out.Int(t->tileset);
    out.Text(t->name);
    out.Float(t->x);
    out.Float(t->y);
    // Without a usable grid the size goes out as 0x0 and no cell follows. Writing the real size
    // would make the reader take the mask and later fields for cells.
    const bool hasCells = t->cells != nullptr && t->width > 0 && t->height > 0;
    out.Int(hasCells ? t->width : 0);
    out.Int(hasCells ? t->height : 0);
    out.Float(t->frame);
    // The product is taken in 64 bits, as a large width times height can exceed the int32 range.
    for (int64_t i = 0; hasCells && i < int64_t(t->width) * t->height; ++i) out.UInt(t->cells[i]);
    out.UInt(t->mask);
  });
  out.Int(CountOfKind(layer, LAYER_ELEMENT_SPRITE));
  EachOfKind(layer, LAYER_ELEMENT_SPRITE, [&out](const CLayerElement* e) {
    const auto* s = static_cast<const CLayerSpriteElement*>(e);
    out.Int(s->sprite);
    out.Float(s->imageSpeed);
    out.Int(s->speedType);
    out.Float(s->xScale);
    out.Float(s->yScale);
    out.Float(s->angle);
    out.Int(int32_t(s->blend));
    out.Float(s->alpha);
    out.Float(s->x);
    out.Float(s->y);
  });
  out.Int(CountOfKind(layer, LAYER_ELEMENT_TILE));
  EachOfKind(layer, LAYER_ELEMENT_TILE, [&out](const CLayerElement* e) {
    const auto* t = static_cast<const CLayerTileElement*>(e);
    out.Flag(t->visible);
    out.Int(t->sprite);
    out.Float(t->x);
    out.Float(t->y);
    out.Int(t->width);
    out.Int(t->height);
    out.Float(t->xScale);
    out.Float(t->yScale);
    out.Float(t->reserved);
    out.UInt(t->blend);
    out.Float(t->alpha);
    out.Int(t->left);
    out.Int(t->top);
  });
}

// The record read into records of its own; only a whole record is placed.
class SavedLayerReader {
 public:
  explicit SavedLayerReader(IBuffer* buffer) : in_(buffer) {}
  // Frees whatever is still owned: everything after a failed Read or a Place without a room,
  // nothing after a Place into one, which empties these members. Tilemap names have their own list
  // because Layer_FreeElement does not free them.
  ~SavedLayerReader() {
    for (char* name : names_) KV_FREE(name);
    for (CLayerElement* element : elements_) Layer_FreeElement(element);
    if (layer_ != nullptr) Layer_FreeLayer(layer_);
  }

  bool Read() {
    layer_ = Layer_AllocLayer();
    char* name = nullptr;
    int32_t begin = -1, end = -1, effect = -1;
    if (!in_.Int(&layer_->id) || !in_.Text(&name)) return false;
    // Handed to the layer at once, so that a failure further on frees the name through
    // Layer_FreeLayer.
    layer_->name = name;
    if (!in_.Int(&layer_->depth) || !in_.Float(&layer_->x) || !in_.Float(&layer_->y) || !in_.Float(&layer_->hspeed) ||
        !in_.Float(&layer_->vspeed) || !in_.Flag(&layer_->visible) || !in_.Flag(&layer_->automatic) ||
        !in_.Int(&begin) || !in_.Int(&end) || !in_.Int(&effect) || !in_.Int(&layer_->shader)) {
      return false;
    }
    // Script and effect numbers go through the layer's own setters, as values set at run time do,
    // and only after all the plain fields have been read.
    RValue value;
    RValue_FromInt(&value, begin);
    layer_->SetBeginScript(&value);
    RValue_FromInt(&value, end);
    layer_->SetEndScript(&value);
    if (effect != -1) {
      RValue_FromInt(&value, effect);
      layer_->StoreValue(&layer_->effect, &value);
    }
    // The groups come in the writer's order, and the first one that fails stops the rest.
    return Backgrounds() && Tilemaps() && Sprites() && Tiles();
  }

  // Hands the layer and its elements over to the room (or frees them without one).
  void Place(CRoom* room) {
    // Place relies on a successful Read. The script instance is made even when there is no room to
    // take the layer.
    if (layer_->HasBeginScript() || layer_->HasEndScript()) Layer_MakeScriptInstance();
    if (room == nullptr) return;
    Layer_LinkByDepth(room, layer_);
    for (CLayerElement* element : elements_) {
      // Ids come from the program-wide counter, so the restored elements do not keep the ids they
      // had when saved.
      element->id = g_LayerState.nextElementId++;
      Layer_InsertElement(room, layer_, element, false);
      // In any other room the elements stay unstarted; Layer_StartRoom starts them when that room
      // begins.
      if (room == Run_CurrentRoom) Layer_StartElement(room, layer_, element);
    }
    // From here the room owns the records. Leaving them in these members would make the destructor
    // free elements that are in use.
    elements_.clear();
    layer_ = nullptr;
    // The placed tilemaps still point at these strings, so they move to the program-wide list
    // instead of being freed with the reader.
    g_PlacedNames.insert(g_PlacedNames.end(), names_.begin(), names_.end());
    names_.clear();
  }

 private:
  template <typename T>
  T* New(int32_t kind) {
    auto* element = static_cast<T*>(Layer_AllocElement(kind));
    // Listed before any field is read, so a record that breaks off halfway is still returned to
    // its pool.
    elements_.push_back(element);
    return element;
  }

  bool Backgrounds() {
    int32_t count;
    if (!in_.Count(&count, kBackgroundBytes, "the layer's background count")) return false;
    for (int32_t i = 0; i < count; ++i) {
      auto* element = New<CLayerBackgroundElement>(LAYER_ELEMENT_BACKGROUND);
      auto* b = static_cast<CLayerBackgroundData*>(KV_ALLOC_CLEAR(sizeof(CLayerBackgroundData)));
      // Attached before the reads below, so that Layer_FreeElement releases the block if one of
      // them fails.
      element->data = b;
      int32_t blend = 0;
      if (!in_.Flag(&b->visible) || !in_.Flag(&b->foreground) || !in_.Int(&b->sprite) || !in_.Flag(&b->tileX) ||
          !in_.Flag(&b->tileY) || !in_.Float(&b->xScale) || !in_.Float(&b->yScale) || !in_.Flag(&b->stretch) ||
          !in_.Int(&blend) || !in_.Float(&b->alpha) || !in_.Float(&b->imageIndex) || !in_.Float(&b->imageSpeed) ||
          !in_.Int(&b->speedType)) {
        return false;
      }
      // The writer stores this colour as a signed integer; the cast back restores the same 32
      // bits. Tiles use the unsigned form on both sides.
      b->blend = uint32_t(blend);
    }
    return true;
  }

  bool Tilemaps() {
    int32_t count;
    if (!in_.Count(&count, kTilemapBytes, "the layer's tilemap count")) return false;
    for (int32_t i = 0; i < count; ++i) {
      auto* t = New<CLayerTilemapElement>(LAYER_ELEMENT_TILEMAP);
      char* name = nullptr;
      if (!in_.Int(&t->tileset) || !in_.Text(&name)) return false;
      t->name = name;
      // Recorded right away, since the element's own pointer would not get the string freed.
      if (name != nullptr) names_.push_back(name);
      if (!in_.Float(&t->x) || !in_.Float(&t->y) || !in_.Int(&t->width) || !in_.Int(&t->height) ||
          !in_.Float(&t->frame)) {
        return false;
      }
      // The cell words must all be in the buffer before the grid is made.
      const int64_t words = int64_t(t->width) * int64_t(t->height);
      if (t->width < 0 || t->height < 0 || words * 4 > in_.BytesLeft()) {
        t->width = t->height = 0;
        return in_.Fail("a tilemap's cells that do not fit in the bytes left");
      }
      // An empty grid still gets one word, so every tilemap read this far has a block of its own.
      t->cells = static_cast<uint32_t*>(KV_ALLOC(size_t(words > 0 ? words : 1) * sizeof(uint32_t)));
      for (int64_t w = 0; w < words; ++w) {
        if (!in_.UInt(&t->cells[w])) return false;
      }
      // The mask follows the cells in the record, so it can only be read once all of them have
      // been taken.
      if (!in_.UInt(&t->mask)) return false;
    }
    return true;
  }

  bool Sprites() {
    int32_t count;
    if (!in_.Count(&count, kSpriteBytes, "the layer's sprite count")) return false;
    for (int32_t i = 0; i < count; ++i) {
      auto* s = New<CLayerSpriteElement>(LAYER_ELEMENT_SPRITE);
      int32_t blend = 0;
      if (!in_.Int(&s->sprite) || !in_.Float(&s->imageSpeed) || !in_.Int(&s->speedType) || !in_.Float(&s->xScale) ||
          !in_.Float(&s->yScale) || !in_.Float(&s->angle) || !in_.Int(&blend) || !in_.Float(&s->alpha) ||
          !in_.Float(&s->x) || !in_.Float(&s->y)) {
        return false;
      }
      s->blend = uint32_t(blend);
    }
    return true;
  }

  bool Tiles() {
    int32_t count;
    if (!in_.Count(&count, kTileBytes, "the layer's tile count")) return false;
    for (int32_t i = 0; i < count; ++i) {
      auto* t = New<CLayerTileElement>(LAYER_ELEMENT_TILE);
      if (!in_.Flag(&t->visible) || !in_.Int(&t->sprite) || !in_.Float(&t->x) || !in_.Float(&t->y) ||
          !in_.Int(&t->width) || !in_.Int(&t->height) || !in_.Float(&t->xScale) || !in_.Float(&t->yScale) ||
          !in_.Float(&t->reserved) || !in_.UInt(&t->blend) || !in_.Float(&t->alpha) || !in_.Int(&t->left) ||
          !in_.Int(&t->top)) {
        return false;
      }
    }
    return true;
  }

  StateReader in_;
  CLayer* layer_ = nullptr;
  std::vector<CLayerElement*> elements_;
  std::vector<char*> names_;  // tilemap names read, freed unless placed
};

}  // namespace

// A null room still writes a count of 0, which keeps the saved data well formed for whoever reads
// it back.
void Layer_WriteSavedLayers(const CRoom* room, IBuffer* buffer) {
  StateWriter out{buffer};
  out.Int(room != nullptr ? room->layers.count : 0);
  if (room == nullptr) return;
  for (const CLayer* layer = room->layers.first; layer != nullptr; layer = layer->next) WriteLayer(out, layer);
}

// Reads one record and not the count before it, so the caller takes the count and calls this once
// per layer. The room is first touched in Place, after the whole record has been read; on failure
// the reader's destructor cleans up.
bool Layer_ReadSavedLayer(CRoom* room, IBuffer* buffer) {
  SavedLayerReader reader(buffer);
  if (!reader.Read()) return false;
  reader.Place(room);
  return true;
}

// Placed tilemaps hold plain pointers to these names, so this must wait until none of them is used
// any more; Layer_FreePools calls it after emptying the pools.
void Layer_FreeSavedNames() {
  for (char* name : g_PlacedNames) KV_FREE(name);
  g_PlacedNames.clear();
  g_PlacedNames.shrink_to_fit();
}
