/*
 * Turns a motion's name and time into a body stance, and paints a character in that stance out of
 * ellipses, thick lines and polygons. StanceOf gives the numbers of the stance. DrawCharacter fits
 * them to the creature's plan, lets the plan's routine draw through a Parts object onto a clear
 * layer, then copies that layer to the canvas with a dark outline. The plan routines work in
 * figure units and rely on paint order, since a later part covers an earlier one. They hand back
 * the chest's place, which carries the corruption crystals and is returned in pixels.
 * PaintHeadwearFront stands apart: it draws headwear seen from the front, directly in pixels and
 * without a stance.
 */
#include "tools/kvdgen/KvdgenFigureProgram.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <vector>

#include "tools/kvdgen/KvdgenImage.h"

namespace kvdgen {
namespace {

constexpr float kPi = 3.14159265f;
// kInk is the near-black of the outline that DrawCharacter lays round a figure, and of pupils,
// shut eyes and stitches. It is not kBlack, which serves here as the colour to mix toward when a
// tone must get darker.
constexpr Colour kInk{22, 16, 26}, kBlack{0, 0, 0}, kWhite{255, 255, 255};
constexpr Colour kSteel{215, 220, 232}, kWood{125, 85, 50}, kGold{245, 200, 60}, kBoot{70, 46, 32};

// Holds a point either in figure units (y up from the feet) or in canvas pixels (y down); the type
// does not tell which. Parts::P makes the one change from units to pixels, so a point that has
// been through it must not be handed to Ell, Limb or Poly, which would convert it again.
struct Pt {
  float x, y;
};

// Paints the parts of one figure in its own coordinates (x forward, y up from the feet, in units)
// onto a canvas: each part in two tones (a dark one, the lit one toward the top left), turned by
// the stance's tilt about the pivot and mirrored for a figure facing left.
class Parts {
 public:
  // Keeps a reference to the stance and works out the tilt's cosine and sine once, here. The
  // stance must therefore outlive this object and have its final tilt before it is built: Ell
  // reads the tilt again later, and a change in between would turn the ellipses by another angle
  // than their centres.
  Parts(Canvas& c, const Stance& s, const Placement& at, float size, float pivotY, float drop)
      : c_(c), s_(s), dir_(at.facesRight ? 1.0f : -1.0f), u_(at.unit * size), x0_(at.x), feet_(at.feet),
        pivot_(pivotY), drop_(drop), cs_(std::cos(s.tilt)), sn_(std::sin(s.tilt)) {}

  float Unit() const { return u_; }

  // Turns a point about the pivot, then shifts, drops, mirrors and scales it. A negative tilt
  // falls backward: at -pi/2 with pivot 0, shift 15 and drop -5.5, a head at (0, 40) lands at x =
  // -40 + 15 = -25 and y = 5.5, lying behind the feet.
  Pt P(float x, float y) const {
    // The bob lifts the point before the turn, so it follows the body's own up direction when the
    // figure is tilted. The shift and the drop are applied after the turn and stay along the
    // ground and the vertical.
    y += s_.bob;
    const float dy = y - pivot_;
    const float xr = x * cs_ + dy * sn_ + s_.shift, yr = -x * sn_ + dy * cs_ + pivot_ - drop_;
    return {x0_ + dir_ * xr * u_, feet_ - yr * u_};
  }

  // The colour as the stance tints it: flushed when hurt, greying in death.
  Colour Tone(Colour col) const {
    // The flush is mixed in before the grey, so a dying figure that still has some red loses it as
    // the grey rises. A full flush of 1 goes 55 percent of the way to red, which leaves the part's
    // own colour readable.
    if (s_.flush > 0) col = Mix(col, {255, 60, 50}, s_.flush * 0.55f);
    if (s_.grey > 0) {
      // The weights 3, 4 and 1 add up to 8, so the brightness stays within 0 to 255 and fits the
      // byte: white gives 255 * 8 / 8 = 255. The sum is made in int, so it cannot overflow before
      // the division.
      const uint8_t l = uint8_t((col.r * 3 + col.g * 4 + col.b) / 8);
      col = Mix(col, Mix(Colour{l, l, l}, {90, 90, 96}, 0.3f), s_.grey);
    }
    return col;
  }

  // Paints an ellipse given in figure units. Its angle is added to the stance's tilt and changes
  // sign for a figure facing left, so the ellipse turns and mirrors together with its centre.
  void Ell(float x, float y, float rx, float ry, float angle, Colour col, bool shade = true) {
    const Pt p = P(x, y);
    const float a = dir_ * (s_.tilt + angle);
    col = Tone(col);
    const float small = std::min(rx, ry) * u_;
    // Below a smaller radius of 2 pixels there is no room for two tones, and the part is painted
    // flat in its own colour rather than mostly in the dark one.
    if (!shade || small < 2.0f) return c_.Ellipse(p.x, p.y, rx * u_, ry * u_, a, col);
    c_.Ellipse(p.x, p.y, rx * u_, ry * u_, a, Mix(col, kBlack, 0.3f));
    // The offset is in pixels and is not mirrored, so the light comes from the top left whichever
    // way the figure faces. For a circle of radius 10 the lit one has radius 8 and moves 2.2 left
    // and up: its right edge ends 4.2 pixels inside the dark one while the left edges nearly meet.
    const float off = small * 0.22f;
    c_.Ellipse(p.x - off, p.y - off, rx * u_ * 0.8f, ry * u_ * 0.8f, a, col);
  }

  void Dot(float x, float y, float r, Colour col) {
    const Pt p = P(x, y);
    // The radius has a floor of half a pixel, so that gems, buttons and noses do not shrink to
    // nothing at a small unit.
    c_.Disc(p.x, p.y, std::max(0.5f, r * u_), Tone(col));
  }

  // A dot of a fixed size in pixels (an eye that stays readable at any size).
  void Pixel(float x, float y, float px, Colour col) {
    const Pt p = P(x, y);
    c_.Disc(p.x, p.y, px, Tone(col));
  }

  // Draws a thick line between two points in figure units, at least 1 pixel thick. From 2.5 pixels
  // up a shaded limb gets a lit core 55 percent as wide, moved toward the top left; a thinner one
  // is a single line in its own colour.
  void Limb(float x0, float y0, float x1, float y1, float thickness, Colour col, bool shade = true) {
    const Pt a = P(x0, y0), b = P(x1, y1);
    const float th = std::max(1.0f, thickness * u_);
    col = Tone(col);
    if (!shade || th < 2.5f) return c_.Line(a.x, a.y, b.x, b.y, th, col);
    c_.Line(a.x, a.y, b.x, b.y, th, Mix(col, kBlack, 0.3f));
    const float off = th * 0.16f;
    c_.Line(a.x - off, a.y - off, b.x - off, b.y - off, th * 0.55f, col);
  }

  // A filled polygon of the figure's points.
  void Poly(std::initializer_list<Pt> local, Colour col, bool shade = true) {
    std::vector<Pt> pts;
    for (const Pt& q : local) pts.push_back(P(q.x, q.y));
    col = Tone(col);
    if (!shade) return Fill(pts, col);
    Fill(pts, Mix(col, kBlack, 0.3f));
    // The lit face is the same outline shrunk to 82 percent about the mean of its corners, then
    // moved left and up. The move is 8 percent of the height and stops at 2 pixels: a shape 10
    // pixels high moves 0.8, one of 25 or more moves 2, so large shapes keep a thin dark rim.
    Pt mid{0, 0};
    float minY = 1e9f, maxY = -1e9f;
    for (const Pt& q : pts) mid.x += q.x / float(pts.size()), mid.y += q.y / float(pts.size()), minY = std::min(minY, q.y), maxY = std::max(maxY, q.y);
    const float off = std::min(2.0f, (maxY - minY) * 0.08f);
    for (Pt& q : pts) q = {mid.x + (q.x - mid.x) * 0.82f - off, mid.y + (q.y - mid.y) * 0.82f - off};
    Fill(pts, col);
  }

  // A curve through `n` points of a function, as a thick line (a tail, a bow, a rib).
  template <typename F>
  void Curve(F at, int32_t n, float thickness, Colour col) {
    // The function takes 0 to 1 and returns figure units; Limb converts them. The pieces are drawn
    // unshaded, since a lit core on each would show the joints along the curve. With n below 1
    // nothing is drawn.
    Pt prev = at(0.0f);
    for (int32_t k = 1; k <= n; ++k) {
      const Pt next = at(float(k) / float(n));
      Limb(prev.x, prev.y, next.x, next.y, thickness, col, false);
      prev = next;
    }
  }

 private:
  // Fills a polygon already in pixels, row by row: it gathers where the edges cross the middle of
  // the row, sorts the crossings and paints between them in pairs. This handles the notched shapes
  // used here, such as rags and the crown. With no points the row loop does not start.
  void Fill(const std::vector<Pt>& pts, Colour col) {
    float minY = 1e9f, maxY = -1e9f;
    for (const Pt& q : pts) minY = std::min(minY, q.y), maxY = std::max(maxY, q.y);
    for (int32_t y = int32_t(std::floor(minY)); y <= int32_t(std::ceil(maxY)); ++y) {
      const float py = float(y) + 0.5f;
      std::vector<float> xs;
      for (size_t i = 0; i < pts.size(); ++i) {
        const Pt a = pts[i], b = pts[(i + 1) % pts.size()];
        // An edge counts when one end is at or above the row's middle and the other below it. A
        // corner shared by two edges is thus not counted twice by mistake, the crossings come in
        // pairs, and a level edge is skipped before the division by its zero height.
        if ((a.y <= py) == (b.y <= py)) continue;
        xs.push_back(a.x + (py - a.y) / (b.y - a.y) * (b.x - a.x));
      }
      std::sort(xs.begin(), xs.end());
      for (size_t i = 0; i + 1 < xs.size(); i += 2) {
        // Both ends round to whole pixels and the right one is left out: crossings at 2.4 and 5.6
        // become 2 and 6 and paint pixels 2 to 5. A span that rounds to no width is skipped.
        const int32_t from = int32_t(std::lround(xs[i])), to = int32_t(std::lround(xs[i + 1]));
        if (to > from) c_.Fill(from, y, to - from, 1, col);
      }
    }
  }

  Canvas& c_;
  const Stance& s_;
  float dir_, u_, x0_, feet_, pivot_, drop_, cs_, sn_;
};

// Angles here start at straight down and turn forward: a length of 10 from (0, 0) gives (0, -10)
// at angle 0, (10, 0) at pi/2 and (0, 10) at pi. The arms and the held tools use this same
// measure.
Pt Along(Pt from, float angle, float length) { return {from.x + std::sin(angle) * length, from.y - std::cos(angle) * length}; }
float Lerp(float a, float b, float t) { return a + (b - a) * t; }

// The arm's angle (0 hanging, pi/2 forward, pi up) and the held tool's, by the stance's swing.
struct Grip {
  // Both angles are measured from straight down in the figure's frame. The tool's angle is not
  // relative to the arm, so changing one does not turn the other.
  float arm, tool;
};
// Blends from the rest pose toward the wind-up for a negative swing and toward the strike for a
// positive one. Both blends start at rest, so the arm does not jump as the swing passes 0. A sword
// at swing -0.3 has its arm at 0.45 + 2.25 * 0.3 = 1.125 and its blade at 1.85 + 1.85 * 0.3 =
// 2.405.
Grip GripOf(Tool tool, const Stance& s) {
  struct Keys {
    Grip rest, wind, strike, guard;
  };
  Keys k{{0.3f, 0}, {2.6f, 0}, {1.45f, 0}, {2.0f, 0}};  // a bare hand: a punch, a claw
  switch (tool) {
    case Tool::Sword: case Tool::Dagger: k = {{0.45f, 1.85f}, {2.7f, 3.7f}, {1.55f, 1.65f}, {1.9f, 2.9f}}; break;
    case Tool::Axe: case Tool::Hammer: case Tool::Pick: case Tool::Shovel:
      k = {{0.35f, 2.7f}, {2.9f, 3.9f}, {1.25f, 1.9f}, {2.4f, 1.57f}};
      break;
    case Tool::Spear: k = {{0.5f, 3.0f}, {-0.25f, 1.57f}, {1.45f, 1.57f}, {1.2f, 2.6f}}; break;
    case Tool::Staff: case Tool::Sceptre: k = {{0.8f, 3.05f}, {2.6f, 3.1f}, {1.5f, 2.2f}, {1.3f, 2.7f}}; break;
    case Tool::Bow: k = {{0.35f, 0}, {1.57f, 0}, {1.57f, 0}, {1.1f, 0}}; break;
    default: break;
  }
  // A cheer wins over a guard, and both replace the swing altogether. The cheering arm goes almost
  // straight up, with the tool turned 1.2 radians on from its rest angle.
  if (s.cheer) return {kPi * 0.95f, k.rest.tool + 1.2f};
  if (s.guard) return k.guard;
  const Grip& to = s.swing < 0 ? k.wind : k.strike;
  const float t = std::fabs(s.swing);
  return {Lerp(k.rest.arm, to.arm, t), Lerp(k.rest.tool, to.tool, t)};
}

// Compares the text and not the pointers, and needs the exact, whole name. The drawing routines
// use it for details that belong to a single character and have no field of their own in the
// build.
bool Is(const Build& b, const char* who) { return std::string(b.character.who) == who; }

// What a person holds, from the hand along the tool's angle.
void DrawTool(Parts& p, const Build& b, Pt hand, float angle, float pull) {
  const Tool tool = b.character.tool;
  const Pt tip = Along(hand, angle, 1);
  const float dx = tip.x - hand.x, dy = tip.y - hand.y;  // the tool's way, a unit long
  auto at = [&](float d) { return Pt{hand.x + dx * d, hand.y + dy * d}; };
  auto across = [&](Pt from, float d) { return Pt{from.x - dy * d, from.y + dx * d}; };  // square to the tool
  switch (tool) {
    case Tool::None: return;
    case Tool::Sword: case Tool::Dagger: {
      const float len = tool == Tool::Sword ? 16 : 9;
      const Pt base = at(1.5f), end = at(len);
      const Colour blade = Is(b, "skeleton") ? Colour{170, 140, 110} : kSteel;
      p.Limb(at(-2.5f).x, at(-2.5f).y, base.x, base.y, 1.6f, {90, 60, 40}, false);
      p.Limb(base.x, base.y, end.x, end.y, tool == Tool::Sword ? 2.4f : 1.8f, blade);
      const Pt g0 = across(base, 2.8f), g1 = across(base, -2.8f);
      p.Limb(g0.x, g0.y, g1.x, g1.y, 1.4f, kGold, false);
      return;
    }
    case Tool::Bow: {
      // The bow is a parabola from 12 units below the hand to 12 above it, bulging 4.5 forward in
      // the middle. The two halves of the string run from those same ends to a point pull units
      // behind the hand, so the ends must change together with the curve.
      p.Curve([&](float t) { const float v = 2 * t - 1; return Pt{hand.x + 4.5f * (1 - v * v), hand.y + 12 * v}; }, 8, 1.8f, b.trim);
      p.Limb(hand.x, hand.y + 12, hand.x - pull, hand.y, 0.6f, {235, 235, 225}, false);
      p.Limb(hand.x - pull, hand.y, hand.x, hand.y - 12, 0.6f, {235, 235, 225}, false);
      // A slack string, with a pull of 1 or less, carries no arrow. The head is placed from the
      // hand and not from the string, so the shaft grows longer at its back as the string is
      // drawn.
      if (pull > 1) {  // the arrow on the string
        p.Limb(hand.x - pull, hand.y, hand.x + 9, hand.y, 0.9f, {200, 170, 120}, false);
        p.Poly({{hand.x + 9, hand.y + 1.5f}, {hand.x + 12, hand.y}, {hand.x + 9, hand.y - 1.5f}}, kSteel, false);
      }
      return;
    }
    case Tool::Staff: case Tool::Sceptre: {
      const bool sceptre = tool == Tool::Sceptre;
      // The negative distance is the part of the shaft below the hand: a staff reaches 12 units
      // under the grip and 21 above it, while a sceptre is held near its lower end.
      const Pt low = at(sceptre ? -2 : -12), top = at(sceptre ? 11 : 21);
      p.Limb(low.x, low.y, top.x, top.y, sceptre ? 1.8f : 2.0f, sceptre ? kGold : kWood);
      if (sceptre) {
        p.Dot(top.x, top.y, 2.6f, {220, 40, 70});
        p.Dot(top.x - 0.7f, top.y + 0.7f, 0.9f, {255, 190, 200});
      } else if (Is(b, "necromancer")) {  // a skull on the staff, a green glow round it
        p.Dot(top.x, top.y + 1, 4.2f, Mix(b.trim, kBlack, 0.3f));
        p.Dot(top.x, top.y + 1, 3.0f, {230, 225, 205});
        p.Dot(top.x + 0.8f, top.y + 1.4f, 0.8f, kInk);
        p.Dot(top.x - 0.9f, top.y + 1.4f, 0.8f, kInk);
      } else if (Is(b, "hamir")) {  // the fire mage's ember
        p.Dot(top.x, top.y + 1.5f, 3.6f, {255, 120, 30});
        p.Dot(top.x - 0.6f, top.y + 2, 2.0f, {255, 230, 120});
      } else {
        p.Dot(top.x, top.y, 2.0f, Mix(b.trim, kWhite, 0.3f));
      }
      return;
    }
    case Tool::Spear: {
      const Pt low = at(-12), top = at(25);
      p.Limb(low.x, low.y, top.x, top.y, 1.6f, kWood);
      const Pt point = at(30), w0 = across(top, 1.8f), w1 = across(top, -1.8f);
      p.Poly({w0, point, w1}, kSteel, false);
      return;
    }
    case Tool::Shovel: case Tool::Pick: case Tool::Hammer: case Tool::Axe: {
      const Pt low = at(-3), top = at(tool == Tool::Axe ? 16 : 14);
      p.Limb(low.x, low.y, top.x, top.y, 1.7f, kWood);
      if (tool == Tool::Shovel) {
        const Pt a = across(top, 2.8f), bb = across(top, -2.8f), end = at(20);
        p.Poly({a, across(end, 2.2f), end, across(end, -2.2f), bb}, Mix(kSteel, kBlack, 0.2f));
      } else if (tool == Tool::Pick) {
        const Pt a = across(top, 6.5f), bb = across(top, -6.5f);
        // Both ends of the pick's head are drawn back 2 units toward the hand, so the two limbs
        // from the top of the shaft form a shallow curve instead of a straight bar.
        const Pt bend0 = {a.x + dx * -2, a.y + dy * -2}, bend1 = {bb.x + dx * -2, bb.y + dy * -2};
        p.Limb(top.x, top.y, bend0.x, bend0.y, 2.0f, Mix(kSteel, kBlack, 0.15f), false);
        p.Limb(top.x, top.y, bend1.x, bend1.y, 2.0f, Mix(kSteel, kBlack, 0.15f), false);
        if (Is(b, "mineral_digger")) p.Dot(bend0.x, bend0.y, 1.6f, {200, 150, 255});
      } else if (tool == Tool::Hammer) {
        const Pt a = across(top, 4.0f), bb = across(top, -4.0f);
        p.Limb(a.x, a.y, bb.x, bb.y, 5.0f, {80, 78, 86});
        if (Is(b, "lava_digger")) p.Limb(a.x, a.y, bb.x, bb.y, 1.6f, {255, 140, 40}, false);
      } else {  // an axe's bearded blade on the forward side
        const Pt a = across(top, 1), e = across(at(10), 6.5f), f = across(at(19), 6.5f), g = at(18);
        p.Poly({a, e, f, g}, kSteel);
      }
      return;
    }
    case Tool::Lantern: {
      const Pt ring = {hand.x, hand.y - 2};
      p.Limb(hand.x, hand.y, ring.x, ring.y, 0.6f, kInk, false);
      p.Ell(ring.x, ring.y - 3, 2.4f, 3.2f, 0, {255, 215, 120}, false);
      p.Limb(ring.x - 2.4f, ring.y - 0.5f, ring.x + 2.4f, ring.y - 0.5f, 1.0f, {70, 55, 40}, false);
      return;
    }
  }
}

// A person's head seen from the side, looking forward, at (hx, hy) with radius r.
void DrawHead(Parts& p, const Build& b, const Stance& s, float hx, float hy, float r, bool small) {
  const Character& ch = b.character;
  const Colour skin = b.skin, hair = b.hair;
  const Headwear wear = ch.wear;
  if (wear == Headwear::Hood || wear == Headwear::Veil) {  // the cloth round and behind the head
    p.Ell(hx - r * 0.25f, hy + r * 0.1f, r * 1.3f, r * 1.3f, 0, wear == Headwear::Veil ? b.trim : hair);
    p.Poly({{hx - r * 1.3f, hy + r * 0.3f}, {hx - r * 2.0f, hy - r * 1.2f}, {hx - r * 0.5f, hy - r * 0.9f}}, wear == Headwear::Veil ? b.trim : hair);
  }
  // A lantern head has no skin, hair or mouth, so it is finished here and returns. It keeps one
  // dark eye when it is not seen from behind, and that eye does not shut with the stance.
  if (wear == Headwear::Lantern) {  // the head is a lantern's glass with its flame
    p.Ell(hx, hy, r * 0.95f, r * 1.05f, 0, {255, 225, 150}, false);
    p.Limb(hx - r * 0.7f, hy - r * 0.8f, hx - r * 0.7f, hy + r * 0.8f, 0.9f, {90, 70, 50}, false);
    p.Limb(hx + r * 0.7f, hy - r * 0.8f, hx + r * 0.7f, hy + r * 0.8f, 0.9f, {90, 70, 50}, false);
    p.Limb(hx - r, hy + r * 1.05f, hx + r, hy + r * 1.05f, 2.0f, {60, 50, 40}, false);
    p.Ell(hx, hy - r * 0.1f, r * 0.3f, r * 0.5f, 0, {255, 160, 40}, false);
    p.Dot(hx, hy - r * 0.05f, r * 0.15f, {255, 245, 170});
    if (!s.back) p.Pixel(hx + r * 0.45f, hy + r * 0.3f, std::max(0.6f, p.Unit() * 0.8f), kInk);
    return;
  }
  // A hooded face is 78 percent of the head's radius and sits 0.2 r further forward, so the cloth
  // painted before it shows as a rim. The later tests of face < 1 mean hooded or veiled and move
  // the nose and the eye along with it.
  const float face = wear == Headwear::Hood || wear == Headwear::Veil ? 0.78f : 1.0f;
  p.Ell(hx + (face < 1 ? r * 0.2f : 0), hy, r * face, r * face, 0, skin);
  if (!s.back) p.Dot(hx + r * 0.9f * face + (face < 1 ? r * 0.2f : 0), hy - r * 0.15f, r * 0.22f, Mix(skin, kBlack, 0.15f));  // the nose
  // Hair and headwear over the head.
  switch (wear) {
    case Headwear::Hair: case Headwear::Ponytail:
      p.Ell(hx - r * 0.3f, hy + r * 0.55f, r * 0.85f, r * 0.55f, 0, hair);
      p.Ell(hx - r * 0.6f, hy + r * 0.05f, r * 0.45f, r * 0.7f, 0, hair, false);   // down the back of the head
      p.Ell(hx + r * 0.35f, hy + r * 0.8f, r * 0.55f, r * 0.25f, 0.2f, hair, false);  // the fringe
      if (wear == Headwear::Ponytail) {
        p.Limb(hx - r * 0.8f, hy + r * 0.5f, hx - r * 1.5f, hy - r * 0.3f, r * 0.55f, hair);
        p.Limb(hx - r * 1.5f, hy - r * 0.3f, hx - r * 1.4f, hy - r * 1.3f, r * 0.42f, hair);
      }
      break;
    case Headwear::Beard:
      p.Ell(hx - r * 0.6f, hy + r * 0.05f, r * 0.38f, r * 0.5f, 0, hair);  // the hair left round a bald head
      p.Ell(hx + r * 0.4f, hy - r * 0.7f, r * 0.55f, r * 0.5f, 0.3f, hair);
      p.Limb(hx + r * 0.4f, hy - r * 0.32f, hx + r * 0.95f, hy - r * 0.32f, r * 0.2f, hair, false);
      break;
    case Headwear::Crown:
      p.Ell(hx - r * 0.3f, hy + r * 0.25f, r * 0.8f, r * 0.75f, 0, hair);
      p.Poly({{hx - r * 0.9f, hy + r * 0.55f}, {hx + r * 0.9f, hy + r * 0.55f}, {hx + r * 0.95f, hy + r * 1.65f}, {hx + r * 0.45f, hy + r * 1.1f},
              {hx, hy + r * 1.8f}, {hx - r * 0.45f, hy + r * 1.1f}, {hx - r * 0.95f, hy + r * 1.65f}},
             kGold);
      p.Dot(hx, hy + r * 0.85f, r * 0.2f, {220, 30, 60});
      break;
    case Headwear::Helmet:
      p.Ell(hx - r * 0.05f, hy + r * 0.55f, r * 1.08f, r * 0.62f, 0, kSteel);
      p.Limb(hx - r * 1.1f, hy + r * 0.2f, hx + r * 1.15f, hy + r * 0.2f, r * 0.25f, Mix(kSteel, kBlack, 0.3f), false);
      p.Ell(hx - r * 0.2f, hy + r * 1.15f, r * 0.9f, r * 0.3f, -0.2f, ch.main);  // the crest
      break;
    case Headwear::Horns:
      p.Ell(hx - r * 0.05f, hy + r * 0.55f, r * 1.1f, r * 0.65f, 0, hair);
      p.Limb(hx - r * 1.1f, hy + r * 0.2f, hx + r * 1.1f, hy + r * 0.2f, r * 0.28f, Mix(hair, kBlack, 0.3f), false);
      p.Curve([&](float t) { return Pt{hx + r * (0.5f + 0.9f * t), hy + r * (0.8f + 1.1f * std::sin(t * 2.2f))}; }, 6, r * 0.38f, {235, 225, 200});
      p.Curve([&](float t) { return Pt{hx - r * (0.5f + 0.9f * t), hy + r * (0.8f + 1.1f * std::sin(t * 2.2f))}; }, 6, r * 0.38f, {215, 205, 180});
      break;
    case Headwear::Hat: case Headwear::Brim: case Headwear::Cap: case Headwear::Miner: {
      // The same hat is a pointed one on a robe and a tall one on other clothes. The break at the
      // end of this branch leaves the whole switch, so the hair and the tall hat are skipped but
      // the face is still drawn.
      if (wear == Headwear::Hat && ch.clothes == Clothes::Robe) {  // a witch's pointed hat
        p.Limb(hx - r * 1.5f, hy + r * 0.55f, hx + r * 1.5f, hy + r * 0.55f, r * 0.3f, hair);
        p.Poly({{hx - r * 0.8f, hy + r * 0.6f}, {hx + r * 0.8f, hy + r * 0.6f}, {hx - r * 0.9f, hy + r * 2.4f}}, hair);
        p.Limb(hx - r * 0.75f, hy + r * 0.8f, hx + r * 0.75f, hy + r * 0.8f, r * 0.22f, b.trim, false);
        break;
      }
      p.Ell(hx - r * 0.45f, hy + r * 0.3f, r * 0.6f, r * 0.6f, 0, Mix(hair, kBlack, 0.2f));  // the hair under it
      if (wear == Headwear::Hat) {  // a tall hat on its brim
        p.Limb(hx - r * 1.15f, hy + r * 0.6f, hx + r * 1.15f, hy + r * 0.6f, r * 0.3f, hair);
        p.Poly({{hx - r * 0.75f, hy + r * 0.65f}, {hx + r * 0.75f, hy + r * 0.65f}, {hx + r * 0.7f, hy + r * 1.9f}, {hx - r * 0.7f, hy + r * 1.9f}}, hair);
        p.Limb(hx - r * 0.72f, hy + r * 0.85f, hx + r * 0.72f, hy + r * 0.85f, r * 0.25f, b.trim, false);
      } else if (wear == Headwear::Brim) {  // a wide brim with a feather
        p.Ell(hx + r * 0.1f, hy + r * 0.62f, r * 1.75f, r * 0.26f, 0, hair);
        p.Ell(hx - r * 0.05f, hy + r * 0.95f, r * 0.85f, r * 0.55f, 0, hair);
        p.Limb(hx - r * 0.85f, hy + r * 0.78f, hx + r * 0.8f, hy + r * 0.78f, r * 0.22f, ch.main, false);
        p.Limb(hx - r * 0.7f, hy + r * 0.95f, hx - r * 1.7f, hy + r * 1.8f, r * 0.25f, b.trim, false);
      } else if (wear == Headwear::Cap) {
        p.Ell(hx - r * 0.1f, hy + r * 0.55f, r * 0.95f, r * 0.55f, 0, b.trim);
        p.Limb(hx + r * 0.4f, hy + r * 0.45f, hx + r * 1.35f, hy + r * 0.4f, r * 0.25f, Mix(b.trim, kBlack, 0.3f), false);
      } else {  // a miner's helmet with its lamp
        p.Ell(hx - r * 0.05f, hy + r * 0.58f, r * 1.05f, r * 0.62f, 0, b.trim);
        p.Limb(hx - r * 1.2f, hy + r * 0.22f, hx + r * 1.25f, hy + r * 0.22f, r * 0.25f, Mix(b.trim, kBlack, 0.3f), false);
        p.Dot(hx + r * 0.85f, hy + r * 0.55f, r * 0.3f, {255, 250, 200});
      }
      break;
    }
    case Headwear::None: break;
    default: break;
  }
  if (s.back) return;  // seen from behind: no face
  // The eye, a fixed size so that it reads at a map figure's size; the brow; the mouth.
  const float ex = hx + r * 0.45f + (face < 1 ? r * 0.15f : 0), ey = hy - r * 0.02f;
  // The eye scales with the figure but not below 0.7 pixels: at a unit of 0.5 a large figure would
  // get 0.45 and is given 0.7. A small figure gets a larger share, having no white of the eye,
  // brow or mouth to help it read.
  const float eye = std::max(0.7f, p.Unit() * (small ? 1.3f : 0.9f));
  const bool corruptEyes = b.corrupted;
  if (s.eyesShut) {
    p.Limb(ex - r * 0.22f, ey, ex + r * 0.22f, ey, 0.8f, kInk, false);
  } else {
    // The white goes under the pupil and is half as large again. The pupil sits slightly forward
    // on it, which makes the figure look ahead; a small figure has no white and needs no such
    // step.
    if (!small) p.Pixel(ex, ey, eye * 1.5f, kWhite);
    p.Pixel(ex + (small ? 0 : r * 0.06f), ey, eye, corruptEyes ? kCorruptionGlow : kInk);
  }
  if (!small) {
    // While the figure is flushed, the front end of the brow rises by 0.12 r, which gives the face
    // a pained look without a second drawing.
    p.Limb(ex - r * 0.25f, ey + r * 0.35f, ex + r * 0.25f, ey + r * 0.3f + (s.flush > 0 ? r * 0.12f : 0), 0.7f, Mix(b.hair, kInk, 0.5f), false);
    if (wear != Headwear::Beard) p.Limb(hx + r * 0.45f, hy - r * 0.5f, hx + r * 0.8f, hy - r * 0.45f, 0.6f, Mix(skin, kInk, 0.55f), false);
  }
}

// Heights above the feet, in units, for a figure standing straight, and the radius of its head.
// The small set has shorter legs and a larger head: its top is at 31.5 + 8 = 39.5, against 40 +
// 6.5 = 46.5 for the large one.
struct Body {
  float hip, shoulder, headY, headR;
};

// Draws a person, or a skeleton when bones is set, from the same joints: cape and far arm, legs,
// torso, neck, head, shield, then the near arm with its tool. Moving a step changes what covers
// what. The returned chest is in figure units, still to go through P.
Spot DrawPerson(Parts& p, const Build& b, const Stance& s, bool small, bool bones) {
  const Character& ch = b.character;
  Body body = small ? Body{13, 24, 31.5f, 8.0f} : Body{18, 33, 40, 6.5f};
  const bool hunched = Is(b, "graverobber");
  const float crouch = s.crouch;
  // A crouch lowers the hips, shoulders and head but not the feet, whose heights are fixed below,
  // so the knees have to bend. The shoulders sink a little more than the hips, which shortens the
  // torso slightly.
  const float hip = body.hip - crouch, shoulder = body.shoulder - crouch * 1.05f;
  const float lean = s.lean + (hunched ? 3.5f : 0);
  // The lean grows from the hips up, while the feet follow the hips: a lean of 10 moves the hips 3
  // units, the shoulders 10 and the head 11.5. The body bends over its legs instead of sliding
  // along the ground.
  const float hipX = lean * 0.3f, shX = lean, headX = lean * 1.15f + (hunched ? 1.5f : 0);
  const float headY = body.headY - crouch * 1.05f - (hunched ? 2.5f : 0);
  const float wide = Is(b, "greed") ? 1.3f : Is(b, "kohler") ? 1.15f : 1.0f;
  const Colour dark = Mix(ch.clothes == Clothes::Armour ? b.trim : b.main, kBlack, 0.45f);
  const Colour legs = ch.clothes == Clothes::Overalls ? b.main : ch.clothes == Clothes::Armour ? Mix(kSteel, kBlack, 0.25f) : dark;
  const Colour bone = b.main;
  const Grip grip = GripOf(ch.tool, s);
  // The bowstring is drawn back during the wind-up alone, 7 units at a swing of -1, and is let go
  // as soon as the swing turns positive. Other tools get a pull of 0.
  const float armLen = small ? 10.5f : 14.0f, pull = ch.tool == Tool::Bow && s.swing < 0 ? -s.swing * 7 : 0;
  const Pt shoulderP{shX - 0.5f, shoulder - 1.5f};
  // The first case that fits decides the back arm: cheering, guarding, holding a shield, then
  // steadying a drawn bow. Otherwise it hangs and moves a little with the swing.
  const float backArm = s.cheer ? kPi * 0.95f : s.guard ? 2.0f : ch.shield ? 0.7f : ch.tool == Tool::Bow && s.swing < 0 ? 1.5f : 0.15f + 0.2f * s.swing;
  const Colour sleeve = ch.clothes == Clothes::Armour ? Mix(kSteel, kBlack, 0.15f) : b.main;
  // Draws one arm and returns its hand, which is where the tool is then fixed. The upper arm is
  // turned 0.25 back and the forearm 0.2 forward of the given angle, so the elbow is slightly bent
  // even at rest. The far arm starts 1 unit further back and is darker, to stay apart from the
  // near one.
  auto arm = [&](float angle, bool far) -> Pt {
    const Pt from{shoulderP.x + (far ? -1.0f : 0.0f), shoulderP.y};
    const Pt elbow = Along(from, angle - 0.25f, armLen * 0.5f), hand = Along(elbow, angle + 0.2f, armLen * 0.5f);
    const Colour tone = far ? Mix(sleeve, kBlack, 0.25f) : sleeve;
    if (bones) {
      p.Limb(from.x, from.y, elbow.x, elbow.y, 1.5f, far ? Mix(bone, kBlack, 0.2f) : bone, false);
      p.Limb(elbow.x, elbow.y, hand.x, hand.y, 1.4f, far ? Mix(bone, kBlack, 0.2f) : bone, false);
      p.Dot(hand.x, hand.y, 1.3f, bone);
      return hand;
    }
    p.Limb(from.x, from.y, elbow.x, elbow.y, small ? 3.2f : 3.6f, tone);
    p.Limb(elbow.x, elbow.y, hand.x, hand.y, small ? 3.0f : 3.2f, ch.clothes == Clothes::Tunic || ch.clothes == Clothes::Overalls ? Mix(b.skin, kBlack, far ? 0.2f : 0) : tone);
    p.Dot(hand.x, hand.y, small ? 1.6f : 1.9f, far ? Mix(b.skin, kBlack, 0.2f) : b.skin);
    return hand;
  };
  // Behind the body: a coat's tails, a cape, the far arm.
  if (ch.clothes == Clothes::Coat || Is(b, "kohler")) {
    const Colour cape = Is(b, "kohler") ? b.trim : Mix(b.main, kBlack, 0.25f);
    // The lower back corner moves against the stance's lean, so the cloth trails behind a figure
    // that lunges forward. The corners at the shoulders and the hips follow the body, which is
    // painted over them later.
    p.Poly({{shX - 3, shoulder - 1}, {hipX - 5 - lean * 0.2f, hip - 2}, {hipX - 7.5f - s.lean * 0.3f, small ? 3 : 5.5f}, {hipX + 1, small ? 4 : 6.5f}, {hipX + 3, hip}}, cape);
  }
  const Pt farHand = arm(backArm, true);
  if (ch.tool == Tool::Bow && pull > 0) (void)farHand;
  // The legs: a robe's skirt, a post, or two legs with boots.
  const float step = s.stride * 3.5f;
  if (ch.clothes == Clothes::Robe) {
    const float hem = 1.0f;
    // The shoes go first and the skirt covers their tops. The stride widens the skirt's hem as
    // well as moving the shoes, so a robed figure also shows a step.
    p.Ell(hipX - 3.5f + step * 0.3f, 0.9f, 2.6f, 1.4f, 0, kBoot, false);
    p.Ell(hipX + 3.5f - step * 0.3f, 0.9f, 2.6f, 1.4f, 0, kBoot, false);
    p.Poly({{hipX - 5 * wide, hip + 3}, {hipX + 5 * wide, hip + 3}, {hipX + 7.5f * wide + step * 0.3f, hem}, {hipX - 7.5f * wide - step * 0.3f, hem}}, b.main);
    p.Limb(hipX - 7.3f * wide, hem + 1, hipX + 7.3f * wide, hem + 1, 1.6f, b.trim, false);
  } else if (ch.clothes == Clothes::Straw) {
    p.Limb(hipX, 0, hipX, hip + 2, 3.2f, b.trim);
    p.Limb(hipX - 5, 0.8f, hipX + 5, 0.8f, 2.0f, Mix(b.trim, kBlack, 0.2f));
  } else {
    for (const int32_t k : {0, 1}) {
      const float side = k == 0 ? -1.0f : 1.0f;
      // The stride spreads or closes both feet instead of moving one leg ahead. A stride of 0.6
      // makes step 2.1 and puts each foot about 4.6 units from the hips, while -0.6 leaves about
      // 0.4; frames that switch between the two read as walking.
      const float footX = hipX + side * (2.5f + step) - (k == 0 ? 0.5f : 0), hx = hipX + side * 1.2f;
      // The knee lies halfway between hip and foot and a unit forward. A crouch pushes it further
      // forward, by 0.45 for each unit, so lowered hips give bent legs and not merely shorter
      // ones.
      const float kneeX = (footX + hx) / 2 + 1.0f + crouch * 0.45f, kneeY = (hip) / 2 + crouch * 0.1f;
      const Colour leg = k == 0 ? Mix(legs, kBlack, 0.2f) : legs;
      if (bones) {
        p.Limb(hx, hip, kneeX, kneeY, 1.6f, k == 0 ? Mix(bone, kBlack, 0.2f) : bone, false);
        p.Limb(kneeX, kneeY, footX, 1.0f, 1.5f, k == 0 ? Mix(bone, kBlack, 0.2f) : bone, false);
        p.Dot(kneeX, kneeY, 1.1f, bone);
        p.Ell(footX + 1.2f, 0.8f, 2.2f, 0.9f, 0, bone, false);
        continue;
      }
      p.Limb(hx, hip, kneeX, kneeY, small ? 3.6f : 4.4f, leg);
      p.Limb(kneeX, kneeY, footX, 2.0f, small ? 3.4f : 4.0f, leg);
      p.Ell(footX + 1.3f, 1.3f, small ? 2.4f : 3.0f, small ? 1.4f : 1.7f, 0, ch.clothes == Clothes::Armour ? Mix(kSteel, kBlack, 0.35f) : kBoot);
    }
  }
  // The body and its clothes.
  const float midX = (hipX + shX) / 2, midY = (hip + shoulder) / 2;
  // The angle runs from the hips to the shoulders, measured from the vertical, so the torso stays
  // lined up with both. At an attack's furthest reach, with lean 10 and crouch 1.5, it is atan2(7,
  // 14.925), about 0.44 radians.
  const float torsoAngle = std::atan2(shX - hipX, shoulder - hip);
  // The extra 2.2 units carry the torso past the hip and shoulder points, so that no gap opens at
  // the joints. For a large figure standing straight, half the height is 7.5 + 2.2 = 9.7.
  const float trx = (small ? 5.2f : 6.2f) * wide, try_ = (shoulder - hip) / 2 + 2.2f;
  if (bones) {
    p.Limb(hipX, hip, shX, shoulder, 1.6f, bone, false);
    p.Ell(hipX, hip, 3.6f, 1.8f, 0, bone, false);
    p.Ell(midX + 0.5f, midY + 2.5f, 4.8f, 5.2f, torsoAngle, bone, false);
    for (int32_t k = 0; k < 3; ++k) {  // the gaps between the ribs
      const float y = midY + 0.5f + float(k) * 2.2f;
      p.Limb(midX - 3.5f, y, midX + 4.2f, y - 0.4f, 0.9f, Mix(b.hair, kBlack, 0.3f), false);
    }
    // The rags go on after the pelvis and the spine and hide where the leg bones join the body.
    p.Poly({{hipX - 4.5f, hip + 1}, {hipX + 4.5f, hip + 1}, {hipX + 4, hip - 5}, {hipX + 1.5f, hip - 3}, {hipX - 1, hip - 6}, {hipX - 4, hip - 4}}, b.trim);  // rags
  } else {
    const Colour torso = ch.clothes == Clothes::Armour ? kSteel : ch.clothes == Clothes::Overalls ? Mix(b.main, kWhite, 0.55f) : b.main;
    p.Ell(midX, midY, trx, try_, torsoAngle, torso);
    switch (ch.clothes) {
      case Clothes::Tunic:
        p.Limb(hipX - trx * 0.95f, hip + 2.2f, hipX + trx * 0.95f, hip + 2.2f, 1.6f, b.trim, false);
        p.Dot(hipX + trx * 0.5f, hip + 2.2f, 0.9f, kGold);
        break;
      case Clothes::Coat:
        p.Limb(shX + 1.5f, shoulder, hipX + 2.5f, hip + 1, 1.2f, b.trim, false);
        for (int32_t k = 0; k < 3; ++k) p.Dot(Lerp(shX, hipX, 0.25f + 0.25f * float(k)) + 3.6f, Lerp(shoulder, hip, 0.25f + 0.25f * float(k)), 0.8f, b.trim);
        break;
      case Clothes::Armour:  // a tabard of its colour over the plate, a pauldron
        p.Ell(midX + 0.8f, midY - 1, trx * 0.62f, try_ * 0.9f, torsoAngle, b.main);
        p.Ell(shoulderP.x - 0.5f, shoulderP.y + 0.5f, 3.6f, 2.6f, 0, Mix(kSteel, kBlack, 0.1f));
        break;
      case Clothes::Overalls:
        p.Poly({{hipX - trx * 0.8f, hip - 1}, {hipX + trx * 0.85f, hip - 1}, {midX + trx * 0.7f, midY + 2.5f}, {midX - trx * 0.6f, midY + 2.5f}}, b.main);
        p.Limb(midX - 2, midY + 2.5f, shX - 2, shoulder + 1, 1.0f, b.main, false);
        p.Limb(midX + 3, midY + 2.5f, shX + 2.5f, shoulder + 1, 1.0f, b.main, false);
        break;
      case Clothes::Robe:
        p.Limb(shX + 3, shoulder, hipX - 4, hip + 2, 1.5f, b.trim, false);
        break;
      case Clothes::Rags:
        p.Poly({{hipX - trx, hip + 1}, {hipX + trx, hip + 1}, {hipX + trx * 0.9f, hip - 6}, {hipX + 2, hip - 3}, {hipX - 1, hip - 7}, {hipX - trx * 0.9f, hip - 4}}, Mix(b.main, kBlack, 0.1f));
        p.Ell(hipX - 5, hip + 6, 2.2f, 4.0f, 0.3f, b.trim);  // the sack on the back
        break;
      case Clothes::Straw:  // a sack stitched across, a rope belt
        for (int32_t k = 0; k < 3; ++k) p.Limb(midX - 3, midY - 4 + float(k) * 3.5f, midX + 3.5f, midY - 4 + float(k) * 3.5f, 0.6f, b.trim, false);
        p.Limb(hipX - trx, hip + 2, hipX + trx, hip + 2, 1.3f, b.trim, false);
        break;
    }
  }
  // The neck and the head.
  if (!bones) p.Limb(shX, shoulder, headX, headY - body.headR * 0.6f, small ? 2.4f : 3.0f, Mix(b.skin, kBlack, 0.15f), false);
  if (bones) {
    const float r = body.headR * 0.92f;
    p.Ell(headX, headY, r, r, 0, bone);
    p.Ell(headX + r * 0.35f, headY - r * 0.75f, r * 0.55f, r * 0.35f, 0, Mix(bone, kBlack, 0.1f), false);  // the jaw
    p.Dot(headX + r * 0.38f, headY + r * 0.05f, r * 0.27f, b.corrupted ? kCorruptionGlow : kInk);  // the socket
    p.Dot(headX + r * 0.85f, headY - r * 0.3f, r * 0.12f, kInk);
    p.Limb(headX + r * 0.05f, headY - r * 0.6f, headX + r * 0.8f, headY - r * 0.6f, 0.5f, kInk, false);
  } else if (ch.clothes == Clothes::Straw) {  // a sack's head, stitched eyes
    p.Ell(headX, headY, body.headR, body.headR * 1.05f, 0, b.skin);
    p.Limb(headX + 1, headY + 1.5f, headX + 3, headY - 0.5f, 0.7f, kInk, false);
    p.Limb(headX + 1, headY - 0.5f, headX + 3, headY + 1.5f, 0.7f, kInk, false);
    p.Limb(headX + 0.5f, headY - 3, headX + 4.5f, headY - 3, 0.6f, b.trim, false);
  } else {
    DrawHead(p, b, s, headX, headY, body.headR, small);
  }
  // In front: the shield and the weapon arm with what it holds.
  if (ch.shield) {
    // In a guard the shield moves forward and up to just below the shoulders; otherwise it hangs
    // before the middle of the body. The near arm is drawn after it and may pass over it.
    const Pt at = s.guard ? Pt{shX + 6.5f, shoulder - 1} : Pt{shX + 4.5f, midY - 1};
    p.Ell(at.x, at.y, small ? 3.2f : 4.0f, small ? 4.2f : 6.0f, 0, Mix(b.main, kBlack, 0.15f));
    p.Ell(at.x + 0.5f, at.y, small ? 1.8f : 2.4f, small ? 2.8f : 4.2f, 0, kSteel);
    p.Dot(at.x + 0.6f, at.y, 1.0f, kGold);
  }
  const Pt hand = arm(grip.arm, false);
  if (!small || ch.tool != Tool::Bow) DrawTool(p, b, hand, grip.tool, pull);
  // A small figure's bow has no pull, so its string stays straight and no arrow appears even
  // during a wind-up. This test and the one before it exclude each other, so the tool is not drawn
  // twice.
  if (small && ch.tool == Tool::Bow) DrawTool(p, b, hand, 0, 0);
  return {midX + 1.5f, midY + 1.5f};
}

// A four-legged creature seen from the side: a long body on four legs, a head forward, a tail.
Spot DrawQuadruped(Parts& p, const Build& b, const Stance& s) {
  // Measures in units: the trunk's half length and half height, the legs' length and thickness,
  // the head's half sizes, and how far the tail reaches back.
  struct Shape {
    float rx, ry, legs, legW, headRx, headRy, tail;
  };
  const bool weasel = Is(b, "weasel"), raccoon = Is(b, "raccoon");
  const Shape sh = weasel ? Shape{15, 4.3f, 5.0f, 2.4f, 4.6f, 3.4f, 14} : raccoon ? Shape{10.5f, 6.5f, 6.5f, 3.0f, 5.0f, 4.2f, 11}
                                                                              : Shape{12.5f, 7.5f, 4.8f, 3.6f, 5.6f, 4.2f, 4};
  // The trunk's middle is the legs' length plus its own half height, so its underside rests at the
  // top of the legs: 5 + 4.3 = 9.3 for the weasel. A crouch brings it down while the paws keep
  // their height.
  const float bodyY = sh.legs + sh.ry - s.crouch;
  const float bx = s.lean * 0.6f + std::max(0.0f, s.swing) * 5;
  const float rise = s.swing < 0 ? -s.swing : s.guard ? 0.8f : 0;  // rearing back before the bite
  const Colour fur = b.main, legC = Is(b, "weasel") ? Mix(fur, kBlack, 0.3f) : b.hair;
  // The tail, behind all.
  const Pt root{bx - sh.rx * 0.95f, bodyY + 1};
  if (raccoon) {  // bushy, ringed light and dark
    for (int32_t k = 0; k < 5; ++k) {
      const float t0 = float(k) / 5, t1 = float(k + 1) / 5;
      // Each ring starts where the last one ended, on a curve that climbs faster toward the tip.
      // With a tail of 11 a ring covers 2.2 units of length, and the five go fur, trim, fur, trim,
      // fur.
      const Pt a{root.x - sh.tail * t0, root.y + 4 * t0 + 2.5f * t0 * t0}, c2{root.x - sh.tail * t1, root.y + 4 * t1 + 2.5f * t1 * t1};
      p.Limb(a.x, a.y, c2.x, c2.y, 4.6f - t0, k % 2 == 0 ? fur : b.trim);
    }
  } else if (weasel) {
    p.Curve([&](float t) { return Pt{root.x - sh.tail * t, root.y + 5 * std::sin(t * 2.0f) + s.flap}; }, 8, 2.6f - 0.8f, Mix(fur, kBlack, 0.15f));
    p.Dot(root.x - sh.tail, root.y + 5 * std::sin(2.0f) + s.flap, 1.4f, b.hair);
  } else {
    p.Limb(root.x, root.y, root.x - sh.tail, root.y + 1.5f, 2.6f, b.hair);
  }
  // The far legs, the body, the near legs.
  const float walk = s.stride * 2.5f;
  // The leg starts inside the trunk, 0.4 of its half height below the middle, so its top must be
  // hidden by the trunk or blend into it. The far pair is drawn before the trunk and darker, the
  // near pair after it.
  auto leg = [&](float x, float swing, bool far) {
    const Colour col = far ? Mix(legC, kBlack, 0.3f) : legC;
    const float top = bodyY - sh.ry * 0.4f;
    p.Limb(x, top, x + swing + 0.6f, sh.legs * 0.45f, sh.legW, col, !far);
    p.Limb(x + swing + 0.6f, sh.legs * 0.45f, x + swing + 1.0f, 0.8f, sh.legW * 0.9f, col, false);
    p.Ell(x + swing + 1.8f, 0.7f, sh.legW * 0.75f, 0.8f, 0, Mix(col, kBlack, 0.2f), false);
  };
  const float tiltUp = rise * 2.5f;
  // Legs that stand diagonally to each other get the same sign of walk: the far front one goes
  // with the near hind one, and the near front one with the far hind one. That makes a trot.
  leg(bx + sh.rx * 0.55f - 1.5f, -walk + tiltUp * 0.3f, true);
  leg(bx - sh.rx * 0.6f - 1.5f, walk, true);
  p.Ell(bx, bodyY + tiltUp * 0.3f, sh.rx, sh.ry, -0.12f * rise, fur);
  if (b.character.markings == Markings::Belly) p.Ell(bx + 1, bodyY - sh.ry * 0.55f, sh.rx * 0.75f, sh.ry * 0.4f, 0, b.trim, false);
  if (b.character.markings == Markings::Stripes) {  // a dark flank under a grey back
    p.Ell(bx - 0.5f, bodyY - sh.ry * 0.35f, sh.rx * 0.85f, sh.ry * 0.5f, 0, Mix(b.hair, fur, 0.35f), false);
  }
  leg(bx + sh.rx * 0.55f, walk + tiltUp * 0.3f, false);
  leg(bx - sh.rx * 0.6f, -walk, false);
  // The head, forward on its neck, raised as it rears, thrust as it bites.
  const float hx = bx + sh.rx + sh.headRx * 0.55f + std::max(0.0f, s.swing) * 2.5f, hy = bodyY + sh.ry * 0.45f + tiltUp + (s.guard ? 1.5f : 0);
  const Colour headC = Markings::Stripes == b.character.markings ? b.hair : fur;
  p.Ell((bx + sh.rx * 0.7f + hx) / 2, (bodyY + hy) / 2 + 0.5f, sh.headRy * 0.9f, sh.headRy * 0.85f, 0, fur);  // the neck
  const Pt ear{hx - sh.headRx * 0.45f, hy + sh.headRy * 0.85f};
  p.Poly({{ear.x - 1.8f, ear.y - 0.8f}, {ear.x + 1.6f, ear.y - 0.8f}, {ear.x - 0.6f, ear.y + (raccoon ? 3.6f : 2.0f)}}, raccoon ? b.hair : Mix(fur, kBlack, 0.2f));
  p.Ell(hx, hy, sh.headRx, sh.headRy, -0.15f, headC);
  const Pt snout{hx + sh.headRx * 0.95f, hy - sh.headRy * 0.2f};
  p.Ell(snout.x - 0.8f, snout.y, sh.headRx * 0.5f, sh.headRy * 0.55f, -0.1f, Markings::Mask == b.character.markings ? b.skin : headC);
  if (b.character.markings == Markings::Stripes) {  // the white stripe from the nose over the head, and the cheek's
    p.Limb(snout.x - 0.5f, snout.y + 1.0f, hx - sh.headRx * 0.9f, hy + sh.headRy * 0.6f, 1.6f, b.trim, false);
    p.Limb(snout.x - 2.0f, snout.y - 1.2f, hx - sh.headRx * 0.8f, hy - sh.headRy * 0.3f, 1.2f, b.trim, false);
  }
  if (b.character.markings == Markings::Mask) {  // the white face round the black mask over the eyes
    // The pale patch goes on first and the dark band over its upper part, so the two must keep
    // this order. The eye is painted later in white, as the ink colour would be lost on the band.
    p.Ell(hx + sh.headRx * 0.1f, hy - sh.headRy * 0.25f, sh.headRx * 0.75f, sh.headRy * 0.45f, 0, b.skin, false);
    p.Ell(hx + sh.headRx * 0.2f, hy + sh.headRy * 0.15f, sh.headRx * 0.7f, sh.headRy * 0.32f, -0.1f, b.hair, false);
  }
  p.Dot(snout.x + sh.headRx * 0.25f, snout.y + 0.3f, 0.9f, kInk);  // the nose
  const Pt eye{hx + sh.headRx * 0.3f, hy + sh.headRy * 0.2f};
  if (s.eyesShut) {
    p.Limb(eye.x - 1, eye.y, eye.x + 1, eye.y, 0.6f, b.corrupted ? kCorruptionGlow : kWhite, false);
  } else {
    p.Pixel(eye.x, eye.y, std::max(0.7f, p.Unit() * 1.0f), b.corrupted ? kCorruptionGlow : Markings::Mask == b.character.markings || b.character.markings == Markings::Stripes ? kWhite : kInk);
    // Puts a dark pupil on the white eye of a masked or striped head. A corrupted eye is left
    // glowing all over, and a creature with a belly marking already has an eye of plain ink.
    if (!b.corrupted && b.character.markings != Markings::Belly) p.Pixel(eye.x, eye.y, std::max(0.5f, p.Unit() * 0.55f), kInk);
  }
  if (s.swing > 0.2f || s.flush > 0) {  // the mouth open: a bite, a cry
    // The bite opens the mouth in step with the swing, 2.2 units at full strike. A flushed
    // creature that is not striking cries with a fixed opening of 1.2, as in the hurt motion,
    // where the swing is -0.3.
    const float open = s.swing > 0.2f ? 2.2f * s.swing : 1.2f;
    p.Poly({{hx + sh.headRx * 0.1f, hy - sh.headRy * 0.45f}, {snout.x + sh.headRx * 0.45f, snout.y - 0.6f}, {snout.x + sh.headRx * 0.3f, snout.y - 0.6f - open}}, {150, 30, 40}, false);
    p.Dot(snout.x + sh.headRx * 0.15f, snout.y - 0.9f, 0.5f, kWhite);
  }
  return {bx + 2, bodyY};
}

// A crab seen from the front: a wide shell on six legs, two great claws, eyes on stalks.
Spot DrawCrab(Parts& p, const Build& b, const Stance& s) {
  const float y = 11 - s.crouch * 0.6f, sx = s.lean * 0.5f;
  const Colour shell = b.main, leg = Mix(b.main, kBlack, 0.25f);
  for (const float side : {-1.0f, 1.0f}) {
    for (int32_t k = 0; k < 3; ++k) {
      const float x0 = sx + side * (7 + float(k) * 1.5f), kx = sx + side * (14 + float(k) * 2.2f), fx = sx + side * (15 + float(k) * 3.2f);
      // The legs of one side are a radian apart in phase, so they do not rise together. Only a
      // positive lift raises the foot, which keeps it from being pushed under its resting height
      // while the knee moves both ways.
      const float lift = std::sin(s.stride * 3 + float(k)) * 0.8f;
      p.Limb(x0, y - 1, kx, y + 3.5f - float(k) * 1.2f + lift, 1.8f, leg, false);
      p.Limb(kx, y + 3.5f - float(k) * 1.2f + lift, fx, 0.6f + std::max(0.0f, lift), 1.5f, leg, false);
    }
  }
  // The eye stalks behind the shell's rim.
  for (const float side : {-1.0f, 1.0f}) {
    p.Limb(sx + side * 3, y + 5, sx + side * 4.2f, y + 11 + s.bob * 0.2f, 1.3f, leg, false);
    p.Dot(sx + side * 4.2f, y + 11.5f, 1.7f, b.skin);
    if (s.eyesShut) {
      p.Limb(sx + side * 4.2f - 1, y + 11.5f, sx + side * 4.2f + 1, y + 11.5f, 0.6f, kInk, false);
    } else {
      p.Pixel(sx + side * 4.2f + 0.4f, y + 11.5f, std::max(0.6f, p.Unit() * 0.8f), b.corrupted ? kCorruptionGlow : kInk);
    }
  }
  p.Ell(sx, y + 1, 13, 7.5f, 0, shell);
  p.Ell(sx, y + 3.5f, 9, 3.0f, 0, Mix(shell, kWhite, 0.25f), false);  // the shell's lit ridge
  p.Limb(sx - 2.5f, y - 2.5f, sx + 2.5f, y - 2.5f, 0.8f, b.hair, false);  // the mouth
  // The claws: raised at the sides; the forward one (x > 0) reaches out and snaps in an attack,
  // both come before the face in a guard.
  for (const float side : {-1.0f, 1.0f}) {
    // The striking claw is the one on the side the figure faces, because x is mirrored later by P.
    // At swing 1 it reaches 7 units, from 17 to 24, and its elbow half as far, so the arm
    // stretches instead of moving stiffly.
    const bool striker = side > 0;
    const float reach = striker ? std::max(0.0f, s.swing) * 7 : 0, raise = striker && s.swing < 0 ? -s.swing * 5 : 0;
    const float guardIn = s.guard ? 6.0f : 0;
    const Pt shoulder{sx + side * 10, y + 2};
    const Pt elbow{sx + side * (16 - guardIn * 0.3f) + reach * 0.5f, y + 6 + raise};
    const Pt claw{sx + side * (17 - guardIn) + reach, y + 12 + raise + (s.guard ? 2 : 0)};
    p.Limb(shoulder.x, shoulder.y, elbow.x, elbow.y, 2.6f, leg);
    p.Limb(elbow.x, elbow.y, claw.x, claw.y - 2, 2.6f, leg);
    // The pincers open wide during the wind-up, nearly close once the strike is past half, and
    // rest in between. The value turns the upper and the lower pincer opposite ways.
    const float open = striker && s.swing < 0 ? 0.9f : striker && s.swing > 0.5f ? 0.05f : 0.35f;
    p.Ell(claw.x, claw.y + 1.5f, 3.8f, 2.6f, side * (0.5f + open), shell);              // the upper pincer
    p.Ell(claw.x + side * 0.6f, claw.y - 1.0f, 3.0f, 1.7f, side * (-0.3f - open), Mix(shell, kWhite, 0.15f));  // the lower
  }
  return {sx, y + 1};
}

// A flying insect seen from the side: head, thorax and striped abdomen, six legs, two wings.
Spot DrawInsect(Parts& p, const Build& b, const Stance& s) {
  const float y = 17 + s.bob - s.crouch, x = s.lean * 0.6f + std::max(0.0f, s.swing) * 6;
  const Colour body = b.main, dark = b.hair, wing = b.trim;
  const float flap = s.flap;
  // The far wing is painted before the body and the near one after it. The flap moves them in
  // opposite directions, so both can be seen and the beat shows even in a strip of few frames.
  p.Ell(x - 2, y + 8 + flap * 2, 8, 3, -0.5f - flap * 0.35f, Mix(wing, kBlack, 0.15f), false);  // the far wing
  for (int32_t k = 0; k < 3; ++k) {  // the legs, dangling under the thorax
    const float lx = x - 1.5f + float(k) * 2.2f;
    p.Limb(lx, y - 2, lx + 1.5f, y - 6.5f, 1.0f, dark, false);
    p.Limb(lx + 1.5f, y - 6.5f, lx + 0.5f + float(k), y - 10 + s.swing, 0.9f, dark, false);
  }
  // The abdomen, striped, its sting toward the back (thrust forward under the body in an attack).
  const float sting = std::max(0.0f, s.swing);
  p.Ell(x - 8, y - 1 - sting * 2, 7.5f, 4.6f, 0.35f + sting * 0.6f, body);
  // The bands repeat the abdomen's drop and turn under the sting, so they stay on it when it
  // swings in an attack. They get shorter toward the tip, where the abdomen narrows.
  for (int32_t k = 0; k < 3; ++k) p.Ell(x - 5.5f - float(k) * 2.8f, y - 1 - sting * 2 - float(k) * 0.8f, 0.8f, 4.0f - float(k) * 0.5f, 0.35f + sting * 0.6f, dark, false);
  p.Poly({{x - 14.5f + sting * 3, y - 3 - sting * 4}, {x - 17.5f + sting * 6, y - 5 - sting * 6}, {x - 14, y - 5 - sting * 3}}, dark, false);
  p.Ell(x, y, 4.2f, 3.8f, 0, Mix(body, kBlack, 0.1f));  // the thorax
  p.Ell(x + 5.5f, y + 1, 3.6f, 3.2f, 0, body);           // the head
  p.Limb(x + 6.5f, y + 3.5f, x + 9, y + 9, 0.7f, dark, false);  // the feelers
  p.Limb(x + 5.5f, y + 3.5f, x + 6.5f, y + 9.5f, 0.7f, dark, false);
  p.Limb(x + 8.3f, y - 1.2f, x + 10 + sting * 1.5f, y - 2.2f, 1.0f, dark, false);  // the jaws
  if (s.eyesShut) {
    p.Limb(x + 6, y + 1.5f, x + 8, y + 1.5f, 0.6f, kInk, false);
  } else {
    p.Dot(x + 7, y + 1.5f, 1.6f, b.corrupted ? kCorruptionGlow : b.skin);
    p.Pixel(x + 7.4f, y + 1.5f, std::max(0.5f, p.Unit() * 0.6f), kInk);
  }
  p.Ell(x - 1, y + 8 - flap * 2, 8.5f, 3.2f, -0.6f + flap * 0.35f, wing, false);  // the near wing, pale
  p.Ell(x - 1.5f, y + 8.2f - flap * 2, 5, 1.2f, -0.6f + flap * 0.35f, Mix(wing, kWhite, 0.5f), false);
  return {x, y};
}

// A mimic: a chest whose lid opens on teeth, eyes glowing in its mouth.
Spot DrawBlob(Parts& p, const Build& b, const Stance& s) {
  const float x = s.lean * 0.5f + std::max(0.0f, s.swing) * 3, top = 12 - s.crouch * 0.4f;
  // The opening is a share of the lid's turn: up to 0.85 in the wind-up, 0.08 once the bite is
  // past 0.4, 0.4 when flushed, and about 0.2 with the breathing otherwise. It is turned into an
  // angle by the factor 1.4 below.
  const float open = s.swing < 0 ? 0.35f + 0.5f * -s.swing : s.swing > 0.4f ? 0.08f : s.flush > 0 ? 0.4f : 0.2f + s.bob * 0.15f;
  const Colour wood = b.main, band = b.trim, mouth = b.hair;
  // The lid, hinged at the back (x - 11), turned up by `open`.
  const float cs = std::cos(open * 1.4f), sn = std::sin(open * 1.4f);
  // Turns a point of the lid about its hinge at the back top edge of the box. The lid is 22 units
  // long, as wide as the box, so it closes flush. At an opening of 0.2 the angle is 0.28 and the
  // front edge rises 22 * sin(0.28), about 6 units.
  auto lid = [&](float dx, float dy) { return Pt{x - 11 + dx * cs - dy * sn, top + dx * sn + dy * cs}; };
  p.Poly({lid(0, 0), lid(22, 0), lid(22, 5), lid(18, 8), lid(4, 8), lid(0, 5)}, Mix(wood, kWhite, 0.1f));
  const Pt l0 = lid(4, 0), l1 = lid(4, 8), r0 = lid(18, 0), r1 = lid(18, 8);
  p.Limb(l0.x, l0.y, l1.x, l1.y, 1.6f, band, false);
  p.Limb(r0.x, r0.y, r1.x, r1.y, 1.6f, band, false);
  // The mouth between the lid and the box, its teeth and eyes.
  const Pt front = lid(22, 0);
  // The dark mouth is the triangle between the hinge, the lid's raised front corner and the box's
  // front corner, so it grows and closes with the lid without a size of its own.
  p.Poly({{x - 11, top}, front, {x + 11, top}}, mouth, false);
  for (int32_t k = 0; k < 5; ++k) {
    const float tx = x - 8 + float(k) * 4;
    p.Poly({{tx - 1.3f, top}, {tx + 1.3f, top}, {tx, top + 2.2f}}, kWhite, false);
  }
  // The eyes sit halfway up the opening and are left out when the lid is almost shut, since a
  // snapped bite at 0.08 has no room for them.
  if (open > 0.15f) {
    const float ey = (top + front.y) / 2 + 0.5f;
    p.Dot(x + 3, ey, 1.2f, b.corrupted ? kCorruptionGlow : Colour{255, 220, 60});
    p.Dot(x + 7, ey + 0.3f, 1.2f, b.corrupted ? kCorruptionGlow : Colour{255, 220, 60});
  }
  p.Poly({{x - 11, 0.5f}, {x + 11, 0.5f}, {x + 11, top}, {x - 11, top}}, wood);
  p.Limb(x - 7, 0.8f, x - 7, top - 0.5f, 1.8f, band, false);
  p.Limb(x + 7, 0.8f, x + 7, top - 0.5f, 1.8f, band, false);
  p.Ell(x + 11, top - 2.5f, 1.6f, 2.2f, 0, band, false);  // the lock plate
  return {x, top * 0.5f};
}

// The corruption's marks: crystals of its glow grown on the creature's body.
void DrawCorruption(Parts& p, Spot chest, float size) {
  // The size spreads the three places over a larger body but does not enlarge the crystals: the
  // first is 2.5 units from the chest at size 1 and 4 at size 1.6. They go through the same Parts
  // as the body and so turn and tint with it.
  const Pt at[] = {{chest.x - 2.5f * size, chest.y + 2.5f * size}, {chest.x + 2.0f * size, chest.y - 1.5f * size}, {chest.x - 0.5f * size, chest.y + 0.2f * size}};
  for (const Pt& q : at) {
    p.Poly({{q.x - 1.2f, q.y - 1}, {q.x + 1.2f, q.y - 1}, {q.x + 0.3f, q.y + 2.6f}}, kCorruptionGlow, false);
    p.Dot(q.x, q.y - 0.8f, 0.5f, {255, 220, 255});
  }
}

// The pivot a figure falls about and the frame it stands in, by plan.
float PivotOf(Plan plan) {
  switch (plan) {
    case Plan::Quadruped: return 9;
    case Plan::Crab: return 11;
    case Plan::Insect: return 16;
    case Plan::Blob: return 7;
    // Persons and skeletons turn about their feet, at height 0, so the whole body swings down.
    // DropOf relies on this and tells them from creatures by a pivot of 0; a new plan needs a
    // pivot above 0 to be treated as a creature.
    default: return 0;
  }
}

Spot DrawParts(Parts& p, const Build& b, const Stance& s, bool small) {
  switch (b.character.plan) {
    case Plan::Person: return DrawPerson(p, b, s, small, false);
    case Plan::Skeleton: return DrawPerson(p, b, s, small, true);
    case Plan::Quadruped: return DrawQuadruped(p, b, s);
    case Plan::Crab: return DrawCrab(p, b, s);
    case Plan::Insect: return DrawInsect(p, b, s);
    case Plan::Blob: return DrawBlob(p, b, s);
  }
  // Reached only for a plan that has no case above. Nothing is drawn then, and the chest is taken
  // to be at the feet.
  return {0, 0};
}

// Gives a factor that multiplies the placement's unit. A creature's small and large figures share
// one set of proportions and differ by this factor alone, while a person keeps its own size in
// both and changes its proportions in DrawPerson.
float SizeOf(const Build& b, bool small) {
  switch (b.character.plan) {
    case Plan::Quadruped: return small ? 0.95f : Is(b, "weasel") ? 1.3f : 1.4f;
    case Plan::Crab: return small ? 0.8f : 1.3f;
    case Plan::Insect: return small ? 0.85f : 1.3f;
    case Plan::Blob: return small ? 0.85f : 1.4f;
    default: return b.character.size;
  }
}

// How far the figure's fall takes it down, so that a fallen body lies on the ground.
float DropOf(const Build& b, const Stance& s) {
  const float pivot = PivotOf(b.character.plan);
  // Runs from 0 upright to 1 at a quarter turn or more, whichever way the figure tilts.
  const float fallen = std::min(1.0f, std::fabs(s.tilt) / (kPi / 2));
  // A person lying on its back rests on its shoulders' and hips' width above the feet line.
  return pivot > 0 ? pivot * 0.55f * fallen : -5.5f * fallen;
}

}  // namespace

// Gives the stance of motion m at time t, where 0 is its start and 1 its end; frame serves the
// movements that switch from picture to picture. A name that matches nothing gets a plain step, so
// a new motion draws something before it has a branch here.
Stance StanceOf(const std::string& m, float t, int32_t frame) {
  Stance s;
  // The wave rises from 0 to 1 at the middle and returns, for movements that go out and come back.
  // The breath makes one whole turn and has the same value, 0.5, at both ends, so a looping strip
  // closes without a jump.
  const float wave = std::sin(kPi * t), breath = (std::sin(2 * kPi * t) + 1) / 2;
  // The wings follow the frame number and not the time, so their beat does not slow down in a
  // longer strip. Frames 0, 1, 2 and 3 give about 0, 0.86, -0.87 and 0.02.
  s.flap = std::sin(float(frame) * 2.1f);
  if (m == "idle" || m == "chibi" || m.empty()) {
    s.crouch = breath * 1.2f;
    s.bob = breath * 1.5f;
    s.stride = m == "chibi" ? (frame % 2 == 0 ? -0.6f : 0.6f) : 0;
  } else if (m == "attack") {
    s.crouch = 1.5f;
    s.stride = 0.7f;
    // The attack has three parts: winding up until 0.4, striking until 0.6, then easing back.
    // Their values meet at the joins, swing -1 with lean -2.5 at 0.4 and swing 1 with lean 10 and
    // shift 4 at 0.6, so a change to one part must be carried into its neighbour.
    if (t < 0.4f) {
      s.swing = -std::sin(kPi / 2 * t / 0.4f);
      s.lean = -2.5f * -s.swing;
    } else if (t < 0.6f) {
      const float k = (t - 0.4f) / 0.2f;
      s.swing = -1 + 2 * k;
      s.lean = -2.5f + 12.5f * k;
      s.shift = 4 * k;
    } else {
      const float k = (t - 0.6f) / 0.4f;
      s.swing = 1 - 0.7f * k;
      s.lean = 10 - 8 * k;
      s.shift = 4 - 3 * k;
    }
  } else if (m == "hurt") {
    s.lean = -6 - 2 * wave;
    s.shift = -2 * wave;
    s.flush = 0.75f - 0.35f * t;
    s.eyesShut = true;
    s.swing = -0.3f;
  } else if (m == "parry") {
    s.guard = true;
    s.lean = -2 - wave;
    s.crouch = 2 + wave;
    s.shift = -wave;
  } else if (m == "dodge") {
    s.lean = -(4 + 8 * wave);
    s.crouch = 2 + 5 * wave;
    s.shift = -(2 + 6 * wave);
    s.tilt = -0.12f * wave;
    s.stride = -0.8f;
  } else if (m == "death") {
    // The body is down at t = 1 / 1.6 = 0.625, and the rest of the strip goes to greying. The
    // shift of 15 brings the lying figure back toward the middle, as the fall carries the head far
    // behind the feet.
    const float k = std::min(1.0f, t * 1.6f);
    s.tilt = -(kPi / 2) * k;
    s.shift = 15 * k;
    s.crouch = 2 * std::min(1.0f, t * 3);
    s.grey = 0.75f * t;
    s.flush = 0.3f * (1 - t);
    s.eyesShut = true;
  } else if (m.rfind("tempt", 0) == 0) {
    // Greed's temptation: the sceptre held out toward the hero, offering, breathing; its start
    // raises it, its end lowers it.
    const float reach = m == "tempt_start" ? t : m == "tempt_end" ? 1 - t : 1;
    s.swing = 0.55f * reach;
    s.lean = 3 * reach;
    s.crouch = breath * 0.8f;
    s.bob = breath;
  } else if (m == "victory" || m == "cheer") {
    s.cheer = true;
    s.bob = m == "cheer" ? float(frame % 2) * 1.5f : breath * 1.0f;
    s.swing = 0;
  } else if (m == "hurt lying" || m == "slain") {
    s.tilt = -kPi / 2;
    s.shift = 15;
    s.eyesShut = true;
    if (m == "slain") s.grey = 0.7f;
    // The flush is on in odd frames and off in even ones, so a lying but living figure pulses with
    // colour, while a slain one stays still and grey.
    if (m == "hurt lying") s.flush = 0.4f * float(frame % 2);
  } else if (m == "investigate") {
    s.crouch = 6;
    s.lean = 5;
  } else if (m == "rise") {
    // The fall played backward: it starts lying with the same tilt and shift, stands upright at
    // two thirds of the time, and straightens its knees until the end.
    const float k = std::min(1.0f, t * 1.5f);
    s.tilt = -(kPi / 2) * (1 - k);
    s.shift = 15 * (1 - k);
    s.crouch = 5 * (1 - t);
  } else if (m == "back") {
    s.back = true;
    s.stride = frame % 2 == 0 ? -0.6f : 0.6f;
  } else {
    s.stride = frame % 2 == 0 ? -0.4f : 0.4f;  // a map motion: stepping
  }
  return s;
}

// Paints the figure at its place on c and returns its chest in the canvas's pixels. The caller's
// stance is left as it is, since creatures need theirs rewritten and that is done on a copy.
Spot DrawCharacter(Canvas& c, const Build& who, const Stance& s, const Placement& at) {
  // Drawn on a clear layer of the frame's size, then laid over the canvas with a dark outline
  // round every part the figure covers.
  const int32_t w = c.Width(), h = c.Height();
  Image layer;
  layer.width = w, layer.height = h;
  // The layer starts fully transparent, because its alpha is what later tells the figure from its
  // surroundings. Drawing straight onto c would leave no way to find the outline against a
  // background already painted there.
  layer.rgba.assign(size_t(w) * size_t(h) * 4, 0);
  Canvas scratch(layer, 0, w, h);
  const float size = SizeOf(who, at.small);
  Stance pose = s;
  const float pivot = PivotOf(who.character.plan);
  if (who.character.plan != Plan::Person && who.character.plan != Plan::Skeleton && pose.tilt < 0) {
    // A creature does not fall over like a person: it slumps to the ground, a flyer drops onto it.
    const float fallen = std::min(1.0f, -pose.tilt / (kPi / 2));
    // The fall's progress is kept in fallen, then the tilt is cut to a slight lean. At the end of
    // a death a four-legged creature goes from a tilt of -pi/2 to -0.12, from a shift of 15 to
    // 2.25 and from a crouch of 2 to 5.5.
    pose.tilt = -0.12f * fallen;
    pose.shift *= 0.15f;
    pose.crouch += 3.5f * fallen;
    if (who.character.plan == Plan::Insect) pose.bob -= 9.0f * fallen, pose.flap = 0.8f;
  }
  // Built after the changes to the pose, since Parts fixes its tilt now and DropOf must see the
  // tilt that is really drawn.
  Parts parts(scratch, pose, at, size, pivot, DropOf(who, pose));
  const Spot chest = DrawParts(parts, who, pose, at.small);
  // The crystals are drawn onto the layer after the body, so they lie on top of it and get the
  // outline too where they stick out.
  if (who.corrupted) DrawCorruption(parts, chest, who.character.plan == Plan::Person ? 1.0f : 1.6f);
  const Pt screen = parts.P(chest.x, chest.y);
  // Places outside the frame count as empty, so a pixel at the border can ask for its neighbours
  // without reading past the layer. A figure cut off by the frame gets no outline along the cut.
  const auto alpha = [&](int32_t x, int32_t y) {
    return x >= 0 && y >= 0 && x < w && y < h ? layer.rgba[(size_t(y) * size_t(w) + size_t(x)) * 4 + 3] : uint8_t(0);
  };
  for (int32_t y = 0; y < h; ++y) {
    for (int32_t x = 0; x < w; ++x) {
      const uint8_t* px = &layer.rgba[(size_t(y) * size_t(w) + size_t(x)) * 4];
      // The test reads the layer and not the canvas, so outline pixels already painted do not grow
      // outlines of their own. Pixels that touch the figure at a corner alone are left out, which
      // keeps the line one pixel thin.
      if (px[3] > 0) {
        c.Put(x, y, {px[0], px[1], px[2]}, px[3]);
      } else if (alpha(x - 1, y) || alpha(x + 1, y) || alpha(x, y - 1) || alpha(x, y + 1)) {
        c.Put(x, y, kInk);
      }
    }
  }
  return {screen.x, screen.y};
}

// Finds where the chest would be by drawing the figure on a canvas that is thrown away, so the
// answer agrees with DrawCharacter for the same arguments. It costs a full drawing each time. The
// place comes from the stance and the placement; w and h, which must not be negative, only size
// the scratch picture.
Spot ChestOf(const Build& who, const Stance& s, const Placement& at, int32_t w, int32_t h) {
  Image layer;
  layer.width = w, layer.height = h;
  layer.rgba.assign(size_t(w) * size_t(h) * 4, 0);
  Canvas scratch(layer, 0, w, h);
  return DrawCharacter(scratch, who, s, at);
}

// Meant to be called twice round the painting of a face: first with over false for what lies
// behind the head, then with over true for what covers it. Here hx, hy and r are in pixels and y
// grows downward, so hy - r is the top of the head.
void PaintHeadwearFront(Canvas& c, const Build& who, float hx, float hy, float r, bool over) {
  const Character& ch = who.character;
  const Colour hair = who.hair, dark = Mix(who.hair, kBlack, 0.25f);
  switch (ch.wear) {
    case Headwear::Hood: case Headwear::Veil: {
      const Colour cloth = ch.wear == Headwear::Veil ? who.trim : hair;
      if (!over) {
        c.Ellipse(hx, hy - r * 0.1f, r * 1.35f, r * 1.4f, 0, Mix(cloth, kBlack, 0.2f));
        c.Ellipse(hx, hy + r * 1.0f, r * 1.5f, r * 0.9f, 0, Mix(cloth, kBlack, 0.2f));
      } else {  // the hood's rim over the brow and the cheeks
        for (int32_t k = 0; k < 2; ++k) {
          const float side = k == 0 ? -1.0f : 1.0f;
          c.Ellipse(hx + side * r * 0.98f, hy + r * 0.1f, r * 0.32f, r * 1.05f, side * 0.1f, cloth);
        }
        c.Ellipse(hx, hy - r * 0.92f, r * 1.1f, r * 0.42f, 0, cloth);
        if (ch.wear == Headwear::Veil) c.Fill(int32_t(hx - r * 0.9f), int32_t(hy - r * 0.72f), int32_t(r * 1.8f), std::max(1, int32_t(r * 0.12f)), ch.main);
      }
      return;
    }
    case Headwear::Hair: case Headwear::Ponytail:
      if (!over) {
        if (ch.wear == Headwear::Ponytail) c.Ellipse(hx + r * 1.0f, hy + r * 0.6f, r * 0.35f, r * 0.9f, -0.3f, dark);
        c.Ellipse(hx, hy - r * 0.1f, r * 1.08f, r * 1.05f, 0, dark);
      } else {
        c.Ellipse(hx, hy - r * 0.72f, r * 1.0f, r * 0.42f, 0, hair);
        c.Ellipse(hx - r * 0.35f, hy - r * 0.55f, r * 0.55f, r * 0.3f, 0.4f, hair);
        c.Ellipse(hx - r * 0.92f, hy - r * 0.1f, r * 0.2f, r * 0.55f, 0, hair);
        c.Ellipse(hx + r * 0.92f, hy - r * 0.1f, r * 0.2f, r * 0.55f, 0, hair);
      }
      return;
    case Headwear::Beard:
      if (over) {
        c.Ellipse(hx - r * 0.95f, hy - r * 0.05f, r * 0.22f, r * 0.45f, 0, hair);
        c.Ellipse(hx + r * 0.95f, hy - r * 0.05f, r * 0.22f, r * 0.45f, 0, hair);
        c.Ellipse(hx, hy + r * 0.72f, r * 0.72f, r * 0.55f, 0, hair);
        c.Ellipse(hx, hy + r * 0.38f, r * 0.45f, r * 0.13f, 0, Mix(hair, kBlack, 0.15f));
      }
      return;
    case Headwear::Crown:
      if (!over) return c.Ellipse(hx, hy - r * 0.2f, r * 1.08f, r * 1.0f, 0, hair);
      c.Ellipse(hx, hy - r * 0.72f, r * 0.98f, r * 0.4f, 0, hair);
      // Five points stand 0.38 r apart, the middle one the tallest. With r = 20 they are 7.6
      // pixels apart and reach 39, 34 and 30 pixels above the head's centre. The gold band is
      // filled after them and covers their feet.
      for (int32_t k = -2; k <= 2; ++k) {
        const float x = hx + float(k) * r * 0.38f, tipY = hy - r * (k == 0 ? 1.95f : std::abs(k) == 1 ? 1.7f : 1.5f);
        c.Line(x, hy - r * 0.95f, x, tipY, std::max(1.0f, r * 0.2f), kGold);
        c.Disc(x, tipY, std::max(1.0f, r * 0.1f), {255, 245, 180});
      }
      c.Fill(int32_t(hx - r * 0.95f), int32_t(hy - r * 1.15f), int32_t(r * 1.9f), std::max(1, int32_t(r * 0.3f)), kGold);
      c.Disc(hx, hy - r * 1.0f, std::max(1.0f, r * 0.12f), {220, 30, 60});
      return;
    case Headwear::Helmet: case Headwear::Horns: case Headwear::Miner: {
      // These hats sit on the front of the head and have nothing behind it, so the first pass
      // draws nothing.
      if (!over) return;
      const Colour metal = ch.wear == Headwear::Helmet ? kSteel : ch.wear == Headwear::Miner ? who.trim : hair;
      c.Ellipse(hx, hy - r * 0.66f, r * 1.12f, r * 0.6f, 0, metal);
      c.Fill(int32_t(hx - r * 1.15f), int32_t(hy - r * 0.6f), int32_t(r * 2.3f), std::max(1, int32_t(r * 0.16f)), Mix(metal, kBlack, 0.3f));
      if (ch.wear == Headwear::Helmet) c.Fill(int32_t(hx - r * 0.08f), int32_t(hy - r * 0.6f), std::max(1, int32_t(r * 0.16f)), int32_t(r * 0.55f), Mix(metal, kBlack, 0.3f));
      if (ch.wear == Headwear::Miner) c.Disc(hx, hy - r * 0.75f, r * 0.22f, {255, 250, 200});
      if (ch.wear == Headwear::Horns) {
        for (const float side : {-1.0f, 1.0f}) {
          c.Line(hx + side * r * 0.9f, hy - r * 0.7f, hx + side * r * 1.45f, hy - r * 1.2f, std::max(1.0f, r * 0.3f), {235, 225, 200});
          c.Line(hx + side * r * 1.45f, hy - r * 1.2f, hx + side * r * 1.5f, hy - r * 1.85f, std::max(1.0f, r * 0.2f), {235, 225, 200});
        }
      }
      return;
    }
    case Headwear::Hat: case Headwear::Brim: case Headwear::Cap: {
      if (!over) return c.Ellipse(hx, hy - r * 0.15f, r * 1.06f, r * 0.95f, 0, Mix(hair, kBlack, 0.2f));
      if (ch.wear == Headwear::Hat && ch.clothes == Clothes::Robe) {  // pointed
        c.Ellipse(hx, hy - r * 0.78f, r * 1.6f, r * 0.22f, 0, hair);
        // Builds the cone from one-pixel rows that narrow to the tip and lean to the right by 0.15
        // pixels a row. With r = 20 there are 32 rows, the half width falls from 17 to about 0.5,
        // and the tip stands 4.65 pixels off the middle. The extra pixel of width keeps the last
        // rows from vanishing.
        for (int32_t y = 0; y < int32_t(r * 1.6f); ++y) {
          const float half = r * 0.85f * (1 - float(y) / (r * 1.6f));
          c.Fill(int32_t(hx - half + float(y) * 0.15f), int32_t(hy - r * 0.85f) - y, int32_t(2 * half) + 1, 1, hair);
        }
        // The band comes after the cone, which would cover it otherwise. Its height is held to at
        // least 1 pixel, so the trim does not disappear on a small portrait.
        c.Fill(int32_t(hx - r * 0.8f), int32_t(hy - r * 1.05f), int32_t(r * 1.6f), std::max(1, int32_t(r * 0.15f)), who.trim);
        return;
      }
      if (ch.wear == Headwear::Hat) {
        c.Ellipse(hx, hy - r * 0.8f, r * 1.35f, r * 0.2f, 0, hair);
        c.Fill(int32_t(hx - r * 0.78f), int32_t(hy - r * 1.9f), int32_t(r * 1.56f), int32_t(r * 1.1f), hair);
        c.Fill(int32_t(hx - r * 0.78f), int32_t(hy - r * 1.05f), int32_t(r * 1.56f), std::max(1, int32_t(r * 0.18f)), who.trim);
      } else if (ch.wear == Headwear::Brim) {
        c.Ellipse(hx, hy - r * 0.75f, r * 1.8f, r * 0.3f, 0, hair);
        c.Ellipse(hx, hy - r * 1.05f, r * 0.95f, r * 0.55f, 0, hair);
        c.Fill(int32_t(hx - r * 0.9f), int32_t(hy - r * 0.98f), int32_t(r * 1.8f), std::max(1, int32_t(r * 0.15f)), ch.main);
        c.Line(hx + r * 0.7f, hy - r * 1.0f, hx + r * 1.5f, hy - r * 1.9f, std::max(1.0f, r * 0.15f), who.trim);
      } else {
        c.Ellipse(hx, hy - r * 0.7f, r * 1.05f, r * 0.5f, 0, who.trim);
        c.Ellipse(hx, hy - r * 0.45f, r * 1.0f, r * 0.16f, 0, Mix(who.trim, kBlack, 0.3f));
      }
      return;
    }
    // A lantern head gets nothing from here in either pass, so its glass and frame have to be
    // painted by the caller if they are to show.
    case Headwear::Lantern: case Headwear::None: return;
  }
}

}  // namespace kvdgen
