// The gamepad's half of the controller's Draw End: the button prompts of the battle screen, the
// town and the map, the right stick's indicator, the map's cross cursor, and the reticle that
// frames the target under the gamepad cursor, with its glow, idle pulse and smoothing.
#include "game/controller/ControlDraw.h"
#include "game/setup/AssetIndices.h"
#include "game/setup/ObjectIndices.h"

KV_VARIABLE(gp_idle_timer);
KV_VARIABLE(gp_idle_timer_dur);
KV_VARIABLE(gp_in_dialogue);
KV_VARIABLE(gp_current_btn);
KV_VARIABLE(gp_reticle_bounds);
KV_VARIABLE(gp_reticle_bounds_dest);
KV_VARIABLE(gp_reticle_glow_timer);
KV_VARIABLE(gp_glow_color);
KV_VARIABLE(gp_map_cursor_mult);
KV_VARIABLE(gp_bottom_bar_visible);
KV_VARIABLE(gp_invisible_frames);
KV_VARIABLE(pc_item_menu);
KV_VARIABLE(speech_bubble_button);
KV_VARIABLE(speech_bubble_item);
KV_VARIABLE(shown);
KV_VARIABLE(preboss_wait);
KV_VARIABLE(camera_scroll_mode);
KV_VARIABLE(paused_by_transit);
KV_VARIABLE(dragged);
KV_VARIABLE(type);
KV_VARIABLE(mouseover);
KV_VARIABLE(visible);
KV_VARIABLE(grabbable);
KV_VARIABLE(active);
KV_VARIABLE(alignment);
KV_VARIABLE(analog_rh);
KV_VARIABLE(analog_rv);
KV_VARIABLE(pc_item_RMB_menu);
KV_VARIABLE(object_index);
KV_GLOBAL(g_gamepad_mode_enabled);
KV_GLOBAL(g_paused);
KV_GLOBAL(any_dragged);
KV_GLOBAL(challenge);
KV_GLOBAL(can);
KV_GLOBAL(can_discard);
KV_GLOBAL(relocate);
KV_GLOBAL(g_tutorial_beaten);
KV_GLOBAL(g_town_window);
KV_GLOBAL(g_bottom_bar_visible);
KV_GLOBAL(g_bottom_bar_bump);
KV_GLOBAL(g_generation_time);
KV_GLOBAL(g_cc_yellow);
KV_GLOBAL(gp_x);
KV_GLOBAL(gp_y);
KV_FUNCTION(instance_exists);
KV_FUNCTION(instance_number);
KV_FUNCTION(instance_find);
KV_FUNCTION(keyboard_check);
KV_FUNCTION(draw_set_halign);
KV_FUNCTION(draw_sprite_stretched_ext);
KV_FUNCTION(merge_colour);

KV_DECLARE_SCRIPT(input);
KV_DECLARE_SCRIPT(draw_cont_icon);
KV_DECLARE_SCRIPT(draw_text_outline);
KV_DECLARE_SCRIPT(font_set);
KV_DECLARE_SCRIPT(gp_is_obj_onscreen);

using ksl::Value;

namespace controller {
namespace {

using namespace assets;
constexpr int32_t kBagButton = 120;
constexpr int32_t kSpaceKey = 32;

bool G(ksl::Context& ksl, const ksl::Name& n) { return ksl.global[n].Get().Truth(); }
bool Held(ksl::Context& ksl, int32_t action) { return ksl.Call(ksl_Script_input, action).Truth(); }
bool Exists(ksl::Context& ksl, const Value& what) { return ksl.Call(f_instance_exists, what).Truth(); }
// The test is a plain function pointer, so a lambda passed here cannot capture anything. Each
// instance is visited, but the test is no longer called once one has passed.
bool AnyOf(ksl::Context& ksl, int32_t object, const ksl::Name& field, bool (*test)(const Value&)) {
  bool found = false;
  ksl.With(object, [&] { found = found || test(ksl.self[field].Get()); });
  return found;
}

void Fill(ksl::Context& ksl, double x, double y, double w, double h, double colour, double alpha) {
  ksl.Call(f_draw_sprite_stretched_ext, kSprFill, 0, x, y, w, h, colour, alpha);
}
// A held action's icon sits one pixel lower, which makes it look pressed.
void Prompt(ksl::Context& ksl, double x, double y, int32_t action, bool lowered) {
  ksl.Call(ksl_Script_draw_cont_icon, x, y + (lowered ? 1 : 0), action);
}
// With the bar visible the icon follows its bump at half rate: a bump of 5 gives 260 - 2 = 258.
double BottomBarPromptY(ksl::Context& ksl, double resting) {
  return G(ksl, v_g_bottom_bar_visible) ? 260 - std::floor(ksl.global[v_g_bottom_bar_bump].Get().Real() / 2) : resting;
}
// The blend swings between 0.25 and 1 and stays flat at 1 while the sine is above 0.5. The period
// divides the timer, so a full cycle lasts about 75 steps at 12 and 38 at 6.
uint32_t Glow(ksl::Context& ksl, double period) {
  const double amount = std::min(1.0, 0.75 + 0.5 * std::sin(ksl.self[v_gp_reticle_glow_timer].Get().Real() / period));
  return uint32_t(ksl.Call(f_merge_colour, double(Rgb(191, 86, 34)), ksl.global[v_g_cc_yellow].Get(), amount).Int());
}

// True when an active, visible wound button with an alignment other than 0 is on screen. While
// can, can_discard or relocate is set the answer is false without a search.
bool EnemyAttackOnScreen(ksl::Context& ksl) {
  if (G(ksl, v_can) || G(ksl, v_can_discard) || G(ksl, v_relocate)) return false;
  const int32_t n = ksl.Call(f_instance_number, kObjWoundBtn).Int();
  // Instances are fetched by index so that the search can stop at the first match; With would
  // visit them all.
  for (int32_t i = 0; i < n; ++i) {
    const Value button = ksl.Call(f_instance_find, kObjWoundBtn, i);
    bool enemy = false;
    ksl.With(button, [&] {
      auto& b = ksl.self;
      enemy = b[v_active].Get().Truth() && b[v_visible].Get().Truth() && ksl.Call(ksl_Script_gp_is_obj_onscreen, button).Truth() &&
              b[v_alignment].Get() != Value(0);
    });
    if (enemy) return true;
  }
  return false;
}

// Battle and town prompts; the battle's shoulder action greys the reticle while held.
void ScreenPrompts(ksl::Context& ksl, double a, uint32_t& colour) {
  auto& s = ksl.self;
  const bool gamepad = G(ksl, v_g_gamepad_mode_enabled);
  const bool free = !G(ksl, v_g_paused) && !G(ksl, v_any_dragged);
  const int32_t room = CurrentRoom();
  if (room == kRoomBattle && free && s[v_gp_current_btn].Get() != Value(-1)) {
    const double rh = FieldOf(ksl, kObjGp, v_analog_rh).Real(), rv = FieldOf(ksl, kObjGp, v_analog_rv).Real();
    // The mean of both deflections must reach 0.25: 0.5 on one axis alone is enough, 0.3 and 0.1
    // are not. The faint dot marks the centre, and the bright one moves up to 8 pixels from it per
    // axis.
    if (0.5 * std::fabs(rh) + 0.5 * std::fabs(rv) >= 0.25) {
      Fill(ksl, 239, 134, 2, 2, kWhite, 0.5 * a);
      Fill(ksl, 239 + 8 * rh, 134 + 8 * rv, 2, 2, kWhite, a);
    }
    if (!G(ksl, v_challenge) && gamepad && EnemyAttackOnScreen(ksl)) {
      Prompt(ksl, 16, 260, 10, Held(ksl, 10));
      if (G(ksl, v_g_tutorial_beaten)) Prompt(ksl, 102, 260, 9, Held(ksl, 9));
      Prompt(ksl, 464, 260, 11, Held(ksl, 11));
      if (Held(ksl, 11)) colour = Rgb(153, 153, 153);
    }
  }
  if (room == kRoomTown && gamepad && free && ksl.global[v_g_town_window].Get() <= Value(-1) &&
      !AnyOf(ksl, kObjDialog, v_shown, [](const Value& v) { return v.Truth(); })) {
    Prompt(ksl, 128, BottomBarPromptY(ksl, 255), 9, Held(ksl, 9));
  }
}

// The map scrolls, so each position adds the camera's view offset to stay fixed on the screen; the
// battle and town prompts use plain coordinates.
void MapPrompts(ksl::Context& ksl) {
  auto& s = ksl.self;
  const MapView view = MapCameraView(ksl);
  const double vx = view.x, vy = view.y;
  ksl.Call(ksl_Script_font_set, 3);
  ksl.Call(f_draw_set_halign, 0);
  if (FieldOf(ksl, kObjMap, v_camera_scroll_mode) == Value(1)) {
    ksl.Call(ksl_Script_draw_text_outline, vx + 24, vy + 12, double(kBlack), double(kWhite), "Return");
    Prompt(ksl, vx + 16, vy + 14, 5, false);
  }
  bool bag = false;
  ksl.With(kObjBtn, [&] {
    // A hovered bag button leaves the flag as it is, so with a single such button the prompt
    // disappears under the cursor.
    if (ksl.self[v_type].Get() == Value(kBagButton) && !ksl.self[v_mouseover].Get().Truth()) {
      bag = ksl.self[v_visible].Get().Truth() || G(ksl, v_g_bottom_bar_visible);
    }
  });
  // An open town window, a speech bubble or a drag hides the bag prompt whatever the button says.
  if (ksl.global[v_g_town_window].Get() != Value(-1) || s[v_speech_bubble_button].Get() != Value(-1) ||
      s[v_speech_bubble_item].Get() != Value(-1) || G(ksl, v_any_dragged)) {
    bag = false;
  }
  if (bag) Prompt(ksl, vx + 128, vy + BottomBarPromptY(ksl, 255), 9, Held(ksl, 9) || ksl.Call(f_keyboard_check, kSpaceKey).Truth());
}

void MapCursor(ksl::Context& ksl, double a, uint32_t colour) {
  auto& s = ksl.self;
  const double px = std::floor(ksl.global[v_gp_x].Get().Real()), py = std::floor(ksl.global[v_gp_y].Get().Real());
  const double mult = s[v_gp_map_cursor_mult].Get().Real();
  // Holding action 4 closes the cross in two steps; letting go opens it again in five.
  s[v_gp_map_cursor_mult] = Held(ksl, 4) ? std::max(0.0, mult - 0.5) : std::min(1.0, mult + 0.2);
  // The arm length L runs from 1 to 3. At 1 it equals h and the cross becomes a 2 by 2 square; at
  // 3 each bar is 6 by 2 inside a black 8 by 4.
  const double L = 1 + std::round(s[v_gp_map_cursor_mult].Get().Real() * 2), h = 1;
  // Both black bars are drawn before both coloured ones, otherwise the outline of one bar would
  // cut through the other.
  Fill(ksl, px - L - 1, py - h - 1, 2 * L + 2, 2 * h + 2, kBlack, a);
  Fill(ksl, px - h - 1, py - L - 1, 2 * h + 2, 2 * L + 2, kBlack, a);
  Fill(ksl, px - L, py - h, 2 * L, 2 * h, colour, a);
  Fill(ksl, px - h, py - L, 2 * h, 2 * L, colour, a);
}

// The idle pulse's growth at step q of its cycle.
double PulseGrowth(double q) { return q < 4 ? 1 : q < 12 ? 2 : q < 16 ? 1 : 0; }

// The bounds are ordered left, right, top, bottom, so a positive d pulls all four edges inward and
// a negative one pushes them out. The result is written back into the destination, so shifts add
// up unless it is set afresh between calls.
void ShiftDest(ksl::Context& ksl, double d) {
  const ksl::Member dest = ksl.self[v_gp_reticle_bounds_dest];
  for (int32_t i = 0; i < 4; ++i) ksl.self[v_gp_reticle_bounds_dest][i] = items::At(dest.Get(), i) + Value(i % 2 == 0 ? d : -d);
}

// Picks one of three looks: tightened and glowing during a die drag or an item menu, pulsing when
// idle, or tightened and glowing for any other drag. It then eases the bounds towards their
// destination and draws four corners.
void Reticle(ksl::Context& ksl, double a, uint32_t colour) {
  auto& s = ksl.self;
  const bool gamepad = G(ksl, v_g_gamepad_mode_enabled);
  const bool dieDragged = AnyOf(ksl, kObjDie, v_dragged, [](const Value& v) { return v.Truth(); });
  const bool rightMenu = AnyOf(ksl, kObjInvBtn, v_pc_item_RMB_menu, [](const Value& v) { return v.Truth(); });
  const bool busy = dieDragged || (gamepad && s[v_pc_item_menu].Get().Truth()) || rightMenu;
  if (busy) {
    ShiftDest(ksl, 1);
    s[v_gp_reticle_glow_timer] += 1;
    // An open right-click menu glows twice as fast. The glow replaces the colour passed in,
    // including the grey of a held shoulder action.
    s[v_gp_glow_color] = double(Glow(ksl, rightMenu ? 6 : 12));
    colour = uint32_t(s[v_gp_glow_color].Get().Int());
  } else if (s[v_gp_idle_timer].Get() >= Value(0) && !G(ksl, v_any_dragged) && !Exists(ksl, kObjSoundTest)) {
    const double q = std::fmod(s[v_gp_idle_timer].Get().Real(), s[v_gp_idle_timer_dur].Get().Real());
    ShiftDest(ksl, -PulseGrowth(q));
  }
  double b[4];
  for (int32_t i = 0; i < 4; ++i) {
    const double dest = std::round(items::At(s[v_gp_reticle_bounds_dest].Get(), i).Real());
    s[v_gp_reticle_bounds_dest][i] = dest;
    const double now = items::At(s[v_gp_reticle_bounds].Get(), i).Real();
    // Each step covers a quarter of the remaining distance: from 100 towards 108 the edge goes to
    // 102, then 103.5. The fractions are stored, since rounding them would stall the movement
    // short of its goal.
    b[i] = now + (dest - now) / 4;
    s[v_gp_reticle_bounds][i] = b[i];
  }
  if (!busy && G(ksl, v_any_dragged)) {
    // Only the local copy is tightened, after the bounds were stored, so this inset does not build
    // up from step to step.
    b[0] += 1, b[1] -= 1, b[2] += 1, b[3] -= 1;
    s[v_gp_reticle_glow_timer] += 1;
    colour = Glow(ksl, 12);
  }
  // A plain white reticle resets the timer, so the next glow begins at the same point of its
  // cycle.
  if (colour == kWhite) s[v_gp_reticle_glow_timer] = 0;
  // xe and ye pick the edges from b, dy places the vertical stroke, and ox and oy shift the
  // horizontal one. At the bottom right the strokes start at (right - 2, bottom - 3) and (right -
  // 4, bottom - 1), so they end on the same outer corner.
  struct Corner {
    int32_t xe, ye;
    double dy, ox, oy;
  };
  static constexpr Corner kCorners[] = {{0, 2, -2, 0, 0}, {0, 3, -3, 0, 2}, {1, 2, -2, -2, 0}, {1, 3, -3, -2, 2}};
  for (const Corner& c : kCorners) {
    const double cx = b[c.xe] - 2, cy = b[c.ye] + c.dy;
    Fill(ksl, cx + c.ox, cy + c.oy, 5, 3, kBlack, a);
    Fill(ksl, cx, cy, 3, 5, kBlack, a);
    Fill(ksl, cx + 1 + c.ox, cy + 1 + c.oy, 3, 1, colour, a);
    Fill(ksl, cx + 1, cy + 1, 1, 3, colour, a);
  }
}

// True only for a menu slider that cannot be grabbed; such a target gets no reticle.
bool NotGrabbableSlider(ksl::Context& ksl, const Value& target) {
  bool slider = false;
  ksl.With(target, [&] {
    slider = ksl.self[v_object_index].Get() == Value(kObjMenuSlider) && !ksl.self[v_grabbable].Get().Truth();
  });
  return slider;
}

}  // namespace

// ScreenPrompts comes first because it may grey the colour that the cursor or reticle then uses.
// The map cursor and the reticle exclude each other, the cursor taking precedence when its
// conditions hold.
void DrawGamepadPrompts(ksl::Context& ksl) {
  auto& s = ksl.self;
  s[v_gp_idle_timer] += 1;
  double a = 1;
  uint32_t colour = kWhite;
  // Alpha 0 hides the reticle in a dialogue but does not skip it, so its bounds keep easing and it
  // is in place when it shows again.
  if (s[v_gp_in_dialogue].Get().Truth()) a = 0;
  else ScreenPrompts(ksl, a, colour);
  const bool gamepad = G(ksl, v_g_gamepad_mode_enabled);
  const bool map = Exists(ksl, kObjMap);
  if (gamepad && map && !G(ksl, v_g_paused) && !G(ksl, v_g_generation_time)) MapPrompts(ksl);
  const Value target = s[v_gp_current_btn].Get();
  const bool preboss = AnyOf(ksl, kObjDialog, v_preboss_wait, [](const Value& v) { return v > Value(-1); });
  if (gamepad && map && !s[v_gp_bottom_bar_visible].Get().Truth() && !s[v_gp_in_dialogue].Get().Truth() &&
      !FieldOf(ksl, kObjMap, v_paused_by_transit).Truth() && !G(ksl, v_g_paused) && !preboss) {
    MapCursor(ksl, a, colour);
  } else if (target != Value(-1) && Exists(ksl, target) && !NotGrabbableSlider(ksl, target)) {
    Reticle(ksl, a, colour);
  }
  // Counts the steps in a row without a visible target; an existing target outside dialogue sets
  // it back to 0, even when the map cursor was drawn instead.
  if (a != 0 && target != Value(-1) && Exists(ksl, target)) s[v_gp_invisible_frames] = 0;
  else s[v_gp_invisible_frames] += 1;
}

}  // namespace controller
