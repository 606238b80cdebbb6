#include "runtime/Files/Script/ErrorDialog.h"

#include <cstring>

#include "host/HostClock.h"
#include "host/window/HostClipboard.h"
#include "host/window/HostMessageBox.h"
#include "host/window/HostWindow.h"
#include "runtime/Platform/MemoryManager.h"

void (*g_ErrorDialogProcessMessages)() = nullptr;

namespace {

// The dialog record: its own copy of the text (null after Clear) and the Ignore flag.
struct ErrorDialogRecord {
  char* text = nullptr;
  bool mayContinue = false;
};
ErrorDialogRecord g_Record;

void SetRecordText(char* text) {
  if (g_Record.text != nullptr) KV_FREE(g_Record.text);
  g_Record.text = text;
}

}  // namespace

char* ErrorDialog_FormatText(const char* text) {
  if (text == nullptr) text = "";
  const size_t length = std::strlen(text);
  const size_t size = 2 * length + 256;
  char* out = static_cast<char*>(KV_ALLOC(size));
  size_t used = 0;
  auto put = [&](const char* chunk, size_t count) {
    if (used + count >= size) count = size - 1 - used;  // cut what does not fit
    std::memcpy(out + used, chunk, count);
    used += count;
  };
  put("\r\n", 2);
  for (int i = 0; i < 43; ++i) put("_", 1);
  put("\r\n", 2);
  for (size_t i = 0; i < length && used < size - 1; ++i) {
    char c = text[i];
    if (c == '\r' || c == '\n') {
      put("\r\n", 2);
      char next = text[i + 1];
      if (next == '\r' || next == '\n') ++i;  // the pair is one line end
    } else if (c == '\t') {
      put("       ", 7);
    } else {
      put(&c, 1);
    }
  }
  out[used] = '\0';
  return out;
}

const char* ErrorDialog_Text() { return g_Record.text; }
bool ErrorDialog_MayContinue() { return g_Record.mayContinue; }

bool Error_ShowDialog(const char* text, bool mayContinue) {
  SetRecordText(ErrorDialog_FormatText(text));
  g_Record.mayContinue = mayContinue;
  return ErrorDialog_Run() == ERROR_DIALOG_IDOK;
}

bool ErrorDialog_Proc(int32_t command, int32_t* endCode) {
  switch (command) {
    case ERROR_DIALOG_ABORT:
      *endCode = ERROR_DIALOG_IDOK;
      return true;
    case ERROR_DIALOG_IGNORE:
      *endCode = 0;
      return true;
    case ERROR_DIALOG_COPY:
      if (g_Record.text == nullptr) return false;
      host::SetClipboardText(g_Record.text);
      return true;
    case ERROR_DIALOG_CLEAR:
      SetRecordText(nullptr);
      return true;
    default:
      return false;
  }
}

int32_t ErrorDialog_Run() {
  // No display, no box: the console line carries the error, and the wait that keeps a window
  // alive before the box has no window to keep.
  if (!host::VideoHasDisplay()) return 0;
  for (int i = 0; i < 2; ++i) {
    host::SleepMicros(100000);
    if (g_ErrorDialogProcessMessages) g_ErrorDialogProcessMessages();
  }
  // A message box closes on every button, so Copy and Clear show it again.
  for (;;) {
    host::MessageBoxButton buttons[4];
    int count = 0;
    buttons[count++] = {ERROR_DIALOG_ABORT, "Abort", true};
    if (g_Record.mayContinue) buttons[count++] = {ERROR_DIALOG_IGNORE, "Ignore", false};
    buttons[count++] = {ERROR_DIALOG_COPY, "Copy", false};
    buttons[count++] = {ERROR_DIALOG_CLEAR, "Clear", false};
    const char* shown = g_Record.text != nullptr ? g_Record.text : " ";
    int chosen = host::ShowMessageBox("Code Error", shown, buttons, count);
    if (chosen < 0) return 0;  // no display: the console line carries the error
    int32_t endCode = -1;
    if (ErrorDialog_Proc(chosen, &endCode) && endCode >= 0) return endCode;
  }
}
