// The generator's in-line pictures: a tag naming a sprite ([spr_x], [spr_x,frame],
// [spr_x,frame,speed]) or [surface,id] writes textured quads with the glyphs' vertex record and
// counts as one character of the line. An animated sprite writes one quad per frame at one place,
// each carrying speed, frame count and frame number packed for the text shader.
#include <algorithm>
#include <cmath>

#include "game/text/TypesetGenerator.h"
#include "game/text/TypesetGlyphs.h"
#include "game/text/TypesetRecords.h"
#include "runtime/Files/Code/KSL.h"

KV_VARIABLE(buffer);
KV_VARIABLE(line_start_array);
KV_VARIABLE(char_start_tell);
KV_VARIABLE(word_start_tell);
KV_FUNCTION(sprite_get_width);
KV_FUNCTION(sprite_get_height);
KV_FUNCTION(sprite_get_number);
KV_FUNCTION(sprite_get_texture);
KV_FUNCTION(sprite_get_uvs);
KV_FUNCTION(surface_exists);
KV_FUNCTION(surface_get_width);
KV_FUNCTION(surface_get_height);
KV_FUNCTION(surface_get_texture);
KV_FUNCTION(string);

KV_DECLARE_SCRIPT(__typeset_trace);
KV_DECLARE_SCRIPT(__typeset_page_find_vertex_buffer);

namespace typeset {

namespace {

constexpr int32_t kMaxFrames = 64;
constexpr double kMaxSpeed = 4;
constexpr double kDefaultSpeed = 0.1;
constexpr uint64_t kAnimatedBit = 1;

// The record of a picture's texture gets its line starts and the current write position, before
// any quad of the picture is written.
void PrepareRecord(Generator& g, const ksl::Value& texture, const ksl::Value& forText) {
  // Lines without quads in this record get a start equal to the next one, an empty range that
  // Finish skips. With starts [0], three lines on the page and position 528, the array becomes [0,
  // 528, 528]. This has to happen before the picture is written, or its line would start behind
  // its own quads.
  g.vbuffData = On(g.pageData, ksl_Script___typeset_page_find_vertex_buffer, texture, forText);
  ksl::Scope record(g.vbuffData.Object());
  const ksl::Value starts = record[v_line_start_array];
  const ksl::Buffer buffer(record[v_buffer].Get().Int());
  const double p = buffer ? buffer.Position() : 0;
  for (int32_t n = Length(starts); n < Length(g.pageLinesArray); ++n) SetElement(starts, n, p);
  record[v_char_start_tell] = p;
  if (g.wrapPerChar) {
    record[v_word_start_tell] = p;
    g.hasWordStartX = false;
    g.lineWidth = std::max(g.lineWidth, g.charX);
    g.wordStartChar = g.characters;
  }
}

// The record of a texture becomes the one written to, when it is not already.
void UseTexture(Generator& g, const ksl::Value& texture, const ksl::Value& forText, double left) {
  // With an unchanged texture the quads simply follow in the current buffer. Because lastTexture
  // is shared with WriteGlyphQuad, the next glyph on another texture switches the record again.
  if (!g.lastTexture.IsUndefined() && texture == g.lastTexture) return;
  g.lastTexture = texture;
  g.vbuffData = On(g.pageData, ksl_Script___typeset_page_find_vertex_buffer, texture, forText);
  g.vbuffBuffer = ksl::Scope(g.vbuffData.Object())[v_buffer].Get().Int();
  if (!g.hasWordStartX) {
    g.hasWordStartX = true;
    g.wordStartX = left - g.firstQuadXOffset;
  }
}

// The picture's place on the line: width, line and word height, the first quad's offset.
void PlacePicture(Generator& g, double width, double height) {
  // A picture has no side offset, so one that opens the line fixes the first offset at 0 and later
  // glyphs leave it alone. Word height grows even when the line height is fixed.
  if (!g.hasFirstQuadXOffset) {
    g.hasFirstQuadXOffset = true;
    g.firstQuadXOffset = 0;
  }
  g.charWidth = width;
  if (!g.lineHeightFixed) g.currentLineHeight = std::max(g.currentLineHeight, height);
  g.wordHeight = std::max(g.wordHeight, height);
}

// The texture coordinates default to the whole texture, which suits a surface; InlineSprite
// overwrites them. The slant shifts the top edge by a quarter of the height at scale 1, so 10 for
// a quad 40 high. The plain state colour gets full alpha, while the cycle colour is used as it is.
Quad PictureQuad(Generator& g, double l, double t, double r, double b, double packed) {
  Quad q;
  q.l = float(l);
  q.t = float(t);
  q.r = float(r);
  q.b = float(b);
  q.cx = float(0.5 * (l + r));
  q.cy = float(0.5 * (t + b));
  q.slant = float(0.25 * g.stateScale * (g.stateSlant ? 1 : 0) * (b - t));
  q.packed = float(packed);
  q.spriteData = 0;
  q.effects = float(g.stateEffectFlags);
  g.quadEffectFlags |= g.stateEffectFlags;
  q.colour = g.stateCycle ? g.stateCycleColour : (g.stateColour | 0xFF000000u);
  q.u0 = 0;
  q.v0 = 0;
  q.u1 = 1;
  q.v1 = 1;
  q.scaleDist = float(g.stateScale * g.fontScaleDist);
  return q;
}

}  // namespace

bool Generator::InlineSprite(const ksl::Value& sprite) {
  const std::string& name = tagParameters[0];
  double frame = 0, speed = kDefaultSpeed;
  if (tagParameters.size() >= 2) {
    // Naming a frame stops the animation unless a speed follows: [spr_x] plays at 0.1, [spr_x,3]
    // holds frame 3. Both fields are parsed before any layout state changes, so a refused tag
    // leaves the line as it was.
    speed = 0;
    const bool frameOk = Value_ParseReal(tagParameters[1].c_str(), &frame);
    const bool speedOk = tagParameters.size() < 3 || Value_ParseReal(tagParameters[2].c_str(), &speed);
    if (!frameOk || !speedOk) {
      TagFault("In-line sprite tag [" + name + "] has a field that is not a number");
      return false;
    }
  }
  const double width = stateScale * ksl.Call(f_sprite_get_width, sprite).Real();
  const double height = stateScale * ksl.Call(f_sprite_get_height, sprite).Real();
  int32_t frames = ksl.Call(f_sprite_get_number, sprite).Int();
  const double left = charX, top = charY - Div2(height);
  PlacePicture(*this, width, height);
  const double packed = characters * 1000 + pageLines;
  if (frames >= kMaxFrames) {
    ksl.Call(ksl_Script___typeset_trace, "In-line sprites cannot have more than 64 frames (", name.c_str(), ")");
    frames = kMaxFrames;
  }
  if (speed >= kMaxSpeed) {
    ksl.Call(ksl_Script___typeset_trace, "Image speed cannot be more than 4.0 (", ksl.Call(f_string, speed), ")");
    speed = kMaxSpeed;
  }
  // A still picture needs one quad and leaves the animated bit unset.
  if (speed <= 0) {
    speed = 0;
    frames = 1;
  } else {
    stateEffectFlags |= kAnimatedBit;
  }
  frames = std::max(frames, 1);
  const ksl::Value notText = false;
  double frameIndex = speed > 0 ? 0 : frame;
  // All frames are prepared before the first quad is written. Frames can share a texture and so a
  // buffer; preparing between writes would move char_start_tell past the earlier frames' quads.
  for (int32_t i = 0; i < frames; ++i, frameIndex += 1) {
    PrepareRecord(*this, ksl.Call(f_sprite_get_texture, sprite, frameIndex), notText);
  }
  frameIndex = frame;
  // Speed 0.1 gives floor(102.4) = 102, times 4096 = 417792. The third of 4 frames (counter 2)
  // then adds 256 + 2, making 418050.
  const double speedPart = 4096 * std::floor(1024 * speed);
  for (int32_t counter = 0; counter < frames; ++counter) {
    UseTexture(*this, ksl.Call(f_sprite_get_texture, sprite, frameIndex), notText, left);
    const ksl::Value uvs = ksl.Call(f_sprite_get_uvs, sprite, frameIndex);
    auto uv = [&](int32_t i) { return Element(uvs, i).Real(); };
    // Entries 4 and 5 are the pixels trimmed off the left and top, 6 and 7 the kept share of the
    // full size. For a sprite 32 wide at scale 2, a trim of 4 and a share of 0.5 put the quad 8
    // right of the pen and make it 32 wide.
    const double l = left + uv(4) * stateScale, t = top + uv(5) * stateScale;
    Quad q = PictureQuad(*this, l, t, l + uv(6) * width, t + uv(7) * height, packed);
    q.u0 = float(uv(0));
    q.v0 = float(uv(1));
    q.u1 = float(uv(2));
    q.v1 = float(uv(3));
    q.spriteData = float(speedPart + 64 * frames + counter);
    WriteQuad(vbuffBuffer, q);
    // The frame wraps while counter keeps rising: starting at frame 2 of 4, the quads show 2, 3,
    // 0, 1 with counters 0 to 3.
    frameIndex = std::fmod(frameIndex + 1, double(frames));
  }
  // Cleared so that following glyphs are not written as animated; quadEffectFlags keeps the bit
  // for the model.
  stateEffectFlags &= ~kAnimatedBit;
  lastQuadChar = characters;
  characters += 1;
  return true;
}

bool Generator::InlineSurface() {
  double surface = -1;
  // The order matters: surface_exists is asked only once the parameter is present and has parsed
  // as a number.
  if (tagParameters.size() < 2 || !Value_ParseReal(tagParameters[1].c_str(), &surface) ||
      !ksl.Call(f_surface_exists, surface).Truth()) {
    TagFault(tagParameters.size() < 2 ? std::string("Not enough parameters for [surface] tag!")
                                      : "[surface] tag names no surface (\"" + tagParameters[1] + "\")");
    return false;
  }
  const double width = stateScale * ksl.Call(f_surface_get_width, surface).Real();
  const double height = stateScale * ksl.Call(f_surface_get_height, surface).Real();
  const double left = charX, top = charY - Div2(height);
  PlacePicture(*this, width, height);
  const double packed = characters * 1000 + pageLines;
  const ksl::Value texture = ksl.Call(f_surface_get_texture, surface);
  // Line start and char_start_tell are recorded first, so they point at the quad's first byte;
  // UseTexture then selects the buffer that WriteQuad appends to.
  PrepareRecord(*this, texture, ksl::Value());
  UseTexture(*this, texture, ksl::Value(), left);
  WriteQuad(vbuffBuffer, PictureQuad(*this, left, top, left + width, top + height, packed));
  lastQuadChar = characters;
  characters += 1;
  return true;
}

}  // namespace typeset
