// The map controller's hover and click: the room under the pointer (a tile of a room the hero is
// not in), kept only when the route search reaches it and it is lit and whole; the autosave asked
// for once before the hero steps beside a fight, a chest, a boss or the stairs; the click that
// moves the hero there (refused at a loose item while the bag is full); and the hover's frame
// counter that loops the highlight's images.
#include "game/map/MapStep.h"
#include "game/map/generation/Floor.h"
#include "game/map/tiles/MapTiles.h"
#include "game/setup/AssetIndices.h"
#include "game/setup/ObjectIndices.h"

KV_GLOBAL(room_hover);
KV_GLOBAL(room_hover_saved_on);
KV_GLOBAL(mouseover_count);
KV_GLOBAL(g_hero_x);
KV_GLOBAL(g_hero_y);
KV_GLOBAL(g_types);
KV_GLOBAL(g_generation_time);
KV_GLOBAL(DIP_map_unlock_all_tiles);
KV_GLOBAL(g_autosave_enabled);
KV_GLOBAL(g_inv_size);
KV_GLOBAL(g_character_class);
KV_VARIABLE(id);
KV_VARIABLE(parent_room);
KV_VARIABLE(can_hover);
KV_VARIABLE(xpos);
KV_VARIABLE(ypos);
KV_VARIABLE(locked);
KV_VARIABLE(collapsed);
KV_VARIABLE(lit);
KV_VARIABLE(cleared);
KV_VARIABLE(type);
KV_VARIABLE(save_icon_alpha);
KV_VARIABLE(hover_time);
KV_VARIABLE(hover_speed);
KV_VARIABLE(teleporting);
KV_VARIABLE(mouse_state);
KV_VARIABLE(mouse_mult);
KV_VARIABLE(mouse_mult_start);
KV_VARIABLE(_mouse_xstart);
KV_VARIABLE(_mouse_ystart);
KV_FUNCTION(event_user);

KV_DECLARE_SCRIPT(dfs);
KV_DECLARE_SCRIPT(find_current_room);
KV_DECLARE_SCRIPT(is_boss_floor_real);
KV_DECLARE_SCRIPT(get_chapter);
KV_DECLARE_SCRIPT(save_game);
KV_DECLARE_SCRIPT(gtxt);
KV_DECLARE_SCRIPT(show_tooltip);
KV_DECLARE_SCRIPT(toggle_bottom_bar);
KV_DECLARE_SCRIPT(place_hero);
KV_DECLARE_SCRIPT(activate_cell);
KV_DECLARE_SCRIPT(mouse_over_inventory);
KV_DECLARE_SCRIPT(mouse_btn_pressed);
KV_DECLARE_SCRIPT(sound_play);

using ksl::Value;
using map_tiles::FieldOf;

namespace map_screen {

namespace {

using namespace assets;
constexpr int32_t kChest = 6, kChoiceChest = 29, kStairs = 32, kBoss = 34, kEnemy = 30;
constexpr int32_t kLooseItem = 25;
constexpr int32_t kBagFullText = 937;
constexpr int32_t kInventoryButton = 155;  // the bag's button: its user event 2 opens the bag
constexpr int32_t kBagRoom = 4;            // a loose item fits while the bag holds at most this many

bool IsHeroRoom(ksl::Context& ksl, const Value& room) {
  return FieldOf(room, v_xpos).Get() == ksl.global[v_g_hero_x].Get() &&
         FieldOf(room, v_ypos).Get() == ksl.global[v_g_hero_y].Get();
}

// The room of the last tile of the floor, the walls, then the abysses that the pointer is on. The
// passes only read, so the tiles under the pointer are found without a with's gathering.
Value TileRoomUnder(ksl::Context& ksl, const MapFrame& frame) {
  Value hovered = -1;
  for (int32_t kind : {kObjFloor, kObjWall, kObjAbyss}) {
    ksl.WithAtPointReading(kind, frame.mx, frame.my, [&] {
      const Value room = ksl.self[v_parent_room].Get();
      if (!(room.Real() >= 0) || !ksl.self[v_can_hover].Get().Truth()) return;
      if (!IsHeroRoom(ksl, room)) hovered = room;
    });
  }
  return hovered;
}

Value TypeAt(ksl::Context& ksl, const Value& room) {
  return floor_gen::Cell(ksl, v_g_types, FieldOf(room, v_xpos).Get().Int(), FieldOf(room, v_ypos).Get().Int());
}

// The cleared flag of the structure of the type in the room; `otherwise` when it has none.
bool StructureCleared(ksl::Context& ksl, int32_t type, const Value& room, bool otherwise) {
  const Value s = ksl.Call(ksl_Script_find_current_room, type, FieldOf(room, v_xpos).Get(), FieldOf(room, v_ypos).Get());
  return map_tiles::Found(s) ? FieldOf(s, v_cleared).Get().Truth() : otherwise;
}

// Saved once per activation, on the first hover of a room beside a fight, a chest not yet
// opened, a first-chapter boss or the stairs; never on a boss floor or while a save shows.
void SaveBeforeTheStep(ksl::Context& ksl, const Value& room) {
  if (ksl.global[v_room_hover_saved_on].Get() != Value(-1)) return;
  if (ksl.Instances(kObjControl)[v_save_icon_alpha].Get() != Value(0)) return;
  if (ksl.Call(ksl_Script_is_boss_floor_real).Truth()) return;
  const Value t = TypeAt(ksl, room);
  if (!map_tiles::IsOneOf(t, {kEnemy, kChest, kChoiceChest, kBoss, kStairs})) return;
  bool skip = false;
  if (t == Value(kChest) || t == Value(kChoiceChest)) skip = StructureCleared(ksl, t.Int(), room, false);
  if (t == Value(kBoss) && ksl.Call(ksl_Script_get_chapter) != Value(1)) skip = true;
  if (skip) return;
  if (ksl.global[v_g_autosave_enabled].Get().Truth()) ksl.Call(ksl_Script_save_game);
  ksl.global[v_room_hover_saved_on] = room;
}

// Whether the hovered room stays hovered this frame; the first frame on it searches the route.
bool KeepHover(ksl::Context& ksl, const Value& room) {
  const bool first = ksl.self[v_hover_time].Get() == Value(0);
  if (first) ksl.With(room, [&] { ksl.Call(ksl_Script_dfs); });
  if (ksl.global[v_g_generation_time].Get() != Value(0)) return false;
  const bool open = !FieldOf(room, v_locked).Get().Truth() && !FieldOf(room, v_collapsed).Get().Truth() &&
                    FieldOf(room, v_lit).Get().Truth();
  if (!ksl.global[v_DIP_map_unlock_all_tiles].Get().Truth() && !open) return false;
  if (first) {
    ksl.Call(ksl_Script_sound_play, kSoundTick);
    SaveBeforeTheStep(ksl, room);
  }
  return true;
}

// A loose item that the full bag cannot take: the bag opens with a tooltip of how many to drop.
bool BagRefuses(ksl::Context& ksl, const Value& room) {
  if (TypeAt(ksl, room) != Value(kLooseItem) || StructureCleared(ksl, kLooseItem, room, true)) return false;
  const int32_t bag = ksl.global[v_g_character_class].Get().Int() + 2;
  const double count = ksl.global[v_g_inv_size][bag].Get().Real();
  if (!(count > kBagRoom)) return false;
  const double n = count - kBagRoom;
  ksl.Call(ksl_Script_show_tooltip, ksl.Call(ksl_Script_gtxt, kBagFullText, n, n == 1 ? "" : "s"));
  ksl.With(kObjBtn, [&] {
    if (ksl.self[v_type].Get() == Value(kInventoryButton)) ksl.Call(f_event_user, 2);
  });
  ksl.Call(ksl_Script_toggle_bottom_bar, true);
  return true;
}

void Click(ksl::Context& ksl, const MapFrame& frame, const Value& room) {
  auto& self = ksl.self;
  if (!BagRefuses(ksl, room)) {
    self[v_teleporting] = true;
    ksl.Call(ksl_Script_place_hero, room);
    ksl.Call(ksl_Script_activate_cell, room);
  }
  self[v_mouse_state] = 2;
  self[v_mouse_mult] = self[v_mouse_mult_start].Get();
  self[v__mouse_xstart] = frame.mx.Real() - ViewX(ksl);
  self[v__mouse_ystart] = frame.my.Real() - ViewY(ksl);
}

}  // namespace

void HoverAndClick(ksl::Context& ksl, const MapFrame& frame) {
  Value hovered = -1;
  if (ksl.global[v_mouseover_count].Get() == Value(0) && !ksl.Call(ksl_Script_mouse_over_inventory).Truth()) {
    hovered = TileRoomUnder(ksl, frame);
  }
  if (hovered != Value(-1) && !KeepHover(ksl, hovered)) hovered = -1;
  ksl.global[v_room_hover] = hovered;
  if (hovered != Value(-1) && ksl.Call(ksl_Script_mouse_btn_pressed, 1).Truth()) Click(ksl, frame, hovered);
}

// The highlight loops over its images 4 to 15 while the hover rests; it restarts off a room.
void HoverAnimation(ksl::Context& ksl) {
  auto& self = ksl.self;
  if (ksl.global[v_room_hover].Get() == Value(-1)) {
    self[v_hover_time] = 0;
    return;
  }
  const double before = self[v_hover_time].Get().Real();
  const double speed = self[v_hover_speed].Get().Real();
  self[v_hover_time] = before > 15 * speed ? 4 * speed : before + 1;
}

}  // namespace map_screen
