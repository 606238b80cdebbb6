// The room and view boundary events of HandleOther in a 640 x 480 room, for 16 x 16 blocks and
// for instances without a shape (judged by their position).
#include <gtest/gtest.h>

#include <vector>

#include "runtime/Files/Room/Room.h"
#include "runtime/Files/Run/EventPassTestWorld.h"
#include "runtime/Files/Runner/DataFileHeader.h"

namespace {

constexpr int32_t kRoamer = 0;

}  // namespace

PASS_TEST_EVENT(obj_pass_roamer, Other, 0)
PASS_TEST_EVENT(obj_pass_roamer, Other, 1)
PASS_TEST_EVENT(obj_pass_roamer, Other, 40)
PASS_TEST_EVENT(obj_pass_roamer, Other, 50)

namespace {

using object_test::MakeEvent;
using object_test::MakeObject;
using pass_test::kBlockSprite;
using pass_test::RaisedEvents;

constexpr int32_t kOutsideView0 = EVENT_OTHER_OUTSIDE_VIEW0;
constexpr int32_t kBoundaryView0 = EVENT_OTHER_BOUNDARY_VIEW0;

class EventPassBoundaryTest : public pass_test::EventPassWorld {
 protected:
  void SetUp() override {
    EventPassWorld::SetUp();
    Build({MakeObject("obj_pass_roamer", -1,
                      {MakeEvent(EVENT_OTHER, EVENT_OTHER_OUTSIDE, "ksl_Object_obj_pass_roamer_Other_0"),
                       MakeEvent(EVENT_OTHER, EVENT_OTHER_BOUNDARY, "ksl_Object_obj_pass_roamer_Other_1"),
                       MakeEvent(EVENT_OTHER, kOutsideView0, "ksl_Object_obj_pass_roamer_Other_40"),
                       MakeEvent(EVENT_OTHER, kBoundaryView0, "ksl_Object_obj_pass_roamer_Other_50")})});
    savedLayoutGeneration2_ = LayoutGeneration2;
    LayoutGeneration2 = false;  // legacy views unless a test says otherwise
    room_ = Run_CurrentRoom;
    room_->width = 640;
    room_->height = 480;
  }
  void TearDown() override {
    room_->viewsEnabled = false;
    room_->views[0]->visible = false;
    LayoutGeneration2 = savedLayoutGeneration2_;
    g_ViewCameraQuery = ViewCameraQuery{};
    EventPassWorld::TearDown();
  }

  // View 0 shows (x, y, w, h) at `angle`.
  void ShowView(float x, float y, float w, float h, float angle = 0) {
    room_->viewsEnabled = true;
    RoomView& view = *room_->views[0];
    view.visible = true;
    view.viewX = x;
    view.viewY = y;
    view.viewWidth = w;
    view.viewHeight = h;
    view.angle = angle;
  }

  // Runs the pass with the instance at (x, y); answers the count of event `number` it received.
  int32_t PassAt(CInstance* instance, float x, float y, int32_t number) {
    instance->SetPosition(x, y);
    RaisedEvents().clear();
    HandleOther();
    return Count(EVENT_OTHER, number, instance);
  }

  CRoom* room_ = nullptr;
  bool savedLayoutGeneration2_ = false;
};

struct Step {
  float x;
  int32_t outside;
  int32_t boundary;
};

TEST_F(EventPassBoundaryTest, OutsideRoomFiresOncePerExitAndIntersectBoundaryInEveryFrameAcrossAnEdge) {
  CInstance* block = Create(kRoamer, 600, 100, kBlockSprite);
  const Step steps[] = {
      {600, 0, 0}, {630, 0, 1},  // half across the right edge
      {650, 1, 1},               // left 650 > 640: out
      {700, 0, 1},               // still out: no second Outside Room
      {600, 0, 0},               // back in
      {660, 1, 1},               // out again
      {-8, 0, 1}, {-8, 0, 1},    // half across the left edge, every frame
      {-16, 0, 1},               // right edge at 0: still touching the room
      {-17, 1, 1},               // right edge at -1: out again
  };
  for (const Step& s : steps) {
    block->SetPosition(s.x, 100);
    RaisedEvents().clear();
    HandleOther();
    EXPECT_EQ(Count(EVENT_OTHER, EVENT_OTHER_OUTSIDE, block), s.outside) << s.x;
    EXPECT_EQ(Count(EVENT_OTHER, EVENT_OTHER_BOUNDARY, block), s.boundary) << s.x;
  }
}

TEST_F(EventPassBoundaryTest, AnInstanceWithoutAShapeIsJudgedByItsPosition) {
  CInstance* point = Create(kRoamer, -1, 10);
  EXPECT_EQ(PassAt(point, -1, 10, EVENT_OTHER_OUTSIDE), 1);
  EXPECT_EQ(Count(EVENT_OTHER, EVENT_OTHER_BOUNDARY, point), 1);
  EXPECT_EQ(PassAt(point, -1, 10, EVENT_OTHER_OUTSIDE), 0);
  EXPECT_EQ(Count(EVENT_OTHER, EVENT_OTHER_BOUNDARY, point), 1);
  EXPECT_EQ(PassAt(point, 640, 480, EVENT_OTHER_BOUNDARY), 0);  // on the far edges is inside
  EXPECT_EQ(PassAt(point, 640.5f, 480, EVENT_OTHER_OUTSIDE), 1);
}

TEST_F(EventPassBoundaryTest, AStaleBoxIsRecomputedBeforeItIsJudged) {
  CInstance* block = Create(kRoamer, 100, 100, kBlockSprite);
  block->x = 700;  // moved without the setter: only the stale flag tells
  block->instanceFlags |= INSTANCE_BBOX_STALE;
  HandleOther();
  EXPECT_EQ(Count(EVENT_OTHER, EVENT_OTHER_OUTSIDE, block), 1);
  EXPECT_EQ(block->bboxLeft, 700);
}

TEST_F(EventPassBoundaryTest, AnAxisAlignedViewsEdgesDecideOutsideAndBoundaryView) {
  ShowView(0, 0, 320, 240);
  CInstance* block = Create(kRoamer, 0, 0, kBlockSprite);
  EXPECT_EQ(PassAt(block, 304, 100, kBoundaryView0), 1);  // right edge exactly at max x
  EXPECT_EQ(PassAt(block, 303, 100, kBoundaryView0), 0);  // right edge at max x - 1, inside
  EXPECT_EQ(PassAt(block, 303, 100, kOutsideView0), 0);
  EXPECT_EQ(PassAt(block, 321, 100, kOutsideView0), 1);
  EXPECT_EQ(Count(EVENT_OTHER, kBoundaryView0, block), 0);  // wholly outside: no boundary
  EXPECT_EQ(PassAt(block, 321, 100, kOutsideView0), 1);     // every frame it is outside
  room_->views[0]->visible = false;
  EXPECT_EQ(PassAt(block, 321, 100, kOutsideView0), 0);

  // A point never straddles a boundary.
  ShowView(0, 0, 320, 240);
  CInstance* point = Create(kRoamer, 320, 100);
  EXPECT_EQ(PassAt(point, 320, 100, kBoundaryView0), 0);
  EXPECT_EQ(PassAt(point, 321, 100, kOutsideView0), 1);
}

struct RotatedCase {
  float angle;
  float x, y;
  int32_t outside;
};

TEST_F(EventPassBoundaryTest, ARotatedViewIsJudgedAgainstItsEdges) {
  // (5, 5) is inside the 320 x 240 rectangle but outside it once turned about its centre; a
  // negative angle counts as no rotation.
  const RotatedCase cases[] = {
      {0, 5, 5, 0}, {-30, 5, 5, 0}, {30, 5, 5, 1}, {45, 5, 5, 1}, {45, 160, 120, 0}, {45, 400, 120, 1},
  };
  for (const RotatedCase& c : cases) {
    ShowView(0, 0, 320, 240, c.angle);
    CInstance* point = Create(kRoamer, c.x, c.y);
    EXPECT_EQ(PassAt(point, c.x, c.y, kOutsideView0), c.outside) << c.angle << " " << c.x;
    point->instanceFlags |= INSTANCE_DESTROYED;
  }

  // A square turned a quarter: the same square, judged by its edges.
  ShowView(0, 0, 200, 200, 90);
  CInstance* block = Create(kRoamer, 0, 0, kBlockSprite);
  EXPECT_EQ(PassAt(block, 92, 92, kBoundaryView0), 0);
  EXPECT_EQ(PassAt(block, 190, 92, kBoundaryView0), 1);
  EXPECT_EQ(Count(EVENT_OTHER, kOutsideView0, block), 0);
  EXPECT_EQ(PassAt(block, 230, 92, kOutsideView0), 1);
  EXPECT_EQ(Count(EVENT_OTHER, kBoundaryView0, block), 0);
}

// Inverse view-projection of a camera that shows (0, 0) to (320, 240), y down.
bool TestCamera(int32_t id, float m[16]) {
  if (id != 4) return false;
  for (int32_t i = 0; i < 16; ++i) m[i] = 0;
  m[0] = 160;
  m[12] = 160;
  m[5] = -120;
  m[13] = 120;
  m[10] = m[15] = 1;
  return true;
}

TEST_F(EventPassBoundaryTest, InVersionTwoDataViewsAreCameras) {
  LayoutGeneration2 = true;
  g_ViewCameraQuery.inverseViewProjection = TestCamera;
  ShowView(1000, 1000, 10, 10);  // the legacy rectangle is not read
  room_->views[0]->cameraId = 4;
  CInstance* block = Create(kRoamer, 0, 0, kBlockSprite);
  EXPECT_EQ(PassAt(block, 100, 100, kOutsideView0), 0);
  EXPECT_EQ(Count(EVENT_OTHER, kBoundaryView0, block), 0);
  EXPECT_EQ(PassAt(block, 304, 100, kBoundaryView0), 1);
  EXPECT_EQ(PassAt(block, 330, 100, kOutsideView0), 1);

  // Without a camera the view is the point (0, 0).
  room_->views[0]->cameraId = 5;
  EXPECT_EQ(PassAt(block, 100, 100, kOutsideView0), 1);
}

TEST_F(EventPassBoundaryTest, NothingRunsWithoutARoom) {
  CInstance* block = Create(kRoamer, 700, 100, kBlockSprite);
  Run_CurrentRoom = nullptr;
  HandleOther();
  Run_CurrentRoom = room_;
  EXPECT_TRUE(RaisedEvents().empty());
  EXPECT_EQ(block->instanceFlags & INSTANCE_OUTSIDE_ROOM, 0u);
}

}  // namespace
