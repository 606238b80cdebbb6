// Room, legacy background and view variables of the current room.
#include "VariableTestSupport.h"
#include "runtime/Files/Room/RoomHooks.h"
#include "runtime/Files/Run/FrameTick.h"
#include "runtime/Files/Runner/DataFileHeader.h"

namespace {

using namespace variable_test;

// Writes go through the variable table by name, and the results are checked both by reading back
// and in the fields of the current room. The tables of cases pin how each setting turns a double
// into what it stores: rounded, cut to a flag at 0.5, narrowed to float or kept whole. Where a
// value comes from outside the room, a test installs a small function in g_VariableServices or
// g_RoomHooks and looks for its answer. TearDown resets the globals that these writes touch, since
// they outlive the fixture.
class VariableRoomTest : public VariableWorld {
 protected:
  void TearDown() override {
    g_PendingRoom = kRoomChangeNone;
    LayoutGeneration2 = false;
    g_GameSpeed = GameSpeed{};
    VariableWorld::TearDown();
  }
  CRoom* Room() { return Run_CurrentRoom; }
};

// Writing room asks for a change at the end of the frame; the index rounds halves to even.
TEST_F(VariableRoomTest, WritingRoomRequestsARoomChange) {
  // 2.5 and 3.5 together single out the rounding rule: half up would give 3 and 4, truncation 2
  // and 3, and half to even gives 2 and 4.
  struct Case {
    double written;
    int32_t requested;
  } cases[] = {{2.5, 2}, {2.6, 3}, {3.5, 4}, {0, 0}};
  for (const Case& c : cases) {
    ASSERT_TRUE(Set("room", c.written));
    EXPECT_EQ(g_PendingRoom, c.requested) << c.written;
  }
  // Static, so that the lambda below can store into them without a capture.
  static int32_t s_room, s_kind;
  g_VariableServices.roomGoto = [](int32_t room, int32_t kind) {
    s_room = room;
    s_kind = kind;
  };
  // The read takes its answer from this service and not from the index just written: 1 is
  // requested, 5 is read.
  g_VariableServices.currentRoomIndex = [] { return 5; };
  ASSERT_TRUE(Set("room", 1.4));
  EXPECT_EQ(s_room, 1);
  EXPECT_EQ(s_kind, 0);
  EXPECT_EQ(Number("room"), 5);
}

TEST_F(VariableRoomTest, TheRoomOrderEndsComeFromTheRoomTable) {
  // With no service installed, both ends read as -1.
  EXPECT_EQ(Number("room_first"), -1);
  EXPECT_EQ(Number("room_last"), -1);
  g_VariableServices.firstRoom = [] { return 2; };
  g_VariableServices.lastRoom = [] { return 9; };
  EXPECT_EQ(Number("room_first"), 2);
  EXPECT_EQ(Number("room_last"), 9);
}

TEST_F(VariableRoomTest, RoomSettings) {
  // Sizes and colours round halves to even: 800.5 gives 800, 601.5 gives 602 and 255.5 gives 256.
  // Flags are true above 0.5, so 0.5 reads 0, while 2.5 reads 1 and not 2.
  struct Case {
    const char* name;
    double written;
    double read;
  } cases[] = {
      {"room_width", 800.5, 800},      {"room_height", 601.5, 602},    {"room_persistent", 0.5, 0},
      {"room_persistent", 0.6, 1},     {"background_color", 255.5, 256}, {"background_showcolor", 0.4, 0},
      {"background_showcolour", 1, 1}, {"view_enabled", 2.5, 1},         {"view_enabled", 0.5, 0},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(Set(c.name, c.written));
    EXPECT_EQ(Number(c.name), c.read) << c.name << " " << c.written;
  }
  // The rows share one room, so the fields hold whatever the last row for each name wrote.
  EXPECT_EQ(Room()->width, 800);
  EXPECT_TRUE(Room()->viewsEnabled == false);
}

TEST_F(VariableRoomTest, TheCaptionIsACopyAndANumberClearsIt) {
  EXPECT_EQ(Text("room_caption"), "");
  // The temporary value ends with this statement, so the caption read next has to stand without
  // it.
  ASSERT_TRUE(Set("room_caption", value_test::String("Dungeon")));
  EXPECT_EQ(Text("room_caption"), "Dungeon");
  ASSERT_TRUE(Set("room_caption", 3));
  // The cleared caption is a null pointer in the room, but a read still yields a string, the empty
  // one.
  EXPECT_EQ(Room()->caption, nullptr);
  EXPECT_EQ(Text("room_caption"), "");
}

TEST_F(VariableRoomTest, RoomSpeedRoundsTheCheckAndTruncatesTheSpeed) {
  ErrorCapture errors;
  // 0.4 rounds to 0 and is refused, and the room keeps its speed of 30.
  EXPECT_FALSE(Set("room_speed", 0.4));
  EXPECT_EQ(errors.Last(), "Trying to set the room speed to a value <= 0.");
  EXPECT_EQ(Number("room_speed"), 30);
  // The check and the store convert differently: 0.6 rounds to 1 and passes, then truncates to 0,
  // and 60.9 is stored as 60 although it rounds to 61.
  struct Case {
    double written;
    int32_t stored;
  } cases[] = {{0.6, 0}, {60.9, 60}, {30, 30}};
  for (const Case& c : cases) {
    ASSERT_TRUE(Set("room_speed", c.written));
    EXPECT_EQ(Room()->speed, c.stored) << c.written;
  }
  EXPECT_EQ(errors.Count(), 1u);
}

TEST_F(VariableRoomTest, WithTimeSourceTimingRoomSpeedIsTheGameSpeed) {
  // This flag moves room_speed from the room's integer field to g_GameSpeed.fps, which keeps the
  // fraction; the room's own speed stays at 30.
  LayoutGeneration2 = true;
  ASSERT_TRUE(Set("room_speed", 45.5));
  EXPECT_EQ(g_GameSpeed.fps, 45.5);
  EXPECT_EQ(Number("room_speed"), 45.5);
  EXPECT_EQ(Room()->speed, 30);
}

// Slots are addressed by index, clamped to slot 0 outside 0..7.
TEST_F(VariableRoomTest, BackgroundAndViewSlotsClampTheirIndex) {
  for (int32_t index : {8, -1, 100, kNoIndex}) {
    ASSERT_TRUE(Set("background_visible", 1, index));
    EXPECT_TRUE(Room()->backgrounds[0]->visible) << index;
    // Writing 0 to slot 0 and reading through the bad index proves the clamp for reads too, and
    // resets the slot for the next round.
    ASSERT_TRUE(Set("background_visible", 0, 0));
    EXPECT_EQ(Number("background_visible", index), 0);
  }
  // 7 is the last slot, and 12.25 is exact in a float. Slot 6 still reads 0, so neighbouring slots
  // are separate.
  ASSERT_TRUE(Set("view_xview", 12.25, 7));
  EXPECT_EQ(Room()->views[7]->viewX, 12.25f);
  EXPECT_EQ(Number("view_xview", 7), 12.25);
  EXPECT_EQ(Number("view_xview", 6), 0);
}

TEST_F(VariableRoomTest, SlotSettingsRoundOrNarrow) {
  // background_x narrows to float, so 0.1 comes back as double(0.1f). The view's place and size in
  // the room keep fractions (320.5), while port values round to even: 10.5 gives 10 and 11.5 gives
  // 12.
  struct Case {
    const char* name;
    double written;
    double read;
  } cases[] = {
      {"background_x", 0.1, double(0.1f)}, {"background_index", 2.5, 2},  {"background_htiled", 0.5, 0},
      {"background_vtiled", 1, 1},         {"background_foreground", 3, 1}, {"background_xscale", 2, 2},
      {"background_hspeed", -1.5, -1.5},   {"background_blend", 255.5, 256}, {"background_alpha", 0.5, 0.5},
      {"view_visible", 0.6, 1},            {"view_wview", 320.5, 320.5},   {"view_xport", 10.5, 10},
      {"view_hport", 11.5, 12},            {"view_angle", 45.5, 45.5},     {"view_hborder", 32.5, 32},
      {"view_vspeed", -1, -1},             {"view_object", 4.5, 4},        {"view_surface_id", 3, 3},
      {"view_camera", 2.5, 2},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(Set(c.name, c.written, 3));
    EXPECT_EQ(Number(c.name, 3), c.read) << c.name << " " << c.written;
  }
}

TEST_F(VariableRoomTest, BackgroundSizesComeFromTheAsset) {
  EXPECT_EQ(Number("background_width"), 0);
  // Saved and put back here because the fixture's TearDown does not reset g_RoomHooks.
  RoomHooks saved = g_RoomHooks;
  g_RoomHooks.backgroundSize = [](int32_t index, int32_t* w, int32_t* h) {
    // Refusing other indices leaves the outputs alone, and such a slot's size reads 0, as slot 1
    // shows below.
    if (index != 4) return false;
    *w = 256;
    *h = 128;
    return true;
  };
  ASSERT_TRUE(Set("background_index", 4, 2));
  EXPECT_EQ(Number("background_width", 2), 256);
  EXPECT_EQ(Number("background_height", 2), 128);
  EXPECT_EQ(Number("background_width", 1), 0);
  g_RoomHooks = saved;
}

// Without a room: -1 reads, "" caption, view_camera 0, and writes change nothing.
TEST_F(VariableRoomTest, WithoutARoomReadsAreNoneAndWritesDoNothing) {
  CRoom* room = Run_CurrentRoom;
  const int32_t width = room->width, speed = room->speed;
  Run_CurrentRoom = nullptr;
  for (const char* name : {"room_width", "room_persistent", "background_x", "background_color",
                           "view_xview", "view_enabled"}) {
    EXPECT_EQ(Number(name), -1) << name;
    // The write reports success though there is nothing to change, so a missing room is not an
    // error to the caller.
    EXPECT_TRUE(Set(name, 5)) << name;
  }
  EXPECT_EQ(Number("view_current"), -1);
  EXPECT_EQ(Number("instance_count"), -1);
  EXPECT_EQ(Number("view_camera"), 0);
  EXPECT_EQ(Number("background_width"), 0);
  EXPECT_EQ(Text("room_caption"), "");
  EXPECT_TRUE(Set("room_caption", value_test::String("x")));
  EXPECT_TRUE(Set("room_speed", 50));
  // Needed before the checks and for TearDown too, which finds the instances to delete through the
  // current room.
  Run_CurrentRoom = room;
  EXPECT_EQ(room->width, width);
  EXPECT_EQ(room->speed, speed);
  EXPECT_EQ(room->caption, nullptr);
}

}  // namespace
