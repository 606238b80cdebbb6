// A writer of tiny TrueType font files: the seven tables FreeType needs (head, hhea, maxp, cmap,
// hmtx, loca, glyf), glyph 0 empty, a space and square glyphs for a run of characters. The line
// metrics are the caller's, so a font whose sizes make no sense can be written as easily as a
// good one.
#pragma once
#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace truetype_test {

struct Metrics {
  int16_t unitsPerEm = 1000;
  int16_t ascender = 800;
  int16_t descender = -200;
  int16_t lineGap = 0;
  uint16_t advanceWidthMax = 600;
  uint16_t advance = 600;  // every glyph's
};

class Tables {
 public:
  void U16(std::vector<uint8_t>& t, uint32_t v) {
    t.push_back(uint8_t(v >> 8));
    t.push_back(uint8_t(v));
  }
  void U32(std::vector<uint8_t>& t, uint32_t v) {
    U16(t, v >> 16);
    U16(t, v & 0xFFFF);
  }
  std::vector<uint8_t>& operator[](const char* tag) { return tables_[tag]; }

  // The offset table, the table records (by tag) and the tables at 4-byte steps.
  std::vector<uint8_t> File() {
    std::vector<uint8_t> out;
    const uint32_t count = uint32_t(tables_.size());
    U32(out, 0x00010000);
    U16(out, count);
    uint32_t power = 1, log = 0;
    while (power * 2 <= count) power *= 2, ++log;
    U16(out, power * 16);
    U16(out, log);
    U16(out, count * 16 - power * 16);
    uint32_t at = 12 + 16 * count;
    for (auto& [tag, body] : tables_) {
      out.insert(out.end(), tag.begin(), tag.end());
      U32(out, 0);  // checksums are not checked by the reader
      U32(out, at);
      U32(out, uint32_t(body.size()));
      at += (uint32_t(body.size()) + 3) & ~3u;
    }
    for (auto& [tag, body] : tables_) {
      out.insert(out.end(), body.begin(), body.end());
      out.resize((out.size() + 3) & ~size_t(3));
    }
    return out;
  }

 private:
  std::map<std::string, std::vector<uint8_t>> tables_;
};

// A font mapping ' ' to an empty glyph and `first` .. `last` to squares.
inline std::vector<uint8_t> Font(const Metrics& m = {}, uint16_t first = 'A', uint16_t last = 'Z') {
  Tables t;
  const uint32_t squares = uint32_t(last - first + 1);
  const uint32_t glyphs = 2 + squares;
  std::vector<uint8_t>& head = t["head"];
  t.U32(head, 0x00010000), t.U32(head, 0x00010000), t.U32(head, 0), t.U32(head, 0x5F0F3CF5);
  t.U16(head, 0x000B), t.U16(head, uint16_t(m.unitsPerEm));
  for (int i = 0; i < 4; ++i) t.U32(head, 0);  // created, modified
  t.U16(head, 0), t.U16(head, 0), t.U16(head, 500), t.U16(head, 500);
  t.U16(head, 0), t.U16(head, 8), t.U16(head, 2), t.U16(head, 0), t.U16(head, 0);  // short loca
  std::vector<uint8_t>& hhea = t["hhea"];
  t.U32(hhea, 0x00010000);
  t.U16(hhea, uint16_t(m.ascender)), t.U16(hhea, uint16_t(m.descender)), t.U16(hhea, uint16_t(m.lineGap));
  t.U16(hhea, m.advanceWidthMax), t.U16(hhea, 0), t.U16(hhea, 0), t.U16(hhea, 500);
  t.U16(hhea, 1), t.U16(hhea, 0), t.U16(hhea, 0);
  for (int i = 0; i < 4; ++i) t.U16(hhea, 0);
  t.U16(hhea, 0), t.U16(hhea, glyphs);
  std::vector<uint8_t>& maxp = t["maxp"];
  t.U32(maxp, 0x00010000), t.U16(maxp, glyphs), t.U16(maxp, 4), t.U16(maxp, 1);
  t.U16(maxp, 0), t.U16(maxp, 0), t.U16(maxp, 2);
  for (int i = 0; i < 8; ++i) t.U16(maxp, 0);
  std::vector<uint8_t>& hmtx = t["hmtx"];
  for (uint32_t g = 0; g < glyphs; ++g) t.U16(hmtx, m.advance), t.U16(hmtx, 0);
  // cmap: one format 4 subtable (Windows, Unicode BMP) of three segments, the last the end mark.
  std::vector<uint8_t>& cmap = t["cmap"];
  t.U16(cmap, 0), t.U16(cmap, 1), t.U16(cmap, 3), t.U16(cmap, 1), t.U32(cmap, 12);
  const uint16_t ends[3] = {' ', last, 0xFFFF}, starts[3] = {' ', first, 0xFFFF};
  const uint16_t deltas[3] = {uint16_t(1 - ' '), uint16_t(2 - first), 1};
  t.U16(cmap, 4), t.U16(cmap, 16 + 8 * 3), t.U16(cmap, 0);
  t.U16(cmap, 6), t.U16(cmap, 4), t.U16(cmap, 1), t.U16(cmap, 2);
  for (uint16_t v : ends) t.U16(cmap, v);
  t.U16(cmap, 0);
  for (uint16_t v : starts) t.U16(cmap, v);
  for (uint16_t v : deltas) t.U16(cmap, v);
  for (int i = 0; i < 3; ++i) t.U16(cmap, 0);
  // glyf: a 400-unit square per character (one contour of four on-curve points).
  std::vector<uint8_t>& glyf = t["glyf"];
  std::vector<uint8_t>& loca = t["loca"];
  t.U16(loca, 0), t.U16(loca, 0), t.U16(loca, 0);  // glyph 0 and the space are empty
  for (uint32_t g = 0; g < squares; ++g) {
    t.U16(glyf, 1), t.U16(glyf, 50), t.U16(glyf, 0), t.U16(glyf, 450), t.U16(glyf, 400);
    t.U16(glyf, 3), t.U16(glyf, 0);
    for (int i = 0; i < 4; ++i) glyf.push_back(0x01);
    for (int16_t dx : {50, 400, 0, -400}) t.U16(glyf, uint16_t(dx));
    for (int16_t dy : {0, 0, 400, 0}) t.U16(glyf, uint16_t(dy));
    t.U16(loca, uint32_t(glyf.size() / 2));
  }
  return t.File();
}

}  // namespace truetype_test
