// obj_btn, Step: decides from the screen's state whether the button shows (`visible`) and takes
// the pointer (`active`), runs the parent's hover (which may click it), then fixes up the
// sub-button, gates title-menu buttons, writes the captions once and sets the hover depth.
#include <initializer_list>

#include "game/ui/ButtonCaptions.h"
#include "game/ui/Buttons.h"

// Works out whether a button shows and takes the pointer, then lets the inherited Step act on the
// answer. A Screen snapshot passes through ScreenRules, BottomBarRules, WindowRules and StateRules
// in that order, and since they write the same `visible` and `active` fields, a later rule
// overrides an earlier one. The inherited Step tests the pointer and may raise the press event, so
// the rules ahead of it decide whether this step can hover or click. AfterHover comes last because
// it replaces some of what that Step has just computed. The early returns skip the hover as well
// as the remaining rules.
KV_VARIABLE(object_index);
KV_VARIABLE(type);
KV_VARIABLE(active);
KV_VARIABLE(damaged);
KV_VARIABLE(id);
KV_VARIABLE(visible);
KV_VARIABLE(menu);
KV_VARIABLE(is_unlock_continue);
KV_VARIABLE(mouseover);
KV_VARIABLE(mouseover_time);
KV_VARIABLE(y);
KV_VARIABLE(ystart);
KV_VARIABLE(parent_btn);
KV_VARIABLE(subimage);
KV_VARIABLE(locked);
KV_VARIABLE(tutorial);
KV_VARIABLE(index);
KV_VARIABLE(color);
KV_VARIABLE(init);
KV_VARIABLE(depth);
KV_VARIABLE(base_depth);
KV_VARIABLE(clicked_once);
KV_VARIABLE(available);
KV_VARIABLE(glow_timer);
KV_VARIABLE(dialog_next_wait);
KV_VARIABLE(near_locked_door);
KV_VARIABLE(camera_scroll_mode);
KV_VARIABLE(spinning);
KV_VARIABLE(time);
KV_VARIABLE(preboss_wait);
KV_VARIABLE(shown);
KV_VARIABLE(dialog_force_countdown);
KV_VARIABLE(deleting);
KV_VARIABLE(inc);
KV_VARIABLE(box);
KV_VARIABLE(credits_are_ending);
KV_VARIABLE(animation_state);
KV_VARIABLE(appear_time);
KV_VARIABLE(speech_bubble_button);
KV_VARIABLE(speech_bubble_item);
KV_VARIABLE(fade_time);
KV_VARIABLE(fade_inc);
KV_VARIABLE(wait);
KV_VARIABLE(anim_counter);
KV_VARIABLE(anim_counter_max);
KV_VARIABLE(menu_timer);
KV_VARIABLE(menu_wait_challenge);
KV_VARIABLE(online_service_initialized);
KV_VARIABLE(lb_anim_state);
KV_VARIABLE(lb_anim_timer);
KV_VARIABLE(lb_anim_timer_max);
KV_VARIABLE(get_typewriter_state);
KV_VARIABLE(typewriter_skip);
KV_VARIABLE(alarm);
KV_VARIABLE(os_type);
KV_GLOBAL(g_bottom_bar_visible);
KV_GLOBAL(boss_transition);
KV_GLOBAL(boss);
KV_GLOBAL(g_key_count);
KV_GLOBAL(g_journal_active);
KV_GLOBAL(finale_progression);
KV_GLOBAL(g_show_stat_info);
KV_GLOBAL(challenge);
KV_GLOBAL(g_town_window);
KV_GLOBAL(g_challenge_mode);
KV_GLOBAL(g_paused);
KV_GLOBAL(challenge_passed);
KV_GLOBAL(g_menu_current);
KV_GLOBAL(g_menu_previous);
KV_GLOBAL(g_inv_size);
KV_GLOBAL(g_tutorial_progression);
KV_GLOBAL(g_character_unlocked);
KV_GLOBAL(g_quest_progression);
KV_GLOBAL(g_current_quest);
KV_GLOBAL(g_journal_unlocked);
KV_GLOBAL(g_building_level);
KV_GLOBAL(g_cc_yellow);
KV_GLOBAL(dice_relocated);
KV_GLOBAL(challenge_rerolls);
KV_GLOBAL(dice_drafted);
KV_GLOBAL(g_delete_save_promt);
KV_GLOBAL(switch_logged_in);
KV_FUNCTION(event_inherited);
KV_FUNCTION(variable_instance_exists);
KV_FUNCTION(event_user);
KV_FUNCTION(keyboard_check_pressed);
KV_FUNCTION(make_colour_rgb);

KV_DECLARE_SCRIPT(get_chapter);
KV_DECLARE_SCRIPT(inv_count);
KV_DECLARE_SCRIPT(get_smith_buffs_purchased);
KV_DECLARE_SCRIPT(lang_ok);
KV_DECLARE_SCRIPT(stt_ok);
KV_DECLARE_SCRIPT(diff_ok);
KV_DECLARE_SCRIPT(dice_count);
KV_DECLARE_SCRIPT(challenge_mode_has_save);
KV_DECLARE_SCRIPT(sound_play);
KV_DECLARE_SCRIPT(trace);

namespace {

using namespace buttons;
using ksl::Value;

constexpr int32_t kKeySpace = 32;
constexpr int32_t kItemAmsidian = 72;

bool Is(int32_t type, std::initializer_list<int32_t> types) {
  for (int32_t t : types) {
    if (type == t) return true;
  }
  return false;
}
// A GameMaker alarm counts down in whole steps and rests at -1, so anything above 0.5 is still
// counting.
bool Running(const Value& alarm) { return alarm > Value(0.5); }
bool Truth(const Value& v) { return v.Truth(); }

// Everything the rules read more than once, taken at the start of the Step.
struct Screen {
  int32_t room;
  int32_t type;
  bool gamepad;
  bool bar;
  bool dialog;
  bool pauseMenu;
  bool townWindow;  // a town window is open (no rule before the last that reads it changes it)
};

// The (first) dialogue box is on screen.
bool DialogShown() { return Truth(Field(kObjDialog, v_shown).Get()); }

// The map room, the door, skip and character-change buttons, before the pause menu and popup gate.
void ScreenRules(ksl::Context& ksl, const Screen& sc) {
  auto& s = ksl.self;
  auto& g = ksl.global;
  if (sc.room == kRoomMap && sc.type == 155) s[v_visible] = !sc.gamepad && sc.bar;
  if (sc.room == kRoomMap) {
    // Assigns rather than narrows, so in the map room this replaces the `active` the button came
    // in with. Rules for single types further down may still change it.
    s[v_active] = !Truth(g[v_boss_transition].Get()) && !Truth(g[v_boss].Get()) && !Running(AlarmOf(kObjMap, 4)) &&
                  s[v_object_index].Get().Int() != kObjHearts;
  }
  if (sc.type == 185) {
    // Replaces the map room's general answer for this type: it needs a locked door nearby and at
    // least one key, and outside the map room it is off.
    s[v_active] = sc.room == kRoomMap && Truth(Field(kObjMap, v_near_locked_door).Get()) &&
                  g[v_g_key_count].Get() > Value(0.5);
    s[v_visible] = !Truth(g[v_g_journal_active].Get()) || sc.room == kRoomSpoils;
  }
  if (sc.type == 179) {
    if (sc.dialog) {
      // The dialogue's `time` gates in two stages: at 0 the button is hidden, at 0.5 it shows
      // without a gamepad but is inactive, and from 1 on `active` is left alone.
      s[v_visible] = !sc.gamepad && Field(kObjDialog, v_time).Get() > Value(0);
      if (Field(kObjDialog, v_time).Get() < Value(1)) s[v_active] = false;
      // Has to follow the two time checks, because in this finale state it overrides both of them.
      if (sc.room == kRoomBattle && g[v_finale_progression].Get() == Value(2) &&
          Field(kObjDialog, v_preboss_wait).Get() > Value(1)) {
        s[v_active] = true;
        s[v_visible] = !sc.gamepad;
      }
    } else if (Exists(ksl, kObjCredits)) {
      s[v_active] = !Truth(Field(kObjCredits, v_credits_are_ending).Get());
      s[v_visible] = !sc.gamepad;
    }
  }
  if (sc.type == 165) {
    // This value serves the hover pass of the same step; AfterHover later overwrites `visible`
    // with `available`.
    s[v_visible] = g[v_finale_progression].Get() > Value(1) ||
                   (!Running(AlarmOf(kObjControl, 5)) && !(sc.dialog && DialogShown()));
  }
}

// The bottom bar's buttons and the bar toggle.
void BottomBarRules(ksl::Context& ksl, const Screen& sc) {
  auto& s = ksl.self;
  auto& g = ksl.global;
  const bool townWindow = sc.townWindow;
  if (Is(sc.type, {121, 134, 155, 173, 195})) {
    bool visible = sc.bar;
    // With a gamepad the bar being up is not enough: 155 stays hidden, and 121 is hidden while a
    // town window is open.
    if (sc.gamepad && (sc.type == 155 || (sc.type == 121 && townWindow))) visible = false;
    s[v_visible] = visible;
    if (sc.room == kRoomTown && Running(AlarmOf(kObjControl, 5))) s[v_active] = false;
    if (sc.type == 195) {
      if (Truth(g[v_g_challenge_mode].Get())) s[v_visible] = false;
      // For this type `active` follows the pause flag alone, replacing the result of the alarm
      // check above.
      s[v_active] = !Truth(g[v_g_paused].Get());
      if (Truth(g[v_g_journal_active].Get()) || g[v_g_town_window].Get() == Value(5)) s[v_visible] = false;
    }
  }
  if (sc.type == 120) {
    s[v_visible] = true;
    if (sc.room == kRoomTown) {
      // The instance check comes first so that the animation state is read only from a journal
      // that exists; any state but -1 counts as opening.
      const bool journalOpening = Exists(ksl, kObjJournalNew) && Field(kObjJournalNew, v_animation_state).Get() != Value(-1);
      // With a gamepad in town these two lines complement each other: a hidden bar makes the
      // button inactive, a shown bar makes it invisible.
      if ((sc.gamepad && !sc.bar) || journalOpening) s[v_active] = false;
      if (sc.gamepad && sc.bar) s[v_visible] = false;
    }
    if (sc.room == kRoomMap && sc.gamepad && (Field(kObjMap, v_camera_scroll_mode).Get() != Value(0) || sc.bar)) {
      s[v_visible] = false;
    }
  }
  if (sc.type == 134 && sc.room == kRoomTown) {
    // Computed from `ystart` rather than from `y`, so repeating it every step does not make the
    // button drift. A `ystart` of 400 gives 325 with a gamepad and 350 without.
    s[v_y] = s[v_ystart].Get() - Value(sc.gamepad ? 75 : 50);
    s[v_visible] = !townWindow && sc.bar;
  }
  if (sc.type == 121 && sc.room == kRoomTown) s[v_visible] = !townWindow && sc.bar;
}

// Popups, windows, the sub-button and the town's quest board.
void WindowRules(ksl::Context& ksl, const Screen& sc) {
  auto& s = ksl.self;
  auto& g = ksl.global;
  const bool townWindow = sc.townWindow;
  if (sc.type == 162 && Exists(ksl, kObjNewUnlock)) s[v_active] = Field(kObjNewUnlock, v_appear_time).Get() >= Value(1);
  if (sc.type == 128 && Truth(g[v_challenge].Get()) && Truth(g[v_challenge_passed].Get())) s[v_active] = false;
  if (Is(sc.type, {173, 134}) && Exists(ksl, kObjMap) && Truth(Field(kObjMap, v_spinning).Get())) s[v_active] = false;
  if (sc.type == 108 && g[v_g_menu_current].Get() == Value(212)) s[v_active] = false;
  // A slot whose file the game cannot restore is listed by name but loads nothing.
  if (sc.type == 108 && ksl.Call(f_variable_instance_exists, s[v_id].Get(), "damaged").Truth() &&
      s[v_damaged].Get().Truth()) {
    s[v_active] = false;
  }
  if (sc.room == kRoomMap && (townWindow || Field(kObjControl, v_speech_bubble_button).Get() != Value(-1) ||
                              Field(kObjControl, v_speech_bubble_item).Get() != Value(-1))) {
    if (Is(sc.type, {134, 173}) || (sc.type == 120 && sc.gamepad)) s[v_active] = false;
  }
  // Narrows the bar's earlier answer instead of replacing it: a button hidden with the bar stays
  // hidden outside challenge mode too.
  if (sc.type == 134 && sc.room == kRoomMap) s[v_visible] = Truth(s[v_visible].Get()) && !Truth(g[v_g_challenge_mode].Get());
  if (sc.type == 132) s[v_visible] = townWindow;
  if (sc.type == 131) {
    const Value parent = s[v_parent_btn].Get();
    // The parent's `type` is compared with the inventory size as if it were a slot number: with a
    // size of 6, a parent of type 5 shows its sub-button and one of type 6 does not.
    s[v_visible] = ksl::TargetMember(parent.Int(), v_type.Id()).Get() < g[v_g_inv_size][1].Get();
  }
  if (sc.type == 116 && g[v_g_tutorial_progression].Get() == Value(2)) s[v_visible] = false;
  if (sc.type == 133 && sc.dialog && Field(kObjDialog, v_dialog_force_countdown).Get() > Value(-1)) s[v_visible] = false;
  if (sc.type == 144) {
    if (Field(kObjControl, v_fade_time).Get() > Value(0)) s[v_active] = false;
    const Value sub = s[v_subimage].Get();
    // Subimages 0, 1 and 2 stand for characters 2, 1 and 3. Any other subimage gives -1, which
    // skips the check and so never becomes an array index.
    const int32_t character = sub == Value(0) ? 2 : sub == Value(1) ? 1 : sub == Value(2) ? 3 : -1;
    if (character >= 0 && ksl.Call(ksl_Script_get_chapter) == Value(2) &&
        !Truth(g[v_g_character_unlocked][character].Get())) {
      s[v_active] = false;
      s[v_locked] = true;
    }
  }
  if (sc.type == 129 && sc.room == kRoomTown) {
    const Value q = g[v_g_quest_progression].Get();
    // Progress 1 shows the button and progress 0 or 5 hides it. Below 2 an existing dialogue
    // decides `active` in place of the pause flag, which is why that line comes after it.
    s[v_visible] = q > Value(0.5) && q != Value(5);
    s[v_active] = !Truth(g[v_g_paused].Get());
    if (q == Value(1000) && g[v_g_current_quest].Get() == Value(2)) s[v_visible] = false;
    if (q < Value(2)) s[v_active] = !sc.dialog;
    if (sc.dialog && DialogShown()) s[v_visible] = false;
  }
}

// Dialogues, the journal, the map overview, options, the pause menu's pages, fades and prompts.
void StateRules(ksl::Context& ksl, const Screen& sc);

// The dialogue advance button: space finishes the line's reveal, and advances it once revealed;
// a click's countdown advances it when it reaches 0.
void DialogueAdvance(ksl::Context& ksl) {
  auto& s = ksl.self;
  // Inside the walk `self` is the dialogue and `other` is this button, so the button's `active` is
  // written through `other`.
  ksl.With(kObjDialog, [&] {
    ksl.other[v_active] = !Truth(ksl.self[v_deleting].Get()) &&
                          (ksl.self[v_time].Get() == Value(1) || ksl.self[v_inc].Get() > Value(0));
  });
  // A pending countdown blocks the key, so a press cannot cut in on an advance that is already
  // under way.
  if (!(s[v_dialog_next_wait].Get() > Value(0.5)) && Truth(s[v_active].Get()) &&
      ksl.Call(f_keyboard_check_pressed, kKeySpace).Truth()) {
    ksl.Call(ksl_Script_sound_play, kSoundClick);
    s[v_mouseover_time] = 0;
    ksl.With(kObjDialog, [&] {
      const Value box = ksl.self[v_box].Get();
      // The state must be read before the skip. Skipping first would finish the reveal, and the
      // same press would then also advance the line.
      if (CallOn(ksl, box, v_get_typewriter_state) == Value(1)) ksl.other[v_dialog_next_wait] = 0;
      CallOn(ksl, box, v_typewriter_skip);
    });
  }
  // Decrements before testing: a wait of 3 goes 2, 1, 0 and advances on the third step. A 0 set by
  // the space key is not decremented and advances in this same step.
  if (s[v_dialog_next_wait].Get() > Value(0)) s[v_dialog_next_wait] -= 1;
  if (s[v_dialog_next_wait].Get() == Value(0)) {
    ksl.With(kObjDialog, [&] {
      if (Truth(ksl.self[v_deleting].Get())) return;
      CallOn(ksl, ksl.self[v_box].Get(), v_typewriter_skip);
      // Called with the dialogue as `self`, so this raises the dialogue's user event 0, not the
      // button's press.
      ksl.Call(f_event_user, 0);
    });
    // Parks the countdown below 0; left at 0 it would advance the dialogue again on every step.
    s[v_dialog_next_wait] = -1;
  }
}

// Some rules here assign `active` outright (the journal, type 497, the pause pages, the dialogue
// button) and can turn a button back on. The fade and delete-prompt gates therefore have to come
// after them.
void StateRules(ksl::Context& ksl, const Screen& sc) {
  auto& s = ksl.self;
  auto& g = ksl.global;
  const int32_t type = sc.type;
  // Applies to buttons outside any menu page (`menu` of -1). The dialogue's own types are exempt,
  // since the player needs them to move on.
  if (sc.dialog && (DialogShown() || Field(kObjDialog, v_preboss_wait).Get() > Value(-1)) &&
      !Is(type, {133, 179, 100}) && s[v_menu].Get() == Value(-1)) {
    s[v_active] = false;
    if (Is(type, {134, 121, 155, 173})) s[v_visible] = false;
  }
  if (Exists(ksl, kObjJournal) || Exists(ksl, kObjJournalNew)) {
    // An assignment, so the listed types become active even if an earlier rule had turned them
    // off.
    s[v_active] = Is(type, {134, 158, 159, 160, 167, 168, 169, 174});
  }
  if (Exists(ksl, kObjMapUi) && type != 173) {
    s[v_active] = false;
    ksl.Call(ksl_Script_trace, "game freeze map");
  }
  if (type == 160 && !Truth(s[v_tutorial].Get()) && !Truth(g[v_g_journal_unlocked][s[v_index].Get().Int()].Get())) {
    s[v_active] = false;
  }
  if (type == 132) {
    // Without an open window there is no building level to read.
    const Value window = g[v_g_town_window].Get();
    // Level 3 and above counts as the top. At level 2 with one of the item in hand the button
    // stays active; with none it goes off.
    const bool top = window >= Value(0) && g[v_g_building_level][window.Int()].Get() >= Value(3);
    if (ksl.Call(ksl_Script_inv_count, kItemAmsidian) == Value(0) || top) s[v_active] = false;
  }
  if (type == 497) {
    const bool bought = ksl.Call(ksl_Script_get_smith_buffs_purchased) > Value(0);
    s[v_active] = bought;
    s[v_color] = bought ? g[v_g_cc_yellow].Get() : ksl.Call(f_make_colour_rgb, 153, 153, 153);
  }
  if (sc.pauseMenu && s[v_menu].Get() > Value(0.5)) {
    // Buttons on the pause menu's pages wait until its animation counter has reached its maximum.
    s[v_active] = Field(kObjIngameMenu, v_anim_counter).Get() >= Field(kObjIngameMenu, v_anim_counter_max).Get();
  }
  if ((type == 197 && !ksl.Call(ksl_Script_lang_ok).Truth()) || (type == 198 && !ksl.Call(ksl_Script_stt_ok).Truth()) ||
      (type == 156 && !ksl.Call(ksl_Script_diff_ok).Truth())) {
    s[v_active] = false;
  }
  if (type == 140) s[v_visible] = g[v_dice_relocated].Get();
  // Decides only while the battle's `wait` is -2; at other times `visible` keeps the value it
  // already had.
  if (type == 100 && sc.room == kRoomBattle && Field(kObjBattle, v_wait).Get() == Value(-2)) {
    s[v_visible] = ksl.Call(ksl_Script_dice_count, 1) == Value(0);
  }
  if (type == 2009) s[v_visible] = ksl.Call(ksl_Script_challenge_mode_has_save);
  if (type == 133) DialogueAdvance(ksl);
  if (Field(kObjControl, v_fade_time).Get() > Value(0) && Field(kObjControl, v_fade_inc).Get() == Value(1) &&
      !Is(type, {196, 184, 101})) {
    s[v_active] = false;
  }
  if (type == 116 && sc.room == kRoomSpoils) {
    bool busy = false;
    // Reads entry 2 of each inventory button's alarm array; a single one still counting is enough
    // to hold the button back.
    ksl.With(kObjInvBtn, [&] { busy = busy || Running(ksl::Member(ksl.self.Object(), v_alarm.Id(), 2).Get()); });
    if (busy) s[v_active] = false;
  }
  if (type == 114 && (!(g[v_challenge_rerolls].Get() > Value(0.5)) || g[v_dice_drafted].Get() == Value(6))) {
    s[v_active] = false;
    s[v_mouseover] = false;
  }
  if (Truth(g[v_g_delete_save_promt].Get()) && !Is(type, {2012, 2013})) s[v_active] = false;
}

// After the hover: the sub-button follows its parent, title-menu gates, captions, depth, glow.
void AfterHover(ksl::Context& ksl, const Screen& sc, bool wasOver) {
  auto& s = ksl.self;
  auto& g = ksl.global;
  if (sc.type == 131) {
    // The sub-button takes its parent's hover state in place of the result for its own area.
    const bool over = ksl::TargetMember(s[v_parent_btn].Get().Int(), v_mouseover.Id()).Get().Truth();
    s[v_mouseover] = over;
    // Restarts the ramp only on the step the parent's hover begins; doing it on every hovered step
    // would hold the ramp at 0.
    if (over && !wasOver) s[v_mouseover_time] = 0;
  }
  if (sc.room == kRoomMenu && g[v_g_menu_current].Get() == Value(207) && g[v_g_menu_previous].Get() == Value(201) &&
      ksl::BuiltInVariable(v_os_type) == Value(21)) {
    s[v_active] = false;
    // Being logged in is enough, and so is a menu whose timer has run past its wait.
    bool ready = Truth(g[v_switch_logged_in].Get());
    ksl.With(kObjMenu, [&] { ready = ready || ksl.self[v_menu_timer].Get() > ksl.self[v_menu_wait_challenge].Get(); });
    if (ready) s[v_active] = true;
  }
  // `init` makes this a one-time job per request: user event 3 clears it after changing the
  // selection, and the next Step to get here writes the captions again.
  if (!Truth(s[v_init].Get())) {
    buttons::WriteCaptions(ksl);
    s[v_init] = true;
  }
  if (s[v_menu].Get() != Value(-1)) {
    // GameMaker draws lower depths in front, so a hovered button with a base depth of 10 moves to
    // 9, above its neighbours. It is derived from `base_depth`, so it does not creep over time.
    s[v_depth] = Truth(s[v_mouseover].Get()) ? s[v_base_depth].Get() - Value(1) : s[v_base_depth].Get();
  }
  if (sc.type == 165) {
    if (!Truth(s[v_clicked_once].Get()) && Truth(s[v_available].Get())) s[v_glow_timer] += 1;
    s[v_visible] = s[v_available].Get();
  }
  const Value page = g[v_g_menu_current].Get();
  if (sc.room == kRoomMenu && (page == Value(205) || page == Value(207))) {
    bool decided = false;
    ksl.With(kObjMenu, [&] {
      if (decided) return;
      const Value state = ksl.self[v_lb_anim_state].Get();
      // State 1 blocks both pages, 2 leaves only page 205, 3 leaves only 207, and other states
      // leave both. In state 2 on page 207 the button is off until the timer has passed its
      // maximum.
      bool show = true;
      if (state == Value(1)) show = false;
      if (state == Value(2)) show = page == Value(205);
      if (state == Value(3)) show = page == Value(207);
      if ((!Truth(ksl.self[v_online_service_initialized].Get()) || !show) &&
          ksl.self[v_lb_anim_timer].Get() <= ksl.self[v_lb_anim_timer_max].Get()) {
        ksl.other[v_active] = false;
        decided = true;
      }
    });
  }
}

}  // namespace

KV_OBJECT_EVENT(obj_btn, Step, 0) {
  auto& s = ksl.self;
  auto& g = ksl.global;
  // Taken once, before any rule runs, so the rules all judge by the same room, input mode and open
  // windows.
  const Screen sc{Room(),
                  TypeOf(s[v_type].Get()),
                  GamepadMode(ksl),
                  Truth(g[v_g_bottom_bar_visible].Get()),
                  Exists(ksl, kObjDialog),
                  Exists(ksl, kObjIngameMenu),
                  g[v_g_town_window].Get() != Value(-1)};
  // Plain buttons start each step active, so a rule that no longer applies needs no undoing.
  // Objects derived from this one keep their own `active`.
  if (s[v_object_index].Get().Int() == kObjBtn) s[v_active] = true;
  ScreenRules(ksl, sc);
  // Under the pause menu a button with a negative `menu` stops here, and under an unlock popup so
  // does everything but its continue button. Returning before the inherited Step means no hover
  // and no click.
  if ((sc.pauseMenu && s[v_menu].Get() < Value(0)) ||
      (Exists(ksl, kObjNewUnlock) && !Truth(s[v_is_unlock_continue].Get()))) {
    s[v_active] = false;
    return;
  }
  if (sc.type == 117 && sc.room == kRoomBattle && (!Truth(g[v_g_show_stat_info].Get()) || Truth(g[v_challenge].Get()))) {
    return;
  }
  BottomBarRules(ksl, sc);
  WindowRules(ksl, sc);
  StateRules(ksl, sc);
  // Must be read before the inherited Step, which overwrites `mouseover`; AfterHover needs the old
  // value to see a hover begin.
  const bool wasOver = Truth(s[v_mouseover].Get());
  ksl.Call(f_event_inherited);
  AfterHover(ksl, sc, wasOver);
}
