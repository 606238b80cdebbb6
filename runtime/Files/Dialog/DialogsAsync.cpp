// The queue of asynchronous dialogs. Each request is also an entry of the asynchronous list; it
// completes when the player answers, and its result callback builds the map of event 63 and then
// opens the next queued dialog.
#include <cstdlib>
#include <cstring>
#include <deque>

#include "runtime/Files/Dialog/Dialogs.h"
#include "runtime/Files/IO/AsyncEventList.h"
#include "runtime/Files/Support/DSEntryPoints.h"
#include "runtime/Files/Support/DSTables.h"

namespace {

// One queued dialog. It holds its own copies of the caller's strings, so it can wait behind others
// after the call that made it has returned. g_Queue refers to it by plain pointer.
class DIALOG_REQ_CONTEXT : public HTTP_REQ_CONTEXT {
 public:
  DIALOG_REQ_CONTEXT(DialogKind kind, const char* caption, const char* prompt, const char* text,
                     const char* password);
  DialogKind kind;
  std::string caption, prompt, text, password;
  // For a login this is the user name's length plus one, which BuildEvent needs to split `result`;
  // for the other kinds it is 1 when accepted and 0 when cancelled.
  int32_t status = 0;
  std::string result;  // for a login the joined name and password: never logged
  std::string resultPassword;
};

int32_t BuildEvent(HTTP_REQ_CONTEXT* entry, void*, int32_t* mapOut);

// Oldest first; the front is on screen.
std::deque<DIALOG_REQ_CONTEXT*> g_Queue;
// Stays true after the answer until BuildEvent removes the front, so the next dialog cannot open
// between answer and delivery.
bool g_Shown = false;

DIALOG_REQ_CONTEXT::DIALOG_REQ_CONTEXT(DialogKind kind, const char* caption, const char* prompt,
                                       const char* text, const char* password)
    : HTTP_REQ_CONTEXT(nullptr, 0, BuildEvent, nullptr, nullptr, false),
      kind(kind),
      caption(caption != nullptr ? caption : ""),
      prompt(prompt != nullptr ? prompt : ""),
      text(Dialog_FitBuffer(text)),
      password(Dialog_FitBuffer(password)) {
  dialog = 1;
}

// Shows the oldest request when nothing is shown.
void OpenNext() {
  if (g_Shown || g_Queue.empty()) return;
  // Set before the back end runs, because Dialog_AnswerCurrent rejects an answer while this is
  // false, even one given from inside `open`.
  g_Shown = true;
  DIALOG_REQ_CONTEXT* r = g_Queue.front();
  const DialogContent content{r->kind, r->caption.c_str(), r->prompt.c_str(), r->text.c_str(),
                              r->password.c_str()};
  const DialogBackend& backend = g_DialogBackend ? *g_DialogBackend : Dialog_SystemBackend();
  // With `open` the answer arrives through Dialog_AnswerCurrent. Without it `show` returns with
  // the answer filled in, and the request is complete before OpenNext returns.
  if (backend.open != nullptr) {
    backend.open(content);
    return;
  }
  DialogAnswer answer;
  backend.show(content, &answer);
  Dialog_AnswerCurrent(answer);
}

int32_t Queue(DialogKind kind, const char* caption, const char* prompt, const char* text,
              const char* password) {
  auto* request = new DIALOG_REQ_CONTEXT(kind, caption, prompt, text, password);
  // Read before OpenNext, which may already complete the request, so nothing after that call
  // depends on it.
  const int32_t id = request->id;
  g_Queue.push_back(request);
  OpenNext();
  return id;
}

int32_t BuildEvent(HTTP_REQ_CONTEXT* entry, void*, int32_t* mapOut) {
  auto* r = static_cast<DIALOG_REQ_CONTEXT*>(entry);
  const int32_t map = DS_MapCreateIndex(0);
  DS_MapAddReal(map, "id", r->id);
  switch (r->kind) {
    case DIALOG_INPUT_QUERY:
    case DIALOG_QUESTION:
      DS_MapAddString(map, "result", r->result.c_str());
      // atof reads a leading number and gives 0 for other text: "12abc" yields 12, a Yes (stored
      // as "1") yields 1 and a No yields 0.
      DS_MapAddReal(map, "value", std::atof(r->result.c_str()));
      break;
    case DIALOG_LOGIN: {
      // The split uses the length kept in status, not a search for '#', so a name may contain that
      // character: "a#b" with password "c" is stored as "a#b#c" with status 4, and cut 3 gives
      // back "a#b".
      const size_t cut = r->status > 0 ? size_t(r->status - 1) : 0;
      DS_MapAddString(map, "username", r->status > 0 ? r->result.substr(0, cut).c_str() : "");
      DS_MapAddString(map, "password", r->resultPassword.c_str());
      break;
    }
    case DIALOG_MESSAGE:
      break;
  }
  DS_MapAddReal(map, "status", r->status);
  *mapOut = map;
  // A request dropped by Dialog_ResetQueue is no longer the front if its callback runs later, so
  // it leaves the present queue alone.
  if (!g_Queue.empty() && g_Queue.front() == r) {
    g_Queue.pop_front();
    g_Shown = false;
  }
  OpenNext();
  return ASYNC_EVENT_DIALOG;
}

}  // namespace

int32_t Dialog_InputQueryAsync(const char* caption, const char* prompt, const char* defaultText) {
  return Queue(DIALOG_INPUT_QUERY, caption, prompt, defaultText, nullptr);
}

int32_t Dialog_QuestionAsync(const char* caption, const char* prompt) {
  return Queue(DIALOG_QUESTION, caption, prompt, nullptr, nullptr);
}

int32_t Dialog_MessageAsync(const char* caption, const char* message) {
  return Queue(DIALOG_MESSAGE, caption, message, nullptr, nullptr);
}

int32_t Dialog_LoginAsync(const char* userName, const char* password) {
  return Queue(DIALOG_LOGIN, "Login", "", userName, password);
}

bool Dialog_AnswerCurrent(const DialogAnswer& answer) {
  if (!g_Shown || g_Queue.empty()) return false;
  DIALOG_REQ_CONTEXT* r = g_Queue.front();
  if (r->state == ASYNC_STATE_COMPLETE) return false;  // answered, waiting for its delivery
  HttpMutexLock lock;
  switch (r->kind) {
    case DIALOG_INPUT_QUERY:
      r->status = answer.ok ? 1 : 0;
      r->result = answer.ok ? Dialog_FitBuffer(answer.text.c_str()) : "";
      break;
    case DIALOG_QUESTION:
      r->status = answer.ok ? 1 : 0;
      r->result = answer.ok ? "1" : "";
      break;
    case DIALOG_MESSAGE:
      // A message cannot be declined, so answer.ok is not consulted.
      r->status = 1;
      r->result = "OK";
      break;
    case DIALOG_LOGIN: {
      const std::string user = answer.ok ? Dialog_FitBuffer(answer.text.c_str()) : "";
      r->resultPassword = answer.ok ? Dialog_FitBuffer(answer.password.c_str()) : "";
      r->result = answer.ok ? user + "#" + r->resultPassword : "";
      // An accepted login with an empty name gets status 0, the same as a cancelled one.
      r->status = answer.ok && !user.empty() ? int32_t(user.size()) + 1 : 0;
      break;
    }
  }
  // Set last, once the result fields that BuildEvent reads are filled.
  r->state = ASYNC_STATE_COMPLETE;
  return true;
}

// -1 when none is shown; an answered dialog keeps its id here until its event is built.
int32_t Dialog_CurrentId() { return g_Shown && !g_Queue.empty() ? g_Queue.front()->id : -1; }

void Dialog_ResetQueue() {
  g_Queue.clear();
  g_Shown = false;
}
