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

namespace host::gpu::damage {

namespace {

bool FourBytesATexel(const Texture2D* t) {
  const DXGI_FORMAT f = t->desc.format;
  return t->target == GL_TEXTURE_2D && t->desc.sampleCount <= 1 &&
         (f == DXGI_FORMAT_R8G8B8A8_UNORM || f == DXGI_FORMAT_B8G8R8A8_UNORM);
}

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

void Damage::Refine(DeviceContext* c, Compared& compare) {
  compare.done = true;
  LookMemo::Picture& picture = *compare.picture;
  Texture2D* read = compare.read;
  ReadBackTexels(c, read, &memo_->scratch);
  const bool comparable = compare.kept && picture.texels.size() == memo_->scratch.size();
  std::swap(picture.texels, memo_->scratch);
  picture.of = read;
  picture.serial = read->serial;
  picture.writes = read->writes;
  if (!comparable || !calls_) return;
  const int32_t w = int32_t(read->desc.width), h = int32_t(read->desc.height);
  FrameTiles differ;
  differ.Reset(uint32_t(w), uint32_t(h));
  constexpr int32_t kTile = FrameTiles::kFinest;
  const uint8_t* was = memo_->scratch.data();
  const uint8_t* is = picture.texels.data();
  const size_t rowBytes = size_t(w) * 4;
  for (int32_t y = 0; y < h; ++y) {
    const size_t row = size_t(y) * rowBytes;
    // Most rows hold no change: one compare a row, the tiles only of those that differ.
    if (std::memcmp(was + row, is + row, rowBytes) == 0) continue;
    for (int32_t x = 0; x < w; x += kTile) {
      const size_t bytes = size_t(std::min(kTile, w - x)) * 4;
      if (std::memcmp(was + row + size_t(x) * 4, is + row + size_t(x) * 4, bytes) != 0)
        differ.Mark({x, y, x + 1, y + 1});
    }
  }
  std::vector<Rect> changed;
  differ.Into(&changed);
  // Where each of the target's calls shows what changed.
  std::vector<Rect> shown;
  for (const Call& call : *calls_) {
    // The others (a clear) draw the same as the last frame's.
    if (call.target != compare.target || call.readCount == 0 || call.reads[0] != read) continue;
    for (const Rect& r : changed) {
      shown.push_back(call.kind == Call::Kind::Copy ? r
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
