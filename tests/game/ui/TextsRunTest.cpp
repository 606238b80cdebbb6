// kvrun on the default data, off-screen for 5 frames with a stored window scale of 3: the boot
// loads the game's English texts and makes the window 1440 x 810. In a real window, a rectangle
// drawn with draw_rect_ext shows in its colour.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/Files/Code/CompiledCode.h"
#include "tests/game/harness/GameRun.h"
#include "tests/game/harness/KvrunInProcess.h"
#include "tests/game/setup/SetupTestSupport.h"
#include "tests/support/TestDisplay.h"

KV_VARIABLE(room);

namespace game_test {
namespace {

constexpr int32_t kFrames = 5;
int32_t g_Frame = 0;
std::string g_Report;

void ReportTheBoot() {
  if (++g_Frame != kFrames) return;
  g_Report += std::string(CallScript(ScriptNamed("gtxt"), {1}).Text()) + " ";
  g_Report += std::to_string(CallBuiltin("window_get_width", {}).Int()) + "x" +
              std::to_string(CallBuiltin("window_get_height", {}).Int()) + "\n";
}

// In a window: a red block at room (300, 200), drawn in every button's panel call once asked.
constexpr double kRed = 255;
bool g_DrawBlock = false;
RValue* PanelWithABlock(KVObjectBase* self, KVObjectBase* other, RValue* result, int32_t, RValue**) {
  if (g_DrawBlock) {
    ksl::Value args[] = {300, 200, 16, 16, kRed, 1};
    RValue* pointers[] = {args[0].Raw(), args[1].Raw(), args[2].Raw(), args[3].Raw(), args[4].Raw(), args[5].Raw()};
    ScriptNamed("draw_rect_ext")(self, other, result, 6, pointers);
  }
  return result;
}

void Shoot() {
  const std::vector<uint8_t> shot = ReadWindowPixels();
  if (shot.empty()) {
    g_Report += "the window was not read\n";
    return;
  }
  const std::vector<size_t> under = WindowPixelsShowing(302, 202, 314, 214);
  size_t red = 0;
  for (size_t at : under) red += shot[at] > 200 && shot[at + 1] < 60 && shot[at + 2] < 60 ? 1 : 0;
  g_Report += !under.empty() && red == under.size() ? "the block shows\n" : "no block\n";
}

void InAWindow() {
  ++g_Frame;
  static int32_t made = 0;
  if (made == 0 && ksl::BuiltInVariable(v_room).Int() != 1) {
    CallBuiltin("room_goto", {1});
    return;
  }
  if (made == 0) {
    made = g_Frame;
    CallBuiltin("instance_create_depth", {100, 100, 0, 84});
    g_DrawBlock = true;
  }
  if (g_Frame == made + 4) Shoot();  // the window shows the frames drawn since
}

[[noreturn]] void RunKvrun(bool inAWindow) {
  if (!inAWindow) {
    RunKvrunInProcess({.folderPrefix = "kv_game_ui_texts_run",
                       .frames = kFrames,
                       .report = [] { return g_Report; },
                       .afterFrame = ReportTheBoot,
                       .options = "window_scale=3\nfullscreen=0\n"});
  }
  // A window of scale 2 fits the test's display.
  CompiledGame_OverrideScript("ksl_Script_draw_tooltip", PanelWithABlock);
  RunKvrunInProcess({.folderPrefix = "kv_game_ui_texts_run",
                     .frames = 90,
                     .inAWindow = true,
                     .beforeFrame = InAWindow,
                     .report = [] { return g_Report; },
                     .options = "window_scale=2\nfullscreen=0\n"});
}

TEST(TextsKvrun, TheBootLoadsTheEnglishTextsAndSizesTheWindowByTheStoredScale) {
  if (!DefaultDataFileExists()) GTEST_SKIP() << DefaultDataFile() << " is not built";
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(RunKvrun(false), ::testing::ExitedWithCode(0), "report:\nATK 1440x810\n$");
}

TEST(TextsKvrun, ARectangleDrawsInItsColourInAWindowOnADisplay) {
  if (!DefaultDataFileExists()) GTEST_SKIP() << DefaultDataFile() << " is not built";
  TestDisplay display;
  if (!display.Available()) GTEST_SKIP() << "no display";
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(RunKvrun(true), ::testing::ExitedWithCode(0), "report:\nthe block shows\n$");
}

}  // namespace
}  // namespace game_test
