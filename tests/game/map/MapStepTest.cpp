// The map controller's step: the input lock and the transit lock stop the camera's input and the
// bottom bar for the frame while a running pan still eases; the bottom bar's toggle by Space and
// by the pad; the zone music on free frames only; the texture prefetch once per controller.
#include <functional>

#include "tests/game/map/MapStepSupport.h"

namespace floor_test {
namespace {

class MapStep : public MapStepRun {
 protected:
  // A dialogue's object, as the buttons read it while no line is shown.
  void Dialogue() {
    const int32_t dialog = Make(46);
    for (const auto& [field, value] : {std::pair<const char*, double>{"shown", 0}, {"time", 0}, {"preboss_wait", 0},
                                       {"dialog_force_countdown", -1}}) {
      CallBuiltin("variable_instance_set", {dialog, field, value});
    }
  }
};

const std::vector<std::string> kFreeTabAndSpace = {"sound_play(73)", "toggle_bottom_bar()", "sound_play(19)"};

TEST_F(MapStep, EachLockStopsTheCameraAndTheBottomBarWhileAPanStillEases) {
  struct Case {
    const char* what;
    std::function<void()> lock;
    bool transit;
  } cases[] = {
      {"paused", [&] { run->SetGlobal("g_paused", true); }, false},
      {"unfocused", [&] { run->SetWindowFocus(false); }, false},
      {"town window", [&] { run->SetGlobal("g_town_window", 2); }, false},
      {"fishing", [&] { Set("fishing", true); }, false},
      {"spinning", [&] { Set("spinning", true); }, false},
      {"floor build", [&] { run->SetGlobal("g_generation_time", 4); }, false},
      {"unlock popup", [&] { Make(0); }, false},
      {"speech bubble",
       [&] {
         run->SetGlobal("g_map_tutorial", false);
         SetControl("speech_bubble_delay", 0), SetControl("speech_bubble_time", 20);
       },
       false},
      {"shutters", [&] { SetControl("shutters_inc", 0), SetControl("shutters_time", 0.5); }, true},
      {"boss transition", [&] { run->SetGlobal("boss_transition", true); }, true},
      {"boss countdown", [&] { Set("boss_transit_countdown", 5); }, true},
      {"boss starting", [&] { Set("boss_transit_starting_in", 5); }, true},
  };
  // Free: Tab toggles the camera mode, Space the bar.
  EXPECT_EQ(Frame({kKeyTab, kKeySpace}), kFreeTabAndSpace);
  EXPECT_EQ(run->Global("cam_mode").Real(), 0);
  run->Frames(1);
  for (const Case& k : cases) {
    Restart();
    k.lock();
    Set("camera_pan", 0.5);
    Set("camera_pan_start_x", 100), Set("camera_pan_start_y", 40);
    Set("camera_pan_target_x", 200), Set("camera_pan_target_y", 140);
    const double t = CallBuiltin("animcurve_channel_evaluate", {run->Global("g_AI_pick_curve"), 0.5}).Real();
    std::vector<std::string> calls = Frame({kKeyTab, kKeySpace});
    // Space closes an unlock popup too, with its sound: the map's own answer is what counts here.
    if (std::string(k.what) == "unlock popup") std::erase(calls, std::string("sound_play(19)"));
    ASSERT_EQ(calls.size(), 1u) << k.what << ": " << (calls.empty() ? "" : calls.back());
    EXPECT_EQ(calls[0], SetCamera(100 + 100 * t, 40 + 100 * t)) << k.what;
    EXPECT_EQ(run->Global("cam_mode").Real(), 1) << k.what;
    EXPECT_NEAR(Get("camera_pan").Real(), 0.6, 1e-9) << k.what;
    EXPECT_EQ(Get("paused_by_transit").Truth(), k.transit) << k.what;
    EXPECT_EQ(Get("mouse_mult").Real(), -0.25) << k.what << ": the look-ahead is reset";
  }
}

TEST_F(MapStep, SpaceTogglesTheBarAndHidingItTellsTheSlotButtons) {
  const int32_t slot = Make(kObjInvBtn, 300, 300);
  for (const bool visible : {true, false}) {
    run->SetGlobal("g_bottom_bar_visible", visible);
    CallBuiltin("variable_instance_set", {slot, "pc_item_LMB_menu", true});
    EXPECT_EQ(Frame({kKeySpace}), (std::vector<std::string>{"toggle_bottom_bar()", "sound_play(19)"}));
    // The stand-in of toggle_bottom_bar leaves the bar as it was: shown stays shown, hidden hidden.
    EXPECT_EQ(CallBuiltin("variable_instance_get", {slot, "pc_item_LMB_menu"}).Truth(), visible)
        << "user event 4 closes the slot's menus only when the bar is hidden";
    run->Frames(1);
  }
}

TEST_F(MapStep, ThePadTogglesTheBarByActionNineWhileFollowingOrFiveWhileItIsUp) {
  static int32_t pressed = -1;
  pressed = -1;
  run->OverrideScript("ksl_Script_input_pressed", [](KVObjectBase*, KVObjectBase*, RValue* result, int32_t, RValue** args) {
    return ksl::Return(result, Value(Value(args[0]).Int() == pressed));
  });
  run->SetGlobal("g_gamepad_mode_enabled", true);
  SetControl("gp_map_backup_x", 77), SetControl("gp_map_backup_y", 88);
  struct Case {
    int32_t action;
    double scrollMode;
    bool visible, itemMenu, toggles;
  } cases[] = {
      {9, 0, false, false, true}, {9, 1, false, false, false}, {5, 1, true, false, true},
      {5, 1, true, true, false},  {5, 0, false, false, false}, {8, 0, true, false, false},
  };
  // Never while the input is locked.
  pressed = 9;
  Set("camera_scroll_mode", 0);
  run->SetGlobal("g_paused", true);
  EXPECT_TRUE(Frame({}, {"toggle_bottom_bar", "sound_play"}).empty());
  run->SetGlobal("g_paused", false);
  for (const Case& k : cases) {
    pressed = k.action;
    Set("camera_scroll_mode", k.scrollMode);
    Set("camera_pan", 0.5);
    run->SetGlobal("g_bottom_bar_visible", k.visible);
    run->SetGlobal("gp_x_real", 1);
    SetControl("pc_item_menu", k.itemMenu);
    std::vector<std::string> calls = Frame({}, {"toggle_bottom_bar", "sound_play"});
    // B also clicks the screen's back button through the controller's step: its click (71) and
    // the clicked button's hover (69) are not the map's.
    std::erase(calls, std::string("sound_play(71)"));
    std::erase(calls, std::string("sound_play(69)"));
    pressed = -1;
    const std::string what = "action " + std::to_string(k.action) + " visible " + std::to_string(k.visible);
    EXPECT_EQ(calls.size(), k.toggles ? 2u : 0u) << what << ": " << ::testing::PrintToString(calls);
    if (!k.toggles) continue;
    EXPECT_EQ(Get("camera_pan").Real(), 0) << what;
    // Leaving the bar puts the cursor back where it was; while the bar stays the controller's step
    // holds the cursor itself.
    if (!k.visible) {
      EXPECT_EQ(run->Global("gp_x_real").Real(), 77) << what << ": the cursor back where it was";
      EXPECT_EQ(run->Global("gp_y_real").Real(), 88);
    }
  }
}

TEST_F(MapStep, TheZoneMusicPlaysOnEveryFreeFrameOnly) {
  struct Case {
    const char* what;
    std::function<void()> set;
    size_t plays;
  } cases[] = {
      {"free", [] {}, 1},
      {"building", [&] { run->SetGlobal("g_generation_time", 3); }, 0},
      {"locked", [&] { run->SetGlobal("g_paused", true); }, 0},
      {"dialogue", [&] { Dialogue(); }, 0},
      {"journal", [&] { Make(22); }, 0},
  };
  for (const Case& k : cases) {
    Restart();
    k.set();
    EXPECT_EQ(Frame({}, {"bgm_zone_play"}).size(), k.plays) << k.what;
    EXPECT_EQ(Frame({}, {"bgm_zone_play"}).size(), k.plays) << k.what << ", the next frame";
  }
}

TEST_F(MapStep, TexturesArePrefetchedOnceWhileTheFirstFloorIsBuilt) {
  const auto calls = [&] { return Logged({"texture_load"}); };
  Frame();
  EXPECT_TRUE(calls().empty()) << "no floor is being built";
  run->SetGlobal("g_generation_time", 1);
  Frame();
  EXPECT_EQ(calls(), (std::vector<std::string>{"texture_load(\"dialog_portraits\")", "texture_load(\"battle_fx\")",
                                               "texture_load(\"UI_assets\")", "texture_load(\"_BG\")",
                                               "texture_load(\"map_chibis\")"}));
  EXPECT_TRUE(Get("textures_loaded").Truth());
  run->SetGlobal("g_generation_time", 2);
  Frame();
  EXPECT_TRUE(calls().empty()) << "once per controller";
}

}  // namespace
}  // namespace floor_test
