// Moving data: uploads to textures and buffers, mapping, read-back into staging textures,
// multisample resolves and copies from texture to target.
#include <algorithm>
#include <cstring>
#include <vector>

#include "host/gpu/GpuContext.h"
#include "host/gpu/GpuFrameRecord.h"
#include "host/gpu/GpuInternal.h"
#include "host/gpu/GpuRenderThread.h"
#include "host/gpu/GpuStretchCopy.h"

namespace host::gpu {

namespace {

uint32_t LevelSize(uint32_t size, uint32_t level) { return std::max(1u, size >> level); }

// The box clipped to a level; false when nothing of it remains.
bool ClipBox(const Box* box, uint32_t width, uint32_t height, Box* out) {
  Box b = box ? *box : Box{0, 0, 0, width, height, 1};
  b.right = std::min(b.right, width);
  b.bottom = std::min(b.bottom, height);
  if (b.left >= b.right || b.top >= b.bottom) return false;
  *out = b;
  return true;
}

void UploadRows(const Texture2D* t, uint32_t level, const Box& b, const uint8_t* data,
                uint32_t rowPitch) {
  const FormatInfo& f = t->format;
  GLsizei w = static_cast<GLsizei>(b.right - b.left), h = static_cast<GLsizei>(b.bottom - b.top);
  if (f.blockBytes) {
    uint32_t packedPitch = RowPitchOf(f, static_cast<uint32_t>(w));
    uint32_t blockRows = (static_cast<uint32_t>(h) + 3) / 4;
    std::vector<uint8_t> packed;
    if (rowPitch != packedPitch) {
      packed.resize(static_cast<size_t>(packedPitch) * blockRows);
      for (uint32_t r = 0; r < blockRows; ++r)
        std::memcpy(packed.data() + r * packedPitch, data + static_cast<size_t>(r) * rowPitch,
                    packedPitch);
      data = packed.data();
    }
    glCompressedTexSubImage2D(GL_TEXTURE_2D, static_cast<GLint>(level), static_cast<GLint>(b.left),
                              static_cast<GLint>(b.top), w, h, f.internalFormat,
                              static_cast<GLsizei>(packedPitch * blockRows), data);
    return;
  }
  // Rows that are not whole pixels apart are packed first.
  std::vector<uint8_t> packed;
  if (rowPitch % f.bytesPerPixel != 0) {
    uint32_t packedPitch = static_cast<uint32_t>(w) * f.bytesPerPixel;
    packed.resize(static_cast<size_t>(packedPitch) * static_cast<size_t>(h));
    for (GLsizei r = 0; r < h; ++r)
      std::memcpy(packed.data() + static_cast<size_t>(r) * packedPitch,
                  data + static_cast<size_t>(r) * rowPitch, packedPitch);
    data = packed.data();
    rowPitch = packedPitch;
  }
  glPixelStorei(GL_UNPACK_ROW_LENGTH, static_cast<GLint>(rowPitch / f.bytesPerPixel));
  glTexSubImage2D(GL_TEXTURE_2D, static_cast<GLint>(level), static_cast<GLint>(b.left),
                  static_cast<GLint>(b.top), w, h, f.format, f.type, data);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
}

// Writes `source` onto `dest` of its size within each rectangle, like a clear neither clipped nor
// masked; the context's own blend and rasteriser state reach OpenGL again after.
void BlitRects(DeviceContext* context, Texture2D* dest, Texture2D* source, const Rect* rects, uint32_t count) {
  DeviceCore* core = context->core;
  glBindFramebuffer(GL_READ_FRAMEBUFFER, core->readFbo);
  AttachTexture(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, source, 0);
  glReadBuffer(GL_COLOR_ATTACHMENT0);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, core->clearFbo);
  context->drawFboBound = false;
  AttachTexture(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, dest, 0);
  GLenum buffer = GL_COLOR_ATTACHMENT0;
  glDrawBuffers(1, &buffer);
  // Each rectangle copied unscissored: a copy of texels as they are, which the rasteriser can do
  // row by row instead of through its blit's pixel shading.
  glDisable(GL_SCISSOR_TEST);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  const GLint w = GLint(source->desc.width), h = GLint(source->desc.height);
  for (uint32_t i = 0; i < count; ++i) {
    const Rect& r = rects[i];
    const GLint x0 = std::clamp(r.left, 0, w), y0 = std::clamp(r.top, 0, h);
    const GLint x1 = std::clamp(r.right, x0, w), y1 = std::clamp(r.bottom, y0, h);
    NoteTextureWrite(dest, {x0, y0, x1, y1});
    if (x1 > x0 && y1 > y0) glBlitFramebuffer(x0, y0, x1, y1, x0, y0, x1, y1, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  }
  AttachTexture(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, nullptr, 0);
  AttachTexture(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, nullptr, 0);
  ApplyBlendAndRaster(context);
}

// All of `source` onto `dest`, within a frame's clip only its rectangle.
void BlitWhole(DeviceContext* context, Texture2D* dest, Texture2D* source) {
  const Rect whole{0, 0, int32_t(source->desc.width), int32_t(source->desc.height)};
  BlitRects(context, dest, source, context->clipOn ? &context->clip : &whole, 1);
}

// Of one size and unflipped, the rasteriser copies the rows as they are.
bool Copies(const Texture2D* dest, const Texture2D* source) {
  return dest && source && dest->target == GL_TEXTURE_2D && source->target == GL_TEXTURE_2D &&
         dest->desc.sampleCount <= 1 && source->desc.sampleCount <= 1 && !source->format.depthStencil &&
         !dest->format.depthStencil && dest->desc.width == source->desc.width &&
         dest->desc.height == source->desc.height;
}

}  // namespace

void UpdateSubresource(DeviceContext* context, Texture2D* texture, uint32_t level, const Box* box,
                       const void* data, uint32_t rowPitch) {
  SettleRenderThread();
  if (!texture || !data || level >= texture->desc.mipLevels) return;
  Box b;
  uint32_t w = LevelSize(texture->desc.width, level), h = LevelSize(texture->desc.height, level);
  if (!ClipBox(box, w, h, &b)) return;
  const uint8_t* bytes = static_cast<const uint8_t*>(data);
  if (texture->staging) {
    uint32_t pitch = RowPitchOf(texture->format, texture->desc.width);
    uint32_t rowBytes = (b.right - b.left) * texture->format.bytesPerPixel;
    for (uint32_t r = b.top; r < b.bottom; ++r)
      std::memcpy(texture->staging + static_cast<size_t>(r) * pitch +
                      b.left * texture->format.bytesPerPixel,
                  bytes + static_cast<size_t>(r - b.top) * rowPitch, rowBytes);
    return;
  }
  if (texture->target != GL_TEXTURE_2D || !MakeCurrent(context->core)) return;
  // Recorded and waiting drawing that never touched the texture runs the same after the upload
  // (what is recorded later reads the new texels, as it would have run): it goes on recording.
  // A surface drawn only where it was read, or one whose calls read this texture, is drawn whole
  // before the texels change.
  if (DebtsTouch(context, texture)) PaySurfaceDebts(context, nullptr);
  if (RecordsTouch(context, texture)) StopFrameRecord(context, WaitingRun::Upload);
  ++texture->writes;
  MakeOwedStorage(texture);
  glActiveTexture(kUploadUnit);
  glBindTexture(GL_TEXTURE_2D, texture->name);
  UploadRows(texture, level, b, bytes, rowPitch);
  glBindTexture(GL_TEXTURE_2D, 0);
}

void UpdateSubresource(DeviceContext* context, Buffer* buffer, const Box* box, const void* data) {
  SettleRenderThread();
  if (!buffer || !data) return;
  uint32_t begin = box ? box->left : 0;
  uint32_t end = box ? std::min(box->right, buffer->desc.byteWidth) : buffer->desc.byteWidth;
  if (begin >= end) return;
  if (buffer->desc.usage == Usage::Dynamic) {
    std::memcpy(buffer->shadow.data() + begin, data, end - begin);
    ++buffer->writes;
    return;
  }
  // A record running again writes what the calls wrote before: the contents stay the newest.
  if (buffer->KeepsContents() && !IsReplaying(context)) std::memcpy(buffer->shadow.data() + begin, data, end - begin);
  if (RecordBufferUpdate(context, buffer, begin, end, data)) return;
  if (!MakeCurrent(context->core)) return;
  ++buffer->writes;
  glBindBuffer(GL_COPY_WRITE_BUFFER, buffer->name);
  glBufferSubData(GL_COPY_WRITE_BUFFER, begin, end - begin, data);
  glBindBuffer(GL_COPY_WRITE_BUFFER, 0);
}

HRESULT Map(DeviceContext*, Texture2D* texture, MapType type, MappedSubresource* mapped) {
  SettleRenderThread();
  if (!texture || !texture->staging || !mapped) return E_INVALIDARG;
  bool wantsRead = type == MapType::Read || type == MapType::ReadWrite;
  bool wantsWrite = type == MapType::Write || type == MapType::ReadWrite;
  if ((wantsRead && !(texture->desc.cpuAccessFlags & kCpuAccessRead)) ||
      (wantsWrite && !(texture->desc.cpuAccessFlags & kCpuAccessWrite)) ||
      (!wantsRead && !wantsWrite))
    return E_INVALIDARG;
  mapped->data = texture->staging;
  mapped->rowPitch = RowPitchOf(texture->format, texture->desc.width);
  mapped->depthPitch = mapped->rowPitch * texture->desc.height;
  return S_OK;
}

void Unmap(DeviceContext*, Texture2D*) {}

// A dynamic buffer maps its CPU memory: a draw takes the vertices it reads from there as it
// runs, so writing over what an earlier draw read (after a discard) changes no earlier draw.
HRESULT Map(DeviceContext* context, Buffer* buffer, MapType type, MappedSubresource* mapped) {
  SettleRenderThread();
  if (!buffer || !mapped || buffer->mapped || buffer->desc.usage != Usage::Dynamic ||
      (type != MapType::WriteDiscard && type != MapType::WriteNoOverwrite))
    return E_INVALIDARG;
  // Only CPU memory is mapped: the context need not be current (nor taken from the render thread).
  if (ContextLost(context->core)) return DXGI_ERROR_DEVICE_REMOVED;
  buffer->mapped = true;
  ++buffer->writes;
  mapped->data = buffer->shadow.data();
  mapped->rowPitch = buffer->desc.byteWidth;
  mapped->depthPitch = buffer->desc.byteWidth;
  return S_OK;
}

void Unmap(DeviceContext*, Buffer* buffer) {
  SettleRenderThread();
  if (buffer) buffer->mapped = false;
}

void CopySubresourceRegion(DeviceContext* context, Texture2D* dest, uint32_t destLevel, uint32_t x,
                           uint32_t y, Texture2D* source, uint32_t sourceLevel, const Box* box) {
  SettleRenderThread();
  // Only read-back into a staging texture of the same format is offered.
  if (!dest || !source || !dest->staging || source->staging || destLevel != 0 ||
      sourceLevel >= source->desc.mipLevels || source->desc.sampleCount > 1 ||
      dest->format.internalFormat != source->format.internalFormat || source->format.depthStencil)
    return;
  Box b;
  if (!ClipBox(box, LevelSize(source->desc.width, sourceLevel),
               LevelSize(source->desc.height, sourceLevel), &b))
    return;
  if (x >= dest->desc.width || y >= dest->desc.height) return;
  b.right = std::min(b.right, b.left + (dest->desc.width - x));
  b.bottom = std::min(b.bottom, b.top + (dest->desc.height - y));
  if (!MakeCurrent(context->core)) return;
  StopFrameRecord(context, WaitingRun::ReadBack);
  PaySurfaceDebts(context, source);
  const FormatInfo& f = dest->format;
  glBindFramebuffer(GL_READ_FRAMEBUFFER, context->core->readFbo);
  AttachTexture(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, source, sourceLevel);
  glReadBuffer(GL_COLOR_ATTACHMENT0);
  glPixelStorei(GL_PACK_ROW_LENGTH, static_cast<GLint>(dest->desc.width));
  uint8_t* target =
      dest->staging + (static_cast<size_t>(y) * dest->desc.width + x) * f.bytesPerPixel;
  glReadPixels(static_cast<GLint>(b.left), static_cast<GLint>(b.top),
               static_cast<GLsizei>(b.right - b.left), static_cast<GLsizei>(b.bottom - b.top),
               f.format, f.type, target);
  glPixelStorei(GL_PACK_ROW_LENGTH, 0);
  AttachTexture(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, nullptr, 0);
}

void ResolveSubresource(DeviceContext* context, Texture2D* dest, Texture2D* source,
                        DXGI_FORMAT format) {
  SettleRenderThread();
  if (!dest || !source || source->desc.sampleCount <= 1 || dest->desc.sampleCount != 1 ||
      dest->target != GL_TEXTURE_2D || dest->desc.width != source->desc.width ||
      dest->desc.height != source->desc.height || dest->desc.format != format ||
      !MakeCurrent(context->core))
    return;
  StopFrameRecord(context, WaitingRun::ReadBack);
  PaySurfaceDebts(context, source);
  BlitWhole(context, dest, source);
}

void CopyWholeTexture(DeviceContext* context, Texture2D* dest, Texture2D* source) {
  SettleRenderThread();
  if (!Copies(dest, source) || RecordCopy(context, dest, source) || !MakeCurrent(context->core)) return;
  if (!IsReplaying(context)) PaySurfaceDebts(context, source);
  BlitWhole(context, dest, source);
}

bool CopyTextureStretched(DeviceContext* context, Texture2D* dest, Texture2D* source) {
  SettleRenderThread();
  if (Copies(dest, source)) {
    CopyWholeTexture(context, dest, source);
    return true;
  }
  if (!Stretches(dest, source)) return false;
  if (RecordCopy(context, dest, source) || !MakeCurrent(context->core)) return true;
  if (!IsReplaying(context)) PaySurfaceDebts(context, source);
  const Rect whole{0, 0, int32_t(dest->desc.width), int32_t(dest->desc.height)};
  StretchWithin(context, dest, source, context->clipOn ? context->clip : whole);
  return true;
}

void CopyTextureWithin(DeviceContext* context, Texture2D* dest, Texture2D* source, const Rect* rects,
                       uint32_t count) {
  SettleRenderThread();
  if (!Copies(dest, source) || count == 0 || !MakeCurrent(context->core)) return;
  BlitRects(context, dest, source, rects, count);
}

}  // namespace host::gpu
