// The start values each kind of map structure takes once it stands: what is used up, open or
// timed, the shop's stock, the blacksmith's props, the journal page's number, the volcano's lava
// and the web's block, the enemy, the claim of the cell and the rooms the whirlpool and the
// island reshape.
#include <string>

#include "game/map/generation/Rooms.h"
#include "game/map/generation/Structures.h"
#include "game/setup/ObjectIndices.h"

KV_GLOBAL(g_types);
KV_GLOBAL(g_dungeon_floor);
KV_GLOBAL(g_current_quest);
KV_GLOBAL(g_journal_index);
KV_VARIABLE(x);
KV_VARIABLE(y);
KV_VARIABLE(alarm);
KV_VARIABLE(cleared);
KV_VARIABLE(open);
KV_VARIABLE(depth);
KV_VARIABLE(transition);
KV_VARIABLE(hurt);
KV_VARIABLE(investigating);
KV_VARIABLE(max_open_time);
KV_VARIABLE(attempts);
KV_VARIABLE(fishing_result);
KV_VARIABLE(item);
KV_VARIABLE(fall);
KV_VARIABLE(max_fall_time);
KV_VARIABLE(anim_speed);
KV_VARIABLE(max_time);
KV_VARIABLE(use_time);
KV_VARIABLE(breaking);
KV_VARIABLE(breaking_speed);
KV_VARIABLE(breaking_max);
KV_VARIABLE(max_breaking);
KV_VARIABLE(dir);
KV_VARIABLE(order);
KV_VARIABLE(volcano_stage);
KV_VARIABLE(cured);
KV_VARIABLE(sprite_index);
KV_VARIABLE(image_speed);
KV_VARIABLE(image_xscale);
KV_FUNCTION(irandom);
KV_FUNCTION(choose);
KV_FUNCTION(clamp);
KV_FUNCTION(asset_get_index);
KV_FUNCTION(sprite_get_width);
KV_FUNCTION(sprite_get_height);
KV_DECLARE_SCRIPT(instance_create);
KV_DECLARE_SCRIPT(instance_create_v);
KV_DECLARE_SCRIPT(shop_init);
KV_DECLARE_SCRIPT(generate_item_drop);
KV_DECLARE_SCRIPT(define_rarity);

using ksl::Value;
using namespace map_tiles;

namespace floor_gen {
namespace {

using namespace assets;
constexpr int32_t kSprBlacksmithFire = 487;
constexpr int32_t kShop = 3, kBlacksmith = 4, kBunker = 10, kFishing = 18, kVolcano = 23, kWeb = 16;

// The blacksmith's two props: its fire beside the door and one of seven random props, mirrored
// half the time.
void BlacksmithProps(ksl::Context& ksl, const Value& x, const Value& y) {
  const Value fire = ksl.Call(ksl_Script_instance_create, x + Value(3), y + Value(4), kObjMapDecoration);
  FieldOf(fire, v_sprite_index) = kSprBlacksmithFire;
  FieldOf(fire, v_image_speed) = 1;
  FieldOf(fire, v_depth) = 30;
  const int32_t r = ksl.Call(f_irandom, 6).Int();
  // irandom includes its upper bound, so r runs from 0 to 6 and sprites with all seven of these
  // names must exist.
  const Value sprite = ksl.Call(f_asset_get_index, Value(("spr_blacksmith_props_" + std::to_string(r)).c_str()));
  const Value w = ksl.Call(f_sprite_get_width, sprite), h = ksl.Call(f_sprite_get_height, sprite);
  // The random offset uses only the room left beside the sprite. A width of 20 leaves 8, so ox is
  // 20 to 28 and the right edge stays within 48; a width of 35 clamps to 0 and ox is 20. The
  // height works the same way against 38.
  const Value ox = ksl.Call(f_irandom, ksl.Call(f_clamp, Value(28) - w, 0, 40)) + Value(20);
  const Value oy = ksl.Call(f_irandom, ksl.Call(f_clamp, Value(38) - h, 0, 40));
  const Value prop = ksl.Call(ksl_Script_instance_create, x + ox, y + oy, kObjMapDecoration);
  const Value scale = ksl.Call(f_choose, 1, -1);
  FieldOf(prop, v_image_xscale) = scale;
  FieldOf(prop, v_sprite_index) = sprite;
  FieldOf(prop, v_depth) = 30;
  if (scale == Value(-1)) FieldOf(prop, v_x) = FieldOf(prop, v_x).Get() + w;  // the mirror's pivot
}

}  // namespace

void SetUpStructure(ksl::Context& ksl, const Value& s, const Value& room, int32_t x, int32_t y, int32_t type,
                    const Value& name) {
  // A reference and not a copy: inside the With below it stands for the structure s, not for the
  // caller.
  auto& self = ksl.self;
  const Value t(type);
  ksl.With(s, [&] {
    if (IsOneOf(t, {0, 6, 9, kBunker, 12, 13, 14, kFishing, 21, kIsland, 29, 36})) self[v_cleared] = false;
    if (IsOneOf(t, {6, kBunker, 29})) self[v_open] = false;
    // These are the stairs that StoryPlaces in HeroSpot.cpp moves on floor 4; quests 6 and 7 each
    // also raise a flag of their own here.
    if (type == kStairsDown && ksl.global[v_g_dungeon_floor].Get() == Value(4)) {
      const Value quest = ksl.global[v_g_current_quest].Get();
      self[v_transition] = false;
      self[v_hurt] = quest == Value(7);
      self[v_investigating] = quest == Value(6);
    }
    // A larger depth is drawn further back, so the blacksmith's props at 30 lie behind the
    // blacksmith at 25, and the web at 100 behind both.
    if (IsOneOf(t, {0, kShop, kBlacksmith, 14})) self[v_depth] = 25;
    if (type == kWeb) self[v_depth] = 100;
    if (type == kBunker) {
      self[v_max_open_time] = 84;
      self[v_attempts] = 3;
    }
    if (type == kFishing) {
      // Alarm 0 counts down by one each step and fires its event when the 30 steps have run out.
      self[v_alarm][0] = 30;
      self[v_fishing_result] = 0;
    }
    if (type == 22) self[v_open] = false;
    if (type == kIsland) {
      // The rarity is drawn first and handed to the item drop, so the island's item is settled
      // here, before MakeIslandRoom moves the structure.
      self[v_item] = ksl.Call(ksl_Script_generate_item_drop, -6, ksl.Call(ksl_Script_define_rarity, 0, 0, 100));
      self[v_fall] = 0;
      self[v_max_fall_time] = 21;
    }
    // The clam, and the two animated traders: frames per picture and their whole run.
    if (type == 19) {
      self[v_open] = false;
      self[v_cleared] = false;
      self[v_anim_speed] = 4;
      self[v_max_time] = 4 * 5;
    }
    if (type == 12 || type == 13) {
      // Type 12 runs 4 * 19 - 1 = 75 and type 13 runs 6 * 16 - 1 = 95. use_time starts equal to
      // max_time, so a change to speed or frames must reach both.
      const int32_t speed = type == 12 ? 4 : 6, frames = type == 12 ? 19 : 16;
      self[v_cleared] = false;
      self[v_anim_speed] = speed;
      self[v_max_time] = speed * frames - 1;
      self[v_use_time] = speed * frames - 1;
    }
    if (type == 24) {
      self[v_breaking] = false;
      self[v_breaking_speed] = 4;
      self[v_breaking_max] = 4 * 10;
    }
    if (type == kBlacksmith) BlacksmithProps(ksl, self[v_x].Get(), self[v_y].Get());
    if (type == kShop) ksl.Call(ksl_Script_shop_init);
    if (type == kEnemy) SetUpEnemy(ksl, s, room, x, y, name);
    if (type == 15 || type == 28) {
      self[v_dir] = ksl.Call(f_irandom, 3);
      self[v_cleared] = false;
      self[v_breaking] = false;
      self[v_breaking_speed] = 4;
      // The limit of 24 goes into max_breaking, while type 24 above keeps its 40 in breaking_max;
      // they are separate fields and not interchangeable.
      self[v_max_breaking] = 6 * 4;
    }
    if (type == 27) self[v_order] = Cell(ksl, v_g_journal_index, x, y);
    if (type == kVolcano || type == kWeb) {
      const int32_t block = type == kVolcano ? kObjLava : kObjWeb;
      const Value sx = self[v_x].Get(), sy = self[v_y].Get();
      // Sixteen blocks fill a square of 4 by 4 cells from the structure's own position to the
      // right and down, the last at three cells along both axes. The volcano's lava must stand
      // before a hero spot is tried, since HeroSpotVerdict accepts a volcano candidate only on
      // lava.
      for (int32_t i = 0; i < 4; ++i) {
        for (int32_t j = 0; j < 4; ++j) {
          ksl.Call(ksl_Script_instance_create_v, sx + Value(i * kCell), sy + Value(j * kCell), block, s);
        }
      }
    }
    if (type == 17 || type == 26) {
      self[v_cured] = false;  // quest structures share their room: no claim
    } else {
      // The entry is overwritten without a look at the old one, so when several claiming kinds are
      // set up in one cell, the last one stays in g_types.
      SetCell(ksl, v_g_types, x, y, type);
    }
    if (type == kVolcano) self[v_volcano_stage] = ksl.Call(f_irandom, 2);
  });
  // The reshaping follows the start values and runs outside the With, so s is passed on
  // explicitly. MakeIslandRoom also moves s, which makes its final position known only after this
  // call.
  if (type == kWhirlpool) MakeWhirlpoolRoom(ksl, s);
  if (type == kIsland) MakeIslandRoom(ksl, s, room);
  // Only in cell (2, 1) does type 36 stand one cell lower than the place it was given.
  if (type == 36 && x == 2 && y == 1) FieldOf(s, v_y) = FieldOf(s, v_y).Get() + Value(kCell);
}

}  // namespace floor_gen
