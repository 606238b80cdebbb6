// kvrun on the default data, off-screen: a new game makes the run's life panels and the wound
// buttons' overlay, which come along into the battle room; there a hero slot's reach bar fills
// in its drawing, and a removed enemy status icon lets its row close up by the row's spacing. In
// a real window the filling bar changes the pixels at the column's edge.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/Files/Code/CompiledCode.h"
#include "tests/game/battle/BattleTestSupport.h"
#include "tests/game/harness/GameRun.h"
#include "tests/game/harness/KvrunInProcess.h"
#include "tests/game/setup/SetupTestSupport.h"
#include "runtime/Win32/Window.h"
#include "tests/support/TestDisplay.h"

KV_VARIABLE(room);
KV_DECLARE_SCRIPT(game_start);
KV_DECLARE_SCRIPT(create_status_effect);

namespace game_test {
namespace {

constexpr int32_t kBattleRoom = 4;
constexpr int32_t kObjStatusEffect = 20;
constexpr int32_t kObjWoundBtnOverlay = 44;
constexpr int32_t kObjHearts = 83;
constexpr int32_t kObjWoundBtn = 88;

int32_t g_Frame = 0;
int32_t g_Arrived = 0;  // the frame the run reached the battle room
std::string g_Report;
ksl::Value g_Slot;  // the hero's first attack slot
ksl::Value g_Icons[2];

ksl::Value Get(const ksl::Value& instance, const char* field) {
  return CallBuiltin("variable_instance_get", {instance, field});
}
void Set(const ksl::Value& instance, const char* field, const ksl::Value& value) {
  CallBuiltin("variable_instance_set", {instance, field, value});
}

// Three attacks a side, as the map's encounter loads them before the battle.
void LoadAttacks() {
  using battle_test::Table;
  CallBuiltin("variable_global_set", {"g_attack_number", CallBuiltin("array_create", {2, 3})});
  CallBuiltin("variable_global_set", {"g_wound_id", Table(2, 60, 2)});
  CallBuiltin("variable_global_set", {"g_wound_short_name", Table(2, 60, "Jab")});
  for (const char* kind : {"g_wound_should_connect", "g_wound_is_a_trap", "g_wound_is_a_tech"}) {
    CallBuiltin("variable_global_set", {kind, Table(2, 60, false)});
  }
}

ksl::Value HeroSlot() {
  const int32_t n = CallBuiltin("instance_number", {kObjWoundBtn}).Int();
  for (int32_t k = 0; k < n; ++k) {
    const ksl::Value id = CallBuiltin("instance_find", {kObjWoundBtn, k});
    if (Get(id, "alignment") == ksl::Value(0) && Get(id, "type") == ksl::Value(1)) return id;
  }
  return ksl::Value(-4);
}

// A new game, then the battle room with the battle's interface shown.
bool Arrive() {
  ++g_Frame;
  if (g_Frame == 2) CallScript(ksl_Script_game_start, {true});
  if (g_Frame == 4) {
    LoadAttacks();
    CallBuiltin("room_goto", {kBattleRoom});
  }
  if (g_Arrived == 0 && g_Frame > 4 && ksl::BuiltInVariable(v_room).Int() == kBattleRoom) {
    g_Arrived = g_Frame;
    CallBuiltin("variable_global_set", {"g_battle_ui_visible", true});
    CallBuiltin("variable_global_set", {"g_tutorial_progression", 0});
    g_Report += "life panels " + std::to_string(CallBuiltin("instance_number", {kObjHearts}).Int()) + ", overlays " +
                std::to_string(CallBuiltin("instance_number", {kObjWoundBtnOverlay}).Int()) + "\n";
  }
  return g_Arrived != 0;
}

void InTheBattle() {
  if (!Arrive()) return;
  const int32_t f = g_Frame - g_Arrived;
  if (f == 1) {
    g_Slot = HeroSlot();
    Set(g_Slot, "fill_time", 1);
    Set(g_Slot, "fill_dir", 1);
    // The battle's own start icons go first, so that the row holds only the two laid on here.
    CallBuiltin("instance_destroy", {kObjStatusEffect});
    for (int32_t i = 0; i < 2; ++i) g_Icons[i] = CallScript(ksl_Script_create_status_effect, {3 + i, "", "", 1});
  }
  if (f == 5) Set(g_Icons[0], "decay_time", 1);
  if (f == 20) {
    g_Report += "reach " + std::to_string(Get(g_Slot, "fill_time").Int()) + "\n";
    const bool gone = !CallBuiltin("instance_exists", {g_Icons[0]}).Truth();
    g_Report += std::string(gone ? "the icon went, " : "the icon stayed, ") + "the next at " +
                std::to_string(Get(g_Icons[1], "x").Int()) + "\n";
  }
}

// In a window: the hero's first slot before and after its reach bar fills.
std::vector<uint8_t> g_Shots[2];
std::vector<size_t> g_Under;


int32_t g_ShotFrame = 0;

void FillTheBar() {
  if (!Arrive()) return;
  const int32_t f = g_Frame - g_Arrived;
  // Once the wound panel has slid in (the slot stands at its shown place), the slot's bar is
  // emptied (the battle's first draft may already have filled it); the first picture is taken
  // the frame after, with the bar gone, and the bar then fills again.
  if (g_ShotFrame == 0 && f >= 3) {
    g_Slot = HeroSlot();
    if (Get(g_Slot, "x").Real() != Get(g_Slot, "xstart").Real()) return;
    g_ShotFrame = f;
    Set(g_Slot, "fill_time", 0);
    Set(g_Slot, "fill_dir", 0);
  }
  if (g_ShotFrame != 0 && f == g_ShotFrame + 2) {
    g_Shots[0] = ReadWindowPixels();
    const int32_t x = Get(g_Slot, "x").Int(), y = Get(g_Slot, "y").Int();
    // The slot's whole row: where the strip lands depends on the row's layout, not the
    // instance's own place.
    g_Under = WindowPixelsShowing(x - 12, y - 30, x + 40, y + 17);
    Set(g_Slot, "fill_time", 1);
    Set(g_Slot, "fill_dir", 1);
  }
  if (g_ShotFrame != 0 && f == g_ShotFrame + 24) g_Shots[1] = ReadWindowPixels();
}

std::string BarShown() {
  const int64_t changed = ChangedPixels(g_Shots[0], g_Shots[1], g_Under);
  if (changed < 0) return g_Report + "the window was not read\n";
  return g_Report + (changed > 0 ? "the bar shows\n" : "the bar is blank\n");
}

TEST(HudKvrun, KvrunCarriesThePanelsIntoTheBattleWhereTheReachFillsAndTheRowsCloseUp) {
  if (!DefaultDataFileExists()) GTEST_SKIP() << DefaultDataFile() << " is not built";
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(RunKvrunInProcess({"kv_game_battle_hud", 40, false, InTheBattle, [] { return g_Report; }}),
              ::testing::ExitedWithCode(0),
              "report:\nlife panels 3, overlays 1\nreach 15\nthe icon went, the next at 450\n$");
}

TEST(HudKvrun, KvrunDrawsTheFillingReachBarInAWindowOnADisplay) {
  if (!DefaultDataFileExists()) GTEST_SKIP() << DefaultDataFile() << " is not built";
  TestDisplay display;
  if (!display.Available()) GTEST_SKIP() << "no display";
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(RunKvrunInProcess({"kv_game_battle_hud", 80, true, FillTheBar, BarShown}), ::testing::ExitedWithCode(0),
              "report:\nlife panels 3, overlays 1\nthe bar shows\n$");
}

}  // namespace
}  // namespace game_test
