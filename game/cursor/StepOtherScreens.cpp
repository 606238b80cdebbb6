// The direction on every screen without a layout of its own (menus, the pause menu, the town's
// windows, the journal, the map under its bar, the battle when its areas do not serve): of the
// valid, on-screen targets beyond the current one in the pressed direction that the angle test
// passes, the cursor goes to the cheapest by edge distance; the journal's list scrolls when an
// entry has nothing further that way, and the shop's list when the cursor would leave its rows.
#include <algorithm>
#include <cmath>

#include "game/cursor/NavigationStep.h"

// Moves the cursor one step in the pressed direction. OtherScreensMove is the entry: it asks
// ScrollToHiddenShopSlot for a slot out of view, and without one takes Search's cheapest
// candidate, which NotPastTheTalk may swap for a talk button lying in between. The result goes
// into gp_current_btn, which the shop and journal helpers also read or write, so the order of
// these calls matters. A value of -1 stands for no target throughout.
KV_VARIABLE(gp_current_btn);
KV_VARIABLE(gp_bottom_bar_visible);
KV_VARIABLE(bbox_left);
KV_VARIABLE(bbox_right);
KV_VARIABLE(bbox_top);
KV_VARIABLE(bbox_bottom);
KV_VARIABLE(object_index);
KV_VARIABLE(hover_sound);
KV_VARIABLE(hor);
KV_VARIABLE(x1);
KV_VARIABLE(x2);
KV_VARIABLE(type);
KV_VARIABLE(alignment);
KV_VARIABLE(active);
KV_VARIABLE(dir);
KV_VARIABLE(index_list);
KV_GLOBAL(gp_x_real);
KV_GLOBAL(gp_y_real);
KV_GLOBAL(g_paused);
KV_GLOBAL(g_town_window);
KV_GLOBAL(can_discard);
KV_GLOBAL(can);
KV_GLOBAL(relocate);
KV_FUNCTION(event_user);
KV_DECLARE_SCRIPT(gp_is_obj_onscreen);
KV_DECLARE_SCRIPT(gp_is_angle_valid);
KV_DECLARE_SCRIPT(sound_play);

namespace cursor {
namespace {

constexpr int32_t kJournalEntry = 160;
constexpr int32_t kVisibleEntries = 5;

double F(const Value& target, const ksl::Name& name) { return Of(target)[name].Get().Real(); }

bool HorizontalSlider(ksl::Context& ksl, const Value& target) {
  return IsObject(ksl, target, kObjMenuSlider) && Of(target)[v_hor].Get().Truth();
}

// The left and right of a target: a horizontal slider's track ends, else its box.
void Span(ksl::Context& ksl, const Value& target, double* near, double* far) {
  const bool slider = HorizontalSlider(ksl, target);
  *near = slider ? F(target, v_x1) : F(target, v_bbox_left);
  *far = slider ? F(target, v_x2) : F(target, v_bbox_right);
}

bool Beyond(double candidate, double reference, int32_t d) {
  return (d > 0 && candidate > reference) || (d < 0 && candidate < reference);
}

// Search asks this for vertical presses from a live target, where the sideways distance could
// otherwise make a candidate in line win over a nearer row. Two cases drop it: from a type 121
// button to a kObjInvBtn with alignment 1 in the town, and upward from a kObjInvBtn while a window
// is open.
bool IgnoresTheXGap(ksl::Context& ksl, const Value& current, const Value& b, int32_t dy) {
  const int32_t room = Room();
  const bool window = ksl.global[v_g_town_window].Get() != Value(-1);
  if (room == kRoomTown && IsButton(ksl, current, {121}) && IsObject(ksl, b, kObjInvBtn) &&
      Of(b)[v_alignment].Get() == Value(1)) {
    return true;
  }
  return (room == kRoomMap || room == kRoomTown) && dy < 0 && window && IsObject(ksl, current, kObjInvBtn);
}

Value Search(ksl::Context& ksl, const StepLocals& step) {
  const Value current = ksl.self[v_gp_current_btn].Get();
  const bool live = Live(ksl, current);
  const int32_t dx = step.dx, dy = step.dy;
  double refX = ksl.global[v_gp_x_real].Get().Real(), refY = ksl.global[v_gp_y_real].Get().Real();
  if (live) {
    // A horizontal slider is compared by one end of its track, and candidates use the same end: x1
    // for a press to the right, x2 for a left or vertical one. Without a live target the reference
    // stays at gp_x_real and gp_y_real.
    refX = HorizontalSlider(ksl, current) ? (dx > 0 ? F(current, v_x1) : F(current, v_x2)) : F(current, v_bbox_left);
    refY = F(current, v_bbox_top);
  }
  const bool paused = ksl.global[v_g_paused].Get().Truth();
  const int32_t object = Exists(ksl, kObjBattle) && !paused && step.drag_active ? kObjDie : kObjSelectable;
  const bool choice = ksl.global[v_can_discard].Get().Truth() || ksl.global[v_can].Get().Truth() ||
                      ksl.global[v_relocate].Get().Truth();
  const bool map = Exists(ksl, kObjMap);
  const bool weighted = step.drag_active || paused;
  Value best = -1;
  double bestCost = 10000000000.0;
  for (int32_t n = 0; n < InstanceCount(ksl, object); ++n) {
    const Value b = InstanceAt(ksl, object, n);
    if (b == current || !Valid(ksl, b)) continue;
    double candX = F(b, v_bbox_left);
    const double candY = F(b, v_bbox_top);
    if (HorizontalSlider(ksl, b)) candX = dx > 0 ? F(b, v_x1) : F(b, v_x2);
    // While one of these choices is on, a 117 button paired with a 100 button is measured by its
    // right edge. With the 117 spanning 10 to 60 and the 100 starting at 40, the 100 counts as
    // left of it (40 < 60), where left edges would put it to the right (40 > 10).
    if (choice && live) {
      if (IsButton(ksl, current, {117}) && IsButton(ksl, b, {100})) {
        refX = F(current, v_bbox_right);
      } else if (IsButton(ksl, b, {117}) && IsButton(ksl, current, {100})) {
        candX = F(b, v_bbox_right);
      }
    }
    const bool hasCurrent = current != Value(-1);
    if ((dx == 0 || (candX == refX && hasCurrent)) && (dy == 0 || (candY == refY && hasCurrent))) continue;
    // A candidate must lie strictly beyond the reference on at least one pressed axis, so a
    // diagonal press accepts progress on either. With no current target this check is skipped and
    // the angle test alone judges the direction.
    if (hasCurrent && !(dx != 0 && Beyond(candX, refX, dx)) && !(dy != 0 && Beyond(candY, refY, dy))) continue;
    if (!map && !ksl.Call(ksl_Script_gp_is_obj_onscreen, b).Truth()) continue;
    if (!ksl.Call(ksl_Script_gp_is_angle_valid, dx, dy, refX, refY, candX, candY, b, current).Truth()) continue;
    double gapX = refX - candX, gapY = refY - candY;
    const bool ignoreX = live && dx == 0 && IgnoresTheXGap(ksl, current, b, dy);
    if (dx != 0) {
      double near = 0, far = 0;
      Span(ksl, b, &near, &far);
      if (!HorizontalSlider(ksl, b)) near = candX;
      if (live) {
        double p = 0, q = 0;
        Span(ksl, current, &p, &q);
        // The smallest of the four edge pairings is the gap: a current target from 100 to 140 and
        // a candidate from 160 to 200 give 60, 20, 100 and 60, so 20.
        gapX = std::min({std::fabs(p - near), std::fabs(q - near), std::fabs(p - far), std::fabs(q - far)});
      } else {
        gapX = std::min(std::fabs(refX - near), std::fabs(refX - far));
      }
    }
    if (dy != 0) {
      const double top = F(b, v_bbox_top), bottom = F(b, v_bbox_bottom);
      if (live) {
        const double t = F(current, v_bbox_top), u = F(current, v_bbox_bottom);
        gapY = std::min({std::fabs(t - top), std::fabs(u - top), std::fabs(t - bottom), std::fabs(u - bottom)});
      } else {
        gapY = std::min(std::fabs(refY - top), std::fabs(refY - bottom));
      }
    }
    // During a drag or a pause the gap on an axis that is not pressed counts a tenth. A press to
    // the right with gaps of 20 across and 30 down costs 20 + 3 = 23 then, and 20 + 30 = 50
    // otherwise.
    const double cost = weighted ? std::fabs(gapX * (dx != 0 ? 1 : 0.1)) + std::fabs(gapY * (dy != 0 ? 1 : 0.1))
                                 : std::fabs(gapX) * (ignoreX ? 0 : 1) + std::fabs(gapY);
    if (cost < bestCost) {
      best = b;
      bestCost = cost;
    }
  }
  return best;
}

// An entry with nothing further that way scrolls the journal's list and takes the entry that
// came into view.
Value ScrollTheJournal(ksl::Context& ksl, int32_t dy) {
  bool scrolled = false;
  const int32_t arrows = InstanceCount(ksl, kObjJournalBtn);
  for (int32_t i = 0; i < arrows; ++i) {
    const Value a = InstanceAt(ksl, kObjJournalBtn, i);
    if (Of(a)[v_dir].Get() != Value(-dy) || !Of(a)[v_active].Get().Truth()) continue;
    ksl.With(a, [&] { ksl.Call(f_event_user, 0); });
    scrolled = true;
  }
  Value best = -1;
  if (!scrolled) return best;
  // Read after the arrows' events, so it holds whatever scroll they set. With a scroll of 2, a
  // press down looks for the entry with index_list 7 and a press up for the one with 2.
  const Value s = FieldOf(ksl, InstanceAt(ksl, kObjJournalNew, 0), "scroll");
  const Value wanted = dy > 0 ? s + Value(kVisibleEntries) : s;
  const int32_t count = InstanceCount(ksl, kObjBtn);
  for (int32_t i = 0; i < count; ++i) {
    const Value b = InstanceAt(ksl, kObjBtn, i);
    if (Of(b)[v_type].Get() == Value(kJournalEntry) && Of(b)[v_index_list].Get() == wanted) best = b;
  }
  // Written even when no entry matched, which leaves the cursor without a target; if no arrow ran,
  // the early return above keeps the old one.
  ksl.self[v_gp_current_btn] = best;
  return best;
}

// In the town with a window open, the story's live talk button stands between the window and the
// bag: a step up or down that would pass over its row stops on it (the window waits for it).
Value NotPastTheTalk(ksl::Context& ksl, const Value& current, const Value& best, int32_t dy) {
  if (dy == 0 || Room() != kRoomTown || ksl.global[v_g_town_window].Get() == Value(-1) || !Live(ksl, current) ||
      !Live(ksl, best)) {
    return best;
  }
  for (int32_t i = 0; i < InstanceCount(ksl, kObjStartTalk); ++i) {
    const Value talk = InstanceAt(ksl, kObjStartTalk, i);
    if (talk == current || !Valid(ksl, talk)) continue;
    const double top = F(talk, v_bbox_top), bottom = F(talk, v_bbox_bottom);
    // The talk button must fit wholly between the two: going down from a bottom edge at 300, one
    // spanning 320 to 360 stops a step to a target whose top is 400, but not one whose top is 350.
    const bool passes = dy > 0 ? F(current, v_bbox_bottom) <= top && F(best, v_bbox_top) >= bottom
                               : F(current, v_bbox_top) >= bottom && F(best, v_bbox_bottom) <= top;
    if (passes) return talk;
  }
  return best;
}

}  // namespace

void OtherScreensMove(ksl::Context& ksl, const StepLocals& step) {
  auto& s = ksl.self;
  if (Exists(ksl, kObjMap) && !s[v_gp_bottom_bar_visible].Get().Truth() && !ksl.global[v_g_paused].Get().Truth()) {
    return;
  }
  const Value current = s[v_gp_current_btn].Get();
  const Value hidden = Live(ksl, current) ? ScrollToHiddenShopSlot(ksl, step) : Value(-1);
  Value best = hidden != Value(-1) ? hidden : NotPastTheTalk(ksl, current, Search(ksl, step), step.dy);
  // A target that no longer lives is replaced even when nothing was found, so gp_current_btn falls
  // back to -1 instead of keeping a dead instance.
  const bool gone = current != Value(-1) && !Live(ksl, current);
  if (best != Value(-1) || gone) {
    s[v_gp_current_btn] = best;
    if (Live(ksl, best) && Exists(ksl, kObjBattle) &&
        (Of(best)[v_hover_sound].Get() == Value(-1) || step.drag_active) &&
        ksl.Call(ksl_Script_gp_is_obj_onscreen, best).Truth()) {
      ksl.Call(ksl_Script_sound_play, kSoundRowHover);
    }
    // Needs gp_current_btn already set, since it checks the row of the new target. Passing hidden
    // keeps the list from scrolling a second time for the same press.
    ShopScrollDownCorrection(ksl, step, hidden);
  } else if (Live(ksl, current) && Exists(ksl, kObjJournalNew) && step.dy != 0 && IsButton(ksl, current, {kJournalEntry})) {
    best = ScrollTheJournal(ksl, step.dy);
  }
  const Value now = s[v_gp_current_btn].Get();
  if (best != Value(-1) && Exists(ksl, kObjJournalNew) && IsButton(ksl, now, {kJournalEntry}) &&
      !Of(now)[v_active].Get().Truth()) {
    ksl.Call(ksl_Script_sound_play, kSoundRowHover);
  }
}

}  // namespace cursor
