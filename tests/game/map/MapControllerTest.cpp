// The map controller's creation: the zone's parameters and layers, the hero's icons (never
// doubled), the tutorial's tip, the camera's scroll mode, and what its destruction frees.
#include "tests/game/map/FloorTestSupport.h"

namespace floor_test {
namespace {

// Builds map controllers from a chosen setup and checks what their creation sets and what their
// destruction frees. The tests get their controller from Fresh, which discards the room's own one
// and makes another, so the expectations describe a single creation. The test for an unknown zone
// then swaps in a second controller by hand, to see which values outlive the first. Results are
// read from globals, from the controller's variables and from the engine's layer and tilemap
// functions. Calls and debug lines are counted from the last Mark.
class MapController : public FloorRun {
 protected:
  // A fresh controller in the map room for the setup; the mark is set just before it is made.
  CInstance* Fresh(const FloorSetup& setup) {
    // The first Enter brings the room and its own controller; that controller must be gone before
    // another is made, or two would exist at once.
    Enter(setup);
    CallBuiltin("instance_destroy", {kObjMap});
    Enter(setup);  // the room's own controller may have mended the zone
    Mark();
    Call("instance_create", {0, 0, kObjMap});
    return Controller();
  }
  // The field holds a layer's id, so the depth comes from the engine's live layer and not from a
  // number the controller stored.
  double LayerDepth(CInstance* c, const char* field) {
    return CallBuiltin("layer_get_depth", {run->Variable(c, field)}).Real();
  }
  // The indices stay in instance order and repeats are kept, so comparing the whole list catches a
  // doubled icon as well as a wrong one.
  std::vector<double> Icons() {
    std::vector<double> out;
    for (CInstance* icon : run->Instances(kObjStatusEffect)) out.push_back(run->Variable(icon, "index").Real());
    return out;
  }
};

TEST_F(MapController, EachZoneSetsItsTileSetColourLayersAndRooms) {
  struct Case {
    int32_t zone;
    bool challenge;
    // Colours are packed as red + green * 256 + blue * 65536: zone 0's 48 + 29 * 256 + 25 * 65536
    // is red 48, green 29, blue 25. Zone 2 has no third term, so its blue is 0.
    double tileset, colour, wall, spacing, width, height;
  } cases[] = {
      {0, false, 1, 48 + 29 * 256 + 25 * 65536, 70, 0, 3, 3},   {1, false, 7, 14 + 82 * 256 + 183 * 65536, 200, 1, 4, 4},
      {2, false, 0, 255 + 119 * 256, 200, 0, 4, 4},             {3, false, 5, 21 + 18 * 256 + 55 * 65536, 70, 0, 3, 3},
      {4, true, 2, 23 + 5 * 256 + 37 * 65536, 70, 0, 5, 6},     {5, true, 3, 23 + 5 * 256 + 37 * 65536, 70, 0, 5, 6},
  };
  for (const Case& k : cases) {
    FloorSetup setup;
    setup.zone = k.zone;
    setup.challenge = k.challenge;
    CInstance* c = Fresh(setup);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(run->Global("g_current_tileset").Real(), k.tileset) << k.zone;
    EXPECT_EQ(run->Global("g_room_spacing").Real(), k.spacing) << k.zone;
    EXPECT_EQ(run->Global("g_min_room_width").Real(), k.width) << k.zone;
    EXPECT_EQ(run->Global("g_min_room_height").Real(), k.height) << k.zone;
    EXPECT_EQ(LayerDepth(c, "floor_layer"), 150);
    EXPECT_EQ(LayerDepth(c, "deep_floor_layer"), 180);
    EXPECT_EQ(LayerDepth(c, "wall_layer"), k.wall) << k.zone;
    const Value background = CallBuiltin("layer_background_get_id", {CallBuiltin("layer_get_id", {"Background"})});
    EXPECT_EQ(CallBuiltin("layer_background_get_blend", {background}).Real(), k.colour) << k.zone;
    // The global and the wall tilemap are checked apart, since setting the number alone would not
    // change the tiles drawn.
    EXPECT_EQ(CallBuiltin("tilemap_get_tileset", {run->Global("g_wall_tilemap")}).Real(), k.tileset);
    EXPECT_EQ(CallBuiltin("tilemap_get_width", {run->Global("g_floor_tilemap")}).Real(), 80);
    EXPECT_EQ(CallBuiltin("tilemap_get_height", {run->Global("g_deep_floor_tilemap")}).Real(), 67);
  }
}

// Zone 2 runs first because its values are distinctive: rooms at least 4 wide where zone 0 has 3,
// and walls at depth 200 where zone 0 has 70.
TEST_F(MapController, AZoneOffTheTableKeepsThePreviousZonesValues) {
  FloorSetup setup;
  setup.zone = 2;
  Fresh(setup);
  // Read while the first controller lives and used again after its destruction: the Background
  // layer outlasts the controller, and so does its blend.
  const Value background = CallBuiltin("layer_background_get_id", {CallBuiltin("layer_get_id", {"Background"})});
  CallBuiltin("instance_destroy", {kObjMap});
  run->SetGlobal("g_current_zone", 9);
  Mark();
  Call("instance_create", {0, 0, kObjMap});
  CInstance* c = Controller();
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(run->Global("g_current_zone").Real(), 9) << "the zone is left as it is";
  EXPECT_EQ(run->Global("g_current_tileset").Real(), 0) << "the lava's tile set stays";
  EXPECT_EQ(run->Global("g_min_room_width").Real(), 4);
  EXPECT_EQ(CallBuiltin("tilemap_get_tileset", {run->Global("g_wall_tilemap")}).Real(), 0);
  EXPECT_EQ(CallBuiltin("layer_background_get_blend", {background}).Real(), 255 + 119 * 256);
  // Unlike the globals, the wall depth is not carried over: zone 2 had 200, and the new
  // controller's layer lies at 70.
  EXPECT_EQ(LayerDepth(c, "wall_layer"), 70);
  EXPECT_EQ(DebugLines("the zone's values are kept").size(), 1u);
}

// The class icon comes first and the chapter's item icon second: class 1 has 29 alone in chapter
// 2, and 29 then 15 in chapter 3. A challenge run in chapter 3 gives class 3 only its 31.
TEST_F(MapController, TheHerosIconsByClassChapterAndModeAreNeverDoubled) {
  struct Case {
    int32_t hero;
    double chapter;
    bool challenge;
    std::vector<double> icons;
    bool ember, drop, shield;
  } cases[] = {
      {0, 3, false, {}, false, false, false},      {0, 3, true, {32}, false, false, false},
      {0, 4, false, {32}, false, false, false},    {2, 3, false, {30, 14}, false, true, false},
      {3, 3, true, {31}, false, false, false},     {3, 3, false, {31, 13}, true, false, false},
      {1, 3, false, {29, 15}, false, false, true}, {1, 2, false, {29}, false, false, false},
  };
  for (const Case& k : cases) {
    FloorSetup setup;
    setup.hero = k.hero;
    setup.challenge = k.challenge;
    setup.floor = k.challenge ? 4 : 1;  // chapter 3 in a challenge run
    setup.progression = ChapterProgression(int32_t(k.chapter));
    // The second pass repeats the same setup, so icons left from the first would show as a longer
    // list.
    for (int32_t twice = 0; twice < 2; ++twice) {
      Fresh(setup);
      EXPECT_EQ(Icons(), k.icons) << "class " << k.hero << " chapter " << k.chapter << " challenge " << k.challenge;
    }
    // The kind is tested first because this global need not hold an array; && then skips the
    // element read. The other two are read as arrays directly.
    EXPECT_EQ(run->Global("ember_of_destruction").Kind() == KIND_ARRAY &&
                  game_test::ArrayAt(run->Global("ember_of_destruction"), 0).Truth(),
              k.ember);
    EXPECT_EQ(game_test::ArrayAt(run->Global("drop_of_nourishment"), 0).Truth(), k.drop);
    EXPECT_EQ(game_test::ArrayAt(run->Global("shield_of_courage"), 0).Truth(), k.shield);
  }
}

// The tip needs both the tutorial switch and the first chapter: progression 1000 with the switch
// on gives none, nor does progression 0 with it off. Scroll mode is 0 with the gamepad and 1
// without.
TEST_F(MapController, TheTutorialTipOnlyInTheFirstChapterAndTheGamepadsScrollMode) {
  struct Case {
    double progression;
    bool tutorial, gamepad;
    size_t tips;
    double scroll;
  } cases[] = {{0, true, false, 1, 1}, {1000, true, true, 0, 0}, {0, false, false, 0, 1}};
  // The replacements must be in place before Fresh, because the calls are made during the
  // controller's creation.
  run->LogInsteadOf<"show_tooltip">();  // what the controller asks of the bubble
  run->LogInsteadOf<"create_bottom_bar_btn">();
  for (const Case& k : cases) {
    FloorSetup setup;
    setup.progression = k.progression;
    run->SetGlobal("g_map_tutorial", k.tutorial);
    run->SetGlobal("g_gamepad_mode_enabled", k.gamepad);
    CInstance* c = Fresh(setup);
    const std::vector<std::string> tips = Logged({"show_tooltip"});
    EXPECT_EQ(tips.size(), k.tips) << k.progression;
    if (!tips.empty()) {
      // Position 0 means the logged call starts with this text; whatever follows it is left
      // unchecked.
      EXPECT_EQ(tips[0].find("show_tooltip(\"Click a room next to you to move."), 0u) << tips[0];  // text 940
    }
    EXPECT_EQ(run->Variable(c, "camera_scroll_mode").Real(), k.scroll);
    EXPECT_EQ(Logged({"create_bottom_bar_btn"}),
              (std::vector<std::string>{"create_bottom_bar_btn(120)", "create_bottom_bar_btn(121)",
                                        "create_bottom_bar_btn(134)", "create_bottom_bar_btn(155)",
                                        "create_bottom_bar_btn(173)", "create_bottom_bar_btn(185)"}));
  }
}

TEST_F(MapController, ItsDestructionFreesItsLayersAndTilemaps) {
  CInstance* c = Fresh({});
  // The ids are copied out now because the controller's variables cannot be read once it is
  // destroyed.
  const Value layers[] = {run->Variable(c, "floor_layer"), run->Variable(c, "deep_floor_layer"), run->Variable(c, "wall_layer")};
  EXPECT_TRUE(run->Variable(c, "GUI").Kind() == KIND_ARRAY);
  EXPECT_EQ(run->Variable(c, "generate_countdown_def").Real(), 60);
  EXPECT_EQ(run->Variable(c, "depth").Real(), 100);
  EXPECT_TRUE(CallBuiltin("variable_global_get", {"g_taken_positions"}).Real() >= 0);
  CallBuiltin("instance_destroy", {kObjMap});
  for (const Value& layer : layers) EXPECT_FALSE(CallBuiltin("layer_exists", {layer}).Truth());
  EXPECT_TRUE(run->ScriptErrors().empty());
}

}  // namespace
}  // namespace floor_test
