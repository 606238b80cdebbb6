// The item sheets: frame n is item n, a small picture of what the item is (KvdgenItemLooks.h) on
// the colour of its rarity, so that a bag cell, a shop row or the spoils read as a ring, a tonic or
// a helm at the 16 pixels the game draws them. Each picture is painted on a clear layer and laid
// on the ground with a dark outline round it, which keeps it apart from any rarity's colour. The
// greyed sheet is the same frames in grey.
#include <cctype>
#include <cmath>
#include <string>
#include <vector>

#include "tools/kvdgen/KvdgenImage.h"
#include "tools/kvdgen/KvdgenItemPictures.h"
#include "tools/kvdgen/KvdgenPaint.h"

namespace kvdgen {
namespace item_art {

void Pen::Poly(std::initializer_list<std::pair<float, float>> corners, Colour k, uint8_t alpha) {
  const std::vector<std::pair<float, float>> p(corners);
  Each(
      [&p](float px, float py) {
        bool in = false;
        for (size_t i = 0, j = p.size() - 1; i < p.size(); j = i++) {
          if ((p[i].second > py) != (p[j].second > py) &&
              px < (p[j].first - p[i].first) * (py - p[i].second) / (p[j].second - p[i].second) + p[i].first) {
            in = !in;
          }
        }
        return in;
      },
      k, alpha);
}

}  // namespace item_art

namespace {

using namespace item_art;

// An item named "<word> Key": a key whose metal the first word picks, so that the zones' keys
// (and the chest's) tell apart, with that word's initial under the bow; drawn with its own rim.
void Key(Canvas& c, const std::string& name, Colour ground) {
  static const Colour kMetal[] = {{230, 190, 60},  {215, 220, 230}, {205, 120, 70}, {110, 190, 240},
                                  {225, 80, 70},   {110, 210, 110}, {180, 130, 230}, {80, 200, 190}};
  const size_t space = name.rfind(' ');
  uint32_t hash = 0;
  for (size_t i = 0; i < space && i < name.size(); ++i) hash = hash * 31 + static_cast<unsigned char>(name[i]);
  const Colour metal = kMetal[hash % 8];
  const float u = float(c.Width()) / 16.0f;
  c.Line(7.0f * u, 5.5f * u, 13.5f * u, 5.5f * u, 2.0f * u, kInk);
  c.Disc(5.0f * u, 5.5f * u, 3.6f * u, kInk);
  c.Disc(5.0f * u, 5.5f * u, 2.8f * u, metal);
  c.Disc(5.0f * u, 5.5f * u, 1.2f * u, ground);
  c.Line(7.5f * u, 5.5f * u, 13.5f * u, 5.5f * u, 1.2f * u, metal);
  for (const float tooth : {10.5f, 12.5f}) c.Fill(int32_t(tooth * u), int32_t(6.0f * u), int32_t(u), int32_t(3.0f * u), metal);
  c.Text(int32_t(3.0f * u), int32_t(10.0f * u), std::string(1, name[0]), 1, kWhite, true);
}

// The initials of a name: the first letter of its first two words ("Frost Gem" -> "FG").
std::string Initials(const std::string& name) {
  std::string out;
  bool start = true;
  for (char ch : name) {
    if (std::isalnum(static_cast<unsigned char>(ch)) && start && out.size() < 2) out += ch;
    start = ch == ' ' || ch == '-';
  }
  return out.empty() ? "?" : out;
}

// The greyed sheet's colours: most of the way to the colour's own grey.
Colour Greyed(Colour k) {
  const float v = 0.299f * float(k.r) + 0.587f * float(k.g) + 0.114f * float(k.b);
  const uint8_t g = uint8_t(std::lround(v));
  return Mix(k, {g, g, g}, 0.8f);
}

// The layer laid on the frame, with a dark rim round every drawn pixel where `outline` is set.
void Lay(Canvas& c, const Image& layer, bool outline, bool grey) {
  auto alpha = [&](int32_t x, int32_t y) {
    return x >= 0 && y >= 0 && x < layer.width && y < layer.height ? layer.rgba[(size_t(y) * size_t(layer.width) + size_t(x)) * 4 + 3] : 0;
  };
  for (int32_t y = 0; y < layer.height; ++y) {
    for (int32_t x = 0; x < layer.width; ++x) {
      const uint8_t* px = &layer.rgba[(size_t(y) * size_t(layer.width) + size_t(x)) * 4];
      if (px[3] > 0) {
        const Colour k{px[0], px[1], px[2]};
        c.Put(x, y, grey ? Greyed(k) : k);
      } else if (outline && (alpha(x - 1, y) || alpha(x + 1, y) || alpha(x, y - 1) || alpha(x, y + 1))) {
        c.Put(x, y, grey ? Greyed(kInk) : kInk);
      }
    }
  }
}

}  // namespace

void PaintItem(Canvas& c, const SpriteSlot& slot, FrameAt f) {
  const size_t k = size_t(f.index);
  const int32_t rarity = k < slot.rarities.size() ? slot.rarities[k] - '0' : 0;
  const std::string name = k < slot.frameLabels.size() ? slot.frameLabels[k] : std::to_string(f.index);
  const bool grey = slot.label == "grey";
  const Colour ground = RarityColour(rarity);
  auto shade = [grey](Colour colour) { return grey ? Greyed(colour) : colour; };
  c.RoundBox(0, 0, c.Width(), c.Height(), 2, shade(kInk));
  c.RoundBox(1, 1, c.Width() - 2, c.Height() - 2, 2, shade(ground));
  c.RoundBox(2, 2, c.Width() - 4, c.Height() / 2 - 2, 1, shade(Light(ground, 0.25f)));

  Image layer;
  layer.width = c.Width(), layer.height = c.Height();
  layer.rgba.assign(size_t(layer.width) * size_t(layer.height) * 4, 0);
  Canvas on(layer, 0, layer.width, layer.height);
  const ItemLook look = LookOfItem(name);
  Painter paint = ThingPainter(look.pictogram);
  if (paint == nullptr) paint = GearPainter(look.pictogram);
  if (paint != nullptr) {
    Pen pen{on, float(c.Width()) / 16.0f};
    paint(pen, look);
    return Lay(c, layer, true, grey);
  }
  if (look.pictogram == Pictogram::Key) {
    Key(on, name, ground);
  } else {
    const std::string initials = Initials(name);
    const int32_t scale = c.Width() >= 24 ? 2 : 1;
    on.Text((c.Width() - Canvas::TextWidth(initials, scale)) / 2, (c.Height() - 5 * scale) / 2, initials, scale, kWhite,
            true);
  }
  Lay(c, layer, false, grey);
}

}  // namespace kvdgen
