/*
 * Runs the blocking dialogs: the caller's arguments are packed into a request, handed to the
 * current back end, and the answer is returned when the back end is done. Output strings are
 * written only when the player accepts, so a cancel leaves the caller's value as it was. Query
 * text is cut to the dialog buffer's size both on its way in and on its way out.
 */
#include <cstring>

#include "runtime/Files/Dialog/Dialogs.h"
#include "runtime/Files/Graphics/Graphics_Window.h"
#include "runtime/Files/IO/FileAccessList.h"

// Null selects the system back end, here and in the asynchronous queue.
const DialogBackend* g_DialogBackend = nullptr;

namespace {

const DialogBackend& Backend() { return g_DialogBackend ? *g_DialogBackend : Dialog_SystemBackend(); }

bool Choose(bool save, const char* filter, const char* name, const char* directory,
            const char* caption, std::string* path) {
  std::string chosen;
  const DialogFileRequest request = Dialog_FileRequest(save, filter, name, directory, caption);
  // An accepted but empty path counts as a cancel.
  if (!Backend().chooseFile(request, &chosen) || chosen.empty()) return false;
  *path = chosen;
  return true;
}

}  // namespace

std::string Dialog_FitBuffer(const char* text) {
  if (text == nullptr) return std::string();
  // Keeps one byte of the buffer size for the terminator; strnlen also stops the scan there on
  // longer text.
  return std::string(text, strnlen(text, DIALOG_BUFFER_BYTES - 1));
}

bool Dialog_InputQuery(const char* caption, const char* prompt, const char* defaultText,
                       std::string* text) {
  // Named so that the pointer passed to `show` stays valid during the call.
  const std::string fitted = Dialog_FitBuffer(defaultText);
  DialogAnswer answer;
  Backend().show({DIALOG_INPUT_QUERY, caption, prompt, fitted.c_str(), nullptr}, &answer);
  if (!answer.ok) return false;
  *text = Dialog_FitBuffer(answer.text.c_str());
  return true;
}

bool Dialog_Question(const char* caption, const char* prompt) {
  DialogAnswer answer;
  Backend().show({DIALOG_QUESTION, caption, prompt, nullptr, nullptr}, &answer);
  return answer.ok;
}

bool Dialog_ChooseOpenFile(const char* filter, const char* name, const char* directory,
                           const char* caption, std::string* path) {
  return Choose(false, filter, name, directory, caption, path);
}

bool Dialog_ChooseSaveFile(const char* filter, const char* name, const char* directory,
                           const char* caption, std::string* path) {
  return Choose(true, filter, name, directory, caption, path);
}

void Support_MessageBox(const char* text) {
  const char* caption = Window_GetCaption();
  DialogAnswer answer;
  Backend().show({DIALOG_MESSAGE, caption != nullptr ? caption : "", text != nullptr ? text : "",
                  nullptr, nullptr},
                 &answer);
}
