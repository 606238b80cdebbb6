#include "runtime/Platform/TextArena.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Copies stay whole and apart across many blocks, a text too long to share a block among them;
// after a reset the arena hands out copies again.
TEST(TextArenaTest, CopiesKeepTheirTextAcrossBlocksAndAReset) {
  TextArena arena;
  for (int round = 0; round < 2; ++round) {
    std::vector<std::pair<std::string, const char*>> made;
    for (int i = 0; i < 60000; ++i) {
      std::string text = "name" + std::to_string(round) + "_" + std::to_string(i);
      if (i == 30000) text = std::string(100000, 'L');
      if (i == 30001) text.clear();
      made.emplace_back(text, arena.Copy(text.c_str()));
    }
    for (const auto& [text, copy] : made) ASSERT_EQ(text, copy);
    arena.Reset();
  }
}

}  // namespace
