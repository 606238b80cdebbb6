// __typeset_generate_model(element), run as a method of a fresh or freshly reset model: the
// set-up from the element's members, then the character loop over the text's bytes, which the
// parser reads from the engine's scratch buffer and edits in place (a tag's commas become 0
// bytes). Tags go to the tag handlers, every other byte to the common tail: the glyph quad, the
// line and page checks and the pen advance.
#include <cmath>
#include <string>

#include "game/text/TypesetGenerator.h"
#include "game/text/TypesetGlyphs.h"
#include "game/text/TypesetRecords.h"

// Lays text out in one forward pass: a Generator carries the font, pen, line, page and tag state
// from byte to byte. SetUp must succeed first, because it loads the starting font and opens the
// first page and line that the loop then fills. SetUp and LoadFont share SpaceGlyph and ReadFont,
// so a starting font and a font set by a tag pass the same space-glyph test before the font state
// changes. After the loop the last line is closed and the character count goes back to the model.
// The result is undefined when nothing could be started, otherwise the inverse of textOverflow.
KV_GLOBAL(__typeset_buffer);
KV_VARIABLE(text);
KV_VARIABLE(wrap_max_width);
KV_VARIABLE(wrap_max_height);
KV_VARIABLE(wrap_no_pages);
KV_VARIABLE(wrap_per_char);
KV_VARIABLE(line_height_min);
KV_VARIABLE(line_height_max);
KV_VARIABLE(starting_colour);
KV_VARIABLE(starting_font);
KV_VARIABLE(starting_halign);
KV_VARIABLE(starting_valign);
KV_VARIABLE(freeze);
KV_VARIABLE(__ignore_command_tags);
KV_VARIABLE(__text_from_file);
KV_VARIABLE(bezier_array);
KV_VARIABLE(fit_scale);
KV_VARIABLE(characters);
KV_VARIABLE(glyphs_map);
KV_VARIABLE(glyphs_array);
KV_VARIABLE(glyph_min);
KV_VARIABLE(glyph_max);
KV_VARIABLE(msdf_range);
KV_VARIABLE(scale_dist);
KV_VARIABLE(lines_array);
KV_VARIABLE(vertex_buffer_array);
KV_VARIABLE(width);
KV_VARIABLE(height);
KV_VARIABLE(halign);
KV_FUNCTION(ds_map_find_value);
KV_FUNCTION(string);
KV_FUNCTION(string_byte_length);

KV_DECLARE_SCRIPT(__typeset_trace);
KV_DECLARE_SCRIPT(__typeset_error);
KV_DECLARE_SCRIPT(__typeset_process_colour);
KV_DECLARE_SCRIPT(__typeset_get_font_data);
KV_DECLARE_SCRIPT(__typeset_model_new_page);
KV_DECLARE_SCRIPT(__typeset_page_new_line);

namespace {

using typeset::Generator;

// Only an undefined value takes the fallback; a defined one is converted, even when it is 0.
double Number(const ksl::Value& v, double fallback = 0) { return v.IsUndefined() ? fallback : v.Real(); }

// The space glyph of a font record, by the record's form.
ksl::Value SpaceGlyph(Generator& g, const ksl::Value& record) {
  ksl::Scope font(record.Object());
  const ksl::Value array = font[v_glyphs_array];
  if (array.IsUndefined()) return g.ksl.Call(f_ds_map_find_value, font[v_glyphs_map].Get(), 32);
  // The array starts at glyph_min, so with glyph_min 32 the space is element 0. Callers test the
  // result with IsArray before they use it.
  return typeset::Element(array, int32_t(32 - Number(font[v_glyph_min])));
}

// The font's glyph table and its space glyph's sizes into the font state.
void ReadFont(Generator& g, const ksl::Value& name, const ksl::Value& record, const ksl::Value& space) {
  // Expects a space glyph already known to be an array, since the line height and space width are
  // read from it unchecked.
  ksl::Scope font(record.Object());
  g.fontName = name;
  g.fontData = record;
  g.fontGlyphsMap = font[v_glyphs_map];
  g.fontGlyphsArray = font[v_glyphs_array];
  g.fontGlyphMin = Number(font[v_glyph_min]);
  g.fontGlyphMax = Number(font[v_glyph_max]);
  g.fontMsdfRange = font[v_msdf_range];
  g.fontScaleDist = Number(font[v_scale_dist], 1);
  g.fontLineHeight = typeset::Element(space, typeset::kGlyphHeight).Real();
  g.fontSpaceWidth = typeset::Element(space, typeset::kGlyphWidth).Real();
}

// The curve's length table, when its first control point is not its end point.
void SetUpBezier(Generator& g, const ksl::Value& given) {
  // Slots that hold no number count as 0, so a missing curve gives six zeros, equal points and no
  // Bezier layout.
  for (int32_t i = 0; i < 6; ++i) g.bezierArray[i] = typeset::Element(given, i).IsNumber() ? typeset::Element(given, i).Real() : 0;
  const double* b = g.bezierArray;
  g.bezierDo = b[0] != b[4] || b[1] != b[5];
  if (!g.bezierDo) return;
  // The curve starts at the origin, so the cubic's first term drops out. Nineteen chords
  // approximate the length, and bezierLengths[i] holds the running sum at t = i/19. With points
  // (10,0), (20,0), (30,0), x is 30t: each chord is about 1.58 and the total 30.
  const double dt = 1.0 / 19;
  double t = dt, px = 0, py = 0;
  g.bezierLength = 0;
  for (int32_t i = 1; i <= 19; ++i) {
    const double u = 1 - t;
    const double x = 3 * u * u * t * b[0] + 3 * u * t * t * b[2] + t * t * t * b[4];
    const double y = 3 * u * u * t * b[1] + 3 * u * t * t * b[3] + t * t * t * b[5];
    g.bezierLength += std::sqrt((x - px) * (x - px) + (y - py) * (y - py));
    g.bezierLengths[i] = g.bezierLength;
    px = x;
    py = y;
    t += dt;
  }
  if (g.modelMaxWidth >= 0) {
    const std::string message = std::string("Warning! Maximum width set by typeset_set_wrap() (") +
                                g.ksl.Call(f_string, g.modelMaxWidth).Text() +
                                ") has been replaced with Bezier curve length (" +
                                g.ksl.Call(f_string, g.bezierLength).Text() +
                                "). Use -1 as the maximum width to turn off this warning";
    g.ksl.Call(ksl_Script___typeset_trace, message.c_str());
  }
  // Lines now wrap at the length of the curve, whatever width was asked for.
  g.modelMaxWidth = g.bezierLength;
}

// Set-up steps; false when nothing is to be built.
bool SetUp(Generator& g) {
  ksl::Context& ksl = g.ksl;
  ksl::Scope e(g.element.Object());
  const double fitScale = ksl.self[v_fit_scale].Get().Real();
  // Limits are divided by the fit scale because layout runs in unscaled units: a width of 300 at
  // scale 0.5 allows 600. The -1 for no limit stays negative under a positive scale.
  g.modelMaxWidth = Number(e[v_wrap_max_width], -1) / fitScale;
  g.modelMaxHeight = Number(e[v_wrap_max_height], -1) / fitScale;
  g.wrapNoPages = e[v_wrap_no_pages].Get().Truth();
  g.lineHeightMin = Number(e[v_line_height_min]);
  g.lineHeightMax = Number(e[v_line_height_max], -1);
  g.lineHeightFixed = false;
  g.startingColour = ksl.Call(ksl_Script___typeset_process_colour, e[v_starting_colour].Get()).Real();
  g.startingFont = e[v_starting_font];
  g.startingHalign = e[v_starting_halign];
  g.startingValign = e[v_starting_valign];
  g.wrapPerChar = e[v_wrap_per_char].Get().Truth();
  g.freeze = e[v_freeze].Get().Truth();
  g.ignoreCommandTags = e[v___ignore_command_tags].Get().Truth();
  g.textFromFile = e[v___text_from_file].Get().Truth();
  // Tested before the lookup, which would otherwise report an unrecognised font instead of a
  // missing default.
  if (g.startingFont.IsUndefined()) {
    ksl.Call(ksl_Script___typeset_error,
             "The default font has not been set\nCheck that you've added fonts to Typeset (typeset_font_add() / "
             "typeset_font_add_from_sprite() etc.)");
    return false;
  }
  const ksl::Value record = ksl.Call(ksl_Script___typeset_get_font_data, g.startingFont);
  if (record.Kind() != KIND_STRUCT) return false;
  g.lastTexture = ksl::Value();
  const ksl::Value space = SpaceGlyph(g, record);
  if (!typeset::IsArray(space)) {
    ksl.Call(ksl_Script___typeset_error, "The space character is missing from font definition for \"", g.startingFont,
             "\"");
    return false;
  }
  ReadFont(g, g.startingFont, record, space);
  // The clamp must come before the comparison: a minimum of -1 with a maximum of 0 becomes 0 and
  // 0, which counts as fixed.
  if (g.lineHeightMin < 0) g.lineHeightMin = 0;
  if (g.lineHeightMax >= 0 && g.lineHeightMax <= g.lineHeightMin) {
    g.lineHeightFixed = true;
    // Integer division drops the half: a minimum of 21 gives 10.
    g.lineHeightHalf = double(int64_t(g.lineHeightMin) / 2);
  }
  // Comes after modelMaxWidth is read, because a curve replaces that value.
  SetUpBezier(g, e[v_bezier_array]);

  g.pageData = ksl.Call(ksl_Script___typeset_model_new_page);
  ksl::Scope page(g.pageData.Object());
  g.pageLinesArray = page[v_lines_array];
  g.pageVbuffArray = page[v_vertex_buffer_array];
  g.currentLineHeight = g.lineHeightMin;
  g.lineData = typeset::On(g.pageData, ksl_Script___typeset_page_new_line);
  g.pageLines = 1;
  ksl::Scope line(g.lineData.Object());
  line[v_width] = 0;
  line[v_height] = g.currentLineHeight;
  line[v_halign] = g.startingHalign;
  g.charY = g.lineHeightFixed ? g.lineHeightHalf : 0;
  // Goes through int64_t because converting a negative double straight to uint32_t is undefined;
  // this way -1 wraps to 0xFFFFFFFF.
  g.stateColour = uint32_t(int64_t(g.startingColour));
  g.stateHalign = g.startingHalign;
  // Counting continues from the model's own total, which is written back only at the end of the
  // script.
  g.characters = ksl.self[v_characters].Get().Real();
  return true;
}

}  // namespace

// A font change by a tag. A font without a space glyph has no line height or space width to
// lay out with: the change is refused with a trace line and the current font stays.
bool Generator::LoadFont(const ksl::Value& name) {
  const ksl::Value record = ksl.Call(ksl_Script___typeset_get_font_data, name);
  if (record.Kind() != KIND_STRUCT) return false;
  // Checked before ReadFont, so a refusal leaves every font field as it was.
  const ksl::Value space = SpaceGlyph(*this, record);
  if (!typeset::IsArray(space)) {
    ksl.Call(ksl_Script___typeset_trace, "The space character is missing from font definition for \"", name,
             "\"; the font is not changed");
    return false;
  }
  ReadFont(*this, name, record, space);
  return true;
}

KV_SCRIPT(__typeset_generate_model) {
  Generator g(ksl, args[0]);
  if (!SetUp(g)) return ksl::Value();

  const ksl::Value text = ksl::Scope(g.element.Object())[v_text];
  const int32_t scratch = ksl.global[v___typeset_buffer].Get().Int();
  g.text = ksl::Buffer(scratch);
  if (!g.text) return ksl::Value();
  g.text.Seek(0, 0);
  g.text.WriteString(text.Text());
  g.text.Seek(0, 0);
  // One pass for each byte and one for the terminator: "ab" allows three.
  const int32_t passes = ksl.Call(f_string_byte_length, text).Int() + 1;

  for (int32_t pass = 0; pass < passes && !g.stopped; ++pass) {
    const uint8_t* bytes = g.text.Data();
    // From here on position points past the current byte.
    g.characterCode = bytes[g.position++];
    if (g.characterCode == 0) break;
    g.writeGlyph = true;
    if (g.tagStart >= 0) {
      if (g.characterCode == ']') {
        // Unless the tag asks for the next byte, a pending alignment still goes through the line
        // checks and pen advance, but without a quad.
        if (g.CloseTag() == typeset::TagEnd::kNext || g.stopped || !g.PendingAlignment()) continue;
        g.writeGlyph = false;
      } else if (g.characterCode == ',') {
        ++g.tagParameterCount;
        // Overwrites the comma itself, so each parameter ends as a string of its own: "a,b"
        // becomes "a", 0, "b".
        g.text.Data()[g.position - 1] = 0;
        continue;
      } else if (g.characterCode == '[' && g.position - g.tagStart == 1) {
        // In "[[" at offset 5, tagStart is 6 and position is 7 after the second bracket, so the
        // difference is 1. A bracket further inside a tag gives more and is skipped.
        g.tagStart = -1;  // "[[" shows one '['
      } else {
        // Tag bytes are only stepped over. A tag that is never closed runs to the terminator, and
        // nothing after its bracket is laid out.
        continue;
      }
    } else if (g.characterCode == '[' && !g.ignoreCommandTags) {
      g.tagStart = g.position;
      g.tagParameterCount = 0;
      g.tagParameters.clear();
      continue;
    } else if (g.characterCode == '\n' || (g.characterCode == '\r' && bytes[g.position] != '\n')) {
      // In "\r\n" the '\r' falls through to the control-byte case and only '\n' breaks the line,
      // so the pair gives one break. A lone '\r' breaks too, even as the last byte, where the
      // terminator follows it.
      g.NewlineBranch();
    } else if (g.characterCode == ' ') {
      g.SpaceBranch();
    } else if (g.characterCode < 32) {
      // Other control bytes, tabs included, draw nothing and do not move the pen.
      continue;
    }
    if (g.writeGlyph) g.WriteGlyphQuad();
    if (g.stopped) break;
    // Runs before the pen advance, so the checks start with charX not yet moved past this
    // character.
    g.LineAndPageChecks();
    if (g.stopped) break;
    g.charX += g.charWidth;
  }

  // Reached on a stop as well as at the end of the text, so the open line is closed either way.
  g.CloseLastLine();
  g.Finish();
  ksl.self[v_characters] = g.characters;
  return !g.textOverflow;
}
