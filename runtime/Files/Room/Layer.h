// Room layers and the elements on them: the records, their pools and the program-wide layer state.
//
// A room (CRoom) keeps its layers in `layers`, sorted by ascending depth (a newcomer goes after
// every layer of lower or equal depth), with three maps over them: layer id -> layer, element id
// -> element, instance id -> instance element; `lastElement` caches the last element found by id.
//
// Invariants every layer operation keeps:
// - every layer of `layers` is in `layerMap` under its id and nothing else is; a layer's element
//   count is the length of its element list;
// - every element on a layer of the room is in `elementMap` under its id and names that layer;
//   every instance element is also in `instanceElementMap` under its instance id;
// - `lastElement` is null or an element of the room;
// - a bound instance element's instance has INSTANCE_ON_LAYER and the owning layer's id; an
//   instance on no layer has the bit clear and layer id -1 (or a remembered id);
// - an element belongs to at most one layer, a layer to at most one room.
// Element order on a layer: instance elements of active instances first, then the other kinds,
// then the elements of deactivated instances (the draw pass stops at the first of those).
//
// Layers and elements come from per-kind pools and go back to them, never to the memory manager,
// until the program ends. Main thread only.
#pragma once
#include <cstdint>
#include <vector>

#include "runtime/Files/Code/RValueLayout.h"

class CInstance;
class KVObjectBase;
class Layer_GCProxy;
struct CLayer;
struct CRoom;

// The number layer_get_element_type answers.
enum LayerElementType : int32_t {
  LAYER_ELEMENT_BACKGROUND = 1,
  LAYER_ELEMENT_INSTANCE = 2,
  LAYER_ELEMENT_RESERVED = 3,  // never made
  LAYER_ELEMENT_SPRITE = 4,
  LAYER_ELEMENT_TILEMAP = 5,
  LAYER_ELEMENT_PARTICLES = 6,
  LAYER_ELEMENT_TILE = 7,
  LAYER_ELEMENT_SEQUENCE = 8,
  LAYER_ELEMENT_KIND_COUNT = 9,
};

constexpr uint32_t TILEMAP_DEFAULT_MASK = 0x7FFFFFFF;

// The part every element kind shares.
struct CLayerElement {
  int32_t kind = 0;
  int32_t id = -1;
  bool live = false;           // started in the current room
  const char* name = nullptr;  // never owned: the image, the layer's name or a source's name
  CLayer* layer = nullptr;
  CLayerElement* next = nullptr;
  CLayerElement* previous = nullptr;
};

// A background element's drawing state; made zeroed, owned by its element.
struct CLayerBackgroundData {
  bool visible;
  bool foreground;
  int32_t sprite;
  bool tileX;
  bool tileY;
  float xScale;
  float yScale;
  bool stretch;
  uint32_t blend;
  float alpha;
  float imageIndex;
  float imageSpeed;
  int32_t speedType;  // 1: frames per step; otherwise frames per second
};

struct CLayerBackgroundElement : CLayerElement {
  CLayerBackgroundData* data = nullptr;
};

struct CLayerInstanceElement : CLayerElement {
  int32_t instanceId = -1;
  CInstance* instance = nullptr;  // set only while bound in the current room
};

struct CLayerSpriteElement : CLayerElement {
  int32_t sprite = -1;
  float framePosition = 0;
  float playbackDirection = 1;
  float imageIndex = 0;
  float imageSpeed = 1;
  int32_t speedType = 0;
  float xScale = 1;
  float yScale = 1;
  float angle = 0;
  uint32_t blend = 0xFFFFFFFF;
  float alpha = 1;
  float x = 0;
  float y = 0;
};

struct CLayerTilemapElement : CLayerElement {
  int32_t tileset = -1;
  float x = 0;
  float y = 0;
  int32_t width = 0;
  int32_t height = 0;
  float frame = 0;
  uint32_t* cells = nullptr;  // owned unless it lies in the data file image
  uint32_t mask = TILEMAP_DEFAULT_MASK;

  // A new grid of at least 1 x 1 keeping the overlapping cells; new cells are 0.
  void Resize(int32_t newWidth, int32_t newHeight);
};

struct CLayerParticleElement : CLayerElement {
  int32_t system = -1;
};

struct CLayerTileElement : CLayerElement {
  bool visible = false;
  int32_t sprite = -1;
  float x = 0;
  float y = 0;
  int32_t width = 0;
  int32_t height = 0;
  float xScale = 1;
  float yScale = 1;
  float reserved = 0;
  uint32_t blend = 0xFFFFFFFF;
  float alpha = 1;
  int32_t left = 0;
  int32_t top = 0;
};

constexpr uint32_t SEQUENCE_OVERRIDE_ANGLE = 0x100;
constexpr uint32_t SEQUENCE_OVERRIDE_POSITION = 0x4000;
constexpr uint32_t SEQUENCE_OVERRIDE_SCALE = 0x8000;
constexpr uint32_t SEQUENCE_OVERRIDE_HEAD = 0x4000000;

struct CLayerSequenceElement : CLayerElement {
  int32_t sequence = -1;
  int32_t sequenceInstance = -1;
  float speedScale = 1;
  int32_t speedType = 0;
  float xScale = 1;
  float yScale = 1;
  float angle = 0;
  uint32_t blend = 0xFFFFFFFF;
  float alpha = 1;
  float x = 0;
  float y = 0;
  float headPosition = 0;
  uint32_t overrides = 0;
};

// One effect parameter: kind 1 floats, 2 32-bit values, 3 bytes, 4 texts (each owned).
struct CLayerEffectProperty {
  char* name;
  int32_t kind;
  int32_t count;
  void* values;
};

struct CLayerEffectInfo {
  char* typeName;
  int32_t propertyCount;
  CLayerEffectProperty* properties;
  bool affectsSingleLayer;  // false for an effect layer
};

struct LayerElementList {
  CLayerElement* first = nullptr;
  CLayerElement* last = nullptr;
  int32_t count = 0;
  int32_t animated = 0;  // the background, sprite and tilemap elements: what a frame animates

  // Counts the list's changes (every element linked or unlinked, every run spliced in).
  uint64_t version = 0;

  // Keeps `animated` and the version as an element joins (+1) or leaves (-1) the list.
  void Counted(const CLayerElement* element, int32_t change) {
    const int32_t kind = element->kind;
    if (kind == LAYER_ELEMENT_BACKGROUND || kind == LAYER_ELEMENT_SPRITE || kind == LAYER_ELEMENT_TILEMAP) {
      animated += change;
    }
    ++version;
  }
  // The elements in their order as an array, made again only when the list changed since.
  const std::vector<CLayerElement*>& InOrder() {
    if (inOrderVersion != version) {
      inOrder.clear();
      for (CLayerElement* e = first; e != nullptr; e = e->next) inOrder.push_back(e);
      inOrderVersion = version;
    }
    return inOrder;
  }

 private:
  std::vector<CLayerElement*> inOrder;
  uint64_t inOrderVersion = UINT64_MAX;
};

struct CLayer {
  CLayer();

  int32_t id = -1;
  int32_t depth = 0;
  float x = 0;
  float y = 0;
  float hspeed = 0;
  float vspeed = 0;
  bool visible = true;
  bool beingDestroyed = false;
  bool automatic = false;      // made to hold things placed by depth only
  const char* name = nullptr;  // a heap copy owned here, or a text inside the data file image
  RValue beginScript;          // real -1: none
  RValue endScript;
  bool effectActive = true;
  bool effectEnabled = true;
  RValue effect;  // undefined: none
  CLayerEffectInfo* effectInfo = nullptr;
  int32_t shader = -1;
  LayerElementList elements;
  CLayer* next = nullptr;
  CLayer* previous = nullptr;
  Layer_GCProxy* proxy = nullptr;

  // Frees the owned name and effect info, detaches the proxy and empties the element list; with
  // deleteRecord the record itself is deleted.
  void Clear(bool deleteRecord);
  // Checked with Script_CheckReference, then stored under the proxy (made for a struct value).
  void SetBeginScript(const RValue* value);
  void SetEndScript(const RValue* value);
  // The layer's effect value (an FX object, or undefined to clear it).
  void SetEffect(const RValue* value) { StoreValue(&effect, value); }
  // A script index of 0 or more, or a method value.
  bool HasBeginScript() const;
  bool HasEndScript() const;
  // Stores a value the layer holds for the collector (effect, copied scripts) under its proxy.
  void StoreValue(RValue* slot, const RValue* value);
};

// --- Program-wide layer state ---------------------------------------------------------------------

struct LayerSystemState {
  int32_t lastLayerId = 0;     // last run-time layer id
  int32_t layerIdBase = 0;     // highest layer id from the data file
  int32_t nextElementId = 0;   // one counter for every element kind and room
  int32_t targetRoomId = -1;   // -1: the current room
  uint8_t forceDrawDepth = 0;
  float forcedDepth = 0;
  uint32_t tilemapGlobalMask = TILEMAP_DEFAULT_MASK;
  CInstance* layerScriptInstance = nullptr;
  bool layerPoolsReady = false;
};
extern LayerSystemState g_LayerState;

// --- Pools ----------------------------------------------------------------------------------------

// Fills every pool with its first batch once, drops the layer script instance, and resets the
// global tile mask.
void Layer_InitPools();
// A record at its kind's defaults (id -1, in no room); the pool refills first when empty, each
// refill doubling the next batch.
CLayer* Layer_AllocLayer();
CLayerElement* Layer_AllocElement(int32_t kind);
CLayerParticleElement* Layer_AllocParticleElement();
CLayerSequenceElement* Layer_AllocSequenceElement();
// A layer back to its pool: Clear, then the new-layer defaults. Its element list must be empty.
void Layer_FreeLayer(CLayer* layer);
// An element back to its pool: its background data and owned cells freed, defaults restored.
void Layer_FreeElement(CLayerElement* element);
// The records each pool holds now, and its next batch size (for tests and the benchmark).
int32_t Layer_PoolFreeCount(int32_t kind);  // kind 0: the layer pool
int32_t Layer_PoolBatchSize(int32_t kind);
// Every pooled record freed and every pool emptied; the state back to its start values. At exit.
void Layer_FreePools();

// The instance that runs layer scripts: made at (0, 0) with id 0 and the internal object when
// missing; dropped (deleted at once while the collector is off, else left to it).
CInstance* Layer_MakeScriptInstance();
void Layer_DropScriptInstance();
// Where the collector finds the layer script instance (a forced root while a room is current).
KVObjectBase* const* Layer_ScriptInstanceHolder();

// True when the pointer lies inside the loaded data file image (never freed).
bool Wad_Contains(const void* pointer);
