// What a played road leaves to compare with another play of it: each kept screen's frame (its
// name, the frame it came at, a hash of its pixels), the files of the save area byte for byte, the
// run's state read from its globals (only to check) and the frames it took.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "tests/game/harness/GameRun.h"
#include "tests/game/harness/ScriptedPlayer.h"
#include "tests/support/FileBytes.h"

namespace playthrough {

struct KeptScreen {
  std::string name;
  int32_t frame = 0;
  uint64_t hash = 0;
  bool operator==(const KeptScreen&) const = default;
};

struct PlayedRoad {
  std::vector<KeptScreen> screens;
  std::map<std::string, std::string> files;  // the save area's, by path inside it
  std::map<std::string, std::string> state;  // globals, as text
  int32_t frames = 0;
};

inline uint64_t PixelHash(const std::vector<uint8_t>& bytes) {
  uint64_t h = 14695981039346656037ull;  // FNV-1a
  const uint8_t* const end = bytes.data() + bytes.size();  // by pointer: a screen is half a megabyte
  for (const uint8_t* b = bytes.data(); b != end; ++b) h = (h ^ *b) * 1099511628211ull;
  return h;
}

// Every file under the folder by its path inside it, but those named `except`.
inline std::map<std::string, std::string> FilesOf(const std::filesystem::path& folder, const std::string& except = {}) {
  std::map<std::string, std::string> files;
  std::error_code ec;
  for (const auto& e : std::filesystem::recursive_directory_iterator(folder, ec)) {
    if (!e.is_regular_file() || e.path().filename() == except) continue;
    files[std::filesystem::relative(e.path(), folder).string()] = test_files::ReadFile(e.path());
  }
  return files;
}

// The run's state worth comparing: the purse, the story, the quest, the floor, the hero's cell,
// the floor's seed and the lesson.
inline std::map<std::string, std::string> StateOf(const game_test::GameRun& run) {
  std::map<std::string, std::string> state;
  for (const char* name : {"g_gold", "g_quest_progression", "g_current_quest", "g_dungeon_floor", "g_hero_x",
                           "g_hero_y", "g_current_seed", "g_tutorial_beaten", "g_tutorial_progression"}) {
    const ksl::Value v = run.Global(name);
    state[name] = std::to_string(v.Kind()) + ":" + v.Text() + ":" + std::to_string(v.Real());
  }
  return state;
}

inline PlayedRoad Played(const game_test::GameRun& run, const std::vector<Picture>& kept,
                         const std::filesystem::path& saveArea) {
  PlayedRoad played{.screens = {}, .files = FilesOf(saveArea), .state = StateOf(run), .frames = run.FrameCount()};
  for (const Picture& p : kept) played.screens.push_back({p.name, p.frame, PixelHash(p.rgba)});
  return played;
}

// A save with the slot's label, the date and minute it was saved ("filename", a text in the
// save's hex form: its type, its length, then the text), blanked: the one thing in it that is
// the machine's and not the game's.
inline std::string WithoutTheSaveDate(std::string bytes) {
  const std::string key = "66696C656E616D65";  // "filename"
  for (size_t at = bytes.find(key); at != std::string::npos; at = bytes.find(key, at + key.size())) {
    const size_t length = at + key.size() + 8;  // after the type
    if (length + 8 > bytes.size()) break;
    size_t n = 0;  // little-endian, in hex
    for (int i = 3; i >= 0; --i) n = n * 256 + std::stoul(bytes.substr(length + size_t(i) * 2, 2), nullptr, 16);
    const size_t text = length + 8;
    for (size_t i = text; i < std::min(bytes.size(), text + 2 * n); ++i) bytes[i] = '0';
  }
  return bytes;
}

// The save areas hold the same files, byte for byte but for the saves' dates.
inline void ExpectTheSameFiles(const std::map<std::string, std::string>& a, const std::map<std::string, std::string>& b) {
  ASSERT_FALSE(a.empty()) << "the save area holds the save";
  for (const auto& [name, bytes] : a) {
    const auto other = b.find(name);
    ASSERT_NE(other, b.end()) << name << " was not written the second time";
    EXPECT_TRUE(WithoutTheSaveDate(other->second) == WithoutTheSaveDate(bytes))
        << name << " differs (" << bytes.size() << " and " << other->second.size() << " bytes)";
  }
  EXPECT_EQ(a.size(), b.size());
}

}  // namespace playthrough
