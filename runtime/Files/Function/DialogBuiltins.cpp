// The dialog and high-score built-ins of the interaction group. Every dialog built-in ends with
// IO_Clear: the dialog took the key and button messages that would have released held input.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "runtime/Files/Code/ArgumentReaders.h"
#include "runtime/Files/Code/RValue.h"
#include "runtime/Files/Debug/DebugLink.h"
#include "runtime/Files/Dialog/Dialogs.h"
#include "runtime/Files/Function/DialogBuiltins.h"
#include "runtime/Files/Graphics/Graphics_Text.h"
#include "runtime/Files/IO/FileAccessList.h"
#include "runtime/Files/IO/InputState.h"
#include "runtime/Files/Run/RunScore.h"
#include "runtime/Files/Runner/DataFileHeader.h"
#include "runtime/Platform/DebugMessages.h"

namespace {

constexpr const char* kDefaultCaption = "Made with Kilnworks";

// Tests for null and for an empty name, so a dialog never gets either from the header.
const char* Caption() {
  const char* name = g_WadHeader.displayName;
  return name != nullptr && *name ? name : kDefaultCaption;
}

// A place 1..10 to its entry index; -1 outside.
int32_t Place(RValue* args) {
  // Place 1 gives 0 and place 10 gives 9, while 0 and 11 give -1, which callers test before they
  // touch the table.
  const int32_t place = KVGI32(args, 0);
  return place >= 1 && place <= HIGHSCORE_COUNT ? place - 1 : -1;
}

// Shared by the four file choosers. A cancelled dialog yields an empty string and adds nothing to
// either access list.
void ChooseFile(RValue* result, bool save, const char* filter, const char* name,
                const char* directory, const char* caption) {
  std::string path;
  const bool chosen = save ? Dialog_ChooseSaveFile(filter, name, directory, caption, &path)
                           : Dialog_ChooseOpenFile(filter, name, directory, caption, &path);
  // A save path goes to the write list and an open path to the read list, so choosing a file to
  // open does not add it to the write list.
  if (chosen) FileAccessList_Add(save ? &g_FileWriteGrants : &g_FileReadGrants, path.c_str(), false);
  RValue_InitString(result, chosen ? path.c_str() : "");
  IO_Clear();
}

// While a debugger is connected, the "Debugger Thread" serves its link for the length of a modal
// dialog. `announce`: the dialog is also a message for the debugger.
class DebuggerDuringDialog {
 public:
  // The connection is sampled once, so the destructor stops the thread exactly when the
  // constructor started it, even if the connection changes while the dialog is up.
  explicit DebuggerDuringDialog(bool announce) : on_(Debug_IsConnected()) {
    // Queued before the thread starts, so the message is already waiting when the link is served.
    if (announce && LayoutGeneration2 && !g_WadHeader.debuggerOff) Debug_QueueMessage(1, "Show modal dialog");
    if (on_) Debug_StartThread();
  }
  ~DebuggerDuringDialog() {
    if (on_) Debug_StopThread();
  }
  // A copy would stop the thread a second time.
  DebuggerDuringDialog(const DebuggerDuringDialog&) = delete;
  DebuggerDuringDialog& operator=(const DebuggerDuringDialog&) = delete;

 private:
  bool on_;
};

}  // namespace

KV_BUILTIN(F_ShowMessage) {
  {
    // The inner block ends this object, and with it the debugger thread, before the input is
    // cleared.
    DebuggerDuringDialog served(true);
    Support_MessageBox(KVGS(args, 0));
  }
  IO_Clear();
}

KV_BUILTIN(F_ShowQuestion) {
  {
    DebuggerDuringDialog served(true);
    RValue_FromReal(result, Dialog_Question(Caption(), KVGS(args, 0)) ? 1 : 0);
  }
  IO_Clear();
}

KV_BUILTIN(F_ShowMessageAsync) {
  // The script gets the number that Dialog_MessageAsync returns. No debugger thread is started
  // here, unlike in F_ShowMessage.
  RValue_FromReal(result, Dialog_MessageAsync(Caption(), KVGS(args, 0)));
  IO_Clear();
}

KV_BUILTIN(F_ShowQuestionAsync) {
  RValue_FromReal(result, Dialog_QuestionAsync(Caption(), KVGS(args, 0)));
  IO_Clear();
}

KV_BUILTIN(F_HighscoreClear) { HighScore_Clear(); }
KV_BUILTIN(F_HighscoreAdd) { HighScore_Add(KVGS(args, 0), KVGI32(args, 1)); }

KV_BUILTIN(F_HighscoreValue) {
  const int32_t i = Place(args);
  // A place outside the table reads as score 0, which a script cannot tell from a stored 0.
  RValue_FromReal(result, i >= 0 ? HighScore_Value(i) : 0);
}

KV_BUILTIN(F_HighscoreName) {
  const int32_t i = Place(args);
  RValue_InitString(result, i >= 0 ? HighScore_Name(i) : "");
}

// Draws names from the left edge x1 and scores ending at the right edge x2, one row per entry.
KV_BUILTIN(F_DrawHighscore) {
  const int32_t x1 = KVGI32(args, 0), y1 = KVGI32(args, 1);
  const int32_t x2 = KVGI32(args, 2), y2 = KVGI32(args, 3);
  // Whole-number division drops the remainder: a height of 205 over 10 entries gives rows 20
  // apart, the last starting at y1 + 180.
  const int32_t step = (y2 - y1) / HIGHSCORE_COUNT;
  for (int32_t i = 0; i < HIGHSCORE_COUNT; ++i) {
    const float y = float(y1 + i * step);
    // The longest 32-bit value takes 11 characters and a terminator, so 16 is enough.
    char score[16];
    std::snprintf(score, sizeof score, "%d", HighScore_Value(i));
    Text_Draw(float(x1), y, HighScore_Name(i), -1, -1);
    // The text width is subtracted from x2 to align scores of different lengths on the right.
    Text_Draw(float(x2 - Text_StringWidth(score, -1)), y, score, -1, -1);
  }
}

KV_BUILTIN(F_GetInteger) {
  std::string text;
  bool answered = false;
  {
    DebuggerDuringDialog served(false);
    answered = Dialog_InputQuery(Caption(), KVGS(args, 0), KVGS(args, 1), &text);
  }
  // When the dialog reports no answer, the result is left as the caller set it.
  if (answered) {
    // atof keeps fractions, so "3.7" gives 3.7, and text that starts with no number gives 0.
    RValue_FromReal(result, std::atof(text.c_str()));
  }
  IO_Clear();
}

// Makes the same request as F_GetStringAsync; the text is not converted to a number here.
KV_BUILTIN(F_GetIntegerAsync) {
  RValue_FromReal(result, Dialog_InputQueryAsync(Caption(), KVGS(args, 0), KVGS(args, 1)));
}

KV_BUILTIN(F_GetString) {
  // Starts as the default from argument 1. The dialog's return value is not looked at, so the
  // result is whatever this string holds afterwards.
  std::string text = KVGS(args, 1);
  {
    DebuggerDuringDialog served(false);
    Dialog_InputQuery(Caption(), KVGS(args, 0), text.c_str(), &text);
  }
  RValue_InitString(result, text.c_str());
  IO_Clear();
}

KV_BUILTIN(F_GetStringAsync) {
  RValue_FromReal(result, Dialog_InputQueryAsync(Caption(), KVGS(args, 0), KVGS(args, 1)));
}

KV_BUILTIN(F_GetLoginAsync) {
  RValue_FromReal(result, Dialog_LoginAsync(KVGS(args, 0), KVGS(args, 1)));
}

// The short forms pass no directory or caption; the Ext forms take them from arguments 2 and 3.
KV_BUILTIN(F_GetOpenFilename) { ChooseFile(result, false, KVGS(args, 0), KVGS(args, 1), "", ""); }
KV_BUILTIN(F_GetSaveFilename) { ChooseFile(result, true, KVGS(args, 0), KVGS(args, 1), "", ""); }

KV_BUILTIN(F_GetOpenFilenameExt) {
  ChooseFile(result, false, KVGS(args, 0), KVGS(args, 1), KVGS(args, 2), KVGS(args, 3));
}

KV_BUILTIN(F_GetSaveFilenameExt) {
  ChooseFile(result, true, KVGS(args, 0), KVGS(args, 1), KVGS(args, 2), KVGS(args, 3));
}
