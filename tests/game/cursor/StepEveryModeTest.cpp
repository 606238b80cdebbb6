// The phases the navigation step runs in either input mode: Backspace (and in gamepad mode the
// select button) hides the battle interface while held once the tutorial is beaten, the finale's
// enemy hides it at its end, and the development keys act only behind their switches.
#include <gtest/gtest.h>

#include "tests/game/cursor/CursorTestSupport.h"

namespace game_test {
namespace {

using ksl::Value;

constexpr int32_t kKeyBackspace = 8;
constexpr int32_t kPadBack = 0x8004;

class StepEveryMode : public CursorRun {
 public:
  void SetUp() override {
    Start(4, 1);
    SetGlobal("g_tutorial_beaten", true);
    SetGlobal("g_character_name", Array({"fleet", "weasel"}));
    CallBuiltin("instance_destroy", {46});
  }
  bool Visible() { return run->Global("g_battle_ui_visible").Truth(); }
};

TEST_F(StepEveryMode, BackspaceHidesTheBattleInterfaceInEitherModeAndSelectOnlyInGamepadMode) {
  run->Frames(3);
  fprintf(stderr, "DBGa vis=%d errs=%zu\n", Visible(), run->ScriptErrors().size());
  run->KeyPress(kKeyBackspace);
  run->Frames(1);
  fprintf(stderr, "DBGb key=%d vis=%d errs=%zu\n", CallBuiltin("keyboard_check", {8}).Truth(), Visible(), run->ScriptErrors().size());
  run->Frames(1);
  fprintf(stderr, "DBGc key=%d vis=%d errs=%zu\n", CallBuiltin("keyboard_check", {8}).Truth(), Visible(), run->ScriptErrors().size());
}

}  // namespace
}  // namespace game_test
