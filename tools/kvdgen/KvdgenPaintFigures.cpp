// The combatants, drawn by their shape programs (KvdgenFigureProgram.h) in the pose of their
// animation, heroes facing right, enemies left, the feet on the frame's feet line (the sprite's
// origin row in the data); the conversation portraits and busts: a face in the speaker's colours
// with its headwear and the clothes at its shoulders, one emote a frame.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "tools/kvdgen/KvdgenFigureProgram.h"
#include "tools/kvdgen/KvdgenPaint.h"

namespace kvdgen {
namespace {

constexpr float kPi = 3.14159265f;

}  // namespace

Colour FigureColour(const std::string& who, bool* hero) {
  const Build b = BuildOf(who);
  if (hero) *hero = b.character.hero;
  return b.main;
}

namespace {

// Kohler's overlays, drawn in his figure's frame round his body: a dark red aura behind him, embers
// rising round him, dust at his feet, his cape's tail fluttering behind his back. True when the
// motion is one of them.
bool KohlerOverlay(Canvas& c, const std::string& motion, FrameAt f) {
  const float w = float(c.Width()), unit = float(c.Height()) / 64.0f, feet = float(c.Height()) - 10 * unit;
  const float cx = w / 2, t = float(f.index) / float(std::max(1, f.count));
  if (motion == "aura") {
    // A ring of dark red light round him, breathing in and out.
    const float pulse = 0.5f + 0.5f * std::sin(2 * kPi * t), cy = feet - 24 * unit;
    const float rx = (18 + 2 * pulse) * unit, ry = (29 + 2 * pulse) * unit;
    for (int32_t y = 0; y < c.Height(); ++y) {
      for (int32_t x = 0; x < c.Width(); ++x) {
        const float u = (float(x) + 0.5f - cx) / rx, v = (float(y) + 0.5f - cy) / ry, d = u * u + v * v;
        if (d <= 1.0f && d >= 0.7f) c.Put(x, y, d > 0.85f ? Colour{90, 16, 24} : Colour{150, 30, 36}, uint8_t(d > 0.85f ? 160 : 110));
      }
    }
    return true;
  }
  if (motion == "embers") {
    for (int32_t k = 0; k < 6; ++k) {
      const float phase = std::fmod(t + float(k) / 6, 1.0f);
      const float x = cx + std::sin(float(k) * 2.3f + phase * 3) * 15 * unit, y = feet - phase * 46 * unit;
      c.Disc(x, y, std::max(0.8f, 1.3f * unit * (1 - phase)), {255, 150, 40});
    }
    return true;
  }
  if (motion == "dust") {
    for (int32_t k = 0; k < 3; ++k) {
      const float grow = std::fmod(t + float(k) / 3, 1.0f);
      c.Ellipse(cx + (float(k) - 1) * 9 * unit, feet - 1 - grow * 3 * unit, (3 + 4 * grow) * unit, (1.5f + 1.5f * grow) * unit, 0, {150, 140, 130});
    }
    return true;
  }
  if (motion == "cape") {  // facing left, his back is to the right
    const float sway = 2.5f * std::sin(2 * kPi * t) * unit;
    for (int32_t k = 0; k < 3; ++k) {
      const float x = cx + (7 + float(k) * 2.5f) * unit + sway * float(k + 1) / 3, y = feet - (16 - float(k) * 4) * unit;
      c.Line(cx + 6 * unit, feet - 20 * unit, x, y, 2.5f * unit, k % 2 == 0 ? Colour{170, 40, 35} : Colour{130, 28, 26});
    }
    return true;
  }
  return false;
}

}  // namespace

void PaintFigure(Canvas& c, const Picture& pic, FrameAt f) {
  if (pic.subject == "kohler" && KohlerOverlay(c, pic.motion, f)) return;
  // A "<who>_chibi" figure is the map's small one in a battle's pose.
  std::string who = pic.subject;
  const bool small = who.size() > 6 && who.compare(who.size() - 6, 6, "_chibi") == 0;
  if (small) who.resize(who.size() - 6);
  const Build b = BuildOf(who);
  const float h = float(c.Height()), unit = small ? h / 52.0f : h / 64.0f;
  const Placement at{float(c.Width()) / 2.0f, small ? h - 2 * unit : h - 10.0f * unit, unit, b.character.hero, small};
  const Stance s = StanceOf(pic.motion, f.Progress(), f.index);
  if (!pic.gem) {
    DrawCharacter(c, b, s, at);
    return;
  }
  // The gem overlay: only the gem on the chest, where the figure of the same frame has it.
  const Spot chest = ChestOf(b, s, at, c.Width(), c.Height());
  c.Ellipse(chest.x, chest.y, 3.2f * unit, 3.2f * unit, kPi / 4, {20, 60, 60});
  c.Ellipse(chest.x, chest.y, 2.4f * unit, 2.4f * unit, kPi / 4, {120, 255, 230});
  c.Disc(chest.x - 0.8f * unit, chest.y - 0.8f * unit, 0.7f * unit, {230, 255, 250});
}

namespace {

// A curve through three points (the ends and the middle's height), as a thick line: a mouth or a brow.
void Curve(Canvas& c, float x0, float x1, float y, float bend, float thickness, Colour ink) {
  constexpr int32_t kSteps = 8;
  float px = x0, py = y;
  for (int32_t k = 1; k <= kSteps; ++k) {
    const float t = float(k) / kSteps, x = x0 + (x1 - x0) * t;
    const float yy = y + bend * 4 * t * (1 - t);
    c.Line(px, py, x, yy, thickness, ink);
    px = x, py = yy;
  }
}

// The face by its emote: 0 calm, 1 glad, 2 sad, 3 angry, 4 surprised, 5 worried, 6 sly, 7 eyes
// shut. The face looks right (the conversation mirrors the portrait on the right).
void Face(Canvas& c, float hx, float hy, float r, int32_t emote) {
  constexpr Colour kInk{30, 22, 28}, kWhite{250, 250, 250};
  const float u = r / 45.0f, th = std::max(1.0f, 3 * u);
  const float ey = hy - 2 * u, open = emote == 4 ? 1.35f : 1.0f;
  for (int32_t side = -1; side <= 1; side += 2) {
    const float ex = hx + float(side) * 17 * u + 4 * u;
    if (emote == 7) {
      Curve(c, ex - 8 * u, ex + 8 * u, ey, 3 * u, th, kInk);
    } else {
      c.Ellipse(ex, ey, 8 * u, 6 * u * open, 0, kWhite);
      c.Disc(ex + 3 * u, ey + (emote == 2 ? 1.5f * u : 0), 3.8f * u, kInk);
    }
    // Brows: raised (glad, surprised), inner ends up (sad, worried), inner ends down (angry).
    const float lift = emote == 1 || emote == 4 ? -5 * u : 0;
    const float inner = emote == 3 ? 5 * u : emote == 2 || emote == 5 ? -5 * u : 0;
    const float bx0 = ex - float(side) * 10 * u, bx1 = ex + float(side) * 10 * u;  // from inner to outer end
    c.Line(bx0, ey - 11 * u + lift + inner, bx1, ey - 12 * u + lift - (emote == 6 && side > 0 ? 4 * u : 0), th, kInk);
  }
  c.Line(hx + 6 * u, hy + 2 * u, hx + 9 * u, hy + 10 * u, th * 0.8f, Mix(kInk, kWhite, 0.4f));  // the nose
  const float my = hy + 22 * u;
  switch (emote) {
    case 1: Curve(c, hx - 12 * u, hx + 16 * u, my - 2 * u, 8 * u, th, kInk); break;
    case 2: Curve(c, hx - 10 * u, hx + 14 * u, my + 3 * u, -6 * u, th, kInk); break;
    case 3: c.Line(hx - 10 * u, my + 2 * u, hx + 14 * u, my, th * 1.3f, kInk); break;
    case 4: c.Ellipse(hx + 2 * u, my, 6 * u, 8 * u, 0, kInk); break;
    case 5: Curve(c, hx - 10 * u, hx + 2 * u, my, 3 * u, th, kInk), Curve(c, hx + 2 * u, hx + 14 * u, my, -3 * u, th, kInk); break;
    case 6: Curve(c, hx - 8 * u, hx + 16 * u, my + 2 * u, 0, th, kInk), Curve(c, hx + 4 * u, hx + 16 * u, my - 2 * u, 5 * u, th, kInk); break;
    default: Curve(c, hx - 10 * u, hx + 14 * u, my, 3 * u, th, kInk); break;
  }
}

// A heart with a face, beating over the strip: the story's Heart.
void Heart(Canvas& c, const Picture& p, FrameAt f) {
  const int32_t w = c.Width(), h = c.Height();
  const float beat = 1.0f + 0.04f * std::sin(2 * kPi * f.Progress());
  const float cx = float(w) / 2, R = float(std::min(w, h)) * 0.33f * beat, cy = float(h) * 0.5f;
  const Colour red = FigureColour(p.subject);
  const bool light = f.index == 1;  // frame 1 is also the wave of light the conversation runs over it
  const Colour skin = light ? Mix(red, {255, 240, 230}, 0.6f) : red;
  c.Disc(cx, cy, R * 1.25f, Mix(skin, {0, 0, 0}, 0.7f));
  c.Disc(cx - R * 0.5f, cy - R * 0.25f, R * 0.58f, skin);
  c.Disc(cx + R * 0.5f, cy - R * 0.25f, R * 0.58f, skin);
  for (int32_t y = int32_t(cy - R * 0.25f); y < int32_t(cy + R * 1.05f); ++y) {
    const float half = R * 1.05f * (1 - (float(y) - (cy - R * 0.25f)) / (R * 1.3f));
    c.Fill(int32_t(cx - half), y, int32_t(2 * half) + 1, 1, skin);
  }
  Face(c, cx - R * 0.05f, cy + R * 0.05f, R * 0.6f, f.index % 8);
}

}  // namespace

// A bust: the head and shoulders of `who`, its shoulders' bottom at `bottom`, `u` pixels a unit of
// a 160-unit-wide portrait (the head 84 units across), the face in the expression of `emote`.
void PaintBust(Canvas& c, const std::string& who, float cx, float bottom, float u, int32_t emote) {
  constexpr Colour kBlack{0, 0, 0}, kSteel{200, 205, 215}, kGold{245, 200, 60};
  const Build b = BuildOf(who);
  const Character& ch = b.character;
  const float hy = bottom - 140 * u, r = 42 * u;
  const Colour cloth = b.main, dark = Mix(b.main, kBlack, 0.35f), skin = b.skin;
  PaintHeadwearFront(c, b, cx, hy, r, false);  // a hood's back, long hair behind the shoulders
  // The shoulders in the character's clothes, lit from the left.
  c.Ellipse(cx, bottom + 18 * u, 70 * u, 84 * u, 0, {22, 16, 26});
  c.Ellipse(cx, bottom + 18 * u, 67 * u, 81 * u, 0, dark);
  c.Ellipse(cx - 6 * u, bottom + 22 * u, 58 * u, 78 * u, 0, cloth);
  const float neckY = hy + r * 0.75f;
  switch (ch.clothes) {
    case Clothes::Armour:  // steel pauldrons, the tabard between them
      for (const float side : {-1.0f, 1.0f}) {
        c.Ellipse(cx + side * 50 * u, bottom - 42 * u, 26 * u, 20 * u, side * 0.3f, Mix(kSteel, kBlack, 0.35f));
        c.Ellipse(cx + side * 50 * u - 3 * u, bottom - 45 * u, 22 * u, 16 * u, side * 0.3f, kSteel);
      }
      c.Fill(int32_t(cx - 24 * u), int32_t(bottom - 62 * u), int32_t(48 * u), int32_t(62 * u), Mix(kSteel, kBlack, 0.2f));
      c.Fill(int32_t(cx - 18 * u), int32_t(bottom - 52 * u), int32_t(36 * u), int32_t(52 * u), cloth);
      break;
    case Clothes::Robe:  // a deep collar and a sash
      c.Ellipse(cx, neckY + 28 * u, 30 * u, 16 * u, 0, b.trim);
      c.Line(cx - 40 * u, bottom - 50 * u, cx + 30 * u, bottom, 9 * u, b.trim);
      break;
    case Clothes::Coat:  // lapels and buttons
      for (const float side : {-1.0f, 1.0f}) {
        for (int32_t y = 0; y < int32_t(50 * u); ++y) {
          const float half = 16 * u * (1 - float(y) / (50 * u));
          c.Fill(int32_t(cx + side * (6 * u + half) - (side > 0 ? 0 : half)), int32_t(neckY + 22 * u) + y, int32_t(half) + 1, 1, Mix(b.trim, kBlack, 0.25f));
        }
      }
      for (int32_t k = 0; k < 3; ++k) c.Disc(cx, neckY + 40 * u + float(k) * 16 * u, 3.5f * u, kGold);
      break;
    case Clothes::Overalls:
      c.Fill(int32_t(cx - 26 * u), int32_t(bottom - 40 * u), int32_t(52 * u), int32_t(40 * u), Mix(cloth, kBlack, 0.1f));
      for (const float side : {-1.0f, 1.0f}) c.Line(cx + side * 22 * u, bottom - 38 * u, cx + side * 30 * u, neckY + 24 * u, 6 * u, Mix(cloth, kBlack, 0.1f));
      break;
    default:  // a tunic's collar and its trim
      c.Ellipse(cx, neckY + 30 * u, 24 * u, 14 * u, 0, b.trim);
      break;
  }
  // The neck, the ears, the head lit from the left.
  c.Fill(int32_t(cx - 14 * u), int32_t(hy + r * 0.5f), int32_t(28 * u), int32_t(44 * u), Mix(skin, kBlack, 0.22f));
  if (ch.wear == Headwear::Lantern) {  // the lantern's glass for a head, its flame behind the face
    c.Ellipse(cx, hy, r * 1.02f, r * 1.1f, 0, {60, 50, 40});
    c.Ellipse(cx, hy, r * 0.92f, r * 1.0f, 0, {255, 225, 150});
    c.Ellipse(cx, hy + r * 0.1f, r * 0.35f, r * 0.55f, 0, {255, 190, 90});
    c.Fill(int32_t(cx - r * 1.05f), int32_t(hy - r * 1.25f), int32_t(r * 2.1f), int32_t(r * 0.25f), {60, 50, 40});
    c.Fill(int32_t(cx - r * 1.05f), int32_t(hy + r * 1.05f), int32_t(r * 2.1f), int32_t(r * 0.25f), {60, 50, 40});
  } else {
    for (const float side : {-1.0f, 1.0f}) c.Disc(cx + side * r * 0.93f, hy + 3 * u, 8 * u, Mix(skin, kBlack, 0.15f));
    c.Ellipse(cx, hy, r * 0.93f, r * 1.03f, 0, Mix(skin, kBlack, 0.18f));
    c.Ellipse(cx - r * 0.08f, hy - r * 0.06f, r * 0.84f, r * 0.95f, 0, skin);
    c.Ellipse(cx + r * 0.55f, hy + r * 0.35f, r * 0.16f, r * 0.1f, 0, Mix(skin, {230, 110, 110}, 0.35f));  // a cheek's blush
    c.Ellipse(cx - r * 0.3f, hy + r * 0.35f, r * 0.16f, r * 0.1f, 0, Mix(skin, {230, 110, 110}, 0.35f));
  }
  PaintHeadwearFront(c, b, cx, hy, r, true);
  if (b.corrupted) {  // the corruption's veins over a cheek
    c.Line(cx - r * 0.7f, hy + r * 0.1f, cx - r * 0.4f, hy + r * 0.5f, 2 * u, kCorruptionGlow);
    c.Line(cx - r * 0.55f, hy + r * 0.3f, cx - r * 0.75f, hy + r * 0.6f, 1.5f * u, kCorruptionGlow);
  }
  const bool hooded = ch.wear == Headwear::Hood || ch.wear == Headwear::Veil;
  Face(c, cx, hy, r * (hooded ? 0.85f : 1.0f), emote);
}

// A conversation portrait: the speaker's head and shoulders standing on the frame's bottom edge,
// a face with the expression of the frame's emote, the speaker's headwear; the Heart a heart.
void PaintTalk(Canvas& c, const Picture& p, FrameAt f) {
  if (p.subject == "the_heart") return Heart(c, p, f);
  PaintBust(c, p.subject, float(c.Width()) / 2, float(c.Height()), float(c.Width()) / 160.0f, f.index % 8);
}

}  // namespace kvdgen
