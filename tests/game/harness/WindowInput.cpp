/*
 * Lets a test act on the game through its real window. A button found among the live instances
 * yields a room point, which is turned into window coordinates before a message is sent there. The
 * window's pixels can then be kept as evidence.
 */
#include "tests/game/harness/WindowInput.h"

#include <string>

#include "host/window/HostWindow.h"
#include "host/window/WindowMessages.h"
#include "runtime/Win32/Window.h"
#include "tests/game/harness/KvrunInProcess.h"
#include "tests/game/setup/SetupTestSupport.h"
#include "tests/support/TestPng.h"

namespace game_test {

bool WindowButtonAt(const char* caption, int32_t* x, int32_t* y) {
  constexpr int32_t kObjBtn = 84;
  const int32_t count = CallBuiltin("instance_number", {kObjBtn}).Int();
  for (int32_t i = 0; i < count; ++i) {
    const ksl::Value b = CallBuiltin("instance_find", {kObjBtn, i});
    const auto get = [&](const char* name) { return CallBuiltin("variable_instance_get", {b, name}); };
    if (!get("visible").Truth() || !get("active").Truth()) continue;
    // Matches from position 0 only, so "Play" finds "Play again" but not "Replay".
    if (std::string(get("text").Text()).rfind(caption, 0) != 0) continue;
    *x = (get("bbox_left").Int() + get("bbox_right").Int()) / 2;
    *y = (get("bbox_top").Int() + get("bbox_bottom").Int()) / 2;
    return true;
  }
  return false;
}

void SendAtRoomPoint(uint32_t message, int32_t rx, int32_t ry, uint64_t held) {
  int32_t x = 0, y = 0;
  if (WindowPointShowing(rx, ry, &x, &y)) host::SendWindowMessage(g_GameWindow.handle, message, held, host::PackPoint(x, y));
}

playthrough::Picture KeepWindow(const std::filesystem::path& folder, const char* name) {
  playthrough::Picture shot;
  shot.name = name;
  shot.rgba = ReadWindowPixels();
  WindowClientSize(&shot.width, &shot.height);
  // The size is already filled in here, but an unreadable window leaves no folder and no file
  // behind.
  if (shot.rgba.empty()) return shot;
  std::filesystem::create_directories(folder);
  test_png::Write(folder / (std::string(name) + ".png"), shot.width, shot.height, shot.rgba);
  return shot;
}

}  // namespace game_test
