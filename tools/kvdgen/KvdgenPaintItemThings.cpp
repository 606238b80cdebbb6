// The item pictures of stones, food, dice, money and treasures (KvdgenItemPictures.h).
#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>
#include <utility>

#include "tools/kvdgen/KvdgenItemPictures.h"
#include "tools/kvdgen/KvdgenPaint.h"

namespace kvdgen {
namespace item_art {
namespace {

// Draws small item pictures on a grid of 16 cells, back to front, so later shapes cover earlier
// ones. ThingPainter turns a pictogram into a drawing function, which then reads the ItemLook for
// colours and variants; nothing is remembered between calls. Shapes with a final 0 cut away what
// is already there, so whatever belongs in the cleared area must be drawn afterwards. Coins and
// rings ask IsMetal whether the tint is the metal itself; it compares whole words exactly, so an
// empty or unlisted material is no metal.
bool IsMetal(const std::string& material) {
  for (const char* m : {"gold", "golden", "silver", "copper", "bronze", "iron", "bone", "old"}) {
    if (material == m) return true;
  }
  return false;
}

// A die's face with its pips, in the stat's colour. Where the middle column holds no pip (four,
// six) the outer ones come in by a pixel, off the edge.
void Die(Pen& p, float x, float y, float size, Colour face, int32_t pips, float pip = 2) {
  // Two overlapping rectangles, each one cell short at both ends, leave the four corner cells
  // empty and so round off the die.
  p.Fill(x, y + 1, size, size - 2, face);
  p.Fill(x + 1, y, size - 2, size, face);
  const uint16_t grid = PipGrid(pips);
  // The distance between pip columns, and also rows, inside a margin of one cell. For size 10 and
  // pip 2 it is (10 - 2 - 2) / 2 = 3, which puts pips at offsets 1, 4 and 7. For size 6 it is only
  // 1, so neighbouring columns overlap, and a die that small suits a single pip.
  const float step = (size - 2 - pip) / 2.0f;
  const float inset = (grid & 0x92) == 0 ? 1 : 0;  // bits 1, 4, 7: the middle column
  for (int32_t b = 0; b < 9; ++b) {
    if (!(grid >> b & 1)) continue;
    // Bits run row by row from the top left: b = 5 is column 2 of row 1.
    const int32_t column = b % 3;
    // The inset moves the left column right and the right one left. On a die of size 10 at x = 3
    // the outer pips go from 4 and 10 to 5 and 9.
    const float px = x + 1 + float(column) * step + (column == 0 ? inset : column == 2 ? -inset : 0);
    p.Fill(std::floor(px), std::floor(y + 1 + float(b / 3) * step), pip, pip, kInk);
  }
}

// Stones and food ------------------------------------------------------------------------------

void Gem(Pen& p, const ItemLook& l) {
  const Colour k = Or(l, {90, 200, 230});
  p.Poly({{5, 3}, {11, 3}, {13, 6}, {8, 13}, {3, 6}}, k);
  // The facets are painted over the full outline: a light top down to y = 6, then a dark lower
  // right. The lower left keeps the base colour.
  p.Poly({{5, 3}, {11, 3}, {13, 6}, {3, 6}}, Light(k, 0.35f));
  p.Poly({{8, 6}, {13, 6}, {8, 13}}, Dark(k, 0.3f));
  p.Fill(5, 4, 2, 1, kWhite);
}

void Crystal(Pen& p, const ItemLook& l) {
  const Colour k = Or(l, {170, 140, 230});
  // The two side shards are darker and drawn first, so the middle one stands in front.
  p.Poly({{3, 8}, {4.5f, 5}, {6, 8}, {6, 13}, {3, 13}}, Dark(k, 0.25f));
  p.Poly({{10, 7}, {11.5f, 4}, {13, 7}, {13, 13}, {10, 13}}, Dark(k, 0.25f));
  p.Poly({{6, 5}, {8, 2}, {10, 5}, {10, 13}, {6, 13}}, k);
  p.Fill(6, 5, 2, 8, Light(k, 0.35f));
}

void Pebble(Pen& p, const ItemLook& l) {
  const Colour k = Or(l, {150, 145, 140});
  p.Ellipse(8, 9, 5, 3.5f, k);
  p.Ellipse(6.5f, 7.5f, 2, 1, Light(k, 0.4f));
}

void Heap(Pen& p, const ItemLook& l) {
  // Ash has a fixed grey and skips Or altogether; other materials go through it.
  const Colour k = l.material == "ash" ? Colour{95, 92, 98} : Or(l, {195, 175, 140});
  p.Ellipse(8, 11, 5.5f, 2.5f, k);
  p.Ellipse(8, 9, 3.5f, 2.5f, k);
  p.Dot(7, 8, Light(k, 0.5f));
  p.Dot(10, 10, Light(k, 0.5f));
  p.Dot(5, 11, Dark(k, 0.3f));
}

void Nugget(Pen& p, const ItemLook& l) {  // a lump of three knobs, lit from the top left
  const Colour k = Or(l, kGold);
  p.Disc(5.8f, 10, 2.6f, Dark(k, 0.2f));
  p.Disc(10, 10.3f, 2.5f, Dark(k, 0.2f));
  p.Disc(8, 8, 2.8f, k);
  p.Fill(7, 6, 2, 1, Light(k, 0.55f));
  p.Dot(5, 9, Light(k, 0.4f));
}

void Bread(Pen& p, const ItemLook&) {
  const Colour k{205, 145, 70};
  p.Ellipse(8, 8, 5.5f, 3.8f, k);
  // The ellipse narrows towards its bottom at 11.8, but this block keeps the full width down to y
  // = 12, which gives the loaf a flat, darker base.
  p.Fill(3, 8, 10, 4, Dark(k, 0.2f));
  for (const float x : {5.0f, 7.5f, 10.0f}) p.Line(x, 6.5f, x + 1.2f, 8.2f, 1, {245, 210, 150});
}

void Cheese(Pen& p, const ItemLook&) {
  const Colour k{245, 200, 60};
  p.Poly({{3, 7}, {13, 4}, {13, 12}, {3, 12}}, k);
  p.Poly({{3, 7}, {13, 4}, {13, 6}, {3, 8}}, Light(k, 0.45f));
  p.Disc(6, 10, 1.1f, Dark(k, 0.25f));
  p.Disc(10.5f, 8.7f, 1.3f, Dark(k, 0.25f));
  p.Dot(11, 11, Dark(k, 0.25f));
}

void Meat(Pen& p, const ItemLook&) {
  // The bone comes first, because the meat has to cover its upper end.
  p.Line(8.5f, 9.5f, 11.5f, 12.5f, 2, {240, 230, 205});
  p.Disc(12.5f, 11.5f, 1.3f, {240, 230, 205});
  p.Disc(11, 13, 1.1f, {240, 230, 205});
  p.Turned(6.5f, 7, 4.2f, 3.4f, -0.7f, {175, 80, 50});
  p.Turned(5.8f, 6.2f, 2, 1.2f, -0.7f, {215, 125, 85});
}

void Fruit(Pen& p, const ItemLook& l) {
  const Colour k = Or(l, {215, 50, 50});
  p.Disc(8, 9, 4.5f, k);
  p.Line(8, 3.5f, 8.5f, 5.5f, 1, kWood);
  p.Turned(10.3f, 4.3f, 1.8f, 0.9f, -0.5f, {80, 170, 60});
  p.Dot(6, 7, Light(k, 0.6f));
}

void Pear(Pen& p, const ItemLook& l) {
  const Colour k = Or(l, {195, 205, 70});
  // The two discs overlap between y = 6.4 and 8.8 and share one colour, so they merge into a
  // single pear shape.
  p.Disc(8, 10, 3.6f, k);
  p.Disc(8, 6.5f, 2.3f, k);
  p.Line(8, 2.5f, 8.5f, 4.5f, 1, kWood);
  p.Turned(10, 3.6f, 1.6f, 0.8f, -0.5f, {80, 170, 60});
  p.Dot(6, 9, Light(k, 0.6f));
}

void Berries(Pen& p, const ItemLook&) {
  const Colour k{200, 40, 80};
  p.Line(8, 3, 8, 6, 1, {70, 140, 60});
  p.Line(8, 4, 11, 3.5f, 1, {70, 140, 60});
  // Each berry gets its highlight before the next is drawn, so a berry later in the list properly
  // covers the one it overlaps.
  for (const auto& [x, y] : {std::pair{5.5f, 8.5f}, {9, 7.8f}, {7.2f, 11.5f}, {10.8f, 11}, {11.5f, 8.2f}, {4.5f, 11.8f}}) {
    p.Disc(x, y, 1.7f, k);
    p.Dot(std::floor(x - 1), std::floor(y - 1), Light(k, 0.5f));
  }
}

void Bowl(Pen& p, const ItemLook&) {
  p.Poly({{2.5f, 8}, {13.5f, 8}, {12, 12.5f}, {4, 12.5f}}, {150, 95, 55});
  p.Ellipse(8, 8, 5.5f, 1.6f, {185, 110, 55});
  p.Dot(6, 8, {120, 170, 70});
  p.Dot(9, 7, {230, 150, 80});
  // Two wisps of steam, each a pair of strokes: from (6, 5) to (7, 4) and back to (6, 3).
  for (const float x : {6.0f, 10.0f}) {
    p.Line(x, 5, x + 1, 4, 1, {225, 225, 230});
    p.Line(x + 1, 4, x, 3, 1, {225, 225, 230});
  }
}

void Mushroom(Pen& p, const ItemLook&) {
  const Colour cap{205, 60, 50};
  p.Ellipse(8, 8, 5.5f, 5, cap);
  // Removes the lower half of the ellipse to leave a domed cap. The stem starts at the same y = 8,
  // so it has to be painted after this.
  p.Fill(0, 8, 16, 8, cap, 0);
  p.Fill(6, 8, 4, 5, {235, 220, 190});
  p.Disc(6, 5.5f, 1, kWhite);
  p.Disc(9.8f, 4.6f, 0.9f, kWhite);
  p.Dot(11, 6, kWhite);
}

void Herb(Pen& p, const ItemLook&) {
  const Colour k{90, 175, 70};
  p.Line(5, 13, 10, 3, 1, Dark(k, 0.3f));
  p.Turned(5.5f, 9, 2.6f, 1.2f, 0.7f, k);
  p.Turned(10, 8.5f, 2.6f, 1.2f, -0.7f, k);
  p.Turned(7, 5.5f, 2.2f, 1.1f, 0.7f, Light(k, 0.2f));
  p.Turned(11, 4.5f, 1.8f, 1, -0.7f, Light(k, 0.2f));
}

void Moss(Pen& p, const ItemLook&) {
  const Colour k{80, 145, 60};
  p.Ellipse(8, 11, 5.5f, 2.5f, k);
  p.Disc(5, 9.5f, 2.2f, k);
  p.Disc(8, 8.2f, 2.5f, k);
  p.Disc(11, 9.4f, 2, k);
  for (const auto& [x, y] : {std::pair{5.0f, 9.0f}, {8, 7}, {11, 9}, {7, 11}, {10, 11}}) p.Dot(x, y, Light(k, 0.45f));
}

void Egg(Pen& p, const ItemLook& l) {
  const Colour k{235, 225, 200};
  p.Ellipse(8, 8.5f, 3.8f, 5, k);
  // The shell has a fixed colour; only the spots take theirs from Or.
  const Colour spot = Or(l, {150, 190, 120});
  p.Fill(5, 8, 2, 2, spot);
  p.Fill(9, 10, 2, 2, spot);
  p.Dot(7, 11, spot);
  p.Line(9, 4, 8, 5.5f, 1, kInk);  // a crack: something moves inside
  p.Line(8, 5.5f, 9.5f, 6.8f, 1, kInk);
}

void Fish(Pen& p, const ItemLook& l) {
  const Colour k = Or(l, l.big ? Colour{90, 140, 170} : Colour{130, 180, 205});
  // A big fish gains 0.6 on both radii, so its back rises from 5.7 to 5.1. The tip of the fin is
  // raised by the same amount to keep standing clear of it.
  const float grow = l.big ? 0.6f : 0;
  p.Poly({{10, 8.5f}, {13.5f, 5}, {13.5f, 12}}, Dark(k, 0.15f));
  p.Ellipse(7, 8.5f, 4.6f + grow, 2.8f + grow, k);
  p.Fill(3, 9, 8, 2, Light(k, 0.3f));
  p.Poly({{6, 6}, {8.5f, 4.5f - grow}, {9, 6.5f}}, Dark(k, 0.15f));
  p.Dot(4, 7, kInk);
}

void Shell(Pen& p, const ItemLook&) {
  const Colour k{245, 185, 165};
  p.Ellipse(8, 9, 5.5f, 4.5f, k);
  // Flattens the shell at y = 10. The hinge below occupies this cleared area and so comes later.
  p.Fill(0, 10, 16, 6, k, 0);
  p.Poly({{6, 10}, {10, 10}, {9, 13}, {7, 13}}, Dark(k, 0.15f));
  // The ribs fan out from (8, 11), with the angle measured from straight up: sine gives the
  // sideways part and cosine the height. An angle of 0.4 ends near (9.9, 5.9), and -0.4 is its
  // mirror image.
  for (const float a : {-1.1f, -0.4f, 0.4f, 1.1f}) p.Line(8, 11, 8 + 5 * std::sin(a), 11 - 5.5f * std::cos(a), 1, Dark(k, 0.25f));
}

void Bone(Pen& p, const ItemLook&) {
  const Colour k{240, 232, 205};
  p.Line(4.5f, 11.5f, 11.5f, 4.5f, 2.2f, k);
  // Two knobs at each end of the shaft. The pairs mirror each other through the centre (8, 8):
  // (3.5, 11) matches (12.5, 5).
  for (const auto& [x, y] : {std::pair{3.5f, 11.0f}, {5, 12.5f}, {11, 3.5f}, {12.5f, 5}}) p.Disc(x, y, 1.5f, k);
}

void Feather(Pen& p, const ItemLook&) {
  // The turn of 0.65 roughly follows the quill, which leans about 0.68 radians from upright;
  // change one and the other should follow.
  p.Turned(8.5f, 7, 2.6f, 5.6f, 0.65f, {240, 240, 232});
  p.Line(3.5f, 13, 12, 2.5f, 1, {150, 150, 160});
  p.Dot(6, 7, {200, 200, 210});
  p.Dot(10, 10, {200, 200, 210});
}

// Dice, money and treasures --------------------------------------------------------------------

void DiePicture(Pen& p, const ItemLook& l) {
  // A negative stat is raised to 0, so a look without a stat gets the first stat's colour. The big
  // die shows six pips, the normal one three.
  Die(p, 3, 3, 10, DieColour(0, std::max(0, l.stat)), l.big ? 6 : 3);
}

void Doubler(Pen& p, const ItemLook& l) {  // the stat's die, times two
  // The die ends at y = 8, which leaves the rows from 9 down for the text. Its one pip lands on
  // cells 7-8 by 4-5, the exact middle.
  Die(p, 5, 2, 6, DieColour(0, std::max(0, l.stat)), 1);
  p.c.Text(int32_t(5 * p.u), int32_t(9 * p.u), "X2", 1, kWhite, true);
}

void Coin(Pen& p, const ItemLook& l) {
  // For a metal the tint colours the whole coin. "lucky" is not on the metal list, so that coin
  // stays gold and its tint goes to the clover instead.
  const Colour k = IsMetal(l.material) ? l.tint : kGold;
  p.Disc(8, 8, 5, k);
  p.Disc(8, 8, 3.7f, Dark(k, 0.3f));
  p.Disc(8, 8, 3, k);
  if (l.material == "lucky") {  // a four-leaf clover on its face
    // Each leaf is 1.8 from the centre with a radius of 1.2, so it just reaches the edge of the
    // inner face at 3.
    for (const auto& [x, y] : {std::pair{8.0f, 6.2f}, {8, 9.8f}, {6.2f, 8}, {9.8f, 8}}) p.Disc(x, y, 1.2f, l.tint);
  } else {
    p.Fill(7, 6, 2, 4, Light(k, 0.45f));
  }
}

void Token(Pen& p, const ItemLook&) {
  p.Disc(8, 8, 5, kSteel);
  p.Disc(8, 8, 3.7f, Dark(kSteel, 0.25f));
  p.Disc(8, 8, 3, kSteel);
  p.Disc(8, 8, 1.3f, kInk, 0);  // the hole it is strung by
}

void Coins(Pen& p, const ItemLook&) {  // a handful: two coins behind a third, each with its dark rim
  for (const auto& [x, y] : {std::pair{5.0f, 6.5f}, {11, 6.5f}, {8, 10}}) {
    // Rim and face are done coin by coin and not in two passes, so the front coin's dark rim cuts
    // across the two behind it.
    p.Disc(x, y, 3.3f, Dark(kGold, 0.5f));
    p.Disc(x, y, 2.5f, kGold);
    p.Fill(std::floor(x) - 1, std::floor(y) - 1, 1, 2, Light(kGold, 0.55f));
  }
}

void Idol(Pen& p, const ItemLook& l) {
  const Colour k = Or(l, kGold);
  p.Fill(4, 11, 8, 2, Dark(k, 0.3f));
  p.Poly({{5.5f, 7}, {10.5f, 7}, {11, 11}, {5, 11}}, k);
  p.Disc(8, 4.8f, 2.2f, k);
  p.Dot(7, 4, kInk);
  p.Dot(9, 4, kInk);
  p.Fill(6, 8, 1, 2, Light(k, 0.4f));
}

void Chalice(Pen& p, const ItemLook&) {
  p.Poly({{4, 3}, {12, 3}, {11, 7}, {9, 8.5f}, {7, 8.5f}, {5, 7}}, kGold);
  p.Fill(7, 8, 2, 3, Dark(kGold, 0.2f));
  p.Fill(5, 11, 6, 2, kGold);
  p.Fill(5, 4, 1, 2, Light(kGold, 0.5f));
  p.Disc(8.5f, 5, 1.1f, {200, 40, 60});
}

void Ring(Pen& p, const ItemLook& l) {
  const bool metal = IsMetal(l.material);
  // A tint can mean two things: for a metal it is the band, and the stone stays pale blue;
  // otherwise the band is gold and the stone's colour comes from Or.
  const Colour band = metal ? l.tint : kGold, stone = metal ? Colour{200, 235, 255} : Or(l, {200, 235, 255});
  // A pair is drawn smaller and side by side, with one stone on the right-hand ring, and returns
  // before the single ring is drawn.
  if (l.pair) {
    for (const auto& [x, y] : {std::pair{5.8f, 9.5f}, {10.2f, 8.5f}}) {
      p.Disc(x, y, 3.4f, band);
      p.Disc(x, y, 1.9f, kInk, 0);
    }
    p.Disc(10.2f, 5, 1.3f, stone);
    return;
  }
  p.Disc(8, 9.5f, 4.3f, band);
  // The hole must be cut before the stone is set: it starts at 9.5 - 2.6 = 6.9, while the stone's
  // tip reaches down to 7.5 and would otherwise be clipped.
  p.Disc(8, 9.5f, 2.6f, kInk, 0);
  p.Fill(5, 7, 1, 2, Light(band, 0.5f));
  p.Poly({{6, 4}, {10, 4}, {11, 5.5f}, {8, 7.5f}, {5, 5.5f}}, stone);
  p.Dot(7, 4, Light(stone, 0.6f));
}

void Amulet(Pen& p, const ItemLook& l) {
  const Colour chain = l.material == "lucky" ? kSteel : kGold;
  p.Line(4, 2.5f, 8, 7.5f, 1, chain);
  p.Line(12, 2.5f, 8, 7.5f, 1, chain);
  // The pendant starts at y = 6.7 and so hides the point at (8, 7.5) where the two halves of the
  // chain meet.
  p.Disc(8, 10, 3.3f, kGold);
  p.Disc(8, 10, 2, Or(l, {60, 180, 170}));
  p.Dot(7, 9, kWhite);
}

void Crown(Pen& p, const ItemLook& l) {
  const Colour k = Or(l, kGold);
  p.Poly({{3, 12}, {3, 5}, {5.5f, 8}, {8, 3.5f}, {10.5f, 8}, {13, 5}, {13, 12}}, k);
  p.Fill(3, 10, 10, 2, Dark(k, 0.25f));
  p.Dot(8, 10, {210, 40, 60});
  p.Dot(5, 10, {60, 120, 230});
  p.Dot(11, 10, {60, 190, 90});
}

void Mask(Pen& p, const ItemLook& l) {
  const Colour k = Or(l, {230, 225, 210});
  p.Ellipse(8, 8, 5, 5.5f, k);
  // The eyes are real holes, cut with the final 0, while the mouth is only inked on.
  p.Ellipse(6, 7, 1.3f, 0.9f, kInk, 0);
  p.Ellipse(10, 7, 1.3f, 0.9f, kInk, 0);
  p.Fill(6, 11, 4, 1, kInk);
  p.Line(9, 3, 8, 5.5f, 1, Dark(k, 0.5f));  // a crack
}

void Doll(Pen& p, const ItemLook& l) {
  const Colour k = Or(l, {200, 170, 120});
  // The arms are one line straight across; the body is painted over its middle.
  p.Line(4, 8, 12, 8, 2, k);
  p.Poly({{6, 7}, {10, 7}, {11, 12.5f}, {5, 12.5f}}, k);
  p.Disc(8, 5, 2.5f, k);
  p.Dot(7, 4, kInk);
  p.Dot(9, 4, kInk);
  p.Fill(6, 10, 4, 1, Dark(k, 0.4f));
  p.Line(9.5f, 9.5f, 12.5f, 12.5f, 1, kSteel);  // a pin
  p.Dot(9, 9, {220, 40, 40});
}

}  // namespace

// Works like GearPainter for the pictograms of this half: a null result means the picture isn't
// drawn here, and the caller must check for it before calling. A new painter also needs its case
// in this switch.
Painter ThingPainter(Pictogram pictogram) {
  switch (pictogram) {
    case Pictogram::Gem: return Gem;
    case Pictogram::Crystal: return Crystal;
    case Pictogram::Pebble: return Pebble;
    case Pictogram::Heap: return Heap;
    case Pictogram::Nugget: return Nugget;
    case Pictogram::Bread: return Bread;
    case Pictogram::Cheese: return Cheese;
    case Pictogram::Meat: return Meat;
    case Pictogram::Fruit: return Fruit;
    case Pictogram::Pear: return Pear;
    case Pictogram::Berries: return Berries;
    case Pictogram::Bowl: return Bowl;
    case Pictogram::Mushroom: return Mushroom;
    case Pictogram::Herb: return Herb;
    case Pictogram::Moss: return Moss;
    case Pictogram::Egg: return Egg;
    case Pictogram::Fish: return Fish;
    case Pictogram::Shell: return Shell;
    case Pictogram::Bone: return Bone;
    case Pictogram::Feather: return Feather;
    // This case returns DiePicture because Die itself is the shared helper, whose extra parameters
    // don't fit a painter.
    case Pictogram::Die: return DiePicture;
    case Pictogram::Doubler: return Doubler;
    case Pictogram::Coin: return Coin;
    case Pictogram::Token: return Token;
    case Pictogram::Coins: return Coins;
    case Pictogram::Idol: return Idol;
    case Pictogram::Chalice: return Chalice;
    case Pictogram::Ring: return Ring;
    case Pictogram::Amulet: return Amulet;
    case Pictogram::Crown: return Crown;
    case Pictogram::Mask: return Mask;
    case Pictogram::Doll: return Doll;
    default: return nullptr;
  }
}

}  // namespace item_art
}  // namespace kvdgen
