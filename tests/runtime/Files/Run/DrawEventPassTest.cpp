// The draw-event passes of the room draw on a small world of layers: one answering instance runs
// straight through its own layer while no layer has a script, any other case walks the layers'
// instance elements from the highest depth, stopping at the first deactivated instance, and
// passes over the layers that hold no instance of an answering object unless that changes.
#include <gtest/gtest.h>

#include "runtime/Files/Graphics/LayerDraw.h"
#include "runtime/Files/Room/Layer.h"
#include "runtime/Files/Room/LayerManagement.h"
#include "runtime/Files/Room/LayerRoom.h"
#include "runtime/Files/Run/EventPassTestWorld.h"

PASS_TEST_EVENT(obj_draw_pass_gui, Draw, 64)
PASS_TEST_EVENT(obj_draw_pass_tile, Draw, 0)

namespace {

using object_test::MakeEvent;
using object_test::MakeObject;
using pass_test::RaisedEvents;

constexpr int32_t kGui = 0, kTile = 1;
constexpr float kWhole[4] = {0, 0, 640, 480};

class DrawEventPassTest : public pass_test::EventPassWorld {
 protected:
  void SetUp() override {
    EventPassWorld::SetUp();
    Layer_InitPools();
    Build({MakeObject("obj_draw_pass_gui", -1, {MakeEvent(EVENT_DRAW, EVENT_DRAW_GUI, "ksl_Object_obj_draw_pass_gui_Draw_64")}),
           MakeObject("obj_draw_pass_tile", -1, {MakeEvent(EVENT_DRAW, 0, "ksl_Object_obj_draw_pass_tile_Draw_0")})});
    front_ = Layer_Create(Run_CurrentRoom, 0, "Front");
    back_ = Layer_Create(Run_CurrentRoom, 100, "Back");
  }
  void TearDown() override {
    Layer_DropScriptInstance();
    Layer_FreeAllLayers(Run_CurrentRoom);
    EventPassWorld::TearDown();
  }

  CInstance* OnLayer(CLayer* layer, int32_t object = kGui) {
    CInstance* instance = Create(object);
    instance->instanceFlags |= INSTANCE_VISIBLE;
    Layer_AddInstance(Run_CurrentRoom, layer, instance);
    return instance;
  }
  // The ids of the instances the GUI event ran on, in order.
  static std::vector<int32_t> Ran() {
    std::vector<int32_t> ids;
    for (const pass_test::Raised& r : RaisedEvents()) ids.push_back(r.self);
    return ids;
  }

  CLayer* front_ = nullptr;
  CLayer* back_ = nullptr;
};

TEST_F(DrawEventPassTest, TheOnlyAnsweringInstanceRunsThroughItsOwnLayerUntilALayerHasAScript) {
  // Named by its layer id only: the single-instance path finds it, the layer walk does not.
  CInstance* loose = Create(kGui);
  loose->instanceFlags |= INSTANCE_VISIBLE;
  loose->layerId = back_->id;
  Draw_PerformEvent(kWhole, EVENT_DRAW, EVENT_DRAW_GUI);
  EXPECT_EQ(Ran(), std::vector<int32_t>{loose->id}) << "the single-instance path";

  RaisedEvents().clear();
  back_->visible = false;
  Draw_PerformEvent(kWhole, EVENT_DRAW, EVENT_DRAW_GUI);
  EXPECT_TRUE(Ran().empty()) << "its layer is invisible";

  RaisedEvents().clear();
  back_->visible = true;
  Layer_MakeScriptInstance();  // some layer has a script: every pass walks the layers
  Draw_PerformEvent(kWhole, EVENT_DRAW, EVENT_DRAW_GUI);
  EXPECT_TRUE(Ran().empty()) << "the general path reaches instances only through elements";
}

TEST_F(DrawEventPassTest, TheLayerWalkGoesFromTheHighestDepthAndStopsAtADeactivatedInstance) {
  CInstance* front = OnLayer(front_);
  // A new instance goes to the head of its layer's list: the list reads first, asleep, after.
  CInstance* after = OnLayer(back_);
  CInstance* asleep = OnLayer(back_);
  CInstance* first = OnLayer(back_);
  asleep->instanceFlags |= INSTANCE_DEACTIVATED;
  Draw_PerformEvent(kWhole, EVENT_DRAW, EVENT_DRAW_GUI);
  EXPECT_EQ(Ran(), (std::vector<int32_t>{first->id, front->id}))
      << "the back layer first; nothing after the deactivated instance " << after->id;
}

// A layer of tiles that answer no GUI event holds no instance the pass runs on at its start; what
// the back layer's GUI event puts there is still seen by the walk that follows, as a walk of
// every layer sees it: a new instance, or the front one moved there. The ids the pass ran on.
TEST_F(DrawEventPassTest, ALayerGivenAnAnsweringInstanceDuringThePassIsWalked) {
  struct Case {
    const char* what;
    bool made;  // a new instance; else the front one moves
  };
  for (const Case& c : {Case{"made there", true}, Case{"moved there", false}}) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    CLayer* tiles = Layer_Create(Run_CurrentRoom, 50, "Tiles");
    for (int i = 0; i < 3; ++i) OnLayer(tiles, kTile);
    CInstance* back = OnLayer(back_);
    CInstance* front = OnLayer(front_);
    CInstance* joined = nullptr;
    pass_test::OnEvent() = [&](CInstance* self, CInstance*) {
      if (self != back || joined != nullptr) return;
      if (c.made) {
        joined = Create(kGui);
        joined->instanceFlags |= INSTANCE_VISIBLE;
      } else {
        joined = front;
        Layer_RemoveInstance(Run_CurrentRoom, front);
      }
      Layer_AddInstance(Run_CurrentRoom, tiles, joined);
    };
    Draw_PerformEvent(kWhole, EVENT_DRAW, EVENT_DRAW_GUI);
    ASSERT_NE(joined, nullptr);
    std::vector<int32_t> expected{back->id, joined->id};
    if (c.made) expected.push_back(front->id);
    EXPECT_EQ(Ran(), expected);
  }
}

}  // namespace
