// Text state, line splitting, and the draw_text family's drawing and measuring.
#include "runtime/Files/Graphics/Graphics_Text.h"

#include <cmath>
#include <cstring>

#include "runtime/Files/Code/StackTrace.h"
#include "runtime/Files/Code/UTF8.h"
#include "runtime/Files/Font/Font_Class.h"
#include "runtime/Files/Font/Font_Main.h"
#include "runtime/Files/Graphics/Graphics_TextCache.h"
#include "runtime/Files/Graphics_API/DrawState.h"
#include "runtime/Files/Runner/DataFileHeader.h"
#include "runtime/Platform/Console.h"
#include "runtime/Platform/MemoryManager.h"

namespace {

// -1 selects no font by index; the default font then stands in when an operation starts.
int32_t g_Font = -1;
int32_t g_HAlign = 0, g_VAlign = 0;
// Owned here: made on first need and deleted at shut-down, whereas the operation font below is
// only borrowed.
CFontKW* g_DefaultFont = nullptr;
CFontKW* g_OperationFont = nullptr;

constexpr uint32_t kCR = 13, kLF = 10;
// Widths from this value up skip measuring and trimming; Text_SplitLines maps a negative width to
// it.
constexpr int32_t kNoWrap = 10000000;

bool IsBreak(uint32_t c) { return c == kCR || c == kLF; }
bool IsPair(uint32_t a, uint32_t b) { return (a == kCR && b == kLF) || (a == kLF && b == kCR); }

void ReportUnableToFit(const char* text, int32_t width) {
  if (g_ReleaseConsole == nullptr) return;
  char* stack = StackTrace_BuildText();
  g_ReleaseConsole->Output("string \"%s\" with width %d - unable to fit\ncallstack - %s\n", text, width,
                           stack ? stack : "");
  KV_FREE(stack);
}

// y of the first line under the vertical alignment, integer halving toward zero.
int32_t ShiftForAlignment(int32_t lineHeight, int32_t separation, int32_t count) {
  if (g_VAlign == 1) return lineHeight / 2 + separation * (count - 1) / 2;
  if (g_VAlign == 2) return lineHeight + separation * (count - 1);
  return 0;
}

// The line's width as the alignments use it (measured on the first aligned line).
int32_t LineWidth(SplitText* split, CFontKW* font, const TextLine& line) {
  // Measure fills the width of every line in the split, including the one `line` refers to, and
  // later calls return at once.
  split->Measure(font);
  return int32_t(line.width);
}

float HorizontalOffset(SplitText* split, CFontKW* font, const TextLine& line) {
  if (g_HAlign == 0) return 0;
  const int32_t w = LineWidth(split, font, line);
  return g_HAlign == 1 ? float(-(w / 2)) : float(-w);
}

}  // namespace

// Zero counts as whitespace, while the no-break spaces 0xA0 and 0x2007 do not, so wrapping never
// breaks a line at them.
bool Text_IsWhitespace(uint32_t c) {
  return c == 0 || (c >= 0x9 && c <= 0xD) || c == 0x20 || c == 0x85 || c == 0x1680 || c == 0x180E ||
         (c >= 0x2000 && c <= 0x2006) || (c >= 0x2008 && c <= 0x200D) || c == 0x2028 || c == 0x2029 ||
         c == 0x205F || c == 0x3000;
}

void Text_SetFont(int32_t index) {
  if (Font_Exists(index)) {
    g_Font = index;
    return;
  }
  g_Font = -1;
  Text_EnsureDefaultFont();
}

int32_t Text_GetFont() { return g_Font; }
void Text_SetHAlign(int32_t value) { g_HAlign = value == 1 || value == 2 ? value : 0; }
void Text_SetVAlign(int32_t value) { g_VAlign = value == 1 || value == 2 ? value : 0; }
int32_t Text_GetHAlign() { return g_HAlign; }
int32_t Text_GetVAlign() { return g_VAlign; }

void Text_EnsureDefaultFont() {
  if (g_DefaultFont != nullptr) return;
  g_DefaultFont = LayoutGeneration2 ? Font_CreateDefault() : Font_CreateDebug();
}

CFontKW* Text_SelectFont() {
  // The index is looked up for each operation, so a font that no longer resolves falls back to the
  // default without the index changing.
  CFontKW* font = Font_Get(g_Font);
  if (font == nullptr) {
    Text_EnsureDefaultFont();
    font = g_DefaultFont;
  }
  g_OperationFont = font;
  return font;
}

CFontKW* Text_OperationFont() { return g_OperationFont; }

// Needs Text_SelectFont to have run, as wrapping measures with the operation font. Each pass finds
// the end q of one line, cuts the decoded buffer there and resumes after q. Null or empty text
// gives no lines and still succeeds.
bool Text_SplitLines(const char* text, int32_t width, TextLineList* list) {
  list->Clear();
  if (text == nullptr || *text == 0) return true;
  int32_t n = 0;
  uint32_t* buf = list->Decode(text, int32_t(std::strlen(text)), &n);
  if (width < 0) width = kNoWrap;
  CFontKW* font = g_OperationFont;
  uint32_t previousBreak = 0;
  int32_t pos = 0;
  while (pos < n) {
    const int32_t start = pos;
    int32_t q = start;
    if (width >= kNoWrap || font == nullptr) {
      while (q < n && !IsBreak(buf[q])) ++q;
    } else {
      // Leading spaces stay in the line but are left out of the measured width.
      int32_t p = start;
      while (p < n && buf[p] == ' ') ++p;
      int32_t sum = 0;
      q = p;
      while (q < n && !IsBreak(buf[q]) && sum < width) sum += font->GetShift(buf[q++]);
      // The loop may overshoot by one code: at width 25 with shifts of 10 it stops at 30 after
      // three codes, and stepping back leaves two. An exact fit keeps its last code.
      if (sum > width) --q;
      // Not even the first code after the leading spaces fits, so stopping here avoids a pass that
      // makes no progress. A line ending at a break or at the end of the text is exempt.
      if (!(q < n && IsBreak(buf[q])) && q <= p && q < n) {
        ReportUnableToFit(text, width);
        return false;
      }
      // The cut fell inside a word. It moves back to the last space, so "ab cd" with room for four
      // codes gives "ab"; a word with no space before it runs on whole to the next whitespace,
      // past the width.
      if (q < n && !IsBreak(buf[q]) && !Text_IsWhitespace(buf[q])) {
        int32_t back = q - 1;
        while (back > p && buf[back] != ' ') --back;
        if (back > p) {
          q = back;
        } else {
          while (q < n && !Text_IsWhitespace(buf[q])) ++q;
        }
      }
    }
    // Read before the terminators below overwrite it, since the next pass needs to know which
    // break ended this line.
    const uint32_t brk = q < n ? buf[q] : 0;
    // Only a break directly after its partner is swallowed. Clearing previousBreak stops it
    // pairing again, so "a", CR, LF, CR, LF, "b" gives "a", an empty line and "b".
    if (q == start && IsBreak(brk) && IsPair(previousBreak, brk)) {
      previousBreak = 0;  // the pair is one break
      pos = q + 1;
      continue;
    }
    int32_t end = q;
    if (width < kNoWrap) {
      while (end > start && Text_IsWhitespace(buf[end - 1])) --end;
    }
    buf[end] = 0;
    if (q < n) buf[q] = 0;
    list->Add(buf + start);
    previousBreak = IsBreak(brk) ? brk : 0;
    // q is at a separator or the end of the text, so skipping it loses no visible character. A
    // final break adds no empty line after it.
    pos = q + 1;
  }
  return true;
}

void Text_Draw(float x, float y, const char* text, int32_t separation, int32_t width) {
  CFontKW* font = Text_SelectFont();
  if (font == nullptr) return;
  SplitText* split = TextCache_Split(font, text, width);
  const int32_t m = font->GetLineHeight();
  // Zero also means the line height here; the other drawing and measuring functions replace only a
  // negative separation.
  const int32_t s = separation <= 0 ? m : separation;
  y -= float(ShiftForAlignment(m, s, split->lines.count));
  const uint32_t colour = Draw_GetColour() & 0xFFFFFFu;
  const float alpha = Draw_GetAlpha();
  for (int32_t i = 0; i < split->lines.count; ++i) {
    const TextLine& line = split->lines.lines[i];
    // An empty line draws nothing but still advances y.
    if (line.text[0] != 0) {
      const float lx = x + HorizontalOffset(split, font, line);
      // The kept quads are tried first; when they refuse, nothing has been drawn, so the font can
      // draw the line without doubling it.
      if (!split->drawsRun || !split->run.DrawLine(font, split->lines, i, lx, y, colour, alpha)) {
        font->DrawLine(lx, y, line.text, colour, alpha);
      }
    }
    y += float(s);
  }
}

void Text_DrawColour(float x, float y, const char* text, int32_t separation, int32_t width, uint32_t c1,
                     uint32_t c2, uint32_t c3, uint32_t c4, float alpha) {
  CFontKW* font = Text_SelectFont();
  if (font == nullptr) return;
  SplitText* split = TextCache_Split(font, text, width);
  const int32_t count = split->lines.count;
  const int32_t s = separation < 0 ? font->GetLineHeight() : separation;
  // Aligns by separation times count, unlike Text_Draw: 3 lines at separation 30 shift by 45 for
  // middle and 90 for bottom, whatever the line height.
  if (g_VAlign == 1) y -= float(s * count / 2);
  if (g_VAlign == 2) y -= float(s * count);
  for (const TextLine& line : split->lines) {
    if (line.text[0] != 0) {
      font->DrawLineColour(x + HorizontalOffset(split, font, line), y, line.text, c1, c2, c3, c4, alpha);
    }
    y += float(s);
  }
}

namespace {

void Transformed(float x, float y, const char* text, int32_t separation, int32_t width, float xscale,
                 float yscale, float angle, const uint32_t* colours, float alpha) {
  CFontKW* font = Text_SelectFont();
  if (font == nullptr) return;
  SplitText* split = TextCache_Split(font, text, width);
  const float a = angle * 3.1415927f / 180.0f, sn = std::sin(a), cs = std::cos(a);
  const float s = float(separation < 0 ? font->GetLineHeight() : separation);
  // The step from one line to the next, turned with the text: at angle 0 it points down the
  // screen, at 90 degrees along positive x.
  const float stepX = sn * yscale * s, stepY = cs * yscale * s;
  const float lines = float(split->lines.count);
  // The block moves back along the line step, so the rotation stays anchored at the given point.
  if (g_VAlign == 1) {
    x -= lines * stepX * 0.5f;
    y -= lines * stepY * 0.5f;
  } else if (g_VAlign == 2) {
    x -= lines * stepX;
    y -= lines * stepY;
  }
  for (const TextLine& line : split->lines) {
    if (line.text[0] != 0) {
      float g = 0;
      // g is the alignment shift along the baseline, whose direction is (cs, -sn). It is halved as
      // a float, so no half pixel is dropped here.
      if (g_HAlign != 0) {
        const float w = float(LineWidth(split, font, line)) * xscale;
        g = g_HAlign == 1 ? -(w * 0.5f) : -w;
      }
      const float fx = xscale * font->xScale, fy = yscale * font->yScale;
      // Null colours select the current draw colour and alpha, and the alpha argument is ignored.
      if (colours == nullptr) {
        font->DrawLineTransformed(x + g * cs, y - g * sn, line.text, fx, fy, angle, Draw_GetColour() & 0xFFFFFFu,
                                  Draw_GetAlpha());
      } else {
        font->DrawLineTransformedColour(x + g * cs, y - g * sn, line.text, fx, fy, angle, colours[0], colours[1],
                                        colours[2], colours[3], alpha);
      }
    }
    x += stepX;
    y += stepY;
  }
}

}  // namespace

void Text_DrawTransformed(float x, float y, const char* text, int32_t separation, int32_t width, float xscale,
                          float yscale, float angle) {
  Transformed(x, y, text, separation, width, xscale, yscale, angle, nullptr, 0);
}

void Text_DrawTransformedColour(float x, float y, const char* text, int32_t separation, int32_t width,
                                float xscale, float yscale, float angle, uint32_t c1, uint32_t c2, uint32_t c3,
                                uint32_t c4, float alpha) {
  const uint32_t colours[4] = {c1, c2, c3, c4};
  Transformed(x, y, text, separation, width, xscale, yscale, angle, colours, alpha);
}

namespace {

int32_t TextLinesHeight(CFontKW* font, int32_t count, int32_t separation) {
  if (count == 0) return 0;
  const int32_t m = font->GetLineHeight();
  const int32_t s = separation < 0 ? m : separation;
  // The last line adds its own height rather than the separation: height 20, separation 30 and 3
  // lines give 20 + 60 = 80.
  return m + s * (count - 1);
}

}  // namespace

int32_t Text_StringWidth(const char* text, int32_t width) {
  CFontKW* font = Text_SelectFont();
  if (font == nullptr) return 0;
  return TextCache_Split(font, text, width)->Measure(font);
}

int32_t Text_StringHeight(const char* text, int32_t separation, int32_t width) {
  CFontKW* font = Text_SelectFont();
  if (font == nullptr) return 0;
  return TextLinesHeight(font, TextCache_Split(font, text, width)->lines.count, separation);
}

// Both results are zeroed first, so they are set even when there is no font.
void Text_StringSize(const char* text, int32_t separation, int32_t width, int32_t* w, int32_t* h) {
  *w = *h = 0;
  CFontKW* font = Text_SelectFont();
  if (font == nullptr) return;
  SplitText* split = TextCache_Split(font, text, width);
  *w = split->Measure(font);
  *h = TextLinesHeight(font, split->lines.count, separation);
}

// The default font and the cached splits are kept; only the selection, the alignments and the draw
// state go back.
void Text_Reset() {
  g_Font = -1;
  g_HAlign = g_VAlign = 0;
  Draw_ResetState();
}

void Text_Shutdown() {
  Text_Reset();
  delete g_DefaultFont;
  g_DefaultFont = nullptr;
  // It may point at the default font just deleted, so it must not outlive it.
  g_OperationFont = nullptr;
  TextCache_Release();
}
