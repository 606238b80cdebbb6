// obj_btn, Draw: decides whether the button shows this frame and onto which surface, draws its
// panel and caption (the tooltip drawer's button style), its type's decorations, the bottom bar's
// hover labels, the controller prompts and the delayed tip of an option that cannot change now.
#include "game/ui/ButtonDecorations.h"
#include "game/ui/Buttons.h"

KV_VARIABLE(x);
KV_VARIABLE(y);
KV_VARIABLE(id);
KV_VARIABLE(type);
KV_VARIABLE(text);
KV_VARIABLE(text_plain);
KV_VARIABLE(menu);
KV_VARIABLE(scale);
KV_VARIABLE(active);
KV_VARIABLE(height);
KV_VARIABLE(mouseover);
KV_VARIABLE(mouseover_time);
KV_VARIABLE(gp_dim_a);
KV_VARIABLE(tip_delay);
KV_VARIABLE(tip_delay_def);
KV_VARIABLE(tip_timer);
KV_VARIABLE(tip_yoffset);
KV_VARIABLE(tip_yoffset_def);
KV_VARIABLE(bbox_left);
KV_VARIABLE(bbox_right);
KV_VARIABLE(camera);
KV_VARIABLE(x_offset);
KV_VARIABLE(y_offset);
KV_VARIABLE(speech_bubble_button);
KV_VARIABLE(speech_bubble_delay);
KV_VARIABLE(speech_bubble_item);
KV_GLOBAL(g_battle_ui_visible);
KV_GLOBAL(g_menu_current);
KV_GLOBAL(g_town_window);
KV_GLOBAL(g_bottom_bar_bump);
KV_GLOBAL(g_shop_btn_surface);
KV_GLOBAL(g_unlock_surface);
KV_GLOBAL(g_pause_surface);
KV_FUNCTION(floor);
KV_FUNCTION(max);
KV_FUNCTION(string_upper);
KV_FUNCTION(string_replace_all);
KV_FUNCTION(surface_exists);
KV_FUNCTION(surface_create);
KV_FUNCTION(surface_set_target);
KV_FUNCTION(surface_reset_target);
KV_FUNCTION(camera_get_view_x);
KV_FUNCTION(camera_get_view_y);
KV_FUNCTION(position_meeting);
KV_FUNCTION(draw_set_alpha);
KV_FUNCTION(draw_set_halign);

KV_DECLARE_SCRIPT(draw_tooltip);
KV_DECLARE_SCRIPT(draw_cont_icon);
KV_DECLARE_SCRIPT(draw_text_outline);
KV_DECLARE_SCRIPT(font_set);
KV_DECLARE_SCRIPT(gtxt);
KV_DECLARE_SCRIPT(shop_surface_init);
KV_DECLARE_SCRIPT(get_mouse_x);
KV_DECLARE_SCRIPT(get_mouse_y);

namespace {

using namespace buttons;
using ksl::Value;

enum class Layer { kNone, kShopPanel, kShopButton, kUnlock, kPause };

bool Truth(const Value& v) { return v.Truth(); }

// Whether the button shows at all this frame: the hidden battle interface keeps only its own
// buttons and the pause page, a bubble button waits for its bubble, hover-only types need the hover.
bool Hidden(ksl::Context& ksl, int32_t type) {
  auto& s = ksl.self;
  if (!Truth(ksl.global[v_g_battle_ui_visible].Get())) {
    const bool kept = type == 133 || type == 179 || type == 142 || type == 143 || type == 175 ||
                      (Exists(ksl, kObjIngameMenu) && s[v_menu].Get() == ksl.global[v_g_menu_current].Get());
    if (!kept) return true;
  }
  if (s[v_id].Get() == Field(kObjControl, v_speech_bubble_button).Get() &&
      Truth(Field(kObjControl, v_speech_bubble_delay).Get())) {
    return true;
  }
  return (type == 117 || type == 131) && !Truth(s[v_mouseover].Get());
}

Layer LayerOf(ksl::Context& ksl, int32_t type) {
  const Value window = ksl.global[v_g_town_window].Get();
  if (type == 131 && window == Value(3)) return Layer::kShopPanel;
  if (type == 129 && window != Value(-1) && Room() == kRoomMap) return Layer::kShopButton;
  if (type == 162) return Layer::kUnlock;
  if (Exists(ksl, kObjIngameMenu) && ksl.self[v_menu].Get() > Value(0.5)) return Layer::kPause;
  return Layer::kNone;
}

// Makes the layer's surface when it is missing (or was lost) and draws into it.
void Target(ksl::Context& ksl, Layer layer) {
  if (layer == Layer::kShopPanel) {
    ksl.Call(ksl_Script_shop_surface_init);
    return;
  }
  ksl::Member surface = layer == Layer::kShopButton ? ksl.global[v_g_shop_btn_surface]
                        : layer == Layer::kUnlock   ? ksl.global[v_g_unlock_surface]
                                                    : ksl.global[v_g_pause_surface];
  // A layer global that was never set counts as a missing surface.
  const Value id = surface.Get();
  if (id.IsUndefined() || !ksl.Call(f_surface_exists, id).Truth()) surface = ksl.Call(f_surface_create, 480, 270);
  ksl.Call(f_surface_set_target, surface.Get());
}

DrawPlace Place(ksl::Context& ksl, int32_t type, Layer layer) {
  auto& s = ksl.self;
  DrawPlace at{s[v_x].Get(), s[v_y].Get()};
  if (layer != Layer::kNone && Room() == kRoomMap) {
    const Value camera = Field(kObjMap, v_camera).Get();
    at.x -= ksl.Call(f_camera_get_view_x, camera);
    at.y -= ksl.Call(f_camera_get_view_y, camera);
  }
  if (layer == Layer::kPause) {
    ksl.With(kObjIngameMenu, [&] {
      at.x -= ksl.self[v_x_offset].Get();
      at.y -= ksl.self[v_y_offset].Get();
    });
  }
  LeaderboardSlide(ksl, type, at);
  if (type == 121 || type == 134 || type == 173 || type == 155 || type == 195) {
    at.y -= ksl.Call(f_floor, ksl.global[v_g_bottom_bar_bump].Get() / Value(2));
  }
  return at;
}

// The caption as the panel's text engine reads it: a plain caption (another player's name) has
// every "[" doubled, which the engine shows as one "[" and never reads as a tag.
Value Caption(ksl::Context& ksl) {
  const Value text = ksl.self[v_text].Get();
  if (!Truth(ksl.self[v_text_plain].Get())) return text;
  return ksl.Call(f_string_replace_all, text, "[", "[[");
}

// The hover press: 0, 1 or 2 pixels over the ramp.
Value Press(ksl::Context& ksl) {
  const Value press = ksl.Call(f_floor, ksl.self[v_mouseover_time].Get() / Value(2));
  return press == Value(3) ? Value(2) : press;
}

// Buttons dim while a map window or bubble is open on the map (the skip button fades by itself).
void Dim(ksl::Context& ksl, int32_t type) {
  if (type == 179 && !GamepadMode(ksl)) return;
  auto& s = ksl.self;
  const bool covered = Room() == kRoomMap && (ksl.global[v_g_town_window].Get() != Value(-1) ||
                                              Field(kObjControl, v_speech_bubble_button).Get() != Value(-1) ||
                                              Field(kObjControl, v_speech_bubble_item).Get() != Value(-1));
  if (covered && s[v_gp_dim_a].Get() > Value(0)) s[v_gp_dim_a] -= 0.1;
  if (!covered && s[v_gp_dim_a].Get() < Value(1)) s[v_gp_dim_a] += 0.1;
}

void HoverLabel(ksl::Context& ksl, int32_t type) {
  auto& s = ksl.self;
  if (!Truth(s[v_mouseover].Get()) || Exists(ksl, kObjMapUi) || Exists(ksl, kObjJournalNew)) return;
  if (type != 179 && Exists(ksl, kObjTown) && ksl.global[v_g_town_window].Get() > Value(-1)) return;
  Value label = "";
  if (type == 121) label = ksl.Call(ksl_Script_gtxt, 5509);
  if (type == 173) label = ksl.Call(ksl_Script_gtxt, 5510);
  if (type == 134) label = ksl.Call(ksl_Script_gtxt, 5511);
  if (type == 155) label = ksl.Call(ksl_Script_gtxt, 5512);
  if (type == 179) label = ksl.Call(f_string_upper, ksl.Call(ksl_Script_gtxt, 5513));
  if (s[v_scale].Get() != Value(1) || label == Value("")) return;
  // A button whose panel already shows the words needs no second copy beside it.
  const Value caption = s[v_text].Get();
  if (caption.Kind() == KIND_STRING && ksl.Call(f_string_upper, caption) == ksl.Call(f_string_upper, label)) return;
  ksl.Call(ksl_Script_font_set, 5);
  ksl.Call(f_draw_set_halign, 2);
  const Value o = Value(4) - ksl.Call(f_max, 0, ksl.Call(f_floor, s[v_mouseover_time].Get()) - Value(2));
  ksl.Call(ksl_Script_draw_text_outline, s[v_x].Get() - Value(5) + o, s[v_y].Get() + Value(4), kBlack, kWhite, label);
  ksl.Call(f_draw_set_halign, 0);
}

void MenuPrompt(ksl::Context& ksl, int32_t type, const DrawPlace& at) {
  if (!GamepadMode(ksl) || Truth(ksl.self[v_mouseover].Get())) return;
  if (type == 174 || type == 167 || type == 106 || (type == 129 && Room() == kRoomTown)) {
    DrawPrompt(ksl, at.x + Value(1), at.y + Value(19), 5);
  }
}

// The grey hint under an option that cannot change now: after 15 hovered frames it rises 4
// pixels over 6 frames; with the gamepad it shows while `tip_timer` runs and fades at its end.
void DelayedTip(ksl::Context& ksl, int32_t type) {
  auto& s = ksl.self;
  if ((type != 197 && type != 198) || Truth(s[v_active].Get())) return;
  const bool gamepad = GamepadMode(ksl);
  bool show = false;
  if (gamepad) {
    show = s[v_tip_timer].Get() > Value(0);
  } else {
    const Value px = ksl.Call(f_floor, ksl.Call(ksl_Script_get_mouse_x));
    const Value py = ksl.Call(f_floor, ksl.Call(ksl_Script_get_mouse_y));
    if (ksl.Call(f_position_meeting, px, py, s[v_id].Get()).Truth()) {
      if (s[v_tip_delay].Get() > Value(0)) {
        s[v_tip_delay] -= 1;
      } else {
        show = true;
      }
    } else {
      s[v_tip_delay] = s[v_tip_delay_def].Get();
    }
  }
  if (!show) {
    s[v_tip_yoffset] = -1;
    return;
  }
  if (s[v_tip_yoffset].Get() == Value(-1)) s[v_tip_yoffset] = s[v_tip_yoffset_def].Get();
  Value a = 1;
  if (gamepad && s[v_tip_timer].Get() <= Value(30)) a = s[v_tip_timer].Get() / Value(30);
  ksl.Call(f_draw_set_alpha, a);
  ksl.Call(f_draw_set_halign, 1);
  ksl.Call(ksl_Script_font_set, 3);
  const Value tx = s[v_x].Get() + ksl.Call(f_floor, (s[v_bbox_right].Get() - s[v_bbox_left].Get()) / Value(2));
  const Value ty = s[v_y].Get() + s[v_height].Get() - ksl.Call(f_floor, s[v_tip_yoffset].Get()) +
                   s[v_tip_yoffset_def].Get() - Value(6);
  ksl.Call(ksl_Script_draw_text_outline, tx, ty, kBlack, 10066329, ksl.Call(ksl_Script_gtxt, 5815));
  ksl.Call(f_draw_set_alpha, 1);
  if (s[v_tip_yoffset].Get() > Value(0)) {
    s[v_tip_yoffset] -= 0.75;
    if (s[v_tip_yoffset].Get() < Value(0)) s[v_tip_yoffset] = 0;
  }
  if (s[v_tip_timer].Get() > Value(0)) s[v_tip_timer] -= 1;
  ksl.Call(f_draw_set_halign, 0);
}

}  // namespace

KV_OBJECT_EVENT(obj_btn, Draw, 0) {
  auto& s = ksl.self;
  const int32_t type = TypeOf(s[v_type].Get());
  if (Hidden(ksl, type)) return;
  PreDecorations(ksl, type);
  const Layer layer = LayerOf(ksl, type);
  if (layer != Layer::kNone) Target(ksl, layer);
  DrawPlace at = Place(ksl, type, layer);
  if (type == 108) SavePreview(ksl);
  if (s[v_scale].Get() == Value(1)) {
    bool show = true;
    Value yoff = 0;
    PanelRules(ksl, type, at, show, yoff);
    // A quest entry's face is its picture, drawn over the panel: its caption would stand half
    // hidden under it.
    if (show) ksl.Call(ksl_Script_draw_tooltip, at.x, at.y + yoff, type == 144 ? Value("") : Caption(ksl), "", 4);
  }
  const Value press = Press(ksl);
  IconDecorations(ksl, type, at);
  Dim(ksl, type);
  if (!InfoDecorations(ksl, type, at, press)) return;
  HoverLabel(ksl, type);
  MenuPrompt(ksl, type, at);
  if (type == 195 && Exists(ksl, kObjTown)) HeroFigure(ksl, at);
  if (layer != Layer::kNone) ksl.Call(f_surface_reset_target);
  if (type == 144 || (type == 179 && !GamepadMode(ksl))) ksl.Call(f_draw_set_alpha, 1);
  LateDecorations(ksl, type, at);
  DelayedTip(ksl, type);
}
