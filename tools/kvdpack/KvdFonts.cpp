/*
 * Brings fonts from two sources to one form, a sheet of pixels plus glyph records, then packs and
 * writes them. A manifest font names either a font file or a finished PNG sheet with its glyph
 * list; the sheet is decoded while parsing, whereas a font file is rendered with FreeType only
 * when the pages are packed. Packing puts each sheet on a page of its own and returns one page
 * record index per font slot. The writer takes those indices with the fonts, so slots must keep
 * their order throughout.
 */
#include "tools/kvdpack/KvdFonts.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <png.h>

#include <algorithm>
#include <cstring>
#include <filesystem>

#include "tools/kvdpack/KvdCompactImage.h"
#include "tools/kvdpack/KvdManifestReading.h"
#include "tools/kvdpack/KvdSprites.h"

namespace kvd {

namespace {

namespace fs = std::filesystem;

// The width is fixed; the height follows from the number of lines the glyphs fill.
constexpr int kPageWidth = 512;
constexpr int kGap = 4;  // glyph quads sample a texel and a half around their rectangle

// Renders first..last on a sheet: one cell per glyph, as tall as the line, the bitmap placed
// below the ascender; records per the run-time formulas (advance and bearing rounded up).
void Render(Font* font) {
  FT_Library library = nullptr;
  FT_Face face = nullptr;
  // A failure here or below returns before the glyphs and the sheet are touched; `PackFontPages`
  // then goes by the sheet size the font already had.
  if (FT_Init_FreeType(&library) != 0) return;
  // The size is in points, as 26.6 fixed point, at 96 dpi: 12 points are passed as 768 and come
  // out 16 pixels high.
  if (FT_New_Face(library, font->file.c_str(), 0, &face) != 0 ||
      FT_Set_Char_Size(face, 0, FT_F26Dot6(font->size * 64.0f), 96, 96) != 0) {
    // This also releases a face that was opened, so the failing path needs no separate call for
    // it.
    FT_Done_FreeType(library);
    return;
  }
  FT_Select_Charmap(face, FT_ENCODING_UNICODE);
  // FreeType counts in 64ths of a pixel; adding 63 before the shift rounds up: 864 (13.5 pixels)
  // becomes 14, and 64 stays 1. The same step is used for advance, bearing and kerning below.
  const int ascender = int((face->size->metrics.ascender + 63) >> 6);
  const int lineHeight = int((face->size->metrics.height + 63) >> 6);
  struct Cell {
    std::vector<uint8_t> alpha;
    int width, rows, top;
  };
  // Runs parallel to `font->glyphs`: both get an element at the end of the same pass, so a
  // character skipped earlier is in neither.
  std::vector<Cell> cells;
  font->glyphs.clear();
  int x = kGap, y = kGap;
  // The character whose glyph a code is drawn with: its own, or the one the manifest names.
  const auto source = [font](int32_t code) {
    // The first pair for a code wins.
    for (const auto& [to, from] : font->glyphFrom) {
      if (to == code) return FT_ULong(from);
    }
    return FT_ULong(code);
  };
  for (int32_t code = font->first; code <= font->last; ++code) {
    // Characters the face lacks get no record, so the glyph list can have holes between first and
    // last.
    if (FT_Get_Char_Index(face, source(code)) == 0) continue;
    if (FT_Load_Char(face, source(code), FT_LOAD_DEFAULT) != 0) continue;
    FT_GlyphSlot g = face->glyph;
    // Copied before rendering, so the bearing used below is that of the glyph as loaded.
    const FT_Glyph_Metrics m = g->metrics;
    if (FT_Render_Glyph(g, font->antialias > 0 ? FT_RENDER_MODE_NORMAL : FT_RENDER_MODE_MONO) != 0) continue;
    // The distance field is made from the bitmap rendered just before, and the size and top are
    // read only after it.
    if (font->sdf) FT_Render_Glyph(g, FT_RENDER_MODE_SDF);
    // `top` is the number of rows from the top of the line to the bitmap: with an ascender of 14
    // and a bitmap top of 9, it is 5. It is negative for a glyph that rises above the ascender.
    Cell cell{{}, int(g->bitmap.width), int(g->bitmap.rows), ascender - g->bitmap_top};
    cell.alpha.resize(size_t(cell.width) * size_t(cell.rows));
    for (int r = 0; r < cell.rows; ++r) {
      for (int c = 0; c < cell.width; ++c) {
        // Rows are stepped by the pitch, as FreeType may pad them beyond the visible width.
        const uint8_t* line = g->bitmap.buffer + r * g->bitmap.pitch;
        // One-bit bitmaps hold eight pixels a byte, highest bit first: column 10 is byte 1, mask
        // 0x20. Set pixels become 255, so later steps see one format.
        cell.alpha[size_t(r * cell.width + c)] = g->bitmap.pixel_mode == FT_PIXEL_MODE_MONO
                                                     ? ((line[c >> 3] & (0x80 >> (c & 7))) ? 255 : 0)
                                                     : line[c];
      }
    }
    // A glyph with no ink (the space) spans its advance, so text engines that size a space by
    // its box see its width.
    const int advance = int32_t((g->advance.x + 63) >> 6);
    const int boxWidth = cell.width > 0 ? cell.width : advance;
    // At least one column, so even a glyph without ink or advance moves the pen on.
    const int w = std::max(boxWidth, 1);
    // Starts a new line when the glyph and its gap no longer fit: at x = 480 a width of 30 needs
    // 514 of 512 columns, so it moves to x = 4 on the next line.
    if (x + w + kGap > kPageWidth) {
      x = kGap;
      y += lineHeight + kGap;
    }
    FontGlyphRecord record;
    record.code = code;
    record.x = x;
    record.y = y;
    record.w = boxWidth;
    // The box has the full line height, not the bitmap's, so all glyphs share one top edge and
    // need no vertical offset.
    record.h = lineHeight;
    record.shift = advance;
    record.offset = int32_t((m.horiBearingX + 63) >> 6);
    if (FT_HAS_KERNING(face)) {
      // Kerning is kept with the second character of a pair, as a list of the characters before
      // it. Each glyph tries the whole range, so the work grows with the square of its length.
      for (int32_t previous = font->first; previous <= font->last; ++previous) {
        FT_Vector k{};
        const FT_UInt a = FT_Get_Char_Index(face, source(previous)), b = FT_Get_Char_Index(face, source(code));
        if (a != 0 && FT_Get_Kerning(face, a, b, FT_KERNING_DEFAULT, &k) == 0 && k.x != 0) {
          // A kerning of -64 is stored as -1 pixel; pairs without kerning are left out.
          record.kerning.emplace_back(previous, int32_t((k.x + 63) >> 6));
        }
      }
    }
    font->glyphs.push_back(record);
    cells.push_back(std::move(cell));
    x += w + kGap;
  }
  // Rounds the height up to a multiple of 4: 105 becomes 108.
  const int height = (y + lineHeight + kGap + 3) & ~3;
  font->sheetWidth = kPageWidth;
  font->sheetHeight = height;
  font->sheetRgba.assign(size_t(kPageWidth) * size_t(height) * 4, 0);
  // Every texel is white and transparent, and glyphs write only alpha. Black here would darken
  // glyph edges when neighbouring texels are blended.
  for (size_t i = 3; i < font->sheetRgba.size(); i += 4) {
    font->sheetRgba[i - 3] = font->sheetRgba[i - 2] = font->sheetRgba[i - 1] = 255;
  }
  for (size_t i = 0; i < cells.size(); ++i) {
    const FontGlyphRecord& r = font->glyphs[i];
    for (int row = 0; row < cells[i].rows; ++row) {
      const int py = r.y + cells[i].top + row;
      // Rows above or below the line box are dropped, so that a tall glyph does not paint over a
      // neighbouring line.
      if (py < r.y || py >= r.y + lineHeight) continue;
      for (int col = 0; col < cells[i].width; ++col) {
        font->sheetRgba[(size_t(py) * kPageWidth + size_t(r.x + col)) * 4 + 3] =
            cells[i].alpha[size_t(row * cells[i].width + col)];
      }
    }
  }
  // The face belongs to the library, so it has to go first.
  FT_Done_Face(face);
  FT_Done_FreeType(library);
}

}  // namespace

void RenderFont(Font* font) { Render(font); }

std::string FindSystemFont(const std::string& name) {
  // Takes bare file names only, so the search stays under the font folder; other names give an
  // empty result.
  if (name.empty() || name.find('/') != std::string::npos || name.find("..") != std::string::npos) return {};
  std::error_code ec;
  // With the error code, a missing or unreadable folder ends the walk instead of throwing. Names
  // must match exactly, including case, and the first match in directory order is taken.
  for (auto it = fs::recursive_directory_iterator("/usr/share/fonts", ec); !ec && it != fs::end(it); it.increment(ec)) {
    if (it->is_regular_file() && it->path().filename() == name) return it->path().string();
  }
  return {};
}

std::vector<int32_t> PackFontPages(std::vector<std::optional<Font>>* fonts, std::vector<Texture>* pages,
                                   std::vector<PageRect>* rects) {
  // An empty slot, or a font without a sheet, keeps -1, which the writer turns into a zero
  // reference.
  std::vector<int32_t> out(fonts->size(), -1);
  for (size_t i = 0; i < fonts->size(); ++i) {
    if (!(*fonts)[i]) continue;
    Font& font = *(*fonts)[i];
    // Fonts given as a sheet have no file and already carry their pixels and glyphs.
    if (!font.file.empty()) RenderFont(&font);
    if (font.sheetWidth <= 0 || font.sheetHeight <= 0) continue;
    Texture t;
    // The sizes go into 16-bit fields, here and in the page record, so a sheet's sides must stay
    // within 32767.
    t.width = int16_t(font.sheetWidth);
    t.height = int16_t(font.sheetHeight);
    t.data = EncodeCompactImage(font.sheetRgba.data(), font.sheetWidth, font.sheetHeight);
    PageRect r;
    r.sourceWidth = r.targetWidth = r.boundingWidth = int16_t(font.sheetWidth);
    r.sourceHeight = r.targetHeight = r.boundingHeight = int16_t(font.sheetHeight);
    // Taken before the push, so it is the index the new page is about to get; the record index
    // below works the same way.
    r.page = int16_t(pages->size());
    pages->push_back(std::move(t));
    out[i] = int32_t(rects->size());
    rects->push_back(r);
  }
  return out;
}

// `fontRects` must have one element per font slot, as `PackFontPages` returns it. `pageChunk` is
// the chunk holding `rectCount` page records, or negative for none.
void WriteFonts(FileWriter& f, const std::vector<std::optional<Font>>& fonts, const std::vector<int32_t>& fontRects,
                int pageChunk, uint32_t rectCount, uint32_t formatVersion) {
  std::vector<uint32_t> names, faces;
  for (const auto& font : fonts) {
    names.push_back(font ? f.Intern(font->name) : FileWriter::kNoText);
    faces.push_back(font ? f.Intern(font->face) : FileWriter::kNoText);
  }
  ChunkWriter& c = f.Chunk(f.AddChunk(Wad_Tag("FONT")));
  c.U32(uint32_t(fonts.size()));
  const uint32_t offsets = c.Size();
  c.Zeros(fonts.size() * 4);
  // From format 17 on, the size is a float and two ascender fields follow the scales; the record
  // is 8 bytes longer.
  const bool newer = formatVersion >= 17;
  for (size_t i = 0; i < fonts.size(); ++i) {
    if (!fonts[i]) continue;
    const Font& font = *fonts[i];
    c.SetLocalRef(offsets + uint32_t(i) * 4, c.Size());
    c.TextRef(names[i]);
    c.TextRef(faces[i]);
    if (newer) {
      c.Raw(&font.size, 4);
    } else {
      // Older formats hold whole sizes, so the fraction is cut off: 12.5 is written as 12.
      c.I32(int32_t(font.size));
    }
    c.U32(font.bold ? 1 : 0);
    c.U32(font.italic ? 1 : 0);
    // Three values share one word: the first character in the low 16 bits, then charset, then
    // antialias plus one. First 32, charset 1 and antialias 1 give 0x02010020.
    c.U32((uint32_t(font.first) & 0xFFFF) | (uint32_t(font.charset & 0xFF) << 16) |
          (uint32_t((font.antialias + 1) & 0xFF) << 24));
    c.U32(uint32_t(font.last));
    const uint32_t rect = uint32_t(fontRects[i]);
    // The sign is tested on the original index, and the unsigned copy is then checked against the
    // record count.
    if (pageChunk >= 0 && fontRects[i] >= 0 && rect < rectCount) {
      // Skips the count, the offset table and the earlier records: with 3 records, index 1 lies at
      // 4 + 12 + one record size.
      c.ChunkRef(pageChunk, 4 + rectCount * 4 + rect * kPageRectRecordSize);
    } else {
      c.U32(0);
    }
    c.Raw(&font.xScale, 4);
    c.Raw(&font.yScale, 4);
    if (newer) {
      c.I32(font.ascenderOffset);
      c.I32(font.ascender);
    }
    c.U32(uint32_t(font.glyphs.size()));
    const uint32_t glyphOffsets = c.Size();
    c.Zeros(font.glyphs.size() * 4);
    for (size_t g = 0; g < font.glyphs.size(); ++g) {
      const FontGlyphRecord& r = font.glyphs[g];
      c.SetLocalRef(glyphOffsets + uint32_t(g) * 4, c.Size());
      // Eight 16-bit values, the last being the number of kerning pairs that follow; a glyph with
      // two pairs takes 16 + 8 = 24 bytes.
      for (int32_t v : {r.code, r.x, r.y, r.w, r.h, r.shift, r.offset, int32_t(r.kerning.size())}) c.I16(int16_t(v));
      for (const auto& [previous, amount] : r.kerning) {
        c.I16(int16_t(previous));
        c.I16(int16_t(amount));
      }
    }
  }
}

// Reads pairs of a code and the character whose glyph draws it: [[160, 32]] draws 160 with the
// glyph of 32. A missing key gives an empty list and succeeds. Failure returns false without a
// message, which the caller supplies, and `out` may then hold the pairs read so far.
bool ParseGlyphFrom(json_object* record, std::vector<std::pair<int32_t, int32_t>>* out) {
  out->clear();
  json_object* list = nullptr;
  if (!json_object_object_get_ex(record, "glyphFrom", &list)) return true;
  if (!json_object_is_type(list, json_type_array)) return false;
  for (size_t i = 0; i < json_object_array_length(list); ++i) {
    json_object* pair = json_object_array_get_idx(list, i);
    if (!json_object_is_type(pair, json_type_array) || json_object_array_length(pair) != 2) return false;
    json_object* code = json_object_array_get_idx(pair, 0);
    json_object* from = json_object_array_get_idx(pair, 1);
    if (!json_object_is_type(code, json_type_int) || !json_object_is_type(from, json_type_int)) return false;
    out->emplace_back(json_object_get_int(code), json_object_get_int(from));
  }
  return true;
}

namespace {

struct FontReader : ManifestReader {
  std::string folder;

  // Whole numbers are accepted too; a missing key keeps the font's default.
  bool Float(json_object* e, const char* key, const std::string& at, float* out) {
    json_object* v = Get(e, key);
    if (v == nullptr) return true;
    if (!json_object_is_type(v, json_type_int) && !json_object_is_type(v, json_type_double))
      return Fail(at + "." + key, "expected a number");
    *out = float(json_object_get_double(v));
    return true;
  }

  // Beside the manifest, then (a bare name) in the system font folder.
  bool FindFile(const std::string& name, const std::string& at, std::string* path) {
    // A file beside the manifest comes first and so hides a system font of the same name.
    const fs::path near = fs::path(folder) / name;
    if (fs::is_regular_file(near)) {
      *path = near.string();
      return true;
    }
    *path = FindSystemFont(name);
    if (!path->empty()) return true;
    return Fail(at + ".file", "cannot find " + name);
  }

  bool Sheet(json_object* e, const std::string& at, Font* font) {
    json_object* sheet = Get(e, "sheet");
    if (!json_object_is_type(sheet, json_type_string)) return Fail(at + ".sheet", "expected a file name");
    std::vector<uint8_t> bytes;
    if (!ReadFile((fs::path(folder) / json_object_get_string(sheet)).string(), &bytes))
      return Fail(at + ".sheet", "cannot read the file");
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) return Fail(at + ".sheet", "not a PNG");
    // Set between the two libpng calls: the header has been read by now, and the second call
    // converts whatever the PNG holds to four bytes a pixel, which the buffer below is sized for.
    image.format = PNG_FORMAT_RGBA;
    font->sheetWidth = int32_t(image.width);
    font->sheetHeight = int32_t(image.height);
    font->sheetRgba.resize(size_t(image.width) * image.height * 4);
    if (!png_image_finish_read(&image, nullptr, font->sheetRgba.data(), 0, nullptr)) return Fail(at + ".sheet", "bad PNG");
    json_object* glyphs = Get(e, "glyphs");
    if (!json_object_is_type(glyphs, json_type_array)) return Fail(at + ".glyphs", "expected an array");
    for (size_t i = 0; i < json_object_array_length(glyphs); ++i) {
      json_object* g = json_object_array_get_idx(glyphs, i);
      if (!json_object_is_type(g, json_type_array) || json_object_array_length(g) != 7)
        return Fail(at + ".glyphs[" + std::to_string(i) + "]", "expected [code, x, y, w, h, shift, offset]");
      int32_t v[7];
      for (size_t k = 0; k < 7; ++k) v[k] = json_object_get_int(json_object_array_get_idx(g, k));
      // The seven numbers fill the record in the order of its fields; fonts given as a sheet have
      // no kerning.
      font->glyphs.push_back(FontGlyphRecord{v[0], v[1], v[2], v[3], v[4], v[5], v[6], {}});
    }
    // The manifest may list glyphs in any order; sorting makes the first and last elements the
    // ends of the code range.
    std::sort(font->glyphs.begin(), font->glyphs.end(),
              [](const FontGlyphRecord& a, const FontGlyphRecord& b) { return a.code < b.code; });
    if (!font->glyphs.empty()) {
      // Replaces "first" and "last" from the manifest, which `One` has already read; they stay
      // only if the glyph list is empty.
      font->first = font->glyphs.front().code;
      font->last = font->glyphs.back().code;
    }
    return true;
  }

  bool One(json_object* e, const std::string& at, Font* font) {
    if (!OnlyKeys(e, at, {"name", "file", "sheet", "glyphs", "size", "bold", "italic", "first", "last", "sdf", "glyphFrom"}))
      return false;
    if (!ParseGlyphFrom(e, &font->glyphFrom)) return Fail(at + ".glyphFrom", "expected [[code, from], ...]");
    json_object* name = Get(e, "name");
    if (!name || !json_object_is_type(name, json_type_string)) return Fail(at + ".name", "expected a string");
    font->name = json_object_get_string(name);
    if (!Float(e, "size", at, &font->size) || !Bool(e, "bold", at, &font->bold) ||
        !Bool(e, "italic", at, &font->italic) || !Int(e, "first", at, &font->first) ||
        !Int(e, "last", at, &font->last) || !Bool(e, "sdf", at, &font->sdf)) {
      return false;
    }
    json_object* file = Get(e, "file");
    if (file != nullptr && Get(e, "sheet") != nullptr) return Fail(at, "a font has a file or a sheet, not both");
    if (file != nullptr) {
      if (!json_object_is_type(file, json_type_string)) return Fail(at + ".file", "expected a file name");
      font->face = json_object_get_string(file);
      // Cuts the last extension only, so "a.b.ttf" gives "a.b"; a name without a dot is kept
      // whole.
      font->face = font->face.substr(0, font->face.rfind('.'));
      return FindFile(json_object_get_string(file), at, &font->file);
    }
    font->face = font->name;
    // A font with neither file nor sheet also ends up here and fails with the message for "sheet".
    return Sheet(e, at, font);
  }
};

}  // namespace

bool ParseManifestFonts(json_object* value, const std::string& folder,
                        std::optional<std::vector<std::optional<Font>>>* out, std::string* error) {
  FontReader reader{{error}, folder};
  // A record whose name is null keeps its slot empty.
  if (json_object_is_type(value, json_type_array)) {
    for (size_t i = 0; i < json_object_array_length(value); ++i) {
      json_object* e = json_object_array_get_idx(value, i);
      json_object* name = nullptr;
      // The lookup tells a name that is null from one that is missing; a missing name is left in
      // place and becomes an error in `One`.
      if (json_object_is_type(e, json_type_object) && json_object_object_get_ex(e, "name", &name) &&
          json_object_is_type(name, json_type_null)) {
        // Changes the caller's JSON tree: the old record is released, so `e` must not be used
        // after this. The array keeps its length, and later fonts keep their slots.
        json_object_array_put_idx(value, i, nullptr);
      }
    }
  }
  return ReadManifestSlots(value, "fonts", out, error,
                           [&](json_object* e, const std::string& at, Font* f) { return reader.One(e, at, f); });
}

}  // namespace kvd
