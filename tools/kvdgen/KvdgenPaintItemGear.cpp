// The item pictures of lights, papers, boxes and bags, tools and weapons, and what is worn
// (KvdgenItemPictures.h).
#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "tools/kvdgen/KvdgenItemPictures.h"
#include "tools/kvdgen/KvdgenPaint.h"

namespace kvdgen {
namespace item_art {
namespace {

// Lights and instruments -----------------------------------------------------------------------

void Lantern(Pen& p, const ItemLook&) {
  // Shapes are laid back to front, so the order is the picture: the glow and the flame go down
  // first, and the two posts then cover the outer columns of the pane, leaving cells 6 to 9 lit.
  const Colour metal{95, 95, 110};
  p.Disc(8, 3.5f, 1.5f, metal);
  p.Dot(8, 3, kInk);
  p.Fill(5, 4.5f, 6, 1.5f, metal);
  p.Fill(5, 6, 6, 5, {250, 215, 100});
  p.Ellipse(8, 8.5f, 1.2f, 1.7f, {255, 150, 40});
  p.Fill(5, 6, 1, 5, metal);
  p.Fill(10, 6, 1, 5, metal);
  p.Fill(4, 11, 8, 2, metal);
}

void Candle(Pen& p, const ItemLook&) {
  p.Ellipse(8, 12.5f, 4, 1.2f, {190, 150, 70});
  p.Fill(6, 6, 4, 6.5f, {240, 232, 205});
  p.Dot(6, 7, kWhite);
  // The wick fills the one-cell gap between wax and flame: the wax starts at y = 6 and the flame
  // ends at 3.3 + 1.7 = 5. Move either and the wick has to follow.
  p.Dot(8, 5, kInk);
  p.Ellipse(8.5f, 3.3f, 1.1f, 1.7f, {255, 180, 50});
}

void Torch(Pen& p, const ItemLook&) {
  p.Line(5, 13, 8.5f, 7.5f, 2, kWood);
  p.Line(8, 8, 9.2f, 6.2f, 2.4f, {90, 70, 60});
  // Outer flame first, then a smaller, paler one inside it. Swapped, the orange would hide the
  // yellow core.
  p.Turned(10, 4.5f, 2.3f, 3, 0.5f, {240, 110, 40});
  p.Turned(9.8f, 5, 1.1f, 1.7f, 0.5f, {255, 220, 90});
}

void Compass(Pen& p, const ItemLook&) {
  p.Disc(8, 8, 5, {200, 160, 80});
  p.Disc(8, 8, 3.8f, {240, 235, 215});
  // The needle is two triangles sharing the base from x = 6.8 to 9.2 at y = 8. Each tip lies 3.7
  // from the centre, just inside the face of radius 3.8, so the needle doesn't touch the rim.
  p.Poly({{8, 4.3f}, {9.2f, 8}, {6.8f, 8}}, {215, 40, 40});
  p.Poly({{6.8f, 8}, {9.2f, 8}, {8, 11.7f}}, {90, 90, 100});
  p.Dot(7.5f, 7.5f, kInk);
}

void Spyglass(Pen& p, const ItemLook&) {  // three sections widening to the lens
  // Each section starts at the point where the one before it ended, so the tube has no gaps. The
  // two ink lines then mark the joints and must come after the sections they cross.
  p.Line(3, 13, 5.5f, 10.5f, 1.8f, Dark(kGold, 0.25f));
  p.Line(5.5f, 10.5f, 8.5f, 7.5f, 2.6f, kGold);
  p.Line(8.5f, 7.5f, 11.5f, 4.5f, 3.6f, Light(kGold, 0.15f));
  p.Line(5, 10, 6, 11, 1, kInk);
  p.Line(8, 7, 9, 8, 1, kInk);
  p.Turned(11.8f, 4.2f, 1.9f, 1.1f, -0.785f, {170, 220, 255});
}

void Mirror(Pen& p, const ItemLook&) {
  p.Line(8, 10.5f, 8, 13.5f, 2, kGold);
  // The frame is a full disc and the glass a smaller one on top, which leaves a gold ring 4.5 -
  // 3.3 = 1.2 wide.
  p.Disc(8, 6.5f, 4.5f, kGold);
  p.Disc(8, 6.5f, 3.3f, {185, 225, 245});
  p.Line(6.3f, 7, 8, 4.8f, 1, kWhite);
}

// Papers, boxes and bags -----------------------------------------------------------------------

void Scroll(Pen& p, const ItemLook& l) {
  p.Fill(4, 4, 8, 8, kParchment);
  p.Fill(3, 3, 10, 2, Dark(kParchment, 0.25f));
  p.Fill(3, 11, 10, 2, Dark(kParchment, 0.25f));
  p.Fill(5, 6, 6, 1, {160, 130, 90});
  p.Fill(5, 8, 4, 1, {160, 130, 90});
  if (l.material.empty()) p.Disc(10, 9.5f, 1.4f, {200, 40, 40});  // the quest's seal
}

void Map(Pen& p, const ItemLook&) {
  p.Fill(3, 4, 4, 8, kParchment);
  // The middle panel is darker and sits one cell lower than its neighbours, which makes the sheet
  // look folded in three.
  p.Fill(7, 5, 3, 8, Dark(kParchment, 0.2f));
  p.Fill(10, 4, 3, 8, kParchment);
  // Writing out the first pair as floats fixes the element type of the whole list, so the bare
  // pairs after it convert to float as well. Without it the loop has no type to deduce.
  for (const auto& [x, y] : {std::pair{4.0f, 10.0f}, {5, 9}, {7, 9}, {8, 10}, {9, 8}}) p.Dot(x, y, {200, 50, 40});
  p.Line(10.5f, 5.5f, 12.5f, 7.5f, 1, {200, 50, 40});
  p.Line(12.5f, 5.5f, 10.5f, 7.5f, 1, {200, 50, 40});
}

void Note(Pen& p, const ItemLook&) {
  const Colour paper{240, 235, 220};
  p.Fill(4, 3, 8, 10, paper);
  // The folded corner is one 3 by 3 square split along its diagonal: the outer half is cut away
  // with the final 0, and the inner half is painted darker as the back of the turned paper.
  p.Poly({{9, 3}, {12, 3}, {12, 6}}, paper, 0);
  p.Poly({{9, 3}, {12, 6}, {9, 6}}, Dark(paper, 0.2f));
  // The top line of writing is only 3 wide, ending at x = 8, because the fold begins at x = 9. The
  // lines below the fold run the full 6, to x = 11.
  for (const float y : {5.0f, 7.0f, 9.0f, 11.0f}) p.Fill(5, y, y < 6 ? 3 : 6, 1, {150, 145, 160});
  for (const float x : {5.0f, 8.0f, 11.0f}) p.Dot(x, 12, paper);
  // Row 12 is the last row of the sheet (3 + 10 = 13 is already outside). Taking out cells 4, 7
  // and 10 leaves paper at 5-6, 8-9 and 11, a ragged edge.
  for (const float x : {4.0f, 7.0f, 10.0f}) p.Fill(x, 12, 1, 1, paper, 0);  // its torn edge
}

void Cards(Pen& p, const ItemLook&) {
  p.Poly({{2.5f, 5}, {7.5f, 3}, {10, 11}, {5, 13}}, {190, 50, 60});
  p.Poly({{4, 5.5f}, {7, 4.5f}, {8.5f, 10}, {5.5f, 11}}, {230, 120, 120});
  // The front card is an ink rectangle of 8 by 11 with a face of 6 by 9 set one cell in, so the
  // ink remains as a border that parts it from the red card behind. The diamond is centred on that
  // face, at (10, 8.5).
  p.Fill(6, 3, 8, 11, kInk);
  p.Fill(7, 4, 6, 9, {245, 245, 240});
  p.Poly({{10, 5}, {12.2f, 8.5f}, {10, 12}, {7.8f, 8.5f}}, {210, 40, 50});
}

void Parcel(Pen& p, const ItemLook&) {
  const Colour k{195, 155, 105};
  p.Fill(3, 6, 10, 7, k);
  p.Fill(3, 6, 10, 1, Light(k, 0.3f));
  p.Fill(7, 6, 2, 7, {200, 50, 50});
  p.Fill(3, 9, 10, 1, {200, 50, 50});
  // The loops of the bow mirror each other about x = 8, the middle of the ribbon that spans 7 to
  // 9.
  p.Disc(6.5f, 4.3f, 1.4f, {220, 60, 60});
  p.Disc(9.5f, 4.3f, 1.4f, {220, 60, 60});
}

void Box(Pen& p, const ItemLook&) {
  const Colour k{150, 100, 205};
  p.Fill(3, 6, 10, 7, k);
  p.Poly({{3, 6}, {5, 3.5f}, {13, 3.5f}, {13, 6}}, Light(k, 0.3f));
  p.Fill(3, 6, 10, 1, Dark(k, 0.35f));
  // The text is drawn through p.c and not by a Pen shape, so its position is multiplied by p.u
  // here and cut to a whole number.
  p.c.Text(int32_t(7 * p.u), int32_t(7 * p.u), "?", 1, {255, 230, 90}, false);
}

void Sack(Pen& p, const ItemLook&) {
  const Colour k{195, 165, 110};
  p.Ellipse(8, 10, 5, 3.5f, k);
  // The neck reaches down to y = 7, past the top of the round body at 10 - 3.5 = 6.5, so the two
  // join without a gap. The tie is drawn last, across the join.
  p.Poly({{6, 3.5f}, {10, 3.5f}, {11, 7}, {5, 7}}, k);
  p.Fill(5.5f, 6, 5, 1, Dark(k, 0.45f));
  p.Dot(6, 9, Light(k, 0.35f));
  p.Dot(10, 11, Dark(k, 0.2f));
}

void Pouch(Pen& p, const ItemLook& l) {
  const Colour k{150, 100, 60};
  p.Ellipse(8, 9.8f, 4.8f, 3.5f, k);
  p.Poly({{6, 4}, {10, 4}, {10.5f, 7}, {5.5f, 7}}, k);
  p.Fill(5.5f, 6, 5, 1, {220, 190, 90});
  if (l.stat == 4) {  // stamina: a drop on it
    p.Disc(8, 10.5f, 1.6f, DieColour(0, 4));
    // The triangle's point at y = 7.5 is the top of the drop. Its base at y = 10 lies within the
    // disc, so both merge into one shape, provided they keep the same colour.
    p.Poly({{6.6f, 10}, {9.4f, 10}, {8, 7.5f}}, DieColour(0, 4));
  } else {
    // Any other stat, a negative one included, gets a small white die whose single pip sits in the
    // middle of its 3 by 3 face.
    p.Fill(6.5f, 8.5f, 3, 3, kWhite);
    p.Dot(7.5f, 9.5f, kInk);
  }
}

void Seal(Pen& p, const ItemLook&) {
  const Colour k{195, 40, 45};
  // The ribbon ends go down first, so that the wax covers where they start.
  p.Poly({{6, 10}, {8, 10}, {6.5f, 13.5f}, {4.5f, 13}}, {230, 200, 80});
  p.Poly({{8, 10}, {10, 10}, {11.5f, 13}, {9.5f, 13.5f}}, {230, 200, 80});
  for (int32_t i = 0; i < 8; ++i) {
    // Eight blobs, 45 degrees apart, are centred on the rim of the main disc: i = 0 gives (11.8,
    // 7.5) and i = 2 gives (8, 11.3). With a radius of 1.3 they stick out to 5.1 from the centre
    // and give the wax its lumpy outline.
    const float a = float(i) * kPi / 4;
    p.Disc(8 + 3.8f * std::cos(a), 7.5f + 3.8f * std::sin(a), 1.3f, k);
  }
  p.Disc(8, 7.5f, 3.8f, k);
  p.Disc(8, 7.5f, 2.2f, Dark(k, 0.3f));
  p.Fill(7.5f, 6, 1, 3, Light(k, 0.4f));
  p.Fill(6.5f, 7, 3, 1, Light(k, 0.4f));
}

// Gear and tools -------------------------------------------------------------------------------

void Rope(Pen& p, const ItemLook&) {
  const Colour k{195, 155, 95};
  p.Line(10.5f, 11.5f, 13, 13, 1.5f, k);
  // The coil is built from ever smaller discs: rope out to 4.8, a dark groove between 3.6 and 2.6,
  // rope again, then a hole of 1.3 cut with the final 0. A smaller disc drawn before a larger one
  // would vanish.
  p.Disc(8, 8.5f, 4.8f, k);
  p.Disc(8, 8.5f, 3.6f, Dark(k, 0.35f));
  p.Disc(8, 8.5f, 2.6f, k);
  p.Disc(8, 8.5f, 1.3f, kInk, 0);
}

void Cloth(Pen& p, const ItemLook& l) {
  // The colour handed to Or depends on the material: lilac when there is none, tan when one is
  // named.
  const Colour k = Or(l, l.material.empty() ? Colour{195, 180, 225} : Colour{200, 180, 150});
  p.Poly({{3, 6}, {12, 4}, {13, 10}, {4, 12}}, k);
  p.Line(4, 9.5f, 12.5f, 7.3f, 1, Dark(k, 0.25f));
  p.Poly({{3, 6}, {12, 4}, {12.2f, 5.5f}, {3.3f, 7.5f}}, Light(k, 0.3f));
}

void Bedroll(Pen& p, const ItemLook&) {
  const Colour k{165, 60, 60};
  p.Fill(4, 7, 9, 5, k);
  p.Fill(4, 7, 9, 1, Light(k, 0.3f));
  p.Fill(6.5f, 7, 1, 5, kWood);
  p.Fill(10, 7, 1, 5, kWood);
  // The rolled-up end comes last because it covers the left end of the roll, out to x = 6.8, and
  // slightly overlaps the first strap.
  p.Disc(4.3f, 9.5f, 2.5f, Light(k, 0.25f));
  p.Disc(4.3f, 9.5f, 1.2f, Dark(k, 0.3f));
}

void Bandage(Pen& p, const ItemLook&) {
  const Colour k{245, 232, 215};
  // Two crossing rectangles, 12 by 3 and 10 by 5, make a strip with stepped ends, which looks
  // rounded at this size.
  p.Fill(2, 7, 12, 3, k);
  p.Fill(3, 6, 10, 5, k);
  p.Fill(5.5f, 5, 5, 7, kWhite);
  p.Fill(7.5f, 6, 1, 5, {215, 40, 40});
  p.Fill(6, 7.5f, 4, 1, {215, 40, 40});
  p.Fill(6, 7, 4, 2, {215, 40, 40});
  p.Fill(7, 6, 2, 5, {215, 40, 40});
  p.Dot(3, 8, Dark(k, 0.2f));
  p.Dot(12, 8, Dark(k, 0.2f));
}

void Flask(Pen& p, const ItemLook& l) {
  const Colour glass{205, 228, 238};
  p.Fill(7, 2, 2, 2, kWood);
  p.Fill(7, 4, 2, 3, glass);
  p.Disc(8, 9.5f, 4, glass);
  // The liquid is narrower than the glass and sits lower: its top is at 10.6 - 2.5 = 8.1 while the
  // bulb starts at 5.5. That leaves a glass wall at the sides and an empty space above.
  p.Ellipse(8, 10.6f, 3.2f, 2.5f, Or(l, {110, 200, 255}));
  p.Dot(5, 8, kWhite);
}

void Jar(Pen& p, const ItemLook& l) {
  const Colour k = Or(l, {200, 215, 235});
  // The material "pink" changes two things, a steel lid here and the drip below; the comparison is
  // exact.
  p.Fill(5, 3.5f, 6, 2, l.material == "pink" ? kSteel : kWood);
  // A tall narrow and a low wide rectangle overlap, so the corners of the jar stay empty and it
  // looks round-shouldered.
  p.Fill(4, 6, 8, 7, k);
  p.Fill(3, 7, 10, 5, k);
  p.Fill(4, 8, 8, 2, Light(k, 0.5f));
  if (l.material == "pink") p.Fill(9, 5.5f, 1, 2, k);  // a drip over the rim
  if (!l.tinted) p.Dot(5, 10, kWhite);
}

void Bomb(Pen& p, const ItemLook& l) {
  const Colour k = Or(l, {70, 70, 82});
  p.Disc(7.5f, 9.5f, 4, k);
  p.Dot(5.5f, 7.5f, Light(k, 0.6f));
  p.Fill(9, 4.5f, 2, 2, Light(k, 0.3f));
  p.Line(10.5f, 4.5f, 12, 3, 1, kWood);
  // The spark sits just above the fuse's end at (12, 3), so the two have to move together.
  p.Dot(12, 2, {255, 210, 60});
}

void Bait(Pen& p, const ItemLook&) {
  const Colour k{230, 130, 155};
  // Each piece begins at the end point of the last, making one unbroken zigzag. The eye goes on
  // the right-hand end.
  p.Line(3, 10, 5, 8, 2, k);
  p.Line(5, 8, 7.5f, 10.5f, 2, k);
  p.Line(7.5f, 10.5f, 10, 8, 2, k);
  p.Line(10, 8, 12.5f, 9.5f, 2, k);
  p.Dot(12, 9, kInk);
}

void Hook(Pen& p, const ItemLook&) {
  p.Disc(9.5f, 3.3f, 1.4f, kSteel);
  p.Dot(9, 3, kInk);
  p.Line(9.5f, 4.5f, 9.5f, 10, 1.4f, kSteel);
  // Half a circle, bulging downwards because y grows down the picture. It runs from (9, 10), under
  // the shank, to (4, 10), where the barb starts. A step of 0.2 at radius 2.5 moves about half a
  // cell, so no cell of the curve is skipped, and rounding down puts each dot on a whole cell.
  for (float a = 0; a < kPi; a += 0.2f) p.Dot(std::floor(7 + 2.5f * std::cos(a)), std::floor(10 + 2.5f * std::sin(a)), kSteel);
  p.Line(4.5f, 10, 5.5f, 8, 1, kSteel);
}

void Knife(Pen& p, const ItemLook&) {
  p.Line(5.5f, 10.5f, 12, 4, 2, {225, 230, 240});
  p.Line(6.5f, 10.5f, 12, 5, 1, {160, 165, 175});
  p.Line(4, 9, 7, 12, 1, {90, 85, 95});
  p.Line(3, 13, 5, 11, 2, kWood);
}

void Whetstone(Pen& p, const ItemLook&) {
  p.Poly({{2.5f, 10}, {11, 6}, {13.5f, 9}, {5, 13}}, {125, 125, 135});
  // The paler strip follows the upper edge of the slab and is its lit face; it must come after the
  // slab.
  p.Poly({{2.5f, 10}, {11, 6}, {12, 7.2f}, {3.5f, 11.2f}}, {165, 165, 175});
  p.Line(4, 6, 10, 3, 1.5f, {225, 230, 240});
  p.Dot(11, 3, {255, 220, 80});
}

void Hammer(Pen& p, const ItemLook& l) {
  // A stat of zero or more colours the head like that stat's die. A negative stat means there is
  // none, and the head is plain steel.
  const Colour head = l.stat >= 0 ? DieColour(0, l.stat) : kSteel;
  p.Line(4, 13, 9.5f, 6, 1.8f, kWood);
  p.Line(7.5f, 3, 12.5f, 7.5f, 3.2f, head);
  p.Line(7.8f, 3.8f, 10, 5.8f, 1, Light(head, 0.5f));
}

void Sword(Pen& p, const ItemLook& l) {
  const Colour hilt = Or(l, kGold);
  p.Line(5, 11, 12, 4, 2.2f, {225, 230, 240});
  p.Line(6, 11, 12.5f, 4.5f, 1, {160, 165, 178});
  p.Line(3, 9, 7, 13, 1.6f, hilt);
  p.Line(2.8f, 13.2f, 4.6f, 11.4f, 1.6f, kWood);
}

void Bow(Pen& p, const ItemLook& l) {
  const Colour wood{170, 110, 55};
  // Ten short lines approximate the curve. Both 1.25 and 0.25 are exact in binary, so adding up
  // the angle brings no rounding error and no extra segment. The ends come out near (6.2, 2.8) and
  // (6.2, 13.2), which is where the string below is tied; change the curve and the string must
  // change with it.
  for (float a = -1.25f; a < 1.25f; a += 0.25f) {
    p.Line(4 + 7 * std::cos(a), 8 + 5.5f * std::sin(a), 4 + 7 * std::cos(a + 0.25f), 8 + 5.5f * std::sin(a + 0.25f), 1.6f, wood);
  }
  p.Fill(10, 7, 2, 3, Or(l, Dark(wood, 0.3f)));  // the grip
  p.Line(6.2f, 2.7f, 6.2f, 13.3f, 1, {235, 235, 225});
  p.Line(3, 8.5f, 12.5f, 8.5f, 1, {200, 200, 210});
  p.Poly({{12, 6.5f}, {14, 8.5f}, {12, 10.5f}}, kSteel);
}

void Staff(Pen& p, const ItemLook& l) {
  const Colour orb = Or(l, {150, 90, 230});
  p.Line(3.5f, 13, 9.5f, 6, 1.8f, kWood);
  // The two prongs are drawn before the orb, so that it seems to rest in the fork.
  p.Line(8.5f, 6, 9.5f, 3, 1, Dark(kWood, 0.2f));
  p.Line(10, 7, 13, 6, 1, Dark(kWood, 0.2f));
  p.Disc(10.8f, 4.8f, 2.4f, orb);
  p.Dot(10, 4, kWhite);
}

void Shield(Pen& p, const ItemLook& l) {
  const Colour k = Or(l, kSteel);
  p.Poly({{3, 3}, {13, 3}, {13, 8}, {8, 13.5f}, {3, 8}}, k);
  // Only the left half is lightened, up to the middle at x = 8. The dark cross bands follow and
  // hide the hard edge between the halves.
  p.Poly({{3, 3}, {8, 3}, {8, 13.5f}, {3, 8}}, Light(k, 0.3f));
  p.Fill(7.5f, 3, 1, 10, Dark(k, 0.3f));
  p.Fill(3, 6, 10, 1, Dark(k, 0.3f));
}

// Things worn -----------------------------------------------------------------------------------

void Cap(Pen& p, const ItemLook& l) {
  const Colour k = Or(l, {150, 95, 55});
  p.Ellipse(7.5f, 9, 4.8f, 5, k);
  // Cutting everything from y = 9 down, across all 16 columns, turns the ellipse into a dome. The
  // brim starts on that same row, so it must be painted after the cut or it would be lost.
  p.Fill(0, 9, 16, 7, k, 0);
  p.Fill(3, 9, 11, 2, Dark(k, 0.3f));
  p.Fill(5, 6, 1, 2, Light(k, 0.35f));
}

void Hood(Pen& p, const ItemLook& l) {
  const Colour k = Or(l, {90, 120, 80});
  p.Poly({{3, 9}, {13, 9}, {13.5f, 13}, {2.5f, 13}}, Dark(k, 0.15f));
  p.Disc(8, 7.5f, 4.8f, k);
  p.Poly({{8, 1.5f}, {10.5f, 4}, {5.5f, 4}}, k);
  // The dark opening goes over the finished hood, and the two eyes go over the opening.
  p.Ellipse(8, 8.5f, 2.6f, 3, {45, 32, 32});
  p.Dot(7, 8, {230, 200, 120});
  p.Dot(9, 8, {230, 200, 120});
  p.Dot(5, 5, Light(k, 0.35f));
}

void Helm(Pen& p, const ItemLook& l) {
  const Colour k = Or(l, kSteel);
  p.Ellipse(8, 8.5f, 5, 5.5f, k);
  // The ellipse would reach y = 14; cutting from 12 down gives the helmet a flat lower edge,
  // directly under the dark band on row 11.
  p.Fill(0, 12, 16, 4, k, 0);
  p.Fill(3, 11, 10, 1, Dark(k, 0.3f));
  p.Fill(4, 8, 8, 1, kInk);
  p.Fill(7.5f, 6.5f, 1, 4.5f, Light(k, 0.3f));
  p.Fill(5, 4, 2, 1, Light(k, 0.5f));
}

void Hat(Pen& p, const ItemLook& l) {
  const Colour k = Or(l, {70, 100, 210});
  // The brim comes first so that the foot of the cone, at y = 11, stands in front of it.
  p.Ellipse(8, 11.5f, 5.5f, 1.6f, Dark(k, 0.2f));
  p.Poly({{8.5f, 2}, {11.5f, 11}, {4.5f, 11}}, k);
  p.Fill(5, 9, 6, 1, kGold);
  p.Dot(7.5f, 6, {255, 230, 90});
}

void Armour(Pen& p, const ItemLook& l) {
  const Colour k = Or(l, kSteel);
  p.Poly({{5, 3}, {11, 3}, {13, 5}, {12, 8}, {12, 13}, {4, 13}, {4, 8}, {3, 5}}, k);
  p.Ellipse(8, 3, 2, 1.8f, kInk, 0);  // the neck
  const Colour line = Dark(k, 0.35f);
  const std::string& m = l.material;
  if (m == "chain") {
    for (int32_t y = 6; y < 13; ++y) {
      // Odd rows start one cell further right: row 6 has dots at 5, 7, 9 and 11, row 7 at 6, 8 and
      // 10. The checkered result reads as linked rings.
      for (int32_t x = 5 + y % 2; x < 12; x += 2) p.Dot(float(x), float(y), line);
    }
  } else if (m == "scale" || m == "crab") {
    for (const float y : {6.0f, 8.5f, 11.0f}) {
      // Nine short strokes, each two cells wide and falling by one, stand for overlapping scales.
      for (const float x : {5.5f, 8.0f, 10.5f}) p.Line(x - 1, y, x + 1, y + 1, 1, line);
    }
  } else if (m == "padded" || m == "bone") {
    for (const float y : {6.0f, 8.0f, 10.0f}) p.Fill(5, y, 6, 1, line);
  } else {  // plates: a breastplate over a skirt of bands, shoulder guards
    p.Fill(7.5f, 5, 1, 4, line);
    p.Fill(4, 9, 8, 1, line);
    p.Fill(4, 11, 8, 1, line);
    p.Fill(3, 4, 2, 2, Dark(k, 0.2f));
    p.Fill(11, 4, 2, 2, Dark(k, 0.2f));
    p.Fill(5, 5, 1, 3, Light(k, 0.5f));
  }
}

void Cloak(Pen& p, const ItemLook& l) {
  const Colour k = Or(l, {110, 90, 160});
  p.Poly({{6, 2.5f}, {10, 2.5f}, {13, 13}, {3, 13}}, k);
  p.Fill(6, 3, 4, 1, Dark(k, 0.3f));
  p.Line(7, 5, 5.5f, 12.5f, 1, Dark(k, 0.25f));
  p.Line(9, 5, 10.5f, 12.5f, 1, Dark(k, 0.25f));
  p.Dot(8, 4, kGold);
}

void Boot(Pen& p, const ItemLook& l) {
  const Colour k = Or(l, {140, 90, 50});
  p.Poly({{5, 3}, {9.5f, 3}, {9.5f, 9}, {12, 9.5f}, {13, 11}, {13, 13}, {4, 13}, {4.5f, 9}}, k);
  p.Fill(4, 12, 9, 1, Dark(k, 0.4f));
  p.Fill(5, 3, 5, 1, Light(k, 0.35f));
  if (l.material == "spiked") {
    // The spikes hang on row 13, just below the sole, which fills row 12.
    for (const float x : {5.0f, 8.0f, 11.0f}) p.Dot(x, 13, kWhite);
    p.Dot(10, 6, kWhite);
  }
  if (l.material == "old") p.Dot(8, 10, kInk);  // a hole worn through
}

void Gloves(Pen& p, const ItemLook& l) {
  const Colour k = Or(l, {150, 95, 55});
  p.Fill(4, 6, 7, 6, k);
  // The fingers are five cells long from tops at 3, 2, 2 and 3, so they end at 7 or 8, inside the
  // palm that starts at 6. Single empty columns between them keep them apart.
  for (const auto& [x, top] : {std::pair{4.0f, 3.0f}, {6, 2}, {8, 2}, {10, 3}}) p.Fill(x, top, 1, 5, k);
  p.Line(4, 9.5f, 2.5f, 7, 1.5f, k);
  p.Fill(4, 11, 7, 2, Dark(k, 0.3f));
  p.Fill(5, 7, 1, 3, Light(k, 0.4f));
}

void Empty(Pen& p, const ItemLook&) {
  for (int32_t i = 0; i < 12; i += 2) {
    // Stepping i by 2 gives six dots, 60 degrees apart, on a circle of radius 4. For i = 0 the dot
    // is at (11, 7), for i = 6 at (3, 7).
    const float a = float(i) * kPi / 6;
    p.Dot(std::floor(7.5f + 4 * std::cos(a)), std::floor(7.5f + 4 * std::sin(a)), {210, 210, 215});
  }
}

}  // namespace

// The painters above are private to this source file, so this switch is the way to reach them; a
// new one stays unused until it has a case here. No pictogram listed here is also listed in
// ThingPainter, so it doesn't matter which of the two is asked first.
Painter GearPainter(Pictogram pictogram) {
  switch (pictogram) {
    case Pictogram::Lantern: return Lantern;
    case Pictogram::Candle: return Candle;
    case Pictogram::Torch: return Torch;
    case Pictogram::Compass: return Compass;
    case Pictogram::Spyglass: return Spyglass;
    case Pictogram::Mirror: return Mirror;
    case Pictogram::Scroll: return Scroll;
    case Pictogram::Map: return Map;
    case Pictogram::Note: return Note;
    case Pictogram::Cards: return Cards;
    case Pictogram::Parcel: return Parcel;
    case Pictogram::Box: return Box;
    case Pictogram::Sack: return Sack;
    case Pictogram::Pouch: return Pouch;
    case Pictogram::Seal: return Seal;
    case Pictogram::Rope: return Rope;
    case Pictogram::Cloth: return Cloth;
    case Pictogram::Bedroll: return Bedroll;
    case Pictogram::Bandage: return Bandage;
    case Pictogram::Flask: return Flask;
    case Pictogram::Jar: return Jar;
    case Pictogram::Bomb: return Bomb;
    case Pictogram::Bait: return Bait;
    case Pictogram::Hook: return Hook;
    case Pictogram::Knife: return Knife;
    case Pictogram::Whetstone: return Whetstone;
    case Pictogram::Hammer: return Hammer;
    case Pictogram::Sword: return Sword;
    case Pictogram::Bow: return Bow;
    case Pictogram::Staff: return Staff;
    case Pictogram::Shield: return Shield;
    case Pictogram::Cap: return Cap;
    case Pictogram::Hood: return Hood;
    case Pictogram::Helm: return Helm;
    case Pictogram::Hat: return Hat;
    case Pictogram::Armour: return Armour;
    case Pictogram::Cloak: return Cloak;
    case Pictogram::Boot: return Boot;
    case Pictogram::Gloves: return Gloves;
    case Pictogram::Empty: return Empty;
    // A pictogram that isn't drawn here gives a null painter, which the caller must test for
    // before calling. Because of this default, compilers don't usually warn about a forgotten
    // case.
    default: return nullptr;
  }
}

}  // namespace item_art
}  // namespace kvdgen
