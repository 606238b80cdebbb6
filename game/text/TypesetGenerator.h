// The running state of one model generation (__typeset_generate_model), shared by its steps: the
// set-up and character loop, the glyph quads, and the line and page logic with the finishing
// pass. Numbers the loop touches per character are held natively; records (model, element,
// page, line, vertex-buffer record) as script values. Lives for one call.
#pragma once
#include <cstdint>

#include "runtime/Files/Code/KSL.h"

class IBuffer;

namespace typeset {

struct Generator {
  Generator(ksl::Context& ksl, const ksl::Value& element) : ksl(ksl), element(element) {}

  ksl::Context& ksl;  // self is the model
  ksl::Value element;

  // Set-up values.
  double modelMaxWidth = -1, modelMaxHeight = -1;
  bool wrapNoPages = false, wrapPerChar = false, freeze = false, ignoreCommandTags = false;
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
  double stateEffectFlags = 0, stateScale = 1;
  bool stateSlant = false, stateCycle = false;
  uint32_t stateCycleColour = 0;
  ksl::Value stateHalign;

  // Tag parser state.
  int32_t tagStart = -1, tagParameterCount = 0;

  // Character and layout state.
  uint32_t characterCode = 0;
  bool writeGlyph = true;
  double characters = 0;  // the model's count, written back at the end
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
  IBuffer* text = nullptr;
  int32_t position = 0;

  // Steps.
  void WriteGlyphQuad();             // the first half of the common tail, for write_glyph
  void CharacterDelay(double code);  // the "delay" event of a character, when one is set
  void NewlineBranch();
  void SpaceBranch();
  void LineAndPageChecks();  // the second half of the tail, before the pen advance
  void CloseLastLine();      // after the loop
  void Finish();             // bounds, vertical placement, vertex buffers
};

}  // namespace typeset
