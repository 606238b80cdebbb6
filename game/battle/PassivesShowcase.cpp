// The passives showcase of the battle's head-up display: a card per passive ability (header,
// icon, name and optionally its description) slides in, stays and leaves upward, one after
// another; the enemy's at the top right, the player's at the top left. A shared countdown holds
// both until no menu, conversation, story alarm or effect is up and Greed neither trades nor
// tempts.
#include <cmath>

#include "game/battle/BattleDraw.h"
#include "game/setup/AssetIndices.h"
#include "game/setup/ObjectIndices.h"
#include "game/ui/Buttons.h"

// Paints one frame of a side's current card per call, then steps that card's animation. All state
// lives in variables of the calling instance. Both sides run the same code through a table naming
// their own index, timer, offsets and alpha, while the starting offsets, rates and full timer are
// shared. Painting comes before advancing, so a card's first frame shows the starting values. When
// the timer runs out, the index moves on and the values are reset. The countdown is a separate
// step that the card code never reads.
KV_GLOBAL(g_greed_trading);
KV_GLOBAL(g_character_name);
KV_GLOBAL(g_new_draft_queue);
KV_GLOBAL(g_cc_yellow);
KV_VARIABLE(hud_enemy_passives);
KV_VARIABLE(hud_triggered);
KV_VARIABLE(hud_show_description);
KV_VARIABLE(hud_passives_display);
KV_VARIABLE(hud_passives_index);
KV_VARIABLE(hud_passives_timer);
KV_VARIABLE(hud_passives_timer_max);
KV_VARIABLE(hud_passives_countdown);
KV_VARIABLE(hud_passives_x_offset);
KV_VARIABLE(hud_passives_x_offset_def);
KV_VARIABLE(hud_passives_y_offset);
KV_VARIABLE(hud_passives_y_offset_def);
KV_VARIABLE(hud_passives_enter_rate);
KV_VARIABLE(hud_passives_exit_rate);
KV_VARIABLE(hud_passives_a);
KV_VARIABLE(hud_passives_a_rate);
KV_VARIABLE(hud_player_passives);
KV_VARIABLE(hud_player_triggered);
KV_VARIABLE(hud_player_passives_display);
KV_VARIABLE(hud_player_passives_index);
KV_VARIABLE(hud_player_passives_timer);
KV_VARIABLE(hud_player_passives_x_offset);
KV_VARIABLE(hud_player_passives_y_offset);
KV_VARIABLE(hud_player_passives_a);
KV_VARIABLE(passives_triggered_descriptions);
KV_VARIABLE(shown);
KV_VARIABLE(alarm);
KV_VARIABLE(sprite_index);
KV_VARIABLE(index);
KV_VARIABLE(name);
KV_VARIABLE(desc);
KV_VARIABLE(rollback_time);
KV_VARIABLE(wrap);
KV_VARIABLE(line_height);
KV_VARIABLE(blend);
KV_VARIABLE(draw);
KV_FUNCTION(array_length);
KV_FUNCTION(instance_exists);
KV_FUNCTION(ds_queue_head);
KV_FUNCTION(string);
KV_FUNCTION(string_width);
KV_FUNCTION(draw_set_alpha);
KV_FUNCTION(draw_set_halign);

KV_DECLARE_SCRIPT(gtxt);
KV_DECLARE_SCRIPT(font_set);
KV_DECLARE_SCRIPT(draw_text_outline);
KV_DECLARE_SCRIPT(typeset);

using ksl::Value;

namespace battle_draw {
namespace {

using namespace assets;
constexpr int32_t kTextHeader = 5807;
// Colours are in blue, green, red order, as for the plate below: 0x2256BF is red BF, green 56,
// blue 22, an orange brown.
constexpr uint32_t kHeaderTriggered = 0x2256BF;
constexpr uint32_t kHeader = 0x999999;
constexpr uint32_t kPlate = 0x2E2026, kPlateRim = 0x6E5A66;  // 0xBBGGRR
// With the card's y at 23 the plate spans 19 to 49, the name's row starts at 35 and the
// description at 54, just below the plate.
constexpr double kPlateMargin = 4, kPlateHeight = 30;  // round the heading and the name's row
constexpr int32_t kStoryAlarm = 5;

// The variables of one side's showcase.
struct Side {
  // References to variable names, not to values: each use looks the name up on the current
  // instance, so one table entry serves every frame.
  const ksl::Name& passives;
  const ksl::Name& triggered;
  const ksl::Name& display;
  const ksl::Name& index;
  const ksl::Name& timer;
  const ksl::Name& xOffset;
  const ksl::Name& yOffset;
  const ksl::Name& alpha;
  bool enemy;
};
const Side kEnemy{v_hud_enemy_passives, v_hud_triggered,    v_hud_passives_display, v_hud_passives_index,
                  v_hud_passives_timer, v_hud_passives_x_offset, v_hud_passives_y_offset, v_hud_passives_a,
                  true};
const Side kPlayer{v_hud_player_passives,       v_hud_player_triggered,       v_hud_player_passives_display,
                   v_hud_player_passives_index, v_hud_player_passives_timer,  v_hud_player_passives_x_offset,
                   v_hud_player_passives_y_offset, v_hud_player_passives_a, false};

// The card's width: 79, or the name's width and a margin when the name is wider.
double CardWidth(ksl::Context& ksl, const Value& name) {
  // Measures in the font set at that moment, so the name's font must be set first. The 15 is the
  // name's indent past the icon: a name 64 wide gives 79, one 80 wide gives 95.
  const double w = ksl.Call(f_string_width, name).Real();
  return w > 79 - 15 ? w + 15 : 79;
}

// The description: an outline of the text drawn black around the place, the text over it.
void Description(ksl::Context& ksl, const Value& desc, bool triggered, double w, double x, double y, uint32_t c,
                 double a) {
  const Value tag = triggered ? "[cc_yellow]" : "[c_white]";
  const Value body = Value("[fnt_main]") + tag + Value("[fa_left]") + desc;
  // The outline needs its own alpha tag and blend because it is a separate text object from the
  // coloured one drawn over it.
  Value outline = ksl.Call(ksl_Script_typeset, Value("[alpha,") + ksl.Call(f_string, a) + Value("]") + body);
  outline = buttons::CallOn(ksl, outline, v_wrap, w);
  outline = buttons::CallOn(ksl, outline, v_line_height, 9, 9);
  outline = buttons::CallOn(ksl, outline, v_blend, 0, a);
  constexpr double kAround[8][2] = {{1, 1}, {-1, -1}, {0, 1}, {1, 0}, {0, -1}, {-1, 0}, {-1, 1}, {1, -1}};
  // Eight copies, one pixel off in each direction, must come before the main text or they would
  // cover it.
  for (const auto& d : kAround) buttons::CallOn(ksl, outline, v_draw, x + d[0], y + d[1]);
  Value main = ksl.Call(ksl_Script_typeset, body);
  main = buttons::CallOn(ksl, main, v_wrap, w);
  main = buttons::CallOn(ksl, main, v_line_height, 9, 9);
  main = buttons::CallOn(ksl, main, v_blend, double(c), a);
  buttons::CallOn(ksl, main, v_draw, x, y);
}

void PaintCard(ksl::Context& ksl, const Side& side, const ksl::Scope& p) {
  auto& s = ksl.self;
  const double a = Num(s[side.alpha]);
  ksl.Call(f_draw_set_alpha, a);
  // True only while the timer is still full. Advance lowers it right after this paint, so the
  // sound plays once per card.
  if (Num(s[side.timer]) == Num(s[v_hud_passives_timer_max])) Sound(ksl, kSoundSwitch);
  const int32_t i = s[side.index].Get().Int();
  const bool triggered = battle::At(s[side.triggered].Get(), i).Truth();
  ksl.Call(f_draw_set_halign, 0);
  ksl.Call(ksl_Script_font_set, kFontCutscene);
  const Value name = p[v_name].Get();
  // The enemy has a flag per card, at the same index as the passive; the player has one setting
  // for all cards.
  const bool described = side.enemy ? battle::At(s[v_hud_show_description].Get(), i).Truth()
                                    : s[v_passives_triggered_descriptions].Get().Truth();
  const double w = side.enemy || described ? CardWidth(ksl, name) : 79;
  // The enemy's card is anchored by its right edge at 465, so a wider name pushes x left: width 79
  // rests at 386, width 95 at 370. The player's is anchored by its left edge at 15. The offset is
  // added for one and subtracted for the other, so each comes in from its own side.
  const double x = side.enemy ? std::floor(465 - w + Num(s[side.xOffset])) : std::floor(15 - Num(s[side.xOffset]));
  // At rest the offset equals its default, the two cancel and y is 23; only the exit phase changes
  // it.
  double y = std::floor(23 - Num(s[v_hud_passives_y_offset_def]) + Num(s[side.yOffset]));
  // The heading and the ability's name stand on a plate of their own, not on the scene.
  SpriteExt(ksl, kSprFill, 0, x - kPlateMargin, y - kPlateMargin, w + 2 * kPlateMargin, kPlateHeight, 0, kPlateRim, a);
  // Inset by one on each side, which leaves the larger rectangle beneath visible as the rim.
  SpriteExt(ksl, kSprFill, 0, x - kPlateMargin + 1, y - kPlateMargin + 1, w + 2 * kPlateMargin - 2, kPlateHeight - 2, 0,
            kPlate, a);
  ksl.Call(ksl_Script_font_set, kFontDialog);
  ksl.Call(ksl_Script_draw_text_outline, x, y, 0, double(triggered ? kHeaderTriggered : kHeader),
           ksl.Call(ksl_Script_gtxt, kTextHeader));
  y += 12;
  ksl.Call(ksl_Script_font_set, kFontCutscene);
  const double ability = Num(p[v_index]);
  if (ability >= 13 && ability <= 15) {
    // Drawn before the icon so that it lies behind it; the frame changes once per two units of the
    // icon's own time.
    SpriteExt(ksl, kSprShard, std::floor(Num(p[v_rollback_time]) / 2), x - 1, y, 1, 1, 0, kWhite, a);
  }
  const uint32_t c = triggered ? uint32_t(Num(ksl.global[v_g_cc_yellow])) : kWhite;
  SpriteExt(ksl, kSprIcons, ability, x - 1, y + 1, 1, 1, 0, c, a);
  ksl.Call(ksl_Script_draw_text_outline, x + 15, y, 0, double(c), name);
  if (described) Description(ksl, p[v_desc].Get(), triggered, w, x, y + 19, c, a);
  // Alpha is global drawing state; left as it is, it would fade whatever is drawn next.
  ksl.Call(f_draw_set_alpha, 1);
}

// The refilled timer also makes the next paint play the sound again, and the zero alpha lets the
// new card fade in.
void NextCard(ksl::Context& ksl, const Side& side) {
  auto& s = ksl.self;
  s[side.index] = Num(s[side.index]) + 1;
  s[side.xOffset] = s[v_hud_passives_x_offset_def].Get();
  s[side.yOffset] = s[v_hud_passives_y_offset_def].Get();
  s[side.timer] = s[v_hud_passives_timer_max].Get();
  s[side.alpha] = 0;
}

void Advance(ksl::Context& ksl, const Side& side) {
  auto& s = ksl.self;
  s[side.timer] = Num(s[side.timer]) - 1;
  const double entered = Num(s[side.xOffset]) / Num(s[v_hud_passives_enter_rate]);
  // PaintCard floors 15 minus the offset, so a leftover 0.4 would rest the player's card at 14;
  // floored to 0 it rests at 15. The enemy's offset is added, so there a small remainder is
  // floored away anyway.
  s[side.xOffset] = side.enemy ? entered : std::floor(entered);  // the player's reaches exactly 0
  const double timer = Num(s[side.timer]);
  const double a = Num(s[side.alpha]), rate = Num(s[v_hud_passives_a_rate]);
  // While Greed trades, an expired enemy card is not replaced: it falls into the exit branch and
  // keeps fading until the trade ends.
  if (timer <= 0 && !(side.enemy && ksl.global[v_g_greed_trading].Get().Truth())) {
    NextCard(ksl, side);
  } else if (timer <= 30) {
    s[side.yOffset] = Num(s[side.yOffset]) * Num(s[v_hud_passives_exit_rate]);
    if (a > 0) s[side.alpha] = a - rate;
  } else if (a < 1) {
    s[side.alpha] = a + rate;
  }
}

void Card(ksl::Context& ksl, const Side& side) {
  auto& s = ksl.self;
  const Value passives = s[side.passives].Get();
  const double index = Num(s[side.index]);
  // Also covers an empty list, which ends the showcase on the first call. The index is not rewound
  // here.
  if (index >= ksl.Call(f_array_length, passives).Real()) {
    s[side.display] = false;
    return;
  }
  const Value p = battle::At(passives, int32_t(index));
  if (!ksl.Call(f_instance_exists, p).Truth()) {
    // Only the index moves, so the next living icon takes over the timer, offsets and alpha as
    // they are.
    s[side.index] = index + 1;  // its icon is gone: skipped without a frame
    return;
  }
  // The icon is an instance: its variables are read through the instance a with finds.
  KVObjectBase* icon = nullptr;
  // Only the object is taken inside the block, because PaintCard needs the showcase's variables on
  // self and the icon's at the same time.
  ksl.With(p, [&] { icon = ksl.self.Object(); });
  PaintCard(ksl, side, ksl::Scope(icon));
  Advance(ksl, side);
}

}  // namespace

void PassivesCountdown(ksl::Context& ksl) {
  const bool menu = Exists(ksl, kObjIngameMenu);
  const Value enemy = ksl.global[v_g_character_name][battle::kEnemy].Get();
  bool wait = menu || ksl.global[v_g_greed_trading].Get().Truth();
  if (!wait && Is(enemy, "greed")) {
    const Value head = ksl.Call(f_ds_queue_head, ksl.global[v_g_new_draft_queue].Get());
    wait = Is(head, "FX") || Is(head, "GREED_TEMPT");
  }
  // In each of these the last instance visited decides.
  if (!wait) ksl.With(battle::kObjDialog, [&] { wait = ksl.self[v_shown].Get().Truth(); });
  // Each block overwrites the flag, so the guard matters: without it a later block could turn an
  // earlier true back to false. With no instance to visit, the flag stays false.
  if (!wait) ksl.With(battle::kObjControl, [&] { wait = ksl.self[v_alarm][kStoryAlarm].Get().Truth(); });
  if (!wait) ksl.With(kObjFx, [&] { wait = ksl.self[v_sprite_index].Get() == Value(kSprTradeOffer); });
  // Drops by one per call with nothing in the way, and holds its value rather than restarting
  // while waiting. It is not clamped at zero.
  if (!wait) ksl.self[v_hud_passives_countdown] = Num(ksl.self[v_hud_passives_countdown]) - 1;
}

// Neither entry point checks the display flag or the countdown: a call with a living icon at the
// index always paints and advances.
void EnemyPassiveCard(ksl::Context& ksl) { Card(ksl, kEnemy); }
void PlayerPassiveCard(ksl::Context& ksl) { Card(ksl, kPlayer); }

}  // namespace battle_draw
