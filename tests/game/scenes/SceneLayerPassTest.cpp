// The scene layer pass on the default data: which scene each room, zone, opponent and tutorial
// step gets, which layers each pass draws, the battle frame as the draw recorder sees it, and the
// staggered refresh of the two layer caches.
#include <gtest/gtest.h>

#include <string>

#include "tests/game/scenes/SceneTestSupport.h"

namespace game_test {
namespace {

constexpr int32_t kObjSoundTest = 67;
constexpr int32_t kZoneBackdropCaves = 604;
constexpr int32_t kSceneCaves = 251;
constexpr int32_t kSceneCorruption = 984;

class SceneLayerPass : public SceneRun {
 protected:
  // The frames of the scene sprite drawn since the mark, in order.
  std::vector<int32_t> LayersDrawn(int32_t sprite, const char* call = "draw_sprite") const {
    std::vector<int32_t> layers;
    for (const RecordedDraw& d : DrawsSinceMark()) {
      if (d.record.sprite == sprite && std::string(d.record.call) == call) layers.push_back(d.record.frame);
    }
    return layers;
  }
  int32_t SpriteNamed(const char* name) { return CallBuiltin("asset_get_index", {name}).Int(); }
};

TEST_F(SceneLayerPass, SceneFollowsRoomZoneOpponentAndTutorial) {
  struct Case {
    int32_t room;
    double zone;
    const char* opponent;
    double tutorial;
    double finale;
    double preset;      // ext_bg written after the room starts (-1: none)
    bool soundTest;
    double ext_bg;
    bool enabled;
  } cases[] = {
      {4, 0, "goblin", 0, 0, -1, false, 251, true},
      {4, 3, "goblin", 0, 0, -1, false, 953, true},
      {5, 5, "goblin", 0, 0, -1, false, 984, true},
      {6, 1, "goblin", 0, 0, -1, false, 127, true},
      {4, 7, "goblin", 0, 0, -1, false, 251, false},       // an unknown zone: no scene
      {4, 2, "necromancer", 0, 0, -1, false, 319, true},   // the boss lair
      {4, 2, "greed", 0, 1, -1, false, 915, true},         // the finale
      {4, 2, "greed", 2, 0, -1, false, 1067, true},        // the tutorial wins over the boss
      {3, 9, "goblin", 3, 0, -1, false, 1067, true},       // the tutorial in any room
      {1, 0, "goblin", 0, 0, -1, false, 1067, true},       // the main menu
      {1, 4, "goblin", 0, 0, 127, true, 127, true},        // the sound test's own scene
      {8, 9, "goblin", 0, 0, -1, false, 1067, true},       // the credits
      {0, 4, "goblin", 0, 0, 25, false, 25, true},         // the title sequence's choice
      {2, 1, "goblin", 0, 0, 167, true, 167, true},        // the town with the sound test open
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("room " + std::to_string(c.room) + " zone " + std::to_string(c.zone) + " " + c.opponent);
    Enter(c.room);
    run->SetGlobal("boss_slain", true);  // the run-end summary shows its scene (a battle's start clears it)
    SetFight(c.zone, c.opponent);
    run->SetGlobal("g_tutorial_progression", c.tutorial);
    run->SetGlobal("finale_progression", c.finale);
    if (c.preset >= 0) Set("ext_bg", c.preset);
    for (CInstance* s : run->Instances(kObjSoundTest)) CallBuiltin("instance_destroy", {s->id});
    if (c.soundTest) {
      // The open sound test shows its own track's backdrop over whatever the room would.
      CInstance* soundTest = Make(kObjSoundTest);
      Set(soundTest, "destroying", false);
      const double backdrops[] = {251, 127, 1043, 953, 167, 984};
      for (int32_t i = 0; i < 6; ++i) {
        if (backdrops[i] != c.ext_bg) continue;
        for (const char* field : {"bg_cur", "bg_def", "bg_next_song"}) Set(soundTest, field, i + 1);
      }
    }
    // The credits show the scene from their first entry on, the logo's, 0.5 s in.
    run->Frames(c.room == 8 ? 40 : 1);
    EXPECT_EQ(Real("ext_bg"), c.ext_bg);
    EXPECT_EQ(Get("ext_bg_enabled").Truth(), c.enabled);
  }
  for (CInstance* s : run->Instances(kObjSoundTest)) CallBuiltin("instance_destroy", {s->id});
  run->SetGlobal("g_tutorial_progression", 0);
}

TEST_F(SceneLayerPass, BattleFrameDrawsBackLayersWithPropsAndDarkensTheFrontOnes) {
  Enter(4);
  SetFight(0, "goblin");
  ksl::Value props = run->Global("g_bg_object");
  CallBuiltin("ds_list_add", {props, 1});
  CallBuiltin("ds_list_add", {props, 3});
  Set("atk_bright", 0.6);
  Set("atk_bright_dest", 0.6);
  Mark();
  run->Frames(1);
  EXPECT_TRUE(Get("fg_mode").Truth());
  const double x = Real("bg_x");
  const double y = Real("bg_y");
  EXPECT_EQ(LayersDrawn(kZoneBackdropCaves), std::vector<int32_t>{0});
  ASSERT_EQ(LayersDrawn(kSceneCaves), (std::vector<int32_t>{0, 1, 2}));
  const int32_t propSprite = SpriteNamed("spr_bg_objects_0");
  ASSERT_GE(propSprite, 0);
  EXPECT_EQ(LayersDrawn(propSprite), (std::vector<int32_t>{1, 3}));

  // Each layer at its parallax offset from (-80, -90); the props at layer 2's offset alone; the
  // backdrop first, the props right after layer 2.
  std::vector<RecordedDraw> scene;
  for (const RecordedDraw& d : DrawsSinceMark()) {
    if (d.record.sprite == kSceneCaves || d.record.sprite == propSprite || d.record.sprite == kZoneBackdropCaves) {
      scene.push_back(d);
    }
  }
  ASSERT_EQ(scene.size(), 6u);
  EXPECT_EQ(scene[0].record.sprite, kZoneBackdropCaves);
  for (int32_t i = 0; i < 3; ++i) {
    EXPECT_NEAR(scene[1 + i].record.x, -80 + i * 0.4 * -x, 1e-3) << "layer " << i;
    EXPECT_NEAR(scene[1 + i].record.y, -90 + i * 0.4 * -y, 1e-3) << "layer " << i;
  }
  EXPECT_EQ(scene[4].record.sprite, propSprite);
  EXPECT_NEAR(scene[4].record.x, 2 * 0.4 * -x, 1e-3);
  EXPECT_NEAR(scene[4].record.y, 2 * 0.4 * -y, 1e-3);
  EXPECT_EQ(CallsOf("draw_attack_fx").size(), 1u);
  EXPECT_EQ(CallsOf("hfx_draw").size(), 1u);

  // The battle screen's foreground pass: layers 3 and 4, each darkened by 1 - atk_bright.
  Mark();
  ForegroundPass();
  EXPECT_EQ(LayersDrawn(kSceneCaves), (std::vector<int32_t>{3, 4}));
  std::vector<RecordedDraw> dark;
  for (const RecordedDraw& d : DrawsSinceMark()) {
    if (d.record.sprite == kSceneCaves && std::string(d.record.call) == "draw_sprite_ext") dark.push_back(d);
  }
  ASSERT_EQ(dark.size(), 2u);
  for (size_t k = 0; k < dark.size(); ++k) {
    EXPECT_EQ(dark[k].record.frame, int32_t(3 + k));
    EXPECT_EQ(dark[k].record.colour, 0u);
    EXPECT_NEAR(dark[k].record.alpha, 0.4, 1e-6);
    EXPECT_NEAR(dark[k].record.x, -80 + (3 + double(k)) * 0.4 * -x, 1e-3);
  }
  EXPECT_TRUE(CallsOf("draw_shard_fx").empty());
  EXPECT_TRUE(LayersDrawn(propSprite).empty());

  // Against "fleet" the shard trails are drawn in both passes, the pass flag telling them apart.
  SetFight(0, "fleet");
  Mark();
  run->Frames(1);
  ForegroundPass();
  const auto shards = CallsOf("draw_shard_fx");
  ASSERT_EQ(shards.size(), 2u);
  EXPECT_NEAR(shards[0].args.at(0).Real(), 296 - Real("bg_x"), 1e-9);
  EXPECT_NEAR(shards[0].args.at(1).Real(), 168 - Real("bg_y"), 1e-9);
  EXPECT_FALSE(shards[0].args.at(2).Truth());
  EXPECT_TRUE(shards[1].args.at(2).Truth());
  ASSERT_EQ(shards[1].args.size(), 9u);
  EXPECT_EQ(shards[1].args[3].Real(), -1);
  EXPECT_EQ(shards[1].args[8].Real(), 1);
  CallBuiltin("ds_list_clear", {props});
}

TEST_F(SceneLayerPass, PassesSplitTheLayersAtTheSceneForeground) {
  struct Case {
    int32_t room;
    double zone;
    int32_t sprite;
    std::vector<int32_t> background;  // plain layers of the Draw's pass
    std::vector<int32_t> foreground;  // plain layers of the foreground pass (rooms with one)
  } cases[] = {
      // Layers 1 and 3 are the corruption's shimmer layers, drawn plain under their shimmer.
      {4, 5, kSceneCorruption, {0, 1, 2, 3}, {4}},
      {5, 0, kSceneCaves, {0, 1, 2, 3, 4}, {}},
      {6, 5, kSceneCorruption, {0, 1, 2, 3, 4}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("room " + std::to_string(c.room));
    Enter(c.room);
    run->SetGlobal("boss_slain", true);  // a battle's start clears it
    SetFight(c.zone, "goblin");
    Mark();
    run->Frames(1);
    EXPECT_EQ(LayersDrawn(c.sprite), c.background);
    Mark();
    if (Get("fg_mode").Truth()) ForegroundPass();
    EXPECT_EQ(LayersDrawn(c.sprite), c.foreground);
  }
}

TEST_F(SceneLayerPass, KohlerBattleDrawsNothingOfTheScene) {
  Enter(4);
  SetFight(0, "kohler");
  Mark();
  run->Frames(2);
  EXPECT_TRUE(LayersDrawn(kZoneBackdropCaves).empty());
  EXPECT_TRUE(LayersDrawn(kSceneCaves).empty());
  EXPECT_TRUE(CallsOf("draw_attack_fx").empty());
  EXPECT_TRUE(CallsOf("hfx_draw").empty());
}

TEST_F(SceneLayerPass, NoSceneWhereTheRoomDrawsNoneAndAZeroedCameraWithoutOne) {
  // The town without the sound test and the map between generations draw no layers.
  for (int32_t room : {2, 3}) {
    Enter(room);
    SetFight(0, "goblin");
    run->SetGlobal("g_generation_time", 0);
    Mark();
    run->Frames(1);
    EXPECT_TRUE(LayersDrawn(kSceneCaves).empty()) << "room " << room;
  }
  // An unknown zone in the victory room: nothing drawn and the camera back at 0.
  Enter(5);
  SetFight(8, "goblin");
  Set("bg_xreal", 5);
  Set("bg_xdest", 5);
  Mark();
  run->Frames(1);
  EXPECT_TRUE(LayersDrawn(kSceneCaves).empty());
  for (const char* field : {"bg_xreal", "bg_yreal", "bg_xdest", "bg_ydest", "bg_x", "bg_y"}) {
    EXPECT_EQ(Real(field), 0) << field;
  }
}

TEST_F(SceneLayerPass, LayerCachesRefreshEveryFivePassesOffEachOthersFrame) {
  Enter(5);
  SetFight(0, "goblin");
  const double expected[][2] = {{4, 6}, {3, 5}, {2, 4}, {1, 3}, {0, 2}, {4, 1}, {3, 0}, {2, 4}, {1, 3}, {0, 2}, {4, 1}};
  for (const auto& counters : expected) {
    run->Frames(1);
    EXPECT_EQ(At("surf_layer_redraw_cooldown", 0).Real(), counters[0]) << "frame " << run->FrameCount();
    EXPECT_EQ(At("surf_layer_redraw_cooldown", 1).Real(), counters[1]) << "frame " << run->FrameCount();
  }
}

}  // namespace
}  // namespace game_test
