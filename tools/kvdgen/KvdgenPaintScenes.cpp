// Larger pictures: map tiles whose patterns repeat every 24 pixels (so neighbouring tiles join),
// town houses with their names, zone backdrops as layered gradients, and the plain shape of a
// sprite that belongs to no family.
#include <algorithm>
#include <cctype>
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

namespace {

// The trade a house's name tells: its walls, roof and sign.
enum class Trade { House, Inn, Bank, Witch, Shop, Smithy, Elevator, Bunker };

Trade TradeOf(const std::string& name) {
  std::string low;
  for (char ch : name) low += char(std::tolower(static_cast<unsigned char>(ch)));
  static const std::pair<const char*, Trade> kWords[] = {{"inn", Trade::Inn},         {"bank", Trade::Bank},   {"witch", Trade::Witch},
                                                         {"shop", Trade::Shop},       {"smith", Trade::Smithy}, {"elevator", Trade::Elevator},
                                                         {"bunker", Trade::Bunker}};
  for (const auto& [word, trade] : kWords) {
    if (low.find(word) != std::string::npos) return trade;
  }
  return Trade::House;
}

// A house's stuff: its walls (and their pattern's darker tone), its roof, its door.
struct Stuff {
  Colour wall, seam, roof, roofSeam, door;
};
Stuff StuffOf(Trade t) {
  switch (t) {
    case Trade::Inn: return {{232, 214, 180}, {110, 72, 45}, {170, 60, 45}, {120, 40, 32}, {110, 70, 40}};          // plaster, beams, red tiles
    case Trade::Bank: return {{176, 180, 192}, {126, 130, 146}, {120, 124, 140}, {86, 90, 104}, {70, 60, 55}};     // dressed stone
    case Trade::Witch: return {{96, 84, 62}, {62, 52, 40}, {110, 70, 120}, {70, 42, 80}, {58, 44, 34}};            // dark planks, violet thatch
    case Trade::Shop: return {{196, 150, 96}, {150, 104, 62}, {74, 120, 160}, {50, 86, 120}, {120, 74, 40}};       // warm planks, blue roof
    case Trade::Smithy: return {{140, 100, 86}, {96, 66, 58}, {70, 66, 74}, {44, 42, 50}, {50, 40, 36}};           // brick, slate
    case Trade::Elevator: return {{90, 96, 106}, {56, 60, 70}, {130, 110, 80}, {90, 74, 52}, {30, 30, 36}};        // iron, planked cap
    case Trade::Bunker: return {{150, 150, 140}, {110, 110, 104}, {120, 120, 112}, {90, 90, 84}, {90, 96, 104}};   // concrete
    case Trade::House: break;
  }
  return {{190, 160, 120}, {150, 122, 90}, {160, 60, 50}, {120, 44, 36}, {80, 50, 30}};
}

}  // namespace

void PaintHouse(Canvas& c, const SpriteSlot& slot, FrameAt f) {
  // Frames: plain, hovered, corrupted, corrupted and hovered, greyed; with named frames, one
  // building a frame under its name.
  const bool named = !slot.frameLabels.empty();
  const bool hovered = !named && (f.index == 1 || f.index == 3), corrupted = !named && (f.index == 2 || f.index == 3);
  const bool greyed = !named && f.index >= 4;
  const bool bunker = slot.name.rfind("spr_bunker", 0) == 0;
  const std::string name = named ? slot.frameLabels[size_t(f.index) % slot.frameLabels.size()]
                           : !slot.label.empty() ? slot.label : bunker ? "bunker" : "house";
  const Trade trade = bunker ? Trade::Bunker : TradeOf(name);
  auto tone = [&](Colour k) {
    if (corrupted) k = Mix(k, {120, 40, 130}, 0.5f);
    if (greyed) {
      const uint8_t l = uint8_t((k.r * 3 + k.g * 4 + k.b) / 8);
      k = Mix({l, l, l}, {140, 140, 140}, 0.3f);
    }
    if (hovered) k = Mix(k, {255, 255, 255}, 0.25f);
    if (k.r == 255 && k.g == 255 && k.b == 255) k.b = 250;  // pure white is the name's alone
    return k;
  };
  const Stuff stuff = StuffOf(trade);
  constexpr Colour kInk{40, 30, 30}, kGlow{255, 200, 90}, kGold{235, 190, 50};
  const int32_t w = c.Width(), h = c.Height();
  const int32_t eaves = h * 2 / 5, wallX = w / 10, wallW = w - w / 5, doorTop = h - h / 4;
  const int32_t doorW = std::max(3, w / 5), doorX = w / 2 - doorW / 2;
  const int32_t u = std::max(1, std::min(w, h) / 24);  // a detail's pixel size
  // The roof: a gable over the whole width (the witch's leaning to a crooked peak, the bank's a
  // low pediment), its tiles or thatch in rows.
  const int32_t peakX = trade == Trade::Witch ? w / 2 + w / 8 : w / 2, roofTop = trade == Trade::Bank ? eaves / 3 : 0;
  for (int32_t y = roofTop; y < eaves; ++y) {
    const float t = float(y - roofTop + 1) / float(eaves - roofTop);
    const int32_t left = int32_t(float(peakX) * (1 - t)), right = peakX + int32_t(float(w - peakX) * t);
    const bool seam = (y - roofTop) % std::max(2, 3 * u) == 0;
    c.Fill(left, y, right - left, 1, tone(seam ? stuff.roofSeam : stuff.roof));
  }
  // The walls and their pattern: beams, stone courses, planks or bricks.
  c.Fill(wallX, eaves, wallW, h - eaves, tone(stuff.wall));
  for (int32_t y = eaves; y < h; ++y) {
    for (int32_t x = wallX; x < wallX + wallW; ++x) {
      const int32_t ly = y - eaves, lx = x - wallX;
      bool seam = false;
      switch (trade) {
        case Trade::Inn: seam = ly % std::max(4, (h - eaves) / 3) == 0 || lx % std::max(6, wallW / 4) == 0 || ((lx - ly) % std::max(6, wallW / 4) == 0 && ly < (h - eaves) / 3); break;
        case Trade::Bank: case Trade::Smithy: case Trade::Bunker: {
          const int32_t row = std::max(3, 4 * u / 2 + 2), brick = trade == Trade::Smithy ? row * 2 : row * 3;
          seam = ly % row == 0 || (lx + (ly / row % 2) * brick / 2) % brick == 0;
          break;
        }
        case Trade::Witch: case Trade::Shop: case Trade::House: seam = lx % std::max(3, 3 * u) == 0; break;
        case Trade::Elevator: seam = lx % std::max(4, wallW / 6) == 0 || (lx + ly) % std::max(6, wallW / 5) == 0 || (lx - ly + 400) % std::max(6, wallW / 5) == 0; break;
      }
      if (seam) c.Put(x, y, tone(stuff.seam));
    }
  }
  c.Frame(wallX, eaves, wallW, h - eaves, kInk);
  // Two lit windows either side of the door (the elevator's wall is its shaft instead).
  const int32_t winW = std::max(3, w / 7), winH = std::max(3, (doorTop - eaves) / 2);
  if (trade != Trade::Elevator && trade != Trade::Bunker) {
    for (const int32_t wx : {wallX + wallW / 9, wallX + wallW - wallW / 9 - winW}) {
      const int32_t wy = eaves + (doorTop - eaves) / 4;
      c.Fill(wx - 1, wy - 1, winW + 2, winH + 2, kInk);
      c.Fill(wx, wy, winW, winH, tone(corrupted ? Colour{200, 90, 220} : kGlow));
      c.Fill(wx + winW / 2, wy, 1, winH, kInk);
      c.Fill(wx, wy + winH / 2, winW, 1, kInk);
    }
  }
  // The door, with its frame and handle.
  c.Fill(doorX - 1, doorTop - 1, doorW + 2, h - doorTop + 1, kInk);
  c.Fill(doorX, doorTop, doorW, h - doorTop, tone(stuff.door));
  c.Disc(float(doorX + doorW) - 1.5f * float(u), float(doorTop + (h - doorTop) / 2), std::max(0.6f, 0.6f * float(u)), tone(kGold));
  // The trade's sign.
  const float s = float(std::min(w, h));
  switch (trade) {
    case Trade::Bank: {  // columns by the door and the coin in the pediment
      for (const int32_t cx : {doorX - 2 * u - 2, doorX + doorW + u + 1}) c.Fill(cx, eaves + 1, std::max(2, u + 1), h - eaves - 1, tone({215, 215, 222}));
      const float cx = float(w) / 2, cy = float(roofTop + eaves) / 2 + 1;
      c.Disc(cx, cy, s * 0.13f + 1, kInk);
      c.Disc(cx, cy, s * 0.13f, tone(kGold));
      c.Fill(int32_t(cx) - 1, int32_t(cy - s * 0.07f), 2, int32_t(s * 0.14f) + 1, tone({170, 120, 30}));
      break;
    }
    case Trade::Smithy: {  // a chimney smoking, the forge glowing, the anvil by the door
      c.Fill(w * 3 / 4 - 1, eaves / 5 - 1, w / 8 + 2, eaves * 3 / 5 + 2, kInk);
      c.Fill(w * 3 / 4, eaves / 5, w / 8, eaves * 3 / 5, tone(stuff.seam));
      for (int32_t k = 0; k < 3; ++k) c.Disc(float(w * 3 / 4 + w / 16 + k * u), float(eaves / 5 - 2 - k * 3 * u), float(u + k), tone({150, 150, 155}));
      const int32_t gx = wallX + wallW / 9, gy = eaves + (doorTop - eaves) / 4;
      c.Fill(gx, gy, winW, winH, tone({255, 120, 30}));
      c.Fill(gx + 1, gy + winH / 2, winW - 2, winH - winH / 2, tone({255, 220, 120}));
      const float ax = float(wallX + wallW) - float(wallW) / 5, ay = float(h) - 2;
      c.Fill(int32_t(ax - s * 0.12f), int32_t(ay - s * 0.12f), int32_t(s * 0.24f), std::max(2, int32_t(s * 0.05f)), kInk);
      c.Fill(int32_t(ax - s * 0.05f), int32_t(ay - s * 0.08f), int32_t(s * 0.1f), int32_t(s * 0.08f), kInk);
      c.Fill(int32_t(ax - s * 0.16f), int32_t(ay - s * 0.12f), int32_t(s * 0.06f), std::max(1, int32_t(s * 0.03f)), kInk);  // the horn
      break;
    }
    case Trade::Witch: {  // herbs under the eaves, the cauldron bubbling by the wall
      for (int32_t k = 0; k < 4; ++k) {
        const float hx = float(wallX + 2 + k * wallW / 5);
        c.Line(hx, float(eaves), hx, float(eaves) + s * 0.06f, 1, kInk);
        c.Ellipse(hx, float(eaves) + s * 0.1f, s * 0.035f + 0.5f, s * 0.06f, 0, tone(k % 2 ? Colour{90, 160, 70} : Colour{140, 180, 80}));
      }
      const float kx = float(wallX + wallW) - float(wallW) / 6, ky = float(h) - s * 0.12f;
      c.Ellipse(kx, ky, s * 0.13f + 1, s * 0.11f + 1, 0, kInk);
      c.Ellipse(kx, ky, s * 0.13f, s * 0.11f, 0, tone({50, 46, 52}));
      c.Ellipse(kx, ky - s * 0.08f, s * 0.11f, s * 0.035f + 0.5f, 0, tone({120, 230, 90}));
      c.Disc(kx - s * 0.03f, ky - s * 0.14f, std::max(0.8f, s * 0.02f), tone({160, 250, 130}));
      c.Disc(kx + s * 0.04f, ky - s * 0.18f, std::max(0.8f, s * 0.015f), tone({160, 250, 130}));
      break;
    }
    case Trade::Inn: {  // a lamp by the door, a hanging sign with a bed
      const float lx = float(doorX + doorW) + 2.5f * float(u), ly = float(doorTop) - float(u);
      c.Disc(lx, ly, std::max(1.5f, s * 0.05f), tone(kGlow));
      c.Disc(lx, ly, std::max(0.8f, s * 0.025f), tone({255, 240, 180}));
      const int32_t sx = wallX - 2, sy = eaves + 2, sw = std::max(8, w / 5), sh = std::max(6, h / 9);
      c.Fill(sx, sy - 2, 1, 3, kInk);
      c.Fill(sx - 1, sy, sw + 2, sh + 2, kInk);
      c.Fill(sx, sy + 1, sw, sh, tone({130, 90, 50}));
      c.Fill(sx + 2, sy + sh / 2, sw - 4, std::max(1, sh / 4), tone({220, 220, 235}));   // the bed
      c.Fill(sx + 2, sy + sh / 4, std::max(1, sw / 5), sh / 2, tone({220, 220, 235}));    // its headboard's pillow
      c.Fill(sx + 2, sy + sh * 3 / 4, 1, std::max(1, sh / 5), kInk);
      c.Fill(sx + sw - 3, sy + sh * 3 / 4, 1, std::max(1, sh / 5), kInk);
      break;
    }
    case Trade::Shop: {  // a striped awning over the counter with its goods
      const int32_t ay = eaves + 1, ah = std::max(3, h / 10);
      for (int32_t x = wallX - 2; x < wallX + wallW + 2; ++x) {
        const bool red = ((x - wallX) / std::max(2, w / 14)) % 2 == 0;
        c.Fill(x, ay, 1, ah - ((x % 4) == 0 ? 1 : 0), tone(red ? Colour{200, 50, 50} : Colour{240, 232, 215}));
      }
      const int32_t gy = eaves + (doorTop - eaves) / 4 + winH;  // goods on the counter under the left window
      const int32_t gx = wallX + wallW / 9;
      c.Fill(gx - 1, gy, winW + 2, std::max(2, u * 2), tone({110, 70, 40}));
      c.Disc(float(gx + 1), float(gy) - 1, std::max(0.8f, s * 0.03f), tone({220, 50, 40}));
      c.Disc(float(gx + winW / 2), float(gy) - 1, std::max(0.8f, s * 0.03f), tone({240, 200, 60}));
      c.Fill(gx + winW - 2, gy - 3, 3, 3, tone({90, 150, 200}));
      const int32_t cx = wallX + wallW - wallW / 6, cy = h - std::max(4, h / 8);  // a crate and a sack by the door
      c.Fill(cx - 1, cy - 1, std::max(4, w / 10) + 2, h - cy + 1, kInk);
      c.Fill(cx, cy, std::max(4, w / 10), h - cy, tone({170, 120, 70}));
      break;
    }
    case Trade::Elevator: {  // the shaft down the middle, the cage in it, the pulley on top
      const int32_t sx = w / 2 - wallW / 4, sw = wallW / 2;
      c.Fill(sx - 1, eaves, sw + 2, h - eaves, kInk);
      c.Fill(sx, eaves, sw, h - eaves, tone({24, 22, 28}));
      for (const int32_t rx : {sx + 1, sx + sw - 2}) c.Fill(rx, eaves, 1, h - eaves, tone({120, 124, 136}));
      const int32_t cy = eaves + (h - eaves) / 3, ch = (h - eaves) / 2;
      c.Fill(w / 2, eaves, 1, cy - eaves, tone({200, 200, 210}));  // the cable
      c.Frame(sx + 3, cy, sw - 6, ch, tone({210, 170, 70}));
      for (int32_t x = sx + 3; x < sx + sw - 3; x += std::max(3, sw / 5)) c.Fill(x, cy, 1, ch, tone({210, 170, 70}));
      c.Fill(sx + 3, cy + ch / 2, sw - 6, 1, tone({210, 170, 70}));
      const float px = float(w) / 2, py = float(eaves) + s * 0.13f;  // under the eaves, clear of the name in the gable
      c.Disc(px, py, s * 0.12f + 1, kInk);
      c.Disc(px, py, s * 0.12f, tone({150, 150, 160}));
      c.Disc(px, py, std::max(1.0f, s * 0.04f), kInk);
      break;
    }
    case Trade::Bunker: case Trade::House: break;
  }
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

// The town's nearest layer, drawn at twice its size, shows its rows down to 380 at most; the film's
// "crept up" panel lays the layer's last 64 rows over its own top (the layer's row 536 on the
// film's row 0): there it is the town's ground at the top of the cut, on the panel's own surface
// line (the film's row 57), clear above so the panel's dusk and houses show.
namespace {
constexpr int32_t kIntroTownSeenRows = 400, kIntroTownFilmTop = 536, kFilmSurface = 57;

void PaintIntroTownEdge(Canvas& c, const Zone& z) {
  const int32_t w = c.Width(), ground = kIntroTownFilmTop + kFilmSurface;
  constexpr Colour kInk{20, 16, 24};
  const Colour grass = Mix(z.middle, z.ground, 0.4f), soil = Mix(z.ground, kInk, 0.35f);
  c.Fill(0, ground - 1, w, 1, kInk);
  c.Fill(0, ground, w, 2, grass);
  c.Fill(0, ground + 2, w, c.Height() - ground - 2, soil);
  for (int32_t x = 3; x < w; x += 7 + int32_t(Hash(std::to_string(x)) % 6)) {  // tufts over the edge
    c.Fill(x, ground - 3, 1, 2, grass);
    c.Fill(x + 1, ground - 2, 1, 1, grass);
  }
}
}  // namespace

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
  if (slot.label == "film") return PaintFilm(c, f);
  if (slot.label == "film overlay") return PaintFilmOverlay(c, f);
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
    const int32_t bottom = introTown && layer == 8 ? std::min(h, kIntroTownSeenRows) : h;
    for (int32_t x = 0; x < w; ++x) {
      // Hills that repeat over the width, so that a backdrop tiled side by side joins.
      const float u = float(x) / float(w);
      const float ridge = base + swing * (float(h) * 0.06f * std::sin(2 * kPi * (u * 2 + phase)) +
                                          float(h) * 0.03f * std::sin(2 * kPi * (u * 5 + phase * 2)));
      for (int32_t y = std::max(0, int32_t(ridge)); y < bottom; ++y) c.Put(x, y, Mix(ground, z.ground, float(y) / float(h) * 0.5f));
    }
  }
  if (introTown && f.index == 8) PaintIntroTownEdge(c, z);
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
