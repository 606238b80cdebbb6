// The draw-event passes of the room draw on a small world of layers: one answering instance runs
// straight through its own layer while no layer has a script, any other case walks the layers'
// instance elements from the highest depth, stopping at the first deactivated instance.
#include <gtest/gtest.h>

#include "runtime/Files/Graphics/LayerDraw.h"
#include "runtime/Files/Room/Layer.h"
#include "runtime/Files/Room/LayerManagement.h"
#include "runtime/Files/Room/LayerRoom.h"
#include "runtime/Files/Run/EventPassTestWorld.h"

PASS_TEST_EVENT(obj_draw_pass_gui, Draw, 64)

namespace {

using object_test::MakeEvent;
using object_test::MakeObject;
using pass_test::RaisedEvents;

constexpr int32_t kGui = 0;
constexpr float kWhole[4] = {0, 0, 640, 480};

class DrawEventPassTest : public pass_test::EventPassWorld {
 protected:
  void SetUp() override {
    EventPassWorld::SetUp();
    Layer_InitPools();
    Build({MakeObject("obj_draw_pass_gui", -1, {MakeEvent(EVENT_DRAW, EVENT_DRAW_GUI, "ksl_Object_obj_draw_pass_gui_Draw_64")})});
    front_ = Layer_Create(Run_CurrentRoom, 0, "Front");
    back_ = Layer_Create(Run_CurrentRoom, 100, "Back");
  }
  void TearDown() override {
    Layer_DropScriptInstance();
    Layer_FreeAllLayers(Run_CurrentRoom);
    EventPassWorld::TearDown();
  }

  CInstance* OnLayer(CLayer* layer) {
    CInstance* instance = Create(kGui);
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

}  // namespace
