// Small pictures of the interface: hearts, stamina drops, the stat symbols, status badges, locks,
// sockets, bevelled buttons and panels.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "tools/kvdgen/KvdgenImage.h"
#include "tools/kvdgen/KvdgenPaint.h"

namespace kvdgen {
namespace {

constexpr float kPi = 3.14159265f;
constexpr Colour kInk{24, 20, 30};

// The heart curve (x^2 + y^2 - 1)^3 - x^2 y^3 <= 0, scaled into a box of the given half-size.
void Heart(Canvas& c, float cx, float cy, float half, Colour fill, Colour edge) {
  for (int pass = 0; pass < 2; ++pass) {
    const float r = pass == 0 ? half : half - 1.2f;
    const Colour ink = pass == 0 ? edge : fill;
    for (int32_t y = int32_t(cy - half - 1); y <= int32_t(cy + half + 1); ++y) {
      for (int32_t x = int32_t(cx - half - 1); x <= int32_t(cx + half + 1); ++x) {
        const float u = (float(x) + 0.5f - cx) / r * 1.2f, v = -(float(y) + 0.5f - cy) / r * 1.2f + 0.15f;
        const float a = u * u + v * v - 1.0f;
        if (a * a * a - u * u * v * v * v <= 0) c.Put(x, y, ink);
      }
    }
  }
}

void Drop(Canvas& c, float cx, float cy, float half, Colour fill) {
  c.Disc(cx, cy + half * 0.3f, half * 0.7f, fill);
  for (int32_t row = 0; row < int32_t(half * 1.1f); ++row) {
    const float w = half * 0.7f * float(row) / (half * 1.1f);
    c.Fill(int32_t(cx - w), int32_t(cy - half * 0.8f + float(row)), std::max(1, int32_t(2 * w)), 1, fill);
  }
}

// The symbol of stat 0..4: a sword, a shield, an eye, a winged boot, a drop.
void StatSymbol(Canvas& c, int32_t stat, float cx, float cy, float half) {
  const Colour colour = DieColour(0, stat);
  switch (stat) {
    case 0:
      c.Line(cx - half * 0.7f, cy + half * 0.7f, cx + half * 0.7f, cy - half * 0.7f, std::max(1.5f, half * 0.3f), colour);
      c.Line(cx - half * 0.6f, cy - half * 0.1f, cx + half * 0.1f, cy + half * 0.6f, std::max(1.0f, half * 0.2f), kInk);
      break;
    case 1:
      c.RoundBox(int32_t(cx - half * 0.7f), int32_t(cy - half * 0.8f), int32_t(half * 1.4f), int32_t(half * 1.2f), 0, colour);
      c.Ellipse(cx, cy + half * 0.35f, half * 0.7f, half * 0.5f, 0, colour);
      c.Line(cx, cy - half * 0.6f, cx, cy + half * 0.6f, 1, kInk);
      break;
    case 2:
      c.Ellipse(cx, cy, half * 0.9f, half * 0.55f, 0, colour);
      c.Disc(cx, cy, half * 0.35f, kInk);
      break;
    case 3:
      c.Fill(int32_t(cx - half * 0.4f), int32_t(cy - half * 0.8f), std::max(2, int32_t(half * 0.6f)), int32_t(half * 1.2f), colour);
      c.Fill(int32_t(cx - half * 0.4f), int32_t(cy + half * 0.3f), std::max(3, int32_t(half * 1.2f)), std::max(2, int32_t(half * 0.5f)), colour);
      c.Line(cx - half * 0.9f, cy - half * 0.6f, cx - half * 0.4f, cy - half * 0.3f, 1, {255, 255, 255});
      break;
    default:
      Drop(c, cx, cy, half, colour);
      break;
  }
}

// A bevel: light edges top and left, dark bottom and right (the other way round when sunken).
void Bevel(Canvas& c, int32_t x, int32_t y, int32_t w, int32_t h, int32_t edge, Colour face, bool sunken) {
  const Colour light = Mix(face, {255, 255, 255}, 0.45f), dark = Mix(face, {0, 0, 0}, 0.5f);
  c.Fill(x, y, w, h, kInk);
  c.Fill(x + 1, y + 1, w - 2, h - 2, sunken ? light : dark);
  c.Fill(x + 1, y + 1, w - 2 - edge, h - 2 - edge, sunken ? dark : light);
  c.Fill(x + 1 + edge, y + 1 + edge, w - 2 - 2 * edge, h - 2 - 2 * edge, face);
}

}  // namespace

Colour RarityColour(int32_t rarity) {
  static const Colour kRarity[] = {{120, 120, 130}, {70, 160, 80}, {60, 110, 210}, {170, 80, 200}};
  return kRarity[std::clamp(rarity, 0, 3)];
}

namespace {

// The run summary's row signs, one a frame at its row (13 pixels apart from row 1 at 3): frame 1
// the enemies beaten (a red face), 2 the floors (steps down), 3 the time (a clock); frame 0 none.
void RunRowSign(Canvas& c, FrameAt f) {
  if (f.index < 1 || f.index > 3) return;
  const float cx = float(c.Width()) / 2.0f, cy = 3.0f + 13.0f * float(f.index - 1) + 4.0f;
  if (f.index == 1) {
    c.Disc(cx, cy, 4.5f, kInk);
    c.Disc(cx, cy, 3.5f, {200, 60, 50});
    c.Put(int32_t(cx - 2), int32_t(cy - 1), kInk);
    c.Put(int32_t(cx + 1), int32_t(cy - 1), kInk);
    c.Fill(int32_t(cx - 1), int32_t(cy + 2), 3, 1, kInk);
  } else if (f.index == 2) {
    for (int32_t k = 0; k < 3; ++k) c.Fill(int32_t(cx) - 5 + 3 * k, int32_t(cy) - 4 + 3 * k, 10 - 3 * k, 2, {200, 190, 170});
  } else {
    c.Disc(cx, cy, 4.5f, kInk);
    c.Disc(cx, cy, 3.5f, {235, 230, 215});
    c.Line(cx, cy, cx, cy - 3, 1, kInk);
    c.Line(cx, cy, cx + 2, cy, 1, kInk);
  }
}

}  // namespace

namespace {

// A rarity pip: a gold diamond that glints over the strip.
void Pip(Canvas& c, FrameAt f) {
  const float cx = float(c.Width()) / 2.0f, cy = float(c.Height()) / 2.0f, half = std::min(cx, cy);
  const Colour gold = Mix({230, 180, 40}, {255, 250, 220}, 0.6f * std::sin(kPi * f.Progress()));
  for (int32_t y = 0; y < c.Height(); ++y) {
    const float reach = half - std::fabs(float(y) + 0.5f - cy);
    if (reach > 0) c.Fill(int32_t(cx - reach), y, std::max(1, int32_t(2 * reach)), 1, y == 0 || y == c.Height() - 1 ? kInk : gold);
  }
}

// An information panel's corner icon, one a frame: 0 a note (i), 1 an item (a sack), 2 gear (a
// sword), 3 the old gem (cracked), 4 a quest item (a scroll), 5 a conversation's hint (a speech
// bubble), 6 a consumable (a flask), 7 a gem.
void CornerIcon(Canvas& c, FrameAt f) {
  const float cx = float(c.Width()) / 2.0f, cy = float(c.Height()) / 2.0f, half = std::min(cx, cy) - 0.5f;
  static const Colour kGround[] = {{70, 90, 170}, {150, 110, 60}, {150, 150, 165}, {120, 90, 130},
                                   {190, 160, 90}, {235, 231, 222}, {60, 150, 110}, {90, 60, 170}};
  const Colour ground = kGround[std::clamp(f.index, 0, 7)], mark{250, 250, 250};
  c.Disc(cx, cy, half, kInk);
  c.Disc(cx, cy, half - 1, ground);
  switch (f.index) {
    case 0:
      c.Fill(int32_t(cx) - 1, int32_t(cy - half * 0.55f), 2, 2, mark);
      c.Fill(int32_t(cx) - 1, int32_t(cy - half * 0.15f), 2, int32_t(half * 0.7f), mark);
      break;
    case 1:
      c.Disc(cx, cy + half * 0.15f, half * 0.5f, {200, 150, 90});
      c.Fill(int32_t(cx - half * 0.25f), int32_t(cy - half * 0.55f), std::max(1, int32_t(half * 0.5f)), int32_t(half * 0.35f), {200, 150, 90});
      break;
    case 2:  // a sword: the blade up to the right, the cross-guard, the hilt
      c.Line(cx - half * 0.2f, cy + half * 0.2f, cx + half * 0.55f, cy - half * 0.55f, 1.5f, mark);
      c.Line(cx - half * 0.5f, cy - half * 0.1f, cx + half * 0.1f, cy + half * 0.5f, 1.5f, {230, 190, 60});
      c.Line(cx - half * 0.25f, cy + half * 0.25f, cx - half * 0.55f, cy + half * 0.55f, 1.5f, {120, 80, 40});
      break;
    case 3:
    case 7:
      c.Ellipse(cx, cy, half * 0.5f, half * 0.5f, kPi / 4, f.index == 7 ? Colour{120, 230, 255} : Colour{170, 160, 150});
      if (f.index == 3) c.Line(cx - half * 0.2f, cy - half * 0.4f, cx + half * 0.1f, cy + half * 0.4f, 1, kInk);
      break;
    case 4:
      c.Fill(int32_t(cx - half * 0.45f), int32_t(cy - half * 0.5f), int32_t(half * 0.9f), int32_t(half * 1.0f), {245, 235, 200});
      c.Fill(int32_t(cx - half * 0.3f), int32_t(cy - half * 0.2f), int32_t(half * 0.6f), 1, kInk);
      c.Fill(int32_t(cx - half * 0.3f), int32_t(cy + half * 0.15f), int32_t(half * 0.6f), 1, kInk);
      break;
    case 5:
      c.Ellipse(cx, cy - half * 0.1f, half * 0.6f, half * 0.42f, 0, {60, 60, 80});
      c.Line(cx - half * 0.2f, cy + half * 0.2f, cx - half * 0.45f, cy + half * 0.6f, 1.2f, {60, 60, 80});
      break;
    default:
      c.Disc(cx, cy + half * 0.2f, half * 0.45f, {220, 80, 90});
      c.Fill(int32_t(cx) - 1, int32_t(cy - half * 0.6f), 2, int32_t(half * 0.5f), {230, 230, 240});
      break;
  }
}

// A technique: a bolt of lightning, white for the tint the game gives it.
void Technique(Canvas& c) {
  const float w = float(c.Width()), h = float(c.Height());
  for (int32_t pass = 0; pass < 2; ++pass) {
    const float t = pass == 0 ? 2.6f : 1.2f;
    const Colour ink = pass == 0 ? kInk : Colour{250, 250, 250};
    c.Line(w * 0.65f, h * 0.08f, w * 0.3f, h * 0.55f, t, ink);
    c.Line(w * 0.3f, h * 0.55f, w * 0.65f, h * 0.45f, t, ink);
    c.Line(w * 0.65f, h * 0.45f, w * 0.35f, h * 0.92f, t, ink);
  }
}

}  // namespace

// A connecting attack's sign on its frame's side, too narrow for a badge: one chain link, white
// for the tint, hooked to the frame's edge at mid-height.
void ChainTab(Canvas& c) {
  const int32_t w = c.Width(), mid = c.Height() / 2;
  const Colour link{250, 250, 250};
  c.Fill(0, mid - 4, w, 9, kInk);
  c.Fill(0, mid - 3, w - 1, 7, link);
  c.Fill(1, mid - 1, std::max(1, w - 3), 3, kInk);
}

namespace {

// The finale's gem (label "seal gem"): a cut crystal standing on its point, no badge round it, its
// left facets in shade and its right ones lit, a glint on its crown; over the strip it gathers from
// a small faint crystal to its full size, the last frame the gem at rest.
void SealGem(Canvas& c, FrameAt f) {
  constexpr Colour kStone{150, 90, 210};
  const float grow = f.count > 1 ? 0.35f + 0.65f * float(f.index) / float(f.count - 1) : 1.0f;
  const float cx = float(c.Width()) / 2.0f, half = (float(std::min(c.Width(), c.Height())) / 2.0f - 2.0f) * grow;
  const float top = float(c.Height()) / 2.0f - half, girdle = top + half * 0.6f, point = top + half * 2.0f;
  const uint8_t alpha = uint8_t(std::lround(255.0f * std::min(1.0f, 0.3f + grow)));
  const Colour shade = Mix(kStone, kInk, 0.35f), lit = Mix(kStone, {255, 255, 255}, 0.3f);
  for (int32_t y = int32_t(top); y <= int32_t(point); ++y) {
    const float fy = float(y) + 0.5f;
    const float w = fy < girdle ? half * (0.55f + 0.45f * (fy - top) / std::max(1.0f, girdle - top))
                                : half * (point - fy) / std::max(1.0f, point - girdle);
    for (int32_t x = int32_t(cx - w); x <= int32_t(cx + w); ++x) {
      const float fx = float(x) + 0.5f - cx;
      const bool edge = std::fabs(std::fabs(fx) - w) < 1.0f || y == int32_t(top);
      const Colour face = edge ? kInk : fx < -w * 0.35f ? shade : fx > w * 0.35f ? lit : kStone;
      c.Put(x, y, fy < girdle + 0.5f && fy > girdle - 0.5f && !edge ? shade : face, alpha);
    }
  }
  c.Line(cx - half * 0.25f, top + 2, cx - half * 0.05f, top + half * 0.4f, 1, {255, 255, 255});  // the glint
}

}  // namespace

void PaintSymbol(Canvas& c, const Picture& p, FrameAt f) {
  if (p.subject == "seal gem") return SealGem(c, f);
  if (p.subject == "run rows") return RunRowSign(c, f);
  if (p.subject == "pip") return Pip(c, f);
  if (p.subject == "corner") return CornerIcon(c, f);
  if (p.subject == "technique") return Technique(c);
  if (p.subject == "connect" && c.Width() < 8) return ChainTab(c);
  const float cx = float(c.Width()) / 2.0f, cy = float(c.Height()) / 2.0f;
  const float half = std::max(2.0f, std::min(cx, cy) - 1.0f);
  const float t = f.Progress();
  switch (p.family) {
    case Family::Heart: {
      // A heart that breaks over the strip: its last frame is the lost heart, an empty outline.
      const bool lost = f.count > 1 && f.index == f.count - 1;
      const Colour red = Mix({225, 40, 60}, {255, 220, 220}, f.count > 1 && !lost ? 0.3f * std::sin(kPi * t) : 0.0f);
      Heart(c, cx, cy, half, lost ? Colour{60, 40, 50} : red, kInk);
      if (!lost && f.count > 8 && t > 0.5f) c.Line(cx - 1, cy - half * 0.6f, cx + 1, cy + half * 0.5f, 1, kInk);
      break;
    }
    case Family::Stamina:
      Drop(c, cx, cy, half, Mix({255, 200, 33}, {255, 255, 255}, 0.3f * std::sin(kPi * t)));
      break;
    case Family::StatIcon:
      StatSymbol(c, p.value, cx, cy, half);
      break;
    case Family::Lock: {
      // A padlock whose shackle comes down as the lock closes and lifts off as it opens.
      const float closing = std::min(1.0f, t * 1.4f), opening = std::max(0.0f, (t - 0.75f) * 4.0f);
      const float lift = half * 0.5f * (1.0f - closing) + half * 0.6f * opening;
      c.Line(cx - half * 0.4f, cy - lift, cx - half * 0.4f, cy - half * 0.7f - lift, 1.5f, {200, 200, 210});
      c.Line(cx + half * 0.4f, cy - lift, cx + half * 0.4f, cy - half * 0.7f - lift, 1.5f, {200, 200, 210});
      c.Line(cx - half * 0.4f, cy - half * 0.75f - lift, cx + half * 0.4f, cy - half * 0.75f - lift, 1.5f, {200, 200, 210});
      c.RoundBox(int32_t(cx - half * 0.7f), int32_t(cy - half * 0.1f), int32_t(half * 1.4f), int32_t(half * 0.9f), 1, {230, 180, 40});
      c.Disc(cx, cy + half * 0.3f, 1, kInk);
      break;
    }
    default: {
      // A badge: up for a buff, down for a debuff, a faceted gem, a coin, or a star.
      const std::string& kind = p.subject;
      const Colour ground = kind == "upgrade" ? (f.index == 0 ? Colour{100, 100, 110} : Colour{210, 160, 40})
                            : kind == "buff" ? Colour{60, 150, 70} : kind == "debuff" || kind == "new" ? Colour{170, 50, 50}
                            : kind == "gem" ? Hsl(float(p.value) * 45.0f, 0.7f, 0.55f)
                            : kind == "coins" || kind == "counter" ? Colour{230, 180, 40}
                            : (kind == "icon" || kind == "attack") && f.count > 1
                                ? Hsl(float(f.index * 47 % 360), 0.5f, 0.42f)  // one status or attack a frame
                                                            : Colour{90, 90, 140};
      c.Disc(cx, cy, half, kInk);
      c.Disc(cx, cy, half - 1, ground);
      const Colour mark{250, 250, 250};
      if (kind == "buff" || kind == "debuff" || kind == "upgrade") {
        const float s = kind == "debuff" ? 1.0f : -1.0f;
        c.Line(cx, cy - s * half * 0.5f, cx, cy + s * half * 0.5f, 1.5f, mark);
        c.Line(cx, cy + s * half * 0.5f, cx - half * 0.4f, cy + s * half * 0.1f, 1.5f, mark);
        c.Line(cx, cy + s * half * 0.5f, cx + half * 0.4f, cy + s * half * 0.1f, 1.5f, mark);
      } else if (kind == "gem") {
        c.Ellipse(cx, cy, half * 0.45f, half * 0.45f, kPi / 4, mark);
      } else if (kind == "pause") {  // the screen buttons: pause, centre the view, map, journal, bar
        c.Fill(int32_t(cx - half * 0.45f), int32_t(cy - half * 0.45f), std::max(1, int32_t(half * 0.3f)), int32_t(half * 0.9f), mark);
        c.Fill(int32_t(cx + half * 0.15f), int32_t(cy - half * 0.45f), std::max(1, int32_t(half * 0.3f)), int32_t(half * 0.9f), mark);
      } else if (kind == "centre") {
        c.Disc(cx, cy, half * 0.55f, mark);
        c.Disc(cx, cy, half * 0.55f - 1.2f, ground);
        c.Line(cx - half * 0.8f, cy, cx + half * 0.8f, cy, 1, mark);
        c.Line(cx, cy - half * 0.8f, cx, cy + half * 0.8f, 1, mark);
      } else if (kind == "map") {
        c.Fill(int32_t(cx - half * 0.6f), int32_t(cy - half * 0.45f), int32_t(half * 1.2f), int32_t(half * 0.9f), {235, 220, 170});
        c.Line(cx - half * 0.2f, cy - half * 0.45f, cx - half * 0.2f, cy + half * 0.45f, 1, kInk);
        c.Line(cx + half * 0.2f, cy - half * 0.45f, cx + half * 0.2f, cy + half * 0.45f, 1, kInk);
        c.Put(int32_t(cx + half * 0.35f), int32_t(cy), {200, 40, 40});
      } else if (kind == "journal") {
        c.Fill(int32_t(cx - half * 0.5f), int32_t(cy - half * 0.55f), int32_t(half * 1.0f), int32_t(half * 1.1f), {150, 90, 50});
        c.Fill(int32_t(cx - half * 0.5f), int32_t(cy - half * 0.55f), std::max(1, int32_t(half * 0.2f)), int32_t(half * 1.1f), kInk);
        c.Fill(int32_t(cx - half * 0.1f), int32_t(cy - half * 0.3f), int32_t(half * 0.45f), 1, mark);
      } else if (kind == "skip") {  // two chevrons: skip ahead
        for (const float dx : {-0.35f, 0.15f}) {
          c.Line(cx + half * (dx - 0.1f), cy - half * 0.4f, cx + half * (dx + 0.2f), cy, 1, mark);
          c.Line(cx + half * (dx + 0.2f), cy, cx + half * (dx - 0.1f), cy + half * 0.4f, 1, mark);
        }
      } else if (kind == "coins" || kind == "counter") {  // a coin: its rim and a stamped bar
        c.Disc(cx, cy, half * 0.6f, Mix(ground, kInk, 0.35f));
        c.Disc(cx, cy, half * 0.6f - 1.2f, ground);
        c.Fill(int32_t(cx - 0.5f), int32_t(cy - half * 0.35f), 1, std::max(1, int32_t(half * 0.7f)), Mix(ground, kInk, 0.5f));
      } else if (kind == "outcome") {  // how a run ended: frame 0 lost (a cross), frame 1 won (a star)
        if (f.index == 0) {
          c.Line(cx - half * 0.4f, cy - half * 0.4f, cx + half * 0.4f, cy + half * 0.4f, 1.5f, mark);
          c.Line(cx + half * 0.4f, cy - half * 0.4f, cx - half * 0.4f, cy + half * 0.4f, 1.5f, mark);
        } else {
          for (int32_t k = 0; k < 5; ++k) {
            const float a = -kPi / 2 + float(k) * 2 * kPi / 5;
            c.Line(cx, cy, cx + std::cos(a) * half * 0.6f, cy + std::sin(a) * half * 0.6f, 1.5f, {255, 220, 80});
          }
        }
      } else if (kind == "new") {  // something new: an exclamation mark
        c.Fill(int32_t(cx - 0.5f), int32_t(cy - half * 0.55f), std::max(1, int32_t(half * 0.25f)), int32_t(half * 0.7f), mark);
        c.Fill(int32_t(cx - 0.5f), int32_t(cy + half * 0.3f), std::max(1, int32_t(half * 0.25f)), std::max(1, int32_t(half * 0.2f)), mark);
      } else if (kind == "attack") {  // an attack: a blade across the badge
        c.Line(cx - half * 0.45f, cy + half * 0.45f, cx + half * 0.45f, cy - half * 0.45f, 1.5f, mark);
        c.Line(cx - half * 0.45f, cy + half * 0.05f, cx - half * 0.05f, cy + half * 0.45f, 1, mark);
      } else if (kind == "connect") {  // two links of a chain
        for (const float dx : {-0.25f, 0.25f}) {
          c.Disc(cx + half * dx, cy, half * 0.35f, mark);
          c.Disc(cx + half * dx, cy, half * 0.35f - 1.2f, ground);
        }
      } else if (kind == "unusable") {  // not for use from here: a slashed ring
        c.Disc(cx, cy, half * 0.55f, mark);
        c.Disc(cx, cy, half * 0.55f - 1.2f, ground);
        c.Line(cx - half * 0.4f, cy + half * 0.4f, cx + half * 0.4f, cy - half * 0.4f, 1.2f, mark);
      } else if (kind == "bag") {  // a tied sack
        c.Disc(cx, cy + half * 0.15f, half * 0.5f, {170, 120, 70});
        c.Fill(int32_t(cx - half * 0.2f), int32_t(cy - half * 0.55f), std::max(1, int32_t(half * 0.4f)), int32_t(half * 0.35f), {170, 120, 70});
        c.Fill(int32_t(cx - half * 0.3f), int32_t(cy - half * 0.25f), std::max(2, int32_t(half * 0.6f)), 1, kInk);
      } else if (kind == "bar") {
        c.Fill(int32_t(cx - half * 0.6f), int32_t(cy + half * 0.2f), int32_t(half * 1.2f), std::max(1, int32_t(half * 0.3f)), mark);
        c.Line(cx - half * 0.4f, cy - half * 0.05f, cx, cy - half * 0.45f, 1, mark);
        c.Line(cx, cy - half * 0.45f, cx + half * 0.4f, cy - half * 0.05f, 1, mark);
      } else {
        for (int32_t k = 0; k < 5; ++k) {
          const float a = -kPi / 2 + float(k) * 2 * kPi / 5 + float(f.index) * 0.2f;
          c.Line(cx, cy, cx + std::cos(a) * half * 0.6f, cy + std::sin(a) * half * 0.6f, 1, mark);
        }
      }
      break;
    }
  }
}

void PaintSocket(Canvas& c, const SpriteSlot& slot, FrameAt f) {
  if (slot.label == "numbers") {  // frame k: a small sunken plate with the number k, white for the tint
    Bevel(c, 0, 0, c.Width(), c.Height(), 1, {60, 55, 75}, true);
    const std::string number = std::to_string(f.index);
    const int32_t scale = std::max(1, std::min((c.Width() - 2) / (4 * int32_t(number.size())), (c.Height() - 4) / 6));
    c.CentredText(c.Width() / 2, (c.Height() - 5 * scale) / 2, number, scale, {250, 250, 250}, false);
    return;
  }
  // A sunken socket in a frame; a slot border of a rarity takes that rarity's colour.
  const int32_t rarity = slot.label.empty() ? -1 : slot.label.back() - '0';
  const Colour rim = rarity >= 0 ? RarityColour(rarity) : Mix({150, 140, 170}, {255, 255, 255}, 0.25f * std::sin(kPi * f.Progress()));
  c.Frame(0, 0, c.Width(), c.Height(), kInk);
  c.Frame(1, 1, c.Width() - 2, c.Height() - 2, rim);
  if (rarity >= 0) return;  // a border only: the item shows through
  Bevel(c, 2, 2, c.Width() - 4, c.Height() - 4, 1, {60, 55, 75}, true);
}

// A panel labelled "box <x> <y> <w> <h>" is that box alone on a clear frame (a screen-sized
// sprite the game draws at the view's corner); "outline <x> <y> <w> <h>" the box's rim alone, for
// a layer drawn over the box's contents. Over a strip the box opens from its middle row.
bool PaintBox(Canvas& c, const SpriteSlot& slot, FrameAt f) {
  int32_t x = 0, y = 0, w = 0, h = 0;
  const bool outline = std::sscanf(slot.label.c_str(), "outline %d %d %d %d", &x, &y, &w, &h) == 4;
  if (!outline && std::sscanf(slot.label.c_str(), "box %d %d %d %d", &x, &y, &w, &h) != 4) return false;
  if (w < 4 || h < 4) return false;
  const int32_t shown = f.count > 1 ? std::max(4, h * (f.index + 1) / f.count) : h;
  const int32_t top = y + (h - shown) / 2;
  if (!outline) {
    Bevel(c, x, top, w, shown, 2, {52, 48, 70}, false);
    return true;
  }
  c.Frame(x, top, w, shown, kInk);
  c.Frame(x + 1, top + 1, w - 2, shown - 2, {150, 140, 170});
  return true;
}

// The pieces a panel is framed with, each a rim on its outer sides (a corner's top and left, an
// edge's top: the panel turns each piece to its side), every edge's columns alike, as the panel
// stretches it along its side. A panel's (label "panel frame"): a light rim over the black the
// panel is filled with, the corners 0 and 3, the edges 1, 4 and 5, and the tail (2) a wedge
// pointing left, its base over the rim (the panel turns it to point down). A button frame's
// (label "button frame"): frames 0 and 1 the filled button's, as a panel's; 2 to 5 the hollow and
// outlined button's, clear inside, so that the row a hollow button frames shows through. A speech
// bubble's (label "bubble frame"): the corners (0 and 3) and the edge (1) over the bubble's cream,
// so that its text may come as near the edge as its layout lets it; the two joins laid on the top
// and bottom edge (5, 4) are that edge again, and the tail (2) a cream wedge (the panel turns it
// to point down under a bubble).
constexpr Colour kBubbleCream{234, 231, 222}, kBubbleRim{52, 48, 70};
constexpr Colour kFrameRim{200, 196, 222}, kFrameFace{8, 7, 14};

void PaintTail(Canvas& c, Colour fill, Colour edge) {
  const int32_t h = c.Height();
  for (int32_t u = 0; u < c.Width(); ++u) {
    const int32_t half = std::min(h / 2, u / 2 + 1), top = h / 2 - half, bottom = h / 2 + half - 1;
    c.Fill(u, top, 1, bottom - top + 1, fill);
    c.Put(u, top, edge);
    c.Put(u, bottom, edge);
  }
}

bool PaintFramePiece(Canvas& c, const SpriteSlot& slot, FrameAt f) {
  const bool bubble = slot.label == "bubble frame", panel = slot.label == "panel frame";
  if (!bubble && !panel && slot.label != "button frame") return false;
  if (f.index == 2 && (bubble || panel)) {
    PaintTail(c, bubble ? kBubbleCream : kFrameFace, bubble ? kInk : kFrameRim);
    return true;
  }
  const bool corner = bubble || panel ? f.index == 0 || f.index == 3 : f.index % 2 == 0;
  const int32_t rim = bubble ? 3 : 2;
  const int32_t top = bubble && f.index == 4 ? c.Height() - rim : 0;  // the bottom edge's join, unturned
  if (bubble) c.Fill(0, 0, c.Width(), c.Height(), kBubbleCream);
  if (panel || (!bubble && f.index < 2)) c.Fill(0, 0, c.Width(), c.Height(), kFrameFace);
  const Colour inner = bubble ? kBubbleRim : kFrameRim;
  c.Fill(0, top, c.Width(), rim, inner);
  c.Fill(0, top == 0 ? 0 : c.Height() - 1, c.Width(), 1, kInk);
  if (corner) {
    c.Fill(0, 0, rim, c.Height(), inner);
    c.Fill(0, 0, 1, c.Height(), kInk);
  }
  return true;
}

// A panel labelled "widths <w0> <w1> ...": frame k a box over the frame's first w_k columns, the
// rest clear (frames of one sheet that hold figures of different lengths).
bool PaintWidths(Canvas& c, const SpriteSlot& slot, FrameAt f) {
  if (slot.label.rfind("widths ", 0) != 0) return false;
  int32_t w = c.Width();
  const char* at = slot.label.c_str() + 7;
  for (int32_t k = 0; k <= f.index; ++k) {
    char* end = nullptr;
    const long v = std::strtol(at, &end, 10);
    if (end == at) break;
    w = std::clamp(int32_t(v), 4, c.Width());
    at = end;
  }
  Bevel(c, 0, 0, w, c.Height(), 1, {52, 48, 70}, true);
  return true;
}

// A key cap's three pieces, which the game lays round a key's name: frame 0 its left end, 1 its
// body (stretched to the name's width, so every column alike), 2 its right end. A dark face for
// the white name, a light top row and a dark bottom one; the ends round the corners off.
void PaintKeyCapPiece(Canvas& c, FrameAt f) {
  constexpr Colour kFace{58, 54, 78}, kLight{120, 114, 146}, kShade{32, 30, 44};
  const int32_t w = c.Width(), h = c.Height();
  c.Fill(0, 0, w, 1, kInk);
  c.Fill(0, 1, w, 1, kLight);
  c.Fill(0, 2, w, h - 4, kFace);
  c.Fill(0, h - 2, w, 1, kShade);
  c.Fill(0, h - 1, w, 1, kInk);
  if (f.index == 1) return;
  const int32_t edge = f.index == 0 ? 0 : w - 1, inner = f.index == 0 ? 1 : w - 2;
  c.Fill(edge, 0, 1, h, kInk, 0);  // the rounded corners clear, then the rim between them
  c.Fill(edge, 1, 1, h - 2, kInk);
  c.Fill(inner, 1, 1, h - 3, f.index == 0 ? kLight : kShade);
}

namespace {

// A triangle pointing left (dir -1) or right (1) with its tip at x, its height 2 half + 1 about cy.
void Wedge(Canvas& c, int32_t x, int32_t cy, int32_t half, int32_t dir, Colour colour) {
  for (int32_t i = 0; i <= half; ++i) c.Fill(x - dir * i, cy - i, 1, 2 * i + 1, colour);
}

// The sound test's media buttons, one picture a frame, white for the tint the game gives them:
// 0 play, 1 pause, 2 previous, 3 next, 4 the big buttons' plate, 5 hide the panels, 6 repeat
// (off), 7 repeat (on), 8 the small buttons' hover ring, 9 and 11 the drum kit's drum and cymbal
// shown over previous and next; 10 is clear.
// The sound test's rhythm pads (label "rhythm pads"): frame 0 a lit pad, 7 an unlit one; 8 and 9
// the glow laid over a sounding pad (a white rim, the game fades it); 1 to 6 the pads' own marks
// (one to six pips), white on clear, which the game tints lit or dark over the pad.
void PaintRhythmPad(Canvas& c, FrameAt f) {
  const int32_t w = c.Width(), h = c.Height();
  const Colour white{250, 250, 250};
  if (f.index == 0 || f.index == 7) {
    Bevel(c, 0, 0, w, h, 2, f.index == 0 ? Colour{112, 104, 156} : Colour{58, 54, 76}, f.index == 7);
    return;
  }
  if (f.index >= 8) {
    c.Frame(0, 0, w, h, white);
    if (f.index == 9) c.Frame(1, 1, w - 2, h - 2, white);
    return;
  }
  // Pips as a die's face: the middle for odd counts, corners and sides for the rest.
  const int32_t pips = f.index, l = w / 4, m = w / 2 - 1, r = w - w / 4 - 2, t = h / 4, cy = h / 2 - 1, b = h - h / 4 - 2;
  const auto pip = [&](int32_t x, int32_t y) { c.Fill(x, y, 2, 2, white); };
  if (pips % 2 == 1) pip(m, cy);
  if (pips >= 2) pip(l, t), pip(r, b);
  if (pips >= 4) pip(r, t), pip(l, b);
  if (pips == 6) pip(l, cy), pip(r, cy);
}

void PaintMediaButton(Canvas& c, FrameAt f) {
  const int32_t w = c.Width(), h = c.Height(), cx = w / 2, cy = h / 2 - 1;
  const Colour white{250, 250, 250}, dim{190, 190, 200};
  const int32_t half = std::max(3, std::min(w, h) / 5);
  switch (f.index) {
    case 0: Wedge(c, cx + half - 1, cy, half, 1, white); break;
    case 1: c.Fill(cx - half + 1, cy - half, 3, 2 * half + 1, white), c.Fill(cx + half - 3, cy - half, 3, 2 * half + 1, white); break;
    case 2: c.Fill(cx - half, cy - half, 2, 2 * half + 1, white), Wedge(c, cx - half + 2, cy, half, -1, white); break;
    case 3: c.Fill(cx + half - 1, cy - half, 2, 2 * half + 1, white), Wedge(c, cx + half - 2, cy, half, 1, white); break;
    case 4: Bevel(c, 1, 1, w - 2, h - 4, 2, {235, 235, 240}, false); break;
    case 5:  // hide the panels: a window crossed out
      c.Frame(cx - half - 1, cy - half + 1, 2 * half + 3, 2 * half - 1, white);
      c.Fill(cx - half - 1, cy - half + 1, 2 * half + 3, 2, white);
      c.Line(float(cx - half - 2), float(cy + half), float(cx + half + 2), float(cy - half), 1, white);
      break;
    case 6:
    case 7: {  // repeat: a loop of two arrows; brighter and bolder when on
      const Colour ink = f.index == 7 ? white : dim;
      const float t = f.index == 7 ? 1.5f : 1.0f;
      c.Line(float(cx - half), float(cy - 2), float(cx + half), float(cy - 2), t, ink);
      c.Line(float(cx - half), float(cy + 3), float(cx + half), float(cy + 3), t, ink);
      c.Line(float(cx - half), float(cy - 2), float(cx - half), float(cy + 3), t, ink);
      Wedge(c, cx + half + 2, cy - 2, 2, 1, ink);
      Wedge(c, cx - half - 2, cy + 3, 2, -1, ink);
      break;
    }
    case 8: c.Frame(0, 0, w, h - 2, white), c.Frame(1, 1, w - 2, h - 4, white); break;
    case 9:  // a drum with its two sticks
      c.Fill(cx - half, cy - 1, 2 * half + 1, half + 2, white);
      c.Ellipse(float(cx), float(cy - 1), float(half), 2, 0, dim);
      c.Line(float(cx - half), float(cy - half - 2), float(cx - 1), float(cy - 2), 1, white);
      c.Line(float(cx + half), float(cy - half - 2), float(cx + 1), float(cy - 2), 1, white);
      break;
    case 11:  // a cymbal on its stand
      c.Ellipse(float(cx), float(cy - 2), float(half + 2), 2, 0, white);
      c.Fill(cx, cy, 1, half + 2, white);
      c.Fill(cx - 3, cy + half + 1, 7, 1, white);
      break;
    default: break;
  }
}

// The bevel of a box at (x, 0, w, height) laid only on the rows [from, to).
void BevelRows(Canvas& c, int32_t x, int32_t w, int32_t edge, Colour face, int32_t from, int32_t to) {
  const int32_t h = c.Height();
  const Colour light = Mix(face, {255, 255, 255}, 0.45f), dark = Mix(face, {0, 0, 0}, 0.5f);
  auto fill = [&](int32_t fx, int32_t fy, int32_t fw, int32_t fh, Colour colour) {
    const int32_t top = std::max(fy, from), bottom = std::min(fy + fh, to);
    if (bottom > top) c.Fill(fx, top, fw, bottom - top, colour);
  };
  fill(x, 0, w, h, kInk);
  fill(x + 1, 1, w - 2, h - 2, dark);
  fill(x + 1, 1, w - 2 - edge, h - 2 - edge, light);
  fill(x + 1 + edge, 1 + edge, w - 2 - 2 * edge, h - 2 - 2 * edge, face);
}

// The journal's book (label "book <rows> <shift> <from>"): the game draws the top `rows` rows of
// a frame `shift` pixels right of the rest, so from frame `from` on those rows hold the book's
// top moved that far left; the book stands in the columns [shift, width), where both parts meet.
bool PaintBook(Canvas& c, const SpriteSlot& slot, FrameAt f) {
  int32_t rows = 0, shift = 0, from = 0;
  if (std::sscanf(slot.label.c_str(), "book %d %d %d", &rows, &shift, &from) != 3) return false;
  const int32_t w = c.Width() - shift, edge = 3;
  const Colour face{52, 48, 70};
  const int32_t split = f.index >= from ? rows : 0;
  BevelRows(c, 0 + (split > 0 ? 0 : shift), w, edge, face, 0, split);
  BevelRows(c, shift, w, edge, face, split, c.Height());
  return true;
}

}  // namespace

// A keeper button's level box (label "level plate"): frame 0 the dark plate the level's words
// stand on, its left end at the frame's left; frame 1 the thin bracket the game sets just left of
// the keeper's button, the rest of it clear.
namespace {
void PaintLevelPlate(Canvas& c, FrameAt f) {
  constexpr Colour kPlate{40, 36, 58}, kRim{150, 130, 190};
  const int32_t w = c.Width(), h = c.Height();
  if (f.index == 0) {
    c.RoundBox(0, 0, w, h, 2, kRim);
    c.RoundBox(1, 1, w - 2, h - 2, 2, kPlate);
    return;
  }
  c.Fill(1, 2, 2, h - 4, kRim);
}
}  // namespace

void PaintBevel(Canvas& c, const Picture& p, const SpriteSlot& slot, FrameAt f) {
  const bool button = p.family == Family::Button;
  if (button && p.subject == "keycap") return PaintKeyCapPiece(c, f);
  if (!button && (PaintBox(c, slot, f) || PaintWidths(c, slot, f) || PaintFramePiece(c, slot, f) || PaintBook(c, slot, f))) return;
  if (!button && slot.label == "cap pieces") return PaintKeyCapPiece(c, f);  // a caption's, laid as a key cap's
  if (!button && slot.label == "level plate") return PaintLevelPlate(c, f);
  if (!button && slot.label == "tray shadow") return PaintTrayShadow(c, f);
  if (!button && slot.label == "trap") return PaintTrap(c, f);
  if (!button && slot.label == "media") return PaintMediaButton(c, f);
  if (!button && slot.label == "rhythm pads") return PaintRhythmPad(c, f);
  // A large panel keeps a thin bevel: a wide one would read as a second panel beside it.
  int32_t edge = std::clamp(std::min(c.Width(), c.Height()) / 8, 1, 3);
  if (slot.nineSlice.size() == 4) edge = std::max(1, std::min({slot.nineSlice[0], slot.nineSlice[1], slot.nineSlice[2], slot.nineSlice[3]}) - 1);
  // A "paper" panel is light, for the dark text the game prints on it.
  Colour face = button ? Colour{120, 110, 160} : slot.label == "paper" ? Colour{226, 214, 182} : Colour{52, 48, 70};
  bool sunken = false;
  if (button && f.count > 1) {  // the states of a button, one a frame: normal, hovered, pressed, off
    if (f.index == 1) face = Mix(face, {255, 255, 255}, 0.3f);
    if (f.index == 2) sunken = true;
    if (f.index >= 3) face = {90, 90, 95};
  }
  // A label names what the button does ("+", "-"); "grey <label>" is that button switched off.
  std::string label = slot.label;
  if (button && label.rfind("grey ", 0) == 0) label = label.substr(5), face = {90, 90, 95};
  Bevel(c, 0, 0, c.Width(), c.Height(), std::min(edge, std::max(1, std::min(c.Width(), c.Height()) / 2 - 2)), face, sunken);
  if (button && !label.empty()) {
    const int32_t scale = std::max(1, std::min(c.Width() / (4 * int32_t(label.size()) + 2), c.Height() / 8));
    c.CentredText(c.Width() / 2 + (sunken ? 1 : 0), (c.Height() - 5 * scale) / 2 + (sunken ? 1 : 0), label, scale,
                  {250, 248, 240}, true);
  }
}

// Frame 0 the left panel (up to 55 % of the width), frame 1 the right one; the rest stays clear.
void PaintBands(Canvas& c, FrameAt f) {
  const int32_t split = c.Width() * 55 / 100;
  const int32_t x = f.index == 0 ? 0 : split, w = f.index == 0 ? split : c.Width() - split;
  const int32_t edge = 2;
  c.Fill(x, 0, w, c.Height(), {20, 23, 65}, 150);
  for (int32_t i = 0; i < edge; ++i) c.Frame(x + i, i, w - 2 * i, c.Height() - 2 * i, {127, 160, 215});
}

// A mist band across the whole frame, faint at its top and bottom rows and thickest in the
// middle, in wisps that thin and thicken along it; no edge, so rows drawn at shifting places
// (the game sways each one) read as drifting mist, not a strip. Its columns wrap: the band's
// two copies side by side join.
void PaintMist(Canvas& c, FrameAt) {
  constexpr Colour kMist{196, 188, 214};
  const int32_t w = c.Width(), h = c.Height();
  const float pi = 3.14159265f;
  for (int32_t y = 0; y < h; ++y) {
    const float across = std::sin(pi * (float(y) + 0.5f) / float(h));  // 0 at the edges, 1 in the middle
    for (int32_t x = 0; x < w; ++x) {
      const float wisp = 0.6f + 0.4f * std::sin(2 * pi * (3 * float(x) / float(w) + float(y) / 23.0f));
      const int32_t alpha = int32_t(std::lround(70.0f * across * across * wisp));
      if (alpha > 0) c.Put(x, y, kMist, uint8_t(alpha));
    }
  }
}

// With a label "slots", frames 0 and 1 are the meter's slot, lit and dark; every other frame is
// a solid fill, so that a part cut from it by height reads as a bar of that height.
void PaintMeter(Canvas& c, const SpriteSlot& slot, FrameAt f) {
  if (slot.label == "slots" && f.index < 2) {
    c.Fill(0, 0, c.Width(), c.Height(), f.index == 0 ? Colour{40, 44, 90} : Colour{24, 26, 50});
    c.Frame(0, 0, c.Width(), c.Height(), f.index == 0 ? Colour{127, 160, 215} : Colour{65, 65, 91});
    return;
  }
  c.Fill(0, 0, c.Width(), c.Height(), {255, 255, 255});
}

// A mark the game draws every frame and grows by its frame: frame 0 shows nothing, the later
// frames a white chevron pointing left, taller and brighter frame by frame.
void PaintMark(Canvas& c, FrameAt f) {
  if (f.index == 0) return;
  const float s = f.Progress();
  const float cy = float(c.Height()) / 2.0f, reach = (float(c.Height()) / 2.0f - 2.0f) * (0.4f + 0.6f * s);
  const float tip = float(c.Width()) * 0.3f, back = tip + reach * 0.8f;
  const Colour white = Mix({150, 150, 160}, {255, 255, 255}, s);
  c.Line(back, cy - reach, tip, cy, 2.0f, white);
  c.Line(tip, cy, back, cy + reach, 2.0f, white);
}

}  // namespace kvdgen
