// obj_control, Draw GUI: above everything, the attack descriptions of the battle screen with the
// gamepad's hover delay, the black fade and its caption, the white flash, the shutters, the
// leaderboard message line, the trace log and the debug item list.
#include "game/controller/ControlDraw.h"
#include "game/setup/AssetIndices.h"
#include "game/setup/ObjectIndices.h"
#include "game/ui/Buttons.h"

// Draws the screen-wide layers in a fixed order, later ones covering earlier ones: attack
// descriptions, fade, flash, shutters, leaderboard message, trace log, item list. Each has its own
// condition on the controller's fields, and the fade, flash and shutters read their time through a
// curve. Two parts also write state. The descriptions keep the gamepad hover timer, which decides
// on the next frame whether a tooltip shows, and the item list stores the selected data row for
// the spawner methods.
KV_VARIABLE(gp_hover_id);
KV_VARIABLE(gp_hover_time);
KV_VARIABLE(gp_hover_dur);
KV_VARIABLE(fade_time);
KV_VARIABLE(fade_delay);
KV_VARIABLE(fade_text);
KV_VARIABLE(flash_time);
KV_VARIABLE(shutters_time);
KV_VARIABLE(lb_submitting_time);
KV_VARIABLE(lb_msg);
KV_VARIABLE(lb_msg_bump);
KV_VARIABLE(lb_msg_decay);
KV_VARIABLE(draw_log);
KV_VARIABLE(item_spawn_hud_on);
KV_VARIABLE(item_spawn_start_count);
KV_VARIABLE(item_spawn_current_selection_pos);
KV_VARIABLE(item_spawn_current_item);
KV_VARIABLE(mouseover);
KV_VARIABLE(mouseover_time);
KV_VARIABLE(alignment);
KV_VARIABLE(type);
KV_VARIABLE(x);
KV_VARIABLE(y);
KV_VARIABLE(room_width);
KV_VARIABLE(room_height);
KV_VARIABLE(blend);
KV_VARIABLE(align);
KV_VARIABLE(draw);
KV_GLOBAL(g_battle_ui_visible);
KV_GLOBAL(g_gamepad_mode_enabled);
KV_GLOBAL(g_wound_name);
KV_GLOBAL(g_wound_desc);
KV_GLOBAL(g_shutters_curve);
KV_GLOBAL(g_flash_curve);
KV_GLOBAL(g_log);
KV_GLOBAL(g_data);
KV_FUNCTION(animcurve_channel_evaluate);
KV_FUNCTION(draw_set_colour);
KV_FUNCTION(draw_primitive_begin);
KV_FUNCTION(draw_primitive_end);
KV_FUNCTION(draw_vertex);
KV_FUNCTION(draw_rectangle_colour);
KV_FUNCTION(draw_text_ext_transformed_colour);
KV_FUNCTION(show_debug_message);
KV_FUNCTION(array_length);
KV_FUNCTION(string);

KV_DECLARE_SCRIPT(draw_tooltip);
KV_DECLARE_SCRIPT(draw_rect_ext);
KV_DECLARE_SCRIPT(draw_text_outline);
KV_DECLARE_SCRIPT(font_set);
KV_DECLARE_SCRIPT(typeset);
KV_DECLARE_SCRIPT(draw_trace_log);
KV_DECLARE_SCRIPT(input);
KV_DECLARE_SCRIPT(input_pressed);

using ksl::Value;

namespace {

using namespace assets;
constexpr int32_t kTooltipAttack = 12;
constexpr int32_t kItemLines = 21;
// Bounds the search for a filled row on each line, so a long run of empty rows cannot hold up the
// frame.
constexpr int32_t kMaxSkips = 999;
constexpr double kAqua = 16776960;
constexpr double kLime = 65280;
constexpr double kTriangleStrip = 5;

bool Held(ksl::Context& ksl, int32_t action) { return ksl.Call(ksl_Script_input, action).Truth(); }
bool Pressed(ksl::Context& ksl, int32_t action) { return ksl.Call(ksl_Script_input_pressed, action).Truth(); }
bool ShoulderHeld(ksl::Context& ksl) { return Held(ksl, 10) || Held(ksl, 11); }

// Shows the description of the attack button under the cursor and then updates the hover timer.
// With a mouse it appears at once; with a gamepad it waits for the delay or for a held shoulder
// button.
void DrawAttackDescriptions(ksl::Context& ksl) {
  auto& control = ksl.self;
  // Saved before the loops overwrite the field, so the end of the function can tell whether the
  // kind of hovered button has changed.
  const Value previous = control[v_gp_hover_id].Get();
  const bool gamepad = ksl.global[v_g_gamepad_mode_enabled].Get().Truth();
  const Value hoverTime = control[v_gp_hover_time].Get();
  const Value hoverDur = control[v_gp_hover_dur].Get();
  bool hover = false;
  // Inside With, self is the button. This copy of the scope still points at the controller, so the
  // hover id can be written from there.
  ksl::Scope owner = control;
  ksl.With(kObjWoundBtn, [&] {
    auto& b = ksl.self;
    if (!b[v_mouseover].Get().Truth()) return;
    // Set before the visibility test, because the timer has to run while the tooltip is still
    // hidden.
    hover = true;
    owner[v_gp_hover_id] = 0;
    bool shows = true;
    double t = b[v_mouseover_time].Get().Real();
    if (gamepad) {
      const bool shoulder = ShoulderHeld(ksl);
      shows = b[v_mouseover_time].Get() > Value(0) && (hoverTime >= hoverDur || shoulder);
      // The slide starts when the delay is over. With a delay of 15, hover times 15, 16 and 17
      // give t = 0, 2 and 4, so the tooltip moves by 0, 1 and 2 units and then stays. With a
      // shoulder button held, the button's own mouseover time is used instead.
      if (!shoulder) t = std::min(2 * (hoverTime - hoverDur).Real(), 4.0);
    }
    if (!shows) return;
    const int32_t side = b[v_alignment].Get().Int();
    const double d = side == 0 ? 1 : -1;
    const double offset = side == 0 ? 0 : -95;
    const int32_t slot = b[v_type].Get().Int();
    // For a button at x 300 and t = 4, side 0 puts the tooltip at 300 + 82 + 2 = 384 and the other
    // side at 300 - 82 + 2 - 95 = 125.
    ksl.Call(ksl_Script_draw_tooltip, b[v_x].Get().Real() + 82 * d + std::floor(t / 2) + offset, b[v_y].Get() - Value(1),
             items::At(ksl.global[v_g_wound_name].Get(), side, slot), items::At(ksl.global[v_g_wound_desc].Get(), side, slot),
             kTooltipAttack);
  });
  // Runs after the attack buttons, so id 1 wins if buttons of both kinds report a mouseover.
  ksl.With(kObjInvBtn, [&] {
    if (!ksl.self[v_mouseover].Get().Truth()) return;
    hover = true;
    owner[v_gp_hover_id] = 1;
  });
  const bool direction = Held(ksl, 0) || Held(ksl, 1) || Held(ksl, 2) || Held(ksl, 3);
  const bool shoulder = ShoulderHeld(ksl);
  // The timer holds still while a direction or a shoulder button is down.
  if (hover && !direction && !shoulder) control[v_gp_hover_time] += 1;
  // Pressing action 4 or 8 skips the wait by raising the timer to the delay, never lowering it: 4
  // becomes 15, 20 stays 20. The description follows on the next frame, since hoverTime was read
  // above.
  if (hover && (Pressed(ksl, 4) || Pressed(ksl, 8))) control[v_gp_hover_time] = hoverDur < control[v_gp_hover_time].Get() ? control[v_gp_hover_time].Get() : hoverDur;
  // Comes last, so it overrides the two changes above. A held direction resets an unfinished delay
  // but keeps a finished one: 14 goes to 0, 15 stays. Moving between two attack buttons leaves the
  // id at 0 and so does not restart the wait.
  if (!hover || shoulder || (direction && control[v_gp_hover_time].Get() < hoverDur) || control[v_gp_hover_id].Get() != previous) {
    control[v_gp_hover_time] = 0;
  }
}

double Curve(ksl::Context& ksl, const ksl::Name& curve, const Value& at) {
  return ksl.Call(f_animcurve_channel_evaluate, ksl.global[curve].Get(), at).Real();
}

// The caption's alpha goes to the text element as computed, outside 0..1 too.
void DrawFadeCaption(ksl::Context& ksl) {
  const double alpha = controller::CaptionAlpha(ksl.self[v_fade_delay].Get().Real());
  const Value element = ksl.Call(ksl_Script_typeset, Value("[fnt_cutscene]") + ksl.self[v_fade_text].Get());
  // The colour, alpha and centring are set on the element before draw uses them; 240, 135 is the
  // middle of the 480 by 270 screen.
  buttons::CallOn(ksl, element, v_blend, double(controller::kWhite), alpha);
  buttons::CallOn(ksl, element, v_align, 1, 1);
  buttons::CallOn(ksl, element, v_draw, 240, 135);
}

// In a triangle strip each point after the second forms a triangle with the two before it, so four
// points fill one quadrilateral and their order matters.
void Strip(ksl::Context& ksl, std::initializer_list<std::pair<double, double>> points) {
  ksl.Call(f_draw_primitive_begin, kTriangleStrip);
  for (const auto& [px, py] : points) ksl.Call(f_draw_vertex, px, py);
  ksl.Call(f_draw_primitive_end);
}

// Two slanted black shutters sized by the room; at the curve's 1 they overlap by 200 units.
void DrawShutters(ksl::Context& ksl) {
  const double p = Curve(ksl, v_g_shutters_curve, ksl.self[v_shutters_time].Get());
  const double width = ksl::BuiltInVariable(v_room_width).Real();
  const double height = ksl::BuiltInVariable(v_room_height).Real();
  // The horizontal run of the slanted edge, which tilts it 30 degrees from the vertical.
  const double s = height / std::sqrt(3.0);
  // For a 480 by 270 room s is about 155.9, so p = 1 gives w = 417.9. Along the top the left
  // shutter reaches 417.9 and the right one starts at 217.9, which is the overlap of 200. At p = 0
  // both lie outside the room.
  const double w = (width + s + 200) * 0.5 * p;
  ksl.Call(f_draw_set_colour, double(controller::kBlack));
  Strip(ksl, {{w, 0}, {w - s, height}, {0, 0}, {0, height}});
  Strip(ksl, {{width - w, height}, {width - w + s, 0}, {width, height}, {width, 0}});
}

void DrawLeaderboardMessage(ksl::Context& ksl) {
  auto& s = ksl.self;
  // Set before the early return, so the current font changes even when no message is drawn.
  ksl.Call(ksl_Script_font_set, kFontCutscene);
  if (s[v_lb_submitting_time].Get() > Value(0) || !s[v_lb_msg_decay].Get().Truth()) return;
  const double decay = s[v_lb_msg_decay].Get().Real();
  // In its last six steps the message rises: decay 6, 4 and 2 give a lift of 0, 1 and 2, so y goes
  // 8, 7, 6. Before that the lift is half the bump. The small addend lets a decay that is 6 apart
  // from rounding count as 6.
  const double lift = decay <= 6 + 0.00001 ? std::floor((6 - decay) / 2) : std::floor(s[v_lb_msg_bump].Get().Real() / 2);
  ksl.Call(ksl_Script_draw_text_outline, 371, 8 - lift, double(controller::kBlack), double(controller::kWhite), s[v_lb_msg].Get());
}

void TextLine(ksl::Context& ksl, double x, double y, const Value& text, double colour) {
  ksl.Call(f_draw_text_ext_transformed_colour, x, y, text, 0, 200, 1, 1, 0, colour, colour, colour, colour, 1);
}

// The development item list: 21 lines from the start row, empty rows passed over.
void DrawItemList(ksl::Context& ksl) {
  auto& s = ksl.self;
  const Value data = ksl.global[v_g_data].Get();
  const int32_t rows = ksl.Call(f_array_length, data).Int();
  ksl.Call(f_draw_rectangle_colour, 20, 0, 200, 280, 0, 0, 0, 0, false);
  TextLine(ksl, 30, 15, "ITEMS LIST [/ to spawn]", kAqua);
  // Carried from line to line, so a row passed over once also shifts the lines below it.
  int32_t skip = 0;
  double y = 30;
  for (int32_t i = 0; i < kItemLines; ++i) {
    int32_t r = s[v_item_spawn_start_count].Get().Int() + i + skip;
    if (r < rows) {
      for (int32_t n = 0; n < kMaxSkips && items::At(data, r) == Value(0); ++n) r = s[v_item_spawn_start_count].Get().Int() + i + ++skip;
    }
    const Value name = items::At(data, r, 1);
    // Runs for each drawn line, so an open list writes 21 names to the debug output per frame, and
    // two more messages after the loop.
    ksl.Call(f_show_debug_message, name);
    const bool selected = s[v_item_spawn_current_selection_pos].Get() == Value(i);
    // Stores the data row and not the line number, because the skipped rows make the two differ.
    // The spawner methods depend on this value.
    if (selected) s[v_item_spawn_current_item] = r;
    ksl::DrawSpriteExt(ksl, kSprItems, items::At(data, r, 2).Real(), 30, y, 1, 1, 0, controller::kWhite, 1);
    TextLine(ksl, 50, y, ksl.Call(f_string, name), selected ? kLime : double(controller::kWhite));
    y += 20;
  }
  const Value current = s[v_item_spawn_current_item].Get();
  ksl.Call(f_show_debug_message, Value("SELECTED ITEM---") + ksl.Call(f_string, current));
  ksl.Call(f_show_debug_message, items::At(data, current.Int(), 1));
}

}  // namespace

KV_OBJECT_EVENT(obj_control, Draw, 64) {
  auto& s = ksl.self;
  // With the battle interface hidden the hover timer is not updated either and keeps its last
  // value.
  if (ksl.global[v_g_battle_ui_visible].Get().Truth()) DrawAttackDescriptions(ksl);
  if (s[v_fade_time].Get() > Value(0)) {
    // The fade takes its opacity from the shutters' curve; the flash below has a curve of its own.
    ksl.Call(ksl_Script_draw_rect_ext, 0, 0, 480, 270, double(controller::kBlack), Curve(ksl, v_g_shutters_curve, s[v_fade_time].Get()));
    if (s[v_fade_delay].Get().Truth()) DrawFadeCaption(ksl);
  }
  if (s[v_flash_time].Get() > Value(0)) {
    ksl.Call(ksl_Script_draw_rect_ext, 0, 0, 480, 270, double(controller::kWhite), Curve(ksl, v_g_flash_curve, s[v_flash_time].Get()));
  }
  if (s[v_shutters_time].Get() > Value(0)) DrawShutters(ksl);
  DrawLeaderboardMessage(ksl);
  if (s[v_draw_log].Get().Truth()) ksl.Call(ksl_Script_draw_trace_log, ksl.global[v_g_log].Get());
  if (s[v_item_spawn_hud_on].Get().Truth()) DrawItemList(ksl);
}
