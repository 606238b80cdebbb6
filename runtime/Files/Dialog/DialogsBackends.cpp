// The two back ends: with a display, the system's message box (messages and questions) and the
// dialog window of our own (text queries, logins and the file choosers' path form); without
// one, the console line.
#include <termios.h>
#include <unistd.h>

#include <cstdarg>
#include <cstdio>
#include <string>

#include "host/HostFiles.h"
#include "host/window/HostDialogWindow.h"
#include "host/window/HostMessageBox.h"
#include "host/window/HostWindow.h"
#include "runtime/Files/Dialog/Dialogs.h"
#include "runtime/Platform/Console.h"

namespace {

const char* KindName(DialogKind kind) {
  switch (kind) {
    case DIALOG_INPUT_QUERY: return "input query";
    case DIALOG_QUESTION: return "question";
    case DIALOG_MESSAGE: return "message";
    case DIALOG_LOGIN: return "login";
  }
  return "dialog";
}

// Requests leave unused strings null (a question has no text), and neither "%s" nor std::string
// accepts a null pointer.
const char* Text(const char* s) { return s != nullptr ? s : ""; }

// To the runtime console (the program's output, or the file -output names), else stdout.
[[gnu::format(printf, 1, 2)]] void Say(const char* format, ...) {
  // Longer output is cut to 2047 characters by vsnprintf.
  char line[2048];
  va_list args;
  va_start(args, format);
  std::vsnprintf(line, sizeof line, format, args);
  va_end(args);
  if (g_ReleaseConsole) {
    // The finished line goes in as an argument, not as the format, so a percent sign in a caption
    // or prompt is printed as it is.
    g_ReleaseConsole->Output("%s", line);
  } else {
    std::fputs(line, stdout);
    // Prompts such as "[y/N] " have no line end, so without the flush they could stay in the
    // buffer while ReadLine waits.
    std::fflush(stdout);
  }
}

// Looks at standard input alone; output may be redirected and the dialog still asks.
bool Interactive() { return isatty(STDIN_FILENO) == 1; }

// One line from the terminal without its line end; false at its end. With `hidden` the
// terminal does not echo what is typed.
bool ReadLine(std::string* out, bool hidden = false) {
  termios saved{};
  // True only when the present settings were read, so the restore below never writes back an
  // unfilled structure.
  const bool quiet = hidden && tcgetattr(STDIN_FILENO, &saved) == 0;
  if (quiet) {
    termios silent = saved;
    silent.c_lflag &= ~tcflag_t(ECHO);
    tcsetattr(STDIN_FILENO, TCSANOW, &silent);
  }
  out->clear();
  int c = 0;
  while ((c = std::getchar()) != EOF && c != '\n') *out += char(c);
  // The player's Enter was not echoed either, so the line break is printed here to keep later
  // output off the prompt's line.
  if (quiet) {
    tcsetattr(STDIN_FILENO, TCSANOW, &saved);
    std::printf("\n");
  }
  if (!out->empty() && out->back() == '\r') out->pop_back();
  // An empty line is a valid reply and returns true. Text cut off by the end of input also counts;
  // false means the input ended with nothing read.
  return c != EOF || !out->empty();
}

// Looks at the first letter only, so "yes" and "Y" agree, while an empty reply means No, as the
// "[y/N]" prompts promise.
bool Yes(const std::string& reply) { return !reply.empty() && (reply[0] == 'y' || reply[0] == 'Y'); }

void ConsoleShow(const DialogContent& d, DialogAnswer* answer) {
  // The login line names the dialog only: neither its user name nor its password is echoed.
  if (d.kind == DIALOG_LOGIN) {
    Say("Dialog %s \"%s\"\n", KindName(d.kind), Text(d.caption));
  } else {
    Say("Dialog %s \"%s\": %s\n", KindName(d.kind), Text(d.caption), Text(d.prompt));
  }
  // The answer that stands when there is no terminal: a message counts as read, anything else as
  // declined.
  answer->ok = d.kind == DIALOG_MESSAGE;
  if (!Interactive()) {
    if (d.kind != DIALOG_MESSAGE) Say("(no terminal: %s)\n", d.kind == DIALOG_QUESTION ? "No" : "Cancel");
    return;
  }
  std::string reply;
  switch (d.kind) {
    case DIALOG_MESSAGE:
      Say("[Enter] ");
      ReadLine(&reply);
      break;
    case DIALOG_QUESTION:
      Say("[y/N] ");
      answer->ok = ReadLine(&reply) && Yes(reply);
      break;
    case DIALOG_INPUT_QUERY:
      Say("[%s] (end of input cancels) ", Text(d.text));
      answer->ok = ReadLine(&reply);
      // Plain Enter accepts the default shown in brackets. The default is also stored when the
      // input ended, but then ok is false.
      answer->text = reply.empty() ? Text(d.text) : reply;
      break;
    case DIALOG_LOGIN:
      Say("Username: ");
      answer->ok = ReadLine(&answer->text);
      // Input that ends at the user name cancels the login without asking for a password.
      if (!answer->ok) break;
      Say("Password: ");
      answer->ok = ReadLine(&answer->password, true);
      break;
  }
}

// The chooser's list of kinds, one "description (pattern)" line each.
std::string ChoiceLines(const DialogFileRequest& r) {
  std::string lines;
  for (const DialogFileChoice& c : r.choices) lines += "  " + c.description + " (" + c.pattern + ")\n";
  return lines;
}

// `path` is written only when the choice is accepted. The order matters: the name is completed
// first, so that the existence test and the replace question concern the final path, not the typed
// one.
bool ConsoleChoose(const DialogFileRequest& r, std::string* path) {
  Say("Dialog %s \"%s\"\n%s", r.save ? "save file" : "open file", r.caption, ChoiceLines(r).c_str());
  if (!Interactive()) {
    Say("(no terminal: Cancel)\n");
    return false;
  }
  Say("[%s] ", r.name);
  std::string reply;
  if (!ReadLine(&reply)) return false;
  // Plain Enter takes the suggested name shown in brackets.
  if (reply.empty()) reply = r.name;
  reply = Dialog_CompleteFileName(r, reply);
  if (reply.empty()) return false;
  const bool exists = host::GetPathKind(reply.c_str()) == host::PathKind::File;
  if (!r.save && !exists) return false;  // open needs an existing file
  if (r.save && exists) {
    Say("%s already exists. Replace it? [y/N] ", reply.c_str());
    std::string confirm;
    if (!ReadLine(&confirm) || !Yes(confirm)) return false;
  }
  *path = reply;
  return true;
}

// Input queries and logins in the dialog window; false when it cannot be shown.
bool WindowShow(const DialogContent& d, DialogAnswer* answer) {
  host::DialogWindowForm form{};
  form.title = Text(d.caption);
  form.okText = "OK";
  form.cancelText = "Cancel";
  // The form's fields point straight at the answer's strings, so these serve both as the prefilled
  // values and as the place the typed text ends up.
  answer->text = Text(d.text);
  answer->password = Text(d.password);
  if (d.kind == DIALOG_LOGIN) {
    form.prompt = "";
    form.fields[0] = {"Username", &answer->text, false};
    form.fields[1] = {"Password", &answer->password, true};
    form.fieldCount = 2;
  } else {
    form.prompt = Text(d.prompt);
    form.fields[0] = {"", &answer->text, false};
    form.fieldCount = 1;
  }
  bool shown = false;
  // A false result alone is ambiguous; `shown` tells a cancelled dialog from a window that never
  // appeared.
  answer->ok = host::ShowDialogWindow(form, &shown);
  return shown;
}

void SystemShow(const DialogContent& d, DialogAnswer* answer) {
  if (host::VideoHasDisplay()) {
    if (d.kind == DIALOG_INPUT_QUERY || d.kind == DIALOG_LOGIN) {
      // A window that failed to appear has left the prefilled text and password in the answer, so
      // it is reset before the console asks afresh.
      if (WindowShow(d, answer)) return;
      *answer = DialogAnswer{};
    } else {
      // Below 0 stands for a box that gave no choice and leads to the console; 0 is a real answer,
      // No.
      int chosen = -1;
      if (d.kind == DIALOG_MESSAGE) {
        const host::MessageBoxButton ok[] = {{1, "OK", true}};
        chosen = host::ShowMessageBox(Text(d.caption), Text(d.prompt), ok, 1);
      } else {
        const host::MessageBoxButton yesNo[] = {{1, "Yes", true}, {0, "No", false}};
        chosen = host::ShowMessageBox(Text(d.caption), Text(d.prompt), yesNo, 2);
      }
      if (chosen >= 0) {
        answer->ok = chosen == 1;
        if (d.kind == DIALOG_QUESTION && g_DebugConsole)
          g_DebugConsole->Output(answer->ok ? "Finished dialog - IDOK\n" : "Finished dialog - IDCANCEL\n");
        return;
      }
    }
  }
  ConsoleShow(d, answer);
}

// The path form's check on OK: an open chooser needs an existing file, a save chooser an
// existing folder, and asks before it replaces a file.
struct PathCheck {
  // Both pointers are borrowed from SystemChoose, whose locals outlive the ShowDialogWindow call
  // that uses them.
  const DialogFileRequest* request;
  // The same string the form's field edits, so a completed name replaces what was typed.
  std::string* path;
};

// Returns true when the path may be used. The completed path is stored even when the check then
// fails, and `problem` is not written when the player declines to replace a file.
bool AcceptPath(void* user, std::string* problem) {
  const PathCheck& c = *static_cast<PathCheck*>(user);
  *c.path = Dialog_CompleteFileName(*c.request, *c.path);
  const std::string& path = *c.path;
  if (path.empty()) {
    *problem = "Type the file's name.";
    return false;
  }
  const host::PathKind kind = host::GetPathKind(path.c_str());
  if (kind == host::PathKind::Directory) {
    *problem = "That is a folder: add the file's name.";
    return false;
  }
  if (!c.request->save) {
    if (kind != host::PathKind::File) *problem = "The file does not exist.";
    return kind == host::PathKind::File;
  }
  const size_t slash = path.rfind('/');
  // "/tmp/a.txt" gives "/tmp", "/a.txt" gives "/" (one character is kept for the root) and a bare
  // "a.txt" gives ".".
  const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash == 0 ? 1 : slash);
  if (host::GetPathKind(folder.c_str()) != host::PathKind::Directory) {
    *problem = "The folder does not exist.";
    return false;
  }
  if (kind != host::PathKind::File) return true;
  const std::string question = path + " already exists.\nDo you want to replace it?";
  const host::MessageBoxButton yesNo[] = {{1, "Yes", false}, {0, "No", true}};
  // Only an explicit Yes lets the file be replaced; No or a box without a choice refuses.
  return host::ShowMessageBox("Confirm Save As", question.c_str(), yesNo, 2) == 1;
}

bool SystemChoose(const DialogFileRequest& r, std::string* path) {
  if (host::VideoHasDisplay()) {
    std::string chosen = r.directory;
    // Adds the separator only where it is missing: "/home/a" and "/home/a/" both lead to
    // "/home/a/b.txt", and an empty directory leaves the bare name.
    if (!chosen.empty() && chosen.back() != '/') chosen += '/';
    chosen += r.name;
    PathCheck check{&r, &chosen};
    host::DialogWindowForm form{};
    // The caption must not be null, as its first character is read; an empty one selects the
    // standard title.
    form.title = *r.caption ? r.caption : (r.save ? "Save As" : "Open");
    const std::string choices = ChoiceLines(r);
    // Kept in a local because the form stores just a pointer to its text. The substr drops the
    // last line end of the list of kinds.
    const std::string prompt = std::string(r.save ? "Save the file as:" : "Open the file:") +
                               (choices.empty() ? std::string() : "\n" + choices.substr(0, choices.size() - 1));
    form.prompt = prompt.c_str();
    form.fields[0] = {"File name", &chosen, false};
    form.fieldCount = 1;
    form.okText = r.save ? "Save" : "Open";
    form.cancelText = "Cancel";
    form.accept = AcceptPath;
    form.user = &check;
    bool shown = false;
    const bool ok = host::ShowDialogWindow(form, &shown);
    // Once the window was shown its verdict is final, and a cancel does not ask again on the
    // console. AcceptPath has already checked an accepted path.
    if (shown) {
      if (ok) *path = chosen;
      return ok;
    }
  }
  return ConsoleChoose(r, path);
}

// The null member is `open`: the asynchronous queue therefore runs this back end through `show`
// and has its answer at once.
const DialogBackend kSystem = {SystemShow, nullptr, SystemChoose};
const DialogBackend kConsole = {ConsoleShow, nullptr, ConsoleChoose};

}  // namespace

const DialogBackend& Dialog_SystemBackend() { return kSystem; }
const DialogBackend& Dialog_ConsoleBackend() { return kConsole; }
