// The zone layer effects and the battle mist. The oasis, lava and corruption layers shimmer: each
// pixel row is drawn from a source row moved by at most a pixel along a sine that runs down the
// rows with time. The mineral layers glow: their masks (frames 5 and 6) are laid additively, row by
// row, at an alpha that waves down the rows. The crypt's middle layer moves the nearer layers at
// full parallax. All row-by-row drawing goes into the layer caches and is redrawn only when due.
// The mist band crosses the middle layer in boss fights and in the corruption zone.
#include <cmath>

#include "game/scenes/LayerCache.h"
#include "game/scenes/LayerPass.h"
#include "runtime/Files/Code/KSLGraphics.h"

KV_VARIABLE(ext_bg);
KV_VARIABLE(mist_time);
KV_VARIABLE(mist_rate);
KV_GLOBAL(boss_music);
KV_GLOBAL(finale_progression);
KV_FUNCTION(sprite_get_width);
KV_FUNCTION(sprite_get_height);
KV_FUNCTION(draw_sprite_part_ext);
KV_FUNCTION(gpu_set_blendmode);

namespace scenes {
namespace {

constexpr double kBaseX = -80;
constexpr double kBaseY = -90;
constexpr int32_t kBlendNormal = 0;
constexpr int32_t kBlendAdd = 1;
constexpr int32_t kLavaRedrawPeriod = 2;
constexpr int32_t kSceneCorruption = 984;

constexpr int32_t kSprMist = 938;
constexpr int32_t kMistFrame = 2;
constexpr double kMistWidth = 512;
constexpr int32_t kMistRows = 80;
constexpr double kMistTop = 190;  // 280 below the base of the middle layer
constexpr double kMistFastRate = 4;

// A shimmer: the source row r + sin(freq * r + speed * t), drawn on its cache at
// (destX, destY + r); the cache shown at the layer's offset plus (showX, showY).
struct Shimmer {
  double freq, speed;
  double destX, destY;
  double showX, showY;
  int32_t slot;
};

Shimmer ShimmerOf(int32_t effect, int32_t layer) {
  switch (effect) {
    case 3:
      return {0.6, -7, kBaseX, kBaseY, 0, 0, layer};
    case 4:
      // A margin of 32 pixels on the left and top of the cache.
      return {layer == 0 ? 0.6 : 0.4, 8, -48, -58, -32, -32, layer};
    default:
      return {0.6, layer == 1 ? 4.0 : 8.0, kBaseX, kBaseY, 0, 0, layer == 1 ? 0 : 1};
  }
}

struct SceneSize {
  double width, height;
};
SceneSize SizeOf(ksl::Context& ksl, int32_t sprite) {
  return {ksl.Call(f_sprite_get_width, sprite).Real(), ksl.Call(f_sprite_get_height, sprite).Real()};
}

void DrawShimmer(ksl::Context& ksl, LayerPass& pass, int32_t layer, int32_t effect, double ox, double oy) {
  // The corruption's shimmer lies over the plain layer; the others replace it with their copy.
  if (effect == 7) ksl::DrawSprite(ksl, pass.sprite, layer, kBaseX + ox, kBaseY + oy);
  if (effect == 4) pass.redrawPeriod = kLavaRedrawPeriod;
  const Shimmer s = ShimmerOf(effect, layer);
  LayerCache cache(ksl, s.slot);
  if (cache.BeginRefresh()) {
    const SceneSize size = SizeOf(ksl, pass.sprite);
    for (int32_t r = 0; r < int32_t(size.height); ++r) {
      const double source = r + std::sin(s.freq * r + s.speed * pass.t);
      ksl::DrawSpritePart(ksl, pass.sprite, layer, 0, source, size.width, 1, s.destX, s.destY + r);
    }
    cache.EndRefresh();
  }
  cache.Show(ox + s.showX, oy + s.showY);
}

void DrawGlow(ksl::Context& ksl, LayerPass& pass, int32_t layer, double ox, double oy) {
  ksl::DrawSprite(ksl, pass.sprite, layer, kBaseX + ox, kBaseY + oy);
  LayerCache cache(ksl, layer - 1);
  if (cache.BeginRefresh()) {
    const SceneSize size = SizeOf(ksl, pass.sprite);
    const double phase = layer == 1 ? 0 : 0.5;
    for (int32_t r = 0; r < int32_t(size.height); ++r) {
      const double alpha = 0.25 + 0.25 * std::sin(0.1 * r + 6 * (pass.t + phase));
      ksl.Call(f_draw_sprite_part_ext, pass.sprite, layer + 4, 0, r, size.width, 1, kBaseX, kBaseY + r, 1, 1, kWhite,
               alpha);
    }
    cache.EndRefresh();
  }
  ksl.Call(f_gpu_set_blendmode, kBlendAdd);
  cache.Show(ox, oy);
  ksl.Call(f_gpu_set_blendmode, kBlendNormal);
}

}  // namespace

void DrawZoneLayer(ksl::Context& ksl, LayerPass& pass, int32_t layer, int32_t effect, double ox, double oy) {
  switch (effect) {
    case 3:
    case 4:
    case 7:
      DrawShimmer(ksl, pass, layer, effect, ox, oy);
      break;
    case 5:
      DrawGlow(ksl, pass, layer, ox, oy);
      break;
    case 6:
      // The crypt's nearer layers move at full parallax for the rest of the pass.
      ksl::DrawSprite(ksl, pass.sprite, layer, kBaseX + ox, kBaseY + oy);
      pass.parallax = 1;
      break;
    default:
      ksl::DrawSprite(ksl, pass.sprite, layer, kBaseX + ox, kBaseY + oy);
      break;
  }
}

void DrawBattleMist(ksl::Context& ksl, LayerPass& pass, double ox, double oy) {
  if (pass.room == kRoomMap) return;
  if (!ksl.global[v_boss_music].Get().Truth() && ksl.self[v_ext_bg].Get() != ksl::Value(kSceneCorruption)) return;
  const double time = ksl.self[v_mist_time].Get().Real();
  if (!OpponentIs(ksl, "kohler")) {
    // Odd and even rows drift at their own speeds and sway against each other; two copies side
    // by side cover the view as the band scrolls left.
    const double even = -std::fmod(time * 30, kMistWidth) - 30;
    const double odd = -std::fmod(time * 20, kMistWidth);
    for (int32_t r = 0; r < kMistRows; ++r) {
      const double x = r % 2 == 1 ? odd + ox + 8 * std::sin(10 * (pass.t / 2 + r))
                                  : even + ox + 8 * std::sin(10 * (-pass.t / 2 + r));
      const double y = kMistTop + oy + r;
      ksl::DrawSpritePart(ksl, kSprMist, kMistFrame, 0, r, kMistWidth, 1, x, y);
      ksl::DrawSpritePart(ksl, kSprMist, kMistFrame, 0, r, kMistWidth, 1, x + kMistWidth, y);
    }
  }
  ksl::Member rate = ksl.self[v_mist_rate];
  if (OpponentIs(ksl, "greed") && ksl.global[v_finale_progression].Get() >= ksl::Value(3) &&
      rate.Get() < ksl::Value(kMistFastRate)) {
    rate += 0.05;
  }
  ksl.self[v_mist_time] = time + rate.Get().Real() / 60;
}

}  // namespace scenes
