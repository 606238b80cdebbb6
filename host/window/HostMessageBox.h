// A modal message box over the windowing system, for the error dialog.
#pragma once

namespace host {

struct MessageBoxButton {
  int id;
  const char* text;
  bool isDefault;
};

// Shows the box without an owner window and waits for a button. Returns the chosen button's id,
// or -1 when no box can be shown (no display, or the system refused).
int ShowMessageBox(const char* title, const char* text, const MessageBoxButton* buttons, int count);

}  // namespace host
