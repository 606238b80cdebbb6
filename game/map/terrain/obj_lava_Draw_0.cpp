// obj_lava, Draw: the cell's column of the lava sheet at the row its volcano's stage and a
// running eruption give. A volcano yet to reach a stage (0, before the hero's first move) shows
// no lava rather than a row the sheet does not have.
#include "game/map/terrain/LavaFrame.h"
#include "game/map/terrain/Terrain.h"

KV_VARIABLE(x);
KV_VARIABLE(y);
KV_VARIABLE(tile);
KV_VARIABLE(time);
KV_VARIABLE(source);
KV_VARIABLE(anim_speed);
KV_VARIABLE(trigger_time);
KV_VARIABLE(max_trigger_time);
KV_VARIABLE(volcano_stage);
KV_FUNCTION(draw_sprite_part);

using ksl::Value;
using map_tiles::kCell;

namespace {

constexpr int32_t kSprLavaSheet = 785;

// A whole stage number 1-3, or 0 for any other value.
int32_t StageOf(const Value& stage) {
  for (int32_t s = 1; s <= 3; ++s) {
    if (stage == Value(s)) return s;
  }
  return 0;
}

}  // namespace

KV_OBJECT_EVENT(obj_lava, Draw, 0) {
  auto& self = ksl.self;
  const Value tile = self[v_tile].Get();
  if (tile == Value(-1)) return;
  const Value source = self[v_source].Get();
  const int32_t stage = map_tiles::Found(source) ? StageOf(map_tiles::FieldOf(source, v_volcano_stage).Get()) : 0;
  const map_terrain::LavaFrame f =
      map_terrain::NextLavaFrame(stage, self[v_time].Get().Int(), self[v_trigger_time].Get().Int(),
                                 self[v_anim_speed].Get().Int(), self[v_max_trigger_time].Get().Int());
  self[v_time] = f.time;
  self[v_trigger_time] = f.trigger;
  if (f.row < 0) return;
  ksl.Call(f_draw_sprite_part, kSprLavaSheet, 0, tile * Value(kCell), f.row * kCell, kCell, kCell, self[v_x].Get(),
           self[v_y].Get());
}
