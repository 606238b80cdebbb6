// What the whole-run text tests' Step events share: lay a text out in a font, draw it at (10,10)
// with the given text shader over a black clear, and write the colours at the points into
// "pixels.txt" in the save area.
#pragma once
#include <cstdint>

#include "runtime/Files/Code/KSL.h"

namespace game_test {

struct RunPoint {
  int32_t x, y;
};

// An element with the members a model reads, for the text in the font, white, at scale 1, with
// no height limit and the given wrap width.
ksl::Value RunElement(const char* text, const char* font, double wrapWidth = -1);

// Lays the text out and draws it at (10,10) with the shader into the current target, cleared to
// black first.
void DrawText(ksl::Context& ksl, const char* text, const char* font, int32_t shader);

void DrawTextAndReadBack(ksl::Context& ksl, const char* text, const char* font, int32_t shader, const RunPoint* points,
                         int32_t count);

}  // namespace game_test
