// obj_map, Draw End: the scenes a conversation plays before a boss, over everything on the map.
// In chapter 3 the Fleet story figure dissolves row by row where it stands and re-forms column
// by column at the hero; in chapter 6 the four heroes teleport in at the boss one after another
// and turn their backs. The conversation runs the scene's clock; this counts its frames.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "game/items/ItemRecord.h"
#include "game/setup/AssetIndices.h"
#include "game/setup/ObjectIndices.h"
#include "runtime/Files/Code/KSL.h"

KV_VARIABLE(preboss_wait);
KV_VARIABLE(preboss_timer);
KV_VARIABLE(preboss_x);
KV_VARIABLE(preboss_y);
KV_VARIABLE(preboss_heroes_timer);
KV_VARIABLE(preboss_heroes_type);
KV_VARIABLE(preboss_heroes_img);
KV_FUNCTION(draw_sprite_part_ext);
KV_FUNCTION(draw_sprite);
KV_FUNCTION(asset_get_index);
KV_FUNCTION(irandom);
KV_FUNCTION(string);
KV_FUNCTION(array_set);
KV_DECLARE_SCRIPT(sound_play);
KV_DECLARE_SCRIPT(get_chapter);

using ksl::Value;

namespace {

using namespace assets;
constexpr int32_t kFleet = 584;
constexpr int32_t kWhite = 16777215;

// The story figure: dissolving at its place, then dropping in at the hero, complete at the end.
void FleetScene(ksl::Context& ksl) {
  auto& d = ksl.self;
  const double w = d[v_preboss_wait].Get().Real(), timer = d[v_preboss_timer].Get().Real();
  const double x = d[v_preboss_x].Get().Real(), y0 = d[v_preboss_y].Get().Real();
  const auto part = [&](double left, double top, double width, double height, double px, double py, double alpha) {
    ksl.Call(f_draw_sprite_part_ext, kFleet, 1, left, top, width, height, px, py, 1, 1, kWhite, alpha);
  };
  if (w > 20) {
    const double f = (8 - timer) / 8;
    if (f <= 0) return;
    for (int32_t i = 0; i < 24; ++i) part(0, i, 24, 1, i % 2 == 0 ? x - 3 * timer : x + 3 * timer, y0 + i, f);
    return;
  }
  const double r = (20 - w) / 20 * std::numbers::pi;
  const double jump = std::min(0.0, -2 * w - 32 * std::sin(r));
  const double y = y0 - 16 + jump, f = 1 - w / 20;
  if (f <= 0) return;
  const double lift = std::max(w - 5, 0.0);
  for (int32_t i = 0; i < 24; ++i) part(i, 0, 1, 24, x + i, y - (i % 2 == 0 ? lift : 0.5 * lift), f);
}

// The four heroes arriving ten frames apart at the boss, each teleporting in, then backs turned.
void HeroesScene(ksl::Context& ksl) {
  auto& d = ksl.self;
  const double w = d[v_preboss_wait].Get().Real();
  const Value timers = d[v_preboss_heroes_timer].Get(), types = d[v_preboss_heroes_type].Get(),
              images = d[v_preboss_heroes_img].Get();
  const double c = w + 1;
  bool arrived = false;
  for (int32_t i = 0; i < 4; ++i) {
    if (c == 90 - 10 * i) {
      ksl.Call(f_array_set, timers, i, 0);
      arrived = true;
    }
  }
  if (c == 20) ksl.Call(ksl_Script_sound_play, kSoundGather);
  if (arrived) {
    ksl.Call(ksl_Script_sound_play, ksl.Call(f_asset_get_index, Value("snd_map_step_") + ksl.Call(f_string, ksl.Call(f_irandom, 2))));
  }
  for (int32_t i = 0; i < 4; ++i) {
    ksl.Call(f_array_set, types, i, "teleport");
    const double t = items::At(timers, i).Real();
    if (t > -1) {
      ksl.Call(f_array_set, timers, i, t + 0.5);
      ksl.Call(f_array_set, images, i, t + 0.5);
    }
    if (items::At(timers, i).Real() >= 10) {
      ksl.Call(f_array_set, types, i, "chibi_back");
      ksl.Call(f_array_set, images, i, 0);
    }
  }
  const double x = d[v_preboss_x].Get().Real(), y = d[v_preboss_y].Get().Real() + 32;
  double jump = 0;
  if (w <= 20) {
    jump = -std::min(12.0, 4 * (20 - w));
    constexpr int32_t kPoses[4] = {3, 3, 1, 1};
    for (int32_t i = 0; i < 4; ++i) ksl.Call(f_array_set, images, i, kPoses[i]);
  }
  constexpr const char* kPrefixes[4] = {"spr_fleet_", "spr_slade_", "spr_artemis_", "spr_hamir_"};
  const double places[4][2] = {{x - 32, y}, {x - 16, y + 16}, {x + 16, y + 16}, {x + 32, y}};
  for (int32_t i = 0; i < 4; ++i) {
    if (items::At(timers, i).Real() < 0) continue;
    const Value sprite = ksl.Call(f_asset_get_index, Value(kPrefixes[i]) + items::At(types, i));
    if (sprite == Value(-1)) continue;  // a hero's picture missing from the data is not drawn
    ksl.Call(f_draw_sprite, sprite, items::At(images, i), places[i][0], places[i][1] + jump);
  }
}

}  // namespace

KV_OBJECT_EVENT(obj_map, Draw, 73) {
  ksl.With(kObjDialog, [&] {
    auto& d = ksl.self;
    if (!(d[v_preboss_timer].Get().Real() > -1 || d[v_preboss_wait].Get() == Value(-2))) return;
    const int32_t chapter = ksl.Call(ksl_Script_get_chapter).Int();
    if (chapter == 3) FleetScene(ksl);
    if (chapter == 6) HeroesScene(ksl);
    d[v_preboss_timer] = d[v_preboss_timer].Get() + Value(1);
  });
}
