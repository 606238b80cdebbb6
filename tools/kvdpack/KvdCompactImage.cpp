// The compact encoder mirrors the decoder's state exactly: the current pixel starts at
// (0, 0, 0, 255), the 64-slot index starts clear and is updated only by the difference and
// literal ops, so every op it picks decodes back to the same pixel.
#include "tools/kvdpack/KvdCompactImage.h"

#include <bzlib.h>

#include <cstring>

namespace kvd {

namespace {

// Runs up to 32 fit in one byte. The two-byte form has 13 bits counting from 33, so it ends at 33
// + 8191 = 8224.
constexpr int kMaxShortRun = 32, kMaxLongRun = 8224;

struct Pixel {
  uint8_t c[4];
  bool operator==(const Pixel& o) const { return std::memcmp(c, o.c, 4) == 0; }
};

// Folds the four channels into 0..63: (10, 20, 30, 255) gives 255, and its low six bits are 63.
uint32_t Slot(const Pixel& p) { return (p.c[0] ^ p.c[1] ^ p.c[2] ^ p.c[3]) & 63; }

// `run` must be 1..kMaxLongRun. A run of 300 stores 300 - 33 = 267, as the bytes 0x61 0x0B.
void PutRun(std::vector<uint8_t>& out, int run) {
  if (run <= kMaxShortRun) {
    out.push_back(uint8_t(0x40 | (run - 1)));
  } else {
    const int n = run - 33;
    out.push_back(uint8_t(0x60 | (n >> 8)));
    out.push_back(uint8_t(n & 0xFF));
  }
}

bool Within(int v, int low, int high) { return v >= low && v <= high; }

// Tries the forms from shortest to longest. The one-byte and two-byte forms have no room for
// alpha, so they need it unchanged.
void PutChange(std::vector<uint8_t>& out, const Pixel& from, const Pixel& to) {
  int d[4];
  // Differences wrap at 256, so going from 255 to 1 counts as +2 and can still use a short form.
  for (int c = 0; c < 4; ++c) d[c] = int8_t(uint8_t(to.c[c] - from.c[c]));
  if (d[3] == 0 && Within(d[0], -2, 1) && Within(d[1], -2, 1) && Within(d[2], -2, 1)) {
    // Negative differences are kept as their low bits: (1, -1, 0) gives 0x80 | 1 << 4 | 3 << 2 =
    // 0x9C.
    out.push_back(uint8_t(0x80 | (d[0] & 3) << 4 | (d[1] & 3) << 2 | (d[2] & 3)));
  } else if (d[3] == 0 && Within(d[0], -16, 15) && Within(d[1], -8, 7) && Within(d[2], -8, 7)) {
    out.push_back(uint8_t(0xC0 | (d[0] & 31)));
    out.push_back(uint8_t((d[1] & 15) << 4 | (d[2] & 15)));
  } else if (Within(d[0], -16, 15) && Within(d[1], -16, 15) && Within(d[2], -16, 15) &&
             Within(d[3], -16, 15)) {
    const uint32_t v = uint32_t(d[0] & 31) << 15 | uint32_t(d[1] & 31) << 10 |
                       uint32_t(d[2] & 31) << 5 | uint32_t(d[3] & 31);
    out.push_back(uint8_t(0xE0 | v >> 16));
    out.push_back(uint8_t(v >> 8));
    out.push_back(uint8_t(v));
  } else {
    // The low four bits say which channels changed, red highest, and only those follow as plain
    // values. A change of alpha alone outside the short ranges is 0xF1 and one byte.
    uint8_t tag = 0xF0;
    for (int c = 0; c < 4; ++c)
      if (d[c] != 0) tag |= uint8_t(8 >> c);
    out.push_back(tag);
    for (int c = 0; c < 4; ++c)
      if (d[c] != 0) out.push_back(to.c[c]);
  }
}

void PutHeader(std::vector<uint8_t>& out, const char* magic, int width, int height,
               uint32_t word) {
  out.insert(out.end(), magic, magic + 4);
  out.push_back(uint8_t(width)), out.push_back(uint8_t(width >> 8));
  out.push_back(uint8_t(height)), out.push_back(uint8_t(height >> 8));
  for (int i = 0; i < 4; ++i) out.push_back(uint8_t(word >> (8 * i)));
}

}  // namespace

std::vector<uint8_t> EncodeCompactImage(const uint8_t* rgba, int width, int height) {
  std::vector<uint8_t> out;
  if (!rgba || width < 1 || height < 1 || width > 0xFFFF || height > 0xFFFF) return out;
  PutHeader(out, "fioq", width, height, 0);
  Pixel current = {{0, 0, 0, 255}};
  Pixel index[64] = {};
  const size_t count = size_t(width) * size_t(height);
  int run = 0;
  for (size_t i = 0; i < count; ++i) {
    Pixel p;
    std::memcpy(p.c, rgba + i * 4, 4);
    if (p == current) {
      // A full run is written at once, since PutRun cannot express a longer one.
      if (++run == kMaxLongRun) PutRun(out, run), run = 0;
      continue;
    }
    // The pending run repeats the old pixel, so it must go out before the op that changes it.
    if (run > 0) PutRun(out, run), run = 0;
    const uint32_t slot = Slot(p);
    // The slot may hold another pixel with the same hash, hence the full comparison.
    if (index[slot] == p) {
      out.push_back(uint8_t(slot));
    } else {
      PutChange(out, current, p);
      index[slot] = p;
    }
    current = p;
  }
  if (run > 0) PutRun(out, run);
  return out;
}

std::vector<uint8_t> EncodeCompressedCompactImage(const uint8_t* rgba, int width, int height) {
  std::vector<uint8_t> inner = EncodeCompactImage(rgba, width, height);
  if (inner.empty()) return {};
  // bzip2's documented worst case: 1% larger plus 600 bytes.
  std::vector<char> packed(inner.size() + inner.size() / 100 + 601);
  // Goes in as the room available and comes back as the length used; only that many bytes are
  // copied below.
  unsigned int packedSize = unsigned(packed.size());
  if (BZ2_bzBuffToBuffCompress(packed.data(), &packedSize, reinterpret_cast<char*>(inner.data()),
                               unsigned(inner.size()), 9, 0, 0) != BZ_OK)
    return {};
  std::vector<uint8_t> out;
  // The last header word is the length of the whole inner blob, its own 12-byte header included.
  PutHeader(out, "2zoq", width, height, uint32_t(inner.size()));
  out.insert(out.end(), packed.begin(), packed.begin() + packedSize);
  return out;
}

}  // namespace kvd
