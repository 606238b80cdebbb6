// The game's boot on the default data: the stored options (none, the player's own, out of range,
// the handheld), gamepad mode and language, the tables and colours the boot fills, the debug
// detection, and kvrun booting through room 0.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "runtime/Files/Code/CodeVariable.h"
#include "runtime/Files/Function/OsFacts.h"
#include "runtime/Files/Graphics/Surface.h"
#include "runtime/Files/Graphics_API/WinMetro/Graphics_Functions.h"
#include "runtime/Files/IO/Gamepad.h"
#include "runtime/Files/Object/Instance.h"
#include "runtime/Files/Runner/DataFileHeader.h"
#include "runtime/Platform/MemoryManager.h"
#include "runtime/Win32/CommandLine.h"
#include "tests/game/harness/GameRun.h"
#include "tests/game/harness/KvrunInProcess.h"
#include "tests/game/setup/SetupTestSupport.h"
#include "tests/support/TestDisplay.h"
#include "tests/support/TestFolder.h"

KV_DECLARE_SCRIPT(game_init);

namespace game_test {
namespace {

constexpr int32_t kObjMusic = 56;
constexpr int32_t kWindowSettles = 10;
constexpr int32_t kMainMenuRoom = 1;

// The system language the OS built-ins read, set for one test and put back after.
class SystemLanguage {
 public:
  explicit SystemLanguage(const char* lang) {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
      const char* v = std::getenv(name);
      saved_.push_back({name, v != nullptr, v != nullptr ? v : ""});
      unsetenv(name);
    }
    setenv("LANG", lang, 1);
  }
  ~SystemLanguage() {
    for (const Saved& s : saved_) {
      if (s.set) setenv(s.name, s.value.c_str(), 1); else unsetenv(s.name);
    }
  }

 private:
  struct Saved {
    const char* name;
    bool set;
    std::string value;
  };
  std::vector<Saved> saved_;
};

// The fonts stay registered from the run's own boot: a boot run again by a test skips them.
RValue* FontsAlreadyRegistered(KVObjectBase*, KVObjectBase*, RValue* result, int32_t, RValue**) { return result; }

class GameBoot : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!DefaultDataFileExists()) GTEST_SKIP() << DefaultDataFile() << " is not built";
    // The test's own folder: a death test's child finds the same one, and the parent removes it.
    home = test_folder::Fresh("kv_game_boot").string();
    std::filesystem::create_directories(home + "/kvdice");
  }
  void TearDown() override {
    if (run) {
      EXPECT_TRUE(run->ScriptErrors().empty()) << run->ScriptErrors().front();
    }
    run.reset();
    g_OsFacts = OsFacts{};
    if (!home.empty()) std::filesystem::remove_all(home);
  }
  void WriteOptions(const std::string& keys) { std::ofstream(home + "/kvdice/options.ini") << "[options]\n" << keys; }
  void Start() {
    run.reset();
    run = std::make_unique<GameRun>(RunOptions{.dataHome = home, .title = true});
    ASSERT_TRUE(run->Running()) << run->ConsoleText();
  }
  void BootAgain() {
    run->OverrideScript("ksl_Script_typeset_font_add", FontsAlreadyRegistered);
    CallScript(ksl_Script_game_init, {});
  }
  double Real(const char* name) { return run->Global(name).Real(); }
  static ksl::Value At(const ksl::Value& array, int32_t i) { return ArrayAt(array, i); }
  static double Length(const ksl::Value& array) { return ArrayLength(array); }
  double Find(const char* map, const char* key) {
    return CallBuiltin("ds_map_find_value", {run->Global(map), key}).Real();
  }

  std::string home;
  std::unique_ptr<GameRun> run;
};

TEST_F(GameBoot, AFirstStartWithoutOptionsTakesTheDefaultsAndFillsEveryTable) {
  Start();
  // The set-up ran; the title's first step records it done.
  EXPECT_FALSE(run->Global("game_init_done").IsUndefined());
  // The missing file's defaults; the boot's own settings.
  const struct {
    const char* name;
    double value;
  } kDefaults[] = {{"g_window_scale", 2}, {"g_fullscreen", 1},  {"g_music_volume", 1}, {"g_sfx_volume", 1},
                   {"g_color_scheme", 0}, {"g_first_boot_done", 0}, {"g_show_stat_info", 1}, {"gp_ab_override", -1},
                   {"g_pause_setting", 0}, {"g_autosave_enabled", 1}, {"g_language", 0}, {"g_ide_mode", 0},
                   {"g_debug_enabled", 0}, {"save_warning", 0}, {"g_AI_level", 1}, {"g_town_window", -1},
                   {"test_current_enemy", -4}, {"g_die_xstep", 17}, {"g_die_row_ystep", 16 + 7},
                   {"g_inv_xstep", 22 - 5}, {"cam_mode", 1}, {"greeds_current_ability", -4}};
  for (const auto& d : kDefaults) EXPECT_EQ(Real(d.name), d.value) << d.name;
  EXPECT_EQ(run->Global("g_current_quest").Kind(), uint32_t(KIND_INT64));
  EXPECT_TRUE(run->Global("DIP_new_saving").Truth());
  EXPECT_TRUE(run->Global("data_rebuild_ok").Truth());

  // Window: the caption with the version, full screen.
  EXPECT_STREQ(CallBuiltin("window_get_caption", {}).Text(), "Hollowry of Lumeth v1.09");
  EXPECT_TRUE(CallBuiltin("window_get_fullscreen", {}).Truth());

  // Tables: structure sizes reach type 36 while the zone table stops at 29.
  const ksl::Value sizes = run->Global("g_structure_size");
  ASSERT_EQ(Length(sizes), 37);
  EXPECT_EQ(Length(run->Global("g_structure_zone")), 30);
  EXPECT_EQ(At(At(sizes, 17), 0).Real(), 4);
  EXPECT_EQ(At(At(sizes, 10), 1).Real(), 2);
  EXPECT_EQ(At(At(sizes, 34), 0).Real(), 3);
  EXPECT_EQ(At(At(sizes, 36), 1).Real(), 1);
  EXPECT_EQ(At(At(run->Global("g_structure_zone"), 7), 2).Real(), 0);
  const ksl::Value pages = run->Global("g_menu_buttons");
  EXPECT_EQ(Length(At(pages, 208)), 3);
  EXPECT_EQ(Length(At(pages, 201)), 5);  // Linux gets the desktop buttons
  EXPECT_EQ(At(At(pages, 207), 5).Real(), 2009);

  // Effect anchors: players 170, enemies 305, diggers 325, kohler 380 / 123.
  EXPECT_EQ(Find("g_character_VFX_x", "hamir"), 170);
  EXPECT_EQ(Find("g_character_VFX_x", "crab"), 305);
  EXPECT_EQ(Find("g_character_VFX_x", "corrupted_lava_digger"), 325);
  EXPECT_EQ(Find("g_character_VFX_x", "kohler"), 380);
  EXPECT_EQ(Find("g_character_VFX_y", "kohler"), 123);
  EXPECT_EQ(Find("g_character_VFX_y", "greed"), 175);
  EXPECT_EQ(Find("g_parry_VFX_x", "insect"), -9);
  EXPECT_EQ(Find("g_parry_VFX_y", "water_digger"), -3);
  EXPECT_TRUE(CallBuiltin("ds_map_find_value", {run->Global("g_parry_VFX_x"), "nobody"}).IsUndefined());

  // Colours, curves, multipliers, uniforms.
  ASSERT_EQ(Length(run->Global("g_gem_colors")), 8);
  EXPECT_STREQ(At(run->Global("g_gem_colors"), 7).Text(), "c_smoke");
  ASSERT_EQ(Length(run->Global("g_dk_dice_colors")), 5);
  EXPECT_EQ(At(run->Global("g_dk_dice_colors"), 0).Real(), 159 + 40 * 256 + 50 * 65536);
  for (const char* curve : {"g_AI_pick_curve", "g_flying_icon_curve", "g_cart_curve"}) {
    EXPECT_EQ(run->Global(curve).Kind(), uint32_t(KIND_STRUCT)) << curve;
  }
  // A channel by name is the same channel; no such name, or no such curve, gives -1.
  const ksl::Value byName = CallBuiltin("animcurve_get_channel", {4, "curve0"});
  EXPECT_EQ(byName.Object(), run->Global("g_AI_pick_curve").Object());
  EXPECT_EQ(CallBuiltin("animcurve_get_channel", {4, "none"}).Real(), -1);
  EXPECT_EQ(CallBuiltin("animcurve_get_channel", {99, 0}).Real(), -1);
  EXPECT_EQ(At(At(run->Global("g_stat_multiplier"), 4), 1).Real(), 1);
  for (const char* handle : {"g_u_item_color", "g_u_item_flash", "g_u_dice_color", "g_u_coord", "g_u_sampler"}) {
    EXPECT_GE(Real(handle), 0) << handle;
  }

  // Fonts, the music object, the selector and the floor list.
  EXPECT_STREQ(run->Global("__typeset_default_font").Text(), "fnt_main");
  EXPECT_EQ(run->Instances(kObjMusic).size(), 1u);
  EXPECT_EQ(Length(At(At(run->Global("g_enemies_per_chapter"), 2), 0)), 0);
  EXPECT_STREQ(At(At(At(run->Global("g_enemies_per_chapter"), 6), 3), 8).Text(), "⑨");
  EXPECT_EQ(At(At(run->Global("g_zones_per_chapter"), 3), 2).Kind(), uint32_t(KIND_INT64));
  EXPECT_EQ(At(At(run->Global("g_zones_per_chapter"), 3), 2).Real(), 3);
  EXPECT_EQ(Length(run->Global("DIP_map_list")), 33);
  CInstance* music = run->Instances(kObjMusic).at(0);
  EXPECT_STREQ(run->Variable(music, "version_info").Text(), "TANQUELLE Music Engine ver.2021.11.08");
  EXPECT_EQ(Length(run->Global("mus_unlocked")), 9) << "the sound test's unlock table";
  // The texts, the window and the colour scheme.
  EXPECT_STREQ(At(run->Global("g_stat_names"), 0).Text(), "ATK");
  EXPECT_EQ(CallBuiltin("window_get_width", {}).Real(), 480 * Real("g_window_scale"));
  EXPECT_EQ(Find("__typeset_colours", "c_STA"), Real("g_cc_yellow"));
  // The development overlays are made by nothing in a normal start.
  EXPECT_TRUE(run->Instances("obj_ability_test").empty());
  EXPECT_TRUE(run->Instances("obj_town_position_test").empty());
}

TEST_F(GameBoot, StoredOptionsAreReadAndBroughtIntoTheirRanges) {
  const struct {
    const char* file;
    double scale, fullscreen, music, sfx, scheme;
  } kCases[] = {
      {"window_scale=2\nfullscreen=0\nmusic_volume=0.5\nsfx_volume=0.25\ncolor_scheme=2\n", 2, 0, 0.5, 0.25, 2},
      {"window_scale=9\nfullscreen=0\ncolor_scheme=7\nmusic_volume=5\nsfx_volume=-2\n", 3, 0, 1, 0, 4},
      {"window_scale=0\nfullscreen=0\ncolor_scheme=-3\n", 1, 0, 1, 1, 0},
      {"window_scale=abc\nfullscreen=0\ncolor_scheme=2.7\n", 1, 0, 1, 1, 2},
  };
  for (const auto& c : kCases) {
    WriteOptions(c.file);
    Start();
    EXPECT_EQ(Real("g_window_scale"), c.scale) << c.file;
    EXPECT_EQ(Real("g_fullscreen"), c.fullscreen) << c.file;
    EXPECT_EQ(Real("g_music_volume"), c.music) << c.file;
    EXPECT_EQ(Real("g_sfx_volume"), c.sfx) << c.file;
    EXPECT_EQ(Real("g_color_scheme"), c.scheme) << c.file;
    // The window takes its new size a few frames later; the off-screen display (the data's
    // 960 x 540 window) holds the window of scales 1 and 2.
    run->Frames(kWindowSettles);
    if (c.scale < 3) {
      EXPECT_EQ(CallBuiltin("window_get_width", {}).Real(), 480 * c.scale) << c.file;
      EXPECT_EQ(CallBuiltin("window_get_height", {}).Real(), 270 * c.scale) << c.file;
    }
  }
  // Settings the boot does not take from the file, and those it does.
  WriteOptions("first_boot_done=1\ninfo_setting=0\ngp_ab_override=1\npause_setting=1\nautosave_enabled=0\n");
  Start();
  EXPECT_EQ(Real("g_first_boot_done"), 1);
  EXPECT_EQ(Real("g_show_stat_info"), 0);
  EXPECT_EQ(Real("gp_ab_override"), 1);
  EXPECT_EQ(Real("g_pause_setting"), 0);
  EXPECT_TRUE(run->Global("g_autosave_enabled").Truth());
}

// Off-screen the display is the data file's window, so the game's full screen at its defaults
// holds the title's application surface (the window's size, twice the game's own) texel for
// texel: no stretched pass of the frame.
TEST_F(GameBoot, OffScreenTheFullScreenIsTheDataFilesWindowAndShowsTheSurfaceTexelForTexel) {
  Start();
  run->Frames(kWindowSettles);
  EXPECT_TRUE(CallBuiltin("window_get_fullscreen", {}).Truth());
  for (const auto& [query, side] : {std::pair{"display_get_width", WindowWidth}, {"display_get_height", WindowHeight},
                                    {"window_get_width", WindowWidth}, {"window_get_height", WindowHeight}}) {
    EXPECT_EQ(CallBuiltin(query, {}).Real(), side) << query;
  }
  int32_t sw = 0, sh = 0;
  Surface_GetAppSurfaceSize(&sw, &sh);
  ASSERT_EQ(sw, WindowWidth);
  ASSERT_EQ(sh, WindowHeight);
  uint8_t* frame = GR_ReadFrameTarget(0, 0, sw, sh);
  ASSERT_NE(frame, nullptr);
  const double surface = Surface_GetAppSurfaceId();
  int32_t samples = 0, same = 0;
  std::set<uint32_t> colours;
  for (int32_t y = 1; y < sh; y += 37) {
    for (int32_t x = 3; x < sw; x += 41) {
      const uint8_t* p = frame + (size_t(y) * size_t(sw) + size_t(x)) * 4;
      const uint32_t shown = uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16;
      const uint32_t texel = uint32_t(CallBuiltin("surface_getpixel", {surface, x, y}).Int()) & 0xFFFFFF;
      ++samples;
      same += shown == texel ? 1 : 0;
      colours.insert(texel);
    }
  }
  KV_FREE(frame);
  EXPECT_EQ(same, samples) << "every sampled pixel is its texel";
  EXPECT_GE(colours.size(), 3u) << "the samples are no flat fill";
}

// A run set up in the quiet room 0 goes on as a player's start goes on once the title is skipped:
// the game's own 480 x 270 application surface (the film plays at 960 x 540) and the set-up marked
// done, on which the input prompts name their keys.
TEST_F(GameBoot, AQuietStartLeavesTheGameAsTheTitleLeavesItForTheMainMenu) {
  constexpr int32_t kKeySpace = 0x20;
  struct Left {
    int32_t width = 0, height = 0;
    bool setUpDone = false;
  };
  const auto left = [&] {
    run->Frames(1);  // the application surface takes a new size as the next frame draws
    Left l;
    Surface_GetAppSurfaceSize(&l.width, &l.height);
    l.setUpDone = run->Global("game_init_done").Truth();
    return l;
  };
  WriteOptions("first_boot_done=1\nwindow_scale=2\nfullscreen=0\n");  // the film plays at once
  Start();
  run->Frames(40);
  EXPECT_EQ(left().width, 960) << "the film plays at twice the game's size";
  run->KeyPress(kKeySpace);
  run->Frames(1);
  run->KeyRelease(kKeySpace);
  for (int32_t i = 0; i < 600 && run->Running() && run->Room() != kMainMenuRoom; ++i) run->Frames(1);
  ASSERT_EQ(run->Room(), kMainMenuRoom) << "Space skips the title";
  const Left played = left();
  EXPECT_EQ(played.width, 480);
  EXPECT_EQ(played.height, 270);
  EXPECT_TRUE(played.setUpDone);

  run.reset();
  run = std::make_unique<GameRun>(RunOptions{.dataHome = home});
  ASSERT_TRUE(run->Running()) << run->ConsoleText();
  const auto same = [&](const char* where) {
    const Left quiet = left();
    EXPECT_EQ(quiet.width, played.width) << where;
    EXPECT_EQ(quiet.height, played.height) << where;
    EXPECT_EQ(quiet.setUpDone, played.setUpDone) << where;
  };
  same("in the quiet room 0");
  run->EnterRoom(kMainMenuRoom);
  same("on the main menu");
}

TEST_F(GameBoot, OnTheHandheldGamepadModeIsOnWhateverIsStored) {
  g_OsFacts.hasAdapter = true;
  g_OsFacts.adapterDescription = "AMD RADV VANGOGH";
  WriteOptions("gamepad_mode=0\n");
  Start();
  EXPECT_TRUE(run->Global("g_on_steamdeck").Truth());
  EXPECT_TRUE(run->Global("g_gamepad_mode_enabled").Truth());
  EXPECT_EQ(Length(At(run->Global("g_menu_buttons"), 201)), 5);
}

TEST_F(GameBoot, GamepadModeFollowsTheConnectedPadsAndTheLanguageTheSystems) {
  Start();
  ASSERT_GE(Gamepad_Count(), 2);
  const struct {
    bool pad0, pad1;
    const char* lang;
    bool gamepadMode;
    double language;
  } kCases[] = {
      {false, false, "en_GB.UTF-8", false, 0}, {true, false, "ja_JP.UTF-8", true, 1},
      {false, true, "fr_FR.UTF-8", true, 0},   {false, false, "ru_RU.UTF-8", false, 0},
      {false, false, "ja", false, 1},
  };
  for (const auto& c : kCases) {
    SystemLanguage language(c.lang);
    Gamepad_Slot(0)->connected = c.pad0;
    Gamepad_Slot(1)->connected = c.pad1;
    BootAgain();
    Gamepad_Slot(0)->connected = false;
    Gamepad_Slot(1)->connected = false;
    EXPECT_EQ(run->Global("g_gamepad_mode_enabled").Truth(), c.gamepadMode) << c.pad0 << c.pad1;
    EXPECT_EQ(Real("g_language"), c.language) << c.lang;
  }
}

TEST_F(GameBoot, TheStoredLanguageIsKeptAcrossARestartWhenTheGameOffersIt) {
  SystemLanguage system("fr_FR.UTF-8");
  WriteOptions("language=1\n");
  Start();
  EXPECT_EQ(Real("g_language"), 1);
  Start();  // the boot writes nothing: the next start reads the same file
  EXPECT_EQ(Real("g_language"), 1);
  // A language the game does not offer gives way to the system's (here English).
  WriteOptions("language=3\n");
  Start();
  EXPECT_EQ(Real("g_language"), 0);
  SystemLanguage japanese("ja_JP.UTF-8");
  WriteOptions("language=2\n");
  Start();
  EXPECT_EQ(Real("g_language"), 1);
}

TEST_F(GameBoot, DebugModeOnlyUnderTheDevelopmentRunner) {
  Start();
  char* const program = CommandLineArguments.items[0];
  const struct {
    const char* argv0;
    double ide;
    double page208;
  } kCases[] = {{"C:/tools/DevHost.exe", 1, 4}, {"DevHost.exe", 1, 4}, {"/usr/games/kvrun", 0, 3}};
  for (const auto& c : kCases) {
    std::string name = c.argv0;
    CommandLineArguments.items[0] = name.data();
    BootAgain();
    CommandLineArguments.items[0] = program;
    EXPECT_EQ(Real("g_ide_mode"), c.ide) << c.argv0;
    EXPECT_EQ(Real("g_debug_enabled"), c.ide) << c.argv0;
    EXPECT_EQ(Length(At(run->Global("g_menu_buttons"), 208)), c.page208) << c.argv0;
  }
}

// kvrun on the default data, off-screen for 30 frames: room 0 boots the game; the last frame
// reports what the boot left.
std::string g_BootReport;

void ReportTheBoot() {
  ksl::Value done;
  const int32_t slot = Variable_FindSlot("game_init_done");
  const bool set = slot >= 0 && Variable_GetGlobalSlot(slot, ARRAY_NO_INDEX, done.Raw(), false, false);
  g_BootReport = std::string("boot ") + (set && done.Truth() ? "done" : "not done") + " caption \"" +
                 CallBuiltin("window_get_caption", {}).Text() + "\" size " +
                 std::to_string(CallBuiltin("window_get_width", {}).Int()) + "x" +
                 std::to_string(CallBuiltin("window_get_height", {}).Int()) + "\n";
}

[[noreturn]] void RunKvrunBoot(bool inAWindow, const char* options) {
  RunKvrunInProcess({.folderPrefix = "kv_game_boot_run",
                     .frames = 30,
                     .inAWindow = inAWindow,
                     .report = [] { return g_BootReport; },
                     .afterFrame = ReportTheBoot,
                     .options = options,
                     .title = true});
}

TEST_F(GameBoot, KvrunBootsThroughRoomZero) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(RunKvrunBoot(false, "window_scale=1\nfullscreen=0\n"), ::testing::ExitedWithCode(0),
              "report:\nboot done caption \"Hollowry of Lumeth v1.09\" size 480x270\n");
}

// The same boot in a real window, at the stored scale 2.
TEST_F(GameBoot, KvrunBootsIntoItsWindowOnADisplay) {
  TestDisplay display;
  if (!display.Available()) GTEST_SKIP() << "no display";
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(RunKvrunBoot(true, "window_scale=2\nfullscreen=0\n"), ::testing::ExitedWithCode(0),
              "report:\nboot done caption \"Hollowry of Lumeth v1.09\" size 960x540\n");
}

}  // namespace
}  // namespace game_test
