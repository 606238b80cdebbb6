// kvrun on the default data, off-screen for 5 frames with a stored window scale of 3: the boot
// loads the game's English texts and makes the window 1440 x 810. In a real window, a rectangle
// drawn with draw_rect_ext shows in its colour.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "host/gpu/GpuSwapChain.h"
#include "runtime/Files/Code/CompiledCode.h"
#include "runtime/Files/Graphics/WindowViews.h"
#include "runtime/Files/Graphics_API/WinMetro/Graphics_Display.h"
#include "runtime/Files/Run/FrameTick.h"
#include "runtime/Win32/Window.h"
#include "tests/game/harness/GameRun.h"
#include "tests/game/setup/SetupTestSupport.h"
#include "tests/support/KvrunChild.h"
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

std::vector<uint8_t> g_Shot;
void Shoot() {
  const int32_t w = g_GameWindow.clientWidth, h = g_GameWindow.clientHeight;
  g_Shot.assign(size_t(w) * size_t(h) * 4, 0);
  if (g_Display.swapChain == nullptr ||
      host::gpu::ReadWindowPixels(g_Display.swapChain, 0, 0, w, h, g_Shot.data()) != host::gpu::S_OK) {
    g_Report += "the window was not read\n";
    return;
  }
  size_t under = 0, red = 0;
  for (int32_t y = 0; y < h; ++y) {
    for (int32_t x = 0; x < w; ++x) {
      int32_t rx = 0, ry = 0;
      Window_ToRoomCoordinates(x, y, &rx, &ry);
      if (rx < 302 || rx >= 314 || ry < 202 || ry >= 214) continue;
      const uint8_t* p = &g_Shot[(size_t(y) * size_t(w) + size_t(x)) * 4];
      ++under;
      red += p[0] > 200 && p[1] < 60 && p[2] < 60 ? 1 : 0;
    }
  }
  g_Report += under > 0 && red == under ? "the block shows\n" : "no block\n";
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
  kvrun_child::RunFolder folder("kv_game_ui_texts_run");
  std::filesystem::create_directories(folder.Home() + "/kvdice");
  // A window of scale 2 fits the test's display.
  const std::string scale = inAWindow ? "2" : "3";
  kvrun_child::WriteText(folder.Home() + "/kvdice/options.ini", "[options]\nwindow_scale=" + scale + "\nfullscreen=0\n");
  std::vector<std::string> extra;
  if (inAWindow) {
    extra.push_back("-inawindow");
    CompiledGame_OverrideScript("ksl_Script_draw_tooltip", PanelWithABlock);
  }
  static void (*game)() = nullptr;
  game = g_FrameTickHooks.frame;
  g_FrameTickHooks.frame = inAWindow ? +[] {
    InAWindow();
    if (game) game();
  } : +[] {
    if (game) game();
    ReportTheBoot();
  };
  std::vector<std::string> args = folder.Args(inAWindow ? 90 : kFrames);
  args[1] = DefaultDataFile();
  args.insert(args.end(), extra.begin(), extra.end());
  setenv("XDG_DATA_HOME", folder.Home().c_str(), 1);
  g_ProgramEntrySteps.tidyWorkingDirectory = nullptr;
  std::vector<const char*> argv{"kvrun"};
  for (const std::string& a : args) argv.push_back(a.c_str());
  const int code = WinMain(int(argv.size()), argv.data());
  std::filesystem::remove_all(folder.dir);
  std::fprintf(stderr, "report:\n%s", g_Report.c_str());
  std::fflush(stderr);
  std::_Exit(code);
}

TEST(TextsKvrun, TheBootLoadsTheEnglishTextsAndSizesTheWindowByTheStoredScale) {
  if (!DefaultDataFileExists()) GTEST_SKIP() << DefaultDataFile() << " is not built";
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(RunKvrun(false), ::testing::ExitedWithCode(0), "report:\nT1 ATK 1440x810\n$");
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
