// obj_dialog, Draw: the whole conversation scene, every frame, in this order: the tutorial's
// highlight cut-outs, the dimming veil, the finale panels and the portraits, the reaction flash,
// the black text band with its grey rule, the speaker's name plate, the typed line, the bottom
// bar's button, the pad's skip prompt, the auto-advance indicator and the finale's fade-out.
#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "game/dialogue/Dialogue.h"
#include "game/setup/AssetIndices.h"
#include "game/ui/Buttons.h"
#include "game/ui/SkipPromptPanel.h"
#include "runtime/Files/Code/KSLGraphics.h"

KV_GLOBAL(g_AI_pick_curve);
KV_GLOBAL(g_tutorial_progression);
KV_GLOBAL(DIP_dialog_2portrait_enabled);
KV_GLOBAL(g_gamepad_mode_enabled);
KV_GLOBAL(finale_progression);
KV_GLOBAL(dialog_auto);
KV_VARIABLE(box);
KV_VARIABLE(current_text);
KV_VARIABLE(char);
KV_VARIABLE(emote);
KV_VARIABLE(type);
KV_VARIABLE(time);
KV_VARIABLE(inc);
KV_VARIABLE(swap_chars);
KV_VARIABLE(temp_shift);
KV_VARIABLE(dialog_wait);
KV_VARIABLE(button);
KV_VARIABLE(deleting);
KV_VARIABLE(thud_y);
KV_VARIABLE(thud_flash_countdown);
KV_VARIABLE(ext_imgchar_enabled);
KV_VARIABLE(finale_panel);
KV_VARIABLE(finale_panel_layering);
KV_VARIABLE(preboss_wait);
KV_VARIABLE(gp_skip_a);
KV_VARIABLE(gp_skip_fade_countdown);
KV_VARIABLE(skip_fade_rate);
KV_VARIABLE(gp_text_offset);
KV_VARIABLE(gp_dim_a);
KV_VARIABLE(shown);
KV_VARIABLE(tiny_shown);
KV_VARIABLE(auto_yshift);
KV_VARIABLE(auto_yshift_dest);
KV_VARIABLE(keyboard_active);
KV_VARIABLE(keyboard_active_check);
KV_VARIABLE(camera);
KV_VARIABLE(y);
KV_VARIABLE(typewriter_in);
KV_VARIABLE(draw);
KV_FUNCTION(animcurve_channel_evaluate);
KV_FUNCTION(camera_get_view_x);
KV_FUNCTION(camera_get_view_y);
KV_FUNCTION(draw_sprite_stretched_ext);
KV_FUNCTION(draw_set_alpha);
KV_FUNCTION(string_width);

KV_DECLARE_SCRIPT(draw_rect_ext);
KV_DECLARE_SCRIPT(draw_nameplate);
KV_DECLARE_SCRIPT(draw_text_outline);
KV_DECLARE_SCRIPT(draw_cont_icon);
KV_DECLARE_SCRIPT(font_set);
KV_DECLARE_SCRIPT(gtxt);

using ksl::Value;
using namespace dialogue;
using buttons::CallOn;
using buttons::Exists;

namespace {

using namespace assets;
constexpr int32_t kGrey = 153 + 153 * 256 + 153 * 65536;
constexpr int32_t kActionAuto = 9;
constexpr int32_t kActionSkip = 12;
constexpr double kSkipPromptY = 20;
// The auto-advance indicator steps down under a shown skip prompt, as far again as the prompt
// stands below its layout's place (14), so that it clears the prompt's panel as the layout keeps it.
constexpr double kAutoUnderSkip = 28, kAutoUnderPadSkip = kAutoUnderSkip + (kSkipPromptY - 14);
constexpr int32_t kTextAuto = 5811;
constexpr int32_t kPlateFont = 5;
constexpr int32_t kSmallFont = 3;
constexpr int32_t kAlignRight = 2;
constexpr int32_t kAlignLeft = 0;

bool In(int32_t type, std::initializer_list<int32_t> set) { return std::find(set.begin(), set.end(), type) != set.end(); }

// Where the speaker stands in a few conversations, against the speaker table.
bool StandsLeft(ksl::Context& ksl, int32_t speaker, bool left, int32_t line) {
  const int32_t type = ksl.self[v_type].Get().IsNumber() ? ksl.self[v_type].Get().Int() : -1;
  if (In(type, {35, 36, 37, 38, 39, 40, 41, 42, 43}) && speaker == 1) left = false;
  if (type == 29) {
    if (speaker == 13 && line >= 14) left = true;
    if (speaker == 1) left = false;
  }
  if (type == 28 && speaker == 1 && line != 0) left = false;
  if (type == 27 && speaker == 1 && line >= 0 && line <= 9) left = false;
  if (In(type, {48, 49, 50, 52, 53, 54, 57, 59, 62})) {
    if (speaker != 1) left = false;
    if (ksl.self[v_finale_panel].Get() == Value(0) && ksl.self[v_finale_panel_layering].Get().Truth() && speaker == 9) {
      left = true;
    }
  }
  return left;
}

DialogFrame WorkOutFrame(ksl::Context& ksl) {
  auto& s = ksl.self;
  DialogFrame f;
  const int32_t line = s[v_current_text].Get().Int();
  const Value speaker = LineEntry(ksl, v_char, line);
  f.speaker = speaker.IsNumber() ? speaker.Int() : -1;
  if (const Speaker* row = SpeakerOf(speaker)) {
    f.sprite = row->portrait;
    f.left = StandsLeft(ksl, f.speaker, row->left, line);
  }
  f.emote = LineEntry(ksl, v_emote, line);
  f.ease = ksl.Call(f_animcurve_channel_evaluate, ksl.global[v_g_AI_pick_curve].Get(), s[v_time].Get()).Real();
  if (Exists(ksl, kObjMap)) {
    const Value camera = buttons::Field(kObjMap, v_camera).Get();
    f.viewX = ksl.Call(f_camera_get_view_x, camera).Real();
    f.viewY = ksl.Call(f_camera_get_view_y, camera).Real();
  }
  const bool swapping = s[v_swap_chars].Get().Truth();
  const double shift = s[v_temp_shift].Get().Real();
  f.boxTop = (swapping ? 200 : 270 + (200 - 270) * f.ease) + f.viewY + 300 * shift;
  f.opening = swapping ? 1 : f.ease;
  return f;
}

void Veil(ksl::Context& ksl, const DialogFrame& f) {
  if (buttons::Room() != kRoomSpoils && ksl.global[v_g_tutorial_progression].Get() != Value(0)) return;
  const double alpha = 0.7 * f.opening * (1 - ksl.self[v_temp_shift].Get().Real());
  ksl.Call(ksl_Script_draw_rect_ext, f.viewX, f.viewY, kViewWidth, kViewHeight, kBlack, alpha);
}

// Without the two-portrait scene the speaker alone slides in from its side.
void SinglePortrait(ksl::Context& ksl, const DialogFrame& f) {
  if (f.sprite < 0) return;
  const double start = f.left ? -250 : 730, end = f.left ? 16 : 464;
  const double x = start + (end - start) * f.ease + f.viewX;
  ksl::DrawSpriteExt(ksl, f.sprite, f.emote.Real(), x, 250 + f.viewY, f.left ? 1 : -1, 1, 0, kWhite, 1);
}

void ThudFlash(ksl::Context& ksl, const DialogFrame& f) {
  auto& s = ksl.self;
  if (!(s[v_thud_flash_countdown].Get() >= Value(1))) return;
  ksl.Call(f_draw_sprite_stretched_ext, kSprFill, 0, f.viewX, f.viewY, kViewWidth, kViewHeight, kWhite, 0.5);
  s[v_thud_flash_countdown] -= 1;
}

void Band(ksl::Context& ksl, const DialogFrame& f) {
  const double shake = ksl.self[v_thud_y].Get().Real() / 2;
  ksl.Call(ksl_Script_draw_rect_ext, f.viewX, f.boxTop + shake, kViewWidth, 170, kBlack, 1);
  ksl.Call(ksl_Script_draw_rect_ext, f.viewX, f.boxTop + 2 + shake, kViewWidth, 2, kGrey, 1);
}

// The plate stands 70 pixels in from the speaker's side; it is measured in its own font.
void NamePlate(ksl::Context& ksl, const DialogFrame& f) {
  const Speaker* row = SpeakerOf(f.speaker);
  if (row == nullptr || !ksl.global[v_DIP_dialog_2portrait_enabled].Get().Truth()) return;
  if (!(f.boxTop - f.viewY < kViewHeight)) return;
  const Value name = ksl.Call(ksl_Script_gtxt, row->nameText);
  if (name.Text()[0] == '\0') return;
  ksl.Call(ksl_Script_font_set, kPlateFont);
  const double width = ksl.Call(f_string_width, name).Real() + 2 * 8;
  const double x = f.left ? 70 : kViewWidth - width - 70;
  const double shake = ksl.self[v_thud_y].Get().Real() / 2;
  ksl.Call(ksl_Script_draw_nameplate, x + f.viewX, f.boxTop + 2 + shake, name);
}

void Line(ksl::Context& ksl, const DialogFrame& f) {
  if (ksl.self[v_dialog_wait].Get() > Value(0)) return;
  const Value shown = CallOn(ksl, ksl.self[v_box].Get(), v_typewriter_in, 1, 0);
  CallOn(ksl, shown, v_draw, f.viewX + 10, f.boxTop + 18);
}

void AdvanceButton(ksl::Context& ksl, const DialogFrame& f) {
  const Value advance = ksl.self[v_button][0].Get();
  if (advance.IsUndefined()) return;
  const double y = 320 + (234 - 320) * f.opening + f.viewY + 300 * ksl.self[v_temp_shift].Get().Real();
  ksl.With(advance, [&] { ksl.self[v_y] = y; });
}

// The final battle's pre-boss wait keeps the prompt up while the box closes.
bool FinaleWaitRuns(ksl::Context& ksl) {
  return buttons::Room() == kRoomBattle && ksl.global[v_finale_progression].Get() == Value(2) &&
         ksl.self[v_preboss_wait].Get() > Value(1);
}

void SkipPromptAlpha(ksl::Context& ksl) {
  auto& s = ksl.self;
  const Value rate = s[v_skip_fade_rate].Get();
  if (s[v_deleting].Get().Truth() && !FinaleWaitRuns(ksl)) {
    s[v_gp_skip_fade_countdown] = 0;
    s[v_gp_skip_a] += rate * s[v_inc].Get();
    s[v_gp_skip_a] = std::clamp(s[v_gp_skip_a].Get().Real(), 0.0, 1.0);
    return;
  }
  if (s[v_gp_skip_fade_countdown].Get() <= Value(0) && s[v_gp_skip_a].Get() > Value(0)) s[v_gp_skip_a] -= rate * Value(0.5);
  if (s[v_gp_skip_fade_countdown].Get() > Value(0) && s[v_gp_skip_a].Get() < Value(1)) s[v_gp_skip_a] += rate;
}

void SkipPrompt(ksl::Context& ksl, const DialogFrame& f) {
  auto& s = ksl.self;
  SkipPromptAlpha(ksl);
  // 6 pixels under the place the box's layout names: the cap, centred on the frame's corner, then
  // starts under the battle's name plate (rows 0 to 15 of the screen's top right).
  const double x = 445 + f.viewX, y = kSkipPromptY + f.viewY;
  ksl.Call(f_draw_set_alpha, s[v_gp_skip_a].Get());
  const Value offset = s[v_gp_text_offset].Get();
  // The panel shows the words itself (lit while a second press skips): no second copy beside it.
  buttons::DrawSkipPromptPanel(ksl, x, y, offset, kActionSkip);
  ksl.Call(f_draw_set_alpha, 1);
}

bool PointerShowsItsButton(ksl::Context& ksl) {
  if (!Exists(ksl, kObjDialogPointer)) return false;
  const Value button = buttons::Field(kObjDialogPointer, v_button).Get();
  return button.IsNumber() && button != Value(-1);
}

void AutoIndicator(ksl::Context& ksl, const DialogFrame& f) {
  auto& s = ksl.self;
  if (!s[v_shown].Get().Truth() && !(s[v_tiny_shown].Get().Truth() && PointerShowsItsButton(ksl))) return;
  const Value label = ksl.Call(ksl_Script_gtxt, kTextAuto);
  s[v_auto_yshift_dest] = 0;
  if (buttons::GamepadMode(ksl)) {
    // Under the prompt for as long as any of it shows: back up at half its fade, the label
    // crossed the fading panel.
    if (s[v_gp_skip_a].Get() > Value(0)) s[v_auto_yshift_dest] = kAutoUnderPadSkip;
  } else {
    bool dimmed = false;
    ksl.With(kObjBtn, [&] {
      if (ksl.self[v_type].Get() == Value(kBtnSkip) && ksl.self[v_gp_dim_a].Get() > Value(0)) dimmed = true;
    });
    if (dimmed) s[v_auto_yshift_dest] = kAutoUnderSkip;
  }
  s[v_auto_yshift] += (s[v_auto_yshift_dest].Get() - s[v_auto_yshift].Get()) * Value(0.5);
  const double x = 460 + f.viewX;
  const double y = 20 + std::nearbyint(s[v_auto_yshift].Get().Real()) + f.viewY;
  bool typing = false;
  ksl.With(kObjGp, [&] {
    typing = ksl.self[v_keyboard_active].Get().Truth() && ksl.self[v_keyboard_active_check].Get().Truth();
  });
  ksl.Call(ksl_Script_draw_cont_icon, x, typing ? y - 1 : y, kActionAuto);
  ksl.Call(ksl_Script_font_set, kSmallFont);
  ksl::DrawSetHAlign(kAlignRight);
  ksl.Call(ksl_Script_draw_text_outline, x - 8, y - 3, kBlack, kWhite, label);
  ksl::DrawSetHAlign(kAlignLeft);
}

}  // namespace

KV_OBJECT_EVENT(obj_dialog, Draw, 0) {
  auto& s = ksl.self;
  if (s[v_box].Get() == Value(-1)) return;
  if (Exists(ksl, kObjTutorialHighlight)) DrawHighlightCutouts(ksl);
  const DialogFrame frame = WorkOutFrame(ksl);
  Veil(ksl, frame);
  DrawFinaleBelow(ksl, frame);
  if (s[v_ext_imgchar_enabled].Get().Truth()) {
    DrawPortraits(ksl, frame);
  } else {
    SinglePortrait(ksl, frame);
  }
  DrawFinaleAbove(ksl, frame);
  ThudFlash(ksl, frame);
  Band(ksl, frame);
  NamePlate(ksl, frame);
  Line(ksl, frame);
  AdvanceButton(ksl, frame);
  if (ksl.global[v_g_gamepad_mode_enabled].Get().Truth()) SkipPrompt(ksl, frame);
  if (ksl.global[v_dialog_auto].Get().Truth()) AutoIndicator(ksl, frame);
  DrawFinaleFadeout(ksl);
}
