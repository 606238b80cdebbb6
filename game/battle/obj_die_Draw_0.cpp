// obj_die, Draw: a drop target, or a die: its body through the palette, its face (pips, or the
// numeral of an anchored base die, or a challenge chest's lock), then the stamina glow, the hover
// highlight, the overlays of an idle die (smoke, wind, thorns, lock, net), and the highlight of an
// enemy die the player may take. The overlays' counters advance here, once a draw.
#include "game/battle/BattleState.h"
#include "game/battle/DieDrawing.h"

// Paints one die at its x and y, back to front, so the order of the calls is the layering. A drop
// target takes a short path of its own; any other die gets one frame index that its body and face
// share. The helpers take the die from ksl.self and write nothing but the overlay counters and the
// locked and fishnet flags, which are cleared here when their animations run out. The remaining
// counters are moved by the Step event.
KV_GLOBAL(g_battle_ui_visible);
KV_GLOBAL(g_dk_dice_colors);
KV_GLOBAL(g_current_game_frame);
KV_GLOBAL(challenge);
KV_GLOBAL(can_discard);
KV_GLOBAL(can);
KV_VARIABLE(spawn_delay);
KV_VARIABLE(hidden);
KV_VARIABLE(colorblind);
KV_VARIABLE(target);
KV_VARIABLE(target_frame);
KV_VARIABLE(target_anim_speed);
KV_VARIABLE(nest);
KV_VARIABLE(x);
KV_VARIABLE(y);
KV_VARIABLE(anchored);
KV_VARIABLE(alignment);
KV_VARIABLE(chest_lock_time);
KV_VARIABLE(value);
KV_VARIABLE(next_value);
KV_VARIABLE(state);
KV_VARIABLE(frame);
KV_VARIABLE(color);
KV_VARIABLE(stamina_time);
KV_VARIABLE(active);
KV_VARIABLE(mouseover_time);
KV_VARIABLE(dragged);
KV_VARIABLE(smoke_time);
KV_VARIABLE(wind_time);
KV_VARIABLE(thorns_time);
KV_VARIABLE(thorns_speed);
KV_VARIABLE(max_thorns_time);
KV_VARIABLE(locked);
KV_VARIABLE(lock_sprite);
KV_VARIABLE(lock_time);
KV_VARIABLE(lock_speed);
KV_VARIABLE(max_lock_time);
KV_VARIABLE(lock_opening);
KV_VARIABLE(fishnet);
KV_VARIABLE(fishnet_time);
KV_VARIABLE(fishnet_speed);
KV_VARIABLE(fishnet_inc);
KV_VARIABLE(max_fishnet_time);
KV_VARIABLE(room);
KV_FUNCTION(draw_sprite);
KV_FUNCTION(draw_sprite_ext);
KV_FUNCTION(asset_get_index);
KV_FUNCTION(sprite_get_number);
KV_FUNCTION(make_colour_rgb);
KV_FUNCTION(string);
KV_FUNCTION(floor);

KV_DECLARE_SCRIPT(die_in_nest);
KV_DECLARE_SCRIPT(get_gem);

using ksl::Value;
using namespace battle;

namespace {

constexpr int32_t kWhite = 16777215;
constexpr int32_t kDropTarget = 819;
constexpr int32_t kStaminaGlow = 324;
constexpr int32_t kHoverHighlight = 280;
constexpr int32_t kSmoke = 286;
constexpr int32_t kWind = 367;
constexpr int32_t kThorns = 213;
constexpr int32_t kNet = 120;
constexpr int32_t kTakeable = 448;
constexpr int32_t kGemOfYellowDice = 7, kGemOfWind = 3, kGemOfThorns = 4;

bool Is(const Value& v, int32_t n) { return v == Value(n); }

// `a div b` of two counters; a zero divisor is the script's division error.
Value Div(ksl::Context& ksl, const Value& a, const Value& b) { return ksl.Call(f_floor, a / b); }

void Draw(ksl::Context& ksl, const Value& sprite, const Value& frame) {
  ksl.Call(f_draw_sprite, sprite, frame, ksl.self[v_x].Get(), ksl.self[v_y].Get());
}

void DrawTarget(ksl::Context& ksl) {
  auto& d = ksl.self;
  // White leaves the sprite's own colours as they are; a nest for which die_in_nest answers false
  // gets the bluish grey tint instead.
  const Value colour = ksl.Call(ksl_Script_die_in_nest, d[v_nest].Get(), false).Truth()
                           ? Value(kWhite)
                           : ksl.Call(f_make_colour_rgb, 155, 156, 197);
  // target_frame counts steps, not frames: at a speed of 4, a count of 9 shows frame 2.
  ksl.Call(f_draw_sprite_ext, kDropTarget, Div(ksl, d[v_target_frame].Get(), d[v_target_anim_speed].Get()),
           d[v_x].Get(), d[v_y].Get(), 1, 1, 0, colour, 1);
}

// A numeral with its shadow in the colour's dark tint.
void DrawNumeral(ksl::Context& ksl, const Value& sprite, const Value& frame) {
  auto& d = ksl.self;
  // The shadow goes first, one pixel right and down, so that the numeral drawn next covers all but
  // its edge.
  ksl.Call(f_draw_sprite_ext, sprite, frame, d[v_x] + Value(1), d[v_y] + Value(1), 1, 1, 0,
           ksl.global[v_g_dk_dice_colors][Index(d[v_color].Get())].Get(), 1);
  Draw(ksl, sprite, frame);
}

void DrawAnchoredFace(ksl::Context& ksl, const Value& frame) {
  auto& d = ksl.self;
  const Value nest = d[v_nest].Get();
  if (Is(ksl::BuiltInVariable(v_room), kRoomBattle) && ksl.global[v_challenge].Get().Truth() &&
      Is(d[v_alignment].Get(), kEnemy)) {
    // The lock counter is kept per nest on the control object, at four counts to a frame: for nest
    // 2, a count of 9 draws frame 2 of spr_lock_2.
    const Value t = At(FirstField(ksl, kObjControl, v_chest_lock_time), Index(nest));
    Draw(ksl, ksl.Call(f_asset_get_index, Value("spr_lock_") + ksl.Call(f_string, nest)), ksl.Call(f_floor, t / Value(4)));
    return;
  }
  const Value state = d[v_state].Get();
  // An idle base die has no state, so it borrows the numeral sprite of the degrade animation.
  const Value suffix = state == Value("") ? Value("_degrade") : state;
  DrawNumeral(ksl, DieFaceSprite(ksl, d[v_value].Get(), "_arabic", suffix), frame);
  // While the value changes, the old numeral and the incoming one are both drawn on the same frame
  // index, the incoming one on top.
  if (d[v_frame].Get() >= Value(0) && state == Value("_degrade")) {
    DrawNumeral(ksl, DieFaceSprite(ksl, d[v_next_value].Get(), "_arabic_degrade_appear", Value("")), frame);
  }
}

void DrawHover(ksl::Context& ksl) {
  auto& d = ksl.self;
  const Value time = d[v_mouseover_time].Get();
  if (!d[v_active].Get().Truth() || d[v_state].Get() != Value("")) return;
  // Two counts make one frame, and the highlight plays through once: with 5 frames, counts 0 to 9
  // show frames 0 to 4, and from 10 on nothing is drawn.
  if (!(time < ksl.Call(f_sprite_get_number, kHoverHighlight) * Value(2))) return;
  Draw(ksl, kHoverHighlight, ksl.Call(f_floor, time / Value(2)));
}

// The lock closes up to its seventh frame and holds; opening, it runs on and the die is free.
void DrawLock(ksl::Context& ksl) {
  auto& d = ksl.self;
  const Value sprite = d[v_lock_sprite].Get();
  const Value speed = d[v_lock_speed].Get();
  Draw(ksl, sprite, Div(ksl, d[v_lock_time].Get(), speed));
  const Value t = d[v_lock_time].Get();
  // A count of zero stands still, so whatever starts the lock must set it above zero. lock_opening
  // lets the count pass max_lock_time.
  if (t != Value(0) && (t < d[v_max_lock_time].Get() || d[v_lock_opening].Get().Truth())) d[v_lock_time] += 1;
  // The test is for equality and relies on the count rising by one: 10 frames at speed 3 free the
  // die at exactly 30.
  if (d[v_lock_time].Get() == ksl.Call(f_sprite_get_number, sprite) * speed) d[v_locked] = false;
}

// The net closes and holds; run backwards (fishnet_inc -1) it opens and is gone.
void DrawNet(ksl::Context& ksl) {
  auto& d = ksl.self;
  Draw(ksl, kNet, Div(ksl, d[v_fishnet_time].Get(), d[v_fishnet_speed].Get()));
  // At max_fishnet_time nothing moves any more, whatever the sign of fishnet_inc, so to open the
  // net the count must also be put below the maximum.
  if (!(d[v_fishnet_time].Get() < d[v_max_fishnet_time].Get())) return;
  d[v_fishnet_time] += d[v_fishnet_inc].Get();
  if (Is(d[v_fishnet_time].Get(), 0)) d[v_fishnet] = false;
}

void DrawOverlays(ksl::Context& ksl) {
  auto& d = ksl.self;
  const Value gem = ksl.Call(ksl_Script_get_gem);
  const bool challenge = ksl.global[v_challenge].Get().Truth();
  const bool inTray = Is(d[v_nest].Get(), -1);
  const Value colour = d[v_color].Get();
  if (Is(gem, kGemOfYellowDice) && inTray && Is(colour, kSta) && !challenge) {
    // The raw counter serves as the frame, one frame a draw; draw_sprite wraps it past the last
    // frame, so the smoke loops.
    Draw(ksl, kSmoke, d[v_smoke_time].Get());
    d[v_smoke_time] += 1;
  }
  if (Is(gem, kGemOfWind) && Is(d[v_value].Get(), 1) && inTray && !challenge) {
    Draw(ksl, kWind, d[v_wind_time].Get());
    d[v_wind_time] += 1;
  }
  if (Is(gem, kGemOfThorns) && !challenge && Is(d[v_alignment].Get(), kHero) && Is(colour, kAcc) && !inTray &&
      !d[v_anchored].Get().Truth()) {
    Draw(ksl, kThorns, Div(ksl, d[v_thorns_time].Get(), d[v_thorns_speed].Get()));
    // The thorns grow once and hold at the maximum. Picking the die up sets the count back to 0,
    // so they grow again after it is placed.
    if (d[v_thorns_time].Get() < d[v_max_thorns_time].Get()) d[v_thorns_time] += 1;
  }
  if (d[v_locked].Get().Truth()) DrawLock(ksl);
  if (d[v_fishnet].Get().Truth()) DrawNet(ksl);
}

}  // namespace

KV_OBJECT_EVENT(obj_die, Draw, 0) {
  auto& d = ksl.self;
  auto& g = ksl.global;
  // Preview dice are left to Draw End, which draws the colorblind ones that are turned away here.
  if (d[v_spawn_delay].Get() != Value(0) || d[v_hidden].Get().Truth()) return;
  if (d[v_colorblind].Get().Truth() || !g[v_g_battle_ui_visible].Get().Truth()) return;
  if (d[v_target].Get().Truth()) {
    DrawTarget(ksl);
    return;
  }
  const Value frame = DieFrameIndex(ksl);
  DrawDieBody(ksl, frame);
  if (d[v_anchored].Get().Truth()) {
    DrawAnchoredFace(ksl, frame);
  } else {
    DrawDieFace(ksl, frame);
  }
  // The Step event counts stamina_time down, so the glow plays backwards: 10 shows frame 5, 1
  // shows frame 0, and 0 draws nothing.
  if (d[v_stamina_time].Get() != Value(0)) Draw(ksl, kStaminaGlow, ksl.Call(f_floor, d[v_stamina_time] / Value(2)));
  DrawHover(ksl);
  // During an animation or a drag the overlays are neither drawn nor counted, so they resume where
  // they stopped.
  if (d[v_state].Get() == Value("") && !d[v_dragged].Get().Truth()) DrawOverlays(ksl);
  if ((g[v_can_discard].Get().Truth() || g[v_can].Get().Truth()) && Is(d[v_alignment].Get(), kEnemy) &&
      !d[v_anchored].Get().Truth()) {
    // The frame comes from the global game frame, which keeps the highlights of all takeable dice
    // in phase.
    Draw(ksl, kTakeable, Div(ksl, g[v_g_current_game_frame].Get(), 3));
  }
}
