// A small modal dialog window of our own for what the system's message box cannot ask: a
// prompt, one or two edit fields (a password field hides its characters) and OK / Cancel. Text
// is drawn with FreeType from the DejaVu Sans face. Keys: typing edits the focused field, Tab
// moves between fields, Enter is OK, Escape is Cancel; a click focuses a field or presses a
// button. While it is open it takes every keyboard event (no frame runs).
#pragma once
#include <cstdint>
#include <string>

namespace host {

struct DialogField {
  const char* label;
  std::string* text;  // edited in place
  bool hidden;        // shown as '*'
};

struct DialogWindowForm {
  const char* title;
  const char* prompt;
  DialogField fields[2];
  int fieldCount;        // 0 to 2
  const char* okText;    // "OK", "Yes" ...
  const char* cancelText;  // null: no cancel button (Escape still closes as Cancel)
  // Asked on OK: false keeps the dialog open and shows `problem` under the fields.
  bool (*accept)(void* user, std::string* problem) = nullptr;
  void* user = nullptr;
  // Told every picture drawn (ARGB pixels, rows `pitch` pixels apart), before it is shown.
  void (*drawn)(void* user, const uint32_t* pixels, int width, int height, int pitch) = nullptr;
};

// Shows the dialog and waits; true for OK. `shown` (when given) tells whether a window could
// be opened at all (a display and the video thread are needed); when not, the answer is false.
bool ShowDialogWindow(const DialogWindowForm& form, bool* shown = nullptr);

// The font file the dialogs draw with.
constexpr const char* kDialogFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

}  // namespace host
