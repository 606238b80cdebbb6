// The text state of the drawing API (current font, alignments) and text drawing: UTF-8 text
// split into lines (with wrapping at a width), lines measured and drawn with the current font,
// and the paragraph layout of text tracks. Main thread only.
#pragma once
#include <cstdint>

class CFontKW;

struct TextLine {
  uint32_t* text;  // into the list's code points, zero-terminated
  float xOffset, y;
  float spaceExtra;
  float width;
  bool lastLine;
  int32_t wordCount;
};

// The lines of a laid-out text over the text's decoded code points. Both arrays are kept when
// the list is cleared and grow when a text needs more, so laying out again allocates nothing.
struct TextLineList {
  TextLine* lines = nullptr;
  int32_t count = 0;
  int32_t capacity = 0;
  uint32_t* codes = nullptr;
  int32_t codeCapacity = 0;

  TextLineList() = default;
  TextLineList(const TextLineList&) = delete;
  TextLineList& operator=(const TextLineList&) = delete;
  ~TextLineList() { Release(); }
  void Clear() { count = 0; }
  // Clears and frees the storage.
  void Release();
  // The `bytes` bytes of UTF-8 `text` decoded into the list's code points, zero-terminated;
  // *count without the zero. Clears the list.
  uint32_t* Decode(const char* text, int32_t bytes, int32_t* count);
  // A new last line over `text`, its other fields zero; valid until the next Add.
  TextLine* Add(uint32_t* text);
  const TextLine* begin() const { return lines; }
  const TextLine* end() const { return lines + count; }
};

void Text_SetFont(int32_t index);
int32_t Text_GetFont();
void Text_SetHAlign(int32_t value);
void Text_SetVAlign(int32_t value);
int32_t Text_GetHAlign();
int32_t Text_GetVAlign();
// The current (or default) font becomes the font of the operation; answers it (null: none).
CFontKW* Text_SelectFont();

void Text_Draw(float x, float y, const char* text, int32_t separation, int32_t width);
void Text_DrawColour(float x, float y, const char* text, int32_t separation, int32_t width,
                     uint32_t c1, uint32_t c2, uint32_t c3, uint32_t c4, float alpha);
void Text_DrawTransformed(float x, float y, const char* text, int32_t separation, int32_t width,
                          float xscale, float yscale, float angle);
void Text_DrawTransformedColour(float x, float y, const char* text, int32_t separation,
                                int32_t width, float xscale, float yscale, float angle,
                                uint32_t c1, uint32_t c2, uint32_t c3, uint32_t c4, float alpha);
int32_t Text_StringWidth(const char* text, int32_t width);
int32_t Text_StringHeight(const char* text, int32_t separation, int32_t width);
// Both at once, the text laid out once (a draw recorder measures every text drawn).
void Text_StringSize(const char* text, int32_t separation, int32_t width, int32_t* w, int32_t* h);

// Splits with the operation's font (a negative width: no wrapping). False when a line could not
// fit (said on the release console): the list holds the lines before it.
bool Text_SplitLines(const char* text, int32_t width, TextLineList* list);
// Text-track layout (Graphics_TextLayout.cpp), with the font of the operation: paragraphs at
// runs of CR and LF, words greedily filled into the frame width when wrapping. Alignment: low
// byte 0 left, 1 centre, 2 right, 3 justify; next byte 0 top, 1 middle, 2 bottom.
void Text_LayoutParagraphs(const char* text, TextLineList* list, float frameWidth,
                           float frameHeight, int32_t alignment, bool wrap, float charSpacing,
                           float lineSpacing, float paragraphSpacing, float* widthOut,
                           float* heightOut);
void Text_DrawLaidOutLines(float x, float y, const TextLineList* list, float charSpacing);
// A list the text state keeps for a caller that lays out paragraphs each frame (text tracks);
// its storage is freed at Text_Shutdown.
TextLineList* Text_ParagraphLines();
// The font of the operation in progress (set by Text_SelectFont).
CFontKW* Text_OperationFont();

void Text_EnsureDefaultFont();
void Text_Reset();
void Text_Shutdown();
bool Text_IsWhitespace(uint32_t code);
