// The combatants: a silhouette in the character's own colour with its name under it, posed by the
// animation: idle breathing, an attack lunging forward, a hurt recoil (flushed, eyes shut), a
// parry behind a raised shield, a dodge aside, a death falling over. Heroes face right, enemies
// left; the feet stand on the frame's feet line (the sprite's origin row in the data).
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
};
constexpr Look kLooks[] = {
    {"fleet", 210, 0.75f, 0.55f, true},      {"slade", 275, 0.6f, 0.55f, true},
    {"artemis", 130, 0.6f, 0.5f, true},      {"hamir", 35, 0.8f, 0.55f, true},
    {"dummy", 35, 0.35f, 0.6f, false},       {"weasel", 25, 0.55f, 0.45f, false},
    {"raccoon", 220, 0.12f, 0.55f, false},   {"badger", 0, 0.0f, 0.35f, false},
    {"spearman", 0, 0.7f, 0.5f, false},      {"water_digger", 190, 0.75f, 0.5f, false},
    {"crab", 10, 0.8f, 0.55f, false},        {"lava_digger", 18, 0.9f, 0.5f, false},
    {"insect", 75, 0.7f, 0.45f, false},      {"mineral_digger", 260, 0.55f, 0.6f, false},
    {"skeleton", 50, 0.15f, 0.85f, false},   {"graverobber", 150, 0.45f, 0.3f, false},
    {"kohler", 200, 0.3f, 0.45f, false},     {"necromancer", 290, 0.65f, 0.35f, false},
    {"greed", 50, 0.9f, 0.5f, false},        {"chest", 30, 0.6f, 0.4f, false},
};

uint32_t Hash(const std::string& text) {
  uint32_t h = 2166136261u;  // FNV-1a
  for (unsigned char ch : text) h = (h ^ ch) * 16777619u;
  return h;
}

struct Body {
  Colour colour;
  bool hero;
};

Body BodyOf(const std::string& who) {
  const bool corrupted = who.rfind("corrupted_", 0) == 0;
  const std::string base = corrupted ? who.substr(10) : who;
  for (const Look& l : kLooks) {
    if (base == l.who) {
      Colour c = Hsl(l.hue, l.saturation, l.lightness);
      if (corrupted) c = Mix(c, {190, 40, 200}, 0.55f);  // the corruption's purple over the creature's own
      return {c, l.hero};
    }
  }
  return {Hsl(float(Hash(who) % 360), 0.6f, 0.5f), false};
}

// The name as the plate under the figure shows it: the words of the character's id.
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
  c.CentredText(c.Width() / 2, int32_t(h - 7.0f * unit), Label(pic.subject), 1, skin, true);
}

}  // namespace kvdgen
