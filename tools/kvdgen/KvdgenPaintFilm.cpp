// The title film's panels, each a scene of its lines: the town above the gold of the deep, heroes
// going down the shaft, few coming back, the corruption coming and creeping up from the deep; and
// the film's tiled overlay, a strip of the scene's nearest ground. A panel is wider than the
// screen (the film pans across it), its horizon at the row where the film draws its glow.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "tools/kvdgen/KvdgenFigureProgram.h"
#include "tools/kvdgen/KvdgenPaint.h"

namespace kvdgen {
namespace {

constexpr float kPi = 3.14159265f;
constexpr Colour kInk{20, 16, 24}, kGold{245, 200, 60}, kGlint{255, 250, 210};
constexpr int32_t kSurface = 96;   // the town's ground line on the first panel
constexpr int32_t kHorizon = 174;  // the deep's floor line, where the film glows

uint32_t Noise(int32_t x, int32_t y) {
  uint32_t h = uint32_t(x) * 374761393u + uint32_t(y) * 668265263u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return h ^ (h >> 16);
}

// Rock in layers from `top` down, darker with depth, with specks; `tint` the zone's colour.
void Rock(Canvas& c, int32_t top, Colour tint) {
  for (int32_t y = std::max(0, top); y < c.Height(); ++y) {
    const float depth = float(y - top) / float(std::max(1, c.Height() - top));
    const Colour band = Mix(tint, kInk, 0.25f + 0.55f * depth + (((y - top) / 14) % 2) * 0.06f);
    for (int32_t x = 0; x < c.Width(); ++x) c.Put(x, y, Noise(x, y) % 53 == 0 ? Mix(band, {255, 255, 255}, 0.15f) : band);
  }
}

// A heap of gold: coins piled in an ellipse, gems among them, glints over it.
void Gold(Canvas& c, float cx, float cy, float rx, float ry, int32_t glints, uint32_t seed) {
  c.Ellipse(cx, cy, rx + 1, ry + 1, 0, kInk);
  c.Ellipse(cx, cy, rx, ry, 0, {190, 140, 30});
  c.Ellipse(cx - rx * 0.15f, cy - ry * 0.2f, rx * 0.8f, ry * 0.7f, 0, kGold);
  for (int32_t k = 0; k < glints; ++k) {
    const uint32_t n = Noise(int32_t(seed) + k, k * 7);
    const float gx = cx + (float(n % 200) / 100.0f - 1) * rx * 0.8f, gy = cy - float(n / 200 % 100) / 100.0f * ry * 0.8f;
    if (n % 5 == 0) {
      c.Disc(gx, gy, 1.6f, n % 2 ? Colour{220, 50, 70} : Colour{80, 200, 230});  // a gem
    } else {
      c.Fill(int32_t(gx) - 2, int32_t(gy), 5, 1, kGlint);  // a glint's star
      c.Fill(int32_t(gx), int32_t(gy) - 2, 1, 5, kGlint);
    }
  }
}

// A house of the town above: walls, a roof, a lit window.
void TownHouse(Canvas& c, int32_t x, int32_t ground, int32_t w, int32_t h, Colour wall, Colour roof) {
  c.Fill(x - 1, ground - h - 1, w + 2, h + 1, kInk);
  c.Fill(x, ground - h, w, h, wall);
  for (int32_t y = 0; y < h / 2 + 2; ++y) {
    const int32_t half = (w / 2 + 3) * (y + 1) / (h / 2 + 2);
    c.Fill(x + w / 2 - half - 1, ground - h - h / 2 - 2 + y, 2 * half + 2, 1, y == 0 ? kInk : roof);
  }
  c.Fill(x + w / 4, ground - h + h / 4, std::max(2, w / 4), std::max(2, h / 4), {255, 210, 110});
  c.Fill(x + w * 3 / 5, ground - h / 2, std::max(2, w / 5), h / 2, {80, 55, 35});
}

// A figure of the story, small, standing on (x, feet).
void Figure(Canvas& c, const char* who, const char* motion, float progress, float x, float feet, float unit, bool right) {
  DrawCharacter(c, BuildOf(who), StanceOf(motion, progress, 1), {x, feet, unit, right, false});
}

// Corruption: violet veins branching up from the bottom between columns x0 and x1, brighter at
// their roots, and crystals.
void Corruption(Canvas& c, float reach, uint32_t seed, int32_t x0, int32_t x1) {
  const int32_t h = c.Height(), span = std::max(1, x1 - x0);
  for (int32_t k = 0; k < 14 * span / 706 + 3; ++k) {
    const uint32_t n = Noise(int32_t(seed) + k * 31, k);
    float x = float(x0 + int32_t(n % uint32_t(span))), y = float(h);
    const float top = float(h) - reach * (0.55f + float(n / 7 % 45) / 100.0f);
    float dx = (float(n / 3 % 100) / 100.0f - 0.5f) * 1.2f;
    while (y > top) {
      const float t = (float(h) - y) / std::max(1.0f, float(h) - top);
      const float thick = 4.5f * (1 - t) + 1;
      c.Line(x, y, x + dx * 4, y - 4, thick + 2, {60, 10, 70});
      c.Line(x, y, x + dx * 4, y - 4, thick, Mix({230, 90, 255}, {120, 30, 150}, t));
      x += dx * 4, y -= 4;
      dx += (float(Noise(int32_t(x), int32_t(y)) % 100) / 100.0f - 0.5f) * 0.5f;
      dx = std::clamp(dx, -1.2f, 1.2f);
    }
    c.Disc(x, y, 2, {250, 180, 255});
  }
  for (int32_t k = 0; k < 10; ++k) {  // crystals grown on the floor
    const uint32_t n = Noise(int32_t(seed) + k * 13, 77);
    if (k >= 10 * span / 706 + 2) break;
    const float x = float(x0 + int32_t(n % uint32_t(span))), y = float(h) - float(n / 11 % 40) - 4;
    const float s = 4 + float(n % 5);
    for (int32_t pass = 0; pass < 2; ++pass) {
      const float g = pass == 0 ? 1.5f : 0;
      for (int32_t row = 0; row < int32_t(s * 2.5f); ++row) {
        const float half = (s + g) * (1 - float(row) / (s * 2.5f));
        c.Fill(int32_t(x - half), int32_t(y) - row, int32_t(2 * half) + 1, 1, pass == 0 ? Colour{60, 10, 70} : Colour{220, 120, 250});
      }
    }
  }
}

// The shaft from the town's elevator down to the deep: a dark well with its rails and cable.
void Shaft(Canvas& c, int32_t x, int32_t top, int32_t bottom, int32_t w) {
  c.Fill(x - 2, top, w + 4, bottom - top, kInk);
  c.Fill(x, top, w, bottom - top, {14, 12, 18});
  c.Fill(x + 2, top, 1, bottom - top, {110, 110, 120});
  c.Fill(x + w - 3, top, 1, bottom - top, {110, 110, 120});
  c.Fill(x + w / 2, top, 1, bottom - top, {180, 180, 190});
}

// 0: "Gold and glory lay below." The town on the surface, the shaft going down from its
// elevator, and the deep's caverns glittering with gold beneath.
void GoldBelow(Canvas& c) {
  const int32_t w = c.Width();
  for (int32_t y = 0; y < kSurface; ++y) c.Fill(0, y, w, 1, Mix({90, 150, 220}, {200, 220, 240}, float(y) / kSurface));
  Rock(c, kSurface, {130, 100, 80});
  c.Fill(0, kSurface - 3, w, 3, {90, 140, 70});  // the grass of the surface
  static constexpr struct {
    int32_t x, w, h;
    Colour wall, roof;
  } kHouses[] = {{30, 34, 22, {200, 180, 140}, {170, 60, 45}},  {80, 26, 18, {176, 180, 192}, {120, 124, 140}},
                 {118, 40, 26, {232, 214, 180}, {150, 50, 40}}, {176, 28, 20, {96, 84, 62}, {110, 70, 120}},
                 {214, 36, 22, {196, 150, 96}, {74, 120, 160}}, {262, 30, 24, {140, 100, 86}, {70, 66, 74}}};
  for (const auto& house : kHouses) TownHouse(c, house.x, kSurface - 3, house.w, house.h, house.wall, house.roof);
  // The elevator's tower over the shaft.
  const int32_t sx = 320, sw = 22;
  c.Fill(sx - 4, kSurface - 40, sw + 8, 37, kInk);
  c.Fill(sx - 2, kSurface - 38, sw + 4, 35, {90, 96, 106});
  c.Disc(float(sx + sw / 2), float(kSurface - 42), 6, kInk);
  c.Disc(float(sx + sw / 2), float(kSurface - 42), 4, {150, 150, 160});
  Shaft(c, sx, kSurface - 3, 200, sw);
  // Heroes going down: the cage halfway down the shaft with two of them in it.
  c.Fill(sx + 1, 140, sw - 2, 30, {40, 36, 44});
  c.Frame(sx + 1, 140, sw - 2, 30, {210, 170, 70});
  Figure(c, "fleet", "idle", 0.2f, float(sx + 7), 169, 0.5f, true);
  Figure(c, "artemis", "idle", 0.6f, float(sx + 15), 169, 0.5f, true);
  // The deep's cavern and its hoard, across the right of the panel.
  c.Ellipse(520, 215, 230, 70, 0, {30, 22, 26});
  c.Ellipse(520, 225, 215, 55, 0, {48, 36, 36});
  c.Fill(sx, 196, 120, 8, {30, 22, 26});
  const float heaps[][3] = {{420, 240, 40}, {500, 250, 55}, {600, 238, 45}, {660, 252, 30}, {370, 252, 26}};
  uint32_t seed = 5;
  for (const auto& heap : heaps) Gold(c, heap[0], heap[1], heap[2], heap[2] * 0.45f, 9, seed += 17);
  // A chest open on the hoard, and a crown on the heap.
  c.Fill(482, 218, 26, 14, kInk);
  c.Fill(483, 219, 24, 12, {140, 90, 45});
  c.Fill(483, 214, 24, 5, {110, 70, 35});
  c.Fill(486, 217, 18, 3, kGold);
  for (int32_t k = -1; k <= 1; ++k) c.Line(600.0f + float(k) * 6, 222, 600.0f + float(k) * 6, k == 0 ? 212.0f : 215.0f, 2.5f, kGold);
  c.Fill(592, 221, 17, 4, kGold);
}

// 1: "Many heroes went down." The shaft's foot opening on a cave; a file of heroes with their
// torches going down the slope into the dark.
void HeroesWentDown(Canvas& c) {
  const int32_t w = c.Width(), h = c.Height();
  c.Fill(0, 0, w, h, {26, 20, 26});
  for (int32_t y = 0; y < h; ++y) {  // the cave's rock walls, the dark of its mouth in the middle
    for (int32_t x = 0; x < w; ++x) {
      const float u = (float(x) - float(w) * 0.55f) / (float(w) * 0.5f), v = (float(y) - 120) / 140;
      if (u * u + v * v > 1) c.Put(x, y, Mix({70, 58, 56}, kInk, 0.2f + float(Noise(x / 3, y / 3) % 30) / 100.0f));
    }
  }
  // The slope: from the top left down to the floor at the horizon on the right.
  for (int32_t x = 0; x < w; ++x) {
    const float ground = std::min(float(kHorizon), 100 + float(x) * 0.22f);
    for (int32_t y = int32_t(ground); y < h; ++y) c.Put(x, y, Mix({96, 80, 70}, kInk, 0.3f + float(y - int32_t(ground)) / 200.0f));
    c.Put(x, int32_t(ground), {140, 120, 100});
  }
  // The heroes, each with a torch's glow round it, going down.
  static constexpr struct {
    const char* who;
    float x;
  } kFile[] = {{"fleet", 90}, {"artemis", 170}, {"hamir", 250}, {"slade", 330}, {"fleet", 420}, {"hamir", 500}};
  for (const auto& hero : kFile) {
    const float feet = std::min(float(kHorizon), 100 + hero.x * 0.22f);
    c.Disc(hero.x + 6, feet - 22, 20, {60, 44, 36});
    c.Disc(hero.x + 6, feet - 22, 13, {86, 64, 46});
  }
  float progress = 0;
  for (const auto& hero : kFile) {
    const float feet = std::min(float(kHorizon), 100 + hero.x * 0.22f);
    Figure(c, hero.who, "chibi", progress += 0.17f, hero.x, feet, 0.7f, true);
    c.Line(hero.x + 9, feet - 20, hero.x + 11, feet - 32, 1.5f, {110, 80, 50});  // the torch
    c.Disc(hero.x + 11, feet - 34, 2.5f, {255, 170, 50});
    c.Disc(hero.x + 11, feet - 35, 1.2f, {255, 240, 170});
  }
  Gold(c, 640, float(kHorizon) + 4, 40, 12, 8, 91);  // the glitter far down the cave
}

// 2: "Few came back." The shaft's foot again, empty but for one hero climbing back out, hurt,
// past the fallen gear of the others.
void FewCameBack(Canvas& c) {
  const int32_t w = c.Width(), h = c.Height();
  Rock(c, 0, {80, 66, 62});
  c.Ellipse(float(w) / 2, 150, 300, 110, 0, {30, 24, 28});
  c.Fill(0, kHorizon, w, h - kHorizon, {58, 48, 46});
  c.Fill(0, kHorizon, w, 2, {110, 94, 84});
  Shaft(c, 470, 0, kHorizon - 40, 30);
  c.Fill(460, kHorizon - 40, 50, 40, {14, 12, 18});  // the lift's landing, its light far up
  c.Fill(483, 0, 6, 12, {255, 240, 190});
  for (const float x : {120.0f, 230.0f, 330.0f, 600.0f}) {  // the gear left behind: a shield, a sword, a helmet
    c.Ellipse(x, float(kHorizon) + 6, 7, 3, 0.2f, {150, 150, 160});
    c.Line(x + 10, float(kHorizon) + 8, x + 26, float(kHorizon) + 2, 2, {200, 205, 215});
  }
  Figure(c, "slade", "hurt", 0.5f, 440, float(kHorizon), 0.8f, true);
  Corruption(c, 120, 61, 540, w);  // and on the right, the corruption coming
}

// 3: "Then the corruption came." The deep's hoard, and the violet rising through it.
void CorruptionCame(Canvas& c) {
  const int32_t w = c.Width(), h = c.Height();
  Rock(c, 0, {60, 44, 70});
  c.Ellipse(float(w) / 2, 160, 330, 120, 0, {26, 16, 32});
  c.Fill(0, kHorizon, w, h - kHorizon, {44, 30, 50});
  const float heaps[][3] = {{150, 200, 50}, {300, 210, 60}, {470, 205, 55}, {610, 212, 45}};
  uint32_t seed = 40;
  for (const auto& heap : heaps) Gold(c, heap[0], heap[1], heap[2], heap[2] * 0.4f, 6, seed += 11);
  Corruption(c, 150, 7, 0, w);
  // Eyes in the dark above the hoard.
  for (const float x : {220.0f, 420.0f, 560.0f}) {
    c.Disc(x, 110, 2.2f, kCorruptionGlow);
    c.Disc(x + 9, 110, 2.2f, kCorruptionGlow);
  }
}

// 2: "It crept up from the deep." The cut through the ground from the deep to the town: the
// corruption climbing it and the shaft toward the houses above (the film lays the town's own
// ground over the panel's top rows).
void CreptUp(Canvas& c) {
  const int32_t w = c.Width(), h = c.Height();
  for (int32_t y = 0; y < 60; ++y) c.Fill(0, y, w, 1, Mix({40, 30, 70}, {120, 80, 130}, float(y) / 60));
  Rock(c, 60, {90, 70, 80});
  c.Fill(0, 57, w, 3, {70, 100, 60});
  for (int32_t k = 0; k < 8; ++k) TownHouse(c, 40 + k * 80, 57, 30, 18, {150, 130, 140}, {100, 50, 90});
  Shaft(c, 340, 57, h, 24);
  Corruption(c, 230, 23, 0, w);
  // The shaft itself overrun, the violet climbing it to the houses.
  for (int32_t y = 70; y < h; y += 9) c.Line(343, float(y), 361, float(y) - 6, 2, kCorruptionGlow);
}




}  // namespace

// The film shows panels 0 to 2 under its lines: 0 the town above the dungeon, its gold below and
// heroes going down; 1 few coming back, the corruption coming; 2 its creeping up toward the town.
// 3 and 4 (drawn by no scene) the heroes' descent and the corrupted hoard.
void PaintFilm(Canvas& c, FrameAt f) {
  switch (f.index) {
    case 0: return GoldBelow(c);
    case 1: return FewCameBack(c);
    case 2: return CreptUp(c);
    case 3: return HeroesWentDown(c);
    default: return CorruptionCame(c);
  }
}

// The film's tiled overlay: frame 0 (over the first panels) the near rocks' edge in its top 26
// rows, frame 1 (over the corruption) the violet's creeping edge in its top 16; both repeat every
// 16 columns, so that the tiles join.
void PaintFilmOverlay(Canvas& c, FrameAt f) {
  const int32_t w = c.Width(), rows = f.index == 0 ? 26 : 16;
  for (int32_t x = 0; x < w; ++x) {
    const float u = float(x) / float(w);
    const float top = float(rows) * (0.55f + 0.08f * std::sin(2 * kPi * u) + 0.04f * std::sin(4 * kPi * u + 1));
    for (int32_t y = int32_t(top); y < rows; ++y) {
      const Colour near = f.index == 0 ? Colour{34, 26, 28} : Colour{70, 20, 80};
      c.Put(x, y, y == int32_t(top) ? (f.index == 0 ? Colour{90, 76, 70} : kCorruptionGlow) : near);
    }
  }
}

}  // namespace kvdgen
