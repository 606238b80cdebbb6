// What a window test's player has in a real window: the buttons found by their captions among
// the instances, window messages sent where the window shows a room point, and the window kept
// as a picture.
#pragma once
#include <cstdint>
#include <filesystem>

#include "tests/game/harness/ScriptedPlayer.h"

namespace game_test {

// The first visible, active button whose caption begins with `caption`; its box's middle in the
// room. False when there is none.
bool WindowButtonAt(const char* caption, int32_t* x, int32_t* y);

// The window message, at the window point that shows room point (rx, ry); nothing when none does.
void SendAtRoomPoint(uint32_t message, int32_t rx, int32_t ry, uint64_t held);

// The window as shown, kept as "<name>.png" in the folder; the picture (no pixels when the window
// cannot be read, and then no file).
playthrough::Picture KeepWindow(const std::filesystem::path& folder, const char* name);

}  // namespace game_test
