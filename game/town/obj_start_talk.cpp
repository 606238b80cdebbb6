// obj_start_talk: the town's talk button of the first chapter's story conversation, live only at
// the story steps 0, 3 and 6 (and not while paused), where it carries the quest sign; a click
// opens conversation 5. It swells when hovered or clicked and settles over six steps; while a
// window waits for it, it blinks.
#include <cmath>

#include "game/town/TownScreen.h"
#include "runtime/Files/Code/KSLGraphics.h"

KV_GLOBAL(g_paused);
KV_GLOBAL(g_quest_progression);
KV_GLOBAL(g_town_window_bump);
KV_GLOBAL(g_town_window);
KV_GLOBAL(g_current_game_frame);
KV_VARIABLE(hover_sound);
KV_VARIABLE(active);
KV_VARIABLE(mouseover);
KV_VARIABLE(mouseover_time);
KV_VARIABLE(mouseover_max);
KV_VARIABLE(x);
KV_VARIABLE(y);
KV_FUNCTION(event_inherited);
KV_FUNCTION(sprite_get_width);
KV_FUNCTION(sprite_get_height);

KV_DECLARE_SCRIPT(sound_play);
KV_DECLARE_SCRIPT(dialog_create);
KV_DECLARE_SCRIPT(tooltip_clear);
KV_DECLARE_SCRIPT(draw_quest_marker);

using ksl::Value;
using namespace town;

namespace {

constexpr int32_t kSprTalk = 96;
constexpr int32_t kTalkConversation = 5;
constexpr double kBlinkSteps = 20;
constexpr double kSignHigh = 50, kSignOverTheButton = 12;  // the sign's point over the button's origin

bool TalkStep(ksl::Context& ksl) {
  const Value qp = ksl.global[v_g_quest_progression].Get();
  return qp == Value(0) || qp == Value(3) || qp == Value(6);
}

}  // namespace

KV_OBJECT_EVENT(obj_start_talk, Create, 0) {
  ksl.Call(f_event_inherited);
  ksl.self[v_hover_sound] = kSoundHover;
}

KV_OBJECT_EVENT(obj_start_talk, Step, 0) {
  ksl.self[v_active] = !ksl.global[v_g_paused].Get().Truth() && TalkStep(ksl);
  ksl.Call(f_event_inherited);
}

KV_OBJECT_EVENT(obj_start_talk, Other, 10) {
  ksl.Call(ksl_Script_sound_play, kSoundClick);
  ksl.self[v_mouseover_time] = 0;
  ksl.Call(ksl_Script_dialog_create, kTalkConversation);
  ksl.Call(ksl_Script_tooltip_clear);
}

KV_OBJECT_EVENT(obj_start_talk, Draw, 0) {
  auto& s = ksl.self;
  const double pop = (s[v_mouseover_time].Get().Real() - s[v_mouseover_max].Get().Real()) * 2;
  const double w = ksl.Call(f_sprite_get_width, kSprTalk).Real(), h = ksl.Call(f_sprite_get_height, kSprTalk).Real();
  const double x = s[v_x].Get().Real(), y = s[v_y].Get().Real();
  const double bump = std::floor(NumberOr(ksl.global[v_g_town_window_bump].Get(), 0) / 2);
  // While an open window waits for the talk (its Close shows once the story moves on), the button
  // blinks lit and its sign stands just over it, clear of the window.
  const bool awaited = TalkStep(ksl) && s[v_active].Get().Truth() && ksl.global[v_g_town_window].Get() != Value(-1);
  const bool blink = awaited && static_cast<int64_t>(ksl.global[v_g_current_game_frame].Get().Real() / kBlinkSteps) % 2 == 0;
  ksl::DrawSpriteExt(ksl, kSprTalk, s[v_mouseover].Get().Truth() || blink ? 1 : 0, x, y - bump, (w - pop) / w,
                     (h - pop) / h, 0, kWhite, 1);
  if (TalkStep(ksl)) ksl.Call(ksl_Script_draw_quest_marker, x - 10, y - (awaited ? kSignOverTheButton : kSignHigh));
}
