// The envelope text of a channel: one symbol a frame, its place in kAlphabet the level's half;
// "*" and a count symbol repeat the symbol before it for that many frames in all.
#pragma once
#include <cmath>
#include <cstdint>
#include <string_view>

namespace soundtest {

constexpr std::string_view kAlphabet = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz-_";

// A channel's reader: where it stands in the text, the frames its repeat still holds, and the
// symbol (as its place in kAlphabet) being repeated.
struct EnvelopeReader {
  double pos = 0;
  double hold = 0;
  double holdSymbol = 0;
};

// The place of the character in kAlphabet, -1 for one outside it or none.
inline int32_t SymbolAt(std::string_view text, double index) {
  if (index < 0 || index >= double(text.size())) return -1;
  const size_t at = kAlphabet.find(text[size_t(index)]);
  return at == std::string_view::npos ? -1 : int32_t(at);
}

// Reads one frame and returns its level (twice the symbol's place; -2 for none).
inline int32_t ReadFrame(std::string_view text, EnvelopeReader& r) {
  const double p = r.pos;
  auto charAt = [&](double i) { return i >= 0 && i < double(text.size()) ? text[size_t(i)] : '\0'; };
  int32_t symbol;
  if (r.hold > 0) {
    symbol = int32_t(r.holdSymbol);
    r.hold -= 1;
  } else if (charAt(p) == '*') {
    symbol = SymbolAt(text, p - 1);
    r.pos += 2;
    r.hold = (SymbolAt(text, p + 1) + 1) - 3;
    r.holdSymbol = symbol;
  } else {
    r.pos += 1;
    if (charAt(p - 1) == '*') {
      symbol = SymbolAt(text, p + 1);
      r.pos += 1;
    } else {
      symbol = SymbolAt(text, p);
    }
  }
  return 2 * symbol;
}

// A bar jumps up to a higher level at once and falls halfway to a lower one per frame.
inline double Smoothed(double bar, int32_t level) {
  return level >= bar ? double(level) : level + std::floor((bar - level) * 0.5);
}

}  // namespace soundtest
