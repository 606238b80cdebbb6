// kvrun on the default data, off-screen for 10 frames, with Z pressed before frame 5 and let go
// before frame 7, and the face button A of a virtual pad (attached before frame 2) pressed before
// frame 8 and let go before frame 9: the single obj_gp reports actions 4 and 6 pressed, held and
// released in those frames, from the key and from the pad alike.
#include <gtest/gtest.h>

#include <string>

#include "host/window/HostWindow.h"
#include "host/window/WindowMessages.h"
#include "runtime/Files/Shell/WindowHooks.h"
#include "runtime/Win32/Window.h"
#include "tests/game/harness/GameRun.h"
#include "tests/game/harness/KvrunInProcess.h"
#include "tests/game/setup/SetupTestSupport.h"
#include "tests/support/VirtualPads.h"

namespace game_test {
namespace {

constexpr int32_t kObjGp = 89;

int32_t g_Frame = 0;
SDL_Joystick* g_Pad = nullptr;
std::string g_Report;

void Key(uint32_t message, int64_t lparam) { host::SendWindowMessage(g_GameWindow.handle, message, 'Z', lparam); }

// "held pressed released" of one action as three digits.
std::string Action(const ksl::Value& inputs, int32_t action) {
  const ksl::Value row = ArrayAt(inputs, action);
  std::string digits;
  for (int32_t j = 0; j < 3; ++j) digits += ArrayAt(row, j).Truth() ? '1' : '0';
  return digits;
}

void BeforeFrame() {
  ++g_Frame;
  if (g_Frame == 2) {
    g_Pad = virtual_pads::AttachController();
    if (g_WindowHooks.xinputRescan) g_WindowHooks.xinputRescan();
  }
  if (g_Frame == 5) Key(host::WM_KEYDOWN, 1);
  if (g_Frame == 7) Key(host::WM_KEYUP, int64_t(0xC0000001u));
  if (g_Pad != nullptr && (g_Frame == 8 || g_Frame == 9)) SDL_JoystickSetVirtualButton(g_Pad, 0, g_Frame == 8);
}

void AfterFrame() {
  if (g_Frame < 4) return;
  const ksl::Value gp = CallBuiltin("instance_find", {kObjGp, 0});
  const ksl::Value inputs = CallBuiltin("variable_instance_get", {gp, "inputs"});
  g_Report += "frame " + std::to_string(g_Frame) + ": " + Action(inputs, 4) + " " + Action(inputs, 6) + " of " +
              std::to_string(CallBuiltin("instance_number", {kObjGp}).Int()) + "\n";
}

TEST(InputRun, KvrunTurnsAKeyAndAPadButtonIntoTheGamesActions) {
  if (!DefaultDataFileExists()) GTEST_SKIP() << DefaultDataFile() << " is not built";
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(RunKvrunInProcess({.folderPrefix = "kv_game_input_run",
                                 .frames = 10,
                                 .beforeFrame = BeforeFrame,
                                 .report = [] { return g_Report; },
                                 .afterFrame = AfterFrame}),
              ::testing::ExitedWithCode(0),
              "report:\n"
              "frame 4: 000 000 of 1\n"
              "frame 5: 110 110 of 1\n"
              "frame 6: 100 100 of 1\n"
              "frame 7: 001 001 of 1\n"
              "frame 8: 110 110 of 1\n"
              "frame 9: 001 001 of 1\n"
              "frame 10: 000 000 of 1\n");
}

}  // namespace
}  // namespace game_test
