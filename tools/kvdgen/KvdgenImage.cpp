/*
 * Paints a sprite slot as a horizontal strip of equal frames in one RGBA image. The slot is
 * classified once, then each frame gets its own canvas onto the shared pixels and is sent to the
 * painter of the picture's family. Portraits can change subject from frame to frame. A separate
 * helper takes the kind out of a sprite's name.
 */
#include "tools/kvdgen/KvdgenImage.h"

#include <algorithm>

#include "tools/kvdgen/KvdgenCanvas.h"
#include "tools/kvdgen/KvdgenFamilies.h"
#include "tools/kvdgen/KvdgenPaint.h"

namespace kvdgen {
namespace {

// A portrait strip whose label lists characters ("fleet slade artemis hamir") shows one a frame (a
// figure's label is "<who> <motion>").
Picture FrameFigure(const SpriteSlot& slot, Picture p, FrameAt f) {
  // Portraits labelled with a single word, and pictures of other families, pass through unchanged.
  if (p.family != Family::Portrait || slot.label.find(' ') == std::string::npos) return p;
  size_t start = 0;
  // Each pass moves start just past the next space: for "fleet slade artemis hamir" and index 2 it
  // goes 0, 6, 12, which gives "artemis".
  for (int32_t i = 0; i < f.index && start != std::string::npos; ++i) {
    start = slot.label.find(' ', start);
    if (start != std::string::npos) ++start;
  }
  // More frames than names: the extra frames keep the subject the picture came with.
  if (start == std::string::npos) return p;
  // For the last name the find gives npos, and the huge count that results is cut by substr at the
  // label's end.
  p.subject = slot.label.substr(start, slot.label.find(' ', start) - start);
  return p;
}

void PaintFrame(Canvas& c, const SpriteSlot& slot, const Picture& p, FrameAt f) {
  switch (p.family) {
    case Family::Plain: return PaintPlain(c, slot, f);
    case Family::White: return c.Fill(0, 0, c.Width(), c.Height(), {255, 255, 255});
    case Family::DieBody: return PaintDieBody(c, p, f);
    case Family::DieFace:
    case Family::DieNumeral: return PaintDieFace(c, p, f);
    case Family::DicePalette: return PaintDicePalette(c, p);
    case Family::Figure: return PaintFigure(c, FrameFigure(slot, p, f), f);
    case Family::Heart:
    case Family::Stamina:
    case Family::StatIcon:
    case Family::Icon:
    case Family::Lock: return PaintSymbol(c, p, f);
    case Family::Socket: return PaintSocket(c, slot, f);
    case Family::Button:
    case Family::Panel: return PaintBevel(c, p, slot, f);
    case Family::ItemSheet: return PaintItem(c, slot, f);
    case Family::Tile: return PaintTiles(c, p, slot, f);
    case Family::House: return PaintHouse(c, slot, f);
    case Family::Backdrop: return PaintBackdrop(c, p, slot, f);
    case Family::Bands: return slot.label == "mist" ? PaintMist(c, f) : PaintBands(c, f);
    case Family::Meter: return PaintMeter(c, slot, f);
    case Family::Prompt: return PaintPrompt(c, p, f);
    case Family::Logo: return PaintLogo(c, slot, f);
    case Family::Structure: return PaintStructure(c, p, slot, f);
    case Family::MapFigure: return PaintMapFigure(c, p, f);
    case Family::MapPiece: return PaintMapPiece(c, p, slot, f);
    case Family::Prop: return PaintProp(c, p, slot, f);
    case Family::Effect: return PaintEffect(c, p, f);
    case Family::Pointer: return PaintPointer(c, p, f);
    case Family::Portrait:  // a portrait with a border ("nineSlice") is a framed card
      // Only a nineSlice of exactly four entries counts as a border, and its first entry is the
      // one passed on; otherwise the border is 0.
      return PaintPortrait(c, FrameFigure(slot, p, f), f, slot.nineSlice.size() == 4 ? slot.nineSlice[0] : 0);
    case Family::Unused: return;  // nothing draws it: left clear
    case Family::Mark: return PaintMark(c, f);
    case Family::Talk: return PaintTalk(c, p, f);
  }
}

}  // namespace

// Answers the name's first word after an optional "spr_": "spr_die_face" gives "die", and "heart"
// gives "heart". An empty name gives "slot", but a bare "spr_" gives an empty string.
std::string SpriteKind(const std::string& name) {
  if (name.empty()) return "slot";
  size_t start = name.rfind("spr_", 0) == 0 ? 4 : 0;
  size_t end = name.find('_', start);
  return name.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

Image DrawSpriteStrip(const SpriteSlot& slot) {
  // Sizes and frame count are raised to at least 1, so the strip has at least one pixel.
  const int32_t w = std::max(1, slot.width), h = std::max(1, slot.height);
  const int32_t frames = std::max(1, slot.frames);
  Image image;
  image.width = w * frames;
  image.height = h;
  // Starts as all zero bytes, alpha included, so whatever a painter leaves untouched stays
  // transparent.
  image.rgba.assign(size_t(image.width) * size_t(h) * 4, 0);
  const Picture picture = Classify(slot);
  for (int32_t f = 0; f < frames; ++f) {
    // Frame f begins at column f * w: with w 16, frame 2 starts at column 32.
    Canvas canvas(image, f * w, w, h);
    PaintFrame(canvas, slot, picture, {f, frames});
  }
  return image;
}

}  // namespace kvdgen
