// The paragraph layout of text tracks: lines with their offsets, widths and justification.
#include <algorithm>
#include <cstring>

#include "runtime/Files/Font/Font_Class.h"
#include "runtime/Files/Graphics/Graphics_Text.h"
#include "runtime/Files/Graphics_API/DrawState.h"

namespace {

bool IsBreak(uint32_t c) { return c == 13 || c == 10; }

// The returned pointer holds only until the next Add, which may move the records when it grows the
// list.
TextLine* AddLine(TextLineList* list, uint32_t* text, float y, float width, int32_t words) {
  TextLine* line = list->Add(text);
  line->y = y;
  line->width = width;
  line->wordCount = words;
  return line;
}

int32_t Length(const uint32_t* codes) {
  int32_t n = 0;
  while (codes[n] != 0) ++n;
  return n;
}

}  // namespace

// Works in two passes: the first cuts the decoded text into zero-terminated lines and stacks them
// downwards by y, the second shifts them once the widest line and total height are known. Without
// a font or text, the list stays empty and both sizes are 0.
void Text_LayoutParagraphs(const char* text, TextLineList* list, float frameWidth, float frameHeight,
                           int32_t alignment, bool wrap, float charSpacing, float lineSpacing,
                           float paragraphSpacing, float* widthOut, float* heightOut) {
  list->Clear();
  *widthOut = *heightOut = 0;
  CFontKW* font = Text_OperationFont();
  if (font == nullptr || text == nullptr) return;
  int32_t n = 0;
  // Each line's text points into this buffer, which the list owns, so the lines are usable only
  // until the next Decode or Release.
  uint32_t* buf = list->Decode(text, int32_t(std::strlen(text)), &n);
  const float lineHeight = float(font->lineHeight);
  const float spaceShift = float(font->GetShift(' '));
  float y = 0, widest = 0;
  int32_t pos = 0;
  while (pos < n) {
    while (pos < n && IsBreak(buf[pos])) ++pos;  // a run of breaks is one paragraph break
    if (pos >= n) break;
    int32_t end = pos;
    while (end < n && !IsBreak(buf[end])) ++end;
    // Overwrites the break, or the existing terminator when end is n, so the paragraph can be
    // measured as a string.
    buf[end] = 0;
    if (!wrap) {
      TextLine* line = AddLine(list, buf + pos, y, float(font->TextWidth(buf + pos, int32_t(charSpacing))), 0);
      widest = std::max(widest, line->width);
      y += lineHeight + lineSpacing;
      pos = end + 1;
      continue;
    }
    int32_t p = pos;
    while (p < end && buf[p] == ' ') ++p;
    // A paragraph of spaces alone adds no line but still takes up height.
    if (p == end) {
      y += lineHeight + lineSpacing + paragraphSpacing;
      pos = end + 1;
      continue;
    }
    // Runs of spaces between words become one space, in place.
    int32_t w = p;
    // The write index w never passes the read index r, so "a  b " shrinks safely to "a b " and
    // then loses its last space.
    for (int32_t r = p; r < end; ++r) {
      if (buf[r] == ' ' && (w == p || buf[w - 1] == ' ')) continue;
      buf[w++] = buf[r];
    }
    if (w > p && buf[w - 1] == ' ') --w;
    buf[w] = 0;
    uint32_t* lineStart = buf + p;
    float lineWidth = 0;
    int32_t words = 0;
    for (int32_t k = p; k < w;) {
      int32_t e = k;
      while (e < w && buf[e] != ' ') ++e;
      const float wordWidth = font->TextWidthSpaced(buf + k, e - k, charSpacing);
      if (words == 0) {
        lineWidth = wordWidth;
        words = 1;
      } else if (lineWidth + wordWidth <= frameWidth) {
        lineWidth += spaceShift + charSpacing + wordWidth;
        ++words;
      } else {
        // Exactly one space precedes each later word, so k - 1 is that space and not a letter.
        buf[k - 1] = 0;  // the line ends after its last word
        AddLine(list, lineStart, y, lineWidth, words);
        widest = std::max(widest, lineWidth);
        y += lineHeight + lineSpacing;
        lineStart = buf + k;
        lineWidth = wordWidth;
        words = 1;
      }
      k = e + 1;
    }
    TextLine* last = AddLine(list, lineStart, y, font->TextWidthSpaced(lineStart, Length(lineStart), charSpacing), words);
    last->lastLine = true;
    widest = std::max(widest, last->width);
    y += lineHeight + lineSpacing + paragraphSpacing;
    pos = end + 1;
  }
  // Cancels the paragraph spacing subtracted below: two lines of height 20 with spacings 4 and 10
  // give y = 58 and a height of 44.
  if (!wrap && list->count > 0) {
    list->lines[list->count - 1].lastLine = true;
    y += paragraphSpacing;
  }
  const float height = y - lineSpacing - paragraphSpacing;
  // The low byte is horizontal and the next vertical: 0x0201 centres each line and puts the block
  // at the bottom.
  const int32_t horizontal = alignment & 0xFF, vertical = (alignment >> 8) & 0xFF;
  for (int32_t i = 0; i < list->count; ++i) {
    TextLine* line = list->lines + i;
    if (wrap && vertical == 1) line->y += (frameHeight - height) * 0.5f;
    if (wrap && vertical == 2) line->y += frameHeight - height;
    const float room = (wrap ? frameWidth : widest) - line->width;
    if (horizontal == 2) line->xOffset = room;
    if (horizontal == 1) line->xOffset = room * 0.5f;
    // Spare room is split over the gaps: 30 units across 4 words adds 10 to each. Unwrapped lines
    // have a word count of 0 and are never stretched.
    if (horizontal == 3 && !line->lastLine && line->wordCount > 1) line->spaceExtra = room / float(line->wordCount - 1);
  }
  *widthOut = widest;
  *heightOut = height;
}

// Pass the charSpacing used for the layout, as the stored offsets were computed from it.
void Text_DrawLaidOutLines(float x, float y, const TextLineList* list, float charSpacing) {
  CFontKW* font = Text_OperationFont();
  if (font == nullptr) return;
  const uint32_t colour = Draw_GetColour() & 0xFFFFFFu;
  const float alpha = Draw_GetAlpha();
  for (const TextLine& line : *list) {
    if (line.text[0] == 0) continue;
    font->DrawLineSpaced(x + line.xOffset, y + line.y, line.text, colour, alpha, charSpacing, line.spaceExtra);
  }
}
