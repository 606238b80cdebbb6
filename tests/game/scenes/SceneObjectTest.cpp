// The scene background object on the default data: its reset values, its one instance whatever
// creates it, the camera height each room starts from, and the surfaces freed at Room End.
#include <gtest/gtest.h>

#include "tests/game/scenes/SceneTestSupport.h"

namespace game_test {
namespace {

using SceneObject = SceneRun;

// No room is entered here, so the fields are read as the fixture's start leaves them. A wrong
// value fails its own row and the loop goes on to the next field.
TEST_F(SceneObject, ResetGivesEveryFieldItsValue) {
  struct Case {
    const char* field;
    double value;
  } cases[] = {
      {"ext_bg", 251},          {"ext_bg_enabled", 0},     {"bg_pan_enabled", 1},   {"bg_focus_player_mult", 0.75},
      {"bg_logo_shake_def", 50}, {"surf_bg", -1},          {"atk_bright", 1},       {"atk_bright_dest", 1},
      {"atk_bright_spd", 0.025}, {"buf_alpha_def", -1},    {"buf_alpha", -1},       {"buf_alpha_dest", -1},
      {"buf_alpha_spd", 0.05},   {"prt_dir", 1},           {"prt_xmin", 0},         {"prt_alpha_spd", 0.05},
      {"prt_count", 16},         {"hfx_count_max", 80},    {"hfx_count", 80},       {"hfx_dur", 30},
      {"hfx_tween", -1},         {"shard_trail_count", 8}, {"shard_zoom", 1},       {"victory_spoils_yshift", -40},
      {"mist_rate", 1},          {"atk_shake_dur", 0},     {"fg_at_layer", 0},      {"layers", 9},
      {"parallax_speed", 1},
  };
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(Real(c.field), c.value) << c.field;

  struct ArrayCase {
    const char* field;
    int32_t length;
    double filledWith;
  } arrays[] = {
      {"prt_x", 16, 0},       {"prt_a", 16, 0},           {"hfx_xstart", 80, 0}, {"hfx_yend", 80, 0},
      {"shard_x", 32, 0},     {"shard_trail_cur", 32, 0}, {"shard_z", 32, -1},   {"bg_logo_frame", 5, 0},
      {"surf_layer", 2, -1},  {"surf_layer_redraw_cooldown", 2, 0},              {"parallax_time", 10, 0},
  };
  for (const ArrayCase& a : arrays) {
    // The length is asserted before any element is read: a shorter array ends the test here
    // instead of letting the loop below index past its end.
    ASSERT_EQ(ArrayLength(Get(a.field)), a.length) << a.field;
    for (int32_t i = 0; i < a.length; ++i) EXPECT_EQ(At(a.field, i).Real(), a.filledWith) << a.field << "[" << i << "]";
  }
  const double waits[] = {0, 75, 140, 165, 100};
  for (int32_t i = 0; i < 5; ++i) EXPECT_EQ(At("bg_logo_wait", i).Real(), waits[i]);
  // Entry 5 alone is 128; the other eight are 256.
  for (int32_t i = 0; i < 9; ++i) EXPECT_EQ(At("parallax_size", i).Real(), i == 5 ? 128 : 256);
}

TEST_F(SceneObject, RepeatedCreatorsLeaveOneInstance) {
  CInstance* first = Bg();
  CallScript(ksl_Script_define_globals, {});
  CallScript(ksl_Script_define_globals, {});
  run->Frames(3);
  ASSERT_EQ(run->Instances(kObjBg).size(), 1u);
  // Comparing the pointer shows that the first instance itself survived both calls; the count
  // alone would also pass if a new one had replaced it.
  EXPECT_EQ(run->Instances(kObjBg).front(), first);
  EXPECT_EQ(first->depth, 10);
}

// The 7 in `before` equals none of the starting heights, so a 7 read back means the room start
// left the camera alone. That happens with tutorial 1 in rooms 5 and 4, while room 1 still goes to
// -500; with tutorial 2, room 5 goes to 0 again.
TEST_F(SceneObject, EachRoomStartsTheCameraAtItsHeight) {
  struct Case {
    double tutorial;
    int32_t room;
    double before;
    double yreal;
  } cases[] = {
      {0, 1, 7, -500}, {0, 5, 7, 0}, {0, 4, 7, -90}, {0, 2, 7, -90}, {0, 8, 7, -90},
      {1, 1, 7, -500}, {1, 5, 7, 7}, {1, 4, 7, 7},   {2, 5, 7, 0},   {3, 3, 7, -90},
  };
  for (const Case& c : cases) {
    run->SetGlobal("g_tutorial_progression", c.tutorial);
    Set("bg_yreal", c.before);
    // Set away from 1 before the room is entered, so the check below proves a reset, also in the
    // rows where the height is kept.
    Set("atk_bright", 0.2);
    Enter(c.room);
    EXPECT_EQ(Real("bg_yreal"), c.yreal) << "tutorial " << c.tutorial << " room " << c.room;
    EXPECT_EQ(Real("atk_bright"), 1) << "room " << c.room;
  }
}

TEST_F(SceneObject, RoomEndFreesTheSurfacesAndRoomStartForgetsThem) {
  // Room End with no surface ever made frees nothing and reports nothing.
  Enter(4);
  const ksl::Value made = CallBuiltin("surface_create", {32, 32});
  // Without a live surface at this point, the check that it is gone after the room change would
  // prove nothing.
  ASSERT_TRUE(CallBuiltin("surface_exists", {made}).Truth());
  // `made` keeps the handle too, so the surface can still be asked for once `surf_bg` is back at
  // -1.
  Set("surf_bg", made);
  Enter(5);
  EXPECT_FALSE(CallBuiltin("surface_exists", {made}).Truth());
  EXPECT_EQ(Real("surf_bg"), -1);
  EXPECT_EQ(At("surf_layer", 0).Real(), -1);
  EXPECT_EQ(run->ConsoleText().find("can not be freed"), std::string::npos);
}

}  // namespace
}  // namespace game_test
