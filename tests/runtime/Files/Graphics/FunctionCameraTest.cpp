// The camera and view built-ins through the registry: their order, arguments, results and
// errors.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "CameraTestSupport.h"
#include "runtime/Files/Code/Array.h"
#include "runtime/Files/Code/CodeFunction.h"
#include "runtime/Files/Code/RValue.h"
#include "runtime/Files/Graphics/FunctionCamera.h"
#include "runtime/Files/Room/Room.h"

namespace {

using object_test::CapturedErrors;

// Calls the camera and view built-ins the way a lookup by name would reach them and compares
// results, error texts and the camera or room state behind them. Real and NumberArray build
// arguments; the fixture's Call finds the handler, runs it and keeps its answer in the one shared
// result, which Number and Matrix unpack into plain values. Each Call releases its arguments and
// the previous answer, so a reference it returned must be read before the next Call. Camera ids
// come from the manager, so tests pass on the id that a create call returned.
RValue Real(double number) {
  RValue value{};
  RValue_FromReal(&value, number);
  return value;
}

// An array of `count` reals 1, 2, 3 ...
RValue NumberArray(int32_t count) {
  RValue value{};
  RefDynamicArrayOfRValue* array = Array_CreateEmpty();
  if (count > 0) array->Grow(count);
  // Entry i holds i + 1, so each entry differs and a matrix read back shows both a lost and a
  // misplaced entry.
  for (int32_t i = 0; i < count; ++i) RValue_FromReal(array->ElementAt(i), i + 1);
  value.arr = array;
  value.flags = 0;
  value.kind = KIND_ARRAY;
  return value;
}

class FunctionCameraTest : public camera_test::CameraFixture {
 protected:
  // The registry is emptied before the camera functions go in, so their ids start at 0, which the
  // registration test relies on. The result starts undefined because the first Call releases it
  // before use.
  FunctionCameraTest() {
    Function_FreeAll();
    Camera_RegisterFunctions();
    RValue_InitUndefined(&result);
  }
  ~FunctionCameraTest() override {
    RValue_FreeIfRef(&result);
    Function_FreeAll();
  }

  // Calls a built-in; the arguments are released afterwards and the result kept until the next
  // call.
  const RValue& Call(const char* name, std::vector<RValue> args = {}) {
    // The old answer may hold a reference, so it is released before being overwritten.
    RValue_FreeIfRef(&result);
    RValue_InitUndefined(&result);
    int32_t id = -1;
    EXPECT_TRUE(Function_FindByName(name, &id)) << name;
    if (id >= 0) {
      // The handler is called directly with whatever count the test passes. A wrong count
      // therefore reaches the handler, and the error text comes from its own check.
      Function_Entry(id).handler(&result, nullptr, nullptr, int32_t(args.size()), args.data());
    }
    // Passing a value hands its reference over: after the call the caller must not use an array,
    // string or struct it passed in, unless something else keeps it alive.
    for (RValue& value : args) RValue_FreeIfRef(&value);
    return result;
  }
  // For answers that must be numbers. Another kind is reported as a failure, but the test goes on
  // with whatever the real field holds.
  double Number(const char* name, std::vector<RValue> args = {}) {
    const RValue& value = Call(name, std::move(args));
    EXPECT_EQ(RValue_Kind(&value), uint32_t(KIND_NUMBER)) << name;
    return value.real;
  }
  // Gives an empty list when the answer is not an array, so callers check for 16 entries before
  // indexing.
  std::vector<double> Matrix(const char* name, double camera) {
    const RValue& value = Call(name, {Real(camera)});
    std::vector<double> numbers;
    if (RValue_Kind(&value) != KIND_ARRAY) return numbers;
    for (int32_t i = 0; i < value.arr->Length(); ++i) numbers.push_back(value.arr->ElementAt(i)->real);
    return numbers;
  }
  // Gives the newest captured error, or an empty text if there is none. Reading does not clear the
  // list, so an earlier error stays visible until another follows.
  std::string LastError() const { return CapturedErrors().empty() ? "" : CapturedErrors().back(); }

  RValue result{};
};

TEST_F(FunctionCameraTest, FortySevenBuiltInsRegisterInTheirOrder) {
  ASSERT_EQ(Function_BuiltinCount(), 47);
  const struct {
    int32_t id;
    const char* name;
    int32_t argc;
  } expected[] = {
      {0, "camera_create", 0},           {1, "camera_create_view", 4},
      {6, "camera_set_default", 1},      {17, "camera_set_view_target", 2},
      {32, "camera_get_view_target", 1}, {33, "view_get_camera", 1},
      {39, "view_get_surface_id", 1},    {40, "view_set_camera", 2},
      {46, "view_set_surface_id", 2},
  };
  for (const auto& e : expected) {
    const char* name = nullptr;
    // No expected count is -2, so an entry that does not fill in its count fails the comparison.
    int32_t argc = -2;
    Function_GetEntry(e.id, &name, nullptr, &argc);
    EXPECT_STREQ(name, e.name);
    EXPECT_EQ(argc, e.argc) << e.name;
  }
}

TEST_F(FunctionCameraTest, CreateViewGivesTheRectangleNoTargetAndUnlimitedSpeeds) {
  const double id = Number("camera_create_view", {Real(0), Real(0), Real(320), Real(180)});
  // The id is used by all calls below, so a failed creation ends the test here.
  ASSERT_GE(id, 0);
  EXPECT_EQ(Number("camera_get_view_x", {Real(id)}), 0);
  EXPECT_EQ(Number("camera_get_view_width", {Real(id)}), 320);
  EXPECT_EQ(Number("camera_get_view_height", {Real(id)}), 180);
  EXPECT_EQ(Number("camera_get_view_angle", {Real(id)}), 0);
  EXPECT_EQ(Number("camera_get_view_speed_x", {Real(id)}), -1);
  EXPECT_EQ(Number("camera_get_view_speed_y", {Real(id)}), -1);
  EXPECT_EQ(Number("camera_get_view_border_x", {Real(id)}), 0);
  EXPECT_EQ(Number("camera_get_view_border_y", {Real(id)}), 0);
  // Without a target the answer is the plain number -1; with one it is a reference, as the next
  // test shows.
  EXPECT_EQ(Number("camera_get_view_target", {Real(id)}), -1);
  // The orthographic projection maps the rectangle's corners onto the clip square.
  const CCamera* camera = g_CameraManager.GetCamera(int32_t(id));
  ASSERT_NE(camera, nullptr);
  EXPECT_TRUE(camera->IsOrthographic());
  float corner[4];
  Matrix_TransformVertex(&camera->GetViewProjection(), 0, 0, 0, 1, corner);
  // The absolute value accepts either sign, so this corner only has to lie on the edge of the clip
  // square. The opposite corner below also fixes the direction of x: 320 must map to +1.
  EXPECT_NEAR(std::fabs(corner[0]), 1.0f, 1e-5f);
  EXPECT_NEAR(std::fabs(corner[1]), 1.0f, 1e-5f);
  Matrix_TransformVertex(&camera->GetViewProjection(), 320, 180, 0, 1, corner);
  EXPECT_NEAR(corner[0], 1.0f, 1e-5f);
}

TEST_F(FunctionCameraTest, CreateViewTakesTheOptionalValuesAndATargetIsAReference) {
  // After the rectangle come the angle 30, the target 100123, the speeds 2 and 3 and the borders 4
  // and 5. Neighbouring values differ, so a shifted argument shows up.
  const double id = Number("camera_create_view", {Real(10), Real(20), Real(100), Real(50), Real(30),
                                                  Real(100123), Real(2), Real(3), Real(4), Real(5)});
  EXPECT_EQ(Number("camera_get_view_angle", {Real(id)}), 30);
  EXPECT_EQ(Number("camera_get_view_speed_y", {Real(id)}), 3);
  EXPECT_EQ(Number("camera_get_view_border_x", {Real(id)}), 4);
  const RValue& target = Call("camera_get_view_target", {Real(id)});
  EXPECT_EQ(RValue_Kind(&target), uint32_t(KIND_REF));
  // The id sits in the low bits under a fixed upper pattern: 100123 is 0x1871B, which gives
  // 0x7FF800000001871B. The bits are compared as an integer, because as a double this is a NaN and
  // equals nothing.
  EXPECT_EQ(uint64_t(target.i64), 0x7FF8000000000000ull | 100123u);
  Call("camera_set_view_target", {Real(id), Real(-1)});
  EXPECT_EQ(Number("camera_get_view_target", {Real(id)}), -1);
}

TEST_F(FunctionCameraTest, MatrixSettersRefuseABadArrayAndKeepAPendingRebuildOff) {
  const double id = Number("camera_create_view", {Real(0), Real(0), Real(64), Real(64)});
  const std::vector<double> before = Matrix("camera_get_view_mat", id);
  ASSERT_EQ(before.size(), 16u);
  const struct {
    const char* name;
    RValue matrix{};
    const char* error;
  } refused[] = {
      {"camera_set_view_mat", Real(5), "camera_set_view_mat() - array invalid (has it been created properly?)"},
      {"camera_set_view_mat", NumberArray(15), "camera_set_view_mat() - must be 16 entries in array"},
      {"camera_set_proj_mat", NumberArray(17), "camera_set_proj_mat() - must be 16 entries in array"},
  };
  for (const auto& c : refused) {
    // Call releases the matrix it is given, so each row of the table can be used only once.
    Call(c.name, {Real(id), c.matrix});
    EXPECT_EQ(LastError(), c.error);
  }
  // Compared after all refusals: neither a wrong kind nor 15 or 17 entries may have written part
  // of a matrix.
  EXPECT_EQ(Matrix("camera_get_view_mat", id), before);

  // A moved camera is rebuilt before the new matrix lands, so the matrix stays.
  Call("camera_set_view_pos", {Real(id), Real(100), Real(0)});
  Call("camera_set_view_mat", {Real(id), NumberArray(16)});
  // If the move were still pending, reading the matrix could rebuild it from the position and
  // overwrite the entries 1 to 16.
  const std::vector<double> set = Matrix("camera_get_view_mat", id);
  ASSERT_EQ(set.size(), 16u);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(set[i], i + 1);
  EXPECT_EQ(Matrix("camera_get_proj_mat", id).size(), 16u);
}

TEST_F(FunctionCameraTest, EveryGetterOnADestroyedCameraAnswersMinusOne) {
  const double id = Number("camera_create_view", {Real(5), Real(6), Real(7), Real(8)});
  // The camera is made active first, so that the -1 below comes from its destruction and not from
  // there never having been an active one.
  g_CameraManager.SetActive(int32_t(id));
  Call("camera_destroy", {Real(id)});
  EXPECT_EQ(Number("camera_get_active"), -1);
  for (const char* getter :
       {"camera_get_view_mat", "camera_get_proj_mat", "camera_get_update_script",
        "camera_get_begin_script", "camera_get_end_script", "camera_get_view_x",
        "camera_get_view_y", "camera_get_view_width", "camera_get_view_height",
        "camera_get_view_speed_x", "camera_get_view_speed_y", "camera_get_view_border_x",
        "camera_get_view_border_y", "camera_get_view_angle", "camera_get_view_target"}) {
    // Number also checks the kind, so the matrix getters must answer with the number -1 here, not
    // with an empty array.
    EXPECT_EQ(Number(getter, {Real(id)}), -1) << getter;
  }
  Call("camera_set_view_pos", {Real(id), Real(1), Real(2)});  // ignored
  Call("camera_apply", {Real(id)});
  // Using an id whose camera is gone is silent: getters, setters and apply raise no error.
  EXPECT_TRUE(CapturedErrors().empty());
}

TEST_F(FunctionCameraTest, ArgumentCountsAreCheckedWithEachFunctionsOwnText) {
  const struct {
    const char* name;
    int32_t argc;
    const char* error;
  } cases[] = {
      {"camera_create", 1, "camera_create() - doesn't take any arguments"},
      {"camera_create_view", 3, "camera_create_view() - must have at least 4 arguments"},
      {"camera_get_view_x", 2, "camera_get_view_x() - wrong number of arguments"},
      {"camera_set_view_pos", 2, "camera_set_view_pos() - wrong number of arguments"},
      {"camera_destroy", 0, "camera_destroy() - wrong number of arguments"},
  };
  for (const auto& c : cases) {
    // With a count of 0 the vector's data pointer may be null, so a handler has to check the count
    // before it reads an argument.
    std::vector<RValue> args(size_t(c.argc), Real(0));
    EXPECT_EQ(Number(c.name, args), -1) << c.name;
    EXPECT_EQ(LastError(), c.error);
  }
  // The two create calls with wrong counts must fail before they make a camera; otherwise id 0
  // would exist.
  EXPECT_EQ(g_CameraManager.GetCamera(0), nullptr) << "nothing was created";
}

TEST_F(FunctionCameraTest, ScriptSettersTakeNumbersAndLiveStructsOnly) {
  const double id = Number("camera_create");
  RValue text{};
  RValue_InitString(&text, "not a script");
  Call("camera_set_update_script", {Real(id), text});
  EXPECT_EQ(LastError(), "camera_set_update_script :: invalid script reference");
  // A refused value leaves the script unset, which reads as -1.
  EXPECT_EQ(Number("camera_get_update_script", {Real(id)}), -1) << "unchanged";

  Call("camera_set_begin_script", {Real(id), Real(4)});
  EXPECT_EQ(Number("camera_get_begin_script", {Real(id)}), 4);

  RValue method{};
  KVObjectBase* object = RValue_NewStruct(&method);
  Call("camera_set_end_script", {Real(id), method});  // the camera keeps its own reference
  const RValue& stored = Call("camera_get_end_script", {Real(id)});
  EXPECT_EQ(RValue_Kind(&stored), uint32_t(KIND_STRUCT));
  // Call has already released the argument, so the same object coming back shows the reference
  // that the camera holds.
  EXPECT_EQ(stored.obj, object);
  // A struct has no number to give, so asking for the script as a number yields -1.
  EXPECT_EQ(g_CameraManager.GetCamera(int32_t(id))->ScriptAsNumber(CameraScript::End), -1);
}

TEST_F(FunctionCameraTest, TheDefaultCameraChangesOnlyToACameraThatExists) {
  const double first = Number("camera_create");
  const double second = Number("camera_create");
  g_DefaultCameraId = int32_t(first);
  // No camera has id 99, so the request is ignored and the first camera stays the default.
  Call("camera_set_default", {Real(99)});
  EXPECT_EQ(Number("camera_get_default"), first);
  Call("camera_set_default", {Real(second)});
  EXPECT_EQ(Number("camera_get_default"), second);
  // Destroying the default camera does not fall back to the first one; the getter answers -1.
  g_CameraManager.DestroyCamera(int32_t(second));
  EXPECT_EQ(Number("camera_get_default"), -1);
}

TEST_F(FunctionCameraTest, ViewFunctionsActOnTheCurrentRoomsViews) {
  Call("view_set_visible", {Real(9), Real(1)});
  EXPECT_TRUE(Run_CurrentRoom->views[0]->visible) << "an index of 8 or more is view 0";
  Call("view_set_xport", {Real(2), Real(12.6)});
  // The port position is a whole number and is rounded, not cut: 12.6 becomes 13.
  EXPECT_EQ(Run_CurrentRoom->views[2]->portX, 13);
  EXPECT_EQ(Number("view_get_xport", {Real(2)}), 13);
  Call("view_set_camera", {Real(3), Real(5)});
  EXPECT_EQ(Number("view_get_camera", {Real(3)}), 5);

  CRoom* room = Run_CurrentRoom;
  const int32_t portHeight = room->views[3]->portHeight;
  // Takes the room away to test the calls without one. The pointer is kept in a local and put back
  // before the room is read again.
  Run_CurrentRoom = nullptr;
  // The answers without a room differ: the camera getter gives 0, the port width getter -1.
  EXPECT_EQ(Number("view_get_camera", {Real(3)}), 0);
  EXPECT_EQ(Number("view_get_wport", {Real(3)}), -1);
  Call("view_set_hport", {Real(3), Real(50)});
  Run_CurrentRoom = room;
  EXPECT_EQ(room->views[3]->portHeight, portHeight) << "no room: the write does nothing";
  // Undoes the writes to the room's views, so that code using the same room later doesn't see this
  // test's values.
  room->views[0]->visible = false;
  room->views[2]->portX = 0;
  room->views[3]->cameraId = -1;
}

}  // namespace
