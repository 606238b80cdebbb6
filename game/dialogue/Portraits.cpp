// The conversation's two portrait slots, facing each other over the text band. A new speaker
// slides in from outside its side while the one it replaces slides out; the speaking slot is lit
// and leans in, the other darkens; a line can send either portrait away, and the reactions shake
// the scene. Each portrait is drawn in black under itself, so a dimmed one reads as darkened.
#include <algorithm>
#include <cmath>

#include "game/dialogue/Dialogue.h"
#include "game/setup/AssetIndices.h"
#include "runtime/Files/Code/KSLGraphics.h"

// Each DrawPortraits call settles who stands in the two slots, moves the animations on by one step
// and then draws, so the speed of the slides, fades and shakes follows how often it is called.
// Speaker change, emotes, a requested exit and the end of the talk come first, because they decide
// what Focus, Shake and Leaving then work on. The state lives in the box's own variables, where -1
// marks an empty sprite slot. A slot can hold a standing and a leaving portrait at once, each with
// its own sprite, emote and offset.
KV_VARIABLE(current_text);
KV_VARIABLE(text);
KV_VARIABLE(tiny);
KV_VARIABLE(emote2);
KV_VARIABLE(imgcharL_spr);
KV_VARIABLE(imgcharR_spr);
KV_VARIABLE(imgcharL_x);
KV_VARIABLE(imgcharR_x);
KV_VARIABLE(imgcharL_lean_x);
KV_VARIABLE(imgcharR_lean_x);
KV_VARIABLE(imgcharL_bright);
KV_VARIABLE(imgcharR_bright);
KV_VARIABLE(imgcharL_exit_spr);
KV_VARIABLE(imgcharR_exit_spr);
KV_VARIABLE(imgcharL_exit_x);
KV_VARIABLE(imgcharR_exit_x);
KV_VARIABLE(left_emote);
KV_VARIABLE(right_emote);
KV_VARIABLE(left_emote_exit);
KV_VARIABLE(right_emote_exit);
KV_VARIABLE(left_flipped);
KV_VARIABLE(right_flipped);
KV_VARIABLE(imgchar_focus_side);
KV_VARIABLE(imgchar_spr_prev);
KV_VARIABLE(imgchar_offscreen_dist);
KV_VARIABLE(imgchar_focus_dist);
KV_VARIABLE(imgchar_dim_amount);
KV_VARIABLE(imgchar_do_exit);
KV_VARIABLE(thud_x);
KV_VARIABLE(thud_y);
KV_VARIABLE(thud_percent);
KV_VARIABLE(thud_power);
KV_VARIABLE(thud_wait);
KV_VARIABLE(thud_buildup_rate);
KV_VARIABLE(thud_percent_rate);
KV_VARIABLE(temp_shift);
KV_VARIABLE(temp_shift_dest);
KV_FUNCTION(random_range);
KV_FUNCTION(array_length);
KV_FUNCTION(draw_sprite_part_ext);

KV_DECLARE_SCRIPT(get_sec);

using ksl::Value;

namespace dialogue {

namespace {

using namespace assets;
constexpr int32_t kSteppingEmote = 4;
constexpr int32_t kSprShade = 1050;    // speaker 16: a wave of light runs down the figure
constexpr int32_t kShadeColour = 33 + 25 * 256 + 58 * 65536;
constexpr double kFocusStep = 0.025;

// The fields of one slot.
struct Slot {
  // These refer to variable names, not values, so one routine can read and write either side
  // through ksl.self. The initialisers below must keep this order.
  const ksl::Name &spr, &x, &lean, &bright, &exitSpr, &exitX, &emote, &emoteExit;
};
const Slot kLeft{v_imgcharL_spr, v_imgcharL_x, v_imgcharL_lean_x, v_imgcharL_bright,
                 v_imgcharL_exit_spr, v_imgcharL_exit_x, v_left_emote, v_left_emote_exit};
const Slot kRight{v_imgcharR_spr, v_imgcharR_x, v_imgcharR_lean_x, v_imgcharR_bright,
                  v_imgcharR_exit_spr, v_imgcharR_exit_x, v_right_emote, v_right_emote_exit};

double Real(ksl::Context& ksl, const ksl::Name& name) { return ksl.self[name].Get().Real(); }

// The slot's portrait starts leaving from where it stands.
void SendAway(ksl::Context& ksl, const Slot& slot, const Value& emoteAtStart) {
  auto& s = ksl.self;
  // The old sprite must be copied before the slot is emptied. The lean is left alone because
  // Leaving still adds it to the exit offset.
  s[slot.emoteExit] = emoteAtStart;
  s[slot.exitSpr] = s[slot.spr].Get();
  s[slot.spr] = -1;
  s[slot.exitX] = 0;
}

void ChangeOfSpeaker(ksl::Context& ksl, const DialogFrame& f, const Value& emoteAtStart) {
  auto& s = ksl.self;
  const Slot& slot = f.left ? kLeft : kRight;
  // An exit sprite of -2 is the mark set by the `rkeep` cue: the old portrait is replaced without
  // sliding out. The next line uses the mark up, so it covers one change of speaker.
  const bool leaves = s[slot.exitSpr].Get() > Value(-2);
  s[slot.exitSpr] = -1;
  // A speaker already standing in the slot does not slide in again; just the focus moves to that
  // side.
  if (s[slot.spr].Get() != Value(f.sprite)) {
    if (leaves) {
      s[slot.exitSpr] = s[slot.spr].Get();
      s[slot.emoteExit] = emoteAtStart;
    }
    const double away = Real(ksl, v_imgchar_offscreen_dist);
    s[slot.x] = f.left ? -away : away;
  }
  s[slot.spr] = f.sprite;
  s[v_imgchar_focus_side] = f.left ? 1 : 0;
}

// An entry of -1 leaves the emote as it was. This runs after the speaker change, so the speaker's
// emote lands on the newcomer, while the leaving portrait keeps the emote saved at the start of
// the call.
void Emotes(ksl::Context& ksl, const DialogFrame& f, int32_t line) {
  auto& s = ksl.self;
  const Value listener = LineEntry(ksl, v_emote2, line);
  const ksl::Name& speakerEmote = f.left ? v_left_emote : v_right_emote;
  const ksl::Name& listenerEmote = f.left ? v_right_emote : v_left_emote;
  if (f.emote > Value(-1)) s[speakerEmote] = f.emote;
  if (listener > Value(-1)) s[listenerEmote] = listener;
}

void Focus(ksl::Context& ksl) {
  auto& s = ksl.self;
  const double dim = Real(ksl, v_imgchar_dim_amount), dist = Real(ksl, v_imgchar_focus_dist);
  const double leanL = Real(ksl, v_imgcharL_lean_x), leanR = Real(ksl, v_imgcharR_lean_x);
  if (s[v_imgchar_focus_side].Get() == Value(1)) {
    s[v_imgcharL_bright] = std::min(1.0, Real(ksl, v_imgcharL_bright) + kFocusStep);
    // The step is a tenth of the gap but at least 0.25, so the lean arrives instead of creeping.
    // With a distance of 10, a lean of 0 moves by 1, and a lean of 8 by 0.25 rather than 0.2. The
    // last step may pass the goal by less than 0.25.
    if (leanL < dist) s[v_imgcharL_lean_x] = leanL + std::max(0.25, (dist - leanL) * 0.1);
    s[v_imgcharR_bright] = std::max(dim, Real(ksl, v_imgcharR_bright) - kFocusStep);
    if (leanR < 0) s[v_imgcharR_lean_x] = leanR + std::max(0.25, (0 - leanR) * 0.2);
  } else {
    s[v_imgcharL_bright] = std::max(dim, Real(ksl, v_imgcharL_bright) - kFocusStep);
    if (leanL > 0) s[v_imgcharL_lean_x] = leanL + std::min(-0.25, (0 - leanL) * 0.2);
    s[v_imgcharR_bright] = std::min(1.0, Real(ksl, v_imgcharR_bright) + kFocusStep);
    if (leanR > -dist) s[v_imgcharR_lean_x] = leanR + std::min(-0.25, (-dist - leanR) * 0.1);
  }
}

void Shake(ksl::Context& ksl) {
  auto& s = ksl.self;
  s[v_thud_x] = 0;
  s[v_thud_y] = 0;
  // A shake needs a percent above 0 to start, even one that builds up. From 0.5 with a build-up
  // rate of 0.25 it goes 0.75, then 1; there the rate is cleared, and later frames take the
  // falling branch.
  if (s[v_thud_percent].Get() > Value(0)) {
    if (s[v_thud_wait].Get() >= Value(1)) {
      s[v_thud_wait] -= 1;
    } else {
      const double amplitude = Real(ksl, v_thud_percent) * Real(ksl, v_thud_power);
      s[v_thud_x] = std::floor(amplitude * ksl.Call(f_random_range, -1, 1).Real());
      s[v_thud_y] = std::floor(amplitude * ksl.Call(f_random_range, -1, 1).Real());
      if (s[v_thud_buildup_rate].Get() > Value(0)) {
        s[v_thud_percent] += s[v_thud_buildup_rate].Get();
        if (s[v_thud_percent].Get() >= Value(1)) {
          s[v_thud_percent] = 1;
          s[v_thud_buildup_rate] = 0;
        }
      } else {
        s[v_thud_percent] -= s[v_thud_percent_rate].Get();
      }
    }
  }
  if (s[v_thud_percent].Get() <= Value(0)) s[v_thud_percent] = 0;
}

// Black first, then lit at its brightness.
void Figure(ksl::Context& ksl, int32_t sprite, double frame, double x, double y, double mirror, double bright) {
  ksl::DrawSpriteExt(ksl, sprite, frame, x, y, mirror, 1, 0, kBlack, 1);
  ksl::DrawSpriteExt(ksl, sprite, frame, x, y, mirror, 1, 0, kWhite, bright);
}

// Both standing and leaving portraits add this offset, so the figure does not jump sideways when
// it starts to leave.
double Stepping(int32_t sprite, double frame, double mirror) {
  return sprite == kSprStepping && frame == kSteppingEmote ? 18 * mirror : 0;
}

// A leaving portrait speeds outwards by half each frame and is dropped past the edge.
void Leaving(ksl::Context& ksl, const Slot& slot, double side, double baseX, double y, double mirror, double viewX) {
  auto& s = ksl.self;
  const int32_t sprite = s[slot.exitSpr].Get().Int();
  if (sprite <= -1) return;
  // The floor of 1 gets the exit moving, since 0 times 1.5 stays 0. On the right the offsets run
  // 1.5, 2.25, 3.375; on the left they are negative.
  const double exitX = (side < 0 ? std::min(-1.0, Real(ksl, slot.exitX)) : std::max(1.0, Real(ksl, slot.exitX))) * 1.5;
  s[slot.exitX] = exitX;
  const double lean = Real(ksl, slot.lean), dim = Real(ksl, v_imgchar_dim_amount);
  const double frame = Real(ksl, slot.emoteExit);
  // A lean that rounds to 0 means the portrait was already the dimmed listener, and rounding
  // absorbs Focus's small overshoot. A leaning one fades from full light: with a dim amount of 0.5
  // it reaches 0.5 after 25 pixels.
  const double bright = std::nearbyint(lean) == 0 ? dim : 1 - std::min(1 - dim, side * exitX / 50);
  Figure(ksl, sprite, frame, exitX + lean + baseX + Stepping(sprite, frame, mirror) + viewX, y, mirror, bright);
  if (side * exitX > Real(ksl, v_imgchar_offscreen_dist)) {
    s[slot.exitX] = 0;
    s[slot.exitSpr] = -1;
  }
}

// Speaker 16's wave of light, one row of the overlay at a time.
void ShadeOverlay(ksl::Context& ksl, double x, double y, double mirror) {
  const double now = ksl.Call(ksl_Script_get_sec).Real();
  for (int32_t r = 0; r < 300; ++r) {
    // Alpha swings between 0 and 1, one wave spanning about 314 rows. As `now` grows by 1, a crest
    // moves 75 rows towards row 0, the top.
    const double alpha = 0.5 + 0.5 * std::sin(0.02 * r + 1.5 * now);
    ksl.Call(f_draw_sprite_part_ext, kSprShade, 1, 0, r, 300, 1, x - 150, y + r - 300, mirror, 1, kShadeColour, alpha);
  }
}

}  // namespace

void DrawPortraits(ksl::Context& ksl, const DialogFrame& f) {
  auto& s = ksl.self;
  const int32_t line = s[v_current_text].Get().Int();
  // Taken before Emotes can overwrite them, so a portrait that leaves on this line goes with its
  // old face.
  const Value leftAtStart = s[v_left_emote].Get(), rightAtStart = s[v_right_emote].Get();
  if (f.sprite >= 0 && s[v_imgchar_spr_prev].Get() != Value(f.sprite)) {
    ChangeOfSpeaker(ksl, f, f.left ? leftAtStart : rightAtStart);
    s[v_imgchar_spr_prev] = f.sprite;
  }
  if (f.sprite >= 0) Emotes(ksl, f, line);
  const Value exit = s[v_imgchar_do_exit].Get();
  // 0 sends the right portrait away and 1 or more the left, the same codes LineReactions returns.
  // The focus passes to the other side, and the request is then reset to -1.
  if (exit >= Value(0)) {
    if (exit == Value(0) && s[v_imgcharR_spr].Get() > Value(-1)) {
      SendAway(ksl, kRight, rightAtStart);
      s[v_imgchar_focus_side] = 1;
    }
    if (exit >= Value(1) && s[v_imgcharL_spr].Get() > Value(-1)) {
      SendAway(ksl, kLeft, leftAtStart);
      s[v_imgchar_focus_side] = 0;
    }
    s[v_imgchar_do_exit] = -1;
  }
  // Until `text` is an array the count is 0, which reads as the end of the talk.
  const int32_t lines = s[v_text].Get().Kind() == KIND_ARRAY ? ksl.Call(f_array_length, s[v_text].Get()).Int() : 0;
  const bool over = line >= lines || LineEntry(ksl, v_tiny, line).Truth();
  // Without this test every later frame would send the empty slots away again, overwriting the
  // exit sprites with -1 and cutting the slide short.
  if (over && (s[v_imgcharL_spr].Get() > Value(-1) || s[v_imgcharR_spr].Get() > Value(-1))) {
    SendAway(ksl, kLeft, leftAtStart);
    SendAway(ksl, kRight, rightAtStart);
  }
  Focus(ksl);
  Shake(ksl);

  const double shift = 300 * Real(ksl, v_temp_shift), thudX = Real(ksl, v_thud_x);
  // A shift of 1 moves each base 300 pixels outwards, to -220 and 700.
  const double leftX = 80 - shift + thudX, rightX = 400 + shift + thudX;
  const double y = 270 + Real(ksl, v_thud_y) + f.viewY;
  const double mirrorL = s[v_left_flipped].Get().Truth() ? -1 : 1;
  // The signs are opposite to the left slot's: unflipped, the right portrait is mirrored so that
  // the two face each other.
  const double mirrorR = s[v_right_flipped].Get().Truth() ? 1 : -1;

  // The leaving portrait is drawn first, so the newcomer covers it where they overlap.
  Leaving(ksl, kLeft, -1, leftX, y, mirrorL, f.viewX);
  const int32_t left = s[v_imgcharL_spr].Get().Int();
  if (left > -1) {
    const double x0 = Real(ksl, v_imgcharL_x);
    // Slides in by 15% of the gap, at least half a pixel: from -200 the first step is 30.
    if (x0 < 0) s[v_imgcharL_x] = x0 + std::max(0.5, (0 - x0) * 0.15);
    const double frame = Real(ksl, v_left_emote);
    const double x = Real(ksl, v_imgcharL_x) + Real(ksl, v_imgcharL_lean_x) + leftX + Stepping(left, frame, mirrorL) + f.viewX;
    Figure(ksl, left, frame, x, y, mirrorL, Real(ksl, v_imgcharL_bright));
    if (f.sprite == kSprShade) ShadeOverlay(ksl, x, y, mirrorL);
  }
  Leaving(ksl, kRight, 1, rightX, y, mirrorR, f.viewX);
  const int32_t right = s[v_imgcharR_spr].Get().Int();
  if (right > -1) {
    const double x0 = Real(ksl, v_imgcharR_x);
    // Once the `shift` cue has set the destination to 1, the right portrait stops sliding in and
    // holds its offset.
    if (x0 > 0 && s[v_temp_shift_dest].Get() == Value(0)) s[v_imgcharR_x] = x0 + std::min(-0.5, (0 - x0) * 0.15);
    const double frame = Real(ksl, v_right_emote);
    const double x = Real(ksl, v_imgcharR_x) + Real(ksl, v_imgcharR_lean_x) + rightX + Stepping(right, frame, mirrorR) + f.viewX;
    Figure(ksl, right, frame, x, y, mirrorR, Real(ksl, v_imgcharR_bright));
  }
}

}  // namespace dialogue
