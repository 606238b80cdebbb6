// Marks over the game: input prompts (pad buttons with their letters, the mouse's buttons), the
// title logo, sparks and glows, pointers and arrows, and the characters' portraits.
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
constexpr Colour kWhite{250, 250, 250};
constexpr Colour kCapFace{58, 54, 78}, kCapLight{120, 114, 146}, kCapShade{32, 30, 44};  // the key cap's

// The pad sheets' twelve buttons in frame order: the four face buttons, the shoulders, view and
// menu, the stick clicks and the triggers. The second layout names the face buttons as the
// other maker's pads print them.
constexpr const char* kPadLabels[] = {"A", "B", "X", "Y", "LB", "RB", "SEL", "MNU", "LS", "RS", "LT", "RT"};
constexpr const char* kNxLabels[] = {"B", "A", "Y", "X", "L", "R", "-", "+", "LS", "RS", "ZL", "ZR"};

Colour FaceColour(const std::string& letter) {
  if (letter == "A") return {70, 170, 70};
  if (letter == "B") return {200, 60, 50};
  if (letter == "X") return {60, 110, 210};
  if (letter == "Y") return {220, 180, 40};
  return {80, 80, 95};
}

void Mouse(Canvas& c, int32_t button) {
  const int32_t w = c.Width(), h = c.Height();
  const int32_t bw = std::max(6, w * 5 / 8), bx = (w - bw) / 2;
  c.RoundBox(bx, 0, bw, h, std::max(1, bw / 4), kInk);
  c.RoundBox(bx + 1, 1, bw - 2, h - 2, std::max(1, bw / 4), {225, 225, 230});
  const int32_t half = (bw - 2) / 2;
  c.Fill(bx + 1 + (button == 0 ? 0 : half + 1), 1, half, h * 2 / 5, {230, 70, 60});
  c.Fill(bx + bw / 2, 1, 1, h * 2 / 5, kInk);
  c.Fill(bx + 1, 1 + h * 2 / 5, bw - 2, 1, kInk);
}

// A cap's sign, its right end at `right` at the latest: its letters, or the marks pads print on
// the view button (two windows) and the menu button (three bars).
void CapSign(Canvas& c, int32_t cx, int32_t right, int32_t y, const std::string& label) {
  if (label == "SEL") {
    c.Frame(right - 5, y, 4, 3, kWhite);
    c.Frame(right - 3, y + 2, 4, 3, kWhite);
    return;
  }
  if (label == "MNU") {
    for (int32_t row = 0; row < 5; row += 2) c.Fill(right - 4, y + row, 5, 1, kWhite);
    return;
  }
  std::string shown = label;
  while (shown.size() > 1 && Canvas::TextWidth(shown, 1) > right) shown.pop_back();
  const int32_t width = Canvas::TextWidth(shown, 1);
  c.Text(std::min(cx - width / 2, right - width + 1), y, shown, 1, kWhite, false);
}

// A dark key cap, lit on top and shaded right, with its sign centred in it.
void KeyCap(Canvas& c, int32_t x, int32_t y, int32_t w, int32_t h, const std::string& sign) {
  c.RoundBox(x, y, w, h, 2, kInk);
  c.RoundBox(x + 1, y + 1, w - 2, h - 2, 2, kCapFace);
  c.Fill(x + 2, y + 1, w - 4, 1, kCapLight);
  c.Fill(x + w - 2, y + 2, 1, h - 4, kCapShade);
  c.Text(x + (w - Canvas::TextWidth(sign, 1)) / 2, y + (h - 5) / 2, sign, 1, kWhite, false);
}

// The map's camera hint, one a frame: 0 the keys that move the free camera (W over A, S and D),
// 1 the key that switches the camera between following and free (Tab, its caption right of it),
// 2 the mouse with its right button lit, which drags the map.
void CameraHint(Canvas& c, int32_t frame) {
  if (frame == 0) {
    KeyCap(c, 11, 0, 10, 11, "W");
    KeyCap(c, 0, 12, 10, 11, "A");
    KeyCap(c, 11, 12, 10, 11, "S");
    KeyCap(c, 22, 12, 10, 11, "D");
    return;
  }
  if (frame == 1) return KeyCap(c, 0, 0, 18, 11, "TAB");
  constexpr int32_t kX = 8, kW = 12, kH = 18;
  c.RoundBox(kX, 0, kW, kH, 3, kInk);
  c.RoundBox(kX + 1, 1, kW - 2, kH - 2, 3, {225, 225, 230});
  c.Fill(kX + kW / 2 + 1, 1, kW / 2 - 2, kH * 2 / 5, {230, 70, 60});
  c.Fill(kX + kW / 2, 1, 1, kH * 2 / 5, kInk);
  c.Fill(kX + 1, 1 + kH * 2 / 5, kW - 2, 1, kInk);
}

}  // namespace

// A pad button as the key cap the game draws round its point: a face button a disc in its
// colour, the others a dark cap like the key cap's. The sign keeps three columns clear of the
// right edge, the side the caption stands on, as a key cap's name does.
void PaintPrompt(Canvas& c, const Picture& p, FrameAt f) {
  if (p.subject == "mouse") return Mouse(c, f.index % 2);
  if (p.subject == "camera hint") return CameraHint(c, f.index);
  const int32_t w = c.Width(), h = c.Height();
  const std::string label = p.subject.rfind("key ", 0) == 0 ? p.subject.substr(4)
                            : (p.subject == "nx" ? kNxLabels : kPadLabels)[f.index % 12];
  const bool face = f.index % 12 < 4 && p.subject != "key" && p.subject.rfind("key ", 0) != 0;
  if (face || label == "LS" || label == "RS") {
    const float r = float(std::min(w, h)) / 2 - 0.5f;
    c.Disc(float(w) / 2, float(h) / 2, r, kInk);
    c.Disc(float(w) / 2, float(h) / 2, r - 1, face ? FaceColour(label) : kCapFace);
  } else {  // shoulders, triggers, view and menu, key caps: a rounded cap, lit on top, shaded right
    KeyCap(c, 0, h / 6, w, h - h / 3, "");
  }
  CapSign(c, w / 2, w - 4, (h - 5) / 2, label);
}

// The name in large letters over a die. An intro's frames grow it into place; a strip of two is
// the logo and, in frame 1, the white strip a shine sweeps over it.
void PaintLogo(Canvas& c, const SpriteSlot& slot, FrameAt f) {
  const std::string name = slot.label.empty() ? "DICE" : slot.label;
  const int32_t w = c.Width(), h = c.Height();
  if (f.count == 2 && f.index == 1) return c.Fill(0, 0, w, h, kWhite, 200);
  const float grow = f.count > 2 ? 0.6f + 0.4f * f.Progress() : 1.0f;
  const int32_t full = std::max(1, std::min((w - 8) / std::max(1, Canvas::TextWidth(name, 1)), h / 9));
  const int32_t scale = std::max(1, int32_t(float(full) * grow));
  const int32_t textH = 5 * scale;
  const int32_t dieSize = std::max(6, int32_t(float(std::max(8, h - 5 * full - 24) * 2 / 3) * grow));
  const int32_t top = std::max(1, h / 2 - (textH + dieSize + 6) / 2);
  const int32_t x = (w - Canvas::TextWidth(name, scale)) / 2;
  c.Text(x + std::max(1, scale / 3), top + std::max(1, scale / 3), name, scale, kInk, false);  // a drop shadow
  c.Text(x, top, name, scale, {255, 214, 60}, true);
  const int32_t dieX = w / 2 - dieSize / 2, dieY = top + textH + 6;
  c.RoundBox(dieX, dieY, dieSize, dieSize, std::max(2, dieSize / 6), kInk);
  c.RoundBox(dieX + 2, dieY + 2, dieSize - 4, dieSize - 4, std::max(2, dieSize / 6), {240, 236, 225});
  const float pip = std::max(1.0f, float(dieSize) / 10);
  for (int32_t k = 0; k < 9; ++k) {
    if (!(PipGrid(5) & (1u << k))) continue;
    c.Disc(float(dieX) + float(dieSize) * (0.25f + 0.25f * float(k % 3)), float(dieY) + float(dieSize) * (0.25f + 0.25f * float(k / 3)), pip, {200, 40, 50});
  }
}

// A spark or glow by its label: "glow" (a soft disc), "smoke" (grey puffs), "shine" (a diagonal
// streak that crosses the frame), "ring" (a widening ring), "spinner" (a turning wheel of dots),
// any other a star. Over a strip it grows, then fades.
namespace {

// Greed's offer over the battle (drawn from the screen's row 20): a panel in his colours round the
// goods he lays out (three at x 226 to 276 and one at 356, on the screen's row 136, under their
// rarity pips at 125), captioned with what it is. Frames 0 to 11 open it from its middle; 12, the
// one the trade holds, shows it whole; the rest fade it.
void PaintGreedOffer(Canvas& c, FrameAt f) {
  constexpr int32_t kLeft = 212, kTop = 94, kWidth = 174, kHeight = 46;  // screen 114 to 160
  constexpr int32_t kOpenFrames = 12;
  constexpr Colour kFace{58, 28, 74}, kRim{214, 170, 72}, kGold{246, 214, 120};
  const float open = f.index < kOpenFrames ? float(f.index + 1) / float(kOpenFrames + 1) : 1.0f;
  const float fade = f.index <= kOpenFrames ? 1.0f : 1.0f - float(f.index - kOpenFrames) / float(std::max(1, f.count - kOpenFrames));
  const int32_t w = std::max(4, int32_t(std::lround(kWidth * open))), h = std::max(4, int32_t(std::lround(kHeight * open)));
  const int32_t x = kLeft + (kWidth - w) / 2, y = kTop + (kHeight - h) / 2;
  const uint8_t alpha = uint8_t(std::lround(235.0f * fade));
  c.Fill(x, y, w, h, kFace, alpha);
  c.Frame(x, y, w, h, kRim);
  c.Frame(x + 1, y + 1, w - 2, h - 2, Mix(kRim, kFace, 0.6f));
  if (open >= 1.0f && fade > 0.5f) c.CentredText(kLeft + kWidth / 2, kTop + 2, "GREED'S OFFER", 1, kGold, true);
}

}  // namespace

void PaintEffect(Canvas& c, const Picture& p, FrameAt f) {
  if (p.subject == "greed offer") return PaintGreedOffer(c, f);
  const int32_t w = c.Width(), h = c.Height();
  const float cx = float(w) / 2, cy = float(h) / 2, r = float(std::min(w, h)) / 2;
  const float t = f.Progress();
  const float size = f.count > 1 ? 0.4f + 0.6f * std::sin(kPi * std::min(1.0f, t * 1.2f + 0.1f)) : 1.0f;
  const std::string& kind = p.subject;
  const Colour tint = kind.find("dark") != std::string::npos ? Colour{90, 60, 120} : Colour{255, 240, 170};
  if (kind == "shine") {
    const float x = -r + t * 4 * r;
    for (int32_t k = -2; k <= 2; ++k) c.Line(x + float(k), 0, x + float(k) - r, float(h), 1, Mix(tint, kWhite, 0.5f));
    return;
  }
  if (kind == "spinner") {
    for (int32_t k = 0; k < 8; ++k) {
      const float a = float(k) * kPi / 4;
      c.Disc(cx + std::cos(a) * r * 0.6f, cy + std::sin(a) * r * 0.6f, std::max(1.0f, r * 0.15f), Mix({80, 80, 90}, kWhite, (k + 8 - f.index) % 8 / 8.0f));
    }
    return;
  }
  if (kind == "smoke") {
    for (int32_t k = 0; k < 3; ++k) c.Disc(cx + float(k - 1) * r * 0.35f, cy - t * r * 0.3f + float(k % 2) * 2, r * 0.45f * size, Mix({150, 150, 160}, {220, 220, 225}, float(k) / 3));
    return;
  }
  if (kind == "clouds") {  // soft white clouds strung across the sky, clear elsewhere
    for (int32_t k = 0; k < 6; ++k) {
      const float ccx = float(w) * (float(k) + 0.5f) / 6.0f, ccy = float(h) * (0.36f + 0.06f * float(k % 3));
      const float rx = float(w) / 14.0f, ry = rx * 0.35f;
      for (int32_t y = std::max(0, int32_t(ccy - ry)); y < std::min(h, int32_t(ccy + ry) + 1); ++y) {
        for (int32_t x = std::max(0, int32_t(ccx - rx)); x < std::min(w, int32_t(ccx + rx) + 1); ++x) {
          const float u = (float(x) - ccx) / rx, v = (float(y) - ccy) / ry, d = u * u + v * v;
          if (d < 1) c.Put(x, y, kWhite, uint8_t(200 * (1 - d)));
        }
      }
    }
    return;
  }
  if (kind == "ring") {
    const float rr = r * (0.3f + 0.65f * t);
    for (float a = 0; a < 2 * kPi; a += 0.05f) c.Put(int32_t(cx + std::cos(a) * rr), int32_t(cy + std::sin(a) * rr), tint);
    return;
  }
  if (kind == "glow") {
    for (int32_t y = 0; y < h; ++y) {
      for (int32_t x = 0; x < w; ++x) {
        const float d = std::hypot(float(x) + 0.5f - cx, float(y) + 0.5f - cy) / (r * size);
        if (d < 1) c.Put(x, y, tint, uint8_t(255 * (1 - d) * (1 - d)));
      }
    }
    return;
  }
  c.Disc(cx, cy, std::max(1.0f, r * 0.35f * size), kWhite);
  for (int32_t k = 0; k < 4; ++k) {
    const float a = float(k) * kPi / 4 + t;
    c.Line(cx - std::cos(a) * r * size, cy - std::sin(a) * r * size, cx + std::cos(a) * r * size, cy + std::sin(a) * r * size,
           k % 2 == 0 ? 1.5f : 1.0f, tint);
  }
}

// A pointer by its label: "reticle" (four corner brackets closing in), "border" (a lit frame
// pulsing), "hand" (the mouse pointer's arrow), "arrow" (pointing up; "arrow right" to the
// right), "marker" (a bouncing down arrow), "corner" (a window's top left bracket).
void PaintPointer(Canvas& c, const Picture& p, FrameAt f) {
  const int32_t w = c.Width(), h = c.Height();
  const float t = f.Progress();
  const std::string& kind = p.subject;
  const Colour lit = Mix({250, 220, 80}, kWhite, 0.3f * std::sin(kPi * t));
  if (kind == "reticle" || kind == "border") {
    const int32_t in = kind == "reticle" ? int32_t(2 * std::sin(kPi * t)) : 0;
    const int32_t arm = kind == "reticle" ? std::max(2, std::min(w, h) / 3) : std::max(w, h);
    for (int32_t k = 0; k < 4; ++k) {
      const int32_t x = k % 2 == 0 ? in : w - 1 - in, y = k < 2 ? in : h - 1 - in;
      const int32_t sx = k % 2 == 0 ? 1 : -1, sy = k < 2 ? 1 : -1;
      for (int32_t i = 0; i < arm; ++i) c.Put(x + sx * i, y, lit), c.Put(x, y + sy * i, lit);
    }
    return;
  }
  if (kind == "highlight tiles") {  // a highlight's border: frame 2k the corner, 2k + 1 the edge of step k
    // The border is laid from these tiles turned about their top left corner, so each piece keeps
    // to its tile's outer sides: the corner its top and left rows, the edge its top rows. Over
    // the steps a glow runs once along it and back.
    const int32_t steps = std::max(1, f.count / 2), step = f.index / 2;
    const Colour glow = Mix({250, 210, 60}, kWhite, 0.6f * std::sin(kPi * float(step) / float(steps)));
    const bool corner = f.index % 2 == 0;
    c.Fill(0, 0, w, 1, glow), c.Fill(0, 1, w, 1, Mix(glow, kInk, 0.45f));
    if (corner) c.Fill(0, 0, 1, h, glow), c.Fill(1, 1, 1, h - 1, Mix(glow, kInk, 0.45f));
    return;
  }
  if (kind == "corner") {  // a gold bracket on the top left corner of a window
    const int32_t arm = std::min(w, h);
    c.Fill(0, 0, arm, 3, kInk), c.Fill(0, 0, 3, arm, kInk);
    c.Fill(1, 1, arm - 2, 1, lit), c.Fill(1, 1, 1, arm - 2, lit);
    return;
  }
  if (kind == "dot") {  // a travelling dot; frame 1 the brighter one that leads
    const float cx = float(w) / 2, cy = float(h) / 2, r = float(std::min(w, h)) / 2;
    c.Disc(cx, cy, r, f.index == 1 ? Colour{255, 240, 150} : Colour{200, 200, 220});
    c.Disc(cx, cy, std::max(0.5f, r * 0.5f), kWhite);
    return;
  }
  if (kind == "hand" || kind == "cursor") {
    for (int32_t y = 0; y < h; ++y) {
      const int32_t row = std::min(y, (h - y) * 2 / 3);
      if (row > 0) c.Fill(0, y, std::min(w, row), 1, kInk);
      if (row > 2) c.Fill(1, y, std::min(w, row) - 2, 1, kWhite);
    }
    return;
  }
  const bool right = kind.find("right") != std::string::npos, down = kind == "marker";
  const float bob = down ? 2 * std::sin(2 * kPi * t) : 0;
  const float cx = float(w) / 2, cy = float(h) / 2 + bob, s = float(std::min(w, h)) / 2 - 1;
  for (int32_t pass = 0; pass < 2; ++pass) {
    const Colour ink = pass == 0 ? kInk : lit;
    const float g = pass == 0 ? 0 : 1;
    if (right) {
      for (int32_t x = 0; x < int32_t(s * 2 - 2 * g); ++x) {
        const float half = (s - g) * (1 - float(x) / (s * 2 - 2 * g));
        c.Fill(int32_t(cx - s + g) + x, int32_t(cy - half), 1, std::max(1, int32_t(2 * half)), ink);
      }
    } else {
      for (int32_t y = 0; y < int32_t(s * 2 - 2 * g); ++y) {
        const float half = (s - g) * float(y) / (s * 2 - 2 * g);
        const int32_t row = down ? int32_t(cy + s - g) - y : int32_t(cy - s + g) + y;
        c.Fill(int32_t(cx - half), row, std::max(1, int32_t(2 * half)), 1, ink);
      }
    }
  }
}

// A portrait: the character's bust (its face, headwear and clothes) on a dark ground, its name on
// a plate at the bottom (a bust of 100 pixels or more without either, in the window's own ground);
// an icon under 24 pixels the face alone. A keeper's strip shows a keeper a
// frame, one a building. A victory portrait is the figure itself, its arms raised. With a border
// (`inset` pixels) the bust is a card in a dark bevelled frame, the name plate above the frame's
// lower edge.
void PaintPortrait(Canvas& c, const Picture& p, FrameAt f, int32_t inset) {
  const int32_t w = c.Width(), h = c.Height();
  std::string who = p.subject;
  if (who == "keeper" || who == "corrupted_keeper") {  // by building: inn, bank, witch, shop, smithy, elevator
    static const char* const kKeepers[] = {"innkeeper", "banker", "witch", "shopkeeper", "smith", "liftman"};
    who = (who == "keeper" ? "" : "corrupted_") + std::string(kKeepers[f.index % 6]);
  }
  if (p.motion == "victory") {
    const Build b = BuildOf(who);
    const float unit = float(h) / 64.0f;
    DrawCharacter(c, b, StanceOf("victory", f.Progress(), f.index), {float(w) / 2, float(h) - 10 * unit, unit, true, false});
    return;
  }
  const Colour body = FigureColour(who);
  // A large bust stands in a window whose ground the game draws: its own stays clear there, so
  // that it does not read as a second panel over the window.
  if (inset > 0 || std::min(w, h) < 100) c.Fill(0, 0, w, h, Mix(body, kInk, 0.8f));
  const float cx = float(w) / 2;
  const float breathe = f.count > 1 && p.subject != "keeper" && p.subject != "corrupted_keeper" ? std::sin(2 * kPi * f.Progress()) : 0;
  if (h < 24) {  // the face alone, filling the icon
    const float u = float(std::min(w, h)) / 100.0f;
    PaintBust(c, who, cx, float(h) / 2 + 140 * u + 4 * u, u, 0);
  } else {
    const float innerW = float(w - 2 * inset), innerH = float(h - 2 * inset) - (h >= 24 ? 6.0f : 0.0f);
    // The quest board's hero busts (300 wide) are drawn from as much as 20 px above the screen's
    // top: room over the head keeps its hair inside the board's window.
    const float headroom = w >= 300 ? 265.0f : 235.0f;
    const float u = std::min(innerW / 150.0f, innerH / headroom);
    PaintBust(c, who, cx, float(h - inset) + breathe * u * 2, u, 0);
  }
  if (inset > 0) {  // the frame: a dark outer line, the frame's face, a light inner line
    for (int32_t k = 0; k < inset; ++k) {
      const Colour ring = k == 0 ? kInk : k == inset - 1 ? Colour{150, 140, 170} : Colour{52, 48, 70};
      c.Frame(k, k, w - 2 * k, h - 2 * k, ring);
    }
  }
  std::string name;
  for (char ch : who) name += ch == '_' ? ' ' : ch;
  // A card or a small bust names its character; an icon is the face alone, and a large bust
  // stands in a window that names its speaker itself.
  const bool framed = inset > 0 || std::min(w, h) < 100;
  if (h >= 24 && framed) c.CentredText(w / 2, h - inset - 6, name, 1, kWhite, true);
}

}  // namespace kvdgen

namespace kvdgen {

// The dice tray's shadow, drawn every frame of a battle: frame 0 shows nothing (no dice yet);
// frames 1 to 12 grow it in as the tray's dice come (the roll's clock stops at 12); the later
// frames shrink it away as they go, the clock wrapping to the empty frame 0 at their end. The
// frame's top rows stay clear: the stat table's last row stands over them, above the dice.
void PaintTrayShadow(Canvas& c, FrameAt f) {
  constexpr int32_t kComeFrames = 12;
  constexpr int32_t kUnderTheTable = 15;  // the table ends 15 rows below the frame's top
  if (f.index == 0) return;
  const float shown = f.index <= kComeFrames ? float(f.index) / kComeFrames
                                             : 1.0f - float(f.index - kComeFrames) / float(std::max(1, f.count - kComeFrames));
  const int32_t w = c.Width(), h = c.Height() - std::min(kUnderTheTable, c.Height() / 2);
  const int32_t inset = int32_t(std::lround((1.0f - shown) * float(h) / 2.0f));
  c.RoundBox(inset, c.Height() - h + inset, w - 2 * inset, h - 2 * inset, 3, {0, 0, 0});
}

// A trap of iron jaws on the ground, seen from the front: the back jaw's teeth in the top half
// (drawn behind the one standing in it), the front jaw's teeth and the base plate in the bottom
// half (drawn over it). Frames 0 to 4 the jaws open, 5 to 28 they wait open with a glint running
// along the teeth, 29 to the last they snap shut.
void PaintTrap(Canvas& c, FrameAt f) {
  constexpr Colour kIron{88, 84, 96}, kSteel{190, 192, 204}, kRust{120, 70, 50};
  const float w = float(c.Width()), h = float(c.Height()), mid = h / 2.0f;
  float open = 1.0f;
  if (f.index < 5) open = float(f.index + 1) / 5.0f;
  if (f.index > 28) open = std::max(0.0f, 1.0f - float(f.index - 28) / float(std::max(1, f.count - 29)));
  const float rx = w / 2.0f - 4.0f, ry = mid * 0.6f, cx = w / 2.0f;
  c.Ellipse(cx, mid, rx, ry, 0, kInk);
  c.Ellipse(cx, mid, rx - 2, ry - 1.5f, 0, kIron);
  c.Ellipse(cx, mid, rx - 8, ry - 4, 0, kRust);
  c.Ellipse(cx, mid, 7, 3, 0, kInk);  // the trigger plate
  const float glint = float((f.index - 5) % 24) / 24.0f;
  constexpr int32_t kTeeth = 11;
  for (int32_t side = 0; side < 2; ++side) {  // 0 the back jaw, 1 the front
    for (int32_t t = 0; t < kTeeth; ++t) {
      const float u = (float(t) + 0.5f) / kTeeth;
      const float x = cx + rx * (2 * u - 1) * 0.92f;
      const float dx = (x - cx) / rx;
      const float base = mid + (side == 0 ? -1.0f : 1.0f) * ry * std::sqrt(std::max(0.0f, 1 - dx * dx));
      const float tip = base - (mid - 2.0f) * open * (side == 0 ? 0.55f : 0.75f);
      const bool lit = f.index >= 5 && f.index <= 28 && std::fabs(u - glint) < 0.06f;
      c.Line(x, base, x, tip, 3.0f, kInk);
      c.Line(x, base, x, tip + 1, 1.5f, lit ? kWhite : kSteel);
    }
  }
}

}  // namespace kvdgen
