// The options file: the settings a run writes are what the next run's boot reads back, the
// override of the pad's buttons is left out while unset, and a second write asked for during the
// controller's cooldown is made once the cooldown ends.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/game/save/SaveCampaign.h"
#include "tests/support/TestFolder.h"

namespace save_test {
namespace {

namespace fs = std::filesystem;
using ksl::Value;

constexpr int32_t kObjControl = 76;
constexpr int32_t kCooldown = 240;

class OptionsFile : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!game_test::DefaultDataFileExists()) GTEST_SKIP() << game_test::DefaultDataFile() << " is not built";
    home_ = test_folder::Fresh("kv_options_file") / "home";
    Start();
  }
  void TearDown() override {
    if (run_) {
      EXPECT_TRUE(run_->ScriptErrors().empty()) << run_->ScriptErrors().front();
    }
    run_.reset();
    if (!HasFailure()) fs::remove_all(home_.parent_path());
  }
  void Start() {
    run_.reset();
    run_ = std::make_unique<game_test::GameRun>(game_test::RunOptions{.dataHome = home_.string()});
    ASSERT_TRUE(run_->Running()) << run_->ConsoleText();
    run_->Frames(1);
  }
  CInstance* Controller() const { return run_->Instances(kObjControl).at(0); }
  fs::path File() const { return home_ / "kvdice/options.ini"; }
  // The number the file holds under the key; -1000 when it has none.
  double Stored(const char* key) const {
    game_test::CallBuiltin("ini_open", {"options.ini"});
    const double v = game_test::CallBuiltin("ini_read_real", {"options", key, -1000}).Real();
    game_test::CallBuiltin("ini_close", {});
    return v;
  }

  fs::path home_;
  std::unique_ptr<game_test::GameRun> run_;
};

TEST_F(OptionsFile, TheSettingsAreReadBackByTheNextBoot) {
  const struct {
    const char* global;
    double written, booted;  // the boot starts every game with autosave on and no pause setting
  } kSettings[] = {
      {"g_window_scale", 3, 3},   {"g_fullscreen", 0, 0},      {"g_music_volume", 0.5, 0.5},
      {"g_sfx_volume", 0.25, 0.25}, {"g_color_scheme", 2, 2},  {"g_show_stat_info", 0, 0},
      {"g_first_boot_done", 1, 1}, {"gp_ab_override", 1, 1},   {"g_pause_setting", 1, 0},
      {"g_autosave_enabled", 0, 1}, {"g_language", 0, 0},
  };
  for (const auto& s : kSettings) run_->SetGlobal(s.global, s.written);
  CallGame("save_options", {});
  EXPECT_TRUE(run_->Global("g_game_is_saving").Truth()) << "the save icon is asked for";
  EXPECT_EQ(run_->Variable(Controller(), "saving_cooldown").Real(), kCooldown);
  const std::string text = FileBytes(File());
  for (const char* key : {"window_scale", "fullscreen", "music_volume", "sfx_volume", "color_scheme", "info_setting",
                          "pause_setting", "gamepad_mode", "language", "autosave_enabled", "first_boot_done",
                          "gp_ab_override"}) {
    EXPECT_NE(text.find(std::string(key) + "="), std::string::npos) << key << ":\n" << text;
  }
  run_->Shutdown();

  Start();
  for (const auto& s : kSettings) EXPECT_EQ(run_->Global(s.global).Real(), s.booted) << s.global;
}

TEST_F(OptionsFile, AnUnsetButtonOverrideLeavesTheStoredOneAsItIs) {
  run_->SetGlobal("gp_ab_override", 1);
  CallGame("save_options", {});
  run_->SetGlobal("gp_ab_override", -1);
  run_->Frames(kCooldown);
  CallGame("save_options", {});
  EXPECT_EQ(Stored("gp_ab_override"), 1);
  EXPECT_EQ(Stored("window_scale"), run_->Global("g_window_scale").Real());
}

TEST_F(OptionsFile, ASecondWriteInTheCooldownIsMadeWhenTheCooldownEnds) {
  run_->SetGlobal("g_music_volume", 0.5);
  CallGame("save_options", {});
  run_->Frames(10);
  run_->SetGlobal("g_music_volume", 0.75);
  CallGame("save_options", {});
  EXPECT_EQ(Stored("music_volume"), 0.5) << "not during the cooldown";
  run_->Frames(kCooldown - 12);
  EXPECT_EQ(Stored("music_volume"), 0.5) << "not before its end";
  run_->Frames(3);
  EXPECT_EQ(Stored("music_volume"), 0.75) << "written as the cooldown ended";
  EXPECT_FALSE(run_->Variable(Controller(), "options_pending").Truth());
  EXPECT_EQ(run_->Variable(Controller(), "saving_cooldown").Real(), kCooldown - 1) << "a new cooldown began";
  // Were the second write dropped, the next boot would give back the volume the player had left.
  run_->Shutdown();
  Start();
  EXPECT_EQ(run_->Global("g_music_volume").Real(), 0.75) << "the player's last setting outlives the game";
}

}  // namespace
}  // namespace save_test
