// The cue rows of the dialogue's tables: "line word args...; line word..." read one line's cues
// at a time, in the order they are written.
#pragma once
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace dialogue {

// A cursor over one row's text.
struct CueReader {
  const char* p;
  void Space() {
    while (*p == ' ') ++p;
  }
  double Number() {
    Space();
    char* end = nullptr;
    const double n = std::strtod(p, &end);
    p = end;
    return n;
  }
  // The next word of the line into `word`; false at the line's end.
  bool Word(char (&word)[12]) {
    Space();
    size_t n = 0;
    while (*p != '\0' && *p != ';' && *p != ' ' && n + 1 < sizeof word) word[n++] = *p++;
    word[n] = '\0';
    return n > 0;
  }
  // Past the rest of the line; false at the row's end.
  bool NextLine() {
    while (*p != '\0' && *p != ';') ++p;
    if (*p == '\0') return false;
    ++p;
    return true;
  }
  // Moves to the cues of the line; false when the row has none for it.
  bool FindLine(int32_t line) {
    do {
      if (int32_t(Number()) == line) return true;
    } while (NextLine());
    return false;
  }
};

inline bool CueIs(const char* a, const char* b) { return std::strcmp(a, b) == 0; }

}  // namespace dialogue
