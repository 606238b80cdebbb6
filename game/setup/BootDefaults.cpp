// The plain run-state values the boot starts from, in the five groups it sets at their places in
// its order (A to E). Each entry is a number, a flag, a 64-bit integer, a text, a new list, or a
// new array of empty texts.
#include "game/setup/BootSteps.h"
#include "game/setup/SetupValues.h"

KV_GLOBAL(g_starting_chapter);
KV_GLOBAL(g_difficulty);
KV_GLOBAL(g_AI_level);
KV_GLOBAL(g_challenge_mode);
KV_GLOBAL(g_fight_simulator);
KV_GLOBAL(g_current_slot);
KV_GLOBAL(g_current_game_frame);
KV_GLOBAL(g_run_time);
KV_GLOBAL(g_paused);
KV_GLOBAL(g_was_paused);
KV_GLOBAL(g_delete_save_promt);
KV_GLOBAL(g_journal_active);
KV_GLOBAL(g_journal_current);
KV_GLOBAL(g_log);
KV_GLOBAL(g_quick_save);
KV_GLOBAL(g_current_seed);
KV_GLOBAL(g_fgeneration_phase);
KV_GLOBAL(dialog_auto);
KV_GLOBAL(loading_challenge);
KV_GLOBAL(g_show_fog);
KV_GLOBAL(g_show_distance);
KV_GLOBAL(g_total_food);
KV_GLOBAL(g_total_enemies);
KV_GLOBAL(g_gold_collected);
KV_GLOBAL(g_generation_time);
KV_GLOBAL(g_map_trading);
KV_GLOBAL(g_greed_trading);
KV_GLOBAL(g_greed_voracity_pause);
KV_GLOBAL(g_current_quest);
KV_GLOBAL(g_current_quest_slot);
KV_GLOBAL(g_quests_completed);
KV_GLOBAL(g_highest_chapter);
KV_GLOBAL(g_buildings_introduced);
KV_GLOBAL(g_town_window);
KV_GLOBAL(gem);
KV_GLOBAL(pearl);
KV_GLOBAL(geode);
KV_GLOBAL(key);
KV_GLOBAL(toggle_torch);
KV_GLOBAL(in_building);
KV_GLOBAL(fleet_defeated);
KV_GLOBAL(in_town);
KV_GLOBAL(checkpoint_save);
KV_GLOBAL(loading_checkpoint);
KV_GLOBAL(post_battle_save);
KV_GLOBAL(room_hover);
KV_GLOBAL(room_hover_saved_on);
KV_GLOBAL(DEF_is_ATK);
KV_GLOBAL(quest_completed);
KV_GLOBAL(g_shop_scroll);
KV_GLOBAL(g_shop_scroll_mod);
KV_GLOBAL(g_tutorial_progression);
KV_GLOBAL(finale_progression);
KV_GLOBAL(boss);
KV_GLOBAL(boss_music);
KV_GLOBAL(characters_availability);
KV_GLOBAL(characters_availability_turns);
KV_GLOBAL(greeds_current_ability);
KV_GLOBAL(cam_mode);
KV_GLOBAL(cam_mode_changed);
KV_GLOBAL(g_battle_ui_visible);
KV_GLOBAL(g_pause_surface);
KV_GLOBAL(g_save_names);
KV_GLOBAL(g_save_previews);
KV_GLOBAL(save_to_delete);
KV_GLOBAL(save_to_delete_pos);
KV_GLOBAL(returning_from_dungeon);
KV_GLOBAL(full_credits);
KV_GLOBAL(efficient_passive);
KV_GLOBAL(any_dragged);
KV_FUNCTION(array_create);
KV_FUNCTION(ds_list_create);

namespace {

// Chooses the type of value Make builds, not just its content: a Flag becomes a boolean, an
// Integer a 64-bit number, and a Number stays a double. Flags and Numbers are arrays filled with
// true and with 0.
enum class Kind { Number, Flag, Integer, Text, NewList, Texts, Flags, Numbers };

struct Default {
  // The table keeps the name's address, so the name itself is read only when its group runs.
  const ksl::Name* global;
  Kind kind;
  double value;  // the number, the flag (0 / 1), or the length of an array
};

constexpr Kind N = Kind::Number;
constexpr Kind F = Kind::Flag;

// Entries are set from first to last. g_AI_level is the one number here that does not start at 0,
// and g_log gets a list created when the group runs.
const Default kGroupA[] = {
    {&v_g_starting_chapter, N, 0},   {&v_g_difficulty, N, 0},       {&v_g_AI_level, N, 1},
    {&v_g_challenge_mode, F, 0},     {&v_g_fight_simulator, F, 0},  {&v_g_current_slot, N, 0},
    {&v_g_current_game_frame, N, 0}, {&v_g_run_time, N, 0},         {&v_g_paused, F, 0},
    {&v_g_was_paused, F, 0},         {&v_g_delete_save_promt, F, 0}, {&v_g_journal_active, F, 0},
    {&v_g_journal_current, N, 0},    {&v_g_log, Kind::NewList, 0},  {&v_g_quick_save, F, 0},
    {&v_g_current_seed, N, 0},       {&v_g_fgeneration_phase, N, 0}, {&v_dialog_auto, F, 0},
    {&v_loading_challenge, F, 0},
};
// g_current_quest is the one 64-bit integer in the five groups, so its 0 differs in type from the
// 0 of g_current_quest_slot beside it.
const Default kGroupB[] = {
    {&v_g_show_fog, F, 0},          {&v_g_show_distance, F, 0},     {&v_g_total_food, N, 0},
    {&v_g_total_enemies, N, 0},     {&v_g_gold_collected, N, 0},    {&v_g_generation_time, N, 0},
    {&v_g_map_trading, F, 0},       {&v_g_greed_trading, F, 0},     {&v_g_greed_voracity_pause, F, 0},
    {&v_g_current_quest, Kind::Integer, 0}, {&v_g_current_quest_slot, N, 0}, {&v_g_quests_completed, N, 0},
    {&v_g_highest_chapter, N, 0},   {&v_g_buildings_introduced, N, 0}, {&v_g_town_window, N, -1},
};
// checkpoint_save is the one flag here that starts true; the three numbers start at -1, not 0.
const Default kGroupC[] = {
    {&v_gem, F, 0},           {&v_pearl, F, 0},           {&v_geode, F, 0},
    {&v_key, F, 0},           {&v_toggle_torch, N, -1},   {&v_in_building, F, 0},
    {&v_fleet_defeated, F, 0}, {&v_in_town, F, 0},        {&v_checkpoint_save, F, 1},
    {&v_loading_checkpoint, F, 0}, {&v_post_battle_save, F, 0}, {&v_room_hover, N, -1},
    {&v_room_hover_saved_on, N, -1}, {&v_DEF_is_ATK, F, 0}, {&v_quest_completed, F, 0},
};
// The 4 beside Flags and Numbers is a length: one array holds true four times, the other four
// zeros. g_tutorial_progression starts at 0, and rm_victory adds its tutorial spoils in
// MakeButtons when it is 2.
const Default kGroupD[] = {
    {&v_g_shop_scroll, N, 0},       {&v_g_shop_scroll_mod, N, 0},     {&v_g_tutorial_progression, N, 0},
    {&v_finale_progression, N, 0},  {&v_boss, F, 0},                  {&v_boss_music, F, 0},
    {&v_characters_availability, Kind::Flags, 4}, {&v_characters_availability_turns, Kind::Numbers, 4},
    {&v_greeds_current_ability, N, -4},
};
// Each Texts entry gets an array of its own with three empty texts, so writing a save name leaves
// the previews alone.
const Default kGroupE[] = {
    {&v_cam_mode, N, 1},          {&v_cam_mode_changed, N, 0},      {&v_g_battle_ui_visible, F, 1},
    {&v_g_pause_surface, N, -1},  {&v_g_save_names, Kind::Texts, 3}, {&v_g_save_previews, Kind::Texts, 3},
    {&v_save_to_delete, Kind::Text, 0}, {&v_save_to_delete_pos, N, -1}, {&v_returning_from_dungeon, F, 0},
    {&v_full_credits, F, 0},      {&v_efficient_passive, F, 0},     {&v_any_dragged, F, 0},
};

struct Group {
  const Default* entries;
  size_t count;
};
// The compiler takes n from the array itself, so an added entry is counted without a number to
// update; group D gives 9.
template <size_t n>
constexpr Group Of(const Default (&entries)[n]) {
  return {entries, n};
}
// The place in this table is the number Boot_RunDefaults takes, 0 for A up to 4 for E, so
// reordering it changes what each caller sets.
const Group kGroups[] = {Of(kGroupA), Of(kGroupB), Of(kGroupC), Of(kGroupD), Of(kGroupE)};

ksl::Value Make(ksl::Context& ksl, const Default& d) {
  switch (d.kind) {
    case Kind::Number: return d.value;
    // The comparison turns the stored 0 or 1 into a boolean; returning the double would give a
    // number.
    case Kind::Flag: return d.value != 0;
    case Kind::Integer: return setup::Int64(int64_t(d.value));
    case Kind::Text: return "";
    case Kind::NewList: return ksl.Call(f_ds_list_create);
    case Kind::Texts: return ksl.Call(f_array_create, int32_t(d.value), "");
    case Kind::Flags: return ksl.Call(f_array_create, int32_t(d.value), true);
    case Kind::Numbers: return ksl.Call(f_array_create, int32_t(d.value), 0);
  }
  // Reached only by a kind outside the enum. With no default case above, a compiler can warn when
  // a new kind is left out.
  return ksl::Value();
}

}  // namespace

// The group has to be 0 to 4; it is used as the index unchecked. Running a group again puts its
// entries back to their start values, with a new list and new arrays rather than the old ones
// emptied.
void Boot_RunDefaults(ksl::Context& ksl, int32_t group) {
  const Group& g = kGroups[group];
  for (size_t i = 0; i < g.count; ++i) ksl.global[*g.entries[i].global] = Make(ksl, g.entries[i]);
}
