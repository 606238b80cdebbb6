// Compact image decoding. The op stream is read through a bounded cursor: every op checks that
// its extra bytes lie inside the stream and every run that its pixels fit the image, so a
// truncated or damaged stream is refused without reading or writing outside either block.
#include "runtime/Files/Graphics_API/CompactImage.h"

#include <bzlib.h>

#include <algorithm>
#include <cstring>

#include "runtime/Platform/Console.h"
#include "runtime/Platform/MemoryManager.h"

namespace {

constexpr uint32_t kMagicFioq = 0x716F6966;  // "fioq"
constexpr uint32_t kMagic2zoq = 0x716F7A32;  // "2zoq"
constexpr uint32_t kHeaderSize = 12;
// The largest stream one pixel can need (a full literal: tag and four bytes).
constexpr uint64_t kMaxBytesPerPixel = 5;
// The most pixels one byte of the op stream can stand for (a two-byte run of 8,224).
constexpr uint64_t kMaxPixelsPerByte = 4112;

uint32_t ReadLE32(const uint8_t* p) {
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
uint32_t ReadLE16(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8; }

// Two's-complement bit fields of 2, 4 and 5 bits.
inline uint8_t S2(uint32_t v) { return uint8_t((int(v & 3) ^ 2) - 2); }
inline uint8_t S4(uint32_t v) { return uint8_t((int(v & 15) ^ 8) - 8); }
inline uint8_t S5(uint32_t v) { return uint8_t((int(v & 31) ^ 16) - 16); }

inline uint32_t Slot(const uint8_t* c) { return (c[0] ^ c[1] ^ c[2] ^ c[3]) & 63; }

// `n` pixels of the colour `p` at `out`. A short run (most are) is stored two pixels at a time.
// A long one is one set when its four bytes are one value (the clear pixels around a page's
// pictures), else its first pixels are stored and the filled part copied on past itself,
// doubling: a few block operations instead of a store a pixel (each store is checked under the
// sanitizers, and each block operation is a call that checks its ranges).
constexpr uint64_t kStoredRun = 32;
void FillRun(uint8_t* out, const uint8_t* p, uint64_t n) {
  if (n > kStoredRun && p[0] == p[1] && p[0] == p[2] && p[0] == p[3]) {
    std::memset(out, p[0], n * 4);
    return;
  }
  uint32_t pixel;
  std::memcpy(&pixel, p, 4);
  const uint64_t pair = uint64_t(pixel) << 32 | pixel;
  const uint64_t stored = std::min(n, kStoredRun);
  uint64_t done = 0;
  for (; done + 2 <= stored; done += 2) std::memcpy(out + done * 4, &pair, 8);
  if (done < stored) std::memcpy(out + done * 4, &pixel, 4);
  for (done = stored; done < n;) {
    const uint64_t step = std::min(done, n - done);
    std::memcpy(out + done * 4, out, step * 4);
    done += step;
  }
}

// Inflates a bzip2 stream of `length` bytes, at most `limit` bytes out. The block grows with
// the data actually produced, so a header that claims a large size costs nothing until the
// stream delivers it. Null when the stream is damaged, ends early or is longer than the limit.
uint8_t* Inflate(const uint8_t* stream, uint32_t length, uint32_t limit, uint32_t* produced) {
  bz_stream bz = {};
  if (BZ2_bzDecompressInit(&bz, 0, 1) != BZ_OK) return nullptr;
  uint32_t capacity = std::min<uint32_t>(limit, std::max<uint32_t>(4096, length * 4));
  auto* out = static_cast<uint8_t*>(KV_ALLOC(capacity));
  bz.next_in = const_cast<char*>(reinterpret_cast<const char*>(stream));
  bz.avail_in = length;
  int rc = BZ_OK;
  while (rc == BZ_OK) {
    if (bz.total_out_lo32 == capacity) {
      if (capacity == limit) break;
      capacity = uint32_t(std::min<uint64_t>(limit, uint64_t(capacity) * 2));
      out = static_cast<uint8_t*>(KV_REALLOC(out, capacity));
    }
    bz.next_out = reinterpret_cast<char*>(out + bz.total_out_lo32);
    bz.avail_out = capacity - bz.total_out_lo32;
    rc = BZ2_bzDecompress(&bz);
    if (rc == BZ_OK && bz.avail_in == 0 && bz.avail_out > 0) break;  // input ran out
  }
  *produced = bz.total_out_lo32;
  BZ2_bzDecompressEnd(&bz);
  if (rc != BZ_STREAM_END) {
    KV_FREE(out);
    return nullptr;
  }
  return out;
}

void Complain(const char* what) {
  if (g_DebugConsole) g_DebugConsole->Output("Compact image: %s\n", what);
}

}  // namespace

bool CompactImage_GetSize(const uint8_t* blob, uint32_t size, int* width, int* height) {
  *width = *height = -1;
  if (!blob || size < kHeaderSize) return false;
  const uint32_t magic = ReadLE32(blob);
  if (magic != kMagicFioq && magic != kMagic2zoq) return false;
  *width = int(ReadLE16(blob + 4));
  *height = int(ReadLE16(blob + 6));
  return true;
}

CompactImageRows::CompactImageRows(const uint8_t* blob, uint32_t size) {
  int outerW, outerH;
  if (!CompactImage_GetSize(blob, size, &outerW, &outerH)) return;
  const uint64_t capacity = uint64_t(outerW) * uint64_t(outerH);
  if (capacity == 0) {
    Complain("empty image");
    return;
  }
  const uint8_t* data = blob;
  uint32_t dataSize = size;
  if (ReadLE32(blob) == kMagic2zoq) {
    const uint32_t claimed = ReadLE32(blob + 8);
    if (claimed < kHeaderSize || claimed > kHeaderSize + capacity * kMaxBytesPerPixel) {
      Complain("bad decompressed size");
      return;
    }
    inflated_ = Inflate(blob + kHeaderSize, size - kHeaderSize, claimed, &dataSize);
    if (!inflated_) {
      Complain("bzip2 stream damaged");
      return;
    }
    data = inflated_;
  }
  uint64_t innerW = 0, innerH = 0;
  if (dataSize >= kHeaderSize && ReadLE32(data) == kMagicFioq) {
    innerW = ReadLE16(data + 4);
    innerH = ReadLE16(data + 6);
  }
  // No op emits more than kMaxPixelsPerByte pixels for each of its bytes, so a header that asks
  // for more than the stream can hold is refused before any pixel block is made.
  if (innerW == 0 || innerH == 0 || innerW * innerH > capacity ||
      innerW * innerH > uint64_t(dataSize - kHeaderSize) * kMaxPixelsPerByte) {
    Complain("bad inner header");
    return;
  }
  in_ = data + kHeaderSize;
  end_ = data + dataSize;
  left_ = innerW * innerH;
  width_ = int(innerW);
  height_ = int(innerH);
}

CompactImageRows::~CompactImageRows() { KV_FREE(inflated_); }

// A run may reach past the band: what is left of it opens the next one. A run past the image's
// last pixel, or a stream that ends before it, is damage.
bool CompactImageRows::Next(uint8_t* out, int rows) {
  if (width_ <= 0 || rows <= 0) return false;
  const uint64_t count = uint64_t(width_) * uint64_t(rows);
  if (count > left_) return false;
  const uint8_t* in = in_;
  uint64_t emitted = 0;
  while (emitted < count) {
    if (pending_ == 0) {
      if (in >= end_) return Damaged();
      const uint32_t t = *in++;
      uint64_t run = 1;
      if ((t & 0xC0) == 0x00) {
        std::memcpy(p_, index_[t & 63], 4);
      } else if ((t & 0xE0) == 0x40) {
        run = 1 + (t & 31);
      } else if ((t & 0xE0) == 0x60) {
        if (in >= end_) return Damaged();
        run = 33 + ((t & 31) << 8 | *in++);
      } else {
        if ((t & 0xC0) == 0x80) {
          p_[0] += S2(t >> 4);
          p_[1] += S2(t >> 2);
          p_[2] += S2(t);
        } else if ((t & 0xE0) == 0xC0) {
          if (in >= end_) return Damaged();
          const uint32_t b = *in++;
          p_[0] += S5(t);
          p_[1] += S4(b >> 4);
          p_[2] += S4(b);
        } else if ((t & 0xF0) == 0xE0) {
          if (end_ - in < 2) return Damaged();
          const uint32_t v = (t & 15) << 16 | uint32_t(in[0]) << 8 | in[1];
          in += 2;
          p_[0] += S5(v >> 15);
          p_[1] += S5(v >> 10);
          p_[2] += S5(v >> 5);
          p_[3] += S5(v);
        } else {
          for (int c = 0; c < 4; ++c) {
            if (!(t & (8 >> c))) continue;
            if (in >= end_) return Damaged();
            p_[c] = *in++;
          }
        }
        std::memcpy(index_[Slot(p_)], p_, 4);
      }
      if (run > left_ - emitted) return Damaged();
      pending_ = run;
    }
    const uint64_t here = std::min(pending_, count - emitted);
    FillRun(out + emitted * 4, p_, here);
    emitted += here;
    pending_ -= here;
  }
  in_ = in;
  left_ -= count;
  return true;
}

bool CompactImageRows::Damaged() {
  Complain("op stream truncated or overruns the image");
  width_ = height_ = -1;
  left_ = 0;
  return false;
}

uint8_t* CompactImage_Decode(const uint8_t* blob, uint32_t size, int* width, int* height) {
  *width = *height = -1;
  CompactImageRows rows(blob, size);
  if (rows.Width() <= 0) return nullptr;
  const int w = rows.Width(), h = rows.Height();
  auto* pixels = static_cast<uint8_t*>(KV_ALLOC(size_t(w) * size_t(h) * 4));
  if (!rows.Next(pixels, h)) {
    KV_FREE(pixels);
    return nullptr;
  }
  *width = w;
  *height = h;
  return pixels;
}
