// The player's dialogs: modal text and yes/no queries, the asynchronous queries (text, question,
// message, login) whose answers arrive as asynchronous event 63, and the file choosers. What
// shows them is a back end: the system's message box for messages and questions when a display
// exists, else a console line that reads the answer from a terminal (and answers Cancel or No
// when standard input is not one). Tests put a back end of their own in place.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

enum DialogKind : int32_t {
  DIALOG_INPUT_QUERY = 0,
  DIALOG_QUESTION = 1,
  DIALOG_MESSAGE = 2,
  DIALOG_LOGIN = 3,
};

constexpr int32_t DIALOG_BUFFER_BYTES = 8194;  // the exchange buffer, terminator included
constexpr int32_t ASYNC_EVENT_DIALOG = 63;

// What a dialog shows. For a login, `text` is the user name and `password` the password.
struct DialogContent {
  DialogKind kind;
  const char* caption;
  const char* prompt;
  const char* text;
  const char* password;
};

// The answer: OK/Yes or Cancel/No, with the edited texts.
struct DialogAnswer {
  bool ok = false;
  std::string text;
  std::string password;
};

// One entry of a file chooser's list of kinds: its description and its pattern ("*.txt").
struct DialogFileChoice {
  std::string description;
  std::string pattern;
};

// What a file chooser is asked for. The filter "Text files|*.txt|All files|*.*" gives the list
// {Text files, *.txt}, {All files, *.*}; a save chooser's default extension is the text after the
// first '.' that follows the first '|' ("txt"), which a typed name without an extension gets.
struct DialogFileRequest {
  bool save = false;
  std::vector<DialogFileChoice> choices;
  std::string defaultExtension;
  const char* name = "";
  const char* directory = "";
  const char* caption = "";
};

// The request for a chooser of that kind with that filter (null or empty: no list, no extension).
DialogFileRequest Dialog_FileRequest(bool save, const char* filter, const char* name, const char* directory,
                                     const char* caption);
// The typed path as the chooser takes it: a save chooser adds ".<default extension>" to a file
// name that has no extension of its own.
std::string Dialog_CompleteFileName(const DialogFileRequest& request, const std::string& typed);

struct DialogBackend {
  // Shows a dialog and waits for the answer.
  void (*show)(const DialogContent& content, DialogAnswer* answer);
  // Opens the asynchronous dialog; the answer comes through Dialog_AnswerCurrent, at once or
  // later. Null: `show` is used and answers at once.
  void (*open)(const DialogContent& content);
  // A file chooser: the chosen path, or false when cancelled. It shows the request's list of
  // kinds and completes the typed name (Dialog_CompleteFileName) before it checks it: an open
  // chooser requires an existing file; a save chooser asks before overwriting one.
  bool (*chooseFile)(const DialogFileRequest& request, std::string* path);
};
// The back end in use (the system's, chosen at each call); tests set their own and put null back.
extern const DialogBackend* g_DialogBackend;
const DialogBackend& Dialog_SystemBackend();
const DialogBackend& Dialog_ConsoleBackend();

// Modal queries. The input query's default is cut to fit the exchange buffer; on OK `text`
// holds the answer (cut likewise) and the result is true; on Cancel `text` is left alone.
bool Dialog_InputQuery(const char* caption, const char* prompt, const char* defaultText,
                       std::string* text);
bool Dialog_Question(const char* caption, const char* prompt);

// Asynchronous requests: each returns its id at once; the oldest open request is the one shown,
// the next opens when its event has been delivered.
int32_t Dialog_InputQueryAsync(const char* caption, const char* prompt, const char* defaultText);
int32_t Dialog_QuestionAsync(const char* caption, const char* prompt);
int32_t Dialog_MessageAsync(const char* caption, const char* message);
int32_t Dialog_LoginAsync(const char* userName, const char* password);
// The answer to the dialog on screen (a back end's `open` calls it); false when none is open.
bool Dialog_AnswerCurrent(const DialogAnswer& answer);
// The request id shown now, or -1.
int32_t Dialog_CurrentId();
// Exit and tests: forgets the queue (the entries themselves belong to the asynchronous list).
void Dialog_ResetQueue();

// File choosers: the UTF-8 path, or false when cancelled.
bool Dialog_ChooseOpenFile(const char* filter, const char* name, const char* directory,
                           const char* caption, std::string* path);
bool Dialog_ChooseSaveFile(const char* filter, const char* name, const char* directory,
                           const char* caption, std::string* path);

// The plain message box: the text with only an OK button, titled with the window caption.
void Support_MessageBox(const char* text);

// True when a display is there to show a dialog on (the video system's, or the environment's
// before it opens).
bool OS_DisplayAvailable();
// The data file the user chooses when a display exists (a memory-manager copy), else null.
char* OS_AskForDataFile();

// Cuts a text to what the exchange buffer holds (8,193 bytes).
std::string Dialog_FitBuffer(const char* text);
