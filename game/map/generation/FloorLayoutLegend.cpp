// The characters of a layout file: the structure types of section 0 and the passages of
// section 1.
#include "game/map/generation/FloorLayout.h"

namespace floor_gen {

namespace {

struct TypeOf {
  char32_t c;
  int32_t type;
};
constexpr TypeOf kLegend[] = {
    {U'@', 31}, {U'T', 0},  {U'S', 1},  {U'W', 2},  {U'$', 3},  {U'B', 4},  {U'D', 5},  {U'k', 6},
    {U'w', 7},  {U'a', 8},  {U'm', 9},  {U'b', 10}, {U'l', 11}, {U'A', 12}, {U'M', 13}, {U'^', 14},
    {U'!', 15}, {U'*', 16}, {U'f', 18}, {U'%', 19}, {U'Ā', 20}, {U'Ĉ', 20}, {U'Ď', 20}, {U't', 21},
    {U's', 22}, {U'○', 23}, {U'◐', 23}, {U'●', 23}, {U'g', 24}, {U'C', 25}, {U'J', 27}, {U'?', 28},
    {U'c', 29}, {U'O', 35}, {U'd', 36},
};
// The enemies a layout places (the name lookup knows a few more, which make plain cells here).
constexpr char32_t kEnemies[] = {U'0', U'1', U'2', U'3', U'4', U'5', U'6', U'7', U'8',
                                 U'9', U'=', U'⓪', U'①', U'②', U'⑥', U'⑦', U'⑧'};

enum : int32_t { kEast = 1, kWest = 2, kSouth = 4, kNorth = 8 };
struct PassagesOf {
  char32_t c;
  int32_t bits;
};
constexpr PassagesOf kPassages[] = {
    {U'─', kEast | kWest},          {U'│', kSouth | kNorth},          {U'┐', kSouth | kWest},
    {U'└', kEast | kNorth},         {U'┘', kWest | kNorth},           {U'┌', kEast | kSouth},
    {U'┤', kSouth | kNorth | kWest}, {U'├', kEast | kSouth | kNorth}, {U'┴', kEast | kWest | kNorth},
    {U'┬', kEast | kWest | kSouth}, {U'┼', kEast | kSouth | kWest | kNorth},
};

}  // namespace

int32_t LayoutType(char32_t c) {
  for (const TypeOf& t : kLegend) {
    if (t.c == c) return t.type;
  }
  for (char32_t e : kEnemies) {
    if (e == c) return 30;
  }
  return -1;
}

int32_t PassageBits(char32_t c) {
  for (const PassagesOf& p : kPassages) {
    if (p.c == c) return p.bits;
  }
  return 0;
}

}  // namespace floor_gen
