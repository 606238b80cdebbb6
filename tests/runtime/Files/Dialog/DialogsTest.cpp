// The dialogs through a back end of the test's own: the asynchronous queue shows one dialog at a
// time and delivers event 63 with its map; the modal queries and the exchange buffer's limit;
// the console form, which answers Cancel when standard input is not a terminal; and the file
// choosers' list of kinds and default extension.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "runtime/Files/Code/RValue.h"
#include "runtime/Files/Dialog/Dialogs.h"
#include "runtime/Files/IO/AsyncEventList.h"
#include "runtime/Files/IO/IOTestSupport.h"
#include "runtime/Files/Support/DSMap.h"
#include "runtime/Files/Support/DSTables.h"
#include "runtime/Platform/Console.h"

namespace {

struct Shown {
  DialogKind kind;
  std::string caption, prompt, text, password;
};

std::vector<Shown>& Opened() {
  static std::vector<Shown> opened;
  return opened;
}
DialogAnswer& NextModalAnswer() {
  static DialogAnswer answer;
  return answer;
}

DialogFileRequest& LastFileRequest() {
  static DialogFileRequest request;
  return request;
}

void Record(const DialogContent& c) {
  Opened().push_back({c.kind, c.caption ? c.caption : "", c.prompt ? c.prompt : "",
                      c.text ? c.text : "", c.password ? c.password : ""});
}

const DialogBackend kRecording = {
    [](const DialogContent& c, DialogAnswer* answer) {
      Record(c);
      *answer = NextModalAnswer();
    },
    Record,  // asynchronous dialogs wait for the test's answer
    [](const DialogFileRequest& request, std::string*) {
      LastFileRequest() = request;
      return false;
    },
};

// One delivered event: its number and its map's members as text.
struct Delivered {
  int32_t number;
  std::map<std::string, std::string> members;
};

std::string MemberText(const RValue& v) {
  if (RValue_Kind(&v) == KIND_STRING) return RValue_AsStringOrEmpty(&v);
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%g", v.real);
  return buffer;
}

std::vector<Delivered> Deliver() {
  static std::vector<Delivered> events;
  events.clear();
  AsyncEvent_Deliver(
      [](int32_t number, void*) {
        Delivered d{number, {}};
        CDS_Map* map = DS_FindMap(g_AsyncLoad);
        for (CDS_MapEntry* e = map ? map->FindFirst() : nullptr; e != nullptr; e = map->FindNext(&e->key))
          d.members[RValue_AsStringOrEmpty(&e->key)] = MemberText(e->value);
        events.push_back(d);
      },
      nullptr);
  return events;
}

class DialogsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Opened().clear();
    NextModalAnswer() = DialogAnswer{};
    g_DialogBackend = &kRecording;
  }
  void TearDown() override {
    g_DialogBackend = nullptr;
    Dialog_ResetQueue();
    AsyncList_Shutdown();
  }
};

TEST_F(DialogsTest, TheQueueShowsOneDialogAtATimeAndDeliversEachAnswer) {
  const int32_t first = Dialog_InputQueryAsync("Game", "Your age?", "18");
  const int32_t second = Dialog_QuestionAsync("Game", "Sure?");
  EXPECT_EQ(second, first + 1) << "both ids come at once";
  ASSERT_EQ(Opened().size(), 1u) << "the second waits for the first";
  EXPECT_EQ(Opened()[0].prompt, "Your age?");
  EXPECT_EQ(Opened()[0].text, "18");
  EXPECT_TRUE(Deliver().empty()) << "nothing answered yet";

  DialogAnswer answer;
  answer.ok = true;
  answer.text = "42abc";
  ASSERT_TRUE(Dialog_AnswerCurrent(answer));
  EXPECT_FALSE(Dialog_AnswerCurrent(answer)) << "answered already";
  std::vector<Delivered> events = Deliver();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].number, 63);
  EXPECT_EQ(events[0].members, (std::map<std::string, std::string>{
                                   {"id", std::to_string(first)}, {"result", "42abc"},
                                   {"value", "42"}, {"status", "1"}}));
  ASSERT_EQ(Opened().size(), 2u) << "the delivery opened the next dialog";
  EXPECT_EQ(Opened()[1].kind, DIALOG_QUESTION);

  answer.ok = false;
  Dialog_AnswerCurrent(answer);
  events = Deliver();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].members, (std::map<std::string, std::string>{
                                   {"id", std::to_string(second)}, {"result", ""},
                                   {"value", "0"}, {"status", "0"}}));
  EXPECT_EQ(Dialog_CurrentId(), -1);
}

TEST_F(DialogsTest, MessagesAndLoginsCarryTheirOwnMembers) {
  const struct {
    bool ok;
    const char* user;
    const char* password;
    std::map<std::string, std::string> members;  // id added below
  } kLogins[] = {
      {true, "ann", "s3cret", {{"username", "ann"}, {"password", "s3cret"}, {"status", "4"}}},
      {true, "", "s3cret", {{"username", ""}, {"password", "s3cret"}, {"status", "0"}}},
      {false, "ann", "s3cret", {{"username", ""}, {"password", ""}, {"status", "0"}}},
  };
  for (const auto& c : kLogins) {
    Opened().clear();
    const int32_t id = Dialog_LoginAsync("guest", "default");
    ASSERT_EQ(Opened().size(), 1u);
    EXPECT_EQ(Opened()[0].kind, DIALOG_LOGIN);
    EXPECT_EQ(Opened()[0].text, "guest");
    EXPECT_EQ(Opened()[0].password, "default");
    DialogAnswer answer;
    answer.ok = c.ok;
    answer.text = c.user;
    answer.password = c.password;
    Dialog_AnswerCurrent(answer);
    std::vector<Delivered> events = Deliver();
    ASSERT_EQ(events.size(), 1u);
    std::map<std::string, std::string> expected = c.members;
    expected["id"] = std::to_string(id);
    EXPECT_EQ(events[0].members, expected) << c.user << " " << c.ok;
  }
  const int32_t id = Dialog_MessageAsync("Game", "Saved.");
  Dialog_AnswerCurrent(DialogAnswer{});
  std::vector<Delivered> events = Deliver();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].members,
            (std::map<std::string, std::string>{{"id", std::to_string(id)}, {"status", "1"}}))
      << "a message only closes with OK";
}

TEST_F(DialogsTest, ModalQueriesAnswerAndTheExchangeBufferCutsAt8193Bytes) {
  std::string text = "kept";
  EXPECT_FALSE(Dialog_InputQuery("Game", "Name?", "bob", &text));
  EXPECT_EQ(text, "kept") << "Cancel leaves the caller's text";
  NextModalAnswer().ok = true;
  NextModalAnswer().text = "alice";
  EXPECT_TRUE(Dialog_InputQuery("Game", "Name?", "bob", &text));
  EXPECT_EQ(text, "alice");
  EXPECT_TRUE(Dialog_Question("Game", "Sure?"));

  const std::string huge(9000, 'x');
  Opened().clear();
  NextModalAnswer().text = huge;
  Dialog_InputQuery("Game", "Long", huge.c_str(), &text);
  ASSERT_EQ(Opened().size(), 1u);
  EXPECT_EQ(Opened()[0].text.size(), 8193u) << "the default is cut";
  EXPECT_EQ(text.size(), 8193u) << "so is the answer";
  Dialog_InputQueryAsync("Game", "Long", huge.c_str());
  EXPECT_EQ(Opened().back().text.size(), 8193u);
  EXPECT_EQ(Dialog_FitBuffer(std::string(8193, 'y').c_str()).size(), 8193u);
}

TEST_F(DialogsTest, WithoutATerminalTheConsoleFormPrintsItsLineAndAnswersCancel) {
  // Standard input from /dev/null for the test, so that no dialog can wait for a reply.
  const int savedStdin = dup(STDIN_FILENO);
  const int devNull = open("/dev/null", O_RDONLY);
  ASSERT_GE(devNull, 0);
  dup2(devNull, STDIN_FILENO);
  close(devNull);
  io_test::CaptureConsole console;
  tagIConsole* savedConsole = g_ReleaseConsole;
  g_ReleaseConsole = &console;
  g_DialogBackend = &Dialog_ConsoleBackend();

  std::string text = "kept";
  EXPECT_FALSE(Dialog_InputQuery("My Game", "Your name?", "bob", &text));
  EXPECT_EQ(text, "kept");
  EXPECT_FALSE(Dialog_Question("My Game", "Quit?"));
  std::string path;
  EXPECT_FALSE(Dialog_ChooseOpenFile("Saves|*.sav", "a.sav", "", "Load", &path));
  Dialog_LoginAsync("ann", "hunter2");
  const std::vector<Delivered> events = Deliver();
  ASSERT_EQ(events.size(), 1u) << "an asynchronous dialog still posts its event";
  EXPECT_EQ(events[0].members.at("status"), "0");
  Support_MessageBox("All saved.");

  g_ReleaseConsole = savedConsole;
  dup2(savedStdin, STDIN_FILENO);
  close(savedStdin);
  EXPECT_NE(console.text.find("Dialog input query \"My Game\": Your name?\n(no terminal: Cancel)"), std::string::npos)
      << console.text;
  EXPECT_NE(console.text.find("Dialog question \"My Game\": Quit?\n(no terminal: No)"), std::string::npos);
  EXPECT_NE(console.text.find("Dialog open file \"Load\""), std::string::npos);
  EXPECT_NE(console.text.find("Dialog message"), std::string::npos);
  EXPECT_NE(console.text.find("All saved."), std::string::npos);
  EXPECT_NE(console.text.find("Dialog login"), std::string::npos);
  EXPECT_EQ(console.text.find("hunter2"), std::string::npos) << "a password never reaches the console";
  EXPECT_EQ(console.text.find("ann"), std::string::npos);
}

// The filter becomes the chooser's list of kinds; a save chooser takes its default extension from
// the first pattern and gives it to a typed name that has none.
TEST_F(DialogsTest, AChoosersFilterGivesItsListOfKindsAndTheSaveChoosersDefaultExtension) {
  using Choices = std::vector<std::pair<std::string, std::string>>;
  struct Case {
    const char* filter;
    Choices choices;
    const char* extension;
  };
  const Case cases[] = {
      {"Text files|*.txt|All files|*.*", {{"Text files", "*.txt"}, {"All files", "*.*"}}, "txt"},
      {"Saves|*.sav", {{"Saves", "*.sav"}}, "sav"},
      {"Images|*.png;*.jpg|All|*.*", {{"Images", "*.png;*.jpg"}, {"All", "*.*"}}, "png"},
      {"Anything|*.*", {{"Anything", "*.*"}}, ""},
      {"Dangling|*.log|Odd one", {{"Dangling", "*.log"}}, "log"},
      {"", {}, ""},
  };
  for (const Case& c : cases) {
    std::string path;
    EXPECT_FALSE(Dialog_ChooseSaveFile(c.filter, "notes", "/saves", "Keep", &path));
    const DialogFileRequest& r = LastFileRequest();
    Choices got;
    for (const DialogFileChoice& choice : r.choices) got.emplace_back(choice.description, choice.pattern);
    EXPECT_EQ(got, c.choices) << c.filter;
    EXPECT_EQ(r.defaultExtension, c.extension) << c.filter;
    EXPECT_TRUE(r.save);
    EXPECT_STREQ(r.name, "notes");
    EXPECT_STREQ(r.directory, "/saves");
    EXPECT_STREQ(r.caption, "Keep");
  }
  std::string path;
  Dialog_ChooseOpenFile("Text files|*.txt", "a.txt", "", "Load", &path);
  EXPECT_FALSE(LastFileRequest().save);
  EXPECT_EQ(LastFileRequest().choices.size(), 1u) << "the open chooser lists the kinds too";
  EXPECT_EQ(LastFileRequest().defaultExtension, "") << "only the save chooser adds an extension";

  const DialogFileRequest save = Dialog_FileRequest(true, "Text files|*.txt", "", "", "");
  const std::pair<const char*, const char*> names[] = {
      {"notes", "notes.txt"},        {"notes.md", "notes.md"},          {"saves/notes", "saves/notes.txt"},
      {"my.saves/notes", "my.saves/notes.txt"}, {".hidden", ".hidden.txt"}, {"saves/", "saves/"},
      {"", ""},
  };
  for (const auto& [typed, taken] : names) EXPECT_EQ(Dialog_CompleteFileName(save, typed), taken) << typed;
  EXPECT_EQ(Dialog_CompleteFileName(Dialog_FileRequest(false, "Text files|*.txt", "", "", ""), "notes"), "notes");
}

// The console chooser at a terminal: it lists the kinds and saves a name typed without an
// extension under the default one.
TEST_F(DialogsTest, TheConsoleSaveChooserListsTheKindsAndAddsTheDefaultExtension) {
  const int terminal = posix_openpt(O_RDWR | O_NOCTTY);
  ASSERT_GE(terminal, 0);
  ASSERT_EQ(grantpt(terminal), 0);
  ASSERT_EQ(unlockpt(terminal), 0);
  const int reader = open(ptsname(terminal), O_RDWR | O_NOCTTY);
  ASSERT_GE(reader, 0);
  const int savedStdin = dup(STDIN_FILENO);
  dup2(reader, STDIN_FILENO);
  close(reader);
  clearerr(stdin);
  const std::string typed = "notes\n";
  ASSERT_EQ(write(terminal, typed.data(), typed.size()), ssize_t(typed.size()));
  io_test::CaptureConsole console;
  tagIConsole* savedConsole = g_ReleaseConsole;
  g_ReleaseConsole = &console;
  g_DialogBackend = &Dialog_ConsoleBackend();

  std::string path;
  const bool chosen = Dialog_ChooseSaveFile("Text files|*.txt|All files|*.*", "", "", "Keep", &path);

  g_ReleaseConsole = savedConsole;
  dup2(savedStdin, STDIN_FILENO);
  close(savedStdin);
  clearerr(stdin);
  close(terminal);
  EXPECT_TRUE(chosen) << console.text;
  EXPECT_EQ(path, "notes.txt");
  EXPECT_NE(console.text.find("Dialog save file \"Keep\"\n  Text files (*.txt)\n  All files (*.*)\n"), std::string::npos)
      << console.text;
}

}  // namespace
