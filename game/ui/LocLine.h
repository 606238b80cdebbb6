// One line of a localised text file ("LOC_<code>.txt"): `<id> = "<text>"`, with "//" comment
// lines, "\n" escapes and "@<id>" references to another entry. Reading a line needs no table; a
// reference is answered by the caller, which holds the texts read so far.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace loc {

constexpr int32_t kTextCount = 8100;   // ids 0..8099 can hold a text
constexpr int32_t kMaxTextLength = 2000;  // characters, after the "\n" escapes

struct Line {
  enum Kind { kIgnored, kBadId, kText, kReference };
  Kind kind = kIgnored;
  int32_t id = -1;        // kText, kReference: the entry the line sets
  int32_t reference = 0;  // kReference: the entry whose content it copies
  std::string text;       // kText: the text to store; kBadId: the id part as written
};

// Reads one line (without its line end). `japanese`: the Japanese spacing of the text engine's
// size tags and the removal of two symbols the Japanese fonts lack.
Line ReadLine(std::string_view line, bool japanese);

}  // namespace loc
