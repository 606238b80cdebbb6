// The script-file bodies on the default data: before they run no game function exists; after the
// runtime prepared the game every function of the files is a method value bound to the global
// struct, and the built-in string_split still answers calls by name.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "runtime/Files/Code/CodeVariable.h"
#include "runtime/Files/Code/MethodValue.h"
#include "tests/game/harness/GameRun.h"
#include "tests/game/harness/KvrunInProcess.h"
#include "tests/game/setup/SetupTestSupport.h"
#include "tests/support/TestPaths.h"
#include "tests/tools/kvdpack/KvdManifestTestSupport.h"
#include "tools/kvdpack/KvdData.h"

namespace game_test {
namespace {

// The 102 functions of the collection file, in its order, then the single-function files' own.
const char* const kBoundNames[] = {
    "save_options", "save_datapoint", "load_datapoint", "get_save_method", "set_save_previews",
    "string_split", "text_linebreak", "get_cont_text", "get_cont_typeset", "draw_cont_icon",
    "draw_nameplate", "dialog_thud", "dialog_smack", "dialog_flinch", "dialog_shudder", "dialog_flash",
    "debuff_push", "debuff_apply", "spawn_buff_num", "spawn_damage_num", "set_screenshake",
    "set_particles", "draw_attack_fx", "hfx_set", "hfx_draw", "get_shadow_yshift", "sprite_get_ease",
    "hidot_set", "hidot_reset", "hicircle_set", "hicircle_reset", "draw_shard_fx", "draw_ailment_fx",
    "tracem", "ease_out_quad", "ease_in_quad", "ease_out_cubic", "sound_stop", "get_sec",
    "get_building_corrupted", "draw_intro_town", "texture_load", "bgm_bookmark_clear",
    "bgm_bookmark_set", "bgm_fanfare_play", "bgm_get_pos", "bgm_play", "bgm_play_once", "bgm_queue",
    "bgm_set_fade", "bgm_set_volume", "bgm_stop", "bgm_suppress", "bgmh_audio_init",
    "bgmh_check_open_finished", "bgmh_exists", "bgmh_get_temp_volume", "bgmh_is_faded_out",
    "bgmh_is_playing", "bgmh_set_gain", "bgmh_sys_play", "bgmh_sys_play_once", "bgmh_sys_stop",
    "bgmh_get_mus_town", "gp_reticle_set_target", "gp_get_bbox_center_x", "gp_get_bbox_center_y",
    "gp_is_obj_onscreen", "gp_is_valid_btn", "gp_find_btn_direction", "gp_get_reticle_bounds",
    "gp_clamp_reticle_bounds", "gp_is_direction_valid", "gp_get_current_battle_area",
    "gp_get_area_obj_list", "gp_get_area_extra_list", "gp_battle_init_vars", "gp_find_dice_placed_item",
    "gp_find_hidden_shop_item", "gp_town_init_vars", "gp_is_angle_valid", "gp_mouseover_suppress_sfx",
    "gp_handle_map_panning", "gp_map_reset_cursor_pos", "input", "input_pressed", "input_released",
    "options_active", "draw_options_labels", "advance_finale_progression", "begin_passives_showcase",
    "draw_hero_gem", "set_icon_shine", "draw_submenu_names", "adjust_journal_btn_width", "modn",
    "stt_init", "stt_ok", "lang_ok", "diff_ok", "bgm_save_ini", "bgm_open_ini",
    // the single-function files and macros' declarations
    "macros", "get_mouse_x", "get_mouse_y", "mouse_btn", "mouse_btn_pressed", "mouse_btn_released",
    "font_set", "init_data", "instance_create", "instance_create_v", "trace", "draw_trace_log",
    "debug_floor_entry", "bgm_zone_play", "__typeset_init", "game_init", "define_globals", "game_start"};
constexpr size_t kCollected = 102;

class ScriptFileBindings : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!DefaultDataFileExists()) GTEST_SKIP() << DefaultDataFile() << " is not built";
  }
};

// A method value bound to the global struct.
::testing::AssertionResult IsGlobalMethod(const char* name, const ksl::Value& value) {
  if (value.Kind() != KIND_STRUCT || value.Object() == nullptr ||
      value.Object()->objectKind != OBJECT_KIND_METHOD) {
    return ::testing::AssertionFailure() << name << " is no method value";
  }
  const auto* method = static_cast<const CScriptRef*>(value.Object());
  if (RValue_Kind(&method->boundSelf) != KIND_STRUCT || method->boundSelf.obj != g_GlobalObject) {
    return ::testing::AssertionFailure() << name << " is not bound to the global struct";
  }
  if (method->compiledFunction == nullptr) return ::testing::AssertionFailure() << name << " runs no compiled code";
  return ::testing::AssertionSuccess();
}

TEST_F(ScriptFileBindings, NoGameFunctionExistsBeforeTheFileBodiesRun) {
  // The default data without its list of file bodies: the state before preparation runs them.
  kvd::DataFile data;
  std::string error;
  ASSERT_TRUE(kvd::LoadManifest(test_paths::Source("data/game.json"), &data, &error))
      << error;
  ASSERT_TRUE(data.globalInit && !data.globalInit->empty()) << "the script files are listed";
  data.globalInit->clear();
  const std::string dir = kvd_test::UniqueTempPath("");
  std::filesystem::create_directories(dir);
  CopyDefaultDataCompanions(dir);  // the boot reads the fonts' descriptions
  ASSERT_TRUE(kvd::WriteFile(dir + "/data.kvd", kvd::Build(data)));
  {
    GameRun run({.dataFile = dir + "/data.kvd"});
    ASSERT_TRUE(run.Running()) << run.ConsoleText();
    for (const char* name : kBoundNames) EXPECT_FALSE(IsGlobalMethod(name, run.Global(name)));
  }
  std::filesystem::remove_all(dir);
}

TEST_F(ScriptFileBindings, EveryFunctionOfTheFilesIsAMethodOfTheGlobalStruct) {
  static_assert(sizeof kBoundNames / sizeof kBoundNames[0] == kCollected + 18);
  GameRun run;
  ASSERT_TRUE(run.Running()) << run.ConsoleText();
  for (const char* name : kBoundNames) EXPECT_TRUE(IsGlobalMethod(name, run.Global(name)));
  // string_split, bound by assignment, is the same kind of value as text_linebreak.
  const ksl::Value split = run.Global("string_split");
  const ksl::Value linebreak = run.Global("text_linebreak");
  EXPECT_EQ(split.Kind(), linebreak.Kind());
  EXPECT_EQ(split.Object()->objectKind, linebreak.Object()->objectKind);
  EXPECT_EQ(split.Object()->className, linebreak.Object()->className);
  EXPECT_TRUE(run.ScriptErrors().empty());
}

TEST_F(ScriptFileBindings, TheBuiltInStringSplitStillAnswersByName) {
  GameRun run;
  ASSERT_TRUE(run.Running()) << run.ConsoleText();
  int32_t id = -1;
  ASSERT_TRUE(Function_FindByName("string_split", &id));
  EXPECT_TRUE(Function_IsBuiltin(id)) << "the game's string_split shadows the built-in";
  const ksl::Value parts = CallBuiltin("string_split", {"a,b,c", ","});
  EXPECT_EQ(parts.Kind(), uint32_t(KIND_ARRAY));
  EXPECT_EQ(CallBuiltin("array_length", {parts}).Real(), 3);
  // The game's own is reached as a value: with a longer delimiter its later parts keep the
  // delimiter's tail, where the built-in's do not.
  ksl::Value args[] = {"a--b", "--"};
  RValue* pointers[] = {args[0].Raw(), args[1].Raw()};
  ksl::Value result;
  KVC_CallMethod(g_GlobalObject, g_GlobalObject, result.Raw(), 2, run.Global("string_split").Raw(), pointers);
  ASSERT_EQ(result.Kind(), uint32_t(KIND_ARRAY));
  EXPECT_STREQ(ArrayAt(result, 1).Text(), "-b");
  EXPECT_STREQ(ArrayAt(CallBuiltin("string_split", {"a--b", "--"}), 1).Text(), "b");
}

// kvrun on the default data: headless it prepares the game (every body runs) and exits 0; run
// for five frames, every bound name is a method of the global struct in its frames.
int32_t g_BoundInFrame = -1;

void CountTheBound() {
  int32_t bound = 0;
  for (const char* name : kBoundNames) {
    ksl::Value value;
    int32_t slot = Variable_FindSlot(name);
    if (slot >= 0 && Variable_GetGlobalSlot(slot, ARRAY_NO_INDEX, value.Raw(), false, false) &&
        IsGlobalMethod(name, value)) {
      ++bound;
    }
  }
  g_BoundInFrame = bound;
}

[[noreturn]] void RunKvrun(bool headless) {
  RunKvrunInProcess({.folderPrefix = "kv_game_script_bindings_run",
                     .frames = 5,
                     .report = [] { return "bound " + std::to_string(g_BoundInFrame) + "\n"; },
                     .afterFrame = CountTheBound,
                     .headless = headless});
}

TEST_F(ScriptFileBindings, KvrunPreparesTheGameWithEveryFileBody) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(RunKvrun(true), ::testing::ExitedWithCode(0), "bound -1\n");  // no frame ran
  const std::string all = "bound " + std::to_string(sizeof kBoundNames / sizeof kBoundNames[0]) + "\n";
  EXPECT_EXIT(RunKvrun(false), ::testing::ExitedWithCode(0), all);
}

}  // namespace
}  // namespace game_test
