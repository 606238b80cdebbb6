// draw_shard_fx(x, y, layer, shard0..shard3, [scale = 1], [shadow = 0], [bob = 1], [alpha = 1],
// [speed = 1]): the shards shown circle (x, y) on an ellipse seen from the side, spread evenly,
// each bobbing at its own rate, with a fading additive trail and, in the back layer, a flattened
// shadow on the ground. The caller draws the back layer before the figure and the front after.
// A shard argument of -1 shows the shard when the enemy's side holds it. The trail keeps a
// position every sixth call per slot (a slot is a shard's place among those shown).
#include <cmath>
#include <numbers>

#include "game/effects/Effects.h"
#include "game/effects/Orbit.h"
#include "game/setup/AssetIndices.h"
#include "runtime/Files/Code/KSLGraphics.h"

KV_VARIABLE(shard_trail_count);
KV_VARIABLE(shard_x);
KV_VARIABLE(shard_y);
KV_VARIABLE(shard_z);
KV_VARIABLE(shard_trail_cur);
KV_VARIABLE(shard_type);
KV_GLOBAL(drop_of_nourishment);
KV_GLOBAL(ember_of_destruction);
KV_GLOBAL(shield_of_courage);
KV_FUNCTION(power);
KV_FUNCTION(gpu_set_blendmode);

using ksl::Value;
using namespace effects;

namespace {

using namespace assets;
constexpr int32_t kShardSlots = 4;
constexpr int32_t kRecordEvery = 6;
constexpr uint32_t kFar = 0xDDDDDD;
constexpr double kBaseSize = 0.3;
constexpr double kSizeByDepth = 0.05;
constexpr double kShadowBelow = 54;

struct Options {
  double x, y, scale, amplitude, alpha, outline, speed;
  Value layer;
  bool shadow;
};

// The shards to show, in index order; answers how many.
int32_t ChooseShards(ksl::Context& ksl, const ksl::Arguments& args, int32_t shown[kShardSlots]) {
  const ksl::Name* const kHeld[] = {&v_drop_of_nourishment, &v_ember_of_destruction, &v_shield_of_courage};
  auto& s = ksl.self;
  for (int32_t i = 0; i < kShardSlots; ++i) s[v_shard_type][i] = 0;
  int32_t c = 0;
  for (int32_t i = 0; i < kShardSlots; ++i) {
    Value on = args[3 + i];
    if (!on.IsUndefined() && on == Value(-1) && i < 3) on = ksl.global[*kHeld[i]][1].Get();
    if (on.IsUndefined() || !on.Truth()) continue;
    s[v_shard_type][c] = i;
    shown[c++] = i;
  }
  return c;
}

void DrawTrails(ksl::Context& ksl, const Options& o, const int32_t shown[], int32_t c) {
  const auto& s = ksl.self;
  const int32_t n = s[v_shard_trail_count].Get().Int();
  const double base = kBaseSize * o.scale;
  ksl.Call(f_gpu_set_blendmode, 1);
  for (int32_t j = 0; j < c; ++j) {
    for (int32_t k = 0; k < n; ++k) {
      const int32_t m = j * n + k;
      const double z = s[v_shard_z][m].Get().Real();
      const double size = base + kSizeByDepth * z;
      if (!InLayer(o.layer, z) || size <= 0) continue;
      ksl::DrawSpriteExt(ksl, kSprShards, shown[j], s[v_shard_x][m].Get().Real(), s[v_shard_y][m].Get().Real(), size,
                         size, 0, z < 0 ? kFar : kWhite, o.outline * 0.25 * (1 - double(k) / n));
    }
  }
  ksl.Call(f_gpu_set_blendmode, 0);
}

// Every sixth call a slot's trail moves on by one and takes the slot's newest position.
void RecordTrail(const ksl::Scope& s, int32_t j, double px, double py, double z) {
  const Value r = s[v_shard_trail_cur][j].Get();
  if (r == Value(0)) {
    const int32_t n = s[v_shard_trail_count].Get().Int();
    for (int32_t k = n - 1; k >= 1; --k) {
      s[v_shard_x][j * n + k] = s[v_shard_x][j * n + k - 1].Get();
      s[v_shard_y][j * n + k] = s[v_shard_y][j * n + k - 1].Get();
      s[v_shard_z][j * n + k] = s[v_shard_z][j * n + k - 1].Get();
    }
    s[v_shard_x][j * n] = px;
    s[v_shard_y][j * n] = py;
    s[v_shard_z][j * n] = z;
  }
  s[v_shard_trail_cur][j] = std::fmod(r.Real() + 1, kRecordEvery);
}

void DrawOrbit(ksl::Context& ksl, const Options& o, const int32_t shown[], int32_t c) {
  const double t = OrbitSeconds(ksl) * o.speed;
  const double base = kBaseSize * o.scale;
  const uint32_t colour = o.layer.Truth() ? kWhite : kFar;
  for (int32_t j = 0; j < c; ++j) {
    const double a = kOrbitTurnRate * t + (double(j) / c) * 2 * std::numbers::pi;
    const double d = j % 2 == 1 ? -1 : 1;
    const double p = 0.1 * (j + 1);
    const double px = o.x + o.scale * (kOrbitHalfWidth * std::sin(a));
    const double py = o.y + o.scale * (d * o.amplitude * std::sin((1 + p) * a) / 4);
    const double z = std::cos(a);
    const double size = base + kSizeByDepth * z;
    if (InLayer(o.layer, z)) DrawOutlined(ksl, kSprShards, shown[j], px, py, size, colour, o.alpha, o.outline);
    if (o.layer == Value(0) && o.shadow) {
      ksl::DrawSpriteExt(ksl, kSprShards, shown[j], px, o.y + kShadowBelow + o.scale * (12 * z), size, -size / 2, 0, 0,
                         o.alpha * 0.2);
    }
    RecordTrail(ksl.self, j, px, py, z);
  }
}

}  // namespace

KV_SCRIPT(draw_shard_fx) {
  ksl.With(kObjBg, [&] {
    Options o;
    o.x = args[0].Real();
    o.y = args[1].Real();
    o.layer = args[2];
    o.scale = Optional(args, 7, 1).Real();
    o.shadow = Optional(args, 8, 0).Truth();
    o.amplitude = 50 * Optional(args, 9, 1).Real();
    o.alpha = Optional(args, 10, 1).Real();
    o.speed = Optional(args, 11, 1).Real();
    o.outline = ksl.Call(f_power, o.alpha, 4).Real();
    int32_t shown[kShardSlots];
    const int32_t c = ChooseShards(ksl, args, shown);
    if (c == 0) return;
    DrawTrails(ksl, o, shown, c);
    DrawOrbit(ksl, o, shown, c);
  });
  return Value();
}
