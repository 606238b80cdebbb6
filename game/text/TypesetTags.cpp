// The generator's command tags: a tag closed by ']' is split into its fields (the commas were
// 0 bytes already, the ']' becomes one), its name is matched against the built-in tags, and any
// other name goes down the lookup chain: typewriter events, effects, fonts, sprites, sounds,
// colour names, hex and decimal colour codes; a name that matches nothing is ignored. Alignment,
// layout and picture tags then run the pending-alignment step before the common tail.
#include <algorithm>
#include <string_view>
#include <unordered_map>

#include "game/text/TypesetGenerator.h"
#include "game/text/TypesetGlyphs.h"
#include "game/text/TypesetRecords.h"
#include "runtime/Files/Code/KSL.h"

KV_GLOBAL(__typeset_font_data);
KV_GLOBAL(__typeset_colours);
KV_GLOBAL(__typeset_effects);
KV_GLOBAL(__typeset_effects_slash);
KV_GLOBAL(__typeset_typewriter_events);
KV_GLOBAL(__typeset_character_delay);
KV_GLOBAL(__typeset_character_delay_map);
KV_VARIABLE(valign);
KV_VARIABLE(halign);
KV_VARIABLE(style_regular);
KV_VARIABLE(style_bold);
KV_VARIABLE(style_italic);
KV_VARIABLE(style_bold_italic);
KV_FUNCTION(ds_map_exists);
KV_FUNCTION(ds_map_find_value);
KV_FUNCTION(asset_get_type);
KV_FUNCTION(asset_get_index);
KV_FUNCTION(array_create);

KV_DECLARE_SCRIPT(__typeset_trace);
KV_DECLARE_SCRIPT(__typeset_error);
KV_DECLARE_SCRIPT(__typeset_model_new_event);

namespace typeset {

namespace {

// The two asset_get_type results that LookUp acts on; a name with another result goes on to the
// colour steps.
constexpr int32_t kAssetSprite = 1, kAssetSound = 2;

enum class Tag {
  kReset, kFontEnd, kColourEnd, kScaleEnd, kSlantEnd, kPage, kScale, kScaleStack, kSlant,
  kHalignLeft, kHalignCentre, kHalignRight, kValignTop, kValignMiddle, kValignBottom,
  kPinLeft, kPinCentre, kPinRight, kDeprecatedJustify, kNbsp, kCycle, kCycleEnd,
  kStyleRegular, kStyleBold, kStyleItalic, kStyleBoldItalic, kSurface,
};

// Built on the first call and kept. The keys view string literals, which live as long as the
// program. Because this table is searched before LookUp runs, a font, sprite or colour with one of
// these names cannot be reached by a tag, and cycle never gets to the effects step.
const std::unordered_map<std::string_view, Tag>& BuiltInTags() {
  static const std::unordered_map<std::string_view, Tag> tags = {
      {"", Tag::kReset}, {"/", Tag::kReset}, {"/font", Tag::kFontEnd}, {"/f", Tag::kFontEnd},
      {"/colour", Tag::kColourEnd}, {"/color", Tag::kColourEnd}, {"/c", Tag::kColourEnd},
      {"/scale", Tag::kScaleEnd}, {"/s", Tag::kScaleEnd}, {"/slant", Tag::kSlantEnd}, {"/page", Tag::kPage},
      {"scale", Tag::kScale}, {"scaleStack", Tag::kScaleStack}, {"slant", Tag::kSlant},
      {"fa_left", Tag::kHalignLeft}, {"fa_center", Tag::kHalignCentre}, {"fa_centre", Tag::kHalignCentre},
      {"fa_right", Tag::kHalignRight}, {"fa_top", Tag::kValignTop}, {"fa_middle", Tag::kValignMiddle},
      {"fa_bottom", Tag::kValignBottom}, {"pin_left", Tag::kPinLeft}, {"pin_center", Tag::kPinCentre},
      {"pin_centre", Tag::kPinCentre}, {"pin_right", Tag::kPinRight}, {"js_left", Tag::kDeprecatedJustify},
      {"js_center", Tag::kDeprecatedJustify}, {"js_centre", Tag::kDeprecatedJustify},
      {"js_right", Tag::kDeprecatedJustify}, {"nbsp", Tag::kNbsp}, {"&nbsp", Tag::kNbsp}, {"nbsp;", Tag::kNbsp},
      {"&nbsp;", Tag::kNbsp}, {"cycle", Tag::kCycle}, {"/cycle", Tag::kCycleEnd}, {"r", Tag::kStyleRegular},
      {"/b", Tag::kStyleRegular}, {"/i", Tag::kStyleRegular}, {"/bi", Tag::kStyleRegular}, {"b", Tag::kStyleBold},
      {"i", Tag::kStyleItalic}, {"bi", Tag::kStyleBoldItalic}, {"surface", Tag::kSurface},
  };
  return tags;
}

// The value of one hex digit as the engine's hex table gives it; every other character is 0.
int32_t HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return 0;
}

// Characters of a UTF-8 text (its bytes that start a character).
size_t CharacterCount(const std::string& text) {
  // A continuation byte has the form 10xxxxxx, so masking with 0xC0 leaves 0x80 and it is not
  // counted: a two-byte letter such as C3 A9 counts as one.
  return size_t(std::count_if(text.begin(), text.end(), [](char c) { return (uint8_t(c) & 0xC0u) != 0x80u; }));
}

// Presence has to be asked for separately from the value, since the typewriter events are stored
// with undefined as their value.
bool MapHolds(ksl::Context& ksl, const ksl::Name& global, const std::string& key) {
  return ksl.Call(f_ds_map_exists, ksl.global[global].Get(), key.c_str()).Truth();
}

ksl::Value MapValue(ksl::Context& ksl, const ksl::Name& global, const std::string& key) {
  return ksl.Call(f_ds_map_find_value, ksl.global[global].Get(), key.c_str());
}

// The mask keeps the shift count in 0 to 63, as shifting a 64-bit value further is undefined in
// C++. Number 7 gives 0x80.
uint64_t Bit(const ksl::Value& number) { return uint64_t(1) << (uint64_t(number.Int()) & 63u); }

// A tag field as a number; false when it is missing or no number.
bool FieldNumber(const Generator& g, size_t field, double* out) {
  // Field 0 is the tag's name, so values start at 1. The size test comes first so that a short tag
  // is never indexed past its end.
  return field < g.tagParameters.size() && Value_ParseReal(g.tagParameters[field].c_str(), out);
}

// The style member of the current font's data holds the name of another font, which is then
// loaded. When the member is undefined or names a font that is not in the font table, a trace is
// written and the current font stays.
void ChangeStyle(Generator& g, const ksl::Name& member, const char* styleName, const char* lowerName) {
  const ksl::Value style = ksl::Scope(g.fontData.Object())[member];
  if (style.IsUndefined()) {
    g.ksl.Call(ksl_Script___typeset_trace, (std::string(styleName) + " style not set for font \"").c_str(), g.fontName,
               "\"");
    return;
  }
  if (g.ksl.Call(f_ds_map_exists, g.ksl.global[v___typeset_font_data].Get(), style).Truth()) {
    g.LoadFont(style);
    return;
  }
  g.ksl.Call(ksl_Script___typeset_trace, "Font \"", style, (std::string("\" not found (") + lowerName + " style for \"").c_str(),
             g.fontName, "\")");
}

// Unlike SpaceBranch, this leaves wordBreakSeen and the word start alone, so a line break cannot
// fall here and the words on both sides move to the next line together.
void NonBreakingSpace(Generator& g) {
  g.charWidth = g.fontSpaceWidth * g.stateScale;
  const double height = g.fontLineHeight * g.stateScale;
  if (!g.lineHeightFixed) g.currentLineHeight = std::max(g.currentLineHeight, height);
  // The space is part of the word, so it raises the word's height where a plain space sets it to
  // 0. LineBreak takes wordHeight as the height of the line that the word is carried to.
  g.wordHeight = std::max(g.wordHeight, height);
  g.characters += 1;
  if (g.ksl.global[v___typeset_character_delay].Get().Truth()) {
    // The delay is looked up under 32, the code of a plain space. A missing, zero or negative
    // delay makes no event.
    const ksl::Value delay = g.ksl.Call(f_ds_map_find_value, g.ksl.global[v___typeset_character_delay_map].Get(), 32);
    if (!delay.IsUndefined() && delay > ksl::Value(0)) {
      On(Self(g.ksl), ksl_Script___typeset_model_new_event, g.characters, "delay", g.ksl.Call(f_array_create, 1, delay));
    }
  }
  g.writeGlyph = false;
}

// [cycle,r,g,b,a]: each given channel at least 1, absent ones 0, packed a b g r from the top.
void CycleOn(Generator& g) {
  uint32_t channels[4] = {};
  for (size_t i = 0; i < 4; ++i) {
    double value = 0;
    if (i + 1 < g.tagParameters.size()) {
      // A field that is no number ends the tag before any state is written, so a cycle set earlier
      // goes on unchanged.
      if (!FieldNumber(g, i + 1, &value)) {
        g.TagFault("[cycle] tag field \"" + g.tagParameters[i + 1] + "\" is not a number");
        return;
      }
      channels[i] = uint32_t(int64_t(std::max(1.0, value)));
    }
  }
  g.stateCycle = true;
  // [cycle,10,200] gives channels 10, 200, 0, 0 and so 0x0000C80A; a given 0 is stored as 1, which
  // keeps it distinct from an absent channel.
  g.stateCycleColour = channels[3] << 24 | channels[2] << 16 | channels[1] << 8 | channels[0];
  g.stateEffectFlags |= Bit(MapValue(g.ksl, v___typeset_effects, "cycle"));
}

// [$RRGGBB] or [#RRGGBB]: positions past the end count as 0.
void HexColour(Generator& g, const std::string& name) {
  // Position 0 is the $ or # sign, so digits start at 1. With #F only the first digit is there:
  // red is 16 * 15 = 240, green and blue are 0.
  auto digit = [&](size_t at) { return at < name.size() ? HexValue(name[at]) : 0; };
  const uint32_t red = uint32_t(16 * digit(1) + digit(2)), green = uint32_t(16 * digit(3) + digit(4)),
                 blue = uint32_t(16 * digit(5) + digit(6));
  // Red goes into the low byte, as in the colour table: #FF8000 gives 255 + 256 * 128 = 33023, or
  // 0x0080FF.
  g.stateColour = red + 256 * green + 65536 * blue;
}

// [d#N] or [D$N]: N a whole decimal number.
void DecimalColour(Generator& g, const std::string& name) {
  // The caller has checked for at least two bytes, which substr(2) needs. With nothing after the
  // prefix the digits are empty, all_of holds for them, and the decision falls to Value_ParseReal.
  const std::string digits = name.substr(2);
  // A sign, a point or a blank fails this test and leaves the colour as it was, while a failed
  // parse further down sets white.
  if (!std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    g.ksl.Call(ksl_Script___typeset_trace,
               ("WARNING! Could not decode [" + name + "], ensure it is a positive integer").c_str());
    return;
  }
  double value = 0;
  if (!Value_ParseReal(digits.c_str(), &value)) {
    g.ksl.Call(ksl_Script___typeset_trace, "ERROR! Colour \"", digits.c_str(), "\" not supported");
    g.stateColour = 0xFFFFFF;
    return;
  }
  // The number is already in the engine's order, so d#255 is full red.
  g.stateColour = uint32_t(int64_t(value));
}

// The chain for a name that is no built-in tag.
TagEnd LookUp(Generator& g) {
  // The order of the steps settles clashes: a name that is both a font and a sprite loads the
  // font. Each match returns at once, and a name that passes every step leaves the state
  // untouched.
  ksl::Context& ksl = g.ksl;
  const std::string& name = g.tagParameters[0];
  if (MapHolds(ksl, v___typeset_typewriter_events, name)) {
    // The name itself is not counted, so a bare [pause] sends an empty array. Fields are passed as
    // text, not as numbers.
    const int32_t count = int32_t(g.tagParameters.size()) - 1;
    const ksl::Value fields = ksl.Call(f_array_create, count, "");
    for (int32_t i = 0; i < count; ++i) SetElement(fields, i, g.tagParameters[size_t(i) + 1].c_str());
    On(Self(ksl), ksl_Script___typeset_model_new_event, g.characters, name.c_str(), fields);
    return TagEnd::kNext;
  }
  if (MapHolds(ksl, v___typeset_effects, name)) {
    // Only this effect's bit is added, so effects combine until each is closed or a reset clears
    // them all.
    g.stateEffectFlags |= Bit(MapValue(ksl, v___typeset_effects, name));
    return TagEnd::kNext;
  }
  if (MapHolds(ksl, v___typeset_effects_slash, name)) {
    g.stateEffectFlags &= ~Bit(MapValue(ksl, v___typeset_effects_slash, name));
    return TagEnd::kNext;
  }
  if (MapHolds(ksl, v___typeset_font_data, name)) {
    g.LoadFont(name.c_str());
    return TagEnd::kNext;
  }
  const int32_t type = ksl.Call(f_asset_get_type, name.c_str()).Int();
  if (type == kAssetSprite) {
    // The result of InlineSprite decides the way on: only when it is true does the tag go through
    // the alignment step.
    return g.InlineSprite(ksl.Call(f_asset_get_index, name.c_str())) ? TagEnd::kAlign : TagEnd::kNext;
  }
  if (type == kAssetSound) {
    // A sound is not played here but recorded as an event at the current character count, with the
    // sound's index as its single field.
    On(Self(ksl), ksl_Script___typeset_model_new_event, g.characters, "__typeset_audio_playback__",
       ksl.Call(f_array_create, 1, ksl.Call(f_asset_get_index, name.c_str())));
    return TagEnd::kNext;
  }
  if (MapHolds(ksl, v___typeset_colours, name)) {
    g.stateColour = uint32_t(MapValue(ksl, v___typeset_colours, name).Real());
    return TagEnd::kNext;
  }
  // Seven characters are the sign and six digits; a longer name is ignored. The length is counted
  // in characters, not bytes. The empty test must come before name[0] is read.
  if (!name.empty() && CharacterCount(name) <= 7 && (name[0] == '$' || name[0] == '#')) {
    HexColour(g, name);
  } else if (name.size() >= 2 && (name[0] == 'd' || name[0] == 'D') && (name[1] == '$' || name[1] == '#')) {
    DecimalColour(g, name);
  }
  return TagEnd::kNext;
}

}  // namespace

// Text from a file gets a trace, other text goes to the error script. Callers carry on after this
// returns, so they must themselves skip the work of the faulty tag.
void Generator::TagFault(const std::string& message) {
  if (textFromFile) {
    ksl.Call(ksl_Script___typeset_trace, (message + "; the tag is ignored").c_str());
  } else {
    ksl.Call(ksl_Script___typeset_error, message.c_str());
  }
}

// The return value tells the caller how to go on: kAlign for tags that may change alignment,
// layout or width, kNext for those that only change state or record an event.
TagEnd Generator::CloseTag() {
  writeGlyph = false;
  // Up to here the count holds the commas; the field after the last comma, or the only one, makes
  // it one more.
  tagParameterCount += 1;
  uint8_t* bytes = text.Data();
  // The byte of the ']' becomes the terminator of the last field, which would otherwise run on
  // into the text behind the tag.
  bytes[position - 1] = 0;
  tagParameters.clear();
  int32_t at = tagStart;
  for (int32_t i = 0; i < tagParameterCount; ++i) {
    const char* field = reinterpret_cast<const char*>(bytes + at);
    tagParameters.emplace_back(field);
    // Each step skips a field and its 0 byte: for scale,2 the first field is 5 bytes long, so the
    // next starts 6 further on. Two commas in a row give an empty field, so later fields keep
    // their positions.
    at += int32_t(tagParameters.back().size()) + 1;
  }
  tagStart = -1;

  const auto found = BuiltInTags().find(tagParameters[0]);
  if (found == BuiltInTags().end()) return LookUp(*this);
  auto halign = [&](int32_t value) {
    // The value is only noted here; PendingAlignment compares it with the current state and
    // applies it. A width of 0 keeps the tag from counting in the wrap test.
    pendingHalign = value;
    charWidth = 0;
    return TagEnd::kAlign;
  };
  auto valign = [&](int32_t value) {
    pendingValign = value;
    charWidth = 0;
    return TagEnd::kAlign;
  };
  double number = 0;
  switch (found->second) {
    case Tag::kReset:
      // Colour, effect flags, scale, slant and font go back to their starting values; alignment is
      // not touched.
      stateColour = uint32_t(int64_t(startingColour));
      stateEffectFlags = 0;
      stateScale = 1;
      stateSlant = false;
      LoadFont(startingFont);
      return TagEnd::kNext;
    case Tag::kFontEnd:
      LoadFont(startingFont);
      return TagEnd::kNext;
    case Tag::kColourEnd:
      stateColour = uint32_t(int64_t(startingColour));
      return TagEnd::kNext;
    case Tag::kScaleEnd:
      stateScale = 1;
      return TagEnd::kNext;
    case Tag::kSlantEnd:
      stateSlant = false;
      return TagEnd::kNext;
    case Tag::kPage:
      // Both flags are needed: LineAndPageChecks breaks the line first, and PageBreak then hands
      // the line just opened to the new page. With forceNewPage alone, the line being written
      // would itself be moved.
      forceNewLine = true;
      charWidth = 0;
      forceNewPage = true;
      // The width and height are brought up to date before the break because LineBreak closes the
      // line with them; a line without glyphs thus still gets the font's height.
      lineWidth = std::max(lineWidth, charX);
      if (!lineHeightFixed) currentLineHeight = std::max(currentLineHeight, fontLineHeight * stateScale);
      return TagEnd::kAlign;
    case Tag::kScale:
    case Tag::kScaleStack: {
      const bool stack = found->second == Tag::kScaleStack;
      if (tagParameters.size() < 2) {
        TagFault(stack ? "Not enough parameters for [scaleStack] tag!" : "Not enough parameters for [scale] tag!");
      } else if (!FieldNumber(*this, 1, &number)) {
        TagFault("[" + tagParameters[0] + "] tag value \"" + tagParameters[1] + "\" is not a number");
      } else {
        // At a scale of 1.5, [scale,2] gives 2 and [scaleStack,2] gives 3.
        stateScale = stack ? stateScale * number : number;
      }
      return TagEnd::kNext;
    }
    case Tag::kSlant:
      stateSlant = true;
      return TagEnd::kNext;
    case Tag::kHalignLeft: return halign(0);
    case Tag::kHalignCentre: return halign(1);
    case Tag::kHalignRight: return halign(2);
    case Tag::kValignTop: return valign(0);
    case Tag::kValignMiddle: return valign(1);
    case Tag::kValignBottom: return valign(2);
    case Tag::kPinLeft: return halign(3);
    case Tag::kPinCentre: return halign(4);
    case Tag::kPinRight: return halign(5);
    case Tag::kDeprecatedJustify:
      TagFault("[js_*] tags have been deprecated. Please use [pin_*]");
      charWidth = 0;
      return TagEnd::kAlign;
    case Tag::kNbsp:
      NonBreakingSpace(*this);
      return TagEnd::kAlign;
    case Tag::kCycle:
      CycleOn(*this);
      return TagEnd::kNext;
    case Tag::kCycleEnd:
      // The switch and the effect bit go off together, as CycleOn turned them on together. The
      // closing table holds the same number for /cycle as the opening one for cycle.
      stateCycle = false;
      stateEffectFlags &= ~Bit(MapValue(ksl, v___typeset_effects_slash, "/cycle"));
      return TagEnd::kNext;
    case Tag::kStyleRegular:
      // The closing tags /b, /i and /bi all lead here, so [/i] after [bi] ends the bold as well.
      ChangeStyle(*this, v_style_regular, "Regular", "regular");
      return TagEnd::kNext;
    case Tag::kStyleBold:
      ChangeStyle(*this, v_style_bold, "Bold", "bold");
      return TagEnd::kNext;
    case Tag::kStyleItalic:
      ChangeStyle(*this, v_style_italic, "Italic", "italic");
      return TagEnd::kNext;
    case Tag::kStyleBoldItalic:
      ChangeStyle(*this, v_style_bold_italic, "Bold-Italic", "bold-italic");
      return TagEnd::kNext;
    case Tag::kSurface:
      return InlineSurface() ? TagEnd::kAlign : TagEnd::kNext;
  }
  return TagEnd::kNext;
}

bool Generator::PendingAlignment() {
  // A request for the alignment already in force breaks no line.
  if (!pendingHalign.IsUndefined() && pendingHalign != stateHalign) {
    stateHalign = pendingHalign;
    pendingHalign = ksl::Value();
    // One line has one alignment. Once the pen has moved, the change needs a new line: the old one
    // keeps the halign stored when it was opened, and LineBreak gives the new one stateHalign.
    if (charX > 0) {
      forceNewLine = true;
      charWidth = 0;
      lineWidth = std::max(lineWidth, charX);
      if (!lineHeightFixed) currentLineHeight = std::max(currentLineHeight, fontLineHeight * stateScale);
    } else {
      // At charX 0 the open line can simply take the new alignment, without leaving an empty line
      // above. This is the one path that returns false.
      ksl::Scope(lineData.Object())[v_halign] = stateHalign;
      return false;
    }
  }
  if (!pendingValign.IsUndefined()) {
    ksl::Scope model(ksl.self.Object());
    const ksl::Value valign = model[v_valign];
    // Vertical alignment belongs to the whole model. The first tag sets it, a repeat of the same
    // value passes, and a different one is a fault that leaves the first in place.
    if (valign.IsUndefined()) {
      model[v_valign] = pendingValign;
    } else if (valign != pendingValign) {
      TagFault("In-line vertical alignment cannot be set more than once");
    }
    // Cleared in every case, so that a rejected value is not reported again at the next tag.
    pendingValign = ksl::Value();
  }
  return true;
}

}  // namespace typeset
