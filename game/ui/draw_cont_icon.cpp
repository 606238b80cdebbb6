// draw_cont_icon(x, y, action, [colour], [set], [markup], [align], [keyboard]): the prompt of an
// input action: a key cap with the key's label, a pad button of the layout in use, or the mouse;
// in markup mode the text engine's markup of it instead of drawing. Nothing before the game's
// set-up is done, nor while an input object hides prompts (markup still comes).
#include <algorithm>
#include <cmath>

#include "game/ui/Prompts.h"
#include "runtime/Files/Code/KSLGraphics.h"

KV_GLOBAL(g_gamepad_mode_enabled);
KV_GLOBAL(g_on_steamdeck);
KV_VARIABLE(swap_ab);
KV_VARIABLE(gp_icons_visible);
KV_FUNCTION(draw_get_halign);
KV_FUNCTION(draw_get_valign);
KV_FUNCTION(draw_get_font);
KV_FUNCTION(draw_get_color);
KV_FUNCTION(draw_get_alpha);
KV_FUNCTION(draw_set_colour);
KV_FUNCTION(draw_text);
KV_FUNCTION(draw_sprite_stretched);
KV_FUNCTION(string_width);
KV_FUNCTION(string_length);
KV_FUNCTION(string_copy);
KV_FUNCTION(string_replace);
KV_FUNCTION(sprite_get_name);
KV_FUNCTION(sprite_get_xoffset);
KV_FUNCTION(sprite_get_yoffset);
KV_FUNCTION(sprite_get_width);
KV_FUNCTION(sprite_get_height);
KV_FUNCTION(string);

KV_DECLARE_SCRIPT(get_cont_text);
KV_DECLARE_SCRIPT(font_set);

namespace {

constexpr double kWhite = 16777215;
constexpr int32_t kSprKeyCap = 29;
constexpr int32_t kSprMouse = 758;
constexpr int32_t kCapFont = 3;
constexpr int32_t kMaxCapLetters = 6;
constexpr double kMinCapWidth = 6;

int32_t PadSprite(ksl::Context& ksl, bool set) {
  if (ksl.global[v_g_on_steamdeck].Get().Truth()) return set ? 402 : 17;
  if (prompts::NintendoLayout(ksl)) return set ? 602 : 670;
  return set ? 171 : 978;
}

// The pad frame of an action: the first two face buttons follow the A/B swap.
int32_t PadFrame(const ksl::Value& action, bool swap) {
  if (action == ksl::Value(4)) return swap ? 1 : 0;
  if (action == ksl::Value(5)) return swap ? 0 : 1;
  for (int32_t a = 6; a <= 17; ++a) {
    if (action == ksl::Value(a)) return a - 6;
  }
  return 0;
}

// The key's label on its cap: the action's key name without brackets, at most six letters.
ksl::Value CapLabel(ksl::Context& ksl, const ksl::Value& action) {
  ksl::Value text = ksl.Call(ksl_Script_get_cont_text, action);
  text = ksl.Call(f_string_replace, text, "[", "");
  text = ksl.Call(f_string_replace, text, "]", "");
  if (ksl.Call(f_string_length, text) > ksl::Value(kMaxCapLetters)) text = ksl.Call(f_string_copy, text, 1, kMaxCapLetters);
  return text;
}

// The cap's middle width, its label's in the cap's font (which this sets); the ends add 5.
double CapWidth(ksl::Context& ksl, const ksl::Value& label) {
  ksl.Call(ksl_Script_font_set, kCapFont, 1);
  return std::max(kMinCapWidth, ksl.Call(f_string_width, label).Real() + 1);
}
constexpr double kCapEnds = 5;

void DrawKeyCap(ksl::Context& ksl, const ksl::Value& text, double x, double y, double colour, double align) {
  const ksl::Value halign = ksl.Call(f_draw_get_halign);
  const ksl::Value valign = ksl.Call(f_draw_get_valign);
  const ksl::Value font = ksl.Call(f_draw_get_font);
  const ksl::Value drawColour = ksl.Call(f_draw_get_color);
  ksl.Call(f_draw_set_colour, kWhite);
  x -= 2;
  y -= 2;
  ksl::DrawSetHAlign(0);
  ksl::DrawSetVAlign(0);
  const double w = CapWidth(ksl, text);
  if (align == 0) x -= std::floor((w - kMinCapWidth) / 2);
  else if (align == 1) x -= w - kMinCapWidth;
  ksl::DrawSprite(ksl, kSprKeyCap, 0, x - 3, y - 3);
  ksl.Call(f_draw_sprite_stretched, kSprKeyCap, 1, x - 1, y - 3, w, 11);
  ksl::DrawSprite(ksl, kSprKeyCap, 2, x + w - 1, y - 3);
  // The cap is a panel of its own, laid over the corner of what it prompts for.
  if (ksl::DrawRecording()) ksl::RecordPanel("key cap", x - 3, y - 3, x + w + 2, y + 8);
  ksl.Call(f_draw_set_colour, colour);
  ksl.Call(f_draw_text, x, y, text);
  ksl.Call(f_draw_set_colour, drawColour);
  ksl::DrawSetHAlign(halign.Int());
  ksl::DrawSetVAlign(valign.Int());
  ksl.Call(ksl_Script_font_set, font, 1);
}

}  // namespace

KV_SCRIPT(draw_cont_icon) {
  if (!prompts::GameReady(ksl)) return "";
  const int32_t n = args.Count();
  const double x = args[0].Real(), y = args[1].Real();
  const ksl::Value action = args[2];
  const double colour = n > 3 ? args[3].Real() : kWhite;
  const bool set = n > 4 && args[4].Truth();
  const bool markup = n > 5 && args[5].Truth();
  const double align = n > 6 ? args[6].Real() : 0;
  bool keyboard = n > 7 && args[7].Truth();
  if (!keyboard) keyboard = prompts::KeyboardActive(ksl, keyboard);
  if (!markup) {
    bool hidden = false;
    ksl.With(prompts::kObjGp, [&] { hidden |= !ksl.self[v_gp_icons_visible].Get().Truth(); });
    if (hidden) return "";
  }
  if (ksl.global[v_g_gamepad_mode_enabled].Get().Truth() || keyboard) {
    const int32_t sprite = PadSprite(ksl, set);
    bool swap = false;
    ksl.With(prompts::kObjGp, [&] { swap = ksl.self[v_swap_ab].Get().Truth(); });
    if (keyboard) {
      if (markup) {
        ksl::Value text = ksl.Call(ksl_Script_get_cont_text, action);
        text = ksl.Call(f_string_replace, text, "[", "");
        return ksl::Value("[[") + ksl.Call(f_string_replace, text, "]", "") + ksl::Value("]");
      }
      DrawKeyCap(ksl, CapLabel(ksl, action), x, y, colour, align);
      return ksl::Value();
    }
    const int32_t frame = PadFrame(action, swap);
    if (markup) {
      return ksl::Value("[c_white][") + ksl.Call(f_sprite_get_name, sprite) + ksl::Value(",") +
             ksl.Call(f_string, frame) + ksl::Value("][/c]");
    }
    ksl::DrawSpriteExt(ksl, sprite, frame, x, y, 1, 1, 0, uint32_t(colour), ksl.Call(f_draw_get_alpha).Real());
    // The pad button, like the key cap, is a panel of its own.
    if (ksl::DrawRecording()) {
      const double left = x - ksl.Call(f_sprite_get_xoffset, sprite).Real();
      const double top = y - ksl.Call(f_sprite_get_yoffset, sprite).Real();
      ksl::RecordPanel("pad button", left, top, left + ksl.Call(f_sprite_get_width, sprite).Real(),
                       top + ksl.Call(f_sprite_get_height, sprite).Real());
    }
    return ksl::Value();
  }
  if (markup) return "";
  const int32_t frame = action == ksl::Value(4) ? 0 : 1;
  ksl::DrawSpriteExt(ksl, kSprMouse, frame, x, y, 1, 1, 0, uint32_t(colour), ksl.Call(f_draw_get_alpha).Real());
  return ksl::Value();
}

double prompts::IconWidth(ksl::Context& ksl, const ksl::Value& action) {
  if (!GameReady(ksl)) return 0;
  if (KeyboardActive(ksl, false)) {
    const ksl::Value font = ksl.Call(f_draw_get_font);
    const double w = CapWidth(ksl, CapLabel(ksl, action)) + kCapEnds;
    ksl.Call(ksl_Script_font_set, font, 1);
    return w;
  }
  if (ksl.global[v_g_gamepad_mode_enabled].Get().Truth()) return ksl.Call(f_sprite_get_width, PadSprite(ksl, false)).Real();
  return ksl.Call(f_sprite_get_width, kSprMouse).Real();
}
