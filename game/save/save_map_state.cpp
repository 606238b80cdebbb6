// save_map_state(buffer): the map block of a positional file (the reader is in PositionalFloor).
// A count byte is written from the entries actually found, so the records that follow always
// match it; a typed room whose structure is gone still writes its type's fields, as defaults,
// so that the reader, which goes by the type alone, stays in step.
#include <array>
#include <span>
#include <vector>

#include "game/save/PositionalFloor.h"
#include "game/save/Save.h"
#include "game/save/StructureFields.h"

KV_GLOBAL(g_wounds);
KV_GLOBAL(g_stat_value);
KV_GLOBAL(g_dungeon_floor);
KV_GLOBAL(g_current_zone);
KV_GLOBAL(g_hero_x);
KV_GLOBAL(g_hero_y);
KV_GLOBAL(g_current_seed);
KV_GLOBAL(g_total_enemies);
KV_GLOBAL(g_gold_collected);
KV_GLOBAL(g_run_time);
KV_GLOBAL(g_inv_size);
KV_GLOBAL(g_types);
KV_VARIABLE(id);
KV_VARIABLE(starting);
KV_VARIABLE(lock_opening);
KV_VARIABLE(moveable);
KV_VARIABLE(open);
KV_VARIABLE(xpos);
KV_VARIABLE(ypos);
KV_VARIABLE(visited);
KV_VARIABLE(lit);
KV_VARIABLE(cleared);
KV_FUNCTION(variable_instance_exists);
KV_DECLARE_SCRIPT(get_inv);
KV_DECLARE_SCRIPT(write_items_data);
KV_DECLARE_SCRIPT(find_current_room);

using ksl::Value;
using namespace save;

namespace {

struct Passage {
  std::array<Value, 4> ends;
  Value open;
};

void WritePassages(FieldWriter& out, const std::vector<Passage>& passages, bool withOpen) {
  const int32_t n = out.Count(static_cast<int32_t>(passages.size()));
  for (int32_t i = 0; i < n; ++i) {
    for (const Value& end : passages[i].ends) out.Put(Field::kU8, end);
    if (withOpen) out.Put(Field::kBool, passages[i].open);
  }
}

// The fields of the room's structure type, with the room as self: the room's own from it, the
// structure's from the structure or, with none, as defaults. A hero's row's count goes ahead.
void WriteFields(ksl::Context& ksl, FieldWriter& out, int32_t type, const Value& structure) {
  const std::span<const SavedField> fields = SavedFieldsOf(Value(type));
  SavedValues values;
  const Value fallback = 0;
  const size_t gathered = GatherSavedValues(ksl, fields, structure, &fallback, values);
  KV_ASSERT(gathered == fields.size());  // every field written, so the reader stays in step
  std::array<int32_t, kMostSavedFields> counts{};
  for (size_t i = 0; i < fields.size(); ++i) {
    if (fields[i].kept == Kept::kHeroRow) counts[i] = out.Count(LengthOf(ksl, values[i]));
  }
  for (size_t i = 0; i < fields.size(); ++i) {
    const Value& v = values[i];
    switch (fields[i].kept) {
      case Kept::kFlag: out.Put(Field::kBool, v); break;
      case Kept::kByte: out.Put(Field::kU8, v); break;
      case Kept::kStats:
        for (int32_t k = 0; k < kSavedStats; ++k) out.Put(Field::kU8, At(v, k));
        break;
      case Kept::kBytes: {
        const int32_t n = out.Count(LengthOf(ksl, v));
        for (int32_t k = 0; k < n; ++k) out.Put(Field::kU8, At(v, k));
        break;
      }
      case Kept::kHeroRow:
        for (int32_t k = 0; k < counts[i]; ++k) out.Text(At(v, k));
        break;
    }
  }
}

// With the room instance as self: its record.
void WriteRoom(ksl::Context& ksl, FieldWriter& out, int32_t x, int32_t y) {
  const Value xpos = ksl.self[v_xpos].Get();
  const Value ypos = ksl.self[v_ypos].Get();
  const Value t = At(ksl.global[v_g_types].Get(), xpos.Int(), ypos.Int());
  const int32_t type = t.IsUndefined() ? -1 : t.Int();
  out.Put(Field::kU8, x);
  out.Put(Field::kU8, y);
  out.Put(Field::kBool, ksl.self[v_visited].Get());
  out.Put(Field::kBool, ksl.self[v_lit].Get());
  out.Put(Field::kS8, type);
  Value cleared = false, open = false;
  if (type != -1) {
    const Value structure = ksl.Call(ksl_Script_find_current_room, type, xpos, ypos);
    const bool present = structure != Value(-1) && !structure.IsUndefined();
    if (present) {
      ksl.With(structure, [&] {
        const Value me = ksl.self[v_id].Get();
        if (ksl.Call(f_variable_instance_exists, me, "cleared").Truth()) cleared = ksl.self[v_cleared].Get();
        if (ksl.Call(f_variable_instance_exists, me, "open").Truth()) open = ksl.self[v_open].Get();
      });
    }
    WriteFields(ksl, out, type, present ? structure : Value());
  }
  out.Put(Field::kBool, cleared);
  out.Put(Field::kBool, open);
}

}  // namespace

KV_SCRIPT(save_map_state) {
  FieldWriter out(ksl, args[0]);
  out.Put(Field::kU8, At(ksl.global[v_g_wounds].Get(), 0));
  out.Put(Field::kU8, At(ksl.global[v_g_stat_value].Get(), kStamina, 0));
  out.Put(Field::kU8, ksl.global[v_g_dungeon_floor].Get());
  out.Put(Field::kU8, ksl.global[v_g_current_zone].Get());
  out.Put(Field::kU8, ksl.global[v_g_hero_x].Get());
  out.Put(Field::kU8, ksl.global[v_g_hero_y].Get());
  out.Text(ksl.global[v_g_current_seed].Get());
  out.Put(Field::kU8, ksl.global[v_g_total_enemies].Get());
  out.Put(Field::kU16, ksl.global[v_g_gold_collected].Get());
  out.Put(Field::kU32, ksl.global[v_g_run_time].Get());
  ForEachStartingSlot(ksl, [&] { out.Put(Field::kBool, ksl.self[v_starting].Get()); });

  const int32_t loose = out.Count(At(ksl.global[v_g_inv_size].Get(), 0).Int());
  const Value floorItems = ksl.Call(ksl_Script_get_inv, 0);
  for (int32_t j = 0; j < loose; ++j) out.Text(ksl.Call(ksl_Script_write_items_data, j, floorItems));

  std::vector<Passage> doors, bridges;
  ksl.With(kObjDoor, [&] {
    if (ksl.self[v_lock_opening].Get() > Value(0)) doors.push_back({DoorEnds(ksl), Value()});
    if (ksl.self[v_moveable].Get().Truth()) bridges.push_back({DoorEnds(ksl), ksl.self[v_open].Get()});
  });
  WritePassages(out, doors, false);
  WritePassages(out, bridges, true);

  struct Cell {
    int32_t x, y;
    Value room;
  };
  std::vector<Cell> cells;
  ForEachRoomCell(ksl, [&](int32_t x, int32_t y) { cells.push_back({x, y, ksl.self[v_id].Get()}); });
  const int32_t rooms = out.Count(static_cast<int32_t>(cells.size()));
  for (int32_t i = 0; i < rooms; ++i) {
    const Cell& c = cells[i];
    ksl.With(c.room, [&] { WriteRoom(ksl, out, c.x, c.y); });
  }
  return Value();
}
