// kvrun on the default data, off-screen for 120 frames: once the game stands in room 1, a
// harness step starts the shutters toward the town; the room is the town after the 22nd step of
// the transition and the shutters are open again by its 45th.
#include <gtest/gtest.h>

#include <string>

#include "tests/game/harness/GameRun.h"
#include "tests/game/harness/KvrunInProcess.h"
#include "tests/game/setup/SetupTestSupport.h"

KV_VARIABLE(room);

namespace game_test {
namespace {

int32_t g_Step = 0;           // steps of the transition so far, 0 before it starts
std::string g_Report;

ksl::Value Controller() { return CallBuiltin("instance_find", {76, 0}); }
ksl::Value Field(const char* name) { return CallBuiltin("variable_instance_get", {Controller(), name}); }
int32_t Room() { return ksl::BuiltInVariable(v_room).Int(); }

// Runs before each frame: what the room and the shutters are after the previous step.
void BeforeFrame() {
  if (g_Step == 0) {
    if (Room() != 1) {
      CallBuiltin("room_goto", {1});
      return;
    }
    CallBuiltin("variable_instance_set", {Controller(), "shutters_inc", 1});
    CallBuiltin("variable_instance_set", {Controller(), "shutters_time", Field("shutters_speed")});
    CallBuiltin("variable_instance_set", {Controller(), "shutters_room", 2});
    g_Step = 1;
    return;
  }
  if (g_Step == 21 || g_Step == 22) g_Report += "room after step " + std::to_string(g_Step) + ": " + std::to_string(Room()) + "\n";
  if (g_Step == 44 || g_Step == 45) {
    g_Report += "shutters after step " + std::to_string(g_Step) + ": " +
                (Field("shutters_time").Real() > 0.00001 ? "moving" : "open") + "\n";
  }
  ++g_Step;
}

TEST(ControllerRun, KvrunChangesRoomBehindTheShutters) {
  if (!DefaultDataFileExists()) GTEST_SKIP() << DefaultDataFile() << " is not built";
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(RunKvrunInProcess({"kv_game_controller_run", 120, false, BeforeFrame, [] { return g_Report; }}),
              ::testing::ExitedWithCode(0),
              "report:\nroom after step 21: 1\nroom after step 22: 2\nshutters after step 44: moving\n"
              "shutters after step 45: open\n");
}

}  // namespace
}  // namespace game_test
