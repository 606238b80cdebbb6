// parallax_spawn_object(layer, [x = -piece width]): on the scene background, one piece of a
// parallax layer of the first chapter's boss scene, entering at the left edge (or at x) and
// drifting right at the layer's speed times the scene's; the layer's next piece is due after its
// interval times the scene's speed (none at speed 0).
#include "game/effects/Effects.h"

KV_GLOBAL(parallax_spawn_object);
KV_VARIABLE(parallax_size);
KV_VARIABLE(parallax_speed);
KV_VARIABLE(parallax_time);
KV_VARIABLE(sprite);
KV_VARIABLE(ispeed);
KV_VARIABLE(hspeed);
KV_VARIABLE(depth);
KV_FUNCTION(asset_get_index);
KV_FUNCTION(choose);
KV_FUNCTION(irandom_range);
KV_FUNCTION(string);
KV_FUNCTION(ceil);
KV_FUNCTION(show_debug_message);

KV_DECLARE_SCRIPT(instance_create);

using ksl::Value;

namespace {

// A layer's pieces: a fixed sprite, or a named one of `choices` numbered variants; a fixed entry
// interval (the piece width over its speed, so pieces follow edge to edge) or a random one.
struct ParallaxLayer {
  int32_t sprite;          // -1: named
  const char* prefix;      // of the named variants
  int32_t choices;         // 2 or 3 variants, numbered from 1
  double ispeed;
  int32_t interval;        // 0: random between the bounds
  int32_t intervalLow, intervalHigh;
  double y;
  double depth;
};

constexpr ParallaxLayer kLayers[] = {
    {37, nullptr, 0, 1, 256, 0, 0, 0, 10},
    {-1, "spr_bgkohler_wall_", 2, 3, 85, 0, 0, 80, 9},
    {193, nullptr, 0, 3, 0, 50, 150, 0, 8},
    {147, nullptr, 0, 3, 85, 0, 0, 170, 7},
    {-1, "spr_bgkohler_debris_", 3, 3, 0, 20, 120, 150, 6},
    {768, nullptr, 0, 3, 42, 0, 0, 213, 5},
    {-1, "spr_bgkohler_debris_", 3, 3, 0, 60, 160, 200, 4},
    {79, nullptr, 0, 3, 85, 0, 0, 230, 3},
    {-1, "spr_bgkohler_rocks_", 3, 5, 0, 20, 200, 270, 2},
};
constexpr int32_t kLayerCount = sizeof kLayers / sizeof kLayers[0];

}  // namespace

KV_SCRIPT(parallax_spawn_object) {
  const Value& layerArg = args[0];
  const int32_t layer = layerArg.Int();
  if (!layerArg.IsNumber() || layer < 0 || layer >= kLayerCount) {
    ksl.Call(f_show_debug_message, Value("parallax_spawn_object: no parallax layer ") + ksl.Call(f_string, layerArg));
    return Value();
  }
  const ParallaxLayer& row = kLayers[layer];
  const Value x = args.Count() > 1 ? args[1] : Value(0) - ksl.self[v_parallax_size][layer].Get();
  Value sprite = row.sprite;
  if (row.sprite < 0) {
    const Value variant = row.choices == 2 ? ksl.Call(f_choose, 1, 2) : ksl.Call(f_choose, 1, 2, 3);
    sprite = ksl.Call(f_asset_get_index, Value(row.prefix) + ksl.Call(f_string, variant));
  }
  const Value interval = row.interval > 0 ? Value(row.interval)
                                          : ksl.Call(f_irandom_range, row.intervalLow, row.intervalHigh);
  const Value speed = ksl.self[v_parallax_speed].Get();
  const Value piece = ksl.Call(ksl_Script_instance_create, x, row.y, effects::kObjKohlerBgPart);
  ksl.With(piece, [&] {
    ksl.self[v_sprite] = sprite;
    ksl.self[v_ispeed] = row.ispeed;
    ksl.self[v_hspeed] = Value(row.ispeed) * speed;
    ksl.self[v_depth] = row.depth;
  });
  ksl.self[v_parallax_time][layer] = ksl.Call(f_ceil, interval * speed);
  return Value();
}

KV_GLOBAL_SCRIPT(parallax_spawn_object) {
  ksl.self[v_parallax_spawn_object] = ksl.Method(ksl_Script_parallax_spawn_object, ksl.self.Object());
  return Value();
}
