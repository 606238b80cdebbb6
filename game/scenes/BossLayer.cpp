// The boss lair and the finale: the middle layer's resting glow (frames 5 and 6 of the scene), the
// gem that materialises over it as the battle's finale sequence runs while the dialogue box waits
// before the boss, the pulsing darkness of the finale and the gem's glow, brightening as the
// darkness fades; and the final gate behind the back layer, idling until the finale opens it.
#include <algorithm>
#include <cmath>

#include "game/scenes/LayerCache.h"
#include "game/scenes/LayerPass.h"
#include "game/setup/ObjectIndices.h"
#include "runtime/Files/Code/KSLGraphics.h"

KV_VARIABLE(gate_current_frame);
KV_VARIABLE(gate_current_tick);
KV_VARIABLE(gate_dim_str);
KV_VARIABLE(gate_dim_time);
KV_VARIABLE(finale_timer);
KV_VARIABLE(finale_frame);
KV_VARIABLE(finale_state);
KV_VARIABLE(finale_ext1);
KV_VARIABLE(finale_draw_gem);
KV_VARIABLE(preboss_wait);
KV_VARIABLE(type);
KV_GLOBAL(finale_progression);
KV_FUNCTION(sprite_get_number);
KV_FUNCTION(draw_sprite_stretched_ext);
KV_FUNCTION(gpu_set_blendmode);

namespace scenes {
namespace {

constexpr double kBaseX = -80;
constexpr double kBaseY = -90;
constexpr int32_t kGlowLayer = 2;
constexpr int32_t kGlowSlot = 1;
using namespace assets;

constexpr int32_t kSprGem = 807;
constexpr int32_t kSprGemAppears = 565;
constexpr int32_t kSprGemGlow = 125;
constexpr int32_t kSprGate = 728;
constexpr double kGateX = 232, kGateY = 147;
constexpr int32_t kGateTicksPerFrame = 5;
constexpr int32_t kGateIdleFrames = 19;   // frames 0 to 18 loop while the gate idles
constexpr int32_t kGateOpenLoop = 20;     // the open gate loops from frame 20 to its last
constexpr int32_t kGateOpensOnDialogue = 62;
constexpr int32_t kGemShownAtFrame = 15;  // the appearance's frame on which the gem itself shows

double FinaleProgress(ksl::Context& ksl) { return ksl.global[v_finale_progression].Get().Real(); }

// The battle's finale clock and stage, and whether it shows the gem.
struct Finale {
  KVObjectBase* battle = nullptr;
  double timer = 0, frame = 0, state = 0, ext1 = 0;
  bool drawGem = false;
};
// A battle that found no game state to set up from has no finale fields: they read as 0.
Finale ReadFinale(ksl::Context& ksl) {
  Finale f;
  f.battle = FirstInstance(ksl, kObjBattle);
  if (f.battle == nullptr) return f;
  ksl::Scope b(f.battle);
  const auto number = [&](const ksl::Name& field) {
    const ksl::Value v = b[field].Get();
    return v.IsUndefined() ? 0.0 : v.Real();
  };
  f.timer = number(v_finale_timer);
  f.frame = number(v_finale_frame);
  f.state = number(v_finale_state);
  f.ext1 = number(v_finale_ext1);
  f.drawGem = b[v_finale_draw_gem].Get().Truth();
  return f;
}

void SetBlend(ksl::Context& ksl, int32_t mode) { ksl.Call(f_gpu_set_blendmode, mode); }

void DrawRestingGlow(ksl::Context& ksl, const LayerPass& pass, double ox, double oy) {
  LayerCache cache(ksl, kGlowSlot);
  if (cache.BeginRefresh()) {
    ksl::DrawSprite(ksl, pass.sprite, 5, kBaseX, kBaseY);
    ksl::DrawSpriteExt(ksl, pass.sprite, 6, kBaseX, kBaseY, 1, 1, 0, kWhite, 0.5 + 0.5 * std::sin(0.1 + 3 * pass.t));
    cache.EndRefresh();
  }
  cache.Show(ox, oy);
}

// The gem, its appearance and the darkness, at the gem's place (ox, oy).
void DrawGemAndDarkness(ksl::Context& ksl, double fp, Finale& finale, double ox, double oy) {
  const int32_t lastGem = ksl.Call(f_sprite_get_number, kSprGem).Int() - 1;
  int32_t gem = fp > 2 ? lastGem : 0;
  int32_t appearance = -1;
  double alpha = 1;
  KVObjectBase* dialog = FirstInstance(ksl, kObjDialog);
  if (fp == 2 && dialog != nullptr && ksl::Scope(dialog)[v_preboss_wait].Get() != ksl::Value(-1)) {
    const double t = finale.timer;
    if (finale.state == 0) {
      if (t >= finale.ext1 - 30) {
        alpha = (t - (finale.ext1 - 30)) / 30;
        appearance = 0;
      }
    } else if (finale.state == 1) {
      if (t < 300) {
        if (t >= 210) alpha = 1 - (t - 210) / 30;
        appearance = int32_t(std::floor(finale.frame));
        if (appearance >= kGemShownAtFrame) {
          ksl::Scope{finale.battle}[v_finale_draw_gem] = true;
          finale.drawGem = true;
        }
        if (appearance >= ksl.Call(f_sprite_get_number, kSprGemAppears).Int()) appearance = 0;
      } else {
        gem = int32_t(std::floor(finale.frame - 50 + 1.0 / 6));
        if (gem < 0) {
          gem = 0;
        } else if (gem > lastGem) {
          gem = lastGem;
        }
      }
    } else {
      gem = lastGem;
    }
  }
  if (gem > -1 && finale.drawGem) ksl::DrawSprite(ksl, kSprGem, gem, ox, oy);
  if (appearance > -1) ksl::DrawSpriteExt(ksl, kSprGemAppears, appearance, ox, oy, 1, 1, 0, kWhite, alpha);

  const bool darkening = dialog != nullptr && ((fp == 2 && finale.state == 1 && finale.timer > 300) ||
                                               finale.state > 1 || fp == 3);
  ksl::Member strength = ksl.self[v_gate_dim_str];
  strength = darkening ? std::min(1.0, strength.Get().Real() + 0.02) : std::max(0.0, strength.Get().Real() - 0.02);
  ksl.self[v_gate_dim_time] += 1;
  // The pulse moves in sixteenths of its range.
  const double pulse = std::floor(16 * (0.5 + 0.5 * std::sin(0.04 * ksl.self[v_gate_dim_time].Get().Real()))) / 16;
  const double dim = strength.Get().Real();
  if (dim > 0) {
    ksl.Call(f_draw_sprite_stretched_ext, kSprFill, 0, 0, 0, kCanvasWidth, kCanvasHeight, kBlack, 0.25 * dim * pulse);
  }
  const double glow = 0.4 * (1 - pulse);
  if (gem == lastGem && glow > 0) {
    SetBlend(ksl, 1);
    ksl::DrawSpriteExt(ksl, kSprGemGlow, 0, ox, oy, 1, 1, 0, kWhite, glow);
    SetBlend(ksl, 0);
  }
}

bool GateOpensOnDialogue(ksl::Context& ksl) {
  bool opens = false;
  ksl.With(kObjDialog, [&] { opens = opens || ksl.self[v_type].Get() == ksl::Value(kGateOpensOnDialogue); });
  return opens;
}

}  // namespace

void DrawBossLayer(ksl::Context& ksl, LayerPass& pass, int32_t layer, double ox, double oy) {
  ksl::DrawSprite(ksl, pass.sprite, layer, kBaseX + ox, kBaseY + oy);
  if (layer != kGlowLayer) return;
  const double fp = FinaleProgress(ksl);
  Finale finale = ReadFinale(ksl);
  if (fp < 2 || !finale.drawGem) DrawRestingGlow(ksl, pass, ox, oy);
  if (fp >= 2) DrawGemAndDarkness(ksl, fp, finale, ox, oy);
}

void DrawFinalGate(ksl::Context& ksl, LayerPass&, double ox, double oy) {
  ksl::Member frame = ksl.self[v_gate_current_frame];
  ksl::DrawSprite(ksl, kSprGate, frame.Get().Real(), kBaseX + ox + kGateX, kBaseY + oy + kGateY);
  ksl::Member tick = ksl.self[v_gate_current_tick];
  tick += 1;
  if (tick.Get() < ksl::Value(kGateTicksPerFrame)) return;
  tick = 0;
  frame += 1;
  if (FinaleProgress(ksl) < 4 && !GateOpensOnDialogue(ksl)) {
    if (frame.Get() >= ksl::Value(kGateIdleFrames)) frame = 0;
  } else if (frame.Get() >= ksl.Call(f_sprite_get_number, kSprGate)) {
    frame = kGateOpenLoop;
  }
}

}  // namespace scenes
