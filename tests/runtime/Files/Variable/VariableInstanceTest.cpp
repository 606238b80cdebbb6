// Instance variables: position, motion, flags, alarms, depth, layer, identity, sprite, image, path
// and timeline, as scripts read and write them through the built-in table.
#include <cmath>

#include "VariableTestSupport.h"
#include "tests/support/TestSprites.h"
#include "runtime/Files/Object/Object_Class.h"
#include "runtime/Files/Object/Object_Main.h"
#include "runtime/Files/Room/RoomHooks.h"
#include "runtime/Files/Run/RunPendingChanges.h"

namespace {

using namespace variable_test;

// The tests act on self_, an instance of object 0 with id 100001, which starts with no sprite and
// no path state. Several checks below begin from those defaults.
class VariableInstanceTest : public VariableWorld {};

// Float fields read back what was written, narrowed to float precision.
TEST_F(VariableInstanceTest, FloatFieldsReadBackNarrowedToFloat) {
  const char* names[] = {"x", "y", "xprevious", "yprevious", "xstart", "ystart", "friction", "gravity",
                         "gravity_direction", "image_speed", "image_xscale", "image_yscale",
                         "image_angle", "image_alpha", "image_index"};
  for (const char* name : names) {
    // 0.1 has no exact binary form, so its float and double values differ. A value such as 0.5
    // would read the same from both and prove nothing.
    ASSERT_TRUE(Set(name, 0.1)) << name;
    EXPECT_EQ(Number(name), double(0.1f)) << name;
    EXPECT_NE(Number(name), 0.1) << name;
  }
}

TEST_F(VariableInstanceTest, MotionWritesGoThroughTheCoupledSetters) {
  // Speed and direction are derived from the two components: 3 and 0 give speed 3 at angle 0.
  ASSERT_TRUE(Set("hspeed", 3));
  EXPECT_EQ(Number("speed"), 3);
  EXPECT_EQ(Number("direction"), 0);
  // y grows downwards, so a vspeed of -3 points up. Together with hspeed 3 that is 45 degrees.
  ASSERT_TRUE(Set("vspeed", -3));
  EXPECT_EQ(Number("direction"), 45);
  ASSERT_TRUE(Set("direction", 370));
  // The angle wraps, 370 to 10. It passes through float arithmetic, hence the tolerance.
  EXPECT_NEAR(Number("direction"), 10, 1e-4);
  ASSERT_TRUE(Set("speed", 0));
  EXPECT_EQ(Number("hspeed"), 0);
  EXPECT_EQ(Number("vspeed"), 0);
}

TEST_F(VariableInstanceTest, MovingLeavesTheBoxStaleAndTheEdgesFollow) {
  test_sprites::OpaqueAt(0, 8, 8, 1);
  ASSERT_TRUE(Set("sprite_index", 0));
  ASSERT_TRUE(Set("x", 50));
  // Moving does not compute the edges; reading them does. The sprite is 8 wide and x is 50, so the
  // edges are 50 and 58.
  EXPECT_EQ(Number("bbox_left"), 50);
  EXPECT_EQ(Number("bbox_right"), 58);
  ASSERT_TRUE(Set("y", 5));
  EXPECT_EQ(Number("bbox_top"), 5);
  EXPECT_EQ(Number("bbox_bottom"), 13);
}

// Alarms clamp their index to alarm 0 and truncate what is written.
TEST_F(VariableInstanceTest, AlarmIndexesClampAndValuesTruncate) {
  // Alarms 0 to 11 exist. 12, 100, -1 and a missing index fall to alarm 0, while 11 keeps its own.
  // Truncation goes towards zero: -3.7 becomes -3 and -0.5 becomes 0.
  struct Case {
    int32_t index;
    double written;
    int32_t alarm;
    int32_t stored;
  } cases[] = {
      {3, 2.9, 3, 2}, {-1, 5, 0, 5}, {12, 7, 0, 7}, {100, -0.5, 0, 0}, {kNoIndex, 9, 0, 9}, {11, -3.7, 11, -3},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(Set("alarm", c.written, c.index));
    EXPECT_EQ(self_->alarm[c.alarm], c.stored) << c.index;
    // The read uses the same unclamped index, so getter and setter have to clamp alike.
    EXPECT_EQ(Number("alarm", c.index), c.stored) << c.index;
  }
}

// Instance switches: narrowed, rounded, true unless 0 (so -1 is true and 0.5 is false).
TEST_F(VariableInstanceTest, InstanceSwitchesAreTrueUnlessTheyRoundToZero) {
  struct Case {
    double written;
    bool on;
  } cases[] = {{-1, true}, {0.5, false}, {0.6, true}, {1.5, true}, {0, false}, {-0.4, false}, {2, true}};
  for (const char* name : {"visible", "persistent", "solid"}) {
    for (const Case& c : cases) {
      ASSERT_TRUE(Set(name, c.written));
      EXPECT_EQ(Number(name), c.on ? 1 : 0) << name << " " << c.written;
    }
  }
}

TEST_F(VariableInstanceTest, ClearingSolidKeepsATrackedObjectsInstanceInTheIndex) {
  test_sprites::OpaqueAt(0, 8, 8, 1);
  ASSERT_TRUE(Set("sprite_index", 0));
  ASSERT_TRUE(Set("solid", 1));
  // The write only marks the box as stale. The flush that follows puts the instance into the
  // index, so without it the next check would read 0.
  EXPECT_TRUE(self_->instanceFlags & INSTANCE_BBOX_STALE);
  InstanceTree_FlushDirty();
  EXPECT_EQ(Number("in_collision_tree"), 1);
  // Clearing solid takes the instance out at once, with no flush between the write and the read.
  ASSERT_TRUE(Set("solid", 0));
  EXPECT_EQ(Number("in_collision_tree"), 0);

  // With the tracked flag the index has a second reason to hold the instance, so clearing solid
  // alone must not remove it.
  Object_Get(0)->flags |= OBJECT_FLAG_TRACKED;
  ASSERT_TRUE(Set("solid", 1));
  InstanceTree_FlushDirty();
  ASSERT_TRUE(Set("solid", 0));
  EXPECT_EQ(Number("in_collision_tree"), 1);
}

TEST_F(VariableInstanceTest, ANewDepthQueuesTheInstanceOnce) {
  // Writing the depth it already has is no change and must not queue the instance.
  ASSERT_TRUE(Set("depth", self_->depth));
  EXPECT_EQ(Variable_DepthChangedList().Count(), 0);
  ASSERT_TRUE(Set("depth", 10));
  // The instance is queued already, so the second change only updates the value and the list stays
  // at one entry.
  ASSERT_TRUE(Set("depth", -4));
  EXPECT_EQ(Variable_DepthChangedList().Count(), 1);
  EXPECT_EQ(Number("depth"), -4);
  // An instance that goes away leaves the list with it.
  Run_RemoveFromPendingLists(self_);
  // An entry left behind would point at an instance that is gone when the list is next worked
  // through.
  EXPECT_EQ(Variable_DepthChangedList().Count(), 0);
}

// Layers: an id that names no layer leaves the instance on no layer, reading -1.
TEST_F(VariableInstanceTest, LayerReadsOnlyALayerOfTheRoomThatScriptsMade) {
  // Only the addresses serve as layers. They are static because the hooks are lambdas without
  // captures and could not reach a local array.
  static int layers[2];  // 0: a script layer with id 7, 1: a depth layer with id 8
  g_VariableServices.findLayer = [](CRoom*, int32_t id) -> void* {
    return id == 7 ? &layers[0] : id == 8 ? &layers[1] : nullptr;
  };
  g_VariableServices.isDepthLayer = [](const void* layer) { return layer == &layers[1]; };
  RoomHooks saved = g_RoomHooks;
  g_RoomHooks.addInstanceToLayer = [](CRoom*, void*, CInstance* instance) {
    instance->instanceFlags |= INSTANCE_ON_LAYER;
  };
  g_RoomHooks.removeInstance = [](CRoom*, CInstance* instance) { instance->instanceFlags &= ~INSTANCE_ON_LAYER; };

  // The layer id is truncated: 7.9 finds layer 7, where rounding would ask for 8, the depth layer.
  ASSERT_TRUE(Set("layer", 7.9));
  EXPECT_EQ(self_->layerId, 7);
  EXPECT_EQ(Number("layer"), 7);
  // The layer exists and the instance goes onto it, but a depth layer is hidden from scripts, so
  // the read gives -1.
  ASSERT_TRUE(Set("layer", 8));
  EXPECT_EQ(Number("layer"), -1);
  ASSERT_TRUE(Set("layer", 99));
  // The field keeps the id that was asked for, so the getter cannot rely on layerId alone.
  EXPECT_EQ(self_->layerId, 99);
  EXPECT_FALSE(self_->instanceFlags & INSTANCE_ON_LAYER);
  EXPECT_EQ(Number("layer"), -1);
  g_RoomHooks = saved;
}

TEST_F(VariableInstanceTest, IdIsARefToTheInstance) {
  Value id = Get("id");
  EXPECT_EQ(RValue_Kind(&id.v), KIND_REF);
  // The upper half carries the bits of a NaN and the lower half the id, which is why reading i32
  // below yields 100001 directly.
  EXPECT_EQ(uint64_t(id.v.i64), 0x7FF8000000000000ull | 100001u);
  EXPECT_EQ(id.v.i32, 100001);
  // With a class name set, the object no longer counts as an instance and its id reads -1. The
  // name is cleared again before the next variable is read.
  self_->className = "Object";
  EXPECT_EQ(Number("id"), -1);
  self_->className = nullptr;
  EXPECT_EQ(Number("object_index"), 0);
}

TEST_F(VariableInstanceTest, SequenceLinks) {
  EXPECT_EQ(Kind("sequence_instance"), KIND_UNDEFINED);
  EXPECT_EQ(Number("in_sequence"), 0);
  struct Case {
    Value written;
    bool on;
  } cases[] = {{value_test::Number(0.5), false}, {value_test::Number(0.6), true},
               {value_test::Int32(0), false},    {value_test::Int32(2), true},
               {value_test::Bool(0), false}};
  for (const Case& c : cases) {
    ASSERT_TRUE(Set("drawn_by_sequence", c.written));
    EXPECT_EQ(Number("drawn_by_sequence"), c.on ? 1 : 0);
  }
}

// --- Sprite, image, path, timeline ----------------------------------------------------------------

TEST_F(VariableInstanceTest, SpriteSizesFollowTheScaleAndReadZeroWithoutASprite) {
  EXPECT_EQ(Number("sprite_width"), 0);
  // Sprite 2 is 16 by 8 with 5 frames and its origin at 4, 2. Each size below is one of these
  // times the scale of its axis.
  test_sprites::OpaqueAt(2, 16, 8, 5, 4, 2);
  ASSERT_TRUE(Set("sprite_index", 2.7));  // truncated
  EXPECT_EQ(Number("sprite_index"), 2);
  ASSERT_TRUE(Set("image_xscale", -2));
  ASSERT_TRUE(Set("image_yscale", 0.5));
  // 16 times -2 gives -32: a mirrored instance keeps the sign. The x offset does the same, 4 times
  // -2 gives -8.
  EXPECT_EQ(Number("sprite_width"), -32);
  EXPECT_EQ(Number("sprite_height"), 4);
  EXPECT_EQ(Number("sprite_xoffset"), -8);
  EXPECT_EQ(Number("sprite_yoffset"), 1);
  EXPECT_EQ(Number("image_number"), 5);
}

TEST_F(VariableInstanceTest, ImageSingleStopsOrRestartsTheAnimation) {
  ASSERT_TRUE(Set("image_index", 2));
  // -1 means "no single image": the speed becomes 1 and the current image stays.
  ASSERT_TRUE(Set("image_single", -1));
  EXPECT_EQ(Number("image_speed"), 1);
  EXPECT_EQ(Number("image_index"), 2);
  EXPECT_EQ(Number("image_single"), -1);
  // Any image number shows that frame and stops the animation, so index and speed change in one
  // write.
  ASSERT_TRUE(Set("image_single", 3));
  EXPECT_EQ(Number("image_index"), 3);
  EXPECT_EQ(Number("image_speed"), 0);
  EXPECT_EQ(Number("image_single"), 3);
  // The getter gives the image only while the speed equals 0. NaN is not equal to 0, so it counts
  // as running and reads -1.
  ASSERT_TRUE(Set("image_speed", std::nan("")));
  EXPECT_EQ(Number("image_single"), -1);
}

TEST_F(VariableInstanceTest, BlendAndAlphaKeepThePlainTransformFlag) {
  // The flag is brought up to date first, so the checks below see changes made by the setters and
  // not a value left from creation.
  self_->UpdateSimpleDrawFlag();
  ASSERT_TRUE(Set("image_blend", -1));  // negative reals wrap
  // -1 wraps to all 32 bits set. The plain flag goes with it, because only 0xFFFFFF counts as no
  // blend.
  EXPECT_EQ(self_->image_blend, 0xFFFFFFFFu);
  EXPECT_EQ(Number("image_blend"), 4294967295.0);
  EXPECT_FALSE(self_->instanceFlags & INSTANCE_PLAIN_TRANSFORM);
  ASSERT_TRUE(Set("image_blend", 0xFFFFFF));
  EXPECT_TRUE(self_->instanceFlags & INSTANCE_PLAIN_TRANSFORM);
  // The blend is plain again at this point, so it is the alpha alone that clears the flag.
  ASSERT_TRUE(Set("image_alpha", 0.5));
  EXPECT_FALSE(self_->instanceFlags & INSTANCE_PLAIN_TRANSFORM);
}

TEST_F(VariableInstanceTest, MaskIndexRoundsHalvesToEven) {
  // 2.5 gives 2 and 3.5 gives 4, so halves go to the even neighbour. -1 is stored as it is, not
  // clamped to 0.
  struct Case {
    double written;
    int32_t stored;
  } cases[] = {{2.5, 2}, {3.5, 4}, {2.6, 3}, {-1, -1}, {-0.5, 0}};
  for (const Case& c : cases) {
    ASSERT_TRUE(Set("mask_index", c.written));
    EXPECT_EQ(self_->mask_index, c.stored) << c.written;
  }
}

// Without a path state the getters give the "no path" values; the first write makes the state.
TEST_F(VariableInstanceTest, PathAndTimelineDefaultsBeforeAndAfterTheFirstWrite) {
  // The two columns differ in two rows: timeline_position goes from -1 to 0 and timeline_speed
  // from -1 to 1 once the state exists.
  struct Case {
    const char* name;
    double before;
    double after;
  } cases[] = {
      {"path_index", -1, -1},       {"path_position", 0, 0},     {"path_positionprevious", 0, 0},
      {"path_scale", 0, 0},         {"path_orientation", 0, 0},  {"path_endaction", 0, 0},
      {"timeline_index", -1, -1},   {"timeline_position", -1, 0}, {"timeline_speed", -1, 1},
  };
  for (const Case& c : cases) EXPECT_EQ(Number(c.name), c.before) << c.name;
  // path_speed is not in the table, so it creates the shared state without touching a value that
  // is compared afterwards.
  ASSERT_TRUE(Set("path_speed", 4));
  EXPECT_EQ(Number("path_speed"), 4);
  for (const Case& c : cases) EXPECT_EQ(Number(c.name), c.after) << c.name;
}

TEST_F(VariableInstanceTest, PathAndTimelineWrites) {
  // Positions are clamped to 0 .. 1, so 1.5 reads 1 and -2 reads 0. The end action and timeline
  // index round, 2.5 to 2 and 3.5 to 4, while the timeline position keeps its fraction.
  struct Case {
    const char* name;
    double written;
    double read;
  } cases[] = {
      {"path_position", 1.5, 1},          {"path_position", -2, 0},        {"path_positionprevious", 3, 1},
      {"path_scale", 0.1, double(0.1f)}, {"path_orientation", 90, 90},    {"path_endaction", 2.5, 2},
      {"timeline_index", 3.5, 4},         {"timeline_position", 7.25, 7.25}, {"timeline_speed", 0.5, 0.5},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(Set(c.name, c.written));
    EXPECT_EQ(Number(c.name), c.read) << c.name << " " << c.written;
  }
}

// Timeline switches: the rounded number must be 1 or more.
TEST_F(VariableInstanceTest, TimelineSwitchesNeedARoundedOne) {
  // -1 is off here, though it is on for visible, persistent and solid: the test is "1 or more",
  // not "other than 0". 0.5 rounds to 0 and stays off.
  struct Case {
    double written;
    bool on;
  } cases[] = {{0.5, false}, {0.6, true}, {-1, false}, {1.5, true}, {2.5, true}};
  for (const char* name : {"timeline_running", "timeline_loop"}) {
    for (const Case& c : cases) {
      ASSERT_TRUE(Set(name, c.written));
      EXPECT_EQ(Number(name), c.on ? 1 : 0) << name << " " << c.written;
    }
  }
}

// A value without a number is reported by the number conversion and stores 0.
TEST_F(VariableInstanceTest, AValueWithoutANumberIsReported) {
  ErrorCapture errors;
  Value array;
  RValue_FreeIfRef(&array.v);
  array.v.arr = Array_CreateEmpty();
  array.v.kind = KIND_ARRAY;
  Set("x", array);
  // Exactly one report: the value must not be converted a second time during the write.
  EXPECT_EQ(errors.Count(), 1u);
}

// --- Physics in a room without a world ---------------------------------------------------------------

TEST_F(VariableInstanceTest, PhysicsVariablesOfAnInstanceWithoutABody) {
  ErrorCapture errors;
  // Reading is not refused without a body: each of these gives undefined.
  for (const char* name : {"phy_rotation", "phy_mass", "phy_speed_x", "phy_sleeping"}) {
    EXPECT_EQ(Kind(name), KIND_UNDEFINED) << name;
  }
  // The two refusals differ: rotation names the object that has no physics, while the speed write
  // complains about the room.
  EXPECT_FALSE(Set("phy_rotation", 1));
  EXPECT_EQ(errors.Last(),
            "Can not set the physics property for object \"obj_test\", as physics have not been "
            "enabled for this object.");
  EXPECT_FALSE(Set("phy_speed_x", 1));
  EXPECT_EQ(errors.Last(), "Can not set any physics properties as physics has not been in this room.");
  Value out;
  // The getter is called directly to pass the index -1 and see its own result. It fails and puts
  // the index in the message.
  EXPECT_FALSE(Variable_GetBuiltIn(self_, Id("phy_collision_x"), -1, &out));
  EXPECT_EQ(errors.Last(), "Invalid index passed to phy_collision_x -1");
}

}  // namespace
