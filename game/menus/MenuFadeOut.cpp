// The main menu's fade-out: 60 steps to black with the buttons gone and the music stopped, then
// its destination once: a room, the saved run resumed, a new challenge run, or the game's end.
#include "game/menus/MenuController.h"
#include "game/menus/Menus.h"
#include "game/setup/AssetIndices.h"

// fadeout_dest holds either a room number from 0 up or one of the negative kFade codes, and
// fadeout_timer counts the steps taken. fadeout_pos carries the chosen character over to a new
// challenge run.
KV_VARIABLE(fadeout_dest);
KV_VARIABLE(fadeout_timer);
KV_VARIABLE(fadeout_pos);
KV_VARIABLE(bg_yreal);
KV_VARIABLE(bg_ydest);
KV_VARIABLE(load_filename);
KV_GLOBAL(challenge_mode_victory);
KV_GLOBAL(loading_challenge);
KV_GLOBAL(g_challenge_mode);
KV_GLOBAL(in_battle);
KV_GLOBAL(g_quick_save);
KV_GLOBAL(g_current_seed);
KV_GLOBAL(g_difficulty);
KV_GLOBAL(g_dungeon_floor);
KV_GLOBAL(g_current_save);
KV_GLOBAL(g_tutorial_progression);
KV_GLOBAL(g_quest_progression);
KV_GLOBAL(g_map_tutorial);
KV_GLOBAL(g_ACC_tutorial);
KV_GLOBAL(g_blacksmith_tip);
KV_GLOBAL(g_bait_tutorial);
KV_GLOBAL(g_kohler_tip);
KV_GLOBAL(g_fleet_resist_tip);
KV_GLOBAL(g_doctor_tip);
KV_GLOBAL(g_chest_tip);
KV_GLOBAL(g_lava_tip);
KV_GLOBAL(g_pink_dice_tip);
KV_GLOBAL(g_avenge_tip);
KV_GLOBAL(g_character_tutorial);
KV_GLOBAL(g_character_unlock_tip);
KV_GLOBAL(g_ability_discovered);
KV_GLOBAL(g_enemy_discovered);
KV_GLOBAL(g_current_zone);
KV_GLOBAL(g_stat_value);
KV_GLOBAL(DIP_new_saving);
KV_FUNCTION(instance_destroy);
KV_FUNCTION(room_goto);
KV_FUNCTION(game_end);
KV_FUNCTION(file_exists);
KV_FUNCTION(array_create);
KV_FUNCTION(int64);
KV_FUNCTION(min);

KV_DECLARE_SCRIPT(bgm_stop);
KV_DECLARE_SCRIPT(texture_load);
KV_DECLARE_SCRIPT(game_start);
KV_DECLARE_SCRIPT(instance_create);
KV_DECLARE_SCRIPT(instance_create_v);
KV_DECLARE_SCRIPT(select_character);
KV_DECLARE_SCRIPT(run_start);

using ksl::Value;

namespace menus {
namespace {

using namespace assets;
constexpr int32_t kSaveModeBank = 3;
constexpr const char* kBankFile = "default/bank.hlm";
constexpr int32_t kAbilities = 60, kEnemies = 14;
constexpr int32_t kStatStamina = 4;

// A new challenge run with the chosen character: the campaign's tutorials and tips count as
// done, every ability and enemy as discovered; the bank is loaded first when one is kept.
void StartChallengeRun(ksl::Context& ksl) {
  auto& g = ksl.global;
  g[v_challenge_mode_victory] = false;
  g[v_loading_challenge] = true;
  g[v_g_challenge_mode] = true;
  g[v_in_battle] = false;
  g[v_g_quick_save] = false;
  g[v_g_current_seed] = -1;
  g[v_g_difficulty] = 1;
  g[v_g_dungeon_floor] = 1;
  g[v_g_current_save] = -1;
  // Resuming a saved run calls the same script without an argument; the true given here is what
  // sets a new challenge run apart. The script runs with the control object as self, not the menu.
  ksl.With(kObjControl, [&] { ksl.Call(ksl_Script_game_start, true); });
  // What the new run's start set, the challenge overrides.
  g[v_g_tutorial_progression] = 0;
  // Ten billion does not fit in 32 bits, so it is handed over as a double and turned into a 64-bit
  // integer.
  g[v_g_quest_progression] = ksl.Call(f_int64, 10000000000.0);
  g[v_g_map_tutorial] = false;
  g[v_g_ACC_tutorial] = 2;
  g[v_g_blacksmith_tip] = false;
  g[v_g_bait_tutorial] = false;
  for (const ksl::Name* tip : {&v_g_kohler_tip, &v_g_fleet_resist_tip, &v_g_doctor_tip, &v_g_chest_tip,
                               &v_g_lava_tip, &v_g_pink_dice_tip, &v_g_avenge_tip}) {
    g[*tip] = true;
  }
  // Each list gets its own fresh array of four ones, so a later write to one does not show in the
  // other.
  g[v_g_character_tutorial] = ksl.Call(f_array_create, 4, 1);
  g[v_g_character_unlock_tip] = ksl.Call(f_array_create, 4, 1);
  for (int32_t i = 0; i < kAbilities; ++i) g[v_g_ability_discovered][i] = true;
  for (int32_t i = 0; i < kEnemies; ++i) g[v_g_enemy_discovered][i] = true;
  g[v_g_current_zone] = 0;
  if (!Exists(ksl, kObjTown)) ksl.Call(ksl_Script_instance_create, 0, 0, kObjTown);
  // fadeout_pos belongs to the menu instance, so this read has to stay outside the With blocks,
  // where self is another object.
  ksl.Call(ksl_Script_select_character, ksl.self[v_fadeout_pos].Get(), Value());
  // With a bank file on disk the run is not started here: a save object is created in bank mode
  // and told which file to load. run_start is called directly only when there is no such file.
  if (ksl.Call(f_file_exists, kBankFile).Truth()) {
    const int32_t saver = g[v_DIP_new_saving].Get().Truth() ? kObjSave : kObjSaveBak;
    const Value made = ksl.Call(ksl_Script_instance_create_v, 0, 0, saver, true, kSaveModeBank);
    ksl.With(made, [&] { ksl.self[v_load_filename] = kBankFile; });
  } else {
    ksl.Call(ksl_Script_run_start);
  }
  // Entry [4][0] becomes 5 on both paths, after the branch above, so a value that run_start put
  // there is replaced.
  g[v_g_stat_value][kStatStamina].SetInner(0, 5);
}

void GoToDestination(ksl::Context& ksl, const Value& dest) {
  // The map's textures are asked for before the room change, which the engine carries out only
  // once the current event has ended.
  if (dest == Value(kRoomMap)) ksl.Call(ksl_Script_texture_load, "_BG");
  // Room numbers are tested first; the codes below 0 come after, and kFadeNone (-1) matches no
  // branch and does nothing.
  if (dest >= Value(0)) {
    ksl.Call(f_room_goto, dest);
  } else if (dest == Value(kFadeResume)) {
    ksl.With(kObjControl, [&] { ksl.Call(ksl_Script_game_start); });
  } else if (dest == Value(kFadeChallenge)) {
    StartChallengeRun(ksl);
  } else if (dest == Value(kFadeQuit)) {
    ksl.Call(f_game_end);
  }
}

}  // namespace

void FadeOutStep(ksl::Context& ksl) {
  auto& s = ksl.self;
  const Value dest = s[v_fadeout_dest].Get();
  ksl.Call(ksl_Script_bgm_stop);
  // This is repeated on every step of the fade, so a button created while it runs is gone by the
  // next step.
  ksl.With(kObjBtn, [&] { ksl.Call(f_instance_destroy); });
  // Strictly between -4 and -1 lie -2 and -3, a resumed run and a new challenge run; rooms and
  // quitting leave the scene still.
  if (dest < Value(kFadeNone) && dest > Value(kFadeQuit)) {
    // The scene scrolls away faster and faster into a run.
    const Value speed = Value(0.05) * (s[v_fadeout_timer].Get() + Value(10));
    // The speed is worked out before the With because the timer is the menu's own. It grows from
    // 0.05 * 10 = 0.5 at timer 0 to 0.05 * 69 = 3.45 at timer 59. The target follows the real
    // position but stops at 0.
    ksl.With(kObjBg, [&] {
      auto& bg = ksl.self;
      if (bg[v_bg_yreal].Get() >= Value(-300)) {
        bg[v_bg_yreal] += speed;
        bg[v_bg_ydest] = ksl.Call(f_min, 0, bg[v_bg_yreal].Get());
      }
    });
  }
  s[v_fadeout_timer] += 1;
  const Value timer = s[v_fadeout_timer].Get();
  // Testing for equality is what makes the destination run once: timer 59 becomes 60 and goes,
  // while a later step sees 61 and does nothing.
  if (timer == Value(kFadeSteps)) GoToDestination(ksl, dest);
}

}  // namespace menus
