/*
 * Restores a floor from the map block, taking each field in file order and rebuilding doors,
 * bridges and rooms as script records. ReadRunPlace goes first and ReadFloor carries on at the
 * position where it stopped. Several lengths are not in the file but follow from game state or
 * from a value read just before, such as the hero's slot counts or a room's type, so those must be
 * right before the fields that depend on them are read. ShortFile and FieldOutOfRange pass through
 * uncaught to the caller.
 */
#include "game/save/PositionalFloor.h"

#include <array>
#include <span>

#include "game/save/Save.h"
#include "game/save/SavedValueRules.h"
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
KV_GLOBAL(g_character_class);
KV_GLOBAL(g_inv_max_size);
KV_VARIABLE(type);
KV_VARIABLE(alignment);
KV_VARIABLE(starting);
KV_VARIABLE(open);
KV_VARIABLE(cleared);
KV_FUNCTION(array_create);
KV_FUNCTION(array_set);
KV_FUNCTION(ds_stack_push);
KV_DECLARE_SCRIPT(read_items_data);
KV_DECLARE_SCRIPT(saved_door_record);
KV_DECLARE_SCRIPT(saved_bridge_record);
KV_DECLARE_SCRIPT(saved_room_record);

using ksl::Value;

namespace save {

namespace {

// An array of `n` fields read one after the other.
Value ReadArray(ksl::Context& ksl, FieldReader& in, int32_t n, Field field) {
  const Value array = ksl.Call(f_array_create, n, 0);
  // Items stored as text come back through Number, so the array holds numbers whichever field type
  // was asked for.
  for (int32_t i = 0; i < n; ++i) ksl.Call(f_array_set, array, i, field == Field::kText ? in.Number() : in.Get(field));
  return array;
}

// A count byte, then four bytes for each door, or five for each bridge because of its open flag:
// two bridges take 1 + 2 * 5 = 11 bytes. `withOpen` also picks the constructor, so it has to match
// the list being read.
void ReadPassages(ksl::Context& ksl, FieldReader& in, const Value& stack, bool withOpen) {
  const int32_t n = in.Get(Field::kU8).Int();
  for (int32_t i = 0; i < n; ++i) {
    Value values[5];
    for (int32_t e = 0; e < 4; ++e) values[e] = in.Get(Field::kU8);
    if (withOpen) values[4] = in.Get(Field::kBool);
    const Value record = withOpen ? NewRecord(ksl, ksl_Script_saved_bridge_record, values, 5)
                                  : NewRecord(ksl, ksl_Script_saved_door_record, values, 4);
    ksl.Call(f_ds_stack_push, stack, record);
  }
}

// With the room record as self: the fields its structure type keeps, a hero's row's count ahead.
void ReadFields(ksl::Context& ksl, FieldReader& in, const Value& type) {
  const std::span<const SavedField> fields = SavedFieldsOf(type);
  std::array<int32_t, kMostSavedFields> counts{};
  // The counts of all hero rows stand together ahead of the first field, hence two passes. For a
  // type that keeps a flag and then two hero rows, the file has both counts, the flag, then the
  // texts of each row. `counts` shares its index with `fields`, so each row finds its own length.
  for (size_t i = 0; i < fields.size(); ++i) {
    if (fields[i].kept == Kept::kHeroRow) counts[i] = in.Get(Field::kU8).Int();
  }
  for (size_t i = 0; i < fields.size(); ++i) {
    const SavedField& f = fields[i];
    switch (f.kept) {
      case Kept::kFlag: SetSavedValue(ksl, f, in.Get(Field::kBool)); break;
      case Kept::kByte: SetSavedValue(ksl, f, in.Get(Field::kU8)); break;
      case Kept::kStats: SetSavedValue(ksl, f, ReadArray(ksl, in, kSavedStats, Field::kU8)); break;
      // Unlike a hero row, this array has its count directly before its bytes; the count is an
      // argument, so it is read before ReadArray takes the first element.
      case Kept::kBytes: SetSavedValue(ksl, f, ReadArray(ksl, in, in.Get(Field::kU8).Int(), Field::kU8)); break;
      case Kept::kHeroRow: SetSavedValue(ksl, f, ReadArray(ksl, in, counts[i], Field::kText)); break;
    }
  }
}

void ReadRooms(ksl::Context& ksl, FieldReader& in, const Value& stack) {
  const int32_t n = in.Get(Field::kU8).Int();
  for (int32_t i = 0; i < n; ++i) {
    Value values[5];
    values[0] = in.Get(Field::kU8);
    values[1] = in.Get(Field::kU8);
    values[2] = in.Get(Field::kBool);
    values[3] = in.Get(Field::kBool);
    // The type is signed, so a negative one survives the file. It also decides how many bytes
    // ReadFields takes next, so a wrong type would shift everything after it.
    values[4] = in.Get(Field::kS8);
    const Value record = NewRecord(ksl, ksl_Script_saved_room_record, values, 5);
    // The record has to be self here, because the cleared and open flags are set on self. In the
    // file both flags follow the type's own fields.
    ksl.With(record, [&] {
      ReadFields(ksl, in, values[4]);
      ksl.self[v_cleared] = in.Get(Field::kBool);
      ksl.self[v_open] = in.Get(Field::kBool);
    });
    ksl.Call(f_ds_stack_push, stack, record);
  }
}

}  // namespace

// Visits the containers hero + 2 and hero + 6: for class 1, container 3 and then container 7. The
// slot loop is outside and the search through the buttons inside, so the order follows slot
// numbers and not the order in which the engine holds the instances. A slot without a matching
// button gets no visit.
void ForEachStartingSlot(ksl::Context& ksl, const std::function<void()>& visit) {
  const int32_t hero = ksl.global[v_g_character_class].Get().Int();
  for (int32_t k = 0; k < 2; ++k) {
    const int32_t m = hero + kFirstBag + 4 * k;
    const int32_t slots = At(ksl.global[v_g_inv_max_size].Get(), m).Int();
    for (int32_t j = 0; j < slots; ++j) {
      ksl.With(kObjInvBtn, [&] {
        if (ksl.self[v_type].Get() == Value(j) && ksl.self[v_alignment].Get() == Value(m)) visit();
      });
    }
  }
}

void ReadRunPlace(ksl::Context& ksl, FieldReader& in) {
  ksl.global[v_g_wounds][0] = in.Get(Field::kU8);
  // ReadStock sets this same cell from the class's starting stamina, so whichever of the two runs
  // last decides the hero's stamina.
  ksl.global[v_g_stat_value][kStamina].SetInner(0, in.Get(Field::kU8));
  ksl.global[v_g_dungeon_floor] = in.Get(Field::kU8);
  ksl.global[v_g_current_zone] = in.Get(Field::kU8);
  // A zone past the last table entry ends the load here, before BeginFloorRecords can copy it for
  // the elevator.
  RequireInTable(ksl.global[v_g_current_zone].Get(), kLastZone);
}

void ReadFloor(ksl::Context& ksl, FieldReader& in) {
  ksl.global[v_g_hero_x] = in.Get(Field::kU8);
  ksl.global[v_g_hero_y] = in.Get(Field::kU8);
  // As text the seed is not held to the range of a number field.
  ksl.global[v_g_current_seed] = in.Number();
  ksl.global[v_g_total_enemies] = in.Get(Field::kU8);
  ksl.global[v_g_gold_collected] = in.Get(Field::kU16);
  ksl.global[v_g_run_time] = in.Get(Field::kU32);
  // No count precedes these flags: one byte is taken per visited button. The class, the container
  // sizes and the buttons must therefore be the same as when the file was written.
  ForEachStartingSlot(ksl, [&] { ksl.self[v_starting] = in.Get(Field::kBool); });
  // This must come before the loose items are read, since it empties them; called later, it would
  // throw away what the next loop restores.
  const FloorStacks stacks = BeginFloorRecords(ksl);
  const int32_t loose = in.Get(Field::kU8).Int();
  for (int32_t j = 0; j < loose; ++j) ksl.Call(ksl_Script_read_items_data, 0, in.Number());
  ReadPassages(ksl, in, stacks.doors, false);
  ReadPassages(ksl, in, stacks.bridges, true);
  ReadRooms(ksl, in, stacks.rooms);
}

}  // namespace save
