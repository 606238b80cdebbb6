// gp_is_valid_btn (candidate): whether the instance may carry the gamepad cursor now. One ordered
// list of rules over the room, the open windows, the pause and battle-rule globals, the shoulders
// held and the candidate's own fields; the first rule that decides answers.
#include "game/cursor/Cursor.h"

// Separates what is common to all candidates from what belongs to one. ReadValiditySituation
// gathers the room, pause, drag, choice and shoulder state, and ValidIn then takes one instance
// through the rule functions in the order of kRules. The script does both for a single candidate;
// code that tests several can reuse one situation while that state stays unchanged. Groups placed
// before Shown can accept a candidate that is inactive, hidden or off screen, so moving a rule
// between groups changes its meaning.
KV_VARIABLE(object_index);
KV_VARIABLE(type);
KV_VARIABLE(visible);
KV_VARIABLE(active);
KV_VARIABLE(alignment);
KV_VARIABLE(player);
KV_VARIABLE(draw);
KV_VARIABLE(plus);
KV_VARIABLE(hor);
KV_VARIABLE(dragged);
KV_VARIABLE(anchored);
KV_VARIABLE(target);
KV_VARIABLE(nest);
KV_VARIABLE(value);
KV_VARIABLE(image_blend);
KV_VARIABLE(appear_time);
KV_VARIABLE(wait);
KV_VARIABLE(paused_by_transit);
KV_VARIABLE(animation_state);
KV_VARIABLE(animation_state_def);
KV_VARIABLE(menu);
KV_VARIABLE(slider);
KV_VARIABLE(gp_btn);
KV_VARIABLE(anim_counter);
KV_VARIABLE(anim_counter_max);
KV_VARIABLE(return_btn);
KV_VARIABLE(lb_anim_state);
KV_VARIABLE(speech_bubble_button);
KV_VARIABLE(speech_bubble_second_button);
KV_VARIABLE(speech_bubble_item);
KV_VARIABLE(gp_die_grabbed);
KV_VARIABLE(gp_die_target);
KV_VARIABLE(gp_current_btn);
KV_VARIABLE(gp_bottom_bar_visible);
KV_VARIABLE(lb_loading_time);
KV_GLOBAL(g_paused);
KV_GLOBAL(g_inv_size);
KV_GLOBAL(challenge);
KV_GLOBAL(can_discard);
KV_GLOBAL(can);
KV_GLOBAL(relocate);
KV_GLOBAL(keep_one);
KV_GLOBAL(g_tutorial_progression);
KV_GLOBAL(g_town_window);
KV_GLOBAL(g_bottom_bar_visible);
KV_GLOBAL(g_amsidian_tutorial);
KV_GLOBAL(g_menu_current);
KV_GLOBAL(g_menu_buttons);
KV_FUNCTION(object_is_ancestor);
KV_FUNCTION(array_length);
KV_DECLARE_SCRIPT(input);
KV_DECLARE_SCRIPT(gp_is_obj_onscreen);
KV_DECLARE_SCRIPT(get_stat_value);

namespace {

using namespace cursor;

constexpr int32_t kLeftShoulder = 10;
constexpr int32_t kRightShoulder = 11;
// 255 in each of the three colour channels, the image_blend of an untinted instance.
constexpr double kWhite = 16777215;

using Situation = ValiditySituation;

bool On(ksl::Context& ksl, const ksl::Name& global) { return ksl.global[global].Get().Truth(); }

bool AnyDieDragged(ksl::Context& ksl) {
  bool dragged = false;
  // The running "or" keeps the result once one dragged die is seen; a plain assignment would let a
  // later die overwrite it.
  ksl.With(kObjDie, [&] { dragged = dragged || ksl.self[v_dragged].Get().Truth(); });
  return dragged;
}

}  // namespace

namespace cursor {

ValiditySituation ReadValiditySituation(ksl::Context& ksl) {
  ValiditySituation s{};
  s.room = Room();
  s.paused = On(ksl, v_g_paused);
  s.dragging = AnyDieDragged(ksl);
  s.choice = On(ksl, v_can_discard) || On(ksl, v_can) || On(ksl, v_relocate);
  // In a battle under a challenge, with no choice open and keep_one off, the shoulders are not
  // read and count as released. Needs s.choice, so it must follow that line.
  const bool gate = s.room != kRoomBattle || !On(ksl, v_challenge) || s.choice || On(ksl, v_keep_one);
  // A drag also blocks the shoulders, so s.left and s.right are both false whenever s.dragging is
  // true. The rules in Battle build on this.
  s.right = gate && !s.dragging && ksl.Call(ksl_Script_input, kRightShoulder).Truth();
  s.left = gate && !s.dragging && ksl.Call(ksl_Script_input, kLeftShoulder).Truth();
  s.pauseMenu = Exists(ksl, kObjIngameMenu);
  return s;
}

}  // namespace cursor

namespace {

// An answer, or none: the rules go on.
enum class Verdict { kNone, kYes, kNo };
inline Verdict Answer(bool yes) { return yes ? Verdict::kYes : Verdict::kNo; }

struct Candidate {
  Value id;
  ksl::Target t;
  int32_t object;
  Value type;  // of an obj_btn; undefined otherwise
  bool Is(int32_t o) const { return object == o; }
  // Works for obj_btn itself only, as type is left undefined for other objects. Rules that need
  // the type of a slot or of a descendant of obj_btn read t[v_type] instead.
  bool Button(std::initializer_list<int32_t> types) const { return object == kObjBtn && IsOneOf(type, types); }
  bool Flag(const ksl::Name& name) const { return t[name].Get().Truth(); }
};

bool Grabbed() { return Control()[v_gp_die_grabbed].Get().Truth(); }

// Rules 4a to 4d: a free die of the player's or in the tray.
Verdict DieBlock(ksl::Context& ksl, const Situation& s, const Candidate& c) {
  const Value alignment = c.t[v_alignment].Get();
  const bool inTray = c.t[v_nest].Get() == Value(-1);
  // At this tutorial step, with the stat at 2, a die not of alignment 1 must show 6: a 5 is
  // refused.
  if (ksl.global[v_g_tutorial_progression].Get() == Value(2) && alignment != Value(1) &&
      c.t[v_value].Get() != Value(6) && ksl.Call(ksl_Script_get_stat_value, 1, 0) == Value(2)) {
    return Verdict::kNo;
  }
  // While the battle waits at -3 for the kept die, a pause does not block the player's and tray
  // dice below; an open choice still does.
  const bool keepOneWaiting =
      On(ksl, v_keep_one) && Exists(ksl, kObjBattle) && ksl::Target(kObjBattle)[v_wait].Get() == Value(-3);
  if ((inTray || alignment == Value(0)) && (s.choice || (s.paused && !keepOneWaiting))) return Verdict::kNo;
  // A tray die of alignment 1 has to pass both this test and the one above.
  if (alignment == Value(1) && (On(ksl, v_keep_one) || s.paused)) return Verdict::kNo;
  // There is no kNone here, so a die sent to this function is settled without the visibility and
  // on-screen tests of Shown.
  return Verdict::kYes;
}

Verdict Precedence(ksl::Context& ksl, const Situation& s, const Candidate& c) {
  if (s.room == kRoomMap && !s.paused) {
    for (const ksl::Name* field : {&v_speech_bubble_button, &v_speech_bubble_second_button, &v_speech_bubble_item}) {
      if (Control()[*field].Get() == c.id) return Verdict::kYes;
    }
  }
  // The size is looked up by the slot's alignment. With a size of 6, type 5 is accepted here,
  // while type 6 goes on to the later rules.
  if (!s.paused && s.room == kRoomSpoils && c.Is(kObjInvBtn) && !c.Flag(v_player) &&
      c.t[v_type].Get() < At(ksl.global[v_g_inv_size].Get(), c.t[v_alignment].Get().Int())) {
    return Verdict::kYes;
  }
  return Verdict::kNone;
}

Verdict BattleFirst(ksl::Context& ksl, const Situation& s, const Candidate& c) {
  if (s.room != kRoomBattle || s.pauseMenu || s.left || s.right) return Verdict::kNone;
  if (c.Button({187, 188})) return Verdict::kYes;
  if (!Grabbed() && c.Is(kObjDie) && !c.Flag(v_anchored) && !c.Flag(v_target) &&
      (c.t[v_alignment].Get() == Value(0) || c.t[v_nest].Get() == Value(-1))) {
    return DieBlock(ksl, s, c);
  }
  // While a die is grabbed, its recorded target is accepted at once; other candidates still go
  // through the later groups.
  if (Grabbed() && Control()[v_gp_die_target].Get() == c.id) return Verdict::kYes;
  // Keeps the stamina button valid while the cursor is on it, even during a pause, when Shown no
  // longer lets plus stand in for active.
  if (c.Is(kObjStaminaBtn) && Control()[v_gp_current_btn].Get() == c.id && c.Flag(v_plus)) return Verdict::kYes;
  if (c.Button({100}) && c.Flag(v_visible)) return Verdict::kYes;
  return Verdict::kNone;
}

Verdict Journal(ksl::Context& ksl, const Situation&, const Candidate& c) {
  if (!Exists(ksl, kObjJournalNew)) return Verdict::kNone;
  const ksl::Target journal(kObjJournalNew);
  // Has to come before the refusal of type 134 below, to which it is the exception.
  if ((journal[v_animation_state].Get() == Value(4) || journal[v_menu].Get() == Value(-2)) && c.Button({134}) &&
      c.Flag(v_visible)) {
    return Verdict::kYes;
  }
  if (c.Button({134, 167, 174})) return Verdict::kNo;
  // While the journal's animation state differs from its default, every candidate not decided
  // above is refused, including the type-160 button accepted next.
  if (c.Is(kObjJournalBtn) || journal[v_animation_state].Get() != journal[v_animation_state_def].Get()) {
    return Verdict::kNo;
  }
  if (c.Button({160}) && c.Flag(v_visible)) return Verdict::kYes;
  if (journal[v_slider].Get() == c.id) return Verdict::kNo;
  return Verdict::kNone;
}

Verdict Map(ksl::Context& ksl, const Situation& s, const Candidate& c) {
  if (s.room != kRoomMap) return Verdict::kNone;
  const Value window = ksl.global[v_g_town_window].Get();
  // The shop's slots in the map room: without a town they count as not shown yet.
  if (!s.pauseMenu && c.Is(kObjInvBtn) && window != Value(-1) && window != Value(1) &&
      c.t[v_alignment].Get() == Value(1) && c.Flag(v_draw) && Exists(ksl, kObjTown) &&
      ksl::Target(kObjTown)[v_appear_time].Get() < Value(1)) {
    return Verdict::kYes;
  }
  if (c.Button({120}) && (!Control()[v_gp_bottom_bar_visible].Get().Truth() ||
                          (Exists(ksl, kObjMap) && ksl::Target(kObjMap)[v_paused_by_transit].Get().Truth()))) {
    return Verdict::kNo;
  }
  // This is the global flag; the type-120 rule above reads a separate one on the control object.
  if (!On(ksl, v_g_bottom_bar_visible) && c.Is(kObjStatusEffect)) return Verdict::kNo;
  return Verdict::kNone;
}

Verdict Leaderboard(ksl::Context& ksl, const Situation&, const Candidate& c) {
  if (!c.Is(kObjLeaderboardTab)) return Verdict::kNone;
  if (Control()[v_lb_loading_time].Get().Truth()) return Verdict::kNo;
  bool animating = false;
  // One menu instance in state 3 is enough to refuse the tab. Tabs are fully decided in this
  // function and do not reach Shown.
  ksl.With(kObjMenu, [&] { animating = animating || ksl.self[v_lb_anim_state].Get() == Value(3); });
  return Answer(!animating);
}

Verdict Shown(ksl::Context& ksl, const Situation& s, const Candidate& c) {
  // A stamina button with plus set counts as usable without being active, except during a pause.
  const bool usable = c.Flag(v_active) || (c.Is(kObjStaminaBtn) && c.Flag(v_plus) && !s.paused);
  if (!(usable && c.Flag(v_visible) && ksl.Call(ksl_Script_gp_is_obj_onscreen, c.id).Truth())) return Verdict::kNo;
  if (c.Is(kObjHearts)) return Verdict::kNo;
  const Value window = ksl.global[v_g_town_window].Get();
  const Value bubble = Control()[v_speech_bubble_button].Get();
  if (c.Is(kObjTownBuilding) &&
      !(c.t[v_image_blend].Get() == Value(kWhite) && window == Value(-1) && !On(ksl, v_g_amsidian_tutorial) &&
        bubble == Value(-1) && !Exists(ksl, kObjJournalNew))) {
    return Verdict::kNo;
  }
  if ((s.room == kRoomTown || s.room == kRoomMap) && window != Value(-1) && c.Button({131})) return Verdict::kNo;
  // In the town, a type-195 button gives way when the speech bubble's button is an obj_btn.
  if (s.room == kRoomTown && bubble != Value(-1) && c.Button({195}) && IsObject(ksl, bubble, kObjBtn)) {
    return Verdict::kNo;
  }
  if (c.Is(kObjMenuSlider) && !c.Flag(v_hor)) return Verdict::kNo;
  if (s.room == kRoomMap && c.Is(kObjInvBtn) && c.t[v_alignment].Get() == Value(0)) return Verdict::kNo;
  if (c.Button({168, 169})) return Verdict::kNo;
  return Verdict::kNone;
}

// Rules 25 to 29: the pause menu takes only its page's buttons; they always decide.
Verdict PauseMenu(ksl::Context& ksl, const Situation& s, const Candidate& c) {
  // With a journal or the map UI open as well, the menu's page does not limit the candidates and
  // the later rules judge them.
  if (!s.pauseMenu || Exists(ksl, kObjJournal) || Exists(ksl, kObjJournalNew) || Exists(ksl, kObjMapUi)) {
    return Verdict::kNone;
  }
  if (Exists(ksl, kObjSoundTest) && ksl::Target(kObjSoundTest)[v_gp_btn].Get() == c.id) return Verdict::kYes;
  // Descendants of obj_btn are let through too, which is why the type is read from the instance
  // below and not from c.type.
  if (!c.Is(kObjBtn) && !ksl.Call(f_object_is_ancestor, c.object, kObjBtn).Truth()) return Verdict::kNo;
  const Value type = c.t[v_type].Get();
  if (type == Value(153)) return Verdict::kYes;
  const ksl::Target menu(kObjIngameMenu);
  // The return button is held back until the menu's animation counter reaches its maximum.
  if (menu[v_anim_counter].Get() < menu[v_anim_counter_max].Get() && menu[v_return_btn].Get() == c.id) {
    return Verdict::kNo;
  }
  const Value page = At(ksl.global[v_g_menu_buttons].Get(), ksl.global[v_g_menu_current].Get().Int());
  // A page that is not an array counts as empty, so the loop is skipped and the candidate refused.
  const int32_t count = page.Kind() == KIND_ARRAY ? ksl.Call(f_array_length, page).Int() : 0;
  for (int32_t i = 0; i < count; ++i) {
    if (At(page, i) == type) return Verdict::kYes;
  }
  return Verdict::kNo;
}

Verdict Battle(ksl::Context&, const Situation& s, const Candidate& c) {
  if (s.room != kRoomBattle || s.pauseMenu) return Verdict::kNone;
  const bool die = c.Is(kObjDie);
  // During a drag only dice marked as targets remain, otherwise only unmarked ones. The target
  // test under s.choice can therefore succeed only during a drag.
  if (die && (s.dragging ? !c.Flag(v_target) : c.Flag(v_target))) return Verdict::kNo;
  // An open choice settles every candidate here, so the shoulder and pause rules below do not
  // apply to it.
  if (s.choice) {
    if (c.Button({140, 117})) return Verdict::kYes;
    if (die && c.Flag(v_target)) return Verdict::kYes;
    return Answer(die && c.t[v_alignment].Get() == Value(1) && c.t[v_nest].Get() != Value(-1) && !c.Flag(v_anchored));
  }
  const bool button = c.Is(kObjBtn);
  if (s.paused && (button || c.Is(kObjStatusEffect))) return Verdict::kNo;
  // The left shoulder alone narrows the candidates to status effects and wound buttons; with both
  // held, the right one's rules apply.
  if (s.left && !s.right && !c.Is(kObjStatusEffect) && !c.Is(kObjWoundBtn)) return Verdict::kNo;
  if (!s.dragging && !s.right && button) return Verdict::kYes;
  if (s.right && button) return Verdict::kNo;
  if (c.Is(kObjInvBtn) && !s.right && !s.dragging) return Verdict::kYes;
  if (s.dragging && (c.Is(kObjWoundBtn) || c.Is(kObjStaminaBtn))) return Verdict::kNo;
  // The right shoulder selects alignment 1, anything else alignment 0: a wound button of alignment
  // 1 is refused until the right shoulder is held.
  if (c.t[v_alignment].Get() != Value(s.right ? 1 : 0)) return Verdict::kNo;
  if (c.Is(kObjStatusEffect)) return Answer(s.left || s.right);
  return Verdict::kNone;
}

using Rules = Verdict (*)(ksl::Context&, const Situation&, const Candidate&);
// The order is part of the rules. Precedence must run before Map and Shown, and BattleFirst before
// Shown and Battle, or their early acceptances would be lost.
constexpr Rules kRules[] = {Precedence, BattleFirst, Journal, Map, Leaderboard, Shown, PauseMenu, Battle};

}  // namespace

namespace cursor {

// The id must belong to a live instance: its fields are read without a check, which the script
// below makes first.
bool ValidIn(ksl::Context& ksl, const ValiditySituation& s, const Value& id) {
  const ksl::Target t = Of(id);
  const int32_t object = t[v_object_index].Get().Int();
  const Candidate c{id, t, object, object == kObjBtn ? t[v_type].Get() : Value()};
  for (Rules rules : kRules) {
    const Verdict v = rules(ksl, s, c);
    if (v != Verdict::kNone) return v == Verdict::kYes;
  }
  // A candidate that no group decided is accepted, unless it is an anchored die.
  return !(c.Is(kObjDie) && c.Flag(v_anchored));
}

}  // namespace cursor

KV_SCRIPT(gp_is_valid_btn) {
  const Value candidate = args[0];
  if (!Live(ksl, candidate)) {
    Trace(ksl, "gp_is_valid_btn() -- not checking an actual object");
    return false;
  }
  return ValidIn(ksl, ReadValiditySituation(ksl), candidate);
}
