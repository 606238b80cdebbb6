// Button actions: the pause menu's page buttons, back and arrows, which the journal shares for its
// own pages, the sound test and the tutorial skip. The pause menu turns its pages by its own
// animation: a page change sets `g_menu_next` and restarts `anim_counter`.
#include "game/setup/AssetIndices.h"
#include "game/setup/ObjectIndices.h"
#include "game/ui/ButtonActions.h"
#include "game/ui/Buttons.h"

KV_GLOBAL(g_menu_current);
KV_GLOBAL(g_menu_previous);
KV_GLOBAL(g_menu_next);
KV_GLOBAL(g_challenge_mode);
KV_GLOBAL(tutorial_skipped);
KV_GLOBAL(g_gold);
KV_GLOBAL(g_stat_value);
KV_GLOBAL(g_attack_unlocks);
KV_VARIABLE(os_type);
KV_VARIABLE(submenus);
KV_VARIABLE(submenu_index);
KV_VARIABLE(anim_counter);
KV_VARIABLE(anim_counter_def);
KV_VARIABLE(anim_counter_max);
KV_VARIABLE(header_text_xoffset);
KV_VARIABLE(header_text_xoffset_def);
KV_VARIABLE(save_icon_checkpoint);
KV_VARIABLE(menu);
KV_VARIABLE(menu_min);
KV_VARIABLE(menu_max);
KV_VARIABLE(tutorials_enabled);
KV_VARIABLE(animation_state);
KV_VARIABLE(animation_timer);
KV_VARIABLE(reverse);
KV_VARIABLE(x);
KV_VARIABLE(xstart);
KV_VARIABLE(y);
KV_VARIABLE(ystart);
KV_FUNCTION(instance_exists);
KV_FUNCTION(event_user);
KV_FUNCTION(array_length);
KV_FUNCTION(switch_save_data_commit);

KV_DECLARE_SCRIPT(sound_play);
KV_DECLARE_SCRIPT(menu_goto);
KV_DECLARE_SCRIPT(options_active);
KV_DECLARE_SCRIPT(save_options);
KV_DECLARE_SCRIPT(pause_resume);
KV_DECLARE_SCRIPT(instance_create);
KV_DECLARE_SCRIPT(tutorial_end);
KV_DECLARE_SCRIPT(inv_init);
KV_DECLARE_SCRIPT(inv_push_starting_weapon);
KV_DECLARE_SCRIPT(inv_push);
KV_DECLARE_SCRIPT(scr_load_attacks_set);

using ksl::Value;

namespace button_actions {
namespace {

using namespace assets;
constexpr int32_t kPageMain = 203;
constexpr int32_t kPageToTown = 206;
constexpr int32_t kOsConsole = 21;
constexpr int32_t kSoundOpenBook = 16;
constexpr int32_t kSoundCloseBook = 175;
constexpr int32_t kJournalOpening = 1, kJournalTurning = 2, kJournalToCover = 3;

bool MenuExists(ksl::Context& ksl) { return ksl.Call(f_instance_exists, buttons::kObjIngameMenu).Truth(); }

// The pause menu (self) starts its page-change animation towards `page`.
void TurnTo(ksl::Context& ksl, const Value& page) {
  ksl.global[v_g_menu_previous] = ksl.global[v_g_menu_current].Get();
  ksl.global[v_g_menu_next] = page;
  ksl.self[v_anim_counter] = ksl.self[v_anim_counter_def].Get();
}

void ChangePage(ksl::Context& ksl, int32_t page) {
  if (!MenuExists(ksl)) {
    ksl.Call(ksl_Script_menu_goto, page);
    return;
  }
  ksl.With(buttons::kObjIngameMenu, [&] { TurnTo(ksl, page); });
}

// The pause menu (self) shows the options sub-page at once, its title sliding in from `side`.
void ShowSubmenu(ksl::Context& ksl, int32_t index, int32_t side) {
  auto& m = ksl.self;
  m[v_submenu_index] = index;
  ksl.global[v_g_menu_next] = m[v_submenus][index].Get();
  ksl.Call(f_event_user, 0);
  m[v_header_text_xoffset] = Value(side) * m[v_header_text_xoffset_def].Get();
}

void JournalState(ksl::Context& ksl, int32_t state) {
  ksl.self[v_animation_state] = state;
  ksl.self[v_animation_timer] = 0;
}

// The journal (self) turns one page forwards (+1) or backwards (-1). Past either end it wraps;
// the cover is left with the opening and reached with the close. In challenge mode with the
// tutorials listed, page -1 is passed over.
void TurnJournal(ksl::Context& ksl, int32_t step) {
  auto& j = ksl.self;
  const Value cover = j[v_menu_min].Get();
  const Value last = j[v_menu_max].Get();
  const Value before = j[v_menu].Get();
  if (before == cover) {
    ksl.Call(ksl_Script_sound_play, kSoundOpenBook);
    JournalState(ksl, kJournalOpening);
  }
  j[v_menu] = before + Value(step);
  if (step < 0 && j[v_menu].Get() < cover) j[v_menu] = last;
  if (step > 0 && j[v_menu].Get() > last) j[v_menu] = cover;
  if (ksl.global[v_g_challenge_mode].Get().Truth() && j[v_tutorials_enabled].Get().Truth() &&
      j[v_menu].Get() == Value(-1)) {
    j[v_menu] = step < 0 ? cover : last;
  }
  if (j[v_menu].Get() == cover) {
    ksl.Call(ksl_Script_sound_play, kSoundCloseBook);
    JournalState(ksl, kJournalToCover);
  } else if (before != cover) {
    j[v_reverse] = step < 0;
    ksl.Call(ksl_Script_sound_play, kSoundTurn);
    JournalState(ksl, kJournalTurning);
  }
  ksl.Call(f_event_user, 0);
}

// The previous (-1) or next (+1) arrow.
void Arrow(ksl::Context& ksl, int32_t step) {
  if (!MenuExists(ksl)) {
    ksl.With(kObjJournalNew, [&] { TurnJournal(ksl, step); });
    return;
  }
  ksl.With(buttons::kObjIngameMenu, [&] {
    ksl.global[v_g_menu_previous] = ksl.global[v_g_menu_current].Get();
    const int32_t n = ksl.Call(f_array_length, ksl.self[v_submenus].Get()).Int();
    if (n <= 0) return;
    int32_t index = ksl.self[v_submenu_index].Get().Int();
    if (step < 0) {
      if (index <= 0) index = n;
      index -= 1;
    } else {
      index = (index + 1) % n;
    }
    ShowSubmenu(ksl, index, step < 0 ? -1 : 1);
  });
}

}  // namespace

// 141: Open menu page 206.
Flow Type141(ksl::Context& ksl) {
  ChangePage(ksl, kPageToTown);
  return Flow::kGoOn;
}

// 143: Open menu page 203.
Flow Type143(ksl::Context& ksl) {
  ChangePage(ksl, kPageMain);
  return Flow::kGoOn;
}

// 153: Skip the tutorial: end it and give the starting inventory, gold and attacks.
Flow Type153(ksl::Context& ksl) {
  auto& g = ksl.global;
  ksl.Call(ksl_Script_tutorial_end);
  g[v_tutorial_skipped] = true;
  ksl.Call(ksl_Script_inv_init, 2);
  ksl.Call(ksl_Script_inv_push_starting_weapon, 1);
  ksl.Call(ksl_Script_inv_push, 2, 12);
  g[v_g_gold] = 10;
  g[v_g_stat_value][4].SetInner(0, 0);
  g[v_g_attack_unlocks][0] = 2;
  ksl.Call(ksl_Script_scr_load_attacks_set);
  ksl.With(buttons::kObjHearts, [&] { ksl.self[v_x] = ksl.self[v_xstart].Get(); });
  ksl.With(buttons::kObjInvBtn, [&] { ksl.self[v_y] = ksl.self[v_ystart].Get(); });
  return Flow::kGoOn;
}

// 166: Open the first options sub-page.
Flow Type166(ksl::Context& ksl) {
  ksl.With(buttons::kObjIngameMenu, [&] {
    ksl.self[v_submenu_index] = 0;
    TurnTo(ksl, ksl.self[v_submenus][0].Get());
  });
  return Flow::kGoOn;
}

// 167: Back: save the options when an options page is shown; return to the pause menu's main page, close the menu in the title rooms, or close the journal to its cover.
Flow Type167(ksl::Context& ksl) {
  // The options are written whenever an options page is left, even when the page stays.
  if (ksl.Call(ksl_Script_options_active).Truth()) {
    ksl.With(buttons::kObjControl, [&] { ksl.self[v_save_icon_checkpoint] = false; });
    ksl.Call(ksl_Script_save_options);
    if (ksl::BuiltInVariable(v_os_type) == Value(kOsConsole)) ksl.Call(f_switch_save_data_commit);
  }
  if (!MenuExists(ksl)) {
    ksl.With(kObjJournalNew, [&] {
      ksl.self[v_menu] = ksl.self[v_menu_min].Get();
      JournalState(ksl, kJournalToCover);
      ksl.Call(f_event_user, 0);
      ksl.Call(ksl_Script_sound_play, kSoundCloseBook);
    });
    return Flow::kGoOn;
  }
  ksl.With(buttons::kObjIngameMenu, [&] {
    // A page change still running keeps its page.
    if (ksl.self[v_anim_counter].Get() < ksl.self[v_anim_counter_max].Get()) return;
    ksl.Call(ksl_Script_sound_play, kSoundClick);
    const int32_t room = buttons::Room();
    if (room == kRoomIntro || room == buttons::kRoomMenu) {
      ksl.Call(ksl_Script_pause_resume);
    } else {
      TurnTo(ksl, kPageMain);
    }
  });
  return Flow::kGoOn;
}

// 168: Previous options sub-page or journal page.
Flow Type168(ksl::Context& ksl) {
  Arrow(ksl, -1);
  return Flow::kGoOn;
}

// 169: Next options sub-page or journal page.
Flow Type169(ksl::Context& ksl) {
  Arrow(ksl, 1);
  return Flow::kGoOn;
}

// 198: Hide the pause menu and open the sound test.
Flow Type198(ksl::Context& ksl) {
  ksl.With(buttons::kObjIngameMenu, [&] { ksl.Call(f_event_user, 1); });
  ksl.Call(ksl_Script_instance_create, 0, 0, kObjSoundTest);
  return Flow::kGoOn;
}

}  // namespace button_actions
