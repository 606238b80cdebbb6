// obj_gameover, Draw: the summary over the scene. A dark veil, rising sparkles after a win, the
// hero's final pose, the panel with its rows revealed one by one, the gold and the closing line;
// then the reveal moves on by one frame.
#include <cmath>

#include "game/scenes/RunEnd.h"
#include "game/scenes/StarField.h"
#include "game/setup/AssetIndices.h"
#include "runtime/Files/Code/KSLGraphics.h"

KV_GLOBAL(g_character_name);
KV_GLOBAL(g_character_class);
KV_GLOBAL(g_challenge_mode);
KV_GLOBAL(g_total_enemies);
KV_GLOBAL(g_dungeon_floor);
KV_GLOBAL(g_run_time);
KV_GLOBAL(g_gold);
KV_GLOBAL(g_gold_collected);
KV_GLOBAL(g_current_quest);
KV_VARIABLE(victory);
KV_VARIABLE(anim_state);
KV_VARIABLE(anim_timer);
KV_VARIABLE(anim_dur);
KV_VARIABLE(yshift);
KV_VARIABLE(draw);
KV_FUNCTION(draw_sprite_stretched_ext);
KV_FUNCTION(asset_get_index);
KV_FUNCTION(sprite_get_number);
KV_FUNCTION(shader_reset);
KV_FUNCTION(draw_set_colour);
KV_FUNCTION(draw_text);
KV_FUNCTION(string);

KV_DECLARE_SCRIPT(get_sec);
KV_DECLARE_SCRIPT(get_chapter);
KV_DECLARE_SCRIPT(get_gem);
KV_DECLARE_SCRIPT(set_gem_shader);
KV_DECLARE_SCRIPT(font_set);
KV_DECLARE_SCRIPT(gtxt);
KV_DECLARE_SCRIPT(parce_time);
KV_DECLARE_SCRIPT(typeset);
KV_DECLARE_SCRIPT(sound_play);

namespace {

using ksl::Value;

using namespace assets;
constexpr int32_t kSprPanel = 8;
constexpr int32_t kSprClosingIcon = 43;
constexpr int32_t kLabelColour = 0xC59C9B;
constexpr int32_t kWhite = 0xFFFFFF;
constexpr int32_t kSteps = 5;
constexpr double kPanelX = 164;
constexpr int32_t kTextRunOver = 3113;
constexpr int32_t kTextQuestComplete = 7075;  // "Quest complete: ..." of quest 0, then one a quest
constexpr int32_t kLastQuest = 8;

bool Revealed(ksl::Context& ksl, int32_t state) { return ksl.self[v_anim_state].Get() >= Value(state); }

void Rect(ksl::Context& ksl, double x, double y, double w, double h, int32_t colour, double alpha) {
  ksl.Call(f_draw_sprite_stretched_ext, kSprFill, 0, x, y, w, h, colour, alpha);
}

// Each star twinkles at its own phase as it rises.
void DrawSparkles(ksl::Context& ksl) {
  // A clock that answers nothing stops the twinkle rather than the game.
  const Value clock = ksl.Call(ksl_Script_get_sec);
  stars::DrawAndRise(ksl, 1, clock.IsNumber() ? clock.Real() : 0);
}

// The hero's final pose; during the reveal's first step it slides in from 25 px left while the
// panel rises from 100 px low. Returns the panel's offset.
double DrawPose(ksl::Context& ksl, double yshift) {
  auto& s = ksl.self;
  const bool won = s[v_victory].Get().Truth();
  const bool finale = won && ksl.Call(ksl_Script_get_chapter) == Value(4);
  double off = 0;
  if (s[v_anim_state].Get() == Value(0)) {
    const double p = 1 - s[v_anim_timer].Get().Real() / s[v_anim_dur][0].Get().Real();
    off = 100 * p * p;
  }
  const Value name = Value("spr_") + ksl.Call(f_string, ksl.global[v_g_character_name][0].Get()) +
                     Value(finale ? "_parry" : won ? "_victory" : "_death");
  const Value sprite = ksl.Call(f_asset_get_index, name);
  // A hero without this pose shows none rather than stopping the game.
  if (sprite == Value(-1)) return off;
  double x = 272, y = 77 + yshift;
  const Value hero = ksl.global[v_g_character_class].Get();
  if (hero == Value(1)) x += 26;
  if (hero == Value(2)) x += 28;
  if (hero == Value(3)) x += 40, y -= 15;
  x -= off / 4;
  double frame = ksl.Call(f_sprite_get_number, sprite).Real() - 1;
  if (finale) frame = 0, x += 59;
  ksl.Call(ksl_Script_set_gem_shader, 1, ksl.Call(ksl_Script_get_gem));
  ksl::DrawSprite(ksl, sprite.Int(), frame, x, y);
  ksl.Call(f_shader_reset);
  return off;
}

// The closing line: a won story run names the quest it completed; any other run is over.
Value ClosingLine(ksl::Context& ksl, bool questWon) {
  const Value quest = ksl.global[v_g_current_quest].Get();
  if (questWon && quest.IsNumber() && quest >= Value(0) && quest <= Value(kLastQuest)) {
    return ksl.Call(ksl_Script_gtxt, Value(kTextQuestComplete) + quest);
  }
  return ksl.Call(ksl_Script_gtxt, kTextRunOver);
}

void DrawRows(ksl::Context& ksl, double top, double off) {
  auto& g = ksl.global;
  const bool won = ksl.self[v_victory].Get().Truth();
  const bool challengeRun = g[v_g_challenge_mode].Get().Truth();
  ksl::DrawSprite(ksl, kSprPanel, 0, kPanelX, top + off);
  ksl.Call(ksl_Script_font_set, kFontCutscene);
  ksl.Call(f_draw_set_colour, kLabelColour);
  ksl::DrawSetHAlign(0);
  for (int32_t row = 1; row <= 3; ++row) {
    if (!Revealed(ksl, row)) break;
    ksl.Call(f_draw_text, 186, top + 3 + 13 * (row - 1), ksl.Call(ksl_Script_gtxt, 3109 + row));
    ksl::DrawSprite(ksl, kSprPanel, row, kPanelX, top + off);
  }
  if (Revealed(ksl, 5)) {
    ksl::DrawSprite(ksl, kSprClosingIcon, won || challengeRun ? 1 : 0, 170, top + 79);
    ksl.Call(f_draw_text, 186, top + 76, ClosingLine(ksl, won && !challengeRun));
  }
  ksl.Call(f_draw_set_colour, kWhite);
  if (Revealed(ksl, 4)) ksl.Call(f_draw_text, 170, top + 53, ksl.Call(ksl_Script_gtxt, challengeRun ? 3116 : 3115));
  ksl::DrawSetHAlign(2);
  if (Revealed(ksl, 1)) ksl.Call(f_draw_text, 310, top + 3, ksl.Call(f_string, g[v_g_total_enemies].Get()));
  if (Revealed(ksl, 2)) {
    // A lost run did not clear the floor it fell on.
    const Value floor = g[v_g_dungeon_floor].Get() - Value(won ? 0 : 1);
    ksl.Call(f_draw_text, 310, top + 16, ksl.Call(f_string, floor));
  }
  if (Revealed(ksl, 3)) ksl.Call(f_draw_text, 310, top + 29, ksl.Call(ksl_Script_parce_time, g[v_g_run_time].Get()));
  if (Revealed(ksl, 4)) {
    const Value gold = challengeRun ? g[v_g_gold].Get() : g[v_g_gold_collected].Get();
    // A challenge run's score is a number, not a purse: it takes no coin.
    const Value element = ksl.Call(ksl_Script_typeset, Value(challengeRun ? "[fnt_huge][fa_right]"
                                                                          : "[fnt_huge][fa_right][spr_coins,0]") +
                                                           ksl.Call(f_string, gold));
    const Value draw = ksl::Scope(element.Object())[v_draw].Get();
    ksl::Value values[2] = {Value(310), top + 53};
    RValue* pointers[2] = {values[0].Raw(), values[1].Raw()};
    Value ignored;
    KVC_CallMethod(element.Object(), ksl.self.Object(), ignored.Raw(), 2, draw.Raw(), pointers);
  }
  ksl::DrawSetHAlign(0);
}

// One frame of the reveal: a step ends after its length, with a sound; the last one stays.
void AdvanceReveal(ksl::Context& ksl) {
  auto& s = ksl.self;
  s[v_anim_timer] += 1;
  const Value state = s[v_anim_state].Get();
  const Value length = state < Value(kSteps) ? s[v_anim_dur][state.Int()].Get() : Value(-1);
  if (!(length > Value(-1)) || !(s[v_anim_timer].Get() > length)) return;
  s[v_anim_state] = state + Value(1);
  s[v_anim_timer] = 0;
  ksl.Call(ksl_Script_sound_play, state + Value(1) == Value(kSteps) ? kSoundLastStep : kSoundStep);
}

}  // namespace

KV_OBJECT_EVENT(obj_gameover, Draw, 0) {
  const double yshift = ksl.self[v_yshift].Get().Real();
  Rect(ksl, 0, 0, 480, 270, 0, 0.25);
  if (ksl.self[v_victory].Get().Truth()) DrawSparkles(ksl);
  const double off = DrawPose(ksl, yshift);
  DrawRows(ksl, 105 + yshift, off);
  AdvanceReveal(ksl);
}
