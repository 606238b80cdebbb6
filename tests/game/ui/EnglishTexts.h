// The English text file as the game ships it, read line by line the way the game reads it.
#pragma once
#include <cstdint>
#include <fstream>
#include <map>
#include <string>

#include "game/ui/LocLine.h"
#include "tests/support/TestPaths.h"

namespace game_test {

inline std::map<int32_t, std::string> EnglishTexts() {
  std::map<int32_t, std::string> texts;
  std::ifstream in(test_paths::Source("data/LOC_EN.txt"));
  std::string line;
  while (std::getline(in, line)) {
    const loc::Line read = loc::ReadLine(line, false);
    if (read.kind == loc::Line::kText) texts[read.id] = read.text;
  }
  return texts;
}

}  // namespace game_test
