// The shape programs of the characters: a body plan (person, quadruped, crab, insect, skeleton,
// blob) built of parts, each part shaded in two tones, the whole figure outlined in dark, posed by
// a stance. The battle's figures, the map's small figures and the victory poses draw from here.
//
//   const Build who = BuildOf("weasel");
//   DrawCharacter(canvas, who, StanceOf("attack", progress), {32, 54, 1.0f, false, false});
#pragma once
#include <string>

#include "tools/kvdgen/KvdgenCanvas.h"
#include "tools/kvdgen/KvdgenCharacters.h"

namespace kvdgen {

// How a figure stands in one frame. Lengths are in the figure's units (a person some 48 tall).
struct Stance {
  float lean = 0;    // the upper body forward (+) or back (-)
  float crouch = 0;  // how far the body sinks on bent legs
  float tilt = 0;    // the whole figure turned about its pivot: + forward, - back (a fall)
  float shift = 0;   // the whole figure moved forward (+) or back (-)
  float swing = 0;   // the weapon or the bite: -1 wound back, 0 at rest, 1 struck home
  float stride = 0;  // the legs apart, -1..1 (a step's swing)
  float flap = 0;    // wings, -1..1
  float bob = 0;     // lifted off the ground (a hover, a hop)
  float flush = 0;   // hurt red, 0..1
  float grey = 0;    // the grey of death, 0..1
  bool eyesShut = false;
  bool guard = false;  // parrying: the shield or the weapon raised before the face
  bool cheer = false;  // both arms up
  bool back = false;   // seen from behind: no face
};

// The stance of an animation at `progress` (0 its first frame, 1 its last): idle breathes, attack
// winds back and strikes, hurt recoils flushed, parry raises the guard, dodge leans away, death
// falls; the map's motions (chibi steps, cheer, hurt and slain lying, investigate, rise, back,
// victory) have theirs.
Stance StanceOf(const std::string& motion, float progress, int32_t frame);

// Where a figure stands: its feet's point on the canvas, pixels a unit, the way it faces, and
// whether it is a small map figure (a larger head, so its face reads).
struct Placement {
  float x, feet, unit;
  bool facesRight;
  bool small;
};

struct Spot {
  float x, y;
};

// Draws the figure, outlined, over what the canvas holds; answers where its chest is (the gem's place).
Spot DrawCharacter(Canvas& c, const Build& who, const Stance& s, const Placement& at);
// The chest's place alone, drawing nothing.
Spot ChestOf(const Build& who, const Stance& s, const Placement& at, int32_t w, int32_t h);

// A head's headwear (hair, hood, hat, crown...) seen from the front at (hx, hy), radius r, in
// the character's colours; `over` false draws the parts behind the head (a hood's back, long
// hair), true the parts over it.
void PaintHeadwearFront(Canvas& c, const Build& who, float hx, float hy, float r, bool over);

}  // namespace kvdgen
