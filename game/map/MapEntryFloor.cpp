// What the floor does to the hero who enters: a river source washes away the bag's flasks, a web
// costs stamina, a whirlpool starts its spin (the map's alarm 9 carries the hero on), a switch
// flips the floor's moving doors and lights what lies beyond, a live volcano burns, a light shows
// the rooms around, and a journal page not read before opens the journal on it.
#include "game/items/ItemRecord.h"
#include "game/map/MapEntry.h"
#include "game/map/MapOverlay.h"
#include "game/map/tiles/MapTiles.h"
#include "game/setup/ObjectIndices.h"

KV_GLOBAL(g_character_class);
KV_GLOBAL(g_stat_value);
KV_GLOBAL(g_gamepad_mode_enabled);
KV_GLOBAL(g_paused);
KV_GLOBAL(g_map_tutorial);
KV_GLOBAL(switch_activated_tooltip_shown);
KV_GLOBAL(g_journal_unlocked);
KV_GLOBAL(g_journal_active);
KV_GLOBAL(g_journal_current);
KV_VARIABLE(alignment);
KV_VARIABLE(ind);
KV_VARIABLE(deleting);
KV_VARIABLE(max_delete_time);
KV_VARIABLE(chibi_stamina_down);
KV_VARIABLE(whirpool_parabola);
KV_VARIABLE(spinning);
KV_VARIABLE(alarm);
KV_VARIABLE(x);
KV_VARIABLE(y);
KV_VARIABLE(moveable);
KV_VARIABLE(open);
KV_VARIABLE(opening);
KV_VARIABLE(time);
KV_VARIABLE(max_time);
KV_VARIABLE(neighbours);
KV_VARIABLE(adjacent);
KV_VARIABLE(volcano_stage);
KV_VARIABLE(order);
KV_VARIABLE(gp_map_should_center);
KV_FUNCTION(event_user);
KV_FUNCTION(ds_list_size);
KV_FUNCTION(ds_list_find_value);
KV_FUNCTION(ds_exists);
KV_FUNCTION(layer_sequence_create);
KV_FUNCTION(is_array);

KV_DECLARE_SCRIPT(sound_play);
KV_DECLARE_SCRIPT(toggle_bottom_bar);
KV_DECLARE_SCRIPT(buff_stamina);
KV_DECLARE_SCRIPT(light_room);
KV_DECLARE_SCRIPT(show_tooltip);
KV_DECLARE_SCRIPT(gtxt);
KV_DECLARE_SCRIPT(deal_damage);
KV_DECLARE_SCRIPT(increase_steam_stat);
KV_DECLARE_SCRIPT(award_achievement);

using ksl::Value;
using map_tiles::FieldOf;

namespace map_entry {
namespace {

using namespace assets;
constexpr int32_t kBagOffset = 2;  // the bag container of class c is c + 2
// Both ends belong to the range, so items 115, 116, 117 and 118 count as flasks.
constexpr int32_t kFirstFlask = 115, kLastFlask = 118;
constexpr int32_t kStaStat = 4;
constexpr int32_t kJournalPages = 29;  // pages 0-28 make the whole journal
// An alarm counts down by one each step, so alarm 9 fires 60 steps after the spin begins.
constexpr int32_t kSpinSteps = 60;

// light_room for every room of the entered room's list, in its order.
void LightTheList(ksl::Context& ksl, const Value& room, const ksl::Name& list) {
  const Value rooms = FieldOf(room, list).Get();
  // Type 2 is GameMaker's list type. A room whose list does not exist lights nothing, and reading
  // its size is avoided.
  if (!ksl.Call(f_ds_exists, rooms, 2).Truth()) return;
  const int32_t n = ksl.Call(f_ds_list_size, rooms).Int();
  for (int32_t i = 0; i < n; ++i) ksl.Call(ksl_Script_light_room, ksl.Call(f_ds_list_find_value, rooms, i));
}

bool WholeJournal(ksl::Context& ksl) {
  const Value pages = ksl.global[v_g_journal_unlocked].Get();
  // Until the global holds an array the journal counts as incomplete, and no page is read from it.
  if (!ksl.Call(f_is_array, pages).Truth()) return false;
  int32_t read = 0;
  for (int32_t i = 0; i < kJournalPages; ++i) read += items::At(pages, i).Truth() ? 1 : 0;
  return read == kJournalPages;
}

}  // namespace

Flow RiverSource(Entry& e) {
  ksl::Context& ksl = e.ksl;
  // For class 1 this is container 3; only buttons in the current hero's own bag are touched.
  const Value bag = Value(ksl.global[v_g_character_class].Get().Real() + kBagOffset);
  ksl.With(items::kObjInvBtn, [&] {
    auto& s = ksl.self;
    const double ind = s[v_ind].Get().Real();
    if (s[v_alignment].Get() != bag || ind < kFirstFlask || ind > kLastFlask) return;
    // The item is not removed here: its button is only given the full deletion time. The sound and
    // the bar call run once for each matching button.
    s[v_deleting] = s[v_max_delete_time].Get();
    ksl.Call(ksl_Script_sound_play, 82);
    ksl.Call(ksl_Script_toggle_bottom_bar, true);
  });
  return Flow::kGoOn;
}

Flow Web(Entry& e) {
  ksl::Context& ksl = e.ksl;
  // Stamina of 0.5 or less ends the entry here, so an exhausted hero passes with no cost, sound or
  // pause.
  if (!(items::At(ksl.global[v_g_stat_value].Get(), kStaStat, 0).Real() > 0.5)) return Flow::kGoOn;
  ksl.Call(ksl_Script_buff_stamina, 0, -2);
  if (!ksl.global[v_g_gamepad_mode_enabled].Get().Truth()) ksl.Call(ksl_Script_toggle_bottom_bar, true);
  ksl.With(kObjMap, [&] { ksl.self[v_chibi_stamina_down] = true; });
  ksl.global[v_g_paused] = true;
  ksl.Call(ksl_Script_sound_play, 108);
  return Flow::kGoOn;
}

Flow Whirlpool(Entry& e) {
  ksl::Context& ksl = e.ksl;
  const Value s = HeroCellStructure(ksl, e.type);
  // Without the structure there is no position for the sequence, so neither the alarm nor the
  // spinning flag is set.
  if (!map_tiles::Found(s)) return Flow::kGoOn;
  const Value x = FieldOf(s, v_x).Get(), y = FieldOf(s, v_y).Get();
  ksl.With(kObjMap, [&] {
    ksl.self[v_whirpool_parabola] = ksl.Call(f_layer_sequence_create, "Instances", x, y, 0);
    ksl.self[v_alarm][9] = kSpinSteps;
    ksl.self[v_spinning] = true;
  });
  return Flow::kGoOn;
}

Flow Switch(Entry& e) {
  ksl::Context& ksl = e.ksl;
  ksl.With(map_tiles::kObjDoor, [&] {
    auto& d = ksl.self;
    if (!d[v_moveable].Get().Truth()) return;
    // Read once, before the event and the writes below, because all of them depend on the state
    // the door had on entry.
    const bool open = d[v_open].Get().Truth();
    ksl.Call(f_event_user, open ? 2 : 3);
    // An open door starts one short of its full time and a closed one at 1: with max_time 20 that
    // is 19 or 1.
    d[v_time] = open ? Value(d[v_max_time].Get().Real() - 1) : Value(1);
    d[v_opening] = open;
    d[v_open] = !open;
  });
  bool turnedOn = false;
  const Value s = HeroCellStructure(ksl, e.type);
  if (map_tiles::Found(s)) {
    // The switch's new state, the reverse of the stored one; it stays false when no structure is
    // found, and then no tooltip is shown.
    turnedOn = !FieldOf(s, v_open).Get().Truth();
    FieldOf(s, v_open) = turnedOn;
  }
  LightTheList(ksl, e.room, v_neighbours);
  ksl.Call(ksl_Script_sound_play, 12);
  // A handle on the global, so the assignment at the end of the method writes the flag itself.
  auto shown = ksl.global[v_switch_activated_tooltip_shown];
  if (!shown.Get().Truth() && turnedOn) {
    ksl.Call(ksl_Script_show_tooltip, ksl.Call(ksl_Script_gtxt, 5818));
    ksl.global[v_g_map_tutorial] = true;
  }
  // Set whichever way the switch went, so while the flag stays set only the first switch entered
  // can bring up the tooltip, and only if it was turned on.
  shown = true;
  return Flow::kGoOn;
}

Flow Volcano(Entry& e) {
  ksl::Context& ksl = e.ksl;
  const Value s = HeroCellStructure(ksl, e.type);
  // Only stage 1 burns; at any other stage the hero crosses without damage or sound.
  if (!map_tiles::Found(s) || FieldOf(s, v_volcano_stage).Get() != Value(1)) return Flow::kGoOn;
  ksl.Call(ksl_Script_deal_damage, 0, 1);
  ksl.Call(ksl_Script_sound_play, 61);
  return Flow::kGoOn;
}

Flow Light(Entry& e) {
  // Uses the room's adjacent list, where a switch lights its neighbours list.
  LightTheList(e.ksl, e.room, v_adjacent);
  return Flow::kGoOn;
}

Flow JournalPage(Entry& e) {
  ksl::Context& ksl = e.ksl;
  const Value s = HeroCellStructure(ksl, e.type);
  if (!map_tiles::Found(s)) return Flow::kGoOn;
  const Value page = FieldOf(s, v_order).Get();
  auto& g = ksl.global;
  // A page already read returns before the pause and the stat, so entering again neither reopens
  // the journal nor counts it twice.
  if (items::At(g[v_g_journal_unlocked].Get(), page.Int()).Truth()) return Flow::kGoOn;
  // Marked before WholeJournal counts, so the page just found is included: with 28 read before,
  // this one makes 29 and earns the achievement.
  g[v_g_journal_unlocked][page.Int()] = true;
  map_screen::StepButtonsBehind(ksl);
  g[v_g_journal_active] = true;
  g[v_g_journal_current] = page;
  g[v_g_paused] = true;
  ksl.Call(ksl_Script_increase_steam_stat, "JOURNALS", true);
  if (WholeJournal(ksl)) ksl.Call(ksl_Script_award_achievement, "JOURNAL_100");
  // With the gamepad off, the controller's centring flag is left as it is.
  if (g[v_g_gamepad_mode_enabled].Get().Truth()) ksl.With(kObjControl, [&] { ksl.self[v_gp_map_should_center] = true; });
  return Flow::kGoOn;
}

}  // namespace map_entry
