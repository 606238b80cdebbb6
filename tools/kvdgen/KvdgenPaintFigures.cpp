// The combatants: a silhouette in the character's own colour with its name over it, posed by the
// animation: idle breathing, an attack lunging forward, a hurt recoil (flushed, eyes shut), a
// parry behind a raised shield, a dodge aside, a death falling over. Heroes face right, enemies
// left; the feet stand on the frame's feet line (the sprite's origin row in the data).
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "tools/kvdgen/KvdgenPaint.h"

namespace kvdgen {
namespace {

constexpr float kPi = 3.14159265f;

struct Look {
  const char* who;
  float hue, saturation, lightness;
  bool hero;
  Headwear wear = Headwear::None;
};
constexpr Look kLooks[] = {
    {"fleet", 210, 0.75f, 0.55f, true, Headwear::Hair},       {"slade", 275, 0.6f, 0.55f, true, Headwear::Hat},
    {"artemis", 130, 0.6f, 0.5f, true, Headwear::Hair},       {"hamir", 35, 0.8f, 0.55f, true, Headwear::Beard},
    {"dummy", 35, 0.35f, 0.6f, false},       {"weasel", 25, 0.55f, 0.45f, false},
    {"raccoon", 220, 0.12f, 0.55f, false},   {"badger", 0, 0.0f, 0.35f, false},
    {"spearman", 0, 0.7f, 0.5f, false},      {"water_digger", 190, 0.75f, 0.5f, false},
    {"crab", 10, 0.8f, 0.55f, false},        {"lava_digger", 18, 0.9f, 0.5f, false},
    {"insect", 75, 0.7f, 0.45f, false},      {"mineral_digger", 260, 0.55f, 0.6f, false},
    {"skeleton", 50, 0.15f, 0.85f, false},   {"graverobber", 150, 0.45f, 0.3f, false},
    {"kohler", 200, 0.3f, 0.45f, false, Headwear::Horns},
    {"necromancer", 290, 0.65f, 0.35f, false, Headwear::Hood},
    {"greed", 50, 0.9f, 0.5f, false, Headwear::Crown},
    {"chest", 30, 0.6f, 0.4f, false},
    // The story's people, as the conversations and the map show them.
    {"wick", 40, 0.7f, 0.45f, false, Headwear::Lantern},     {"warden", 95, 0.3f, 0.4f, false, Headwear::Helmet},
    {"mayor", 350, 0.55f, 0.45f, false, Headwear::Hat},      {"hooded_figure", 240, 0.12f, 0.3f, false, Headwear::Hood},
    {"tove", 175, 0.5f, 0.45f, false, Headwear::Hair},       {"sister_ada", 215, 0.3f, 0.7f, false, Headwear::Veil},
    {"old_jory", 30, 0.35f, 0.45f, false, Headwear::Beard},  {"elder", 40, 0.1f, 0.7f, false, Headwear::Beard},
    {"whisper", 265, 0.35f, 0.65f, false, Headwear::Hood},   {"the_heart", 345, 0.8f, 0.5f, false},
};

uint32_t Hash(const std::string& text) {
  uint32_t h = 2166136261u;  // FNV-1a
  for (unsigned char ch : text) h = (h ^ ch) * 16777619u;
  return h;
}

struct Body {
  Colour colour;
  bool hero;
  Headwear wear;
};

Body BodyOf(const std::string& who) {
  const bool corrupted = who.rfind("corrupted_", 0) == 0;
  const std::string base = corrupted ? who.substr(10) : who;
  for (const Look& l : kLooks) {
    if (base == l.who) {
      Colour c = Hsl(l.hue, l.saturation, l.lightness);
      if (corrupted) c = Mix(c, {190, 40, 200}, 0.55f);  // the corruption's purple over the creature's own
      return {c, l.hero, l.wear};
    }
  }
  return {Hsl(float(Hash(who) % 360), 0.6f, 0.5f), false, Headwear::None};
}

// The name as the figure's picture shows it: the words of the character's id.
std::string Label(const std::string& who) {
  std::string out;
  for (char ch : who) out += ch == '_' ? ' ' : ch;
  return out;
}

// Points of the figure, turned by `tilt` around the feet (for the fall of a death).
struct Pose {
  float cx, feet, lean, crouch, tilt;
};

struct Point {
  float x, y;
};

Point Turn(const Pose& p, float dx, float dy) {
  const float cs = std::cos(p.tilt), sn = std::sin(p.tilt);
  return {p.cx + dx * cs - dy * sn, p.feet + dx * sn + dy * cs};
}

}  // namespace

Colour FigureColour(const std::string& who, bool* hero) {
  const Body body = BodyOf(who);
  if (hero) *hero = body.hero;
  return body.colour;
}

Headwear HeadwearOf(const std::string& who) { return BodyOf(who).wear; }

void PaintHeadwear(Canvas& c, Headwear wear, float hx, float hy, float r, Colour body, Colour face) {
  const Colour dark = Mix(body, {0, 0, 0}, 0.5f);
  switch (wear) {
    case Headwear::None: return;
    case Headwear::Hair: c.Ellipse(hx, hy - r * 0.72f, r * 1.02f, r * 0.34f, 0, dark); return;
    case Headwear::Hood:  // the cloth round the face, the face in its opening
      c.Ellipse(hx, hy - r * 0.15f, r * 1.3f, r * 1.35f, 0, dark);
      c.Ellipse(hx, hy + r * 0.15f, r * 0.72f, r * 0.8f, 0, face);
      return;
    case Headwear::Veil:
      c.Ellipse(hx, hy - r * 0.1f, r * 1.25f, r * 1.3f, 0, {235, 235, 240});
      c.Ellipse(hx, hy + r * 0.15f, r * 0.78f, r * 0.82f, 0, face);
      return;
    case Headwear::Crown: {  // gold points on a band, outlined so they read on a golden head
      const Colour gold{255, 215, 70}, ink{40, 30, 20};
      c.Fill(int32_t(hx - r * 0.75f) - 1, int32_t(hy - r * 1.05f) - 1, int32_t(r * 1.5f) + 3, std::max(1, int32_t(r * 0.35f)) + 2, ink);
      for (int32_t k = -1; k <= 1; ++k) {
        c.Line(hx + float(k) * r * 0.6f, hy - r * 0.9f, hx + float(k) * r * 0.6f, hy - r * (k == 0 ? 1.7f : 1.45f), std::max(1.0f, r * 0.3f) + 2, ink);
      }
      c.Fill(int32_t(hx - r * 0.75f), int32_t(hy - r * 1.05f), int32_t(r * 1.5f) + 1, std::max(1, int32_t(r * 0.35f)), gold);
      for (int32_t k = -1; k <= 1; ++k) {
        c.Line(hx + float(k) * r * 0.6f, hy - r * 0.9f, hx + float(k) * r * 0.6f, hy - r * (k == 0 ? 1.7f : 1.45f), std::max(1.0f, r * 0.3f), gold);
      }
      return;
    }
    case Headwear::Helmet:
      c.Ellipse(hx, hy - r * 0.6f, r * 1.1f, r * 0.55f, 0, {150, 155, 165});
      c.Fill(int32_t(hx - r * 1.2f), int32_t(hy - r * 0.45f), int32_t(r * 2.4f) + 1, std::max(1, int32_t(r * 0.2f)), {110, 115, 125});
      return;
    case Headwear::Horns: {
      const Colour bone{235, 225, 200};
      c.Line(hx - r * 0.6f, hy - r * 0.6f, hx - r * 1.2f, hy - r * 1.5f, std::max(1.0f, r * 0.3f), bone);
      c.Line(hx + r * 0.6f, hy - r * 0.6f, hx + r * 1.2f, hy - r * 1.5f, std::max(1.0f, r * 0.3f), bone);
      return;
    }
    case Headwear::Hat:  // a tall hat on a brim
      c.Fill(int32_t(hx - r * 1.2f), int32_t(hy - r * 0.85f), int32_t(r * 2.4f) + 1, std::max(1, int32_t(r * 0.25f)), {30, 26, 34});
      c.Fill(int32_t(hx - r * 0.7f), int32_t(hy - r * 1.8f), int32_t(r * 1.4f) + 1, int32_t(r * 1.0f), {30, 26, 34});
      c.Fill(int32_t(hx - r * 0.7f), int32_t(hy - r * 1.05f), int32_t(r * 1.4f) + 1, std::max(1, int32_t(r * 0.15f)), body);
      return;
    case Headwear::Beard: c.Ellipse(hx, hy + r * 0.65f, r * 0.75f, r * 0.55f, 0, Mix(body, {80, 60, 50}, 0.5f)); return;
    case Headwear::Lantern: {  // the head is the lantern's glass: a flame glowing in it, a cap and a ring on top
      c.Disc(hx, hy, r, {255, 225, 150});
      c.Line(hx - r * 0.7f, hy - r * 0.7f, hx - r * 0.7f, hy + r * 0.7f, std::max(1.0f, r * 0.12f), {90, 70, 50});
      c.Line(hx + r * 0.7f, hy - r * 0.7f, hx + r * 0.7f, hy + r * 0.7f, std::max(1.0f, r * 0.12f), {90, 70, 50});
      c.Fill(int32_t(hx - r * 0.8f), int32_t(hy - r * 1.15f), int32_t(r * 1.6f) + 1, std::max(1, int32_t(r * 0.3f)), {60, 50, 40});
      c.Line(hx - r * 0.3f, hy - r * 1.2f, hx, hy - r * 1.6f, std::max(1.0f, r * 0.15f), {60, 50, 40});
      c.Line(hx + r * 0.3f, hy - r * 1.2f, hx, hy - r * 1.6f, std::max(1.0f, r * 0.15f), {60, 50, 40});
      c.Ellipse(hx, hy - r * 0.62f, r * 0.2f, r * 0.24f, 0, {255, 170, 40});
      c.Disc(hx, hy - r * 0.58f, std::max(0.5f, r * 0.1f), {255, 240, 160});
      return;
    }
  }
}

void PaintFigure(Canvas& c, const Picture& pic, FrameAt f) {
  const Body body = BodyOf(pic.subject);
  const float dir = body.hero ? 1.0f : -1.0f;  // the way the figure faces
  const float h = float(c.Height());
  const float unit = h / 64.0f;                 // the figure is drawn for a 64-pixel frame
  const float t = f.Progress();
  const float wave = std::sin(kPi * t);         // 0 -> 1 -> 0 over the animation
  Pose p{float(c.Width()) / 2.0f, h - 10.0f * unit, 0, 0, 0};
  Colour skin = body.colour;
  float armAngle = 0.35f;  // from hanging down (0) to straight forward (pi / 2)
  bool shield = false, eyesShut = false;
  const std::string& pose = pic.motion;
  if (pose == "idle") {
    p.crouch = (std::sin(2 * kPi * t) + 1.0f) * unit;  // breathing
  } else if (pose == "attack") {
    p.lean = 12.0f * unit * wave * dir;
    armAngle = 0.35f + 1.25f * wave;
  } else if (pose == "hurt") {
    p.lean = -7.0f * unit * dir;
    skin = Mix(body.colour, {255, 70, 60}, 0.55f);
    eyesShut = true;
    armAngle = 2.4f;
  } else if (pose == "parry") {
    shield = true;
    armAngle = 1.4f;
  } else if (pose == "dodge") {
    p.lean = -10.0f * unit * wave * dir;
    p.crouch = 6.0f * unit * wave;
  } else if (pose == "death") {
    p.tilt = -dir * (kPi / 2) * std::min(1.0f, t * 1.6f);
    skin = Mix(body.colour, {70, 70, 70}, 0.6f * t);
    eyesShut = true;
  }
  const Colour dark = Mix(skin, {0, 0, 0}, 0.55f);
  if (!pic.gem) {
    // Legs, body, arm, head: the figure stands about 44 pixels tall above its feet.
    const float hip = -16.0f * unit + p.crouch, shoulder = -32.0f * unit + p.crouch;
    const Point footL = Turn(p, -5 * unit, 0), footR = Turn(p, 5 * unit, 0);
    const Point hipP = Turn(p, p.lean * 0.5f, hip), chest = Turn(p, p.lean, shoulder);
    c.Line(footL.x, footL.y, hipP.x, hipP.y, 4 * unit, dark);
    c.Line(footR.x, footR.y, hipP.x, hipP.y, 4 * unit, dark);
    const Point mid = Turn(p, p.lean * 0.75f, (hip + shoulder) / 2);
    c.Ellipse(mid.x, mid.y, 7 * unit, 10 * unit, p.tilt + 0.25f * p.lean / (12 * unit + 1), skin);
    const float reach = 15.0f * unit;
    const Point hand = Turn(p, p.lean + dir * reach * std::sin(armAngle), shoulder + 3 * unit + reach * std::cos(armAngle));
    c.Line(chest.x, chest.y + 3 * unit, hand.x, hand.y, 3 * unit, skin);
    if (body.hero || pose == "attack") {  // a weapon in the hand
      const Point tip = Turn(p, p.lean + dir * (reach + 9 * unit) * std::sin(armAngle),
                             shoulder + 3 * unit + (reach + 9 * unit) * std::cos(armAngle) - 4 * unit);
      c.Line(hand.x, hand.y, tip.x, tip.y, 1.5f * unit, {220, 220, 230});
    }
    if (shield) {
      const Point s = Turn(p, p.lean + dir * 10 * unit, shoulder + 6 * unit);
      c.Ellipse(s.x, s.y, 4 * unit, 9 * unit, p.tilt, {200, 200, 215});
      c.Ellipse(s.x, s.y, 2.5f * unit, 7 * unit, p.tilt, dark);
    }
    const Point head = Turn(p, p.lean * 1.1f, shoulder - 7 * unit);
    c.Disc(head.x, head.y, 7 * unit, skin);
    const Point eye = Turn(p, p.lean * 1.1f + dir * 3 * unit, shoulder - 8 * unit);
    if (eyesShut) {
      c.Line(eye.x - 1.5f * unit, eye.y, eye.x + 1.5f * unit, eye.y, 1, {20, 20, 20});
    } else {
      c.Disc(eye.x, eye.y, 1.3f * unit, {20, 20, 20});
    }
  } else {
    // The gem overlay: only the gem on the chest, drawn over the figure of the same frame.
    const Point gem = Turn(p, p.lean, -26.0f * unit + p.crouch);
    c.Ellipse(gem.x, gem.y, 2.5f * unit, 2.5f * unit, kPi / 4, {120, 255, 230});
  }
  // Over the head: under the feet the battle's bag bar, its gold and a trap's front jaw lie.
  c.CentredText(c.Width() / 2, int32_t(std::lround(unit)), Label(pic.subject), 1, skin, true);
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

// A conversation portrait: the speaker's head and shoulders standing on the frame's bottom edge,
// a face with the expression of the frame's emote, the speaker's headwear; the Heart a heart.
void PaintTalk(Canvas& c, const Picture& p, FrameAt f) {
  if (p.subject == "the_heart") return Heart(c, p, f);
  const int32_t w = c.Width(), h = c.Height();
  const float u = float(w) / 160.0f, cx = float(w) / 2;
  const Body body = BodyOf(p.subject);
  const Colour cloth = body.colour, face = Mix(body.colour, {240, 205, 180}, 0.88f);
  const float hy = float(h) - 140 * u, r = 42 * u;
  c.Ellipse(cx, float(h) + 15 * u, 68 * u, 85 * u, 0, Mix(cloth, {0, 0, 0}, 0.25f));  // shoulders
  c.Ellipse(cx, float(h) + 20 * u, 56 * u, 80 * u, 0, cloth);
  c.Fill(int32_t(cx - 13 * u), int32_t(hy + r * 0.6f), int32_t(26 * u), int32_t(40 * u), Mix(face, {0, 0, 0}, 0.2f));  // the neck
  c.Disc(cx, hy, r, face);
  c.Disc(cx - r * 0.95f, hy + 4 * u, 7 * u, face);  // the ear, toward the back
  PaintHeadwear(c, body.wear, cx, hy, r, cloth, face);
  Face(c, cx, hy, r * (body.wear == Headwear::Hood ? 0.85f : 1.0f), f.index % 8);
}

}  // namespace kvdgen
