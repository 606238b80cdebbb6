// Carried targets settled by a frame that left them as they were (GpuCarriedTargets.h).
#include "host/gpu/GpuCarriedTargets.h"

#include <algorithm>

#include "host/gpu/GpuFrameRecord.h"
#include "host/gpu/GpuInternal.h"

namespace host::gpu {

namespace {

// Textures read back whole to tell: a screen's surfaces, not a page of a texture atlas.
constexpr uint64_t kMostTexels = 1024 * 1024;
// After a carried target changed, the runs whole that pass before it is read back again: a
// picture that keeps changing costs a read-back only now and then.
constexpr int kWaitAfterChange = 15;
constexpr size_t kMostKept = 4;

Texture2D* Carried(const FrameRecord::Touch& t) {
  if (!t.carried || !t.written) return nullptr;
  auto* texture = AsTexture(t.object);
  if (!FourBytesATexel(texture) || uint64_t(texture->desc.width) * texture->desc.height > kMostTexels) return nullptr;
  return texture;
}

CarriedTarget* Find(FrameRecorder* r, const Object* texture) {
  for (CarriedTarget& k : r->carried) {
    if (k.serial == texture->serial) return &k;
  }
  return nullptr;
}

}  // namespace

void ReadTexelsInto(Texture2D* t, const Rect* rects, uint32_t count, uint8_t* texels, size_t pitch,
                    uint32_t format) {
  const GLint w = GLint(t->desc.width), h = GLint(t->desc.height);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, t->core->readFbo);
  AttachTexture(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, t, 0);
  glReadBuffer(GL_COLOR_ATTACHMENT0);
  // The software rasteriser keeps a clear of the texture pending where this read does not see it.
  glFinish();
  glPixelStorei(GL_PACK_ROW_LENGTH, GLint(pitch / 4));
  for (uint32_t i = 0; i < count; ++i) {
    const GLint x0 = std::clamp(rects[i].left, 0, w), y0 = std::clamp(rects[i].top, 0, h);
    const GLint x1 = std::clamp(rects[i].right, x0, w), y1 = std::clamp(rects[i].bottom, y0, h);
    if (x1 > x0 && y1 > y0)
      glReadPixels(x0, y0, x1 - x0, y1 - y0, format, GL_UNSIGNED_BYTE, texels + size_t(y0) * pitch + size_t(x0) * 4);
  }
  glPixelStorei(GL_PACK_ROW_LENGTH, 0);
  AttachTexture(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, nullptr, 0);
}

void ReadBackTexelsWithin(DeviceContext* c, Texture2D* t, const Rect* rects, uint32_t count,
                          std::vector<uint8_t>* texels) {
  PaySurfaceDebts(c, t);
  texels->resize(size_t(t->desc.width) * size_t(t->desc.height) * 4);
  ReadTexelsInto(t, rects, count, texels->data(), size_t(t->desc.width) * 4, t->format.format);
}

void ReadBackTexels(DeviceContext* c, Texture2D* t, std::vector<uint8_t>* texels) {
  const Rect whole{0, 0, int32_t(t->desc.width), int32_t(t->desc.height)};
  ReadBackTexelsWithin(c, t, &whole, 1, texels);
}


void NoteCarriedBeforeRun(DeviceContext* c, const FrameRecord& f) {
  FrameRecorder* r = c->recorder;
  for (const FrameRecord::Touch& t : f.touches) {
    Texture2D* texture = Carried(t);
    if (!texture) continue;
    CarriedTarget* k = Find(r, texture);
    if (!k) {
      if (r->carried.size() == kMostKept) r->carried.erase(r->carried.begin());
      r->carried.push_back({});
      k = &r->carried.back();
      k->serial = texture->serial;
    }
    k->writesBefore = texture->writes;
  }
}

void SettleCarriedAfterRun(DeviceContext* c, const FrameRecord& f) {
  FrameRecorder* r = c->recorder;
  std::vector<uint8_t>& now = r->carriedScratch;
  for (const FrameRecord::Touch& t : f.touches) {
    Texture2D* texture = Carried(t);
    CarriedTarget* k = texture ? Find(r, texture) : nullptr;
    if (!k) continue;
    k->settled = false;
    if (k->wait > 0) {
      --k->wait;
      k->writesAfter = 0;
      continue;
    }
    if (!MakeCurrent(c->core)) return;
    ReadBackTexels(c, texture, &now);
    // What the run found is what the last read-back saw when nothing else wrote it in between.
    const bool found = k->writesAfter != 0 && k->writesAfter == k->writesBefore;
    k->settled = found && now == k->texels;
    if (found && !k->settled) k->wait = kWaitAfterChange;
    std::swap(k->texels, now);
    k->writesAfter = texture->writes;
  }
}

bool CarriedSettled(const DeviceContext* c, const Object* texture) {
  FrameRecorder* r = c ? c->recorder : nullptr;
  const CarriedTarget* k = r ? Find(r, texture) : nullptr;
  return k && k->settled && k->writesAfter == texture->writes;
}

void KeepCarriedSettled(DeviceContext* c, const Object* texture) {
  CarriedTarget* k = c->recorder ? Find(c->recorder, texture) : nullptr;
  if (k && k->settled) k->writesAfter = texture->writes;
}

void UnsettleCarried(DeviceContext* c, const Object* texture) {
  if (CarriedTarget* k = c->recorder ? Find(c->recorder, texture) : nullptr) k->settled = false;
}

}  // namespace host::gpu
