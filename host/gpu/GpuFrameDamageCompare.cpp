// A target drawn again only where what it reads differs from that texture's last picture
// (GpuFrameDamageInternal.h): the view the window shows, read from a layer of lights that is
// drawn again wherever the rims of lights breathe, though most of them lie under other lights.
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

bool FindCompared(const std::vector<Call>& old, const std::vector<Call>& now,
                  const std::vector<TextureUse>& oldTextures, const std::vector<TextureUse>& textures,
                  Damage& damage, const Texture2D* layerTarget, Texture2D** target, Texture2D** read) {
  for (const TextureUse& x : textures) {
    if (!x.written || x.read || x.cleared || x.texture == layerTarget || !Writes(oldTextures, x.texture) ||
        damage.Of(x.texture).Empty())
      continue;
    Texture2D* from = nullptr;
    bool alike = true;
    for (const Call& call : now) {
      if (call.target != x.texture) continue;
      const bool maps = call.kind == Call::Kind::Copy ||
                        (call.kind == Call::Kind::Draw && call.wanted && call.texCoord && call.mode == GL_TRIANGLES);
      alike = alike && call.partner >= 0;
      for (uint32_t k = 0; alike && k < call.readCount; ++k) {
        if (!call.reads[k] || damage.Of(call.reads[k]).Empty()) continue;
        alike = k == 0 && maps && (!from || from == call.reads[k]);
        from = call.reads[k];
      }
      if (!alike) break;
    }
    // What the kept record drew there with no partner changes it too.
    for (const Call& call : old) alike = alike && !(call.target == x.texture && call.partner < 0);
    if (!alike || !from || !FourBytesATexel(from)) continue;
    if (2 * damage.Of(from).Texels() < uint64_t(from->desc.width) * from->desc.height) continue;
    *target = x.texture;
    *read = from;
    return true;
  }
  return false;
}

void Damage::Refine(DeviceContext* c) {
  compare_.done = true;
  LookMemo* memo = compare_.memo;
  Texture2D* read = compare_.read;
  ReadBackTexels(c, read, &memo->scratch);
  const bool comparable = compare_.kept && memo->picture.size() == memo->scratch.size();
  std::swap(memo->picture, memo->scratch);
  memo->pictureSerial = read->serial;
  memo->pictureWrites = read->writes;
  if (!comparable || !calls_) return;
  const int32_t w = int32_t(read->desc.width), h = int32_t(read->desc.height);
  FrameTiles differ;
  differ.Reset(uint32_t(w), uint32_t(h));
  constexpr int32_t kTile = FrameTiles::kFinest;
  const uint8_t* was = memo->scratch.data();
  const uint8_t* is = memo->picture.data();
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
    if (call.target != compare_.target || call.readCount == 0 || call.reads[0] != read) continue;
    for (const Rect& r : changed) {
      shown.push_back(call.kind == Call::Kind::Copy
                          ? r
                          : ShownArea(call, compare_.captured + call.start, r, read, compare_.clipControl));
    }
  }
  Area& area = AreaOf(compare_.target);
  std::vector<Rect> runs;
  RunsOf(compare_.target, shown, &runs);
  uint64_t texels = 0;
  for (const Rect& r : runs) texels += TexelsOf(r);
  if (texels >= area.region.Texels()) return;
  area.runs = std::move(runs);
  area.inRuns = true;
}

}  // namespace host::gpu::damage
