/*
 * Draws a modal form in software and runs its own event loop until the form is answered.
 * ShowDialogWindow opens the font, has MakeLayout place the parts once, then calls Render after
 * each event that leaves the dialog open; the same layout serves the drawing and the mouse hits.
 * Field texts are edited directly in the caller's strings, so edits remain there even after
 * Cancel. The text helpers load glyphs through one shared face, so OpenFont must have succeeded
 * before they are called.
 */
#include "host/window/HostDialogWindow.h"

#include <SDL.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "host/window/HostWindow.h"

namespace host {

namespace {

constexpr int kWidth = 480;
constexpr int kMargin = 12;
constexpr int kFontPixels = 14;
constexpr int kFieldHeight = 26;
constexpr int kButtonWidth = 96;
constexpr int kButtonHeight = 28;
// Colours are 0xAARRGGBB, the pixel format of the surface Render draws on.
constexpr uint32_t kBackground = 0xFFECECEC;
constexpr uint32_t kInk = 0xFF202020;
constexpr uint32_t kFieldFill = 0xFFFFFFFF;
constexpr uint32_t kFocusEdge = 0xFF3070D0;
constexpr uint32_t kEdge = 0xFF909090;
constexpr uint32_t kProblemInk = 0xFFB00000;

// The face, opened on first use and kept for the process.
struct Font {
  FT_Library library = nullptr;
  FT_Face face = nullptr;
  int lineHeight = 18;
  int ascent = 14;
  bool tried = false;
};
Font g_Font;

bool OpenFont() {
  // One try for the process: after a failure later calls answer false without opening the file
  // again.
  if (g_Font.tried) return g_Font.face != nullptr;
  g_Font.tried = true;
  if (FT_Init_FreeType(&g_Font.library) != 0) return false;
  if (FT_New_Face(g_Font.library, kDialogFontPath, 0, &g_Font.face) != 0) {
    g_Font.face = nullptr;
    return false;
  }
  FT_Set_Pixel_Sizes(g_Font.face, 0, kFontPixels);
  // FreeType gives these sizes in 64ths of a pixel, so a height of 1088 becomes 17.
  g_Font.lineHeight = int(g_Font.face->size->metrics.height >> 6);
  g_Font.ascent = int(g_Font.face->size->metrics.ascender >> 6);
  return true;
}

// Next code point of a UTF-8 text (a stray byte counts as itself).
uint32_t NextCodePoint(const char** p) {
  const auto* s = reinterpret_cast<const unsigned char*>(*p);
  uint32_t c = s[0];
  int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
  // Keeps the lead byte's own bits: for C3 A9 the mask is 0x1F, C3 leaves 3, and (3 << 6) | 0x29
  // gives 0xE9.
  if (extra > 0) c &= 0x3F >> extra;
  int i = 1;
  // Stops at a byte that does not continue the character, so a sequence cut short never runs past
  // the closing zero.
  for (; i <= extra && (s[i] & 0xC0) == 0x80; ++i) c = (c << 6) | (s[i] & 0x3F);
  *p += i;
  return c;
}

// Counts the bytes that are not continuation bytes (10xxxxxx), so C3 A9 counts once.
size_t CodePointCount(const std::string& text) {
  return size_t(std::count_if(text.begin(), text.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

int Advance(uint32_t codePoint) {
  if (FT_Load_Char(g_Font.face, codePoint, FT_LOAD_DEFAULT) != 0) return 0;
  return int(g_Font.face->glyph->advance.x >> 6);
}

int TextWidth(const std::string& text) {
  int width = 0;
  for (const char* p = text.c_str(); *p;) width += Advance(NextCodePoint(&p));
  return width;
}

void Fill(SDL_Surface* s, int x, int y, int w, int h, uint32_t colour) {
  SDL_Rect r{x, y, w, h};
  SDL_FillRect(s, &r, colour);
}

void Frame(SDL_Surface* s, int x, int y, int w, int h, uint32_t edge, uint32_t fill) {
  Fill(s, x, y, w, h, edge);
  Fill(s, x + 1, y + 1, w - 2, h - 2, fill);
}

// Draws a text with its top at y; answers its width.
int DrawText(SDL_Surface* s, int x, int y, const std::string& text, uint32_t colour) {
  auto* pixels = static_cast<uint32_t*>(s->pixels);
  const int pitch = s->pitch / 4;
  const int start = x;
  for (const char* p = text.c_str(); *p;) {
    if (FT_Load_Char(g_Font.face, NextCodePoint(&p), FT_LOAD_RENDER) != 0) continue;
    const FT_GlyphSlot g = g_Font.face->glyph;
    // y + ascent is the baseline; bitmap_top counts upwards from it, so it is subtracted.
    const int left = x + g->bitmap_left, top = y + g_Font.ascent - g->bitmap_top;
    for (unsigned row = 0; row < g->bitmap.rows; ++row) {
      for (unsigned col = 0; col < g->bitmap.width; ++col) {
        const int px = left + int(col), py = top + int(row);
        if (px < 0 || py < 0 || px >= s->w || py >= s->h) continue;
        const uint32_t a = g->bitmap.buffer[row * unsigned(g->bitmap.pitch) + col];
        if (a == 0) continue;
        uint32_t& d = pixels[py * pitch + px];
        uint32_t out = 0xFF000000u;
        for (int shift = 0; shift < 24; shift += 8) {
          const uint32_t fg = (colour >> shift) & 0xFF, bg = (d >> shift) & 0xFF;
          // Mixes each colour by the glyph's coverage: 0x20 over 0xFF at 128 gives (32 * 128 + 255
          // * 127) / 255 = 143.
          out |= ((fg * a + bg * (255 - a)) / 255) << shift;
        }
        d = out;
      }
    }
    x += int(g->advance.x >> 6);
  }
  return x - start;
}

// The prompt broken at line feeds and between words to fit the width.
std::vector<std::string> Wrap(const char* text, int width) {
  std::vector<std::string> lines;
  std::string paragraph;
  // Handles one paragraph. Words are added while the line fits; runs of spaces become one, and an
  // empty paragraph gives an empty line.
  auto flush = [&](const std::string& part) {
    std::string line, word;
    auto place = [&] {
      if (word.empty()) return;
      const std::string joined = line.empty() ? word : line + " " + word;
      // The first word of a line is taken whatever its width, so a word wider than the window is
      // not split.
      if (!line.empty() && TextWidth(joined) > width) {
        lines.push_back(line);
        line = word;
      } else {
        line = joined;
      }
      word.clear();
    };
    for (char c : part) {
      if (c == ' ') place(); else word += c;
    }
    place();
    lines.push_back(line);
  };
  // The closing zero ends the last paragraph as a line feed would, so there is at least one line:
  // "a\n\nb" gives three, a null text one empty line.
  for (const char* p = text ? text : ""; ; ++p) {
    if (*p == '\n' || *p == '\0') {
      flush(paragraph);
      paragraph.clear();
      if (*p == '\0') break;
    } else if (*p != '\r') {
      paragraph += *p;
    }
  }
  return lines;
}

struct Layout {
  std::vector<std::string> prompt;
  int fieldTop[2] = {0, 0};
  int problemTop = 0;
  int buttonTop = 0;
  int height = 0;
  SDL_Rect ok{}, cancel{};
};

// Works from the top down. One prompt line, one field and a line height of 17 give the field at
// 52, the problem at 84, the buttons at 107 and a height of 147. `fieldTop` has room for two
// fields, so fieldCount must not exceed 2.
Layout MakeLayout(const DialogWindowForm& form) {
  Layout l;
  l.prompt = Wrap(form.prompt, kWidth - 2 * kMargin);
  int y = kMargin + int(l.prompt.size()) * g_Font.lineHeight + kMargin / 2;
  for (int i = 0; i < form.fieldCount; ++i) {
    y += g_Font.lineHeight;  // its label
    l.fieldTop[i] = y;
    y += kFieldHeight + kMargin / 2;
  }
  l.problemTop = y;
  // Room for the problem line is kept even while there is none, so the window never has to change
  // its size.
  y += g_Font.lineHeight + kMargin / 2;
  l.buttonTop = y;
  l.height = y + kButtonHeight + kMargin;
  const int right = kWidth - kMargin;
  l.cancel = {right - kButtonWidth, l.buttonTop, kButtonWidth, kButtonHeight};
  // With both buttons Cancel starts at x 372 and OK at 264; alone, OK takes the place at the
  // right.
  l.ok = form.cancelText ? SDL_Rect{l.cancel.x - kMargin - kButtonWidth, l.buttonTop, kButtonWidth, kButtonHeight}
                         : l.cancel;
  return l;
}

void Button(SDL_Surface* s, const SDL_Rect& r, const char* text, bool isDefault) {
  Frame(s, r.x, r.y, r.w, r.h, isDefault ? kFocusEdge : kEdge, 0xFFF8F8F8);
  const std::string label = text;
  DrawText(s, r.x + (r.w - TextWidth(label)) / 2, r.y + (r.h - g_Font.lineHeight) / 2, label, kInk);
}

void Render(SDL_Window* window, const DialogWindowForm& form, const Layout& l, int focus,
            const std::string& problem) {
  SDL_Surface* target = SDL_GetWindowSurface(window);
  if (target == nullptr) return;
  // Drawn on a surface of known format, which DrawText needs for its 32-bit pixels; the blit
  // converts to the window's own format.
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, kWidth, l.height, 32, SDL_PIXELFORMAT_ARGB8888);
  if (s == nullptr) return;
  Fill(s, 0, 0, kWidth, l.height, kBackground);
  int y = kMargin;
  for (const std::string& line : l.prompt) {
    DrawText(s, kMargin, y, line, kInk);
    y += g_Font.lineHeight;
  }
  for (int i = 0; i < form.fieldCount; ++i) {
    const DialogField& f = form.fields[i];
    DrawText(s, kMargin, l.fieldTop[i] - g_Font.lineHeight, f.label ? f.label : "", kInk);
    Frame(s, kMargin, l.fieldTop[i], kWidth - 2 * kMargin, kFieldHeight, i == focus ? kFocusEdge : kEdge, kFieldFill);
    std::string shown = f.hidden ? std::string(CodePointCount(*f.text), '*') : *f.text;
    // The end of a long text stays in view, with the caret after it.
    while (!shown.empty() && TextWidth(shown) > kWidth - 4 * kMargin) shown.erase(0, 1);
    const int w = DrawText(s, kMargin + 6, l.fieldTop[i] + (kFieldHeight - g_Font.lineHeight) / 2, shown, kInk);
    if (i == focus) Fill(s, kMargin + 7 + w, l.fieldTop[i] + 5, 1, kFieldHeight - 10, kInk);
  }
  if (!problem.empty()) DrawText(s, kMargin, l.problemTop, problem, kProblemInk);
  Button(s, l.ok, form.okText ? form.okText : "OK", true);
  if (form.cancelText) Button(s, l.cancel, form.cancelText, false);
  // The pixels are freed below, so the callback must copy what it wants to keep.
  if (form.drawn) form.drawn(form.user, static_cast<const uint32_t*>(s->pixels), s->w, s->h, s->pitch / 4);
  SDL_BlitSurface(s, nullptr, target, nullptr);
  SDL_FreeSurface(s);
  SDL_UpdateWindowSurface(window);
}

// Drops trailing continuation bytes up to and including the lead byte, so one Backspace removes a
// whole character.
void EraseLastCodePoint(std::string* text) {
  while (!text->empty()) {
    const unsigned char c = static_cast<unsigned char>(text->back());
    text->pop_back();
    if ((c & 0xC0) != 0x80) break;
  }
}

bool Inside(const SDL_Rect& r, int x, int y) { return x >= r.x && y >= r.y && x < r.x + r.w && y < r.y + r.h; }

}  // namespace

// False means Cancel as well as no window; `shown` tells them apart.
bool ShowDialogWindow(const DialogWindowForm& form, bool* shown) {
  if (shown) *shown = false;
  if (!VideoHasDisplay() || !IsVideoThread() || !OpenFont()) return false;
  const Layout layout = MakeLayout(form);
  SDL_Window* window = SDL_CreateWindow(form.title ? form.title : "", SDL_WINDOWPOS_CENTERED,
                                        SDL_WINDOWPOS_CENTERED, kWidth, layout.height,
                                        SDL_WINDOW_SHOWN | SDL_WINDOW_ALWAYS_ON_TOP);
  if (window == nullptr) return false;
  if (shown) *shown = true;
  const uint32_t id = SDL_GetWindowID(window);
  SDL_RaiseWindow(window);
  // Typed text arrives as events only with text input on; it is switched off at the end only if it
  // was off before.
  const bool textInputWasOn = SDL_IsTextInputActive() == SDL_TRUE;
  SDL_StartTextInput();
  int focus = form.fieldCount > 0 ? 0 : -1;
  std::string problem;
  bool done = false, ok = false, quit = false;
  auto tryOk = [&] {
    problem.clear();
    // A refusal leaves `done` false, and the next Render shows the problem text.
    if (form.accept && !form.accept(form.user, &problem)) return;
    done = ok = true;
  };
  Render(window, form, layout, focus, problem);
  // This loop empties the process's one event queue, so events for other windows are taken and
  // dropped here.
  while (!done) {
    SDL_Event e;
    if (SDL_WaitEventTimeout(&e, 200) == 0) {
      Render(window, form, layout, focus, problem);
      continue;
    }
    switch (e.type) {
      case SDL_QUIT:
        quit = true;
        done = true;
        break;
      case SDL_TEXTINPUT:
        if (focus >= 0) form.fields[focus].text->append(e.text.text);
        break;
      case SDL_KEYDOWN:
        switch (e.key.keysym.sym) {
          case SDLK_RETURN:
          case SDLK_KP_ENTER: tryOk(); break;
          case SDLK_ESCAPE: done = true; break;
          case SDLK_TAB:
            if (form.fieldCount > 0) focus = (focus + 1) % form.fieldCount;
            break;
          case SDLK_BACKSPACE:
            if (focus >= 0) EraseLastCodePoint(form.fields[focus].text);
            break;
          default: break;
        }
        break;
      case SDL_MOUSEBUTTONDOWN:
        if (e.button.windowID != id) break;
        if (Inside(layout.ok, e.button.x, e.button.y)) {
          tryOk();
        } else if (form.cancelText && Inside(layout.cancel, e.button.x, e.button.y)) {
          done = true;
        } else {
          for (int i = 0; i < form.fieldCount; ++i) {
            const SDL_Rect field{kMargin, layout.fieldTop[i], kWidth - 2 * kMargin, kFieldHeight};
            if (Inside(field, e.button.x, e.button.y)) focus = i;
          }
        }
        break;
      case SDL_WINDOWEVENT:
        // Closing the window counts as Cancel, since `ok` stays false.
        if (e.window.windowID == id && e.window.event == SDL_WINDOWEVENT_CLOSE) done = true;
        break;
      default: break;
    }
    if (!done) Render(window, form, layout, focus, problem);
  }
  if (!textInputWasOn) SDL_StopTextInput();
  SDL_DestroyWindow(window);
  if (quit) {
    SDL_Event again{};
    again.type = SDL_QUIT;
    SDL_PushEvent(&again);  // the game's own loop still sees the request to close
  }
  return ok;
}

}  // namespace host
