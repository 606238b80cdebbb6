// The generator's line logic and its finishing pass, as far as texts without automatic wrapping
// or paging need them: the newline and space branches, the forced line break, the closing of the
// last line, and the finish (bounds, each line's quads moved to its centre height, the raw
// buffers built into vertex buffers). Word wrap, page breaks and horizontal alignment belong to
// the layout layer built over this one.
#include <algorithm>
#include <cstring>

#include "game/text/TypesetGenerator.h"
#include "game/text/TypesetGlyphs.h"
#include "game/text/TypesetRecords.h"
#include "runtime/Files/Buffer/Buffer_Manager.h"
#include "runtime/Files/Buffer/IBuffer.h"

KV_VARIABLE(start_char);
KV_VARIABLE(last_char);
KV_VARIABLE(y);
KV_VARIABLE(width);
KV_VARIABLE(height);
KV_VARIABLE(halign);
KV_VARIABLE(lines);
KV_VARIABLE(min_x);
KV_VARIABLE(max_x);
KV_VARIABLE(valign);
KV_VARIABLE(buffer);
KV_VARIABLE(line_start_array);
KV_VARIABLE(shader);
KV_VARIABLE(pages_array);
KV_VARIABLE(lines_array);
KV_VARIABLE(vertex_buffer_array);
KV_VARIABLE(uses_standard_font);
KV_VARIABLE(uses_msdf_font);

KV_DECLARE_SCRIPT(__typeset_page_new_line);
KV_DECLARE_SCRIPT(__typeset_page_reset_word_start);
KV_DECLARE_SCRIPT(__typeset_page_clean_up);
KV_DECLARE_SCRIPT(__typeset_vbuff_build_vertex_buffer);

namespace typeset {

namespace {

double Div2(double v) { return double(int64_t(v) / 2); }

int32_t TellOf(const ksl::Value& record) {
  const IBuffer* b = Buffer_Get(ksl::Scope(record.Object())[v_buffer].Get().Int());
  return b != nullptr ? b->Position() : 0;
}

// Adds dy to the y of every vertex in [from, to) of a record's raw buffer.
void ShiftY(const ksl::Value& record, int32_t from, int32_t to, float dy) {
  IBuffer* b = Buffer_Get(ksl::Scope(record.Object())[v_buffer].Get().Int());
  if (b == nullptr) return;
  uint8_t* data = b->Data();
  for (int32_t at = from; at + kVertexBytes <= to; at += kVertexBytes) {
    float y;
    std::memcpy(&y, data + at + 4, 4);
    y += dy;
    std::memcpy(data + at + 4, &y, 4);
  }
}

// A free line is no taller than the maximum; a fixed one keeps the minimum, even above it.
void LimitLineHeight(Generator& g) {
  if (g.lineHeightMax >= 0 && !g.lineHeightFixed) g.currentLineHeight = std::min(g.currentLineHeight, g.lineHeightMax);
}

// The open line's closing fields.
void CloseLine(Generator& g, double lastChar) {
  ksl::Scope line(g.lineData.Object());
  line[v_last_char] = lastChar;
  line[v_y] = g.lineY + Div2(g.currentLineHeight);
  line[v_width] = g.lineWidth;
  line[v_height] = g.currentLineHeight;
  ksl::Scope(g.pageData.Object())[v_height] = g.lineY + g.currentLineHeight;
}

// A newline's break: the pen back to the line start, a new line below, and every record of the
// page given the new line's start.
void ForcedLineBreak(Generator& g) {
  g.wordHeight = 0;
  const double shift = -g.charX;
  g.hasWordStartX = false;
  LimitLineHeight(g);
  CloseLine(g, g.characters - 1);
  g.charX += shift;
  g.lineY += g.currentLineHeight;
  g.wordBreakSeen = false;
  g.lineWidth = 0;
  if (g.lineHeightFixed) {
    g.charY += g.currentLineHeight;
  } else {
    g.currentLineHeight = g.lineHeightMin;
  }
  g.lineData = On(g.pageData, ksl_Script___typeset_page_new_line);
  ++g.pageLines;
  ksl::Scope line(g.lineData.Object());
  line[v_start_char] = g.characters;
  line[v_last_char] = g.characters;
  line[v_y] = g.lineY;
  line[v_width] = 0;
  line[v_height] = g.currentLineHeight;
  line[v_halign] = g.stateHalign;
  const int32_t n = Length(g.pageVbuffArray);
  for (int32_t i = 0; i < n; ++i) {
    const ksl::Value record = Element(g.pageVbuffArray, i);
    Push(ksl::Scope(record.Object())[v_line_start_array], TellOf(record));
  }
}

}  // namespace

void Generator::NewlineBranch() {
  forceNewLine = true;
  charWidth = 0;
  lineWidth = std::max(lineWidth, charX);
  if (!lineHeightFixed) currentLineHeight = std::max(currentLineHeight, fontLineHeight * stateScale);
  CharacterDelay(characterCode);
  writeGlyph = false;
}

void Generator::SpaceBranch() {
  charWidth = fontSpaceWidth * stateScale;
  wordBreakSeen = true;
  lineWidth = std::max(lineWidth, charX);
  if (!lineHeightFixed) currentLineHeight = std::max(currentLineHeight, fontLineHeight * stateScale);
  wordHeight = 0;
  On(pageData, ksl_Script___typeset_page_reset_word_start);
  hasWordStartX = false;
  wordStartChar = characters;
  characters += 1;
  CharacterDelay(characterCode);
  writeGlyph = false;
}

void Generator::LineAndPageChecks() {
  if (!forceNewLine) return;
  forceNewLine = false;
  ForcedLineBreak(*this);
}

void Generator::CloseLastLine() {
  lineWidth = std::max(lineWidth, charX);
  LimitLineHeight(*this);
  CloseLine(*this, characters - 1);
  ksl::Scope model(ksl.self.Object());
  model[v_height] = std::max(model[v_height].Get().Real(), lineY + currentLineHeight);
  ksl::Scope(pageData.Object())[v_last_char] = characters - 1;
}

// Per page: its width from its lines, each line's quads moved down to the line's centre (with
// fixed line heights they were written there), then every record built and the page closed.
void Generator::Finish() {
  ksl::Scope model(ksl.self.Object());
  const ksl::Value pages = model[v_pages_array];
  double modelWidth = 0;
  for (int32_t p = 0; p < Length(pages); ++p) {
    const ksl::Value page = Element(pages, p);
    ksl::Scope pg(page.Object());
    const ksl::Value lines = pg[v_lines_array];
    const ksl::Value records = pg[v_vertex_buffer_array];
    const int32_t lineCount = pg[v_lines].Get().Int();
    double pageWidth = 0;
    for (int32_t l = 0; l < lineCount; ++l) {
      const ksl::Value line = Element(lines, l);
      if (line.Kind() == KIND_STRUCT) pageWidth = std::max(pageWidth, ksl::Scope(line.Object())[v_width].Get().Real());
    }
    for (int32_t r = 0; r < Length(records); ++r) {
      const ksl::Value record = Element(records, r);
      ksl::Scope rec(record.Object());
      if (!lineHeightFixed) {
        const ksl::Value starts = rec[v_line_start_array];
        const int32_t end = TellOf(record);
        for (int32_t l = 0; l < Length(starts) && l < lineCount; ++l) {
          const ksl::Value line = Element(lines, l);
          if (line.Kind() != KIND_STRUCT) continue;
          const int32_t from = Element(starts, l).Int();
          const int32_t to = l + 1 < Length(starts) ? Element(starts, l + 1).Int() : end;
          ShiftY(record, from, to, float(ksl::Scope(line.Object())[v_y].Get().Real()));
        }
      }
      if (rec[v_shader].Get() == ksl::Value(2)) {
        model[v_uses_msdf_font] = true;
      } else {
        model[v_uses_standard_font] = true;
      }
      On(record, ksl_Script___typeset_vbuff_build_vertex_buffer, freeze);
    }
    On(page, ksl_Script___typeset_page_clean_up, true);
    pg[v_width] = pageWidth;
    pg[v_min_x] = 0;
    pg[v_max_x] = pageWidth;
    modelWidth = std::max(modelWidth, pageWidth);
  }
  model[v_width] = modelWidth;
  model[v_min_x] = 0;
  model[v_max_x] = modelWidth;
  model[v_valign] = startingValign;
}

}  // namespace typeset
