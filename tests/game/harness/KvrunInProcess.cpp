/*
 * Runs kvrun inside the calling process with the test's callbacks wrapped round each game frame,
 * and offers helpers that compare what the window shows. Pixel offsets found through the room
 * mapping index the buffers of the window reads, so the client size must stay the same between
 * finding the offsets and taking the reads. The run ends the process itself, so a caller gets its
 * results only through the report and the exit code.
 */
#include "tests/game/harness/KvrunInProcess.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <thread>

#include "host/gpu/GpuSwapChain.h"
#include "host/window/HostWindow.h"
#include "runtime/Files/Code/StackTrace.h"
#include "runtime/Files/Graphics/WindowViews.h"
#include "runtime/Files/Graphics_API/WinMetro/Graphics_Display.h"
#include "runtime/Files/Run/FrameTick.h"
#include "runtime/Platform/MessagePump.h"
#include "runtime/Win32/Window.h"
#include "tests/game/harness/GameRun.h"
#include "tests/support/KvrunChild.h"

namespace game_test {

// Walks from the innermost frame outwards; frames without a name are skipped.
bool OnScriptStack(const char* name) {
  for (StackTraceFrame* f = g_StackTraceHead; f != nullptr; f = f->previous) {
    if (f->name != nullptr && std::strcmp(f->name, name) == 0) return true;
  }
  return false;
}

void WindowClientSize(int32_t* width, int32_t* height) {
  *width = *height = 0;
  host::GetWindowClientSize(g_GameWindow.handle, width, height);
}

std::vector<uint8_t> ReadWindowPixels() {
  int32_t w = 0, h = 0, x = 0, y = 0;
  WindowClientSize(&w, &h);
  host::GetWindowPosition(g_GameWindow.handle, &x, &y);
  host::WaitForShownWindowRect(g_GameWindow.handle, {x, y, w, h}, 2000);
  std::vector<uint8_t> shot(size_t(w) * size_t(h) * 4, 0);
  // No swap chain or a failed read gives an empty buffer, which ChangedPixels turns into -1.
  if (g_Display.swapChain == nullptr ||
      host::gpu::ReadWindowPixels(g_Display.swapChain, 0, 0, w, h, shot.data()) != host::gpu::S_OK) {
    shot.clear();
  }
  return shot;
}

std::vector<size_t> WindowPixelsShowing(int32_t left, int32_t top, int32_t right, int32_t bottom) {
  std::vector<size_t> pixels;
  int32_t w = 0, h = 0;
  WindowClientSize(&w, &h);
  for (int32_t y = 0; y < h; ++y) {
    for (int32_t x = 0; x < w; ++x) {
      int32_t rx = 0, ry = 0;
      Window_ToRoomCoordinates(x, y, &rx, &ry);
      if (rx >= left && rx < right && ry >= top && ry < bottom) {
        // Rows lie one after another at 4 bytes a pixel: in a window 640 wide, pixel (3, 2) is at
        // (2 * 640 + 3) * 4 = 5132.
        pixels.push_back((size_t(y) * size_t(w) + size_t(x)) * 4);
      }
    }
  }
  return pixels;
}

int64_t ChangedPixels(const std::vector<uint8_t>& before, const std::vector<uint8_t>& after,
                      const std::vector<size_t>& pixels) {
  if (before.empty() || after.empty() || pixels.empty()) return -1;
  int64_t changed = 0;
  // Only the first three bytes of each pixel are compared; a difference in the fourth does not
  // count. Offsets are not checked against the buffers' sizes.
  for (size_t at : pixels) changed += std::memcmp(&before[at], &after[at], 3) != 0 ? 1 : 0;
  return changed;
}

bool WindowPointShowing(int32_t rx, int32_t ry, int32_t* x, int32_t* y) {
  int32_t w = 0, h = 0;
  WindowClientSize(&w, &h);
  for (int32_t wy = 0; wy < h; ++wy) {
    for (int32_t wx = 0; wx < w; ++wx) {
      int32_t px = 0, py = 0;
      Window_ToRoomCoordinates(wx, wy, &px, &py);
      // The match is exact and the first in reading order wins. Where the view is shrunk, a room
      // point may fall between window pixels; then the result is false and the outputs stay
      // untouched.
      if (px == rx && py == ry) {
        *x = wx, *y = wy;
        return true;
      }
    }
  }
  return false;
}

namespace {
void (*g_GameFrame)() = nullptr;
void (*g_BeforeFrame)() = nullptr;
void (*g_AfterFrame)() = nullptr;
bool (*g_Finished)() = nullptr;
bool g_QuietRoomZero = false;  // the title is still to be removed before the first frame
}  // namespace

void KeepADisplaysPace() {
  static auto next = std::chrono::steady_clock::now();
  std::this_thread::sleep_until(next);
  // A late call restarts the pace instead of catching up in a burst: if a frame was due at 100 ms
  // but came at 130, the next is due at 130, not 116.7.
  next = std::max(next + std::chrono::microseconds(16667), std::chrono::steady_clock::now());
}

void RunKvrunInProcess(const KvrunRun& run) {
  // Saved before the hook is replaced, since the wrapper calls it. The wrapper captures nothing,
  // as the hook is a plain function pointer, so all it needs goes through these globals.
  g_GameFrame = g_FrameTickHooks.frame;
  g_BeforeFrame = run.beforeFrame;
  g_AfterFrame = run.afterFrame;
  g_Finished = run.finished;
  g_QuietRoomZero = !run.title;
  g_FrameTickHooks.frame = +[] {
    if (g_QuietRoomZero) {
      g_QuietRoomZero = false;
      kvrun_child::RemoveTitleInstances();
    }
    if (g_BeforeFrame) g_BeforeFrame();
    if (g_GameFrame) g_GameFrame();
    if (g_AfterFrame) g_AfterFrame();
    // Asked after afterFrame, so the callback has already seen the frame that ends the run.
    if (g_Finished && g_Finished()) g_Running = 0;  // as the run's frame limit ends it
  };
  kvrun_child::RunFolder folder(run.folderPrefix);
  // The options must be on disk before RunInProcess starts the game.
  if (run.options != nullptr) {
    std::filesystem::create_directories(folder.Home() + "/kvdice");
    kvrun_child::WriteText(folder.Home() + "/kvdice/options.ini", std::string("[options]\n") + run.options);
  }
  std::vector<std::string> args = folder.Args(run.frames);
  // Relies on folder.Args placing the data file second in the list.
  args[1] = DefaultDataFile();
  if (run.inAWindow) args.push_back("-inawindow");
  if (run.headless) args.push_back("-headless");
  const int code = kvrun_child::RunInProcess(args, folder.Home());
  // The game is shut down by now: a built-in called here raises a script error, which would
  // leave the death test with nothing but "threw an exception" after the run's last room change.
  std::string report;
  try {
    if (run.report) report = run.report();
  } catch (...) {
    report = "the report raised an error after the run: read what it needs during the frames\n";
  }
  // Removed by hand because _Exit runs no destructors, so the folder object would never get to
  // clean up.
  std::filesystem::remove_all(folder.dir);
  std::fprintf(stderr, "report:\n%s", report.c_str());
  // _Exit need not flush streams, so the report is pushed out first.
  std::fflush(stderr);
  std::_Exit(code);
}

}  // namespace game_test
