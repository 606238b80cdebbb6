// The button stages of the panel drawer: a button's size from its own fields, its hover growth,
// its colour states (hovered, unavailable, glowing, gamepad-dimmed) and the journal entry's icon.
#include <algorithm>
#include <cmath>

#include "game/ui/Buttons.h"
#include "game/ui/TooltipPanel.h"
#include "runtime/Files/Code/KSLGraphics.h"

KV_GLOBAL(g_cc_yellow);
KV_GLOBAL(g_menu_current);
KV_GLOBAL(g_town_window);
KV_GLOBAL(g_bottom_bar_visible);
KV_VARIABLE(type);
KV_VARIABLE(width);
KV_VARIABLE(height);
KV_VARIABLE(text_xoffset);
KV_VARIABLE(text_yoffset);
KV_VARIABLE(color);
KV_VARIABLE(hover_color);
KV_VARIABLE(mouseover);
KV_VARIABLE(mouseover_time);
KV_VARIABLE(mouseover_max);
KV_VARIABLE(hollow);
KV_VARIABLE(outline);
KV_VARIABLE(clicked_once);
KV_VARIABLE(glow_timer);
KV_VARIABLE(active);
KV_VARIABLE(gp_dim_a);
KV_VARIABLE(index);
KV_VARIABLE(gp_skip_toggle);
KV_VARIABLE(gp_reticle_glow_timer);
KV_VARIABLE(highlight_glow_timer);
KV_VARIABLE(speech_bubble_button);
KV_VARIABLE(speech_bubble_item);
KV_VARIABLE(menu);
KV_VARIABLE(menu_max);
KV_VARIABLE(tutorials_enabled);
KV_VARIABLE(arr_icons);
KV_VARIABLE(icon_left_align);
KV_VARIABLE(blend);
KV_FUNCTION(merge_colour);
KV_FUNCTION(draw_get_alpha);
KV_FUNCTION(make_colour_rgb);

KV_DECLARE_SCRIPT(stt_ok);
KV_DECLARE_SCRIPT(lang_ok);
KV_DECLARE_SCRIPT(diff_ok);

namespace tooltip {
namespace {

using buttons::Exists;
using buttons::Field;
using buttons::GamepadMode;
using ksl::Value;

constexpr double kGrey = 8421504;
constexpr double kDim = 3155751;
constexpr double kJournalBlend = 5742519;
constexpr double kEmber = 191 + 256 * 86 + 65536 * 34;

double Glow(ksl::Context& ksl, const Value& timer, double divisor) {
  // The share of yellow swings between 0.25 and 1, and the cap holds it at full yellow for a third
  // of each cycle. A cycle lasts about 6.28 times the divisor: some 75 ticks for 12, 25 for 4.
  const double amount = std::min(1.0, 0.75 + 0.5 * std::sin(timer.Real() / divisor));
  return ksl.Call(f_merge_colour, kEmber, ksl.global[v_g_cc_yellow].Get(), amount).Real();
}

// The language, sound-test and difficulty options that cannot change now.
bool Unavailable(ksl::Context& ksl, int32_t type) {
  // Each script is asked only for its own button type; for other types the answer is false without
  // a call.
  return (type == 198 && !ksl.Call(ksl_Script_stt_ok).Truth()) ||
         (type == 197 && !ksl.Call(ksl_Script_lang_ok).Truth()) ||
         (type == 156 && !ksl.Call(ksl_Script_diff_ok).Truth());
}

bool Truth(ksl::Context& ksl, const ksl::Name& name) { return ksl.self[name].Get().Truth(); }

// Steps 7 to 14 of the settings: whether the button shows dimmed, and its glows.
void ColourStates(ksl::Context& ksl, Panel& p, int32_t type) {
  // Expects frame_colour to hold the plain or hover colour already, since the blends below start
  // from it.
  auto& s = ksl.self;
  const bool gamepad = GamepadMode(ksl);
  bool dim = false;
  // These types fade between dimmed and normal through gp_dim_a; the others switch at once.
  const bool pad_dimmable = type == 134 || type == 173 || (gamepad && type == 120);
  if (gamepad) {
    if (Exists(ksl, buttons::kObjJournalNew) && (type == 174 || type == 167)) dim = true;
    if (type == 168 || type == 169) dim = true;
    if (type == 179) {
      // With neither a dialog nor the credits present this stays false and the skip button is
      // dimmed; if both exist, the credits' value wins.
      Value skip = false;
      ksl.With(buttons::kObjDialog, [&] { skip = ksl.self[v_gp_skip_toggle].Get(); });
      ksl.With(buttons::kObjCredits, [&] { skip = ksl.self[v_gp_skip_toggle].Get(); });
      if (skip.Truth()) {
        p.frame_colour = s[v_hover_color].Get().Real();
      } else {
        dim = true;
      }
    }
  }
  // On the map, an open town window or a bubble with a button or item dims these buttons.
  if (buttons::Room() == buttons::kRoomMap &&
      (ksl.global[v_g_town_window].Get() != Value(-1) ||
       Field(buttons::kObjControl, v_speech_bubble_button).Get() != Value(-1) ||
       Field(buttons::kObjControl, v_speech_bubble_item).Get() != Value(-1))) {
    if (type == 134 || type == 173 || (type == 120 && gamepad)) dim = true;
  }
  if ((type == 198 || type == 197) && Unavailable(ksl, type)) dim = true;
  if (type == 108 && ksl.global[v_g_menu_current].Get() == Value(212)) {
    p.frame_colour = Glow(ksl, Field(buttons::kObjMenu, v_highlight_glow_timer).Get(), 4);
  }
  if (type == 156 && Unavailable(ksl, type)) dim = true;
  const double fade = s[v_gp_dim_a].Get().Real();
  if (dim) {
    // The fade is the share of the normal colour: 0.25 lies a quarter of the way from dim to
    // frame_colour, so a button newly marked dim darkens gradually as its fade falls.
    p.frame_colour = pad_dimmable && fade > 0 ? ksl.Call(f_merge_colour, kDim, p.frame_colour, fade).Real() : kDim;
  } else if (pad_dimmable && fade < 1) {
    p.frame_colour = ksl.Call(f_merge_colour, kDim, p.frame_colour, fade).Real();
  }
  // Handled last, so this button's glow or dimming overrides what was chosen above. While active
  // with the bottom bar visible, it keeps that earlier colour.
  if (type == 185 && gamepad) {
    if (Truth(ksl, v_active)) {
      if (!ksl.global[v_g_bottom_bar_visible].Get().Truth()) {
        ksl.With(buttons::kObjControl, [&] {
          // The timer advances on each pass through here, so the glow's speed follows how often
          // the button is drawn.
          ksl.self[v_gp_reticle_glow_timer] += 1;
          p.frame_colour = Glow(ksl, ksl.self[v_gp_reticle_glow_timer].Get(), 12);
        });
      }
    } else {
      p.frame_colour = kDim;
    }
  }
}

}  // namespace

void ButtonCaptionTint(ksl::Context& ksl, Panel& p) {
  const int32_t type = buttons::TypeOf(ksl.self[v_type].Get());
  double colour = 16777215;
  if (type == 165) {
    // Pulses until the button has been clicked once, then stays white.
    colour = Truth(ksl, v_clicked_once) ? 16777215 : Glow(ksl, ksl.self[v_glow_timer].Get(), 12);
  } else if (Unavailable(ksl, type)) {
    colour = kGrey;
  }
  // The caption fades with its panel (the skip button fades in and out as a whole). Set on every
  // draw: the caption's element is shared by every button that shows the same words.
  buttons::CallOn(ksl, p.title, v_blend, colour, ksl.Call(f_draw_get_alpha));
}

void ButtonSettings(ksl::Context& ksl, Panel& p) {
  auto& s = ksl.self;
  // Zero when the hover time equals its maximum and negative below it. At time 1 of 4 it is -3,
  // and subtracting it below makes the panel 3 wider and higher.
  p.hover_grow = s[v_mouseover_time].Get().Real() - s[v_mouseover_max].Get().Real();
  p.sprite = 194;
  const bool hollow = Truth(ksl, v_hollow);
  const bool outline = Truth(ksl, v_outline);
  p.subimage = s[v_hollow].Get().Real() * 2;
  p.pad_x = s[v_text_xoffset].Get().Real();
  p.pad_y = s[v_text_yoffset].Get().Real();
  // Uses the padding before ButtonHoverOffsets alters it, so that stage has to run later. A width
  // of 50, padding 6 and growth -3 give 50 + 12 - 1 + 3 = 64.
  p.width = s[v_width].Get().Real() + 2 * p.pad_x - 1 - p.hover_grow;
  p.height = s[v_height].Get().Real() - p.hover_grow;
  p.frame_colour = (Truth(ksl, v_mouseover) ? s[v_hover_color] : s[v_color]).Get().Real();
  // Outline wins over hollow, which would otherwise pick subimage 2.
  if (outline) p.subimage = 4;
  // Hollow and outlined buttons keep their plain or hover colour, with no dimming or glow.
  if (hollow || outline) return;
  ColourStates(ksl, p, buttons::TypeOf(s[v_type].Get()));
}

void ButtonHoverOffsets(Panel& p) {
  // Shifts the panel by half its growth and the padding by the opposite amount, so the words stay
  // put: a growth of -3 moves x by -1 and pad_x by +1.
  const double half = std::trunc(std::trunc(p.hover_grow) / 2);
  p.x += half;
  p.pad_x -= half;
  p.y += half;
  p.pad_y -= half;
}

void ButtonJournalIcon(ksl::Context& ksl, Panel& p) {
  if (buttons::TypeOf(ksl.self[v_type].Get()) != 160) return;
  const Value entry = ksl.self[v_index].Get();
  ksl.With(buttons::kObjJournalNew, [&] {
    auto& j = ksl.self;
    // The icon belongs to the journal's last menu page only, and only with tutorials enabled.
    if (j[v_menu].Get() != j[v_menu_max].Get() || !j[v_tutorials_enabled].Get().Truth()) return;
    const Value icon = j[v_arr_icons][entry.Int()].Get();
    if (icon == Value(-1)) return;
    if (j[v_icon_left_align].Get().Truth()) {
      ksl::DrawSpriteExt(ksl, icon.Int(), 0, p.x + 8, p.y + p.pad_y + 3, 1, 1, 0, uint32_t(kJournalBlend), 1);
    } else {
      // Shifts the title to make room, so the title has to be drawn after this stage: a title_x of
      // 100 becomes 106 and the icon goes to 94.
      p.title_x += 6;
      ksl::DrawSpriteExt(ksl, icon.Int(), 0, p.title_x - 12, p.y + p.pad_y + 3, 1, 1, 0, uint32_t(kJournalBlend), 1);
    }
  });
}

}  // namespace tooltip
