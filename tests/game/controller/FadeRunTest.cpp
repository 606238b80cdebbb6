// The black fade on the battle screen of a new run, drawn off-screen by the running game: the
// centre pixel of each frame, read back from the frame target, darkens step by step.
#include "tests/game/controller/CentrePixel.h"
#include "tests/game/controller/ControllerTestSupport.h"
#include "tests/game/harness/BattleInterface.h"

KV_DECLARE_SCRIPT(screen_fade);
KV_DECLARE_SCRIPT(game_start);

namespace game_test {
namespace {

using ControllerFadeRun = ControllerRun;

TEST_F(ControllerFadeRun, TheBattleScreenDarkensToBlack) {
  CallScript(ksl_Script_game_start, {true});
  // The battle's own set-up (its interface) is not part of this run: the fade is drawn over the
  // room with the interface hidden.
  HideTheBattleInterface(*run);
  run->EnterRoom(4);
  run->Frames(2);
  const int32_t before = FrameTargetCentreBrightness();
  ASSERT_GE(before, 0) << "no frame target";
  CallScript(ksl_Script_screen_fade, {});
  // Its first steps, before the battle room's own pieces start drawing over the centre.
  int32_t last = before;
  for (int32_t frame = 1; frame <= 5; ++frame) {
    run->Frames(1);
    const int32_t now = FrameTargetCentreBrightness();
    EXPECT_LT(now, last) << "frame " << frame;
    last = now;
  }
  EXPECT_TRUE(run->ScriptErrors().empty()) << run->ScriptErrors().front();
}

}  // namespace
}  // namespace game_test
