// The pools layers and elements come from, the program-wide layer state and the layer script
// instance. A pool is a free list handing out the record it took back last; an empty pool makes
// a batch of records at its kind's defaults and doubles the next batch.
#include <new>

#include "runtime/Files/Code/GC.h"
#include "runtime/Files/Object/Instance.h"
#include "runtime/Files/Object/Object_Main.h"
#include "runtime/Files/Room/Layer.h"
#include "runtime/Files/Room/LayerProxy.h"
#include "runtime/Files/Room/LayerRoom.h"
#include "runtime/Files/Runner/DataFile.h"
#include "runtime/Platform/MemoryManager.h"

LayerSystemState g_LayerState;

namespace {

// Pool 0 holds layers; pool k holds elements of kind k.
constexpr int32_t kPoolCount = LAYER_ELEMENT_KIND_COUNT;
constexpr int32_t kFirstBatch[kPoolCount] = {32, 32, 256, 32, 64, 32, 32, 1024, 32};

struct FreeRecord {
  FreeRecord* next;
};

struct Pool {
  FreeRecord* first = nullptr;
  int32_t count = 0;
  int32_t batch = 0;
};

Pool g_Pools[kPoolCount];
// The layer script instance as the collector's root holder sees it.
KVObjectBase* g_ScriptInstanceRoot = nullptr;

// The kind-specific part: size and placement of a record at its defaults.
void* Construct(int32_t pool, void* at) {
  switch (pool) {
    case 0: return new (at) CLayer();
    case LAYER_ELEMENT_BACKGROUND: return new (at) CLayerBackgroundElement();
    case LAYER_ELEMENT_INSTANCE: return new (at) CLayerInstanceElement();
    case LAYER_ELEMENT_SPRITE: return new (at) CLayerSpriteElement();
    case LAYER_ELEMENT_TILEMAP: return new (at) CLayerTilemapElement();
    case LAYER_ELEMENT_PARTICLES: return new (at) CLayerParticleElement();
    case LAYER_ELEMENT_TILE: return new (at) CLayerTileElement();
    case LAYER_ELEMENT_SEQUENCE: return new (at) CLayerSequenceElement();
    default: return new (at) CLayerElement();
  }
}

size_t RecordSize(int32_t pool) {
  switch (pool) {
    case 0: return sizeof(CLayer);
    case LAYER_ELEMENT_BACKGROUND: return sizeof(CLayerBackgroundElement);
    case LAYER_ELEMENT_INSTANCE: return sizeof(CLayerInstanceElement);
    case LAYER_ELEMENT_SPRITE: return sizeof(CLayerSpriteElement);
    case LAYER_ELEMENT_TILEMAP: return sizeof(CLayerTilemapElement);
    case LAYER_ELEMENT_PARTICLES: return sizeof(CLayerParticleElement);
    case LAYER_ELEMENT_TILE: return sizeof(CLayerTileElement);
    case LAYER_ELEMENT_SEQUENCE: return sizeof(CLayerSequenceElement);
    default: return sizeof(CLayerElement);
  }
}

// Free records are raw blocks; the record is built at its defaults when it is taken.
void Push(Pool& pool, void* block) {
  auto* record = static_cast<FreeRecord*>(block);
  record->next = pool.first;
  pool.first = record;
  ++pool.count;
}

// One batch of the pool's batch size; a refill of an empty pool doubles the next batch, the
// first fill does not.
void Refill(int32_t index, bool doubleAfter) {
  Pool& pool = g_Pools[index];
  if (pool.batch == 0) pool.batch = kFirstBatch[index];
  const size_t size = RecordSize(index);
  for (int32_t i = 0; i < pool.batch; ++i) Push(pool, KV_ALLOC(size));
  if (doubleAfter) pool.batch *= 2;
}

void* Take(int32_t index) {
  Pool& pool = g_Pools[index];
  if (pool.first == nullptr) Refill(index, true);
  FreeRecord* record = pool.first;
  pool.first = record->next;
  --pool.count;
  return Construct(index, record);
}

int32_t PoolOfKind(int32_t kind) { return kind >= 1 && kind < kPoolCount ? kind : LAYER_ELEMENT_RESERVED; }

}  // namespace

void Layer_InitPools() {
  if (!g_LayerState.layerPoolsReady) {
    for (int32_t i = 0; i < kPoolCount; ++i) {
      if (g_Pools[i].batch == 0) Refill(i, false);
    }
    Layer_DropScriptInstance();
    g_LayerState.layerPoolsReady = true;
  }
  g_LayerState.tilemapGlobalMask = TILEMAP_DEFAULT_MASK;
}

CLayer* Layer_AllocLayer() { return static_cast<CLayer*>(Take(0)); }

CLayerElement* Layer_AllocElement(int32_t kind) {
  auto* element = static_cast<CLayerElement*>(Take(PoolOfKind(kind)));
  element->kind = PoolOfKind(kind);
  return element;
}

CLayerParticleElement* Layer_AllocParticleElement() {
  return static_cast<CLayerParticleElement*>(Layer_AllocElement(LAYER_ELEMENT_PARTICLES));
}

CLayerSequenceElement* Layer_AllocSequenceElement() {
  return static_cast<CLayerSequenceElement*>(Layer_AllocElement(LAYER_ELEMENT_SEQUENCE));
}

void Layer_FreeLayer(CLayer* layer) {
  if (layer == nullptr) return;
  layer->Clear(false);
  layer->~CLayer();
  Push(g_Pools[0], layer);
}

void Layer_FreeElement(CLayerElement* element) {
  if (element == nullptr) return;
  const int32_t kind = PoolOfKind(element->kind);
  if (kind == LAYER_ELEMENT_BACKGROUND) {
    auto* background = static_cast<CLayerBackgroundElement*>(element);
    KV_FREE(background->data);
  } else if (kind == LAYER_ELEMENT_TILEMAP) {
    auto* tilemap = static_cast<CLayerTilemapElement*>(element);
    if (!Wad_Contains(tilemap->cells)) KV_FREE(tilemap->cells);
  }
  Push(g_Pools[kind], element);
}

int32_t Layer_PoolFreeCount(int32_t kind) { return kind >= 0 && kind < kPoolCount ? g_Pools[kind].count : 0; }
int32_t Layer_PoolBatchSize(int32_t kind) { return kind >= 0 && kind < kPoolCount ? g_Pools[kind].batch : 0; }

void Layer_FreePools() {
  for (Pool& pool : g_Pools) {
    while (pool.first != nullptr) {
      FreeRecord* next = pool.first->next;
      KV_FREE(pool.first);
      pool.first = next;
    }
    pool = Pool{};
  }
  Layer_DropScriptInstance();
  LayerProxy_DropRoot();
  Layer_FreeSavedNames();
  g_LayerState = LayerSystemState{};
}

CInstance* Layer_MakeScriptInstance() {
  if (g_LayerState.layerScriptInstance == nullptr) {
    g_LayerState.layerScriptInstance = new CInstance(0, 0, 0, g_InternalObjectIndex);
    g_ScriptInstanceRoot = g_LayerState.layerScriptInstance;
  }
  return g_LayerState.layerScriptInstance;
}

void Layer_DropScriptInstance() {
  CInstance* instance = g_LayerState.layerScriptInstance;
  g_LayerState.layerScriptInstance = nullptr;
  g_ScriptInstanceRoot = nullptr;
  if (instance != nullptr && !GC_IsEnabled()) delete instance;
}

KVObjectBase* const* Layer_ScriptInstanceHolder() { return &g_ScriptInstanceRoot; }

bool Wad_Contains(const void* pointer) {
  const auto* at = static_cast<const uint8_t*>(pointer);
  return at != nullptr && DataFileImage != nullptr && at >= DataFileImage && at < DataFileImage + DataFileSize;
}
