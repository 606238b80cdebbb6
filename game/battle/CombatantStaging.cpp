// The combatants whose picture is more than one sprite or stands elsewhere: Kohler with his
// three animated overlays, his lunge and his death slide; the hero's cart against Kohler; the
// necromancer, drawn from the scene's top-left corner and able to follow its vertical scroll,
// also in Greed's place before the finale; Greed's death explosion.
#include <algorithm>
#include <cmath>

#include "game/battle/BattleDraw.h"
#include "game/setup/ObjectIndices.h"

// Rewrites a combatant's `Pass` before it is drawn, then adds the sprites that go behind or over
// the body. `StageBeforeShadow` and `StageGreedsPlace` pick by name and slot which helper moves
// the base position, offsets, sprite and flags; the overlay and death functions later read the
// same `Pass`. An overlay flag set to true hides its overlay. Displacements such as `kohler_x`,
// `cart_time` and `necro_y` live on the drawing instance and advance as they are drawn, so an
// extra call in a frame also speeds up the motion.
KV_GLOBAL(g_character_name);
KV_GLOBAL(g_current_game_frame);
KV_GLOBAL(g_AI_pick_curve);
KV_GLOBAL(g_cart_curve);
KV_GLOBAL(g_character_class);
KV_GLOBAL(g_paused);
KV_GLOBAL(g_gamepad_mode_enabled);
KV_GLOBAL(finale_progression);
KV_VARIABLE(current_state);
KV_VARIABLE(current_frame);
KV_VARIABLE(current_tick);
KV_VARIABLE(kohler_x);
KV_VARIABLE(intro_kohler_x);
KV_VARIABLE(cart_time);
KV_VARIABLE(necro_y);
KV_VARIABLE(parallax_speed);
KV_VARIABLE(bg_ydest);
KV_VARIABLE(preboss_wait);
KV_FUNCTION(animcurve_channel_evaluate);
KV_FUNCTION(sprite_get_number);

KV_DECLARE_SCRIPT(interp);
KV_DECLARE_SCRIPT(instance_create);
KV_DECLARE_SCRIPT(input);
KV_DECLARE_SCRIPT(get_shadow_yshift);

using ksl::Value;

namespace battle_draw {
namespace {

using namespace assets;
constexpr int32_t kSprKohlerFront = 209;
constexpr int32_t kSprKohlerRear = 579;
constexpr int32_t kSprKohlerRearFront = 618;
constexpr int32_t kSprKohlerCape = 334;
constexpr int32_t kSprCart = 596;
constexpr int32_t kSprNecroHit = 776;
constexpr int32_t kSprGreedExplosion = 859;
constexpr int32_t kFollowAction = 11;

double GameFrame(ksl::Context& ksl) { return Num(ksl.global[v_g_current_game_frame]); }
// Integer division slows an animation to one image per `n` game frames: frame 17 with `n` 4 gives
// image 4. `n` must not be 0.
int64_t FrameDiv(ksl::Context& ksl, int64_t n) { return int64_t(GameFrame(ksl)) / n; }

double Interp(ksl::Context& ksl, double f, double t, double end, double length) {
  return ksl.Call(ksl_Script_interp, f, t, end, length).Real();
}

void Kohler(ksl::Context& ksl, Pass& p) {
  auto& s = ksl.self;
  // Frames 0 to 2 of each six shift him one pixel up and left, frames 3 to 5 put him back.
  const double jitter = std::fmod(GameFrame(ksl), 6) >= 3 ? 0 : -1;
  p.offsetX = p.offsetY = jitter;
  p.overlayC = false;
  const double f = Num(s[v_current_frame][p.i]);
  const double t = Num(s[v_current_tick][p.i]);
  // In these states the two flags stay as the caller set them; otherwise both overlays are
  // switched on again, and the attack below then hides the front one.
  if (!(Is(p.state, "_parry") || (Is(p.state, "_hurt") && f < 7) || Is(p.state, "_death"))) {
    p.overlayA = p.overlayB = false;
  }
  if (Is(p.state, "_attack")) {
    p.overlayA = true;
    double r = 0;
    // Before frame 9 `r` stays 0; frame 15 still belongs to this first stretch. The curve's value
    // is scaled by -50 and overwrites `kohler_x`, so the lunge does not build up from pass to
    // pass.
    if (f >= 9 && f <= 15) r = 1 - Interp(ksl, f, t, 13, 4);
    if (f > 15) r = Interp(ksl, f, t, 19, 4);
    s[v_kohler_x] = -50 * ksl.Call(f_animcurve_channel_evaluate, ksl.global[v_g_AI_pick_curve].Get(), r).Real();
  }
  if (Is(p.state, "_death") && f >= 3) {
    // Adding 1 gets the slide going from a standstill and the factor makes it accelerate: from 0
    // it goes to 1.02, then about 2.06.
    s[v_kohler_x] = (Num(s[v_kohler_x]) + 1) * 1.02;
    // The tick test keeps the remains from being created again through the rest of frame 3.
    if (f == 3 && t == 0) ksl.Call(ksl_Script_instance_create, 398, 115, kObjKohlerRemains);
  }
  p.offsetX += Num(s[v_kohler_x]) + Num(s[v_intro_kohler_x]);
  const double intro = Num(s[v_intro_kohler_x]);
  // Rounding down makes the entrance end: 100 goes to 95, then 90, and 1 goes to 0. Without it the
  // value would keep shrinking as a fraction.
  if (intro > 0) s[v_intro_kohler_x] = std::floor(intro * 0.95);
}

// The hero rides the cart in the battle against Kohler; its wheels turn with the scroll.
void Cart(ksl::Context& ksl, Event& ev, Pass& p) {
  auto& s = ksl.self;
  KVObjectBase* bg = First(ksl, battle::kObjBg);
  const double speed = bg != nullptr ? Num(ksl::Scope(bg)[v_parallax_speed]) : 0;
  // At speed 2 the divisor is 3, so the wheel image changes every third frame. Without a
  // background, or at speed 0, it stays on image 0 and the division by speed is skipped.
  double wheel = 0;
  // Past a speed of 6 the step would be 0 frames: the wheels then turn every frame.
  if (speed > 0) wheel = double(FrameDiv(ksl, std::max<int64_t>(1, int64_t(std::trunc(6 / speed)))));
  double bob = ksl.Call(f_animcurve_channel_evaluate, ksl.global[v_g_cart_curve].Get(), s[v_cart_time].Get()).Real();
  const double classShift = ksl.global[v_g_character_class].Get() == Value(1) ? -12 : 0;
  // The curve was read above with the old time; restarting past 1 keeps its argument within 0 to
  // 1.
  s[v_cart_time] = Num(s[v_cart_time]) + 0.01;
  if (Num(s[v_cart_time]) > 1) s[v_cart_time] = 0;
  // A slow or standing cart does not sway, though its time runs on.
  if (!(speed > 0.5)) bob = 0;
  Sprite(ksl, kSprCart, wheel, p.baseX + bob + classShift, p.baseY + 18);
  // The hero takes the cart's sway so that both move together. The cart is already drawn, so the 2
  // pixels below move only the hero.
  p.offsetX = bob;
  p.baseX -= 2;
  ev.shadow = false;
}

// necro_y follows the scene's scroll while the player holds the look-up action on a gamepad,
// and settles back to 0 otherwise.
void NecroFollow(ksl::Context& ksl, const Event& ev) {
  auto& s = ksl.self;
  KVObjectBase* bg = First(ksl, battle::kObjBg);
  const bool scrolled = bg != nullptr && Num(ksl::Scope(bg)[v_bg_ydest]) < 0;
  if (!ksl.global[v_g_paused].Get().Truth() && scrolled && ksl.global[v_g_gamepad_mode_enabled].Get().Truth() &&
      ksl.Call(ksl_Script_input, kFollowAction).Truth()) {
    s[v_necro_y] = -ev.scroll.y;
    return;
  }
  // Each call keeps nine tenths, 10 to 9 to 8.1, and the cut below 0.1 ends the approach at
  // exactly 0.
  const double y = Num(s[v_necro_y]) * 0.9;
  s[v_necro_y] = std::fabs(y) < 0.1 ? 0 : y;
}

void Necromancer(ksl::Context& ksl, const Event& ev, Pass& p) {
  // Must come first, as `baseY` below takes the `necro_y` it updates.
  NecroFollow(ksl, ev);
  p.baseX = -ev.scroll.x;
  p.baseY = Num(ksl.self[v_necro_y]);
  p.flash = 1;
  if (!(Is(p.state, "_hurt") || Is(p.state, "_death"))) return;
  // The frame is a floating-point number, hence the small tolerance instead of an exact
  // comparison.
  if (std::fabs(p.frame - 5) < 0.00001) p.flash = 0.3;
  if (std::fabs(p.frame - 6) < 0.00001) p.flash = 0.5;
  // The hit sprite is placed by the full scroll, not by the eased `necro_y`.
  if (p.frame < 23) Sprite(ksl, kSprNecroHit, p.frame, -ev.scroll.x, -ev.scroll.y);
}

// The necromancer waits in Greed's place until the finale's conversation calls Greed in.
bool NecromancerInGreedsPlace(ksl::Context& ksl) {
  const Value progression = ksl.global[v_finale_progression].Get();
  if (progression == Value(1)) return true;
  if (progression != Value(2)) return false;
  KVObjectBase* dialog = First(ksl, battle::kObjDialog);
  // The null test comes first so that no scope is opened on a missing dialog.
  return dialog == nullptr || ksl::Scope(dialog)[v_preboss_wait].Get() == Value(-1);
}

double GreedExplosionFrame(ksl::Context& ksl) {
  auto& s = ksl.self;
  // Two explosion images pass per body frame, starting at body frame 5: frame 5 tick 0 gives 0,
  // tick 3 gives 1, frame 6 tick 0 gives 2. Earlier frames give negative numbers, which the caller
  // skips.
  return Num(s[v_current_frame][battle::kEnemy]) * 2 + std::floor(Num(s[v_current_tick][battle::kEnemy]) / 3) - 10;
}

}  // namespace

void StageBeforeShadow(ksl::Context& ksl, Event& ev, Pass& p) {
  if (Is(p.name, "kohler")) Kohler(ksl, p);
  // The pass here is the hero's, so the opponent is looked up in the global names.
  if (p.i == battle::kHero && Is(ksl.global[v_g_character_name][battle::kEnemy].Get(), "kohler")) Cart(ksl, ev, p);
  if (Is(p.name, "necromancer")) Necromancer(ksl, ev, p);
}

void StageGreedsPlace(ksl::Context& ksl, Event& ev, Pass& p) {
  if (p.i != battle::kEnemy || !Is(p.name, "greed")) return;
  if (NecromancerInGreedsPlace(ksl)) {
    // `p.name` stays "greed", so `StageBeforeShadow` does not run `Necromancer` for this pass and
    // the follow has to be called here.
    NecroFollow(ksl, ev);
    p.baseX = -ev.scroll.x;
    p.baseY = Num(ksl.self[v_necro_y]);
    p.shadowOffset = ksl.Call(ksl_Script_get_shadow_yshift, "necromancer", ev.scroll.y).Real();
    p.sprite = CombatantSprite(ksl, "necromancer", p.state);
  } else if (ksl.global[v_finale_progression].Get() == Value(2)) {
    FinaleStage(ksl, ev, p);
  }
}

void KohlerRearOverlay(ksl::Context& ksl, const Pass& p) {
  if (p.overlayB) return;
  auto& s = ksl.self;
  // Uses the displacements without the jitter that `p.offsetX` carries.
  Sprite(ksl, kSprKohlerRear, double(FrameDiv(ksl, 2)), p.baseX + Num(s[v_kohler_x]) + Num(s[v_intro_kohler_x]),
         p.baseY);
}

void KohlerFrontOverlays(ksl::Context& ksl, const Pass& p) {
  // Only Kohler clears the flags; the displacements exist only in a boss fight.
  if (p.overlayA && p.overlayB && p.overlayC) return;
  auto& s = ksl.self;
  const double x = p.baseX + Num(s[v_kohler_x]) + Num(s[v_intro_kohler_x]);
  // `p.offsetX` already holds both displacements plus the jitter; starting from `x` would count
  // them twice.
  if (!p.overlayA) Sprite(ksl, kSprKohlerFront, double(FrameDiv(ksl, 4)), p.baseX + p.offsetX, p.baseY + p.offsetY);
  if (!p.overlayB) Sprite(ksl, kSprKohlerRearFront, double(FrameDiv(ksl, 2)), x, p.baseY);
  if (!p.overlayC) Sprite(ksl, kSprKohlerCape, double(FrameDiv(ksl, 4)), x + 20, p.baseY + 26);
}

void GreedDeathBeforeShadow(ksl::Context&, Event& ev, const Pass& p) {
  if (Is(p.state, "_death2")) ev.shadow = false;
}

void GreedDeathAfterBody(ksl::Context& ksl, const Event& ev, const Pass& p) {
  if (!Is(p.state, "_death")) return;
  const double e = GreedExplosionFrame(ksl);
  // The upper bound ends the explosion after its last image while the death state may go on.
  if (e >= 0 && e < ksl.Call(f_sprite_get_number, kSprGreedExplosion).Real()) {
    SpriteExt(ksl, kSprGreedExplosion, e, ev.scroll.x, ev.scroll.y, 1, 1, 0, kWhite, 1);
  }
}

}  // namespace battle_draw
