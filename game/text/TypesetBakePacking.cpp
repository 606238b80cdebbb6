// The bake's packing: the glyphs leave a priority queue widest first (then tallest; the queue
// keeps its own order among equals), the first at the border's corner, every later one at the
// first free spot just right of a placed glyph, else just below one, in placement order.
#include "game/text/TypesetBake.h"
#include "game/text/TypesetGlyphs.h"

KV_FUNCTION(ds_priority_create);
KV_FUNCTION(ds_priority_add);
KV_FUNCTION(ds_priority_delete_max);
KV_FUNCTION(ds_priority_empty);
KV_FUNCTION(ds_priority_destroy);

namespace typeset {

namespace {

bool Overlaps(const BakePlacement& a, const BakePlacement& b) {
  return a.left <= b.right && a.right >= b.left && a.top <= b.bottom && a.bottom >= b.top;
}

// The box of `width` x `height` at (left, top) when it lies inside the texture and clear of every
// placed box.
bool Fits(double left, double top, double width, double height, double size,
          const std::vector<BakePlacement>& placed, BakePlacement* box) {
  *box = {left, top, left + width - 1, top + height - 1, -1};
  if (box->right >= size || box->bottom >= size) return false;
  for (const BakePlacement& p : placed) {
    if (Overlaps(*box, p)) return false;
  }
  return true;
}

}  // namespace

bool PackGlyphs(ksl::Context& ksl, const std::vector<ksl::Value>& glyphs, const BakePadding& padding, double size,
                std::vector<BakePlacement>* placements) {
  const double extraWidth = padding.border + padding.left + padding.right;
  const double extraHeight = padding.border + padding.top + padding.bottom;
  const ksl::Value queue = ksl.Call(f_ds_priority_create);
  for (size_t i = 0; i < glyphs.size(); ++i) {
    if (Element(glyphs[i], kGlyphString) == ksl::Value(" ")) continue;  // the space is never packed
    const double width = Element(glyphs[i], kGlyphWidth).Real() + extraWidth;
    const double height = Element(glyphs[i], kGlyphHeight).Real() + extraHeight;
    ksl.Call(f_ds_priority_add, queue, int32_t(i), width * size + height);
  }
  std::vector<BakePlacement>& placed = *placements;
  while (!ksl.Call(f_ds_priority_empty, queue).Truth()) {
    const int32_t index = ksl.Call(f_ds_priority_delete_max, queue).Int();
    const double width = Element(glyphs[size_t(index)], kGlyphWidth).Real() + extraWidth;
    const double height = Element(glyphs[size_t(index)], kGlyphHeight).Real() + extraHeight;
    BakePlacement box{};
    bool found = false;
    if (placed.empty()) {
      box = {padding.border, padding.border, padding.border + width - 1, padding.border + height - 1, -1};
      found = true;
    }
    for (size_t p = 0; !found && p < placed.size(); ++p) {
      found = Fits(placed[p].right + 1, placed[p].top, width, height, size, placed, &box);
    }
    for (size_t p = 0; !found && p < placed.size(); ++p) {
      found = Fits(placed[p].left, placed[p].bottom + 1, width, height, size, placed, &box);
    }
    if (!found) {
      ksl.Call(f_ds_priority_destroy, queue);
      return false;
    }
    box.glyph = index;
    placed.push_back(box);
  }
  ksl.Call(f_ds_priority_destroy, queue);
  return true;
}

}  // namespace typeset
