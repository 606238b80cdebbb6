// A texture stretched whole over a target by the processor (GpuStretchCopy.h).
#include "host/gpu/GpuStretchCopy.h"

#include <algorithm>
#include <cstring>

#include "host/gpu/GpuInternal.h"

namespace host::gpu {

namespace {

// Where each pixel of [begin, end) reads, of a stretch of `from` over `to`.
void TexelsRead(uint32_t begin, uint32_t end, uint32_t from, uint32_t to, std::vector<uint32_t>* out) {
  out->resize(end - begin);
  for (uint32_t at = begin; at < end; ++at) (*out)[at - begin] = StretchedTexel(at, from, to);
}

// StretchIsExact, worked out.
bool TellStretchIsExact(uint32_t from, uint32_t to) {
  // Pixel p's centre lies at (2p + 1) * from / (2 * to) texels: its distance to the nearest edge
  // is r / (2 * to) of a texel, r the remainder of (2p + 1) * from by 2 * to (or 2 * to less it).
  const uint64_t whole = uint64_t(2) * to;
  for (uint32_t p = 0; p < to; ++p) {
    const uint64_t r = (uint64_t(2 * p + 1) * from) % whole;
    if (64 * std::min(r, whole - r) < whole) return false;
  }
  return true;
}

}  // namespace

bool StretchIsExact(uint32_t from, uint32_t to) {
  if (from == 0 || to == 0) return false;
  // A frame asks of the same two sizes, both ways, at each copy and each rectangle drawn again.
  struct Known {
    uint32_t from = 0, to = 0;
    bool exact = false;
  };
  thread_local Known known[2];
  for (const Known& k : known) {
    if (k.from == from && k.to == to) return k.exact;
  }
  const bool exact = TellStretchIsExact(from, to);
  known[1] = known[0];
  known[0] = {from, to, exact};
  return exact;
}

bool Stretches(const Texture2D* dest, const Texture2D* source) {
  return FourBytesATexel(dest) && FourBytesATexel(source) && dest != source && source->desc.mipLevels == 1 &&
         StretchIsExact(source->desc.width, dest->desc.width) && StretchIsExact(source->desc.height, dest->desc.height);
}

void StretchWithin(DeviceContext* context, Texture2D* dest, Texture2D* source, const Rect& within) {
  DeviceCore* core = context->core;
  const uint32_t dw = dest->desc.width, dh = dest->desc.height;
  const uint32_t sw = source->desc.width, sh = source->desc.height;
  const Rect r{std::max(within.left, 0), std::max(within.top, 0), std::min(within.right, int32_t(dw)),
               std::min(within.bottom, int32_t(dh))};
  if (r.right <= r.left || r.bottom <= r.top) return;
  const uint32_t w = uint32_t(r.right - r.left), h = uint32_t(r.bottom - r.top);
  std::vector<uint32_t>& columns = core->stretchColumns;
  std::vector<uint32_t>& rows = core->stretchRows;
  TexelsRead(uint32_t(r.left), uint32_t(r.right), sw, dw, &columns);
  TexelsRead(uint32_t(r.top), uint32_t(r.bottom), sh, dh, &rows);
  // The source texels the rectangle reads, as stored (both hold four bytes a texel alike).
  const uint32_t x0 = columns.front(), y0 = rows.front();
  const uint32_t readW = columns.back() + 1 - x0, readH = rows.back() + 1 - y0;
  for (uint32_t& x : columns) x -= x0;  // from here on, within the texels read
  std::vector<uint8_t>& read = core->stretchRead;
  read.resize(size_t(readW) * readH * 4);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, core->readFbo);
  AttachTexture(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, source, 0);
  glReadBuffer(GL_COLOR_ATTACHMENT0);
  // The software rasteriser keeps a clear of the texture pending where a read does not see it.
  glFinish();
  glPixelStorei(GL_PACK_ROW_LENGTH, 0);
  glReadPixels(GLint(x0), GLint(y0), GLsizei(readW), GLsizei(readH), GL_RGBA, GL_UNSIGNED_BYTE, read.data());
  AttachTexture(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, nullptr, 0);

  std::vector<uint8_t>& written = core->stretchWritten;
  written.resize(size_t(w) * h * 4);
  const uint32_t* from = reinterpret_cast<const uint32_t*>(read.data());
  uint32_t* to = reinterpret_cast<uint32_t*>(written.data());
  for (uint32_t y = 0; y < h; ++y) {
    uint32_t* row = to + size_t(y) * w;
    // A row reading the source row the one above read is that row again.
    if (y > 0 && rows[y] == rows[y - 1]) {
      std::memcpy(row, row - w, size_t(w) * 4);
      continue;
    }
    const uint32_t* texels = from + size_t(rows[y] - y0) * readW;
    for (uint32_t x = 0; x < w; ++x) row[x] = texels[columns[x]];
  }
  MakeOwedStorage(dest);
  glActiveTexture(kUploadUnit);
  glBindTexture(GL_TEXTURE_2D, dest->name);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  glTexSubImage2D(GL_TEXTURE_2D, 0, r.left, r.top, GLsizei(w), GLsizei(h), GL_RGBA, GL_UNSIGNED_BYTE, written.data());
  glBindTexture(GL_TEXTURE_2D, 0);
  NoteTextureWrite(dest, r);
}

}  // namespace host::gpu
