// The controller's shortcut keys, pressed as a player presses them: F2 steps the window scale,
// F4 puts the seed on the clipboard, F6 toggles the log. The development keys act only in a
// development build and only with their switch on; in a release build none acts at all.
#include <filesystem>
#include <string>
#include <vector>

#include "tests/game/controller/ControllerTestSupport.h"

namespace game_test {
namespace {

#ifndef KV_DEVELOPMENT_KEYS
#error "the controller's library says whether this build has the development keys"
#endif
constexpr bool kDevelopmentBuild = KV_DEVELOPMENT_KEYS;

constexpr int32_t kF2 = 113, kF3 = 114, kF4 = 115, kF6 = 117, kF7 = 118, kF8 = 119;
constexpr int32_t kKeyR = 'R', kKey0 = '0', kNumpadMultiply = 106, kNumpadDivide = 111;

class DebugKeys : public ControllerRun {
 protected:
  void SetUp() override {
    ControllerRun::SetUp();
    if (run == nullptr) return;
    run->Frames(1);
  }
  void Tap(int32_t key) {
    run->KeyPress(key);
    run->Frames(1);
    run->KeyRelease(key);
    run->Frames(1);
  }
  void Switches(bool on) {
    for (const char* name : {"g_ide_mode", "g_debug_enabled", "DIP_item_spawn"}) run->SetGlobal(name, on);
  }
  std::string Hero() { return ArrayAt(run->Global("g_character_name"), 0).Text(); }
  void SetHero(const char* name) { CallBuiltin("array_set", {run->Global("g_character_name"), 0, name}); }
  // The PNG files in a "screenshots" folder of the save area.
  size_t Screenshots() {
    size_t n = 0;
    std::error_code ec;
    for (auto it = std::filesystem::recursive_directory_iterator(run->DataHome(), ec);
         it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
      n += it->path().parent_path().filename() == "screenshots" && it->path().extension() == ".png" ? 1 : 0;
    }
    return n;
  }
};

TEST_F(DebugKeys, F2StepsTheWindowScaleDownToOne) {
  run->SetGlobal("g_window_scale", 3);
  Tap(kF2);
  EXPECT_EQ(run->Global("g_window_scale").Real(), 2);
  Tap(kF2);
  EXPECT_EQ(run->Global("g_window_scale").Real(), 1);
  Tap(kF2);
  EXPECT_EQ(run->Global("g_window_scale").Real(), 2);
}

TEST_F(DebugKeys, F4PutsTheSeedOnTheClipboardAsDecimalText) {
  CallBuiltin("random_set_seed", {123456});
  Tap(kF4);
  EXPECT_EQ(std::string(CallBuiltin("clipboard_get_text", {}).Text()), "123456");
}

TEST_F(DebugKeys, F6TogglesTheTraceLog) {
  const bool before = Get("draw_log").Truth();
  Tap(kF6);
  EXPECT_EQ(Get("draw_log").Truth(), !before);
  Tap(kF6);
  EXPECT_EQ(Get("draw_log").Truth(), before);
}

// Each development key with every switch off, then with every switch on: only a development
// build with the switch on acts.
TEST_F(DebugKeys, DevelopmentKeysActOnlyInADevelopmentBuildWithTheirSwitch) {
  run->LogInsteadOf<"generate_floor">();  // the floor itself is the map tests'
  run->LogInsteadOf<"leaderboard_push_score">();  // the post itself is the leaderboard tests'
  run->LogInsteadOf<"menu_goto">();  // the page itself is the menus' tests'
  for (bool on : {false, true}) {
    const bool acts = on && kDevelopmentBuild;
    Switches(on);
    SCOPED_TRACE(on ? "switches on" : "switches off");

    Mark();
    Tap(kF8);
    EXPECT_EQ(FirstArguments("leaderboard_push_score"), acts ? std::vector<double>{179991} : std::vector<double>{});
    Tap(kF7);
    EXPECT_EQ(FirstArguments("menu_goto"), acts ? std::vector<double>{214} : std::vector<double>{});

    SetHero("fleet");
    Tap(kKey0);
    EXPECT_EQ(Hero(), acts ? "artemis" : "fleet");
    Tap(kKey0);
    EXPECT_EQ(Hero(), "fleet");
    SetHero("hamir");
    Tap(kKey0);
    EXPECT_EQ(Hero(), "hamir") << "a hero of neither name stays";

    const size_t shots = Screenshots();
    Tap(kF3);
    EXPECT_EQ(Screenshots(), shots + (acts ? 1 : 0));

    // Outside the map R regenerates nothing.
    Tap(kKeyR);
    EXPECT_TRUE(CallsOf("generate_floor").empty());

    // The spawner's list shows in the town, not on the title.
    run->EnterRoom(1);
    Set("item_spawn_hud_on", false);
    Tap(kNumpadMultiply);
    EXPECT_FALSE(Get("item_spawn_hud_on").Truth());
    run->EnterRoom(2);
    Tap(kNumpadMultiply);
    EXPECT_EQ(Get("item_spawn_hud_on").Truth(), acts);
    Set("item_spawn_hud_on", false);
    run->EnterRoom(0);
  }
}

TEST_F(DebugKeys, RRegeneratesTheFloorOnTheMapFromTheDevelopmentRunner) {
  run->LogInsteadOf<"generate_floor">();  // the floor itself is the map tests'
  Switches(true);
  run->SetGlobal("g_current_seed", 77);
  run->EnterRoom(3);
  CallBuiltin("array_set", {run->Global("structure_spawns"), 5, 2});
  Mark();
  Tap(kKeyR);
  EXPECT_EQ(CallsOf("generate_floor").size(), kDevelopmentBuild ? 1u : 0u);
  EXPECT_EQ(run->Global("g_current_seed").Real(), kDevelopmentBuild ? -1 : 77);
  EXPECT_EQ(ArrayAt(run->Global("structure_spawns"), 5).Real(), kDevelopmentBuild ? 0 : 2);
}

std::vector<double> g_Pushed;  // container and item of each inv_push

RValue* RecordPush(KVObjectBase*, KVObjectBase*, RValue* result, int32_t argc, RValue** args) {
  for (int32_t i = 0; i < argc && i < 2; ++i) g_Pushed.push_back(ksl::Value(args[i]).Real());
  return result;
}

TEST_F(DebugKeys, TheSpawnerGivesOnlyWhileItsListShows) {
  g_Pushed.clear();
  run->OverrideScript("ksl_Script_inv_push", RecordPush);
  Switches(true);
  run->EnterRoom(2);
  Mark();
  Tap(kNumpadDivide);
  EXPECT_EQ(SoundsPlayed(88), 0u) << "hidden: nothing given";
  run->SetGlobal("g_character_class", 0);
  Set("item_spawn_hud_on", true);
  Set("item_spawn_current_item", 1);
  Tap(kNumpadDivide);
  EXPECT_EQ(SoundsPlayed(88), kDevelopmentBuild ? 1u : 0u);
  const std::vector<double> intoTheBag = {2, 1};
  EXPECT_EQ(g_Pushed, kDevelopmentBuild ? intoTheBag : std::vector<double>{});
}

}  // namespace
}  // namespace game_test
