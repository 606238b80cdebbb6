// Cameras: following a target inside the border at a limited speed and within the room, the
// matrices and what Apply hands to the graphics module, and the manager's table.
#include <gtest/gtest.h>

#include <cmath>

#include "CameraTestSupport.h"
#include "runtime/Files/Code/RValue.h"
#include "runtime/Files/Graphics_API/WinMetro/Graphics_Display.h"
#include "runtime/Files/Graphics_API/WinMetro/TextureQuad.h"
#include "runtime/Files/Room/Room.h"

namespace {

using camera_test::CameraFixture;

// Sets up cameras in a 1000 x 800 room, moves a target or changes a matrix, and compares the
// resulting view with numbers worked out by hand. Setters fill in a camera's rectangle, Rebuild or
// Update brings its matrices in line, and Apply passes the view on to g_Display. All tests share
// the global camera table and the current room; the fixture empties the table before and after
// each test, so ids start again at 0. A test that changes the room pointer has to restore it
// before the fixture is torn down.
class CameraTest : public CameraFixture {};

// One horizontal follow step: the view's left edge and width, the border kept free at each side,
// and the most the view may move per update, where -1 sets no limit. expectedX is the left edge
// after a single Update.
struct FollowCase {
  const char* what;
  float viewX, viewWidth, borderX, speedX;
  float targetX;
  float expectedX;
};

TEST_F(CameraTest, FollowingKeepsTheTargetInsideTheBorderAtTheSpeedWithinTheRoom) {
  // With the view at 100, width 320 and border 50, the target may stand between 150 and 370
  // without a move. At 400 the view goes to 400 + 50 - 320 = 130. A border of 200 exceeds half of
  // 320, so the target is centred: 500 - 160 = 340. At 990 the view would go to 720, but the room
  // allows 1000 - 320 = 680. For the 1200 wide camera that same limit is 1000 - 1200 = -200, and
  // it wins over the left limit of 0.
  const FollowCase cases[] = {
      {"inside the border: no move", 100, 320, 50, -1, 260, 100},
      {"past the right border: moves to keep it 50 from the edge", 100, 320, 50, -1, 400, 130},
      {"past the left border", 300, 320, 50, -1, 320, 270},
      {"a border of half the view or more centres the target", 0, 320, 200, -1, 500, 340},
      {"speed 4 with the target 100 past the allowed area moves 4", 100, 320, 50, 4, 470, 104},
      {"speed 4 to the left", 300, 320, 50, 4, 200, 296},
      {"clamped at the room's left edge", 100, 320, 50, -1, 10, 0},
      {"clamped at the room's right edge", 600, 320, 50, -1, 990, 680},
      {"a camera wider than the room ends before 0", 0, 1200, 0, -1, 500, -200},
  };
  // The target's y of 400 lies inside the vertical range 240 to 480 of every camera below, so only
  // x is put to the test.
  CInstance* target = Place(0, 400);
  for (const FollowCase& c : cases) {
    SCOPED_TRACE(c.what);
    CCamera* camera = MakeCamera(c.viewX, 240, c.viewWidth, 240);
    camera->SetBorder(c.borderX, 0);
    camera->SetSpeed(c.speedX, -1);
    camera->SetTarget(target->id);
    // Without the floor, the second case would end at 130.75 instead of 130.
    target->x = c.targetX + 0.75f;  // the target point is the floor of the position
    camera->Update();
    EXPECT_FLOAT_EQ(camera->GetViewX(), c.expectedX);
    EXPECT_FALSE(camera->IsViewDirty());
    // The loop reuses one target, but each case gets a new camera, so no position or speed carries
    // over.
    g_CameraManager.DestroyCamera(camera->GetID());
  }
}

// A target can be an object index as well as an instance id. Speed -1 lets the view reach its
// place in one update, and with no border set the target ends on the view's far edge: 900 - 200 =
// 700 and 700 - 100 = 600.
TEST_F(CameraTest, FollowingAnObjectTakesItsEarliestLiveInstanceAndRebuildsTheMatrices) {
  CInstance* first = Place(100, 100);
  Place(900, 700);
  CCamera* camera = MakeCamera(500, 400, 200, 100);
  camera->SetSpeed(-1, -1);
  camera->SetTarget(0);  // obj_hero
  first->instanceFlags |= INSTANCE_DESTROYED;
  camera->Update();
  EXPECT_FLOAT_EQ(camera->GetViewX(), 700.0f) << "the destroyed one is skipped";
  EXPECT_FLOAT_EQ(camera->GetViewY(), 600.0f);
  // The view matrix moved with it: the new centre goes to the origin.
  float clip[4];
  // The view's centre is 700 + 200 / 2 = 800 across and 600 + 100 / 2 = 650 down.
  Matrix_TransformVertex(&camera->GetViewProjection(), 800, 650, 0, 1, clip);
  EXPECT_NEAR(clip[0], 0.0f, 1e-4f);
  EXPECT_NEAR(clip[1], 0.0f, 1e-4f);
}

TEST_F(CameraTest, AnUpdateScriptReplacesFollowingUnlessItIsMinusOne) {
  CInstance* target = Place(900, 400);
  CCamera* camera = MakeCamera(0, 0, 200, 200);
  camera->SetSpeed(-1, -1);
  camera->SetTarget(target->id);
  RValue script{};
  RValue_FromReal(&script, -1.0);
  camera->SetScript(CameraScript::Update, &script);
  camera->Update();
  EXPECT_FLOAT_EQ(camera->GetViewX(), 700.0f) << "-1 names no script: the camera follows";

  RValue_FromReal(&script, 7.0);  // a script index (none is loaded, so nothing runs)
  camera->SetScript(CameraScript::Update, &script);
  // Following would now pull the view left to 100, so a view still at 700 shows that the script
  // setting alone turned following off.
  target->x = 100;
  camera->Update();
  EXPECT_FLOAT_EQ(camera->GetViewX(), 700.0f) << "with a script the camera follows nothing";
}

TEST_F(CameraTest, NoTargetOrADeadOneLeavesTheCameraButRebuildsADirtyOne) {
  CCamera* camera = MakeCamera(10, 20, 200, 100);
  camera->SetTarget(123456);  // no such instance
  camera->SetViewX(50);
  // With no target to follow, the dirty flag is what makes Update rebuild. The centre is then 50 +
  // 200 / 2 = 150, which the view matrix holds negated as its x translation.
  camera->SetViewDirty(true);
  camera->Update();
  EXPECT_FLOAT_EQ(camera->GetViewX(), 50.0f);
  EXPECT_FALSE(camera->IsViewDirty());
  EXPECT_FLOAT_EQ(camera->GetViewMatrix().m[12], -150.0f) << "rebuilt at the new centre";
}

TEST_F(CameraTest, AnOrthographicCameraIsTwoDimensionalAndApplyHandsOnItsRectangle) {
  CCamera* camera = MakeCamera(10, 20, 320, 180);
  EXPECT_TRUE(camera->Is2D());
  EXPECT_TRUE(camera->IsOrthographic());
  // The hook answers for the active camera, so one has to be active before it is called.
  g_CameraManager.SetActive(camera->GetID());
  ASSERT_NE(g_TextureQuadCameraIsNot2D, nullptr);
  EXPECT_FALSE(g_TextureQuadCameraIsNot2D());
  camera->Apply();
  EXPECT_NEAR(g_Display.viewX, 10.0f, 1e-3f);
  EXPECT_NEAR(g_Display.viewY, 20.0f, 1e-3f);
  EXPECT_NEAR(g_Display.viewWidth, 320.0f, 1e-3f);
  EXPECT_NEAR(g_Display.viewHeight, 180.0f, 1e-3f);
  EXPECT_NEAR(g_Display.viewAngle, 0.0f, 1e-3f);

  // A perspective projection: not 2-D, and Apply shows the whole room.
  Matrix4 perspective;
  Matrix_BuildPerspective(&perspective, 1.0f, -0.5f, 1.0f, 32000.0f);
  camera->SetProjMat(perspective.m);
  EXPECT_FALSE(camera->Is2D());
  // The answer changes as soon as the projection is set, before the next Apply.
  EXPECT_TRUE(g_TextureQuadCameraIsNot2D());
  camera->Apply();
  EXPECT_FLOAT_EQ(g_Display.viewWidth, 1000.0f);
  EXPECT_FLOAT_EQ(g_Display.viewHeight, 800.0f);
}

TEST_F(CameraTest, AnAngleOf90TurnsTheUpVectorToMinusX) {
  CCamera* camera = MakeCamera(0, 0, 100, 100);
  camera->SetViewAngle(90);
  camera->BuildOrthographic(50, 50);
  // The view's y axis (its second column) is the up vector (sin -90, cos -90, 0).
  const float* m = camera->GetViewMatrix().m;
  EXPECT_NEAR(m[1], -1.0f, 1e-6f);
  EXPECT_NEAR(m[5], 0.0f, 1e-6f);
  EXPECT_NEAR(m[9], 0.0f, 1e-6f);
}

// The derived matrices are kept while the view and projection stay the same: each change of
// either (the rectangle rebuilt, a matrix set, a camera copied) must still reach them.
TEST_F(CameraTest, TheInversesFollowEveryChangeOfTheViewOrProjectionAndAreNeverLeftStale) {
  struct Rect {
    float x, y, width, height;
  };
  // The first rectangle comes back after a different one, then twice in a row, so both a return to
  // old values and a rebuild that changes nothing are covered.
  const Rect rects[] = {{0, 0, 480, 270}, {10, 20, 320, 180}, {0, 0, 480, 270}, {0, 0, 480, 270}, {-40, 5, 640, 640}};
  const auto inverseOf = [](const CCamera* c) {
    Matrix4 m;
    c->GetInverseViewProjection(m.m);
    return m;
  };
  // Compares without tolerance: equal inputs must give equal floats, and a NaN would count as a
  // difference.
  const auto same = [](const Matrix4& a, const Matrix4& b) {
    for (int i = 0; i < 16; ++i) {
      if (a.m[i] != b.m[i]) return false;
    }
    return true;
  };
  CCamera* camera = MakeCamera(rects[0].x, rects[0].y, rects[0].width, rects[0].height);
  for (const Rect& r : rects) {
    SCOPED_TRACE(r.width);
    camera->SetViewX(r.x);
    camera->SetViewY(r.y);
    camera->SetViewWidth(r.width);
    camera->SetViewHeight(r.height);
    camera->Rebuild();
    // A new camera has no earlier matrices to hold on to, so it gives the reference result for
    // this rectangle.
    const CCamera* fresh = MakeCamera(r.x, r.y, r.width, r.height);
    EXPECT_TRUE(same(inverseOf(camera), inverseOf(fresh)));
    camera->Apply();
    EXPECT_NEAR(g_Display.viewX, r.x, 1e-3f);
    EXPECT_NEAR(g_Display.viewWidth, r.width, 1e-3f);
    g_CameraManager.DestroyCamera(fresh->GetID());
  }

  // One matrix set alone (another size), then the pair given back: each derives again.
  const CCamera* wide = MakeCamera(0, 0, 200, 100);
  // These are copies by value, so they keep the old matrices while the camera's own are replaced
  // below.
  const Matrix4 view = camera->GetViewMatrix(), projection = camera->GetProjectionMatrix();
  const Matrix4 before = inverseOf(camera);
  camera->SetProjMat(wide->GetProjectionMatrix().m);
  EXPECT_FALSE(same(inverseOf(camera), before));
  camera->SetMatrices(view.m, projection.m);
  EXPECT_TRUE(same(inverseOf(camera), before));

  // A copy brings the other camera's derived matrices with its own view and projection.
  camera->CopyFrom(*wide);
  EXPECT_TRUE(same(inverseOf(camera), inverseOf(wide)));
  camera->SetMatrices(view.m, projection.m);
  EXPECT_TRUE(same(inverseOf(camera), before));
}

TEST_F(CameraTest, ASingularMatrixLeavesItsCopyInTheInverse) {
  CCamera* camera = g_CameraManager.CreateCamera();
  const float zero[16] = {};
  camera->SetViewMat(zero);
  // Left uninitialised, so the zeros checked below must have been written by the call.
  float inverse[16];
  camera->GetInverseViewProjection(inverse);
  for (float value : inverse) EXPECT_EQ(value, 0.0f);
}

TEST_F(CameraTest, TheTableFindsReusesAndGrowsSlots) {
  CCamera* a = g_CameraManager.CreateCamera();
  CCamera* b = g_CameraManager.CreateCamera();
  CCamera* c = g_CameraManager.CreateCamera();
  EXPECT_EQ(a->GetID(), 0);
  EXPECT_EQ(b->GetID(), 1);
  EXPECT_EQ(c->GetID(), 2);
  EXPECT_EQ(g_CameraManager.Capacity(), 4);
  // Leaves a hole between ids 0 and 2; the next camera must fill it rather than take id 3.
  g_CameraManager.DestroyCamera(1);
  EXPECT_EQ(g_CameraManager.GetCamera(1), nullptr);
  EXPECT_EQ(g_CameraManager.CreateCamera()->GetID(), 1) << "the first empty slot";
  EXPECT_EQ(g_CameraManager.GetCamera(2), c);
  EXPECT_EQ(g_CameraManager.IndexOf(2), 2);
  EXPECT_EQ(g_CameraManager.GetCamera(-1), nullptr);
  EXPECT_EQ(g_CameraManager.IndexOf(-1), -1);
  // Ids below the range or past the end must be ignored.
  g_CameraManager.DestroyCamera(-1);
  g_CameraManager.DestroyCamera(99);

  // A slot far past the end grows the table to index + 16 and replaces nothing.
  auto* far = new CCamera();
  g_CameraManager.InsertAt(far, 40);
  EXPECT_EQ(far->GetID(), 40);
  EXPECT_EQ(g_CameraManager.Capacity(), 56);
  auto* replacement = new CCamera();
  g_CameraManager.InsertAt(replacement, 40);
  EXPECT_EQ(g_CameraManager.GetCamera(40), replacement);
}

TEST_F(CameraTest, DestroyingTheActiveCameraLeavesNone) {
  CCamera* camera = g_CameraManager.CreateCamera();
  EXPECT_EQ(g_CameraManager.SetActive(camera->GetID()), camera);
  g_CameraManager.DestroyCamera(camera->GetID());
  EXPECT_EQ(g_CameraManager.GetActive(), nullptr);
  EXPECT_EQ(g_CameraManager.SetActive(5), nullptr);
}

TEST_F(CameraTest, AClonedCameraIsRoomOwnedCleanAndGoesWithTheRoomUnlessKept) {
  CCamera* source = MakeCamera(10, 20, 300, 200);
  source->SetSpeed(3, 4);
  source->SetBorder(5, 6);
  source->SetTarget(100001);
  RValue script{};
  RValue_FromReal(&script, 12.0);
  source->SetScript(CameraScript::Begin, &script);
  source->SetViewX(99);
  source->SetViewDirty(true);
  source->SetKeep(true);

  // The clone takes over position, speed, border, target, script, matrices and keep flag, but not
  // the dirty flag, and it becomes room owned although its source is not.
  CCamera* copy = g_CameraManager.CloneCamera(source->GetID());
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy->GetID(), source->GetID());
  EXPECT_FALSE(copy->IsViewDirty());
  EXPECT_TRUE(copy->IsRoomOwned());
  EXPECT_TRUE(copy->IsKept());
  EXPECT_FLOAT_EQ(copy->GetViewX(), 99.0f);
  EXPECT_FLOAT_EQ(copy->GetSpeedY(), 4.0f);
  EXPECT_FLOAT_EQ(copy->GetBorderX(), 5.0f);
  EXPECT_EQ(copy->GetTarget(), 100001);
  EXPECT_EQ(copy->ScriptAsNumber(CameraScript::Begin), 12);
  EXPECT_EQ(copy->GetViewMatrix().m[12], source->GetViewMatrix().m[12]);
  EXPECT_EQ(g_CameraManager.CloneCamera(77), nullptr);

  CCamera* dropped = g_CameraManager.CloneCamera(source->GetID());
  dropped->SetKeep(false);
  // The id is read now because EndRoom removes this camera, after which the pointer must not be
  // used.
  const int32_t droppedId = dropped->GetID();
  g_CameraManager.BeginRoom();
  EXPECT_NE(g_CameraManager.GetScriptInstance(), nullptr);
  g_CameraManager.EndRoom();
  EXPECT_EQ(g_CameraManager.GetScriptInstance(), nullptr);
  EXPECT_EQ(g_CameraManager.GetCamera(droppedId), nullptr);
  EXPECT_EQ(g_CameraManager.GetCamera(copy->GetID()), copy) << "kept with a persistent room";
  EXPECT_EQ(g_CameraManager.GetCamera(source->GetID()), source) << "not room owned";
}

TEST_F(CameraTest, TheViewCamerasFollowTheRoomsViewsAndNeverKeepADestroyedOne) {
  CCamera* fallback = g_CameraManager.CreateCamera();
  CCamera* first = g_CameraManager.CreateCamera();
  g_DefaultCameraId = fallback->GetID();
  // The default camera takes entry 0, so room view 0 appears at entry 1.
  Run_CurrentRoom->views[0]->cameraId = first->GetID();
  g_CameraManager.RefreshViewCameras();
  EXPECT_EQ(g_CameraManager.GetViewCamera(0), fallback);
  EXPECT_EQ(g_CameraManager.GetViewCamera(1), first);
  EXPECT_EQ(g_CameraManager.GetViewCamera(2), nullptr);

  // This also shows that DestroyCamera itself clears the view entry, since no refresh can do it
  // here.
  Run_CurrentRoom = nullptr;  // without a room the refresh changes nothing
  g_CameraManager.DestroyCamera(first->GetID());
  EXPECT_EQ(g_CameraManager.GetViewCamera(1), nullptr);
  EXPECT_EQ(g_CameraManager.GetCamera(1), nullptr);
  // The fixture's destructor writes the room's size, so there must be a current room again before
  // the test ends.
  InstanceSeam_StartRoom();
  Run_CurrentRoom->views[0]->cameraId = -1;
}

}  // namespace
