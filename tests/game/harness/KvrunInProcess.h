// kvrun run in the test's own process on the default data (inside a death test's child), with
// hooks before and after each frame: what game run tests share to drive the real program, read its
// window back and report what they saw on stderr ("report:\n" and the report), exiting with
// kvrun's code.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace game_test {

// A compiled function of that name is running (it is on the script stack).
bool OnScriptStack(const char* name);

// The window's client size now: full screen and a window manager change it after creation.
void WindowClientSize(int32_t* width, int32_t* height);
// The window as presented, 4 bytes a pixel, once the window system shows it at its size and
// place (a window manager applies a resize or move a while after the program asks); empty when
// it cannot be read.
std::vector<uint8_t> ReadWindowPixels();
// The byte offsets in ReadWindowPixels of the window pixels that show room point (rx, ry) with
// left <= rx < right and top <= ry < bottom (through the views drawn last).
std::vector<size_t> WindowPixelsShowing(int32_t left, int32_t top, int32_t right, int32_t bottom);
// How many of those pixels differ between two reads (-1 when a read or the area is empty).
int64_t ChangedPixels(const std::vector<uint8_t>& before, const std::vector<uint8_t>& after,
                      const std::vector<size_t>& pixels);
// A window point that shows room point (rx, ry); false when none does.
bool WindowPointShowing(int32_t rx, int32_t ry, int32_t* x, int32_t* y);

// A kvrun test run's frames are unpaced; a game that keeps a clock on the wall (a film, a song)
// needs them at a display's pace: called each frame, this waits until 1/60 s after the last call.
void KeepADisplaysPace();

struct KvrunRun {
  const char* folderPrefix;  // the run's temporary folder (see kvrun_child::RunFolder)
  int32_t frames;
  bool inAWindow = false;
  void (*beforeFrame)() = nullptr;  // before each of the game's frames
  std::string (*report)() = nullptr;  // after the run, the game shut down: what to report
  void (*afterFrame)() = nullptr;  // after each of the game's frames
  // After each frame: true once the run holds all its report needs, which ends the run there as
  // its last frame would (the frames left are not played).
  bool (*finished)() = nullptr;
  const char* options = nullptr;  // the keys of a stored options.ini the run starts with
  bool headless = false;  // "-headless": start-up and shutdown without a frame
  // As GameRun's option: false removes room 0's title sequence before the first frame, once its
  // Create has booted the game; true leaves the title to run.
  bool title = false;
};
[[noreturn]] void RunKvrunInProcess(const KvrunRun& run);

}  // namespace game_test
