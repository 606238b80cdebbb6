// The layer core: a randomised run of layer and instance operations with the room's invariants
// checked after every step, and the table cases of ids, pools, depth order, depth changes,
// merging and tilemap resizing, and the draw passes' walk over a layer's elements.
#include <random>

#include "runtime/Files/Object/InstanceIdMap.h"
#include "runtime/Files/Room/LayerElementWalk.h"
#include "runtime/Files/Room/LayerTestSupport.h"
#include "runtime/Files/Runner/DataFileHeader.h"

namespace {

using namespace layer_test;

// Runs layer operations on a loaded room and checks that its several records of the same facts
// still agree: the linked lists, the id maps, the counts and the cached last element. SetUp loads
// a room with a layer at depth 100 (id 10) and one at depth 0 (id 120), so layers made by a test
// get ids from 121. CheckInvariants is the shared consistency check, used after each random step
// and after the placement and depth change cases. The remaining tests fix single rules by example.
class LayerCoreTest : public LayerFixture {
 protected:
  void SetUp() override {
    ASSERT_TRUE(LoadLayered({MakeLayer("Background", 10, 1, 100), MakeLayer("Instances", 120, 2, 0)})) << Errors();
    room = Enter(0);
  }

  // The five invariants of the layer records, the depth order of the list, and each layer's count
  // of the elements a frame animates.
  static void CheckInvariants(CRoom* room) {
    // Totals over the whole room, compared with the maps once the lists have been walked.
    int32_t layers = 0, elements = 0, instanceElements = 0;
    const CLayer* previous = nullptr;
    for (const CLayer* layer = room->layers.first; layer != nullptr; layer = layer->next, ++layers) {
      ASSERT_EQ(layer->previous, previous);
      if (previous != nullptr) {
        // Equal depths are allowed. Only a drop in depth from one layer to the next breaks the
        // order.
        ASSERT_LE(previous->depth, layer->depth);
      }
      // Looking the layer up by its id must lead back to the same record, which also fails if two
      // layers share an id.
      ASSERT_EQ(Layer_Find(room, layer->id), layer);
      int32_t count = 0, animated = 0;
      const CLayerElement* before = nullptr;
      for (const CLayerElement* e = layer->elements.first; e != nullptr; e = e->next, ++count) {
        ASSERT_EQ(e->previous, before);
        ASSERT_EQ(e->layer, layer);
        // Adds 1 for a background, sprite or tilemap and 0 for other kinds such as instances.
        animated += e->kind == LAYER_ELEMENT_BACKGROUND || e->kind == LAYER_ELEMENT_SPRITE || e->kind == LAYER_ELEMENT_TILEMAP;
        auto* cell = room->elementMap.Find(e->id);
        ASSERT_TRUE(cell != nullptr && cell->value == e) << "element " << e->id;
        if (e->kind == LAYER_ELEMENT_INSTANCE) {
          const auto* ie = static_cast<const CLayerInstanceElement*>(e);
          // An instance element is indexed twice, by element id and by instance id, and both
          // entries must lead to the same element.
          auto* byInstance = room->instanceElementMap.Find(ie->instanceId);
          ASSERT_TRUE(byInstance != nullptr && byInstance->value == ie);
          ++instanceElements;
          // An element may carry an instance id with no instance attached. Then only the map
          // entries can be checked.
          if (ie->instance != nullptr) {
            ASSERT_NE(ie->instance->instanceFlags & INSTANCE_ON_LAYER, 0u);
            ASSERT_EQ(ie->instance->layerId, layer->id);
          }
        }
        before = e;
      }
      // On an empty layer both sides are null, so the last link has to be cleared together with
      // the final element.
      ASSERT_EQ(layer->elements.last, before);
      ASSERT_EQ(count, layer->elements.count);
      ASSERT_EQ(animated, layer->elements.animated) << "what a frame animates on layer " << layer->id;
      elements += count;
      previous = layer;
    }
    ASSERT_EQ(room->layers.last, previous);
    ASSERT_EQ(layers, room->layers.count);
    ASSERT_EQ(room->layerMap.Count(), layers);
    // The walk showed that each listed element is in the map. Equal counts show that the map holds
    // nothing more, such as an entry left by a destroyed element.
    ASSERT_EQ(room->elementMap.Count(), elements);
    ASSERT_EQ(room->instanceElementMap.Count(), instanceElements);
    // The cache may be empty, but an element it names must still be in the room. Whatever removes
    // that element therefore has to drop it from the cache too.
    if (room->lastElement != nullptr) {
      auto* cell = room->elementMap.Find(room->lastElement->id);
      ASSERT_TRUE(cell != nullptr && cell->value == room->lastElement);
    }
    // The opposite direction to the walk above: each active instance flagged as on a layer must
    // have an element that points back to it and sits on the layer the instance names.
    for (CInstance* at = room->activeFirst; at != nullptr; at = at->roomNext) {
      if ((at->instanceFlags & INSTANCE_ON_LAYER) == 0) continue;
      auto* cell = room->instanceElementMap.Find(at->id);
      ASSERT_TRUE(cell != nullptr && cell->value->instance == at) << "instance " << at->id;
      ASSERT_EQ(cell->value->layer->id, at->layerId);
    }
  }

  CRoom* room = nullptr;
};

// The index wraps round the count, so any random number picks a layer: with 5 layers, 13 gives the
// one at index 3. A room without layers gives null.
CLayer* NthLayer(CRoom* room, uint32_t n) {
  if (room->layers.count == 0) return nullptr;
  CLayer* at = room->layers.first;
  for (n %= uint32_t(room->layers.count); n > 0; --n) at = at->next;
  return at;
}

// The same wrap over the room's active instances, with null when there are none.
CInstance* NthInstance(CRoom* room, uint32_t n) {
  if (room->activeCount == 0) return nullptr;
  CInstance* at = room->activeFirst;
  for (n %= uint32_t(room->activeCount); n > 0; --n) at = at->roomNext;
  return at;
}

TEST_F(LayerCoreTest, RandomOperationsKeepTheInvariants) {
  // The seed is fixed, so a failing run can be repeated, and the trace below names the step to
  // stop at.
  std::mt19937 random(35);
  auto pick = [&random](uint32_t n) { return uint32_t(random()) % n; };
  // Nine depths from -40 to 40 in tens. With so few values, equal depths come up often, and with
  // them merging and tie ordering.
  auto depth = [&]() { return int32_t(pick(9)) * 10 - 40; };
  for (int32_t step = 0; step < 3000; ++step) {
    SCOPED_TRACE(step);
    switch (pick(11)) {
      case 0:
      case 1:
        // The half makes placement truncate: 10.5 goes to 10, but -39.5 goes to -39, so automatic
        // layers also appear at depths the other cases never ask for.
        room->CreateInstanceAtDepth(0, 0, float(depth()) + 0.5f, 0);
        break;
      case 2:
        if (CInstance* i = NthInstance(room, pick(64))) {
          i->depth = float(depth());
          // Writing the depth field does not move anything by itself. This call brings the layer
          // records into line with it.
          Layer_UpdateInstanceDepth(room, i);
        }
        break;
      case 3:
        Layer_Create(room, depth(), pick(2) ? "Named" : nullptr);
        break;
      case 4:
        Layer_SetDepth(room, NthLayer(room, pick(64)), depth(), pick(2) == 0);
        break;
      case 5:
        // Only one in four of these picks destroys a layer, so layers are not removed as fast as
        // they are made.
        if (pick(4) == 0) {
          if (CLayer* layer = NthLayer(room, pick(64))) Layer_Destroy(room, layer->id);
        }
        break;
      case 6: {
        CLayerElement* sprite = Layer_AllocElement(LAYER_ELEMENT_SPRITE);
        // A result of -1 means the element was not added. It still belongs to the caller, who has
        // to give it back to the pool.
        if (Layer_AddElementAtDepth(room, depth(), sprite, true, pick(2) == 0) == -1) Layer_FreeElement(sprite);
        break;
      }
      case 7:
        // The id is anywhere from 0 to nextElementId, so it may name a live element, one already
        // destroyed or one never given out.
        Layer_DestroyElement(room, int32_t(pick(uint32_t(g_LayerState.nextElementId + 1))), pick(2) == 0, false);
        break;
      case 8:
        if (CInstance* i = NthInstance(room, pick(64))) {
          // The instance may already be on a layer or on none, so both calls also run where there
          // is nothing to change.
          if (pick(2)) Layer_RemoveInstance(room, i);
          else Layer_PlaceInstance(room, i);
        }
        break;
      case 9:
        // A hit changes the room's cached last element, which later steps must then keep valid.
        Layer_FindElement(room, int32_t(pick(uint32_t(g_LayerState.nextElementId + 1))));
        break;
      default:
        if (CInstance* i = NthInstance(room, pick(64))) {
          // The layer element goes first, while the instance is still in the room, so that no
          // element is left pointing at a removed instance.
          Layer_RemoveInstance(room, i);
          room->RemoveInstance(i);
        }
        break;
    }
    room->RemoveDead(false);
    CheckInvariants(room);
    // An ASSERT inside CheckInvariants returns only from that function, so the loop has to stop
    // itself or go on with a broken room.
    if (HasFatalFailure()) return;
  }
}

TEST_F(LayerCoreTest, RunTimeLayerIdsStartAboveTheDataFilesAndNeverRepeat) {
  EXPECT_EQ(Layer_Create(room, 5, "a")->id, 121);
  // Automatic layers draw their ids from the same counter as named ones.
  EXPECT_EQ(Layer_CreateAtDepth(room, 6)->id, 122);
  Layer_Destroy(room, 122);
  CLayer* roomless = Layer_Create(nullptr, 7, nullptr);  // made in no room, still counted
  EXPECT_EQ(roomless->id, 123);
  Layer_FreeLayer(roomless);
  // The base counts as the last id used, so the next layer gets 201, not 200.
  Layer_SetIdBase(200);
  EXPECT_EQ(Layer_Create(room, 5, nullptr)->id, 201);
}

TEST_F(LayerCoreTest, PoolsRefillByDoublingBatchesAndHandOutDefaults) {
  // Starts the pools afresh, so the counts below do not depend on what loading the room took from
  // them.
  Layer_FreePools();
  Layer_InitPools();
  std::vector<CLayer*> taken;
  for (int32_t i = 0; i < 32; ++i) taken.push_back(Layer_AllocLayer());
  EXPECT_EQ(Layer_PoolFreeCount(0), 0);
  taken.push_back(Layer_AllocLayer());
  // The 33rd layer finds the pool empty: 32 are added and one is handed out, which leaves 31.
  EXPECT_EQ(Layer_PoolFreeCount(0), 31);  // a refill of 32
  for (int32_t i = 0; i < 31; ++i) taken.push_back(Layer_AllocLayer());
  taken.push_back(Layer_AllocLayer());
  // Those 31 are used up first, and the 65th layer triggers the larger refill: 64 - 1 = 63.
  EXPECT_EQ(Layer_PoolFreeCount(0), 63);  // then of 64
  CLayer* used = taken.back();
  // Fields are changed from their defaults before the layer goes back, so the checks below can
  // tell a reset record from a merely reused one.
  used->depth = 7;
  used->visible = false;
  used->automatic = true;
  for (CLayer* layer : taken) Layer_FreeLayer(layer);
  CLayer* again = Layer_AllocLayer();
  EXPECT_EQ(again, used);  // the last given back comes out first
  EXPECT_EQ(again->depth, 0);
  EXPECT_TRUE(again->visible);
  EXPECT_FALSE(again->automatic);
  EXPECT_EQ(again->id, -1);
  Layer_FreeLayer(again);
  // Elements follow the same rule as layers: a changed scale and id must not show up in the next
  // sprite element.
  auto* sprite = static_cast<CLayerSpriteElement*>(Layer_AllocElement(LAYER_ELEMENT_SPRITE));
  sprite->xScale = 3;
  sprite->id = 9;
  Layer_FreeElement(sprite);
  auto* fresh = static_cast<CLayerSpriteElement*>(Layer_AllocElement(LAYER_ELEMENT_SPRITE));
  EXPECT_EQ(fresh->xScale, 1.0f);
  EXPECT_EQ(fresh->id, -1);
  Layer_FreeElement(fresh);
}

TEST_F(LayerCoreTest, LayersOfEqualDepthKeepTheOrderTheyCameIn) {
  CLayer* a = Layer_Create(room, 100, "A");
  CLayer* b = Layer_Create(room, 100, "B");
  CLayer* c = Layer_CreateAtDepth(room, 100);
  // After the loaded Background (100) come A, B and the new one.
  CLayer* at = Layer_FindByName(room, "background");
  ASSERT_NE(at, nullptr);
  EXPECT_EQ(at->next, a);
  EXPECT_EQ(a->next, b);
  EXPECT_EQ(b->next, c);
  // The layer is named A, so the lookup ignores case, as it did for the background layer above.
  EXPECT_EQ(Layer_FindByName(room, "a"), a);
  EXPECT_EQ(Layer_FindByName(room, nullptr), nullptr);
}

TEST_F(LayerCoreTest, SetDepthPlacesALayerByItsDirection) {
  // Removes the loaded layers, so the list holds just the depths 0, 5, 5, 10 and 20.
  Layer_FreeAllLayers(room);
  CLayer* zero = Layer_Create(room, 0, nullptr);
  CLayer* fiveA = Layer_Create(room, 5, nullptr);
  Layer_Create(room, 5, nullptr);
  CLayer* ten = Layer_Create(room, 10, nullptr);
  CLayer* twenty = Layer_Create(room, 20, nullptr);
  // Moving to a smaller depth puts the layer in front of those already there: 0, the moved one,
  // then both at 5.
  Layer_SetDepth(room, ten, 5, false);
  EXPECT_EQ(zero->next, ten);
  EXPECT_EQ(ten->next, fiveA);
  // Moving to a larger depth puts it behind its equals, here after the layer at 20 and so at the
  // end of the list.
  Layer_SetDepth(room, ten, 20, false);
  EXPECT_EQ(twenty->next, ten);
  EXPECT_EQ(room->layers.last, ten);
}

TEST_F(LayerCoreTest, PlacementByDepthTruncatesTowardZeroAndUsesAutomaticLayersOnly) {
  struct Case {
    float depth;
    int32_t layerDepth;
  };
  // A named layer at exactly the wanted depth must be passed over, so the case of 50 has to get an
  // automatic layer of its own.
  Layer_Create(room, 50, "named at 50");
  // Rounding down would give -1 for -0.7, and rounding to nearest would give 100 for 99.9.
  // Truncation gives 0 and 99.
  for (const Case& c : {Case{-0.7f, 0}, Case{99.9f, 99}, Case{50.0f, 50}}) {
    SCOPED_TRACE(c.depth);
    CInstance* instance = room->CreateInstanceAtDepth(0, 0, c.depth, 0);
    CLayer* layer = Layer_Find(room, instance->layerId);
    ASSERT_NE(layer, nullptr);
    EXPECT_TRUE(layer->automatic);
    EXPECT_EQ(layer->depth, c.layerDepth);
    // The instance's own depth is overwritten with the layer's, so the fraction is lost.
    EXPECT_EQ(instance->depth, float(c.layerDepth));
    CheckInvariants(room);
  }
}

TEST_F(LayerCoreTest, DepthChangesMoveMergeOrLeaveAutomaticLayers) {
  CInstance* mover = room->CreateInstanceAtDepth(0, 0, 50, 0);
  CInstance* resident = room->CreateInstanceAtDepth(0, 0, 60, 0);
  // Ids are kept instead of pointers, because these layers get destroyed and their records return
  // to a pool. A lookup by id then gives null.
  const int32_t residentLayer = resident->layerId;
  // 50 -> 60 alone on its layer: the layer moves and merges into the automatic layer at 60.
  const int32_t moverLayer = mover->layerId;
  mover->depth = 60;
  Layer_UpdateInstanceDepth(room, mover);
  EXPECT_EQ(Layer_Find(room, moverLayer), nullptr);
  EXPECT_EQ(mover->layerId, residentLayer);
  EXPECT_EQ(Layer_Find(room, residentLayer)->elements.count, 2);
  CheckInvariants(room);
  // 60 -> 80 with a companion: it leaves for a new automatic layer at 80.
  mover->depth = 80;
  // The layer cannot move this time, since that would take the other instance along to depth 80.
  Layer_UpdateInstanceDepth(room, mover);
  EXPECT_EQ(Layer_Find(room, mover->layerId)->depth, 80);
  EXPECT_EQ(Layer_Find(room, residentLayer)->elements.count, 1);
  // 60 -> 90 alone: the distance is 20 or more, so the emptied layer is destroyed.
  resident->depth = 90;
  Layer_UpdateInstanceDepth(room, resident);
  EXPECT_EQ(Layer_Find(room, residentLayer), nullptr);
  EXPECT_EQ(Layer_Find(room, resident->layerId)->depth, 90);
  CheckInvariants(room);
}

TEST_F(LayerCoreTest, ANewSpriteGoesBetweenActiveAndDeactivatedInstances) {
  CLayer* layer = Layer_Create(room, 5, "mixed");
  CInstance* first = room->CreateInstanceOnLayer(0, 0, layer, 0);
  CInstance* second = room->CreateInstanceOnLayer(0, 0, layer, 0);
  CInstance* sleeper = room->CreateInstanceOnLayer(0, 0, layer, 0);
  // The flag alone leaves the element where it is. The call below moves it behind the active
  // instances.
  sleeper->instanceFlags |= INSTANCE_DEACTIVATED;
  Layer_RepositionInstance(room, sleeper);
  Layer_AddElement(room, layer, Layer_AllocElement(LAYER_ELEMENT_SPRITE), true);
  // Kind 2 is an instance and 4 the sprite: two active instances, the new sprite, then the
  // deactivated instance.
  EXPECT_EQ(Kinds(layer), (std::vector<int32_t>{2, 2, 4, 2}));
  (void)first;
  (void)second;
  // The flag was set by hand, without the room deactivating the instance, so it is taken back
  // before the fixture tears the room down.
  sleeper->instanceFlags &= ~INSTANCE_DEACTIVATED;
}

TEST_F(LayerCoreTest, TilemapsResizeKeepingTheOverlap) {
  auto* t = static_cast<CLayerTilemapElement*>(Layer_AllocElement(LAYER_ELEMENT_TILEMAP));
  t->Resize(3, 2);
  for (uint32_t i = 0; i < 6; ++i) t->cells[i] = i + 1;  // (0,0)=1 (1,0)=2 (2,0)=3 / 4 5 6
  t->Resize(2, 4);
  // Cells are stored row by row, so a change of width must copy each row separately: 1 2 and 4 5
  // stay, 3 and 6 are cut off, and the two new rows are 0.
  EXPECT_EQ(std::vector<uint32_t>(t->cells, t->cells + 8), (std::vector<uint32_t>{1, 2, 4, 5, 0, 0, 0, 0}));
  t->Resize(0, 0);
  // A size of 0 is raised to 1, so a tilemap always has a cell, and the first one keeps its value.
  EXPECT_EQ(t->width, 1);
  EXPECT_EQ(t->height, 1);
  EXPECT_EQ(t->cells[0], 1u);
  Layer_FreeElement(t);
}

TEST_F(LayerCoreTest, FindElementUsesTheLastFoundElementFirst) {
  CLayer* layer = Layer_Create(room, 3, nullptr);
  const int32_t id = Layer_AddElement(room, layer, Layer_AllocElement(LAYER_ELEMENT_SPRITE), true);
  CLayer* owner = nullptr;
  CLayerElement* found = Layer_FindElement(room, id, &owner);
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(owner, layer);
  EXPECT_EQ(room->lastElement, found);
  EXPECT_EQ(Layer_FindElement(room, 99999), nullptr);
  EXPECT_EQ(room->lastElement, found);  // a miss keeps the cache
  Layer_DestroyElement(room, id, true, false);
  // If the cache kept the destroyed element, the next lookup of that id could return a record
  // already given back.
  EXPECT_EQ(room->lastElement, nullptr);
  EXPECT_NE(Layer_Find(room, layer->id), nullptr);  // not automatic: stays, empty
}

}  // namespace

// A draw pass's walk over a layer's elements, on a layer of instances and sprites: a visit that
// changes the list (here by removing an element ahead) hands the walk to the links from the
// visited element, both among the elements the walk looks ahead of and among the last few, so
// every element left is visited once, in its order, and the removed one never; a visit that
// answers false ends the walk there, early or among the last few.
TEST_F(LayerCoreTest, AWalkOverALayerVisitsEveryElementOnceInOrderThoughAVisitChangesTheList) {
  // Of 14 elements, place 1 lies in the part where the walk looks ahead and place 11 among the
  // last few.
  for (const size_t changer : {size_t(1), size_t(11)}) {
    SCOPED_TRACE(testing::Message() << "changed at " << changer);
    CLayer* layer = Layer_Create(room, 7 + int32_t(changer), "walked");
    for (int i = 0; i < 14; ++i) {
      // Instances and sprites are mixed, one instance to two sprites, so that both kinds are
      // walked.
      if (i % 3 == 0) {
        room->CreateInstanceOnLayer(0, 0, layer, 0);
      } else {
        Layer_AddElement(room, layer, Layer_AllocElement(LAYER_ELEMENT_SPRITE), true);
      }
    }
    std::vector<CLayerElement*> expected;
    // The order is read from the list itself, since where a new element lands depends on its kind
    // and not only on when it was added.
    for (CLayerElement* e = layer->elements.first; e != nullptr; e = e->next) expected.push_back(e);
    ASSERT_EQ(expected.size(), 14u);
    // The first sprite two places or more after the changer: still on the walk's array when removed.
    size_t removed = changer + 2;
    while (removed < expected.size() && expected[removed]->kind != LAYER_ELEMENT_SPRITE) ++removed;
    // For the change at place 11 the search starts at 13, the last element, so that one has to be
    // a sprite.
    ASSERT_LT(removed, expected.size());
    CLayerElement* const gone = expected[removed];
    std::vector<CLayerElement*> visited;
    Layer_WalkElements(layer->elements, [&](CLayerElement* e) {
      visited.push_back(e);
      // The current element is already in the list, so a size of changer + 1 means the element at
      // place changer is being visited.
      if (visited.size() == changer + 1) Layer_RemoveElement(room, layer, gone, false);
      return true;
    });
    expected.erase(expected.begin() + ptrdiff_t(removed));
    EXPECT_EQ(visited, expected);
    // 13 elements are left, so stopping at 3 ends the walk early and stopping at 12 ends it among
    // the last few.
    for (const size_t stop : {size_t(3), size_t(12)}) {
      visited.clear();
      Layer_WalkElements(layer->elements, [&](CLayerElement* e) {
        visited.push_back(e);
        // The element at which the visit answers false has already been recorded, so exactly stop
        // elements are expected.
        return visited.size() < stop;
      });
      EXPECT_EQ(visited, std::vector<CLayerElement*>(expected.begin(), expected.begin() + ptrdiff_t(stop)))
          << "stopped at " << stop;
    }
  }
}
