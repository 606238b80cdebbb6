// The generator's lines and pages, laid out in one pass and in place: the newline and space
// branches, the wrap test and the line break (a word that does not fit has its quads moved to
// the next line by patching their bytes), the page test and the page break (a line that does not
// fit has its bytes cut from the page's buffers into new ones of a new page), and the closing of
// the last line and page. Alignment comes later, in the finishing pass.
#include <algorithm>
#include <cstring>

#include "game/text/TypesetGenerator.h"
#include "game/text/TypesetGlyphs.h"
#include "game/text/TypesetRecords.h"

KV_VARIABLE(start_char);
KV_VARIABLE(last_char);
KV_VARIABLE(start_event);
KV_VARIABLE(y);
KV_VARIABLE(width);
KV_VARIABLE(height);
KV_VARIABLE(halign);
KV_VARIABLE(lines);
KV_VARIABLE(wrapped);
KV_VARIABLE(texture);
KV_VARIABLE(buffer);
KV_VARIABLE(line_start_array);
KV_VARIABLE(char_start_tell);
KV_VARIABLE(word_start_tell);
KV_VARIABLE(shader);
KV_VARIABLE(msdf_range);
KV_VARIABLE(lines_array);
KV_VARIABLE(vertex_buffer_array);
KV_VARIABLE(events_name_array);

KV_DECLARE_SCRIPT(__typeset_model_new_page);
KV_DECLARE_SCRIPT(__typeset_page_new_line);
KV_DECLARE_SCRIPT(__typeset_page_new_vertex_buffer);
KV_DECLARE_SCRIPT(__typeset_page_reset_word_start);

namespace typeset {

namespace {

ksl::Buffer RecordBuffer(const ksl::Value& record) {
  return ksl::Buffer(ksl::Scope(record.Object())[v_buffer].Get().Int());
}

float ReadFloat(const uint8_t* at) {
  float f;
  std::memcpy(&f, at, 4);
  return f;
}

void AddFloat(uint8_t* at, float d) {
  const float f = ReadFloat(at) + d;
  std::memcpy(at, &f, 4);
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

// Moves the quads of [from, to) of a record onto the next line: one more in their line part,
// shifted left, and down a line when line heights are fixed.
void MoveToNextLine(Generator& g, uint8_t* data, int32_t from, int32_t to, float shift) {
  for (int32_t at = from; at + kVertexBytes <= to; at += kVertexBytes) {
    AddFloat(data + at + 8, 1.0f);
    AddFloat(data + at, shift);
    if (g.lineHeightFixed) AddFloat(data + at + 4, float(g.currentLineHeight));
  }
}

void LineBreak(Generator& g) {
  const bool forced = g.forceNewLine;
  double shift = 0;
  if (forced) {
    g.wordHeight = 0;
    shift = -g.charX;
  }
  bool moved = false;
  const int32_t records = Length(g.pageVbuffArray);
  for (int32_t i = 0; i < records; ++i) {
    const ksl::Value record = Element(g.pageVbuffArray, i);
    ksl::Scope r(record.Object());
    const ksl::Buffer buffer = RecordBuffer(record);
    if (!buffer) continue;
    const int32_t end = buffer.Position();
    if (forced) {
      Push(r[v_line_start_array], end);
      continue;
    }
    ksl::Scope(g.ksl.self.Object())[v_wrapped] = true;
    const int32_t start = (g.wordBreakSeen ? r[v_word_start_tell] : r[v_char_start_tell]).Get().Int();
    Push(r[v_line_start_array], start);
    if (start >= end) continue;
    moved = true;
    if (!g.wordBreakSeen) {
      r[v_char_start_tell] = end;
      r[v_word_start_tell] = end;
      g.wordStartX = ReadFloat(buffer.Data() + end - kQuadBytes);
      g.hasWordStartX = true;
      g.lineWidth = std::max(g.lineWidth, g.wordStartX);
    }
    shift = g.hasWordStartX ? -g.wordStartX : 0;
    if (shift < 0) MoveToNextLine(g, buffer.Data(), start, end, float(shift));
  }

  g.hasWordStartX = false;
  LimitLineHeight(g);
  double lastChar = g.characters - 1, startChar = g.characters;
  if (!forced && g.wordBreakSeen) {
    lastChar = g.wordStartChar;
    startChar = g.wordStartChar + 1;
  } else if (!forced && moved) {
    lastChar = g.lastQuadChar - 1;
    startChar = g.lastQuadChar;
  }
  CloseLine(g, lastChar);
  g.charX += shift;
  g.lineY += g.currentLineHeight;
  g.wordBreakSeen = false;
  g.lineWidth = 0;
  if (g.lineHeightFixed) {
    g.charY += g.currentLineHeight;
  } else {
    g.currentLineHeight = std::max(g.lineHeightMin, g.wordHeight);
  }
  g.lineData = On(g.pageData, ksl_Script___typeset_page_new_line);
  ++g.pageLines;
  ksl::Scope line(g.lineData.Object());
  line[v_start_char] = startChar;
  line[v_last_char] = g.characters;
  line[v_y] = g.lineY;
  line[v_width] = 0;
  line[v_height] = g.currentLineHeight;
  line[v_halign] = g.stateHalign;
  g.forceNewLine = false;
}

// The quads of the line that leaves a page go into new records of the new page, renumbered as
// its first line (and lifted to its height when line heights are fixed).
void MoveLineToPage(Generator& g, const ksl::Value& oldPage, const ksl::Value& newPage, int32_t leaving) {
  const ksl::Value records = ksl::Scope(oldPage.Object())[v_vertex_buffer_array];
  const int32_t count = Length(records);
  for (int32_t i = 0; i < count; ++i) {
    const ksl::Value record = Element(records, i);
    ksl::Scope r(record.Object());
    const ksl::Value starts = r[v_line_start_array];
    const ksl::Buffer from = RecordBuffer(record);
    if (!from || leaving >= Length(starts)) continue;
    const int32_t start = Element(starts, leaving).Int(), end = from.Position();
    if (start >= end) continue;
    const int32_t n = end - start;
    const ksl::Value made = On(newPage, ksl_Script___typeset_page_new_vertex_buffer, r[v_texture].Get(), true);
    ksl::Scope m(made.Object());
    Push(m[v_line_start_array], 0);
    m[v_shader] = r[v_shader];
    m[v_msdf_range] = r[v_msdf_range];
    m[v_char_start_tell] = r[v_char_start_tell] - ksl::Value(start);
    m[v_word_start_tell] = r[v_word_start_tell] - ksl::Value(start);
    const int32_t to = m[v_buffer].Get().Int();
    const ksl::Buffer into(to);
    if (!into) continue;
    into.Seek(0, 0);
    ksl::BufferWriteBytes(to, from.Data() + start, n);
    // The old buffer ends at the line; its space past the end reads as zeros again.
    std::memset(from.Data() + start, 0, size_t(n));
    from.Seek(0, start);
    PopLast(starts);
    uint8_t* data = into.Data();
    for (int32_t at = 0; at + kVertexBytes <= n; at += kVertexBytes) {
      const float packed = ReadFloat(data + at + 8);
      const int64_t whole = int64_t(packed);
      const int64_t k = whole - (whole / 1000) * 1000;
      const float renumbered = float((whole / 1000) * 1000 + 1);
      std::memcpy(data + at + 8, &renumbered, 4);
      if (g.lineHeightFixed) AddFloat(data + at + 4, -float(double(k - 1) * g.currentLineHeight));
    }
  }
}

void PageBreak(Generator& g) {
  ksl::Scope model(g.ksl.self.Object());
  if (g.wrapNoPages) {
    g.textOverflow = true;
    model[v_height] = g.lineY + g.currentLineHeight;
    g.stopped = true;
    return;
  }
  const ksl::Value oldPage = g.pageData;
  ksl::Scope old(oldPage.Object());
  const ksl::Value newPage = g.ksl.Call(ksl_Script___typeset_model_new_page);
  ksl::Scope page(newPage.Object());
  page[v_lines] = 1;
  page[v_start_char] = g.characters;
  page[v_last_char] = g.characters;
  page[v_start_event] = Length(model[v_events_name_array]);
  page[v_height] = g.currentLineHeight;

  const int32_t leaving = g.pageLines - 1;
  old[v_lines] = leaving;
  SetElement(g.pageLinesArray, leaving, ksl::Value());
  const ksl::Value lineStart = ksl::Scope(g.lineData.Object())[v_start_char];
  old[v_last_char] = lineStart - ksl::Value(1);
  page[v_start_char] = lineStart;
  if (g.forceNewPage) {
    old[v_height] = g.lineY + g.currentLineHeight;
    g.charX = 0;
    g.lineWidth = 0;
    g.currentLineHeight = g.lineHeightMin;
  } else {
    MoveLineToPage(g, oldPage, newPage, leaving);
  }
  Push(page[v_lines_array], g.lineData);
  g.pageData = newPage;
  g.pageLinesArray = page[v_lines_array];
  g.pageVbuffArray = page[v_vertex_buffer_array];
  g.pageLines = 1;
  model[v_height] = std::max(model[v_height].Get().Real(), g.lineY);
  g.lineY = 0;
  g.lastTexture = -1;
  g.vbuffData = ksl::Value();
  g.vbuffBuffer = -1;
  if (g.lineHeightFixed) g.charY = g.lineHeightHalf;
  g.forceNewPage = false;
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
  if (forceNewLine || (modelMaxWidth >= 0 && characterCode > 32 && ScriptGreater(charX + charWidth, modelMaxWidth))) {
    LineBreak(*this);
  }
  if (forceNewPage || (modelMaxHeight >= 0 && ScriptGreater(lineY + currentLineHeight, modelMaxHeight))) {
    PageBreak(*this);
  }
}

void Generator::CloseLastLine() {
  lineWidth = std::max(lineWidth, charX);
  LimitLineHeight(*this);
  CloseLine(*this, characters - 1);
  ksl::Scope model(ksl.self.Object());
  model[v_height] = std::max(model[v_height].Get().Real(), lineY + currentLineHeight);
  ksl::Scope(pageData.Object())[v_last_char] = characters - 1;
}

}  // namespace typeset
