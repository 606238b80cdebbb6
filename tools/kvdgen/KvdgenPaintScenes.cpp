// Larger pictures: map tiles whose patterns repeat every 24 pixels (so neighbouring tiles join),
// town houses with their names, zone backdrops as layered gradients, and the plain shape of a
// sprite that belongs to no family.
#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "tools/kvdgen/KvdgenImage.h"
#include "tools/kvdgen/KvdgenPaint.h"

namespace kvdgen {
namespace {

constexpr float kPi = 3.14159265f;
constexpr int32_t kTile = 24;  // the map's tile size: every pattern repeats on it

uint32_t Hash(const std::string& text) {
  uint32_t h = 2166136261u;  // FNV-1a
  for (unsigned char ch : text) h = (h ^ ch) * 16777619u;
  return h;
}

// The sky, middle and ground colours of a zone's backdrop.
struct Zone {
  const char* name;
  Colour sky, middle, ground;
};
constexpr Zone kZones[] = {
    {"caves", {40, 36, 48}, {92, 78, 70}, {58, 48, 44}},
    {"oasis", {120, 190, 220}, {220, 190, 120}, {150, 120, 70}},
    {"lava", {50, 16, 20}, {160, 50, 20}, {70, 24, 20}},
    {"mineral", {40, 30, 70}, {120, 90, 170}, {60, 50, 90}},
    {"crypts", {30, 40, 40}, {90, 110, 100}, {45, 55, 50}},
    {"corruption", {30, 0, 30}, {140, 30, 140}, {50, 10, 50}},
    {"town", {110, 170, 230}, {120, 170, 90}, {80, 110, 60}},
};

const Zone& ZoneOf(const std::string& label, int32_t number) {
  for (const Zone& z : kZones) {
    if (label == z.name) return z;
  }
  return kZones[std::clamp(number, 0, 5)];
}

// The ground of a tile sprite at pixel (x, y) of the sheet (periodic in the tile size).
Colour TileGround(const std::string& kind, int32_t x, int32_t y, int32_t frame) {
  if (kind == "water") return GroundAt(Ground::Waves, {40, 90, 170}, {120, 180, 235}, x, y, frame);
  if (kind == "lava") return GroundAt(Ground::Lava, {230, 90, 20}, {255, 200, 60}, x, y, frame);
  if (kind == "bridge") return GroundAt(Ground::Planks, {140, 95, 55}, {170, 120, 70}, x, y, frame);
  if (kind == "wall") return GroundAt(Ground::Bricks, {110, 100, 105}, {50, 45, 50}, x, y, frame);
  return GroundAt(Ground::Slabs, {120, 112, 100}, {104, 96, 86}, x, y, frame);
}

}  // namespace

void PaintTiles(Canvas& c, const Picture& p, const SpriteSlot& slot, FrameAt f) {
  const std::string kind = slot.label.empty() ? p.subject : slot.label;
  for (int32_t y = 0; y < c.Height(); ++y) {
    for (int32_t x = 0; x < c.Width(); ++x) {
      // A sheet of several tile kinds (24 x 24 pieces) takes its kind by column: floor, wall,
      // water, lava, bridge in turn, unless the set names one kind.
      std::string k = kind;
      if (k == "tiles") {
        static const char* const kKinds[] = {"floor", "wall", "water", "lava", "bridge"};
        k = kKinds[(x / kTile) % 5];
      }
      c.Put(x, y, TileGround(k, x, y, f.index));
    }
  }
}

void PaintHouse(Canvas& c, const SpriteSlot& slot, FrameAt f) {
  // Frames: plain, hovered, corrupted, corrupted and hovered, greyed; with named frames, one
  // building a frame under its name.
  const bool named = !slot.frameLabels.empty();
  const bool hovered = !named && (f.index == 1 || f.index == 3), corrupted = !named && (f.index == 2 || f.index == 3);
  Colour wall{190, 160, 120}, roof{160, 60, 50};
  if (corrupted) wall = Mix(wall, {120, 40, 130}, 0.6f), roof = Mix(roof, {80, 20, 90}, 0.6f);
  if (!named && f.index >= 4) wall = {140, 140, 140}, roof = {100, 100, 100};
  if (hovered) wall = Mix(wall, {255, 255, 255}, 0.3f), roof = Mix(roof, {255, 255, 255}, 0.3f);
  const int32_t w = c.Width(), h = c.Height();
  const int32_t eaves = h * 2 / 5;
  for (int32_t y = 0; y < eaves; ++y) {  // the roof, a triangle over the whole width
    const int32_t half = w / 2 * (y + 1) / eaves;
    c.Fill(w / 2 - half, y, 2 * half, 1, roof);
  }
  c.Fill(w / 10, eaves, w - w / 5, h - eaves, wall);
  c.Frame(w / 10, eaves, w - w / 5, h - eaves, {40, 30, 30});
  const int32_t doorTop = h - h / 4;
  c.Fill(w / 2 - w / 10, doorTop, w / 5, h / 4, {80, 50, 30});  // the door
  const std::string name = named ? slot.frameLabels[size_t(f.index) % slot.frameLabels.size()]
                           : slot.label.empty() ? "house" : slot.label;
  // The name stands over the door, low on the wall: the town's quest sign bobs over the upper
  // wall and the roof (the inn's beside its eaves). A house whose wall the signs cross (the
  // elevator's own sign under its eaves, the talk button's over its door) names itself small in
  // its gable, where the roof is wide enough for the word.
  if (slot.labelAt == "gable") {
    c.CentredText(w / 2, eaves / 3, name, 1, {255, 255, 255}, true);
    return;
  }
  const int32_t scale = w >= 96 ? 2 : 1;
  constexpr int32_t kGlyphRows = 5;
  const int32_t labelTop = std::max(eaves + 2, doorTop - kGlyphRows * scale - 3);
  c.CentredText(w / 2, labelTop, name, scale, {255, 255, 255}, true);
}

// The title's town scene: nine layers that descend and part as the film pans, so each ridge sits
// at a row that stays on the screen through the pan: layer 2's under its decorations, layer 3's
// under the walking figures; the layers drawn at a quarter alpha (4, 6, 7, a haze that drifts
// sideways) stay clear. -1: a clear layer.
int32_t IntroTownRidge(int32_t layer) {
  static constexpr int32_t kRows[] = {0, 125, 150, 225, -1, 300, -1, -1, 90};
  return kRows[std::clamp(layer, 0, 8)];
}

// The final gate's box in the finale's back layer (176 x 128 at (232, 147)), the stone rim of the
// gateway round its arch, and whether a point of the box (its own coordinates) lies in the arch's
// opening, `grow` times as wide and as high.
namespace {
constexpr int32_t kGateLeft = 232, kGateTop = 147, kGateWidth = 176, kGateHeight = 128, kGateRim = 8;
bool InTheArch(float x, float y, float grow) {
  const float rx = (float(kGateWidth) / 2.0f - float(kGateRim)) * grow;
  const float ry = (float(kGateHeight) / 2.0f - float(kGateRim)) * grow;
  const float u = (x - float(kGateWidth) / 2.0f) / rx, v = (y - float(kGateHeight / 2)) / ry;
  return std::fabs(u) <= 1.0f && (v >= 0 || u * u + v * v <= 1.0f);
}
}  // namespace

// The finale's back layer: a stone gateway whose arch is open where the final gate stands behind
// it; before the gate comes, the land beyond shows through the arch.
void PaintGateway(Canvas& c, const Zone& z) {
  constexpr int32_t kLeft = kGateLeft, kTop = kGateTop, kWidth = kGateWidth, kHeight = kGateHeight, kRim = kGateRim;
  const float cx = float(kLeft) + float(kWidth) / 2.0f, springY = float(kTop + kHeight / 2);
  const float rx = float(kWidth) / 2.0f - float(kRim), ry = float(kHeight) / 2.0f - float(kRim);
  const Colour stone = Mix(z.ground, {150, 140, 130}, 0.5f), joint = Mix(stone, {0, 0, 0}, 0.45f);
  for (int32_t y = kTop - kRim; y < kTop + kHeight; ++y) {
    for (int32_t x = kLeft - kRim; x < kLeft + kWidth + kRim; ++x) {
      const float u = (float(x) + 0.5f - cx) / rx, v = (float(y) + 0.5f - springY) / ry;
      const float ur = (float(x) + 0.5f - cx) / (rx + 2 * kRim), vr = (float(y) + 0.5f - springY) / (ry + 2 * kRim);
      const bool below = float(y) >= springY;
      const bool open = std::fabs(u) <= 1.0f && (below || u * u + v * v <= 1.0f);
      const bool rim = std::fabs(ur) <= 1.0f && (below || ur * ur + vr * vr <= 1.0f);
      if (open) {
        c.Put(x, y, {0, 0, 0}, 0);
      } else if (rim) {
        // Stone blocks: courses of 8 rows, their joints staggered course by course.
        const int32_t course = (y - kTop) / 8;
        const bool seam = (y - kTop) % 8 == 0 || (x + (course % 2) * 6) % 12 == 0;
        c.Put(x, y, seam ? joint : stone);
      }
    }
  }
}

// The final gate, standing in the gateway's arch: two iron-bound leaves of dark planks shut by a
// great padlock on their meeting line, high in the arch where the hills in front leave it in
// view. While it idles (frames 0 to 18) the lock's glow breathes; on the opening (19) the shackle
// lifts and light shows between the leaves; open (20 on) the leaves stand back at the arch's sides
// and light fills it, shimmering frame by frame.
void PaintGate(Canvas& c, FrameAt f) {
  constexpr Colour kWood{78, 54, 40}, kSeam{40, 28, 22}, kIron{70, 72, 84}, kRivet{150, 150, 165}, kGold{230, 180, 60};
  constexpr Colour kLight{255, 244, 200};
  const float mid = float(kGateWidth) / 2.0f;
  const bool opening = f.index == 19, open = f.index >= 20;
  const float gap = open ? mid : opening ? 5.0f : 0.0f;           // the half-width the leaves leave
  const float leaf = open ? 14.0f : mid;                           // a leaf's width as it is seen
  for (int32_t y = 0; y < kGateHeight; ++y) {
    for (int32_t x = 0; x < kGateWidth; ++x) {
      const float px = float(x) + 0.5f, py = float(y) + 0.5f;
      if (!InTheArch(px, py, 1.04f)) continue;
      const float d = std::fabs(px - mid);  // from the meeting line
      if (d < gap && !(open && d > mid - leaf)) {
        // The light beyond: brightest in the middle, a shimmer running up it when open.
        const float shimmer = open ? 0.15f * std::sin(py * 0.25f - float(f.index) * 1.7f) : 0.0f;
        c.Put(x, y, Mix({200, 150, 90}, kLight, std::clamp(1.0f - d / mid * 0.7f + shimmer, 0.0f, 1.0f)));
        continue;
      }
      // A leaf: its planks run upward, iron bands cross it with their rivets.
      const float across = open ? (mid - d) / leaf : (d - gap) / std::max(1.0f, mid - gap);  // 0 at the meeting line
      const int32_t plank = int32_t(across * (open ? 2.0f : 8.0f));
      const bool seam = int32_t(across * (open ? 2.0f : 8.0f) * 10.0f) % 10 == 0;
      Colour colour = seam ? kSeam : Mix(kWood, kSeam, float(plank % 2) * 0.2f);
      for (const int32_t band : {52, 82, 110}) {
        if (y >= band && y < band + 5) colour = (y == band || y == band + 4) ? kSeam : kIron;
        if (y == band + 2 && x % 12 == 6) colour = kRivet;
      }
      if (open) colour = Mix(colour, kSeam, 0.35f);  // a leaf turned away from the light
      c.Put(x, y, colour);
    }
  }
  // The arch's iron rim, and the meeting line of the shut leaves.
  for (int32_t y = 0; y < kGateHeight; ++y) {
    for (int32_t x = 0; x < kGateWidth; ++x) {
      const float px = float(x) + 0.5f, py = float(y) + 0.5f;
      if (InTheArch(px, py, 1.04f) && !InTheArch(px, py, 0.985f)) c.Put(x, y, kIron);
    }
  }
  if (open) return;
  if (!opening) c.Fill(int32_t(mid) - 1, 8, 2, kGateHeight - 8, kSeam);
  // The padlock: its glow breathing over the idle loop, its shackle lifting on the opening.
  const float lx = mid, ly = 26;  // high, where the hills in front leave it in view
  const float breath = 0.5f + 0.5f * std::sin(2.0f * kPi * float(f.index) / 19.0f);
  const Colour glow = Mix({150, 60, 170}, {255, 200, 90}, opening ? 1.0f : breath);
  c.Disc(lx, ly + 2, 17 + 3 * breath, Mix(glow, kWood, 0.55f));
  c.Disc(lx, ly + 2, 14, Mix(glow, kWood, 0.25f));
  const float lift = opening ? 6.0f : 0.0f;
  for (const auto& [thickness, colour] : {std::pair{5.0f, kSeam}, std::pair{3.0f, kRivet}}) {
    for (const float side : {-1.0f, 1.0f}) c.Line(lx + side * 6, ly - 2 - lift, lx + side * 6, ly - 10 - lift, thickness, colour);
    c.Line(lx - 6, ly - 10 - lift, lx + 6, ly - 10 - lift, thickness, colour);
  }
  c.RoundBox(int32_t(lx) - 10, int32_t(ly) - 3, 20, 17, 3, kSeam);
  c.RoundBox(int32_t(lx) - 9, int32_t(ly) - 2, 18, 15, 3, kGold);
  c.Disc(lx, ly + 3, 2.5f, kSeam);
  c.Fill(int32_t(lx) - 1, int32_t(ly) + 4, 2, 6, kSeam);
}

void PaintBackdrop(Canvas& c, const Picture& p, const SpriteSlot& slot, FrameAt f) {
  const bool introTown = slot.label == "intro town";
  const Zone& z = ZoneOf(introTown ? "town" : slot.label, p.value);
  const int32_t w = c.Width(), h = c.Height();
  if (introTown && f.index > 0 && IntroTownRidge(f.index) < 0) return;
  // A strip of several frames is a set of layers from far (frame 0, the sky) to near: each layer
  // a band of hills, transparent above its ridge, so that the layers stack into one scene.
  const bool layered = f.count > 1 || h <= 64;
  if (!layered || f.index == 0) c.Gradient(z.sky, introTown ? Mix(z.sky, {255, 255, 255}, 0.5f) : z.middle);
  const int32_t bands = layered ? 1 : 3;
  for (int32_t b = 0; b < bands; ++b) {
    const int32_t layer = layered ? f.index : b + 1;
    const float depth = float(layer) / float(std::max(1, layered ? f.count : 4));
    const Colour ground = Mix(z.middle, z.ground, std::min(1.0f, depth + 0.2f));
    // Frames past the fifth (glow masks, the title scene's nearest layers) stand in the middle
    // again rather than below the frame.
    // The near layers 3 and 4, which a fight draws over its combatants, keep low and flat below
    // the feet line (the screen's row 215, the frame's 305 as the scene is drawn from y -90).
    const bool front = layered && !introTown && h > 64 && (layer == 3 || layer == 4);
    const float step = front ? (layer == 3 ? 0.885f : 0.95f) : layer < 5 ? 0.45f + 0.12f * float(layer) : 0.55f + 0.1f * float(layer - 5);
    const float swing = front ? 0.2f : 1.0f;
    const float base = introTown ? float(IntroTownRidge(layer)) : float(h) * (layered && h <= 64 ? 0.4f : step);
    const float phase = float(Hash(z.name) % 100) / 100.0f + float(layer);
    for (int32_t x = 0; x < w; ++x) {
      // Hills that repeat over the width, so that a backdrop tiled side by side joins.
      const float u = float(x) / float(w);
      const float ridge = base + swing * (float(h) * 0.06f * std::sin(2 * kPi * (u * 2 + phase)) +
                                          float(h) * 0.03f * std::sin(2 * kPi * (u * 5 + phase * 2)));
      for (int32_t y = std::max(0, int32_t(ridge)); y < h; ++y) c.Put(x, y, Mix(ground, z.ground, float(y) / float(h) * 0.5f));
    }
  }
  if (layered && f.index == 0 && slot.label == "finale") PaintGateway(c, z);
}

void PaintPlain(Canvas& c, const SpriteSlot& slot, FrameAt f) {
  // The shape and colour of the kind word, the frame number on it: a box, disc, diamond or
  // triangle; outside it a darker ground (or, where the mask is the picture, nothing).
  const uint32_t hash = Hash(SpriteKind(slot.name));
  const Colour colour = Hsl(float(hash % 360), 1.0f, 0.5f);
  const Colour bright = Mix(colour, {255, 255, 255}, 0.25f);
  const Colour shade = Mix(colour, {0, 0, 0}, 0.67f);
  int32_t shape = int32_t(hash / 360 % 4);
  if (slot.pixelMask && shape == 0) shape = 1;  // so the mask has an outline to take
  const int32_t w = c.Width(), h = c.Height();
  for (int32_t y = 0; y < h; ++y) {
    for (int32_t x = 0; x < w; ++x) {
      const float u = (float(x) + 0.5f) / float(w) * 2.0f - 1.0f, v = (float(y) + 0.5f) / float(h) * 2.0f - 1.0f;
      const bool inside = shape == 0 ? true
                          : shape == 1 ? u * u + v * v <= 1.0f
                          : shape == 2 ? std::fabs(u) + std::fabs(v) <= 1.0f
                                       : std::fabs(u) <= (v + 1.0f) * 0.5f;
      const bool edge = x == 0 || y == 0 || x == w - 1 || y == h - 1;
      if (inside) {
        c.Put(x, y, bright);
      } else if (!slot.pixelMask) {
        c.Put(x, y, edge ? bright : shade);
      }
    }
  }
  const std::string number = std::to_string(f.index);
  const int32_t cells = Canvas::TextWidth(number, 1);
  if (w < cells + 2 || h < 7) return;  // too small to read: the shape alone
  const int32_t scale = std::max(1, std::min((w - 2) / (cells + 2), (h - 2) / 7));
  c.Text((w - Canvas::TextWidth(number, scale)) / 2, (h - 5 * scale) / 2, number, scale, {255, 255, 255}, true);
}

}  // namespace kvdgen
