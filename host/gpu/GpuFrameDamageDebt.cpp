// Surfaces a look draws only where the frame reads them, and the debts it finds standing
// (GpuSurfaceDebt.h, GpuFrameDamageInternal.h).
#include <algorithm>

#include "host/gpu/GpuFrameDamageInternal.h"
#include "host/gpu/GpuInternal.h"
#include "host/gpu/GpuSurfaceDebt.h"

namespace host::gpu::damage {

namespace {

bool ReadsAt(const Call& call, const Texture2D* t) {
  return std::find(call.reads, call.reads + call.readCount, t) != call.reads + call.readCount;
}

uint64_t Area(const Texture2D* t) { return uint64_t(t->desc.width) * t->desc.height; }

// The first of the calls that write or read `t`, if any.
const Call* FirstOn(const std::vector<Call>& calls, const Texture2D* t) {
  for (const Call& call : calls) {
    if (call.target == t || ReadsAt(call, t)) return &call;
  }
  return nullptr;
}

}  // namespace

void SettleDebts(DeviceContext* c, const std::vector<Call>& now, Damage& damage) {
  FrameRecorder* r = c->recorder;
  for (size_t i = r->debts.size(); i-- > 0;) {
    Texture2D* t = r->debts[i].target;
    const Call* first = FirstOn(now, t);
    if (!first) continue;
    const bool writes = std::any_of(now.begin(), now.end(), [&](const Call& call) { return call.target == t; });
    if (writes) {
      // Cleared first and drawn again whole: written anew.
      if (first->kind == Call::Kind::Clear && first->target == t && damage.Of(t).Texels() == Area(t)) {
        DropSurfaceDebt(c, t);
      } else {
        PaySurfaceDebts(c, t);
      }
      continue;
    }
    const std::vector<uint64_t>& readers = r->debts[i].readers;
    const bool same = std::all_of(now.begin(), now.end(), [&](const Call& call) {
      return !ReadsAt(call, t) || std::find(readers.begin(), readers.end(), call.hash) != readers.end();
    });
    if (!same) PaySurfaceDebts(c, t);
  }
}

void DrawOnlyWhereRead(const std::vector<Call>& now, const std::vector<TextureUse>& textures, Damage& damage,
                       const float* captured, bool clipControl, const std::vector<const Texture2D*>& besides,
                       std::vector<Owed>* owed) {
  owed->clear();
  for (const TextureUse& x : textures) {
    Texture2D* t = x.texture;
    if (!x.written || !x.read || x.cleared || (t->desc.bindFlags & kBindRenderTarget) == 0 || t->desc.mipLevels != 1 ||
        std::find(besides.begin(), besides.end(), t) != besides.end() || damage.Of(t).Texels() != Area(t))
      continue;
    const Call* first = FirstOn(now, t);
    if (!first || first->kind != Call::Kind::Clear || first->target != t) continue;
    Owed o{t, {}, {}};
    Rect read = kNoRect;
    bool fits = true;
    for (const Call& call : now) {
      if (call.target == t) {
        // Drawn again later from its record alone, from textures only uploads change.
        fits = fits && call.replayable;
        for (uint32_t k = 0; k < call.readCount && fits; ++k) {
          Texture2D* s = call.reads[k];
          if (!s) continue;
          fits = s != t && (s->desc.bindFlags & kBindRenderTarget) == 0;
          if (std::find(o.sources.begin(), o.sources.end(), s) == o.sources.end()) o.sources.push_back(s);
        }
      } else if (ReadsAt(call, t)) {
        // Read by draws that sample it at their first stage alone, their outputs captured.
        fits = fits && call.kind == Call::Kind::Draw && call.reads[0] == t && call.wanted && call.captured > 0 &&
               std::count(call.reads, call.reads + call.readCount, t) == 1;
        if (!fits) break;
        read = Join(read, SampledArea(call, captured + call.start, t, clipControl));
        o.readers.push_back(call.hash);
        // Read over most of it: little to save.
        const uint64_t texels = Empty(read) ? 0 : uint64_t(read.right - read.left) * uint64_t(read.bottom - read.top);
        fits = 4 * texels < 3 * Area(t);
      }
      if (!fits) break;
    }
    if (!fits || o.readers.empty()) continue;
    TexelRegion& area = damage.Of(t);
    area = {};
    if (!Empty(read)) area.Add(read);
    owed->push_back(std::move(o));
  }
}

}  // namespace host::gpu::damage
