// The running state of one model generation (__typeset_generate_model), shared by its steps: the
// set-up and character loop, the command tags and in-line pictures, the glyph quads, and the line
// and page logic with the finishing pass. Numbers the loop touches per character are held
// natively; records (model, element, page, line, vertex-buffer record) as script values. Lives
// for one call.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "runtime/Files/Code/KSL.h"

namespace typeset {

// One quad's corners, texture coordinates and per-quad values, as the vertex record carries them.
struct Quad {
  float l, t, r, b, slant, cx, cy, u0, v0, u1, v1;
  float packed, spriteData, effects, scaleDist;
  uint32_t colour;
};

// Appends the six vertices of the quad to the raw buffer.
void WriteQuad(int32_t buffer, const Quad& q);

// The effect bits whose quads the text vertex program moves or colours by the text clock
// (u_fTime): wave, shake, rainbow, wobble, pulse, wheel, cycle and jitter; the one whose quads it
// shows by the blink state (u_fBlinkState). An in-line sprite's animation follows its frames.
inline constexpr uint64_t kClockedEffects = 0x1FE;
inline constexpr uint64_t kBlinkEffect = 0x200;

// A div 2 of the engine's geometry: truncated to a whole number, then halved toward zero.
inline double Div2(double v) { return double(int64_t(v) / 2); }

// The script comparison a > b, under which numbers closer than the runtime's epsilon are equal.
bool ScriptGreater(double a, double b);

// Where the Bezier layout stands on the curve: the segment and the arc lengths at its ends.
struct CurveCursor {
  int32_t segment;
  double start, end;
};
// The curve parameter of the arc length cx, from the 20 sampled lengths; the cursor moves on.
double CurveParameter(const double (&lengths)[20], double cx, CurveCursor* cursor);

// How a closed tag hands on: to the next byte, or through the pending-alignment step to the tail.
enum class TagEnd { kNext, kAlign };

struct Generator {
  Generator(ksl::Context& ksl, const ksl::Value& element) : ksl(ksl), element(element) {}

  ksl::Context& ksl;  // self is the model
  ksl::Value element;

  // Set-up values.
  double modelMaxWidth = -1, modelMaxHeight = -1;
  bool wrapNoPages = false, wrapPerChar = false, freeze = false, ignoreCommandTags = false;
  // The text holds text read from a localised text file: its malformed tags are traced and
  // ignored rather than fatal.
  bool textFromFile = false;
  double lineHeightMin = 0, lineHeightMax = -1, lineHeightHalf = 0;
  bool lineHeightFixed = false;
  double startingColour = 0;
  ksl::Value startingFont, startingHalign, startingValign;
  bool bezierDo = false;
  double bezierArray[6] = {};
  double bezierLengths[20] = {};
  double bezierLength = 0;

  // Font state.
  ksl::Value fontName, fontData, fontGlyphsMap, fontGlyphsArray, fontMsdfRange;
  double fontGlyphMin = 32, fontGlyphMax = 32, fontScaleDist = 1;
  double fontSpaceWidth = 0, fontLineHeight = 0;

  // Format state.
  uint32_t stateColour = 0;
  uint64_t stateEffectFlags = 0;
  uint64_t quadEffectFlags = 0;  // every effect bit a quad of the model was written with
  double stateScale = 1;
  bool stateSlant = false, stateCycle = false;
  uint32_t stateCycleColour = 0;
  ksl::Value stateHalign, pendingHalign, pendingValign;

  // Tag parser state.
  int32_t tagStart = -1, tagParameterCount = 0;
  std::vector<std::string> tagParameters;

  // Character and layout state.
  uint32_t characterCode = 0;
  bool writeGlyph = true;
  double characters = 0;  // the model's count, written back at the end
  double lastQuadChar = -1;  // index of the most recent character that wrote quads
  double charWidth = 0, charX = 0, charY = 0, lineY = 0;
  ksl::Value pageData, pageLinesArray, pageVbuffArray, lineData;
  int32_t pageLines = 0;  // the page's `lines`
  double lineWidth = 0, currentLineHeight = 0;
  double wordStartChar = 0, wordHeight = 0;
  bool hasWordStartX = false;
  double wordStartX = 0;
  bool wordBreakSeen = false, forceNewLine = false, forceNewPage = false;
  bool hasFirstQuadXOffset = false;
  double firstQuadXOffset = 0;
  ksl::Value lastTexture;
  ksl::Value vbuffData, vbuffLineStartArray;
  int32_t vbuffBuffer = -1;
  bool stopped = false;  // the loop ends before the text does
  bool textOverflow = false;

  // Scratch text: the bytes of __typeset_buffer.
  ksl::Buffer text;
  int32_t position = 0;

  // Steps.
  bool LoadFont(const ksl::Value& name);  // a font change; false (and nothing changed) when refused
  TagEnd CloseTag();                      // the tag just closed by ']'
  bool PendingAlignment();                // false: on to the next byte, skipping the tail
  // The in-line pictures; false when a malformed tag was ignored.
  bool InlineSprite(const ksl::Value& sprite);
  bool InlineSurface();
  // A malformed tag: fatal for markup built by code, a trace line for a text from a file.
  void TagFault(const std::string& message);
  int32_t Tell() const;  // write position of the record in use
  void WriteGlyphQuad();             // the first half of the common tail, for write_glyph
  void CharacterDelay(double code);  // the "delay" event of a character, when one is set
  void NewlineBranch();
  void SpaceBranch();
  void LineAndPageChecks();  // the second half of the tail, before the pen advance
  void CloseLastLine();      // after the loop
  void Finish();             // bounds, alignment, Bezier layout, vertex buffers
};

}  // namespace typeset
