// The development floor list: `debug_floor_entry` builds one entry (name, char, zone, quest,
// dng_floor, chapter) on the struct it runs on, as a constructor does; DIP_map_list holds the 33
// entries a developer may enter directly with map testing on. Nothing changes the list after it
// is built.
#include "game/setup/DevFloorList.h"

KV_GLOBAL(debug_floor_entry);
KV_GLOBAL(DIP_map_list);
KV_VARIABLE(name);
KV_VARIABLE(char);
KV_VARIABLE(zone);
KV_VARIABLE(quest);
KV_VARIABLE(dng_floor);
KV_VARIABLE(chapter);
KV_FUNCTION(array_create);

namespace {

struct FloorEntry {
  const char* name;
  int32_t character;
  int32_t zone;
  int32_t quest;
  double floor;
  double chapter;
};

constexpr FloorEntry kFloors[] = {
    {"FLEET VS NECROMANCER (TEST ROOM)", 0, 4, 10, 3, 1},
    {"Q1F1 (Fleet - Blueprints Caves)", 0, 0, 1, 1, 1},
    {"Q2F1 (Fleet - Kohler Caves)", 0, 0, 2, 1, 1},
    {"Q2F2 (Fleet - Kohler Caves)", 0, 0, 2, 2, 1},
    {"Q2F3 (Kohler Boss)", 0, 0, 2, 3, 1},
    {"Q3F1 (Slade - Oasis)", 2, 1, 3, 1, 2},
    {"Q3F2 (Slade - Oasis)", 2, 1, 3, 2, 2},
    {"Q3F3 (Slade - Oasis)", 2, 1, 3, 3, 2},
    {"Q4F1 (Hamir - Mineral)", 1, 3, 4, 1, 2},
    {"Q4F2 (Hamir - Mineral)", 1, 3, 4, 2, 2},
    {"Q4F3 (Hamir - Mineral)", 1, 3, 4, 3, 2},
    {"Q5F1 (Artemis - Lava)", 3, 2, 5, 1, 2},
    {"Q5F2 (Artemis - Lava)", 3, 2, 5, 2, 2},
    {"Q5F3 (Artemis - Lava)", 3, 2, 5, 3, 2},
    {"Q6F1 (Slade - Mineral)", 2, 3, 6, 1, 3},
    {"Q6F2 (Slade - Mineral)", 2, 3, 6, 2, 3},
    {"Q6F3 (Slade - Mineral)", 2, 3, 6, 3, 3},
    {"Q7F1 (Hamir - Lava)", 1, 2, 7, 1, 3},
    {"Q7F2 (Hamir - Lava)", 1, 2, 7, 2, 3},
    {"Q7F3 (Hamir - Lava)", 1, 2, 7, 3, 3},
    {"Q8F1 (Artemis - Oasis)", 3, 1, 8, 1, 3},
    {"Q8F2 (Artemis - Oasis)", 3, 1, 8, 2, 3},
    {"Q8F3 (Artemis - Oasis)", 3, 1, 8, 3, 3},
    {"Q10F1 (Fleet - Crypts)", 0, 4, 10, 1, 4},
    {"Q10F2 (Fleet - Crypts)", 0, 4, 10, 2, 4},
    {"Q10F3 (Fleet - Crypts)", 0, 4, 10, 3, 4},
    {"Q11F1 (Fleet - Back to the Mines)", 0, 0, 11, 1, 4},
    {"Q11F2 (Fleet - Back to the Mines)", 0, 0, 11, 2, 4},
    {"Q11F3 (Fleet - Back to the Mines)", 0, 0, 11, 3, 4},
    {"Q11F4 (Fleet - Back to the Mines)", 0, 0, 11, 4, 4},
    {"Q12F1 (Fleet - Corrupt Crypts)", 0, 4, 12, 1, 5},
    {"Q12F2 (Fleet - Corrupt Crypts)", 0, 4, 12, 2, 5},
    {"Q12F3 (Fleet - Corrupt Crypts)", 0, 4, 12, 3, 5},
};
static_assert(sizeof kFloors / sizeof kFloors[0] == 33);

}  // namespace

// function debug_floor_entry(name, char, zone, quest, dng_floor, chapter) constructor
KV_SCRIPT(debug_floor_entry) {
  ksl.self[v_name] = args[0];
  ksl.self[v_char] = args[1];
  ksl.self[v_zone] = args[2];
  ksl.self[v_quest] = args[3];
  ksl.self[v_dng_floor] = args[4];
  ksl.self[v_chapter] = args[5];
  return ksl::Value();
}

void DevFloorList_Build(ksl::Context& ksl) {
  constexpr int32_t count = sizeof kFloors / sizeof kFloors[0];
  ksl::Value list = ksl.Call(f_array_create, count, 0);
  ksl.global[v_DIP_map_list] = list;
  list = ksl::Value();  // the global holds the one reference, so the writes below need no copy
  for (int32_t i = 0; i < count; ++i) {
    const FloorEntry& f = kFloors[i];
    ksl::Value entry = ksl::NewStruct();
    ksl::Value result;
    ksl::Value values[] = {f.name, f.character, f.zone, f.quest, f.floor, f.chapter};
    RValue* pointers[] = {values[0].Raw(), values[1].Raw(), values[2].Raw(),
                          values[3].Raw(), values[4].Raw(), values[5].Raw()};
    ksl_Script_debug_floor_entry(entry.Object(), ksl.other.Object(), result.Raw(), 6, pointers);
    ksl.global[v_DIP_map_list][i] = entry;
  }
}

KV_GLOBAL_SCRIPT(debug_floor_entry) {
  ksl.self[v_debug_floor_entry] = ksl.Method(ksl_Script_debug_floor_entry, ksl.self.Object());
  return ksl::Value();
}
