// The map's pictures: structures (chests, shops, stairs, whirlpools, signs...) by what their label
// names, the small figures of the hero and the enemies, doors, locks, drawbridges and the
// quarter-cell corners of walls and floors, and the rooms' decorations.
#include <algorithm>
#include <cmath>
#include <string>

#include "tools/kvdgen/KvdgenFigureProgram.h"
#include "tools/kvdgen/KvdgenImage.h"
#include "tools/kvdgen/KvdgenPaint.h"

namespace kvdgen {
namespace {

constexpr float kPi = 3.14159265f;
constexpr Colour kInk{24, 20, 30};
constexpr Colour kWood{140, 92, 50}, kGold{235, 190, 50}, kStone{120, 112, 108};

bool Starts(const std::string& text, const char* word) { return text.rfind(word, 0) == 0; }

// The zone a label names ("caves", "oasis", "lava", "mineral", "crypts", "corrupted"), else 0.
int32_t ZoneOf(const std::string& label) {
  static const char* const kZones[] = {"caves", "oasis", "lava", "mineral", "crypts", "corrupted"};
  for (int32_t z = 0; z < 6; ++z) {
    if (label.find(kZones[z]) != std::string::npos) return z;
  }
  return 0;
}

Colour ZoneColour(int32_t zone) {
  static const Colour kZone[] = {{130, 110, 95}, {210, 180, 110}, {170, 70, 40}, {130, 100, 180}, {100, 120, 110}, {140, 50, 140}};
  return kZone[std::clamp(zone, 0, 5)];
}

void Chest(Canvas& c, float cx, float cy, float s, bool open, float glint) {
  c.Fill(int32_t(cx - s), int32_t(cy - s * 0.3f), int32_t(2 * s), int32_t(s * 1.1f), kInk);
  c.Fill(int32_t(cx - s + 1), int32_t(cy - s * 0.3f + 1), int32_t(2 * s - 2), int32_t(s * 1.1f - 2), kWood);
  if (open) {
    c.Fill(int32_t(cx - s), int32_t(cy - s * 0.9f), int32_t(2 * s), int32_t(s * 0.4f), Mix(kWood, kInk, 0.4f));
    c.Fill(int32_t(cx - s + 2), int32_t(cy - s * 0.3f + 1), int32_t(2 * s - 4), 2, {30, 20, 15});
  } else {
    c.Fill(int32_t(cx - s), int32_t(cy - s * 0.8f), int32_t(2 * s), int32_t(s * 0.55f), kInk);
    c.Fill(int32_t(cx - s + 1), int32_t(cy - s * 0.8f + 1), int32_t(2 * s - 2), int32_t(s * 0.55f - 1), Mix(kWood, {255, 255, 255}, 0.15f));
  }
  c.Fill(int32_t(cx - 1), int32_t(cy - s * 0.45f), 3, 4, Mix(kGold, {255, 255, 255}, glint));
}

void Stairs(Canvas& c, int32_t w, int32_t h, Colour stone) {
  // A stone rim round a dark opening, and light treads going down into it, each narrower and
  // darker than the one above.
  c.Fill(0, 0, w, h, kInk);
  c.Frame(1, 1, w - 2, h - 2, Mix(stone, {255, 255, 255}, 0.45f));
  const int32_t steps = 4, tread = std::max(1, (h - 4) / steps);
  for (int32_t k = 0; k < steps; ++k) {
    const int32_t y = 2 + k * tread, inset = 2 + k * std::max(1, w / 16);
    c.Fill(inset, y, w - 2 * inset, std::max(1, tread - 1), Mix(Mix(stone, {255, 255, 255}, 0.5f), kInk, float(k) * 0.2f));
  }
}

void Spiral(Canvas& c, float cx, float cy, float r, float turn, Colour water, Colour foam) {
  c.Disc(cx, cy, r, water);
  for (float a = 0; a < 4 * kPi; a += 0.15f) {
    const float rr = r * a / (4 * kPi);
    c.Put(int32_t(cx + std::cos(a + turn) * rr), int32_t(cy + std::sin(a + turn) * rr), foam);
  }
}

void House(Canvas& c, int32_t w, int32_t h, Colour wall, Colour roof, const std::string& sign) {
  const int32_t eaves = h * 2 / 5;
  for (int32_t y = 1; y < eaves; ++y) {
    const int32_t half = (w / 2 - 1) * y / eaves;
    c.Fill(w / 2 - half, y, 2 * half, 1, roof);
  }
  c.Fill(3, eaves, w - 6, h - eaves - 1, wall);
  c.Frame(3, eaves, w - 6, h - eaves - 1, kInk);
  c.Fill(w / 2 - 2, h - 7, 4, 6, Mix(kWood, kInk, 0.4f));
  if (!sign.empty()) c.CentredText(w / 2, eaves + 1, sign, 1, {255, 255, 255}, true);
}

}  // namespace

// A structure by its label: "chest", "open chest", "shop", "smithy", "house <sign>", "stairs",
// "elevator", "whirlpool", "fishing", "sign", "sheet" (the structure sheet: elevators, start
// signs and the opened chest), "boss", "<who> figure", "rock", "geode", "pot", "clam", "switch",
// "journal", "crate", "ruin"... Every other label shows its first letters on a stone plinth.
namespace {

// A shard round (cx, cy) at size s: 0 the drop (blue), 1 the ember (orange), 2 the shield
// (silver), any other a violet crystal.
void Relic(Canvas& c, int32_t shard, float cx, float cy, float s) {
  if (shard == 2) {
    c.Ellipse(cx, cy, s * 0.4f, s * 0.5f, 0, {200, 200, 215}), c.Ellipse(cx, cy, s * 0.2f, s * 0.3f, 0, {120, 120, 140});
  } else if (shard == 1) {
    c.Disc(cx, cy, s * 0.45f, {255, 120, 30}), c.Disc(cx, cy, s * 0.22f, {255, 230, 120});
  } else if (shard == 0) {
    for (int32_t k = 0; k <= 8; ++k) {  // a drop: round below, narrowing to its point above
      c.Disc(cx, cy + s * 0.15f - float(k) * s * 0.07f, std::max(0.5f, s * 0.33f * (1 - float(k) / 8)), {80, 160, 255});
    }
    c.Disc(cx - s * 0.1f, cy + s * 0.1f, std::max(1.0f, s * 0.08f), {200, 230, 255});
  } else {
    c.Ellipse(cx, cy, s * 0.25f, s * 0.45f, 0, {150, 90, 220}), c.Ellipse(cx, cy - s * 0.1f, s * 0.1f, s * 0.2f, 0, {220, 190, 255});
  }
}

}  // namespace

void PaintStructure(Canvas& c, const Picture& p, const SpriteSlot& slot, FrameAt f) {
  const int32_t w = c.Width(), h = c.Height();
  const float cx = float(w) / 2, cy = float(h) / 2, s = float(std::min(w, h)) / 2 - 2;
  const float glint = 0.4f * std::sin(kPi * f.Progress());
  std::string what = p.subject;
  const int32_t zone = ZoneOf(slot.label);
  if (what == "sheet") {  // frames 2z: zone z's elevator; 2z + 1: its start sign; 12, 13: the opened chest
    if (f.index >= 12) return Chest(c, cx, cy + 2, s * 0.8f, true, f.index == 13 ? 0.4f : 0.0f);
    what = f.index % 2 == 0 ? "elevator" : "sign";
  }
  const Colour stone = ZoneColour(zone);
  if (what == "chest" || what == "open chest") return Chest(c, cx, cy + 2, s * 0.8f, what == "open chest", glint);
  if (what == "stairs") return Stairs(c, w, h, Mix(stone, {255, 255, 255}, 0.2f));
  if (what == "cart") {  // the mine cart the hero rides against Kohler: a planked box on two turning wheels
    const float wy = float(h) - s * 0.35f - 1;
    c.Fill(2, 1, w - 4, int32_t(wy) - 1, kInk);
    c.Fill(3, 2, w - 6, int32_t(wy) - 3, kWood);
    for (int32_t y = 2 + std::max(2, h / 6); y < int32_t(wy) - 1; y += std::max(2, h / 6)) c.Fill(3, y, w - 6, 1, Mix(kWood, kInk, 0.5f));
    c.Fill(2, 1, w - 4, 2, {120, 120, 130});  // the iron rim
    for (const float wx : {float(w) * 0.25f, float(w) * 0.75f}) {
      c.Disc(wx, wy, s * 0.35f + 1, kInk);
      c.Disc(wx, wy, s * 0.35f, {90, 90, 100});
      const float a = float(f.index) * kPi / 4;  // the spokes turn a quarter of their gap a frame
      for (int32_t k = 0; k < 2; ++k) {
        const float t = a + float(k) * kPi / 2;
        c.Line(wx - std::cos(t) * s * 0.3f, wy - std::sin(t) * s * 0.3f, wx + std::cos(t) * s * 0.3f, wy + std::sin(t) * s * 0.3f, 1, kInk);
      }
    }
    return;
  }
  if (what == "elevator") {
    c.Fill(2, 1, w - 4, h - 2, kInk);
    c.Fill(4, 3, w - 8, h - 5, {90, 96, 110});
    c.Line(cx, 4, cx, float(h) - 4, 1, {200, 200, 210});
    c.Line(cx - 4, cy - 1, cx, cy - 5, 1.5f, kGold), c.Line(cx + 4, cy - 1, cx, cy - 5, 1.5f, kGold);
    c.Line(cx - 4, cy + 3, cx, cy + 7, 1.5f, kGold), c.Line(cx + 4, cy + 3, cx, cy + 7, 1.5f, kGold);
    return;
  }
  if (what == "whirlpool") return Spiral(c, cx, cy, s, float(f.index) * 0.8f, {40, 90, 170}, {200, 230, 255});
  if (what == "fishing") {
    for (int32_t k = 0; k < 3; ++k) c.Ellipse(cx, cy, s * (0.4f + 0.3f * float(k)) + float(f.index % 3), s * 0.3f * float(k + 1) / 2, 0, Mix({60, 120, 200}, {220, 240, 255}, float(k) / 3));
    return;
  }
  if (what == "sign") {
    c.Fill(int32_t(cx) - 1, int32_t(cy), 3, int32_t(s) + 1, kWood);
    c.Fill(int32_t(cx - s * 0.8f), int32_t(cy - s * 0.7f), int32_t(s * 1.6f), int32_t(s * 0.8f), kInk);
    c.Fill(int32_t(cx - s * 0.8f) + 1, int32_t(cy - s * 0.7f) + 1, int32_t(s * 1.6f) - 2, int32_t(s * 0.8f) - 2, Mix(kWood, {255, 255, 255}, 0.2f));
    c.Line(cx - s * 0.4f, cy - s * 0.3f, cx + s * 0.4f, cy - s * 0.3f, 1, stone);
    return;
  }
  if (what == "shop" || what == "stall") {
    House(c, w, h, {200, 170, 120}, {60, 140, 200}, "");
    c.Fill(w / 2 - 4, h / 2, 8, 3, kGold);
    return;
  }
  if (Starts(what, "house") || what == "smithy" || what == "inn" || what == "temple" || what == "tent") {
    const std::string sign = what.size() > 6 && Starts(what, "house ") ? what.substr(6) : what == "smithy" ? "" : "";
    House(c, w, h, Mix(stone, {255, 255, 255}, 0.35f), what == "smithy" ? Colour{90, 80, 80} : Colour{160, 60, 50}, sign);
    if (what == "smithy") c.Disc(cx, cy + 3 - float(f.index % 2), 2, {255, 140, 30});
    return;
  }
  if (what == "switch") {
    c.Fill(int32_t(cx) - 5, h - 7, 10, 5, kStone);
    const float a = f.index == 0 ? -0.6f : 0.6f;
    c.Line(cx, float(h) - 6, cx + std::sin(a) * s, float(h) - 6 - std::cos(a) * s, 2, kWood);
    c.Disc(cx + std::sin(a) * s, float(h) - 6 - std::cos(a) * s, 2, {220, 60, 50});
    return;
  }
  if (what == "clam" || what == "open clam") {
    const float open = what == "open clam" ? 1.0f : f.Progress();
    c.Ellipse(cx, cy + 3, s * 0.9f, s * 0.45f, 0, {230, 170, 190});
    c.Ellipse(cx, cy + 3 - open * s * 0.5f, s * 0.9f, s * 0.4f, 0, {250, 200, 215});
    if (open > 0.3f) c.Disc(cx, cy + 3, 2, {250, 250, 255});
    return;
  }
  if (what == "journal") {
    c.Fill(int32_t(cx - s * 0.6f), int32_t(cy - s * 0.7f), int32_t(s * 1.2f), int32_t(s * 1.4f), {120, 40, 40});
    c.Fill(int32_t(cx - s * 0.6f) + 2, int32_t(cy - s * 0.7f) + 1, int32_t(s * 1.2f) - 3, int32_t(s * 1.4f) - 2, {240, 230, 200});
    c.Line(cx - s * 0.3f, cy - s * 0.2f + float(f.index % 2), cx + s * 0.4f, cy - s * 0.2f, 1, kInk);
    return;
  }
  if (what == "rock" || what == "geode" || what == "ruin" || what == "rubble") {
    const Colour rock = what == "geode" ? Colour{150, 110, 200} : stone;
    const float crack = what == "rock" || what == "rubble" ? f.Progress() : 0.0f;
    c.Ellipse(cx - crack * 4, cy + 2, s * 0.8f, s * 0.6f, 0, Mix(rock, kInk, 0.2f));
    c.Ellipse(cx + crack * 4, cy + 2, s * 0.6f, s * 0.55f, 0.3f, rock);
    if (what == "geode") c.Disc(cx, cy + 2, s * 0.3f, {230, 200, 255});
    if (crack > 0) c.Line(cx, cy - s * 0.5f, cx + 1, cy + s * 0.6f, 1, kInk);
    return;
  }
  if (what == "pot" || what == "crate" || what == "barrel") {
    if (what == "crate") {
      c.Fill(int32_t(cx - s * 0.7f), int32_t(cy - s * 0.5f), int32_t(s * 1.4f), int32_t(s * 1.3f), kWood);
      c.Frame(int32_t(cx - s * 0.7f), int32_t(cy - s * 0.5f), int32_t(s * 1.4f), int32_t(s * 1.3f), kInk);
      c.Line(cx - s * 0.7f, cy - s * 0.5f, cx + s * 0.7f, cy + s * 0.8f, 1, kInk);
    } else {
      c.Ellipse(cx, cy + 2, s * 0.6f, s * 0.75f, 0, what == "pot" ? Colour{190, 110, 70} : kWood);
      c.Fill(int32_t(cx - s * 0.35f), int32_t(cy - s * 0.65f), int32_t(s * 0.7f), 3, kInk);
    }
    const float fall = f.Progress();  // a falling item shows on the strip's way down
    if (f.count > 1) c.Disc(cx, cy - s + fall * s, 2, kGold);
    return;
  }
  if (what == "boss" || Starts(what, "figure")) {
    Picture figure;
    figure.subject = what == "boss" ? slot.label.substr(slot.label.find(' ') == std::string::npos ? 0 : slot.label.find(' ') + 1) : "kohler";
    if (Starts(what, "figure") && what.size() > 7) figure.subject = what.substr(7);
    figure.motion = "chibi";
    return PaintMapFigure(c, figure, f);
  }
  if (what == "quest") {  // the quest's room: an exclamation mark bobbing on a pin over the room
    const float bob = std::sin(2 * kPi * f.Progress()) * 1.5f;
    for (int32_t y = 0; y < int32_t(s * 0.6f); ++y) {  // the pin's point
      const int32_t half = int32_t(s * 0.4f * (1 - float(y) / (s * 0.6f)));
      c.Fill(int32_t(cx) - half - 1, int32_t(cy + s * 0.45f + bob) + y, 2 * half + 3, 1, kInk);
      c.Fill(int32_t(cx) - half, int32_t(cy + s * 0.45f + bob) + y, 2 * half + 1, 1, {220, 60, 50});
    }
    c.Disc(cx, cy - 2 + bob, s * 0.75f, kInk);
    c.Disc(cx, cy - 2 + bob, s * 0.75f - 1, {220, 60, 50});
    c.Disc(cx, cy - 2 + bob, s * 0.75f - 3, kGold);
    c.Fill(int32_t(cx) - 1, int32_t(cy - s * 0.5f + bob), 3, int32_t(s * 0.55f), kInk);
    c.Fill(int32_t(cx) - 1, int32_t(cy + s * 0.2f + bob), 3, 2, kInk);
    return;
  }
  if (what == "quest done") {  // a pennant with a star, waving
    c.Line(cx - s * 0.5f, cy + s, cx - s * 0.5f, cy - s, 1.5f, kWood);
    const float wave = float(f.index % 2);
    for (int32_t y = 0; y < int32_t(s); ++y) {
      const float len = s * 1.3f * (1 - float(y) / s * 0.3f);
      c.Fill(int32_t(cx - s * 0.5f) + 1, int32_t(cy - s) + y + int32_t(wave * float(y % 2)), int32_t(len), 1, {200, 50, 50});
    }
    c.Disc(cx + s * 0.1f, cy - s * 0.5f, 2.5f, kGold);
    return;
  }
  if (Starts(what, "relic")) {  // what the quest is after, on a stone pedestal
    c.Fill(int32_t(cx - s * 0.5f), int32_t(cy + s * 0.3f), int32_t(s), int32_t(s * 0.6f), kStone);
    c.Fill(int32_t(cx - s * 0.7f), int32_t(cy + s * 0.8f), int32_t(s * 1.4f), 2, Mix(kStone, kInk, 0.4f));
    return Relic(c, what == "relic shield" ? 2 : what == "relic ember" ? 1 : 0, cx, cy - s * 0.2f, s);
  }
  if (what == "shards") return Relic(c, f.index, cx, cy, s * 2);  // one shard a frame, filling it
  if (what == "writing") {  // a word scratched on the floor: frame k the word of its name
    const std::string word = slot.frameLabels.empty() ? "" : slot.frameLabels[size_t(f.index) % slot.frameLabels.size()];
    c.CentredText(w / 2, h / 2 - 2, word, 1, {235, 225, 200}, true);
    return;
  }
  if (what == "corruption") {  // a purple stain with veins across the floor
    c.Ellipse(cx, cy + 2, s * 0.9f, s * 0.55f, 0.2f, {110, 40, 120});
    c.Line(cx - s, cy + 4, cx + s * 0.2f, cy - s * 0.2f, 1, {200, 90, 210});
    c.Line(cx - s * 0.1f, cy + s * 0.5f, cx + s, cy, 1, {200, 90, 210});
    return;
  }
  // Anything else: a plinth with its name's first letters.
  c.Fill(2, h - 8, w - 4, 6, kInk);
  c.Fill(3, h - 7, w - 6, 4, stone);
  c.Disc(cx, cy - 2, s * 0.6f, Mix(stone, {255, 255, 255}, 0.3f + glint));
  c.CentredText(w / 2, std::max(0, h / 2 - 4), what, 1, {255, 255, 255}, true);
}

// A small figure: the character's shape program (KvdgenFigureProgram.h) small, its head larger so
// that its face reads, stepping from frame to frame; the map's motions add their own touch. The
// story's motions: "cheer" (arms up, hopping: a quest done), "hurt" (lying on the floor),
// "investigate" (crouched, looking at the floor), "rise" (getting up over the strip), "slain"
// (fallen and grey), "back" (from behind: no face) and "turn" (from the back to the front).
// "heroes" is a file of the heroes, one a frame (the town backdrop's walkers).
void PaintMapFigure(Canvas& c, const Picture& p, FrameAt f) {
  static const char* const kHeroes[] = {"hamir", "slade", "artemis", "fleet"};
  const Build b = BuildOf(p.subject == "heroes" ? kHeroes[f.index % 4] : p.subject);
  const int32_t w = c.Width(), h = c.Height();
  const float cx = float(w) / 2, unit = float(std::min(w, h)) / 48.0f;
  const float feet = float(h) - 2 * unit * 2;
  const std::string& m = p.motion;
  // The turn: back, side, front over the strip's thirds.
  const int32_t turn = m == "turn" ? std::min(2, int32_t(f.Progress() * 3)) : 2;
  std::string pose = m == "hurt" ? "hurt lying" : m == "turn" ? (turn == 0 ? "back" : "chibi") : m;
  if (m == "whirlpool" && f.index % 4 >= 2) pose = "back";
  Stance s = StanceOf(pose, f.Progress(), f.index);
  const bool faceRight = m == "side" || (m == "turn" && turn == 1) ? true : m == "whirlpool" ? f.index % 4 == 1 : b.character.hero;
  if (m == "swim" || m == "whirlpool") s.crouch = 6;
  if (m == "teleport") c.Fill(int32_t(cx - 12 * unit), 0, int32_t(24 * unit), h, {200, 230, 255}, 110);  // the beam behind the figure
  DrawCharacter(c, b, s, {cx, feet, unit, faceRight, true});
  if (m == "swim" || m == "whirlpool") {  // in the water up to the chest
    c.Ellipse(cx, feet - 3 * unit, 20 * unit, 6 * unit, 0, {60, 120, 200});
    c.Ellipse(cx - 4 * unit, feet - 5 * unit, 10 * unit, 1.5f * unit, 0, {150, 200, 240});
  }
  if (m == "hurt") c.Disc(cx + 4 * unit, feet, 4 * unit, {200, 40, 40});
  if (m == "investigate") c.Disc(cx + 16 * unit, feet - 2 * unit, 3 * unit, {220, 220, 120});  // what it looks at
  const float top = feet - 40 * unit;
  if (m == "heal") c.Fill(int32_t(cx + 10 * unit), int32_t(top), int32_t(6 * unit), int32_t(2 * unit), {80, 230, 90}),
                   c.Fill(int32_t(cx + 12 * unit), int32_t(top - 2 * unit), int32_t(2 * unit), int32_t(6 * unit), {80, 230, 90});
  if (m == "stamina_down") c.Line(cx + 14 * unit, top - 2 * unit, cx + 14 * unit, top + 8 * unit, 3 * unit, {255, 200, 33});
  if (m == "fishing") c.Line(cx + 6 * unit, feet - 20 * unit, cx + 22 * unit, top, 1, kWood);
  if (Starts(m, "steal")) c.Disc(cx + 10 * unit, feet - 18 * unit, 4 * unit, m == "steal_ember" ? Colour{255, 120, 30} : m == "steal_shield" ? Colour{200, 200, 215} : Colour{80, 160, 255});
  if (m == "caught") c.Ellipse(cx, 8 * unit, 12 * unit, 6 * unit, 0.3f * float(f.index % 2), {90, 170, 220});
}

// Doors in their stone frames (a lock's padlock opens over the strip), drawbridges lowering from
// raised bars to planks, and the quarter-cell corners of walls and floors (frame k: corner k % 4).
void PaintMapPiece(Canvas& c, const Picture& p, const SpriteSlot& slot, FrameAt f) {
  const int32_t w = c.Width(), h = c.Height();
  const std::string& what = p.subject;
  const Colour stone = ZoneColour(ZoneOf(slot.name + " " + slot.label));
  const bool vertical = p.motion == "vertical";
  if (what == "gate") return PaintGate(c, f);
  if (what == "wall corner" || what == "floor corner" || what == "deep corner") {
    const bool wall = what == "wall corner";
    const Colour face = wall ? Mix(stone, kInk, 0.25f) : what == "deep corner" ? Mix(stone, kInk, 0.7f) : Mix(stone, {255, 255, 255}, 0.15f);
    c.Fill(0, 0, w, h, face);
    if (wall && f.index >= 4) {  // the back-wall and detail shapes: the wall's own bricks, no box of their own
      const Colour mortar = Mix(stone, kInk, 0.45f);
      c.Fill(0, h / 2, w, 1, mortar);
      c.Fill(w / 2, 0, 1, h / 2, mortar);
      c.Fill(f.index % 2 == 0 ? 2 : w - 3, h / 2, 1, h - h / 2, mortar);
    }
    const int32_t k = f.index % 4;  // the corner that carries the edge: top left, top right, bottom left, bottom right
    const int32_t ex = k % 2 == 0 ? 0 : w - 2, ey = k < 2 ? 0 : h - 2;
    c.Fill(ex, 0, 2, h, wall ? Mix(stone, {255, 255, 255}, 0.3f) : kInk);
    c.Fill(0, ey, w, 2, wall ? Mix(stone, {255, 255, 255}, 0.3f) : kInk);
    return;
  }
  if (what == "door" && f.index >= 2) {  // a door frame's pieces: the jamb above, below, left, right of it,
    // half a cell toward the door, the wall it stands on showing round it
    const int32_t k = f.index - 2;
    const int32_t jx = k < 2 ? w / 4 : k == 2 ? w / 2 : 0, jy = k == 0 ? h / 2 : k == 1 ? 0 : h / 4;
    const int32_t jw = w / 2, jh = h / 2;
    c.Fill(jx, jy, jw, jh, kInk);
    c.Fill(jx + 1, jy + 1, jw - 2, jh - 2, Mix(stone, {255, 255, 255}, 0.25f));
    return;
  }
  // The stone frame of a doorway.
  c.Fill(0, 0, w, h, Mix(stone, kInk, 0.3f));
  const int32_t dw = vertical ? w / 3 : w * 2 / 3, dh = vertical ? h * 2 / 3 : h / 2;
  const int32_t dx = (w - dw) / 2, dy = (h - dh) / 2;
  if (what == "drawbridge") {
    const float down = f.Progress();  // raised (bars) to lowered (planks)
    c.Fill(dx, dy, dw, dh, {20, 16, 24});
    const int32_t planks = int32_t(std::lround(down * 4));
    for (int32_t k = 0; k < 4; ++k) {
      if (k < planks) {
        c.Fill(vertical ? dx : dx + k * dw / 4, vertical ? dy + k * dh / 4 : dy, vertical ? dw : dw / 4 - 1, vertical ? dh / 4 - 1 : dh, kWood);
      } else {
        c.Fill(vertical ? dx : dx + k * dw / 4 + dw / 8, vertical ? dy + k * dh / 4 + dh / 8 : dy, vertical ? dw : 1, vertical ? 1 : dh, {170, 170, 180});
      }
    }
    return;
  }
  const float open = what == "lock" ? std::max(0.0f, f.Progress() * 1.3f - 0.3f) : 0.0f;
  c.Fill(dx, dy, dw, dh, kInk);
  c.Fill(dx + 1, dy + 1, dw - 2, dh - 2, Mix(kWood, {20, 16, 24}, open));
  if (open < 0.5f) {  // the door's planks and its ring
    for (int32_t k = 1; k < 4; ++k) {
      if (vertical) {
        c.Fill(dx + 1, dy + k * dh / 4, dw - 2, 1, Mix(kWood, kInk, 0.5f));
      } else {
        c.Fill(dx + k * dw / 4, dy + 1, 1, dh - 2, Mix(kWood, kInk, 0.5f));
      }
    }
    if (what != "lock") c.Disc(vertical ? float(w) / 2 : float(dx + dw) - 3.5f, vertical ? float(dy + dh) - 3.5f : float(h) / 2, 1.2f, kGold);
  }
  if (what == "lock" && open < 1.0f) {
    const float lx = float(w) / 2, ly = float(h) / 2 - open * 4;
    c.Line(lx - 2, ly - 1, lx - 2, ly - 4, 1, {200, 200, 210});
    c.Line(lx + 2, ly - 1, lx + 2, ly - 4, 1, {200, 200, 210});
    c.Line(lx - 2, ly - 4, lx + 2, ly - 4, 1, {200, 200, 210});
    c.Fill(int32_t(lx) - 3, int32_t(ly) - 1, 7, 5, kGold);
  }
}

namespace {

// A scene's prop (labelled "<zone> scene"): frame k is prop k standing on the battle's ground at
// its own place in the scene, clear of the two combatants' places, the rest of the frame clear.
void PaintSceneProp(Canvas& c, const Picture& p, const SpriteSlot& slot, FrameAt f) {
  constexpr int32_t kSize = 24, kGround = 190;  // the battle draws the scene 20 px low
  constexpr int32_t kLefts[] = {72, 124, 334, 98, 350, 52, 140, 86};
  Image prop{kSize, kSize, std::vector<uint8_t>(size_t(kSize) * kSize * 4, 0)};
  Canvas small(prop, 0, kSize, kSize);
  SpriteSlot alone = slot;
  alone.label.clear();
  PaintProp(small, p, alone, f);
  const int32_t left = kLefts[size_t(f.index) % std::size(kLefts)], top = std::min(kGround, c.Height()) - kSize;
  for (int32_t y = 0; y < kSize; ++y) {
    for (int32_t x = 0; x < kSize; ++x) {
      const uint8_t* px = &prop.rgba[(size_t(y) * kSize + x) * 4];
      if (px[3] != 0) c.Put(left + x, top + y, {px[0], px[1], px[2]}, px[3]);
    }
  }
}

}  // namespace

// Frame k is decoration k: a rock, a bush, a mushroom, a crate, bones, a crystal, in turn, in the
// colours of the zone the record's label or value names.
void PaintProp(Canvas& c, const Picture& p, const SpriteSlot& slot, FrameAt f) {
  if (slot.label.find("scene") != std::string::npos) return PaintSceneProp(c, p, slot, f);
  const int32_t w = c.Width(), h = c.Height();
  const float cx = float(w) / 2, s = float(std::min(w, h)) / 2 - 1;
  const float ground = float(h) - 2;
  if (slot.label == "hills" && f.index % 6 == 3) {  // out on the hills a crate reads as a box: a tree stands there
    c.Fill(int32_t(cx) - 1, int32_t(ground - s * 0.7f), 3, int32_t(s * 0.7f), {110, 76, 44});
    c.Disc(cx, ground - s * 1.05f, s * 0.55f, {50, 120, 55});
    c.Disc(cx - s * 0.2f, ground - s * 1.2f, s * 0.3f, {80, 150, 70});
    return;
  }
  const Colour tint = ZoneColour(slot.name.find("blacksmith") != std::string::npos ? 0 : p.value);
  switch ((f.index + (slot.name.find("blacksmith") != std::string::npos ? p.value * 2 + 3 : 0)) % 6) {
    case 0: c.Ellipse(cx, ground - s * 0.4f, s * 0.8f, s * 0.45f, 0, Mix(tint, kInk, 0.2f)); break;
    case 1: c.Disc(cx - s * 0.3f, ground - s * 0.5f, s * 0.45f, {60, 140, 60}), c.Disc(cx + s * 0.3f, ground - s * 0.55f, s * 0.5f, {80, 160, 70}); break;
    case 2:
      c.Fill(int32_t(cx) - 1, int32_t(ground - s * 0.8f), 3, int32_t(s * 0.8f), {230, 220, 200});
      c.Ellipse(cx, ground - s * 0.8f, s * 0.6f, s * 0.3f, 0, {200, 60, 60});
      break;
    case 3:
      c.Fill(int32_t(cx - s * 0.6f), int32_t(ground - s * 1.1f), int32_t(s * 1.2f), int32_t(s * 1.1f), kWood);
      c.Frame(int32_t(cx - s * 0.6f), int32_t(ground - s * 1.1f), int32_t(s * 1.2f), int32_t(s * 1.1f), kInk);
      break;
    case 4:
      c.Line(cx - s * 0.7f, ground - 1, cx + s * 0.7f, ground - s * 0.4f, 1.5f, {235, 230, 215});
      c.Disc(cx + s * 0.6f, ground - s * 0.6f, s * 0.3f, {235, 230, 215});
      break;
    default:
      c.Ellipse(cx, ground - s * 0.6f, s * 0.3f, s * 0.7f, 0.2f, Mix(tint, {255, 255, 255}, 0.4f));
      c.Ellipse(cx + s * 0.4f, ground - s * 0.4f, s * 0.2f, s * 0.45f, -0.4f, Mix(tint, {255, 255, 255}, 0.2f));
      break;
  }
}

}  // namespace kvdgen
