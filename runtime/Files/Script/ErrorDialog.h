// The error dialog "Code Error": the error text in a read-only box with the buttons Abort,
// Ignore (only when the error may continue), Copy (the text to the clipboard) and Clear (drops
// the text). Shown as a modal message box over the host; without a display it is not shown.
#pragma once
#include <cstdint>

// Control and end codes of the dialog.
constexpr int32_t ERROR_DIALOG_ABORT = 3;
constexpr int32_t ERROR_DIALOG_IGNORE = 4;
constexpr int32_t ERROR_DIALOG_COPY = 1063;
constexpr int32_t ERROR_DIALOG_CLEAR = 1064;
constexpr int32_t ERROR_DIALOG_IDOK = 1;

// The dialog's text: a rule of 43 underscores, then the text with "\r\n" line ends (a CR or LF
// directly after another belongs to the same line end) and each tab as 7 blanks, cut to the
// buffer (2 x length + 256 bytes). Returns a memory-manager block the caller frees with KV_FREE.
char* ErrorDialog_FormatText(const char* text);

// Shows the dialog; true when the game is to be aborted (the Abort button).
bool Error_ShowDialog(const char* text, bool mayContinue);
// Pumps the window messages, shows the dialog and returns its end code: IDOK (1) for Abort, 0
// for Ignore or when no dialog could be shown.
int32_t ErrorDialog_Run();
// A button of the dialog: returns true when handled; *endCode is set when the dialog ends.
bool ErrorDialog_Proc(int32_t command, int32_t* endCode);

// The text the dialog shows (null after Clear) and whether Ignore is offered.
const char* ErrorDialog_Text();
bool ErrorDialog_MayContinue();

// Pumps the pending window messages while the dialog waits to open; null until the window
// layer installs it.
extern void (*g_ErrorDialogProcessMessages)();
