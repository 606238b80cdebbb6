// A target drawn again only where what it reads differs from that texture's last picture
// (GpuFrameDamageInternal.h): the view, under a layer of lights drawn again whole as the rims of
// lights breathe, most of them under other lights; and the window's picture of that view.
#include <algorithm>
#include <cstring>

#include "host/gpu/GpuCarriedTargets.h"
#include "host/gpu/GpuContext.h"
#include "host/gpu/GpuFrameDamageInternal.h"
#include "host/gpu/GpuFrameTiles.h"
#include "host/gpu/GpuInternal.h"
#include "host/gpu/GpuSurfaceDebt.h"

namespace host::gpu::damage {

namespace {

bool Writes(const std::vector<TextureUse>& textures, const Texture2D* t) {
  return std::any_of(textures.begin(), textures.end(),
                     [&](const TextureUse& x) { return x.texture == t && x.written; });
}

}  // namespace

size_t FindCompared(const std::vector<Call>& old, const std::vector<Call>& now,
                    const std::vector<TextureUse>& oldTextures, const std::vector<TextureUse>& textures,
                    Damage& damage, const Layer& layer, ComparedPair* found) {
  size_t count = 0;
  for (const TextureUse& x : textures) {
    if (count == Damage::kMostCompared) break;
    // A layer's target compares only when the calls under its split draw from its under texture.
    const bool layered = x.texture == layer.target;
    if (!x.written || x.cleared || (layered && !layer.fromUnder) || !Writes(oldTextures, x.texture) ||
        damage.Of(x.texture).Empty())
      continue;
    Texture2D* from = nullptr;
    bool alike = true;
    size_t first = now.size();  // where the compare runs: its target's first call, or the split
    for (size_t i = 0; i < now.size() && alike; ++i) {
      const Call& call = now[i];
      if (call.target != x.texture) continue;
      if (first == now.size() && (!layered || i >= layer.split)) first = i;
      const bool maps = call.kind == Call::Kind::Copy ||
                        (call.kind == Call::Kind::Draw && call.wanted && call.texCoord && call.mode == GL_TRIANGLES);
      alike = call.partner >= 0;
      for (uint32_t k = 0; alike && k < call.readCount; ++k) {
        if (!call.reads[k] || damage.Of(call.reads[k]).Empty()) continue;
        alike = k == 0 && maps && (!from || from == call.reads[k]) && i >= first;
        from = call.reads[k];
      }
    }
    // What the kept record drew there with no partner changes it too.
    for (const Call& call : old) alike = alike && !(call.target == x.texture && call.partner < 0);
    if (!alike || !from || !FourBytesATexel(from)) continue;
    if (2 * damage.Of(from).Texels() < uint64_t(from->desc.width) * from->desc.height) continue;
    // Finished before the compare reads it back.
    for (size_t i = first; i < now.size() && alike; ++i) alike = now[i].target != from;
    if (!alike) continue;
    found[count++] = {x.texture, from};
  }
  return count;
}

namespace {

// Marks the tiles where `was` and `is` (two pictures of `w` texels a row) differ within `r`.
void MarkDifferences(const uint8_t* was, const uint8_t* is, int32_t w, const Rect& r, FrameTiles* differ) {
  constexpr int32_t kTile = FrameTiles::kFinest;
  const size_t rowBytes = size_t(w) * 4;
  const size_t spanBytes = size_t(r.right - r.left) * 4;
  for (int32_t y = r.top; y < r.bottom; ++y) {
    const size_t from = size_t(y) * rowBytes + size_t(r.left) * 4;
    // Most rows hold no change: one compare a row, the tiles only of those that differ, and of
    // those only the ones no row above in the tile marked.
    if (std::memcmp(was + from, is + from, spanBytes) == 0) continue;
    for (int32_t x = r.left; x < r.right;) {
      const int32_t end = std::min((x / kTile + 1) * kTile, r.right);
      const size_t at = size_t(y) * rowBytes + size_t(x) * 4;
      if (!differ->Marked(x, y) && std::memcmp(was + at, is + at, size_t(end - x) * 4) != 0)
        differ->Mark({x, y, x + 1, y + 1});
      x = end;
    }
  }
}

}  // namespace

void Damage::Refine(DeviceContext* c, Compared& compare) {
  compare.done = true;
  LookMemo::Picture& picture = *compare.picture;
  Texture2D* read = compare.read;
  const int32_t w = int32_t(read->desc.width), h = int32_t(read->desc.height);
  const Rect whole = WholeOf(read);
  const size_t bytes = size_t(w) * size_t(h) * 4;
  FrameTiles differ;
  differ.Reset(uint32_t(w), uint32_t(h));
  // Where the picture is what `read` held as the run started and no debt draws the rest of it, it
  // can differ only where the run wrote it: read back and compared there alone.
  const bool kept = compare.kept && picture.texels.size() == bytes;
  if (kept && compare.startWrites == picture.writes && !DebtOn(c, read) &&
      4 * compare.written.Texels() < 3 * TexelsOf(whole)) {
    const TexelRegion& written = compare.written;
    ReadBackTexelsWithin(c, read, written.rects, written.count, &memo_->scratch);
    for (uint32_t i = 0; i < written.count; ++i) {
      const Rect r = Meet(written.rects[i], whole);
      if (Empty(r)) continue;
      MarkDifferences(picture.texels.data(), memo_->scratch.data(), w, r, &differ);
      for (int32_t y = r.top; y < r.bottom; ++y) {
        const size_t at = (size_t(y) * size_t(w) + size_t(r.left)) * 4;
        std::memcpy(picture.texels.data() + at, memo_->scratch.data() + at, size_t(r.right - r.left) * 4);
      }
    }
  } else {
    ReadBackTexels(c, read, &memo_->scratch);
    std::swap(picture.texels, memo_->scratch);
    if (kept) MarkDifferences(memo_->scratch.data(), picture.texels.data(), w, whole, &differ);
  }
  picture.of = read;
  picture.serial = read->serial;
  picture.writes = read->writes;
  if (!kept || !calls_) return;
  std::vector<Rect> changed;
  differ.Into(&changed);
  // Where each of the target's calls shows what changed.
  std::vector<Rect> shown;
  for (const Call& call : *calls_) {
    // The others (a clear) draw the same as the last frame's.
    if (call.target != compare.target || call.readCount == 0 || call.reads[0] != read) continue;
    for (const Rect& r : changed) {
      shown.push_back(call.kind == Call::Kind::Copy ? CopiedArea(call, r)
                                                    : ShownArea(call, captured_ + call.start, r, read, clipControl_));
    }
  }
  Area& area = AreaOf(compare.target);
  std::vector<Rect> runs;
  RunsOf(compare.target, shown, &runs);
  uint64_t texels = 0;
  for (const Rect& r : runs) texels += TexelsOf(r);
  if (texels >= area.region.Texels()) return;
  area.runs = std::move(runs);
  area.inRuns = true;
}

}  // namespace host::gpu::damage
