// draw_speech_bubble(): places the controller's bubble by room, owner and hero, puts its buttons
// under it and draws it through the panel drawer; nothing while a dialogue box speaks.
#include <cmath>

#include "game/ui/Buttons.h"

KV_GLOBAL(g_character_class);
KV_GLOBAL(g_character_name);
KV_GLOBAL(g_town_window);
KV_GLOBAL(g_amsidian_tutorial);
KV_GLOBAL(g_language);
KV_VARIABLE(x);
KV_VARIABLE(y);
KV_VARIABLE(bbox_left);
KV_VARIABLE(bbox_right);
KV_VARIABLE(type);
KV_VARIABLE(text);
KV_VARIABLE(shown);
KV_VARIABLE(speech_bubble_delay);
KV_VARIABLE(speech_bubble_time);
KV_VARIABLE(speech_bubble_owner);
KV_VARIABLE(speech_bubble_width);
KV_VARIABLE(speech_bubble_height);
KV_VARIABLE(speech_bubble_button);
KV_VARIABLE(speech_bubble_second_button);
KV_VARIABLE(speech_bubble_text);
KV_VARIABLE(speech_bubble_type);
KV_FUNCTION(string_width);
KV_FUNCTION(is_array);
KV_FUNCTION(instance_exists);

KV_DECLARE_SCRIPT(draw_tooltip);
KV_DECLARE_SCRIPT(font_set);
KV_DECLARE_SCRIPT(find_current_room);

namespace {

using buttons::Room;
using ksl::Value;

double Half(double v) { return std::trunc(std::trunc(v) / 2); }

// A dialogue box on show hides the bubble, but for the two conversations that talk over it.
bool DialogueSpeaks(ksl::Context& ksl) {
  bool speaks = false;
  ksl.With(buttons::kObjDialog, [&] {
    const Value conversation = ksl.self[v_type].Get();
    if (ksl.self[v_shown].Get().Truth() && conversation != Value(89) && conversation != Value(90)) speaks = true;
  });
  return speaks;
}

// The map's overview covers the floor a map bubble speaks of (and the bubble's buttons, sent under
// it): the bubble waits under the overview until it folds up.
bool UnderTheMapOverview(ksl::Context& ksl) {
  return Room() == buttons::kRoomMap && ksl.Call(f_instance_exists, buttons::kObjMapUi).Truth();
}

struct Anchor {
  double x = 170;
  double y = 120;
};

Anchor Place(ksl::Context& ksl) {
  auto& s = ksl.self;
  Anchor a;
  const Value hero = ksl.global[v_g_character_class].Get();
  if (hero == Value(1)) a.x += 22, a.y -= 10;
  if (hero == Value(2)) a.x += 8, a.y -= 10;
  if (hero == Value(3)) a.x += 10, a.y -= 10;
  const int32_t room = Room();
  const Value owner = s[v_speech_bubble_owner].Get();
  if (room == buttons::kRoomMap) {
    const Value structure = ksl.Call(ksl_Script_find_current_room, owner);
    if (!structure.IsUndefined() && structure != Value(-1) && ksl.Call(f_instance_exists, structure).Truth()) {
      const double height = s[v_speech_bubble_height].Get().Real();
      ksl.With(structure, [&] {
        auto& m = ksl.self;
        a.x = m[v_x].Get().Real() + Half(m[v_bbox_right].Get().Real() - m[v_bbox_left].Get().Real());
        a.y = m[v_y].Get().Real() - height - 10;
      });
      if (owner == Value(11)) a.x -= 20, a.y += 20;
    }
  }
  if (room == buttons::kRoomTown) {
    const Value window = ksl.global[v_g_town_window].Get();
    a = {375, 35};
    // The quest's bubble on the board, from x 160 to the Embark at its right end (not under it).
    if (window == Value(5)) a = {285, 170};
    if (window == Value(-1)) a = {238, ksl.global[v_g_amsidian_tutorial].Get().Truth() ? 198.0 : 168.0};
  }
  if (room == buttons::kRoomBattle && ksl.Call(f_is_array, ksl.global[v_g_character_name].Get()).Truth() &&
      ksl.global[v_g_character_name][1].Get() == Value("kohler")) {
    a.x -= 2;
  }
  if (room == buttons::kRoomMenu) a = {90, 150};
  if (owner == Value(99)) a = {121, 198};
  return a;
}

// The buttons stand centred under the bubble, the second to the left of the first.
void PlaceButtons(ksl::Context& ksl, const Anchor& a) {
  auto& s = ksl.self;
  const double u = ksl.global[v_g_language].Get() == Value(1) ? -9 : -12;
  const double width = s[v_speech_bubble_width].Get().Real();
  const double height = s[v_speech_bubble_height].Get().Real();
  const Value first = s[v_speech_bubble_button].Get();
  const Value second = s[v_speech_bubble_second_button].Get();
  double first_x = 0;
  const auto lift = [&] {
    const Value type = ksl.self[v_type].Get();
    return type == Value(164) || type == Value(163) ? 6.0 : 0.0;
  };
  if (first.Truth()) {
    ksl.With(first, [&] {
      auto& b = ksl.self;
      ksl.Call(ksl_Script_font_set, 5);
      b[v_x] = a.x + Half(width) - Half(ksl.Call(f_string_width, b[v_text].Get()).Real()) - 6;
      b[v_y] = a.y + lift() + height + u;
      first_x = b[v_x].Get().Real();
    });
  }
  if (second.Truth()) {
    ksl.With(second, [&] {
      auto& b = ksl.self;
      ksl.Call(ksl_Script_font_set, 5);
      b[v_x] = first_x - ksl.Call(f_string_width, b[v_text].Get()).Real() - 13;
      b[v_y] = a.y + lift() + height + u;
    });
  }
}

}  // namespace

KV_SCRIPT(draw_speech_bubble) {
  if (DialogueSpeaks(ksl) || UnderTheMapOverview(ksl)) return Value();
  ksl.With(buttons::kObjControl, [&] {
    auto& s = ksl.self;
    if (s[v_speech_bubble_delay].Get().Truth() || !(s[v_speech_bubble_time].Get() > Value(0))) return;
    const Anchor a = Place(ksl);
    if (ksl.global[v_g_town_window].Get() != Value(5)) PlaceButtons(ksl, a);
    ksl.Call(ksl_Script_draw_tooltip, a.x, a.y, "", s[v_speech_bubble_text].Get(), s[v_speech_bubble_type].Get());
  });
  return Value();
}
