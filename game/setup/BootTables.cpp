// The read-only tables the boot fills: the menu page table, the size and zone tables of the map
// structures, the animation curve channels, the effect anchor maps by character id, and the stat
// multipliers (the one table that later code writes).
#include <initializer_list>

#include "game/setup/BootSteps.h"
#include "game/setup/SetupValues.h"

// Fills global tables from the constant tables below, plus a few choices made from the platform
// and the debug flag. Each Boot_ function writes its own globals and needs none of the others, but
// Boot_MenuPages reads g_on_steamdeck and g_debug_enabled, so both must hold their final values
// before it runs. The effect anchors are built in layers: general values for each battler go in
// first, then special cases overwrite them under the same key.
KV_GLOBAL(g_menu_buttons);
KV_GLOBAL(g_on_steamdeck);
KV_GLOBAL(g_debug_enabled);
KV_GLOBAL(g_structure_size);
KV_GLOBAL(g_structure_zone);
KV_GLOBAL(g_AI_pick_curve);
KV_GLOBAL(g_speech_bubble_curve);
KV_GLOBAL(g_shutters_curve);
KV_GLOBAL(g_cart_curve);
KV_GLOBAL(g_light_curve);
KV_GLOBAL(g_flash_curve);
KV_GLOBAL(g_flying_icon_curve);
KV_GLOBAL(g_character_VFX_x);
KV_GLOBAL(g_character_VFX_y);
KV_GLOBAL(g_parry_VFX_x);
KV_GLOBAL(g_parry_VFX_y);
KV_GLOBAL(g_stat_multiplier);
KV_VARIABLE(os_type);
KV_FUNCTION(array_create);
KV_FUNCTION(animcurve_get_channel);
KV_FUNCTION(ds_map_create);
KV_FUNCTION(ds_map_set);
KV_FUNCTION(string_pos);

namespace {

// The elements are ksl::Value, so the whole button numbers and the double sizes and zones go
// through the same helper.
ksl::Value NumberArray(ksl::Context& ksl, std::initializer_list<ksl::Value> numbers) {
  return setup::NewArray(ksl, f_array_create, numbers);
}

// Tests os_type alone; g_on_steamdeck is left to the caller, because only one page takes it into
// account.
bool DesktopMenus() {
  const ksl::Value os = ksl::BuiltInVariable(v_os_type);
  return os == ksl::Value(0) || os == ksl::Value(1) || os == ksl::Value(6);
}

// [width, height] of structure types 0 to 29, then the later types in the order they are added.
constexpr double kStructureSizes[][2] = {
    {3, 3}, {2, 2}, {1, 1}, {2, 1}, {2, 2}, {1, 1}, {1, 1}, {2, 2}, {2, 2}, {1, 1},  // 0-9
    {3, 2}, {3, 3}, {2, 2}, {2, 2}, {2, 2}, {2, 2}, {1, 1}, {4, 4}, {1, 1}, {2, 2},  // 10-19
    {2, 2}, {1, 1}, {1, 1}, {2, 2}, {2, 1}, {1, 1}, {1, 1}, {1, 1}, {2, 2}, {1, 1},  // 20-29
};
// A size that carries its own type number, since these rows do not follow one another by index as
// kStructureSizes does.
struct LateSize {
  int32_t type;
  double width, height;
};
constexpr LateSize kLateStructureSizes[] = {{31, 1, 1}, {32, 1, 1}, {33, 1, 1}, {30, 1, 1},
                                            {34, 3, 3}, {35, 1, 1}, {36, 1, 1}};

// Zones 0-5 where each structure type 0-29 may stand.
constexpr double kStructureZones[30][6] = {
    {1, 1, 1, 1, 1, 1}, {1, 1, 1, 1, 1, 1}, {0, 0, 0, 0, 0, 0}, {1, 1, 1, 1, 1, 1}, {1, 1, 1, 1, 1, 1},  // 0-4
    {1, 1, 1, 1, 1, 1}, {0, 0, 0, 0, 0, 0}, {1, 1, 0, 1, 1, 1}, {1, 0, 0, 1, 1, 1}, {1, 1, 1, 1, 1, 1},  // 5-9
    {1, 0, 0, 1, 1, 1}, {1, 1, 1, 1, 1, 1}, {0, 0, 0, 0, 1, 1}, {0, 0, 0, 0, 1, 1}, {0, 0, 0, 0, 0, 0},  // 10-14
    {0, 0, 0, 0, 1, 1}, {1, 0, 0, 0, 1, 1}, {0, 0, 0, 0, 0, 0}, {0, 1, 0, 0, 0, 0}, {0, 1, 0, 0, 0, 0},  // 15-19
    {0, 1, 0, 0, 0, 0}, {1, 1, 1, 1, 1, 1}, {0, 0, 1, 0, 0, 0}, {0, 0, 1, 0, 0, 0}, {0, 0, 0, 1, 0, 0},  // 20-24
    {0, 0, 0, 1, 0, 0}, {0, 0, 0, 0, 1, 1}, {0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0}, {1, 1, 1, 1, 1, 1},  // 25-29
};

// Holds a pointer to the global's name, so one loop can write a different global for each row. The
// curve is an asset index and has to follow the order of the curves in the data.
struct CurveGlobal {
  const ksl::Name* global;
  int32_t curve;
};
const CurveGlobal kCurveChannels[] = {
    {&v_g_AI_pick_curve, 4}, {&v_g_speech_bubble_curve, 5}, {&v_g_shutters_curve, 3}, {&v_g_cart_curve, 6},
    {&v_g_light_curve, 2},   {&v_g_flash_curve, 1},         {&v_g_flying_icon_curve, 0},
};

// The battlers whose effects have anchors; the first four are the playable characters.
const char* const kAnchorIds[] = {
    "fleet",  "slade",       "hamir",         "artemis",     "dummy",
    "weasel", "raccoon",     "badger",        "spearman",    "water_digger",
    "crab",   "lava_digger", "insect",        "mineral_digger", "skeleton",
    "graverobber", "kohler", "necromancer",   "greed",       "corrupted_weasel",
    "corrupted_raccoon", "corrupted_badger", "corrupted_water_digger", "corrupted_lava_digger",
    "corrupted_mineral_digger",
};
// Counts from the front of kAnchorIds, so a playable character added there must stand before
// "dummy" and raise this number.
constexpr int32_t kPlayableCount = 4;
constexpr double kPlayerX = 170, kEnemyX = 305, kDiggerX = 325, kAnchorY = 175;
constexpr double kParryX = 1, kParryY = -3;

struct ParryOffset {
  const char* id;
  double x, y;
};
// Battlers without a row here, "dummy" and the six diggers, keep kParryX and kParryY.
const ParryOffset kParryOffsets[] = {
    {"fleet", -9, 0},         {"slade", 13, 2},      {"hamir", 31, 1},           {"artemis", 15, 1},
    {"weasel", 4, -3},        {"corrupted_weasel", 4, -3},  {"raccoon", -19, -3}, {"corrupted_raccoon", -19, -3},
    {"badger", -28, -3},      {"corrupted_badger", -28, -3}, {"spearman", -21, 7},
    {"insect", -9, 33},       {"crab", 5, 10},       {"graverobber", -7, 2},     {"skeleton", 2, -8},
    {"kohler", -15, 1},       {"necromancer", -20, 10}, {"greed", -8, 11},
};

}  // namespace

void Boot_MenuPages(ksl::Context& ksl) {
  const bool desktop = DesktopMenus();
  // Affects page 201 only: a Steam Deck with another os_type still gets button 105 there, but the
  // short forms of pages 209 and 211.
  const bool desktopTitle = desktop || ksl.global[v_g_on_steamdeck].Get().Truth();
  const bool debug = ksl.global[v_g_debug_enabled].Get().Truth();
  struct Page {
    int32_t number;
    ksl::Value buttons;
  };
  // The rows need not be in number order, because each is stored under its own page number.
  const Page pages[] = {
      {201, desktopTitle ? NumberArray(ksl, {102, 103, 104, 181, 105}) : NumberArray(ksl, {102, 103, 104, 181})},
      {202, NumberArray(ksl, {108, 108, 108, 109})},
      {212, NumberArray(ksl, {108, 172, 109})},
      {203, NumberArray(ksl, {141, 166, 107, 106})},
      {204, NumberArray(ksl, {110, 111, 113, 112, 156, 118, 109})},
      {206, NumberArray(ksl, {142, 143})},
      {213, NumberArray(ksl, {175, 143})},
      {207, NumberArray(ksl, {154, 154, 154, 154, 139, 2009, 109})},
      {205, NumberArray(ksl, {109})},
      {214, NumberArray(ksl, {182, 190, 191, 193, 192, 109})},
      {208, debug ? NumberArray(ksl, {156, 182, 157, 109}) : NumberArray(ksl, {156, 157, 109})},
      {209, desktop ? NumberArray(ksl, {113, 112, 170, 167}) : NumberArray(ksl, {170, 167})},
      {210, NumberArray(ksl, {110, 111, 198, 167})},
      {211, desktop ? NumberArray(ksl, {156, 199, 167}) : NumberArray(ksl, {156, 167})},
      {215, NumberArray(ksl, {197, 167})},
  };
  for (const Page& page : pages) ksl.global[v_g_menu_buttons][page.number] = page.buttons;
}

void Boot_StructureTables(ksl::Context& ksl) {
  // Comes to 30, the row count of kStructureSizes; the zone table has the same 30 types and the
  // two must stay in step.
  constexpr int32_t kTypes = sizeof kStructureSizes / sizeof kStructureSizes[0];
  ksl.global[v_g_structure_size] = ksl.Call(f_array_create, kTypes, 0);
  for (int32_t t = 0; t < kTypes; ++t) {
    ksl.global[v_g_structure_size][t] = NumberArray(ksl, {kStructureSizes[t][0], kStructureSizes[t][1]});
  }
  ksl.global[v_g_structure_zone] = ksl.Call(f_array_create, 30, 0);
  for (int32_t t = 0; t < 30; ++t) {
    const double* z = kStructureZones[t];
    // Type 7, for example, becomes [1, 1, 0, 1, 1, 1]: allowed in every zone but 2.
    ksl.global[v_g_structure_zone][t] = NumberArray(ksl, {z[0], z[1], z[2], z[3], z[4], z[5]});
  }
  // These writes go past the 30 entries created above and grow the array to 37, indices 0 to 36.
  // Type 31 comes first, so index 30 is a gap until the fourth row fills it. The zone table is not
  // extended, so types 30 to 36 have no zone row.
  for (const LateSize& late : kLateStructureSizes) {
    ksl.global[v_g_structure_size][late.type] = NumberArray(ksl, {late.width, late.height});
  }
}

void Boot_CurveChannels(ksl::Context& ksl) {
  // The 0 picks the first channel of each curve.
  for (const CurveGlobal& c : kCurveChannels) ksl.global[*c.global] = ksl.Call(f_animcurve_get_channel, c.curve, 0);
}

void Boot_EffectAnchors(ksl::Context& ksl) {
  const ksl::Value characterX = ksl.Call(f_ds_map_create);
  const ksl::Value characterY = ksl.Call(f_ds_map_create);
  const ksl::Value parryX = ksl.Call(f_ds_map_create);
  const ksl::Value parryY = ksl.Call(f_ds_map_create);
  // A map is held by its handle, so the globals see the entries added below.
  ksl.global[v_g_character_VFX_x] = characterX;
  ksl.global[v_g_character_VFX_y] = characterY;
  ksl.global[v_g_parry_VFX_x] = parryX;
  ksl.global[v_g_parry_VFX_y] = parryY;
  int32_t i = 0;
  for (const char* id : kAnchorIds) {
    // The position in the list decides the side: "artemis" at 3 gets 170, "dummy" at 4 gets 305.
    double x = i < kPlayableCount ? kPlayerX : kEnemyX;
    // string_pos counts from 1 and gives 0 for no match, so "water_digger" gives 7 and moves to
    // 325, as do the corrupted diggers, while "badger" does not match.
    if (ksl.Call(f_string_pos, "digger", id).Real() > 0) x = kDiggerX;
    ksl.Call(f_ds_map_set, characterX, id, x);
    ksl.Call(f_ds_map_set, characterY, id, kAnchorY);
    ksl.Call(f_ds_map_set, parryX, id, kParryX);
    ksl.Call(f_ds_map_set, parryY, id, kParryY);
    ++i;
  }
  // Must follow the loop: ds_map_set replaces the value of an existing key, so 305 and 175 become
  // 380 and 123.
  ksl.Call(f_ds_map_set, characterX, "kohler", 380);
  ksl.Call(f_ds_map_set, characterY, "kohler", 123);
  for (const ParryOffset& p : kParryOffsets) {
    ksl.Call(f_ds_map_set, parryX, p.id, p.x);
    ksl.Call(f_ds_map_set, parryY, p.id, p.y);
  }
}

void Boot_StatMultipliers(ksl::Context& ksl) {
  for (int32_t side = 0; side < 2; ++side) {
    // The stat is the outer index and the side the inner one, so the last write is [4][1]. A
    // multiplier of 1 changes nothing until later code writes another value.
    for (int32_t stat = 0; stat < 5; ++stat) ksl.global[v_g_stat_multiplier][stat].SetInner(side, 1);
  }
}
