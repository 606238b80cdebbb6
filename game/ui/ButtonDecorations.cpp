/*
 * Draws what particular button types show besides their plain panel: icons, prompts, tooltips,
 * previews and slides. The functions work on the button that is self and branch on its type
 * number. A DrawPlace carries the position at which the button is drawn; LeaderboardSlide and
 * PanelRules change it, and the functions that draw afterwards read it, so the adjustments have to
 * come first. Draw alpha, font, colour and alignment are shared state that some functions leave
 * set for the drawing that follows. Several clocks, such as fades and sprite frames, advance here
 * once per draw.
 */
#include "game/ui/ButtonDecorations.h"

#include "game/items/ItemRecord.h"
#include "game/ui/Buttons.h"

KV_VARIABLE(x);
KV_VARIABLE(y);
KV_VARIABLE(text);
KV_VARIABLE(pos);
KV_VARIABLE(scale);
KV_VARIABLE(active);
KV_VARIABLE(locked);
KV_VARIABLE(image);
KV_VARIABLE(subimage);
KV_VARIABLE(frame);
KV_VARIABLE(index);
KV_VARIABLE(tutorial);
KV_VARIABLE(width);
KV_VARIABLE(depth);
KV_VARIABLE(text_xoffset);
KV_VARIABLE(mouseover);
KV_VARIABLE(mouseover_time);
KV_VARIABLE(gp_dim_a);
KV_VARIABLE(force_fadein_countdown);
KV_VARIABLE(character_xshift);
KV_VARIABLE(character_text_a);
KV_VARIABLE(quest_a);
KV_VARIABLE(chibi_time);
KV_VARIABLE(skip_fade_rate);
KV_VARIABLE(time);
KV_VARIABLE(deleting);
KV_VARIABLE(preboss_wait);
KV_VARIABLE(inc);
KV_VARIABLE(credits_are_ending);
KV_VARIABLE(lb_anim_timer);
KV_VARIABLE(lb_anim_timer_max);
KV_VARIABLE(lb_anim_state);
KV_VARIABLE(lb_char_delay);
KV_VARIABLE(current_index);
KV_VARIABLE(quest_time);
KV_VARIABLE(key_bump);
KV_VARIABLE(keyboard_active);
KV_VARIABLE(keyboard_active_check);
KV_VARIABLE(camera);
KV_VARIABLE(alarm);
KV_VARIABLE(os_type);
KV_VARIABLE(wrap);
KV_VARIABLE(line_height);
KV_VARIABLE(draw);
KV_GLOBAL(g_gamepad_mode_enabled);
KV_GLOBAL(g_paused);
KV_GLOBAL(any_dragged);
KV_GLOBAL(g_menu_current);
KV_GLOBAL(g_save_previews);
KV_GLOBAL(g_building_level);
KV_GLOBAL(g_building_upg_info);
KV_GLOBAL(g_quest_intro);
KV_GLOBAL(g_journal_unlocked);
KV_GLOBAL(g_key_count);
KV_GLOBAL(g_data);
KV_GLOBAL(g_current_zone);
KV_GLOBAL(g_challenge_mode);
KV_GLOBAL(g_character_name);
KV_GLOBAL(g_difficulty);
KV_GLOBAL(g_journal_active);
KV_GLOBAL(g_speech_bubble_curve);
KV_GLOBAL(g_AI_pick_curve);
KV_GLOBAL(finale_progression);
KV_GLOBAL(g_on_steamdeck);
KV_GLOBAL(g_town_window);
KV_GLOBAL(g_bottom_bar_visible);
KV_GLOBAL(g_bottom_bar_bump);
KV_FUNCTION(animcurve_channel_evaluate);
KV_FUNCTION(floor);
KV_FUNCTION(array_get);
KV_FUNCTION(max);
KV_FUNCTION(round);
KV_FUNCTION(string);
KV_FUNCTION(string_pos);
KV_FUNCTION(string_copy);
KV_FUNCTION(string_delete);
KV_FUNCTION(string_upper);
KV_FUNCTION(keyboard_check);
KV_FUNCTION(sprite_get_name);
KV_FUNCTION(sprite_get_width);
KV_FUNCTION(sprite_get_height);
KV_FUNCTION(asset_get_index);
KV_FUNCTION(camera_get_view_x);
KV_FUNCTION(camera_get_view_y);
KV_FUNCTION(draw_sprite);
KV_FUNCTION(draw_sprite_ext);
KV_FUNCTION(draw_text);
KV_FUNCTION(draw_set_alpha);
KV_FUNCTION(draw_get_alpha);
KV_FUNCTION(draw_set_colour);
KV_FUNCTION(draw_set_halign);

KV_DECLARE_SCRIPT(draw_cont_icon);
KV_DECLARE_SCRIPT(draw_tooltip);
KV_DECLARE_SCRIPT(draw_text_outline);
KV_DECLARE_SCRIPT(draw_rect_ext);
KV_DECLARE_SCRIPT(font_set);
KV_DECLARE_SCRIPT(gtxt);
KV_DECLARE_SCRIPT(input);
KV_DECLARE_SCRIPT(get_mouse_y);
KV_DECLARE_SCRIPT(get_chapter);
KV_DECLARE_SCRIPT(get_character_name);
KV_DECLARE_SCRIPT(hide_quest_notification);
KV_DECLARE_SCRIPT(typeset);
KV_DECLARE_SCRIPT(ease_out_cubic);
KV_DECLARE_SCRIPT(ease_in_quad);

namespace buttons {
namespace {

using ksl::Value;

bool Truth(const Value& v) { return v.Truth(); }
Value Floor(ksl::Context& ksl, const Value& v) { return ksl.Call(f_floor, v); }
Value Text(ksl::Context& ksl, const Value& id) { return ksl.Call(ksl_Script_gtxt, id); }

// A sprite looked up by a composed name may be missing (-1): it draws nothing.
void Sprite(ksl::Context& ksl, int32_t sprite, const Value& frame, const Value& x, const Value& y) {
  if (sprite >= 0) ksl.Call(f_draw_sprite, sprite, frame, x, y);
}

// An icon that fades from grey to white with the dim factor.
void CrossFaded(ksl::Context& ksl, int32_t sprite, const DrawPlace& at) {
  // The two copies share one factor: at 0.25 the grey one is drawn at 0.75 and the white one at
  // 0.25. Only at.y is used, so a sideways shift of the draw place does not move these icons.
  const Value a = ksl.self[v_gp_dim_a].Get();
  ksl.Call(f_draw_sprite_ext, sprite, 0, ksl.self[v_x].Get(), at.y, 1, 1, 0, kGrey, Value(1) - a);
  ksl.Call(f_draw_sprite_ext, sprite, 0, ksl.self[v_x].Get(), at.y, 1, 1, 0, kWhite, a);
}

// The bottom-bar icons show their controller prompt while they can be used.
bool PromptWanted(ksl::Context& ksl) {
  auto& s = ksl.self;
  return GamepadMode(ksl) && !Truth(ksl.global[v_g_paused].Get()) && !Truth(s[v_mouseover].Get()) &&
         Truth(s[v_active].Get());
}

Value CameraX(ksl::Context& ksl) {
  // Without a map object the offset is 0, so callers can add it in any room.
  return Exists(ksl, kObjMap) ? ksl.Call(f_camera_get_view_x, Field(kObjMap, v_camera).Get()) : Value(0);
}
Value CameraY(ksl::Context& ksl) {
  return Exists(ksl, kObjMap) ? ksl.Call(f_camera_get_view_y, Field(kObjMap, v_camera).Get()) : Value(0);
}

// The skip button's fade outside gamepad mode: in while the pointer is near the top of the view,
// out while the line is still revealing or the dialogue or credits close, in when forced.
void SkipFade(ksl::Context& ksl) {
  auto& s = ksl.self;
  if (Exists(ksl, kObjIngameMenu)) {
    // An open menu freezes the fade, and rounding settles it at fully shown or hidden, not
    // halfway.
    s[v_gp_dim_a] = ksl.Call(f_round, s[v_gp_dim_a].Get());
    return;
  }
  // These values stand when no dialogue exists: fully open, not leaving, so the fade depends on
  // the countdown and the pointer.
  Value rate = 0.05, t = 1, wait = -1, dir = 1;
  bool leaving = false;
  ksl.With(kObjDialog, [&] {
    rate = ksl.self[v_skip_fade_rate].Get();
    t = ksl.self[v_time].Get();
    leaving = Truth(ksl.self[v_deleting].Get());
    wait = ksl.self[v_preboss_wait].Get();
    dir = ksl.self[v_inc].Get();
  });
  // In the credits room the credits' own flag replaces the dialogue's.
  if (Room() == kRoomCredits) ksl.With(kObjCredits, [&] { leaving = Truth(ksl.self[v_credits_are_ending].Get()); });
  // In this stage of the final battle, with preboss_wait above 1, an unopened or closing dialogue
  // does not force the button out; the countdown or the pointer decides instead.
  const bool finale = Room() == kRoomBattle && ksl.global[v_finale_progression].Get() == Value(2) && wait > Value(1);
  if ((t < Value(1) || leaving) && !finale) {
    // Closing cancels a pending forced fade-in. A dialogue that is still opening keeps the
    // countdown, which then starts to run once the opening is complete.
    if (leaving || dir < Value(0)) s[v_force_fadein_countdown] = 0;
    if (s[v_gp_dim_a].Get() > Value(0)) s[v_gp_dim_a] -= rate;
  } else if (s[v_force_fadein_countdown].Get() > Value(0)) {
    s[v_force_fadein_countdown] -= 1;
    if (s[v_gp_dim_a].Get() < Value(1)) s[v_gp_dim_a] += rate;
  } else {
    Value line = 60;
    // The pointer is compared in room coordinates on the map, so the limit moves with the camera:
    // with the view at y 300 it is 360.
    if (Room() == kRoomMap) line += CameraY(ksl);
    const bool near = Floor(ksl, ksl.Call(ksl_Script_get_mouse_y)) < line;
    // Fading out here runs at half speed: with a rate of 0.05 it takes about 40 draws, against 20
    // for fading in.
    if (!near && s[v_gp_dim_a].Get() > Value(0)) s[v_gp_dim_a] -= Value(0.5) * rate;
    if (near && s[v_gp_dim_a].Get() < Value(1)) s[v_gp_dim_a] += rate;
  }
}

// The key, or the key hint bubble, lowers the door button in gamepad mode.
void DoorShow(ksl::Context& ksl, bool& show, Value& yoff) {
  // Outside gamepad mode the door button simply follows the bottom bar. In gamepad mode a held key
  // is enough to show it.
  show = Truth(ksl.global[v_g_bottom_bar_visible].Get());
  if (!GamepadMode(ksl)) return;
  if (ksl.global[v_g_key_count].Get() > Value(0)) show = true;
  if (!show && Exists(ksl, kObjSpeechBubble)) {
    ksl.With(kObjSpeechBubble, [&] {
      show = true;
      const Value countdown = ksl::Member(ksl.self.Object(), v_alarm.Id(), 0).Get();
      // The offset grows as the bubble's alarm 0 runs down: 5 or more gives 0, 3 gives 16 and 1
      // gives 32. It is set only when neither the bar nor a key already shows the button.
      yoff = ksl.Call(f_max, 0, Value(40) - Value(8) * countdown);
    });
  }
}

// Expects an open town window, since the window number indexes the level and upgrade tables.
// InfoDecorations returns before calling this when the number is -1.
void KeeperButton(ksl::Context& ksl, const DrawPlace& at, const Value& press) {
  auto& s = ksl.self;
  const Value window = ksl.global[v_g_town_window].Get();
  const Value lvl = ksl.global[v_g_building_level][window.Int()].Get();
  if (lvl < Value(3)) Sprite(ksl, 510, s[v_active].Get(), s[v_x].Get() + Value(6), s[v_y].Get() + Value(6));
  const Value tx = s[v_x].Get() + Value(45);
  Sprite(ksl, 317, 0, tx + Value(23), at.y);
  ksl.Call(ksl_Script_font_set, 5);
  ksl.Call(f_draw_text, tx + Value(30), at.y + Value(4), Text(ksl, 3600) + ksl.Call(f_string, lvl));
  Sprite(ksl, 317, 1, tx - Value(49), at.y);
  if (!Truth(s[v_mouseover].Get())) return;
  Value ty = 150;
  Value first = Text(ksl, 3601) + ksl.Call(f_string, lvl + Value(1));
  Value second;
  // Level 3 is the top level and has fixed texts. Below it the heading names the next level, and
  // the upgrade table is read at the current one: at level 1 the heading says 2 and entry 1
  // describes the step.
  if (lvl == Value(3)) {
    ty = 142;
    first = Text(ksl, 3602);
    second = Text(ksl, 3603);
  } else {
    const Value offers = ksl.Call(f_array_get, ksl.global[v_g_building_upg_info][window.Int()].Get(), lvl);
    second = offers + Value("\n[c_lumeth]([spr_icon_amsidian_sm]1 ") + Text(ksl, 3604) + Value(")");
  }
  ksl.Call(ksl_Script_draw_tooltip, s[v_x].Get() + Value(128), ty - press, first, second, 0);
}

}  // namespace

void DrawPrompt(ksl::Context& ksl, const Value& x, const Value& y, int32_t action) {
  // The answer of input is added to y, so an action reported as 1 draws its icon one pixel lower,
  // like a pressed button.
  ksl.Call(ksl_Script_draw_cont_icon, x, y + ksl.Call(ksl_Script_input, action), action, kWhite, false, false, 1);
}

// Sets the draw alpha and leaves it set, so the button drawn next takes it on. The full-size skip
// icon in IconDecorations relies on this.
void PreDecorations(ksl::Context& ksl, int32_t type) {
  if (type == 144) ksl.With(kObjTown, [&] { ksl.Call(f_draw_set_alpha, ksl.self[v_quest_a].Get()); });
  if (type == 179) {
    // In gamepad mode the fade is not advanced here; gp_dim_a is used as it stands.
    if (!GamepadMode(ksl)) SkipFade(ksl);
    ksl.Call(f_draw_set_alpha, ksl.self[v_gp_dim_a].Get());
  }
}

// Only the drawn place slides; the instance's own x and y stay where they are.
void LeaderboardSlide(ksl::Context& ksl, int32_t type, DrawPlace& at) {
  const Value page = ksl.global[v_g_menu_current].Get();
  if (Room() != kRoomMenu || (page != Value(205) && page != Value(207))) return;
  if (type != 109 && type != 139 && type != 2009 && type != 154) return;
  Value t = 0, tmax = 0, state = 0, delay = 0;
  ksl.With(kObjMenu, [&] {
    t = ksl.self[v_lb_anim_timer].Get();
    tmax = ksl.self[v_lb_anim_timer_max].Get();
    state = ksl.self[v_lb_anim_state].Get();
    delay = ksl.self[v_lb_char_delay].Get();
  });
  // State 1 sends the buttons out. States 2 and 3 are changes of page, in which the buttons of the
  // page being entered (205 for state 2, 207 for state 3) come in and the other page's leave.
  bool coming = true;
  if (state == Value(1)) coming = false;
  if (state == Value(2)) coming = page == Value(205);
  if (state == Value(3)) coming = page == Value(207);
  if (type == 154) {
    // The class buttons start one after another: position 3 leads on the way in, position 0 on the
    // way out.
    const Value k = coming ? Value(3) - ksl.self[v_pos].Get() : ksl.self[v_pos].Get();
    // Taking the delay from both the time and the length makes late starters move faster, so that
    // all finish together. With a length of 30 and a delay of 5, position 0 coming in starts at 15
    // and at time 20 has done 5/15, while position 3 has done 20/30. The length must stay above
    // three delays, or the division breaks down.
    t -= k * delay;
    tmax -= k * delay;
    // Before its own start a button waits at the beginning of its path.
    if (t < Value(0)) t = 0;
    const Value away = at.x - Value(306);
    at.x = coming ? ksl.Call(ksl_Script_ease_out_cubic, t / tmax, away, at.x)
                  : ksl.Call(ksl_Script_ease_in_quad, t / tmax, at.x, away);
    return;
  }
  // The far end is the button's place mirrored in the screen's bottom edge at 270: a button at 240
  // slides to or from 300.
  const Value mirror = Value(270) + (Value(270) - at.y);
  at.y = coming ? ksl.Call(ksl_Script_ease_out_cubic, t / tmax, mirror, at.y)
                : ksl.Call(ksl_Script_ease_in_quad, t / tmax, at.y, mirror);
}

void SavePreview(ksl::Context& ksl) {
  auto& s = ksl.self;
  ksl.Call(ksl_Script_font_set, 5);
  Value text = ksl.global[v_g_save_previews][s[v_pos].Get().Int()].Get();
  // A slot with an empty preview gets no strip at all.
  if (text == Value("")) return;
  const Value x = s[v_x].Get();
  const Value y = s[v_y].Get();
  ksl.Call(ksl_Script_font_set, 3);
  ksl.Call(f_draw_set_colour, kWhite);
  // The preview hangs under the 20-pixel button, in the 20 rows a listed slot gains before the
  // next one (at y + 40), its rim 2 pixels round the strip. The strip is solid black, as the
  // buttons' own panels: its words read whatever the title scene shows behind them.
  ksl.Call(ksl_Script_draw_rect_ext, x + Value(6), y + Value(22), 169, 16, kBlack, 1);
  Sprite(ksl, 482, 0, x + Value(4), y + Value(20));
  // The preview reads A&B, where B holds the short form, a space, the date and &the long form.
  const Value a = ksl.Call(f_string_copy, text, 1, ksl.Call(f_string_pos, "&", text) - Value(1));
  // For "A&B1 DD.MM&long", a is "A" and the text left is "B1 DD.MM&long". String positions count
  // from 1, hence the - 1 when copying up to a mark.
  text = ksl.Call(f_string_delete, text, 1, ksl.Call(f_string_pos, "&", text));
  const Value p = ksl.Call(f_string_pos, " ", text) - Value(1);
  const Value b1 = ksl.Call(f_string_copy, text, 1, p);
  // The space stays at the front of b2, here " DD.MM&long".
  const Value b2 = ksl.Call(f_string_delete, text, 1, p);
  const Value q = ksl.Call(f_string_pos, "&", text) - Value(1);
  // In the example q is 8, so removing 9 characters also takes the second & and leaves "long".
  const Value longForm = ksl.Call(f_string_delete, text, 1, q + Value(1)) + Value(" ") + Text(ksl, 5529);
  const bool held = ksl.Call(f_keyboard_check, 8).Truth() || ksl.Call(ksl_Script_input, 10).Truth() ||
                    ksl.Call(ksl_Script_input, 11).Truth();
  // The six characters are the leading space and five of the date, " DD.MM" in the example. The
  // long form replaces them while Backspace is held or either action answers.
  const Value third = held ? longForm : ksl.Call(f_string_copy, b2, 1, 6);
  ksl.Call(f_draw_set_halign, 0);
  ksl.Call(f_draw_text, x + Value(15), y + Value(26), a);
  ksl.Call(f_draw_set_halign, 2);
  ksl.Call(ksl_Script_font_set, 3, true);
  ksl.Call(f_draw_text, x + Value(170), y + Value(22), b1);
  ksl.Call(f_draw_text, x + Value(170), y + Value(30), third);
  // Left alignment is put back because text drawn later would otherwise hang to the left of its x.
  ksl.Call(f_draw_set_halign, 0);
}

void PanelRules(ksl::Context& ksl, int32_t type, DrawPlace& at, bool& show, Value& yoff) {
  if (type == 185) {
    // Half the bar's bump, rounded down: a bump of 5 lifts the panel by 2. InfoDecorations applies
    // the same lift to the key and its count, so the two must be changed together.
    at.y -= Floor(ksl, ksl.global[v_g_bottom_bar_bump].Get() / Value(2));
    DoorShow(ksl, show, yoff);
  }
  if (type == 133 && GamepadMode(ksl)) {
    show = false;
    // Reads the dialogue's clock directly, so this type needs an open dialogue.
    const Value k = ksl.Call(f_animcurve_channel_evaluate, ksl.global[v_g_AI_pick_curve].Get(), Field(kObjDialog, v_time).Get());
    // The icon rises with the box, from y 320 below the screen when k is 0 to 250 when k is 1,
    // before the press and the camera are added.
    Value iy = Value(270) + Value(200 - 270) * k + Value(50) + ksl.Call(ksl_Script_input, 4) + CameraY(ksl);
    bool keyboard = false;
    ksl.With(kObjGp, [&] {
      keyboard = Truth(ksl.self[v_keyboard_active].Get()) && Truth(ksl.self[v_keyboard_active_check].Get());
    });
    if (keyboard) iy += 1;
    ksl.Call(ksl_Script_draw_cont_icon, Value(460) + CameraX(ksl), iy, 4);
  }
  if (type == 132) {
    const Value window = ksl.global[v_g_town_window].Get();
    // The window is tested first because -1 must not index the level table. A building at level 3
    // has no further upgrade, so its panel is hidden.
    if (window >= Value(0) && ksl.global[v_g_building_level][window.Int()].Get() == Value(3)) show = false;
  }
}

void IconDecorations(ksl::Context& ksl, int32_t type, const DrawPlace& at) {
  auto& s = ksl.self;
  const Value x = s[v_x].Get();
  switch (type) {
    case 120:
      // The caption is emptied on every draw, so this button shows its icon alone even if
      // something has written a text to it.
      s[v_text] = "";
      if (GamepadMode(ksl)) {
        CrossFaded(ksl, 641, at);
      } else {
        Sprite(ksl, 641, 0, x, at.y);
      }
      break;
    case 121:
      Sprite(ksl, 668, 0, x, at.y);
      if (PromptWanted(ksl)) DrawPrompt(ksl, x + Value(1), at.y + Value(1), 13);
      break;
    case 155:
      Sprite(ksl, 1026, 0, x, at.y);
      break;
    case 179:
      if (s[v_scale].Get() == Value(1)) {
        Sprite(ksl, 544, 0, x, at.y);
      } else {
        // A shrunken icon with a black outline of four offset copies.
        const Value a = ksl.Call(f_draw_get_alpha);
        const Value scale = s[v_scale].Get();
        // The copies lie 2 pixels left, right, above and below the icon's own offset of -10, -10.
        static constexpr int kOffsets[4][2] = {{-12, -10}, {-8, -10}, {-10, -12}, {-10, -8}};
        for (const auto& o : kOffsets) {
          // The outline's alpha is squared because the copies overlap and would look too dark in
          // mid-fade: at 0.5 each is drawn at 0.25. At full alpha it stays solid.
          ksl.Call(f_draw_sprite_ext, 544, 0, x + Value(o[0]), at.y + Value(o[1]), scale, scale, 0, kBlack, a * a);
        }
        ksl.Call(f_draw_sprite_ext, 544, 0, x - Value(10), at.y - Value(10), scale, scale, 0, kWhite, a);
      }
      break;
    case 173:
      CrossFaded(ksl, 136, at);
      if (PromptWanted(ksl) && !Truth(ksl.global[v_any_dragged].Get())) DrawPrompt(ksl, x + Value(1), at.y + Value(1), 12);
      break;
    case 134: {
      CrossFaded(ksl, 804, at);
      const Value questTime = Field(kObjControl, v_quest_time).Get();
      // The prompt shows only while quest_time is 0, which leaves the corner to the sprite that
      // the curve scales up below.
      if (PromptWanted(ksl) && questTime == Value(0)) DrawPrompt(ksl, x + Value(1), at.y + Value(1), 11);
      const Value k = ksl.Call(f_animcurve_channel_evaluate, ksl.global[v_g_speech_bubble_curve].Get(), questTime);
      ksl.Call(f_draw_sprite_ext, 90, 0, x + Value(2), at.y + Value(2), k, k, 0, kWhite, 1);
      break;
    }
    default:
      break;
  }
}

// Answers false only for type 132 without a town window, where there is no building to describe;
// the caller can then stop drawing the button.
bool InfoDecorations(ksl::Context& ksl, int32_t type, const DrawPlace& at, const Value& press) {
  auto& s = ksl.self;
  auto& g = ksl.global;
  const Value x = s[v_x].Get();
  const Value y = s[v_y].Get();
  const bool over = Truth(s[v_mouseover].Get());
  // Frames 2 and 3 of the icon that KeeperButton draws with frames 0 and 1: inactive, then active.
  if (type == 497) Sprite(ksl, 510, Value(2) + s[v_active].Get(), x + Value(6), y + Value(6));
  if (type == 132) {
    if (g[v_g_town_window].Get() == Value(-1)) return false;
    KeeperButton(ksl, at, press);
  }
  if (type == 156 && g[v_g_menu_current].Get() == Value(208) && over) {
    Sprite(ksl, 644, 0, x, y - Value(46));
    Value element = ksl.Call(ksl_Script_typeset, Text(ksl, Value(2001) + g[v_g_difficulty].Get()));
    // Each call hands back the element for the next one, so its result has to be kept.
    element = CallOn(ksl, element, v_wrap, 210);
    element = CallOn(ksl, element, v_line_height, 8, 8);
    CallOn(ksl, element, v_draw, x + Value(8), y - Value(39));
  }
  if (type == 134 && over) {
    s[v_depth] = Truth(g[v_g_journal_active].Get()) ? -10000001 : -3;
    ksl.Call(ksl_Script_hide_quest_notification);
  }
  if (type == 144) {
    const Value intro = g[v_g_quest_intro][s[v_subimage].Get().Int()].Get();
    const bool cleared = intro >= Value(5);
    const bool locked = Truth(s[v_locked].Get());
    // The suffixes add up in this order, so a quest that is both cleared and locked looks for a
    // name ending in "_cleared_locked". If no such sprite exists, the lookup gives -1 and the
    // picture is left out.
    Value name = ksl.Call(f_sprite_get_name, s[v_image].Get());
    if (cleared) name = name + Value("_cleared");
    if (locked) name = name + Value("_locked");
    const Value frame = s[v_frame].Get();
    s[v_frame] += 1;
    // Each picture frame lasts five draws: counts 0 to 4 show frame 0, 5 to 9 show frame 1.
    Sprite(ksl, ksl.Call(f_asset_get_index, name).Int(), Floor(ksl, frame / Value(5)), x + Value(4), y + Value(4));
    if (locked || cleared) {
      const Value w = ksl.Call(f_sprite_get_width, s[v_image].Get());
      const Value h = ksl.Call(f_sprite_get_height, s[v_image].Get());
      // The locked flag is the badge's frame, so a locked quest shows frame 1 even when it is
      // cleared too.
      Sprite(ksl, 113, s[v_locked].Get(), x + w / Value(2) + Value(4), y + h);
    }
  }
  if (type == 154) {
    const Value pos = s[v_pos].Get();
    Sprite(ksl, 563, pos, at.x + Value(4), at.y + Value(4));
    if (over) {
      const bool first = pos == Value(0);
      // Position 0 has its own pair of texts. The rest follow in twos: position 1 reads 3057 and
      // 3058, position 2 reads 3059 and 3060.
      const Value name = Text(ksl, first ? Value(3065) : Value(3055) + Value(2) * pos);
      const Value desc = Text(ksl, first ? Value(3066) : Value(3056) + Value(2) * pos);
      const bool town = Room() == kRoomTown;
      ksl.Call(ksl_Script_draw_tooltip, town ? 15 : 325, town ? 144 : 175, name, desc, 15);
    }
  }
  if (type == 156 && Room() == kRoomMenu && !Exists(ksl, kObjIngameMenu)) {
    ksl.Call(ksl_Script_font_set, 5);
    ksl.Call(ksl_Script_draw_text_outline, x + s[v_width].Get() + Value(15), y + Value(3), kBlack, kWhite, Text(ksl, 2000));
  }
  if (type == 160) {
    // Without a journal object this stays -1, and the marker then depends on the pointer.
    Value current = -1;
    ksl.With(kObjJournalNew, [&] { current = ksl.self[v_current_index].Get(); });
    if ((over && !GamepadMode(ksl)) || current == s[v_index].Get()) {
      // The marker holds frame 0 for hover times 0 to 3, then moves on every second count: 4 gives
      // frame 1 and 6 gives frame 2.
      const Value frame = ksl.Call(f_max, 0, Floor(ksl, s[v_mouseover_time].Get() / Value(2)) - Value(1));
      Sprite(ksl, 13, frame, x - Value(7), y + Value(1));
    }
    // The tutorial flag is tested first, so the index of a tutorial entry is not looked up in the
    // journal's unlock table.
    if (!Truth(s[v_tutorial].Get()) && !Truth(g[v_g_journal_unlocked][s[v_index].Get().Int()].Get())) {
      Sprite(ksl, 654, 0, x + s[v_width].Get() + Value(2) * s[v_text_xoffset].Get() - Value(8), y + Value(5));
    }
  }
  if (type == 185) {
    bool show = false;
    Value yoff = 0;
    // Asks the same question as PanelRules, so the key and count appear under the same conditions
    // as the panel. The offset moves them, but not the prompt below.
    DoorShow(ksl, show, yoff);
    if (show) {
      const Value ky = y - Floor(ksl, g[v_g_bottom_bar_bump].Get() / Value(2));
      // The picture of the key the hero picks up: the zone's own key from chapter 3 and in a
      // challenge, else the deep key; the item sheet's frame the item table gives it.
      int32_t key = items::kDeepKeyId;
      if (ksl.Call(ksl_Script_get_chapter) > Value(2) || Truth(g[v_g_challenge_mode].Get())) {
        const Value zone = g[v_g_current_zone].Get();
        // A zone outside 0 to 2 matches nothing and keeps the deep key's picture.
        for (int32_t z = 0; z < 3; ++z) {
          if (zone == Value(z)) key = items::kZoneKeyIds[z];
        }
      }
      const Value sub = items::At(g[v_g_data].Get(), key, items::kItemFrame);
      Sprite(ksl, 146, sub, x + Value(5), ky + Value(5) + yoff);
      ksl.Call(ksl_Script_font_set, 3);
      ksl.Call(f_draw_set_colour, kWhite);
      ksl.Call(f_draw_text, x + Value(24), ky + Value(12) + yoff, "x");
      ksl.Call(ksl_Script_font_set, 5);
      ksl.Call(f_draw_text, x + Value(28), ky + Value(6) - Field(kObjControl, v_key_bump).Get() + yoff, g[v_g_key_count].Get());
    }
    if (GamepadMode(ksl) && Truth(s[v_active].Get()) && !Truth(g[v_g_bottom_bar_visible].Get())) {
      ksl.Call(ksl_Script_draw_cont_icon, at.x + Value(3), at.y + Value(24), 8);
    }
  }
  return true;
}

void HeroFigure(ksl::Context& ksl, const DrawPlace& at) {
  auto& s = ksl.self;
  const Value hero = ksl.global[v_g_character_name][0].Get();
  // The sprite is found by the hero's internal name, so a hero without a matching "_chibi" sprite
  // is not drawn.
  const Value sprite = ksl.Call(f_asset_get_index, Value("spr_") + hero + Value("_chibi"));
  const Value frame = Floor(ksl, Field(kObjTown, v_chibi_time).Get() / Value(9));
  // The clock lives on the town object and advances by one per draw, so each frame lasts nine
  // draws. Drawing the figure twice in a step would double its speed.
  Field(kObjTown, v_chibi_time) = Field(kObjTown, v_chibi_time).Get() + Value(1);
  const Value shift = s[v_character_xshift].Get();
  Sprite(ksl, sprite.Int(), frame, at.x + Value(5) + shift, at.y + Value(6));
  if (s[v_character_text_a].Get() > Value(0)) {
    ksl.Call(ksl_Script_font_set, 3);
    ksl.Call(f_draw_set_halign, 1);
    ksl.Call(f_draw_set_alpha, s[v_character_text_a].Get());
    const Value name = ksl.Call(f_string_upper, ksl.Call(ksl_Script_get_character_name, hero));
    // The name moves twice as far as the figure: at a shift of 5 the figure stands 5 pixels to the
    // right and the name 10 pixels low, and both settle as the shift runs down to 0.
    ksl.Call(ksl_Script_draw_text_outline, at.x + Value(17), at.y - Value(9) + Value(2) * shift, kBlack, kWhite, name);
    ksl.Call(f_draw_set_alpha, 1);
    ksl.Call(f_draw_set_halign, 0);
    // From 1 the name is gone after about five draws. Alpha and alignment are restored just before
    // this, so the fade does not reach later drawing.
    s[v_character_text_a] -= 0.2;
  }
  if (shift > Value(0)) s[v_character_xshift] -= 1;
}

void LateDecorations(ksl::Context& ksl, int32_t type, const DrawPlace& at) {
  auto& s = ksl.self;
  if (type == 102) {
    bool keyboard = false;
    const int32_t os = ksl::BuiltInVariable(v_os_type).Int();
    // The keyboard flags are consulted only when all these conditions hold; otherwise the two key
    // hints stay hidden.
    if ((os == 0 || os == 1 || os == 6) && !Truth(ksl.global[v_g_on_steamdeck].Get()) && GamepadMode(ksl)) {
      ksl.With(kObjGp, [&] {
        keyboard = Truth(ksl.self[v_keyboard_active].Get()) && Truth(ksl.self[v_keyboard_active_check].Get());
      });
    }
    if (keyboard) {
      // Two lines above the button name the keys of actions 4 and 5.
      const Value ix = s[v_x].Get() + Value(1);
      const struct {
        int32_t dy, action, text;
      } kLines[2] = {{-23, 4, 5809}, {-11, 5, 109}};
      for (const auto& line : kLines) {
        const Value iy = s[v_y].Get() + Value(line.dy);
        ksl.Call(ksl_Script_draw_cont_icon, ix + Value(4), iy + Value(3), line.action);
        ksl.Call(ksl_Script_font_set, 3);
        ksl.Call(ksl_Script_draw_text_outline, ix + Value(11), iy + Value(1), kBlack, kWhite, Text(ksl, line.text));
      }
    }
  }
  // These icons are placed from at, not from the instance, so they travel with the button during
  // the leaderboard slide.
  if (type == 139) Sprite(ksl, 905, 2, at.x - Value(8), at.y + Value(9));
  if (type == 2009) Sprite(ksl, 905, 0, at.x - Value(8), at.y + Value(9));
}

}  // namespace buttons
