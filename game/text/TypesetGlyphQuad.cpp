// The first half of the generator's common tail: the character is completed into a code point,
// its glyph found in the current font, the vertex-buffer record of the glyph's texture chosen on
// the page, and one quad of six 44-byte vertices appended to its raw buffer.
#include <cstring>

#include "game/setup/AssetIndices.h"
#include "game/text/TypesetGenerator.h"
#include "game/text/TypesetGlyphs.h"
#include "game/text/TypesetRecords.h"
#include "runtime/Files/Code/KSL.h"

KV_GLOBAL(__typeset_character_delay);
KV_GLOBAL(__typeset_character_delay_map);
KV_VARIABLE(buffer);
KV_VARIABLE(line_start_array);
KV_VARIABLE(char_start_tell);
KV_VARIABLE(word_start_tell);
KV_VARIABLE(msdf_range);
KV_VARIABLE(shader);
KV_FUNCTION(ds_map_find_value);
KV_FUNCTION(array_create);

KV_DECLARE_SCRIPT(__typeset_trace);
KV_DECLARE_SCRIPT(__typeset_model_new_event);
KV_DECLARE_SCRIPT(__typeset_page_find_vertex_buffer);

namespace typeset {

namespace {

constexpr uint32_t kQuestionMark = 63;
using namespace assets;
// The packed index (characters x 1000 + line) is exact as a 32-bit float below 2^24, and its
// line part holds at most 999 lines.
constexpr double kPackedLimit = 16777216.0;
constexpr int32_t kMaxLinesPerPage = 999;

uint32_t Continuation(Generator& g) { return g.text.Data()[g.position++] & 0x3Fu; }

// The code point of the byte just read, taking its continuation bytes as they are.
uint32_t DecodeUtf8(Generator& g, uint32_t byte) {
  if ((byte & 0xE0u) == 0xC0u) return ((byte & 0x1Fu) << 6) + Continuation(g);
  if ((byte & 0xF0u) == 0xE0u) {
    const uint32_t b1 = Continuation(g);
    return ((byte & 0x0Fu) << 12) + (b1 << 6) + Continuation(g);
  }
  if ((byte & 0xF8u) == 0xF0u) {
    const uint32_t b1 = Continuation(g), b2 = Continuation(g);
    return ((byte & 0x07u) << 18) + (b1 << 12) + (b2 << 6) + Continuation(g);
  }
  return byte;
}

// The glyph of the character, "?" standing in as each form of font lets it; the array form also
// replaces the code itself by 63 outside its range.
ksl::Value FindGlyph(Generator& g) {
  if (g.fontGlyphsArray.IsUndefined()) {
    ksl::Value glyph = g.ksl.Call(f_ds_map_find_value, g.fontGlyphsMap, double(g.characterCode));
    if (glyph.IsUndefined()) glyph = g.ksl.Call(f_ds_map_find_value, g.fontGlyphsMap, double(kQuestionMark));
    return glyph;
  }
  if (g.characterCode < g.fontGlyphMin || g.characterCode > g.fontGlyphMax) {
    g.characterCode = kQuestionMark;
    if (kQuestionMark < g.fontGlyphMin || kQuestionMark > g.fontGlyphMax) return ksl::Value();
  }
  return Element(g.fontGlyphsArray, int32_t(g.characterCode - g.fontGlyphMin));
}

// The record of the glyph's texture becomes the one in use; every line of the page gets an
// entry in its line starts (lines without quads here get an empty range).
void SwitchBuffer(Generator& g, const ksl::Value& texture) {
  g.lastTexture = texture;
  g.vbuffData = On(g.pageData, ksl_Script___typeset_page_find_vertex_buffer, texture, true);
  ksl::Scope r(g.vbuffData.Object());
  r[v_msdf_range] = g.fontMsdfRange;
  if (!g.fontMsdfRange.IsUndefined()) r[v_shader] = kMsdfShader;
  g.vbuffBuffer = r[v_buffer].Get().Int();
  g.vbuffLineStartArray = r[v_line_start_array];
  const double p = g.Tell();
  for (int32_t n = Length(g.vbuffLineStartArray); n < Length(g.pageLinesArray); ++n) {
    SetElement(g.vbuffLineStartArray, n, p);
  }
}

void PutVertex(uint8_t* at, const Quad& q, float x, float y, float u, float v) {
  const float head[6] = {x, y, q.packed, q.cx - x, q.spriteData, q.effects};
  const float tail[4] = {u, v, q.scaleDist, q.cy - y};
  std::memcpy(at, head, sizeof head);
  std::memcpy(at + 24, &q.colour, 4);
  std::memcpy(at + 28, tail, sizeof tail);
}

}  // namespace

// Top-left, bottom-right, bottom-left; bottom-right, top-left, top-right. The centre offsets are
// to the unslanted quad's centre.
void WriteQuad(int32_t buffer, const Quad& q) {
  uint8_t bytes[kQuadBytes];
  const float ls = q.l + q.slant, rs = q.r + q.slant;
  PutVertex(bytes + 0 * kVertexBytes, q, ls, q.t, q.u0, q.v0);
  PutVertex(bytes + 1 * kVertexBytes, q, q.r, q.b, q.u1, q.v1);
  PutVertex(bytes + 2 * kVertexBytes, q, q.l, q.b, q.u0, q.v1);
  PutVertex(bytes + 3 * kVertexBytes, q, q.r, q.b, q.u1, q.v1);
  PutVertex(bytes + 4 * kVertexBytes, q, ls, q.t, q.u0, q.v0);
  PutVertex(bytes + 5 * kVertexBytes, q, rs, q.t, q.u1, q.v0);
  ksl::BufferWriteBytes(buffer, bytes, kQuadBytes);
}

bool ScriptGreater(double a, double b) { return a - b > g_CompareEpsilon; }

int32_t Generator::Tell() const {
  const ksl::Buffer b(vbuffBuffer);
  return b ? b.Position() : 0;
}

void Generator::WriteGlyphQuad() {
  characterCode = DecodeUtf8(*this, characterCode);
  const ksl::Value glyph = FindGlyph(*this);
  const double scale = stateScale;
  if (IsArray(glyph)) {
    const double packed = characters * 1000 + pageLines;
    if (packed >= kPackedLimit || pageLines > kMaxLinesPerPage) {
      ksl.Call(ksl_Script___typeset_trace, "Warning! Text is too long to lay out (", characters, " characters, ",
               pageLines, " lines on a page); the rest is left out");
      stopped = true;
      return;
    }
    auto slot = [&](int32_t s) { return Element(glyph, s).Real(); };
    const ksl::Value texture = Element(glyph, kGlyphTexture);
    if (lastTexture.IsUndefined() || texture != lastTexture) SwitchBuffer(*this, texture);
    ksl::Scope record(vbuffData.Object());
    const double tell = Tell();
    record[v_char_start_tell] = tell;
    if (wrapPerChar) {
      record[v_word_start_tell] = tell;
      hasWordStartX = false;
      lineWidth = std::max(lineWidth, charX);
      wordStartChar = characters;
    }
    double l = slot(kGlyphXOffset) * scale;
    if (!hasFirstQuadXOffset) {
      hasFirstQuadXOffset = true;
      firstQuadXOffset = l;
    }
    if (!hasWordStartX) {
      hasWordStartX = true;
      wordStartX = charX + l - firstQuadXOffset;
    }
    l += charX;
    const double t = charY + slot(kGlyphYOffset) * scale - Div2(fontLineHeight * scale);
    const double r = l + slot(kGlyphWidth) * scale, b = t + slot(kGlyphHeight) * scale;
    Quad q;
    q.l = float(l);
    q.t = float(t);
    q.r = float(r);
    q.b = float(b);
    q.cx = float(0.5 * (l + r));
    q.cy = float(0.5 * (t + b));
    q.slant = float(0.25 * scale * (stateSlant ? 1 : 0) * (b - t));
    q.packed = float(packed);
    q.spriteData = 0;
    q.effects = float(stateEffectFlags);
    quadEffectFlags |= stateEffectFlags;
    q.colour = stateCycle ? stateCycleColour : (stateColour | 0xFF000000u);
    q.u0 = float(slot(kGlyphU0));
    q.v0 = float(slot(kGlyphV0));
    q.u1 = float(slot(kGlyphU1));
    q.v1 = float(slot(kGlyphV1));
    q.scaleDist = float(scale * fontScaleDist);
    WriteQuad(vbuffBuffer, q);
    lastQuadChar = characters;
    characters += 1;
    charWidth = slot(kGlyphAdvance) * scale;
  }
  if (!lineHeightFixed) currentLineHeight = std::max(currentLineHeight, fontLineHeight * scale);
  wordHeight = std::max(wordHeight, fontLineHeight * scale);
  CharacterDelay(characterCode);
}

void Generator::CharacterDelay(double code) {
  if (!ksl.global[v___typeset_character_delay].Get().Truth()) return;
  const ksl::Value delay = ksl.Call(f_ds_map_find_value, ksl.global[v___typeset_character_delay_map].Get(), code);
  if (delay.IsUndefined() || !(delay > ksl::Value(0))) return;
  ksl::Value data = ksl.Call(f_array_create, 1, delay);
  On(Self(ksl), ksl_Script___typeset_model_new_event, characters, "delay", data);
}

}  // namespace typeset
