// obj_journal_new, Draw and Draw End: the dim backdrop, then the running book animation (or, at
// rest, the open tab) and the page header; the Draw event is the animations' clock, and at the
// end of the disappear animation it takes the screen down. Draw End lays what must cover every
// other instance: the list's scroll highlight, the tab arrows' pad prompts and the animations'
// top layers.
#include <cmath>

#include "game/journal/Journal.h"
#include "game/ui/Buttons.h"
#include "runtime/Files/Code/KSLGraphics.h"

KV_GLOBAL(g_gamepad_mode_enabled);
KV_GLOBAL(g_bottom_bar_visible);
KV_GLOBAL(gp_x);
KV_GLOBAL(gp_y);
KV_GLOBAL(gp_x_real);
KV_GLOBAL(gp_y_real);
KV_VARIABLE(x);
KV_VARIABLE(y);
KV_VARIABLE(text);
KV_VARIABLE(depth);
KV_VARIABLE(og_depth);
KV_VARIABLE(object_index);
KV_VARIABLE(alignment);
KV_VARIABLE(visible);
KV_VARIABLE(sprite_width);
KV_VARIABLE(dragged);
KV_VARIABLE(gp_map_backup_x);
KV_VARIABLE(gp_map_backup_y);
KV_VARIABLE(animation_state);
KV_VARIABLE(animation_state_def);
KV_VARIABLE(animation_timer);
KV_VARIABLE(animation_spawn_rate);
KV_VARIABLE(animation_open_rate);
KV_VARIABLE(animation_turn_rate);
KV_VARIABLE(animation_spawn_max);
KV_VARIABLE(animation_open_max);
KV_VARIABLE(animation_turn_max);
KV_VARIABLE(reverse);
KV_VARIABLE(intro_x_offset);
KV_VARIABLE(text_yshift);
KV_VARIABLE(menu);
KV_VARIABLE(menu_min);
KV_VARIABLE(left_btn);
KV_VARIABLE(right_btn);
KV_VARIABLE(left_x1);
KV_VARIABLE(right_x1);
KV_VARIABLE(autocreated);
KV_VARIABLE(slider);
KV_VARIABLE(btn_fade);
KV_VARIABLE(btn_fade_inc);
KV_VARIABLE(btn_fade_max);
KV_FUNCTION(event_user);
KV_FUNCTION(draw_set_alpha);
KV_FUNCTION(draw_rectangle_colour);

KV_DECLARE_SCRIPT(draw_rect_ext);
KV_DECLARE_SCRIPT(draw_tooltip);
KV_DECLARE_SCRIPT(draw_current_quest);
KV_DECLARE_SCRIPT(draw_cont_icon);
KV_DECLARE_SCRIPT(journal_close);
KV_DECLARE_SCRIPT(gp_map_reset_cursor_pos);
KV_DECLARE_SCRIPT(input);

using ksl::Value;
using namespace journal;

namespace {

constexpr int32_t kTooltipButtonBox = 4;
constexpr int32_t kActionPreviousTab = 10, kActionNextTab = 11;

double Number(ksl::Context& ksl, const ksl::Name& name) { return ksl.self[name].Get().Real(); }

// The animation step: the timer over the animation's rate.
int32_t Step(ksl::Context& ksl, const ksl::Name& rate) {
  // With a rate of 2, timer values 4 and 5 both give step 2, so each picture is held for two
  // frames.
  return int32_t(std::floor(Number(ksl, v_animation_timer) / Number(ksl, rate)));
}

bool PadOnTheMapWithTheBar(ksl::Context& ksl) {
  return ksl.global[v_g_gamepad_mode_enabled].Get().Truth() && buttons::Room() == kRoomMap &&
         ksl.global[v_g_bottom_bar_visible].Get().Truth();
}

double BackdropOpacity(ksl::Context& ksl, int32_t state) {
  const double timer = std::fabs(Number(ksl, v_animation_timer));
  const double last = Number(ksl, v_animation_spawn_max);
  double opacity = 0.5;
  // Fades in towards 0.5 and, on the next line, out from it. With a last value of 13, timer 6
  // gives about 0.23 on the way in and 0.27 on the way out.
  if (state == kAppear) opacity *= timer / last;
  if (state == kDisappear) opacity -= 0.5 * timer / last;
  if (PadOnTheMapWithTheBar(ksl) && opacity < 0.15) opacity = 0.15;
  // Has to follow the 0.15 floor, or the floor would bring the backdrop back. Draw asks for the
  // opacity before it advances the timer, so the closing frame still sees last - 1, 12 out of 13,
  // and must already be clear.
  if (state == kDisappear && Number(ksl, v_animation_timer) >= last - 1) opacity = 0;
  return opacity;
}

void EndAnimation(ksl::Context& ksl) {
  // Raised before the state and timer are reset, so the handler still sees the animation that has
  // just ended.
  ksl.Call(f_event_user, 2);
  ksl.self[v_animation_state] = ksl.self[v_animation_state_def].Get();
  ksl.self[v_animation_timer] = 0;
}

// The tab arrows' plain boxes, sliding in or out by `offset` (the buttons themselves are hidden);
// `home` draws each at its home x rather than where it stands.
void ArrowBoxes(ksl::Context& ksl, double offset, bool home) {
  // The homes belong to the journal and are read before With makes self the arrow; inside it, the
  // x, y and text are the arrow's own.
  const Value homes[] = {ksl.self[v_left_x1].Get(), ksl.self[v_right_x1].Get()};
  const Value arrows[] = {ksl.self[v_left_btn].Get(), ksl.self[v_right_btn].Get()};
  for (int32_t i = 0; i < 2; ++i) {
    if (!Live(ksl, arrows[i])) continue;
    ksl.With(arrows[i], [&] {
      const double x = home ? homes[i].Real() : Number(ksl, v_x);
      ksl.Call(ksl_Script_draw_tooltip, x + offset, ksl.self[v_y].Get(), ksl.self[v_text].Get(), "", kTooltipButtonBox);
    });
  }
}

double IntroOffset(ksl::Context& ksl, int32_t step) { return ksl.self[v_intro_x_offset][step].Get().Real(); }

void DrawOpening(ksl::Context& ksl, int32_t frame) {
  DrawBookInParts(ksl, kSprOpening, 0, frame);
  const double x = Number(ksl, v_x), y = Number(ksl, v_y);
  ksl::DrawSprite(ksl, kSprOpeningLayer, frame, x, y);
  ksl::DrawSprite(ksl, kSprOpeningCover, frame, x, y);
}

int32_t TurnFrame(ksl::Context& ksl) {
  const int32_t s = Step(ksl, v_animation_turn_rate);
  // The timer is at least 1 when a turn is drawn and ends at 17, so s runs from 0 to 8. A forward
  // turn shows frames 0 to 8, a reversed one 9 down to 1.
  return ksl.self[v_reverse].Get().Truth() ? 9 - s : s;
}

// The book leaves: every button's depth comes back and the screen closes.
void TearDown(ksl::Context& ksl) {
  auto& j = ksl.self;
  DestroyIfLive(ksl, j[v_left_btn].Get());
  DestroyIfLive(ksl, j[v_right_btn].Get());
  // self is looked up when the lambda is called, so inside each With below it means the button
  // being visited, not the journal.
  const auto restore = [&] {
    // A button made while the book was open never left its depth.
    const Value saved = ksl.self[v_og_depth].Get();
    if (!saved.IsUndefined()) ksl.self[v_depth] = saved;
  };
  ksl.With(kObjBtn, [&] {
    // The hearts are left out, so their depth stays as it is.
    if (ksl.self[v_object_index].Get() != Value(kObjHearts)) restore();
  });
  if (buttons::Room() == kRoomMap) {
    ksl.With(kObjInvBtn, [&] {
      // On the map the inventory buttons get their depth back too, but only those with alignment
      // 0.
      if (ksl.self[v_alignment].Get() == Value(0)) restore();
    });
  }
  if (j[v_autocreated].Get().Truth()) ksl.Call(ksl_Script_gp_map_reset_cursor_pos);
  // Comes last, after the final read of the journal's fields. DrawAnimation then returns false so
  // that Draw stops at once and does not go on to the page header.
  ksl.Call(ksl_Script_journal_close);
}

// Draws the state; false when the journal was taken down.
bool DrawAnimation(ksl::Context& ksl, int32_t state) {
  auto& j = ksl.self;
  const double x = Number(ksl, v_x), y = Number(ksl, v_y);
  const double timer = Number(ksl, v_animation_timer);
  switch (state) {
    case kAppear: {
      const int32_t s = Step(ksl, v_animation_spawn_rate);
      const double o = IntroOffset(ksl, s);
      // The order makes the layers: book first, then the arrow boxes and the quest panel sliding
      // by the same offset, then the book's top layer over them.
      ksl::DrawSprite(ksl, kSprBook, s, x, y);
      ArrowBoxes(ksl, o, false);
      ksl.Call(ksl_Script_draw_current_quest, o);
      ksl::DrawSprite(ksl, kSprBookTop, s, x, y);
      if (timer >= Number(ksl, v_animation_spawn_max)) EndAnimation(ksl);
      return true;
    }
    case kOpen:
    case kClose: {
      const int32_t s = Step(ksl, v_animation_open_rate);
      // Closing plays the opening frames backwards: steps 0 to 7 become frames 7 to 0.
      DrawOpening(ksl, state == kOpen ? s : 7 - s);
      if (timer >= Number(ksl, v_animation_open_max)) EndAnimation(ksl);
      return true;
    }
    case kTurn: {
      // Frame 7, the last of the opening, is the fully opened book and lies beneath the turning
      // page.
      DrawOpening(ksl, 7);
      ksl::DrawSprite(ksl, kSprTurningPage, TurnFrame(ksl), x, y);
      DrawTabTitle(ksl, TabTitle(ksl));
      DrawRule(ksl);
      if (timer >= Number(ksl, v_animation_turn_max)) EndAnimation(ksl);
      return true;
    }
    case kDisappear: {
      // The appear animation in reverse: the steps count down from 6 to 0, so the offsets go from
      // 0 back to the two far-off entries.
      const int32_t s = 6 - Step(ksl, v_animation_spawn_rate);
      const double o = IntroOffset(ksl, s);
      if (ksl.global[v_g_gamepad_mode_enabled].Get().Truth() && buttons::Room() == kRoomMap &&
          !ksl.global[v_g_bottom_bar_visible].Get().Truth()) {
        // The pad's cursor goes back to where it was on the map.
        ksl.With(kObjControl, [&] {
          // Inside this With self is the control object, which holds the saved position. Both
          // pairs of cursor globals are written, so neither keeps a different place.
          ksl.global[v_gp_x_real] = ksl.self[v_gp_map_backup_x].Get();
          ksl.global[v_gp_x] = ksl.self[v_gp_map_backup_x].Get();
          ksl.global[v_gp_y_real] = ksl.self[v_gp_map_backup_y].Get();
          ksl.global[v_gp_y] = ksl.self[v_gp_map_backup_y].Get();
        });
      }
      // The real arrows are hidden so that only the sliding boxes drawn below stand for them.
      for (const ksl::Name* arrow : {&v_left_btn, &v_right_btn}) {
        ksl.With(j[*arrow].Get(), [&] { ksl.self[v_visible] = false; });
      }
      ksl::DrawSprite(ksl, kSprBook, s, x, y);
      ArrowBoxes(ksl, o, true);
      ksl.Call(ksl_Script_draw_current_quest, o);
      ksl::DrawSprite(ksl, kSprBookTop, s, x, y);
      if (timer >= Number(ksl, v_animation_spawn_max)) {
        TearDown(ksl);
        return false;
      }
      return true;
    }
    // A state with no picture of its own ends at once and falls back to the resting state.
    default:
      EndAnimation(ksl);
      return true;
  }
}

bool ForwardTurnPastItsThird(ksl::Context& ksl) {
  // With a turn rate of 2 this holds from timer 6 on, the fourth page frame. A reversed turn never
  // qualifies.
  return ksl.self[v_animation_state].Get() == Value(kTurn) && !ksl.self[v_reverse].Get().Truth() &&
         Number(ksl, v_animation_timer) >= 3 * Number(ksl, v_animation_turn_rate);
}

// The tab arrows' pad prompts, at the arrows' outer corners (left, top) and (right, top), clear of
// the arrows' own signs, each sunk a pixel while held.
void TabPrompts(ksl::Context& ksl, double left, double right, double top) {
  if (!ksl.global[v_g_gamepad_mode_enabled].Get().Truth()) return;
  constexpr double kClearLeft = 4, kClearRight = 3;
  const double held10 = ksl.Call(ksl_Script_input, kActionPreviousTab).Real();
  const double held11 = ksl.Call(ksl_Script_input, kActionNextTab).Real();
  ksl.Call(ksl_Script_draw_cont_icon, left - kClearLeft, top + held10, kActionPreviousTab);
  ksl.Call(ksl_Script_draw_cont_icon, right + kClearRight, top + held11, kActionNextTab);
}

}  // namespace

KV_OBJECT_EVENT(obj_journal_new, Draw, 0) {
  auto& j = ksl.self;
  // This copy is taken before the timer moves on; the animation branch reads the state again after
  // the event, so a change made there counts.
  const int32_t state = j[v_animation_state].Get().Int();
  ksl.Call(ksl_Script_draw_rect_ext, j[v_x].Get(), j[v_y].Get(), 480, 270, kBlack, BackdropOpacity(ksl, state));
  if (Number(ksl, v_text_yshift) > 0) {
    // From 16 the shift goes 12, 9, 6.75 and so on. It would only approach zero, so anything under
    // 1 is cut to 0, here on the tenth frame.
    j[v_text_yshift] *= 0.75;
    if (Number(ksl, v_text_yshift) < 1) j[v_text_yshift] = 0;
  }
  bool header = state == kIdle;
  if (state == kIdle) {
    if (j[v_menu].Get() == j[v_menu_min].Get()) {
      DrawFrontPage(ksl);
    } else {
      DrawTabPage(ksl);
    }
  } else {
    // Advanced before drawing, so an animation's first picture is drawn at timer 1 and its last at
    // the limit itself.
    j[v_animation_timer] += 1;
    ksl.Call(f_event_user, ForwardTurnPastItsThird(ksl) ? 2 : 1);
    if (!DrawAnimation(ksl, j[v_animation_state].Get().Int())) return;
    // Asked again after drawing, since the animation may have ended in between. The header joins a
    // forward turn only once the page is past that point.
    header = ForwardTurnPastItsThird(ksl);
  }
  if (header && j[v_menu].Get() != j[v_menu_min].Get()) DrawPageHeader(ksl);
}

KV_OBJECT_EVENT(obj_journal_new, Draw, 73) {
  auto& j = ksl.self;
  const bool pad = ksl.global[v_g_gamepad_mode_enabled].Get().Truth();
  // Stays false if the slider is gone, so the highlight fades out.
  bool dragged = false;
  ksl.With(j[v_slider].Get(), [&] { dragged = ksl.self[v_dragged].Get().Truth(); });
  if (dragged) {
    if (j[v_btn_fade].Get() < j[v_btn_fade_max].Get()) j[v_btn_fade] += j[v_btn_fade_inc].Get();
  } else if (j[v_btn_fade].Get() > Value(0)) {
    j[v_btn_fade] -= j[v_btn_fade_inc].Get();
  }
  const double x = Number(ksl, v_x), y = Number(ksl, v_y);
  // Without a pad the rectangle is drawn fully transparent. Draw alpha is global state, so it must
  // go back to 1 before anything else is drawn.
  ksl.Call(f_draw_set_alpha, pad ? j[v_btn_fade].Get() : Value(0));
  ksl.Call(f_draw_rectangle_colour, x + 13, y + 67, x + 156, y + 192, kWhite, kWhite, kWhite, kWhite, false);
  ksl.Call(f_draw_set_alpha, 1);

  const Value leftBtn = j[v_left_btn].Get(), rightBtn = j[v_right_btn].Get();
  // Both arrows are needed to place the prompts. Without them the event ends here, and the top
  // layers below are left out too.
  if (!Live(ksl, leftBtn) || !Live(ksl, rightBtn)) return;
  const double rightWidth = ksl::TargetMember(rightBtn.Int(), v_sprite_width.Id()).Get().Real();
  double left = ksl::TargetMember(leftBtn.Int(), v_x.Id()).Get().Real() + 1;
  double right = ksl::TargetMember(rightBtn.Int(), v_x.Id()).Get().Real() + rightWidth - 3;
  const double top = ksl::TargetMember(leftBtn.Int(), v_y.Id()).Get().Real() + 1;
  const int32_t state = j[v_animation_state].Get().Int();
  if (state == kAppear) {
    const int32_t s = Step(ksl, v_animation_spawn_rate);
    const double o = IntroOffset(ksl, s);
    TabPrompts(ksl, left + o, right + o, top);
    // The top layer is drawn again because the prompts have just gone over the one from Draw; they
    // then slide beneath it.
    ksl::DrawSprite(ksl, kSprBookTop, s, x, y);
  } else if (state == kDisappear) {
    const int32_t s = 6 - Step(ksl, v_animation_spawn_rate);
    const double o = IntroOffset(ksl, s);
    // While the book leaves, the corners come from the home positions, as the boxes drawn in Draw
    // do, and not from where the hidden arrows stand.
    left = Number(ksl, v_left_x1) + 3 + o;
    right = Number(ksl, v_right_x1) + rightWidth - 5 + o;
    TabPrompts(ksl, left, right, top);
    ksl::DrawSprite(ksl, kSprBookTop, s, x, y);
  } else {
    TabPrompts(ksl, left, right, top);
  }
  // Drawn last so that the turning page passes over the prompts and the other instances.
  if (state == kTurn) ksl::DrawSprite(ksl, kSprTurningPage, TurnFrame(ksl), x, y);
}
