// The dialog and high-score built-ins of the interaction group, through a dialog back end of the
// test's own: the modal queries' results, a chosen file granted to the sandbox, and the
// high-score places 1 to 10.
#include <gtest/gtest.h>

#include <string>

#include "runtime/Files/Code/CodeFunction.h"
#include "runtime/Files/Dialog/Dialogs.h"
#include "runtime/Files/Function/InputBuiltins.h"
#include "runtime/Files/IO/IOTestSupport.h"
#include "runtime/Files/Run/RunScore.h"
#include "tests/support/BuiltinTestCall.h"

namespace {

using builtin_test::CallReleasing;
using builtin_test::CallValueReleasing;
using builtin_test::Number;
using builtin_test::Text;


// A function-local static lets the scripted lambdas, which capture nothing, share this answer with
// the test bodies; a case assigns through the returned reference before it calls a built-in.
DialogAnswer& Answer() {
  static DialogAnswer answer;
  return answer;
}
// The path the file dialogs hand back; empty plays the part of a cancelled dialog.
std::string& Chosen() {
  static std::string chosen;
  return chosen;
}
std::string& LastPrompt() {
  static std::string prompt;
  return prompt;
}

// Both callbacks read the shared statics at call time, so a case can change the outcome between
// two calls without installing another back end.
const DialogBackend kScripted = {
    [](const DialogContent& c, DialogAnswer* answer) {
      // A null prompt or text becomes an empty string, since building a std::string from null is
      // undefined. Prompt "How many?" with text "12" is recorded as "How many?|12".
      LastPrompt() = std::string(c.prompt ? c.prompt : "") + "|" + (c.text ? c.text : "");
      *answer = Answer();
    },
    nullptr,
    [](const DialogFileRequest&, std::string* path) {
      if (Chosen().empty()) return false;
      *path = Chosen();
      return true;
    },
};

// Takes over the result: the text is copied out before the reference is dropped. A result of
// another kind yields a marker text, so the comparison fails readably.
std::string TextOf(RValue v) {
  std::string s = RValue_Kind(&v) == KIND_STRING ? RValue_AsStringOrEmpty(&v) : "<not a string>";
  RValue_FreeIfRef(&v);
  return s;
}

class DialogBuiltinsTest : public io_test::SandboxTest {
 protected:
  // The answer, the chosen path and the high scores outlive a case within one process, so each
  // case starts by resetting them; LastPrompt keeps its old text until the next dialog.
  void SetUp() override {
    SandboxTest::SetUp();
    Function_FreeAll();
    InteractionFunctions_Register();
    g_DialogBackend = &kScripted;
    Answer() = DialogAnswer{};
    Chosen().clear();
    HighScore_Clear();
  }
  void TearDown() override {
    g_DialogBackend = nullptr;
    HighScore_Clear();
    Function_FreeAll();
    SandboxTest::TearDown();
  }
};

TEST_F(DialogBuiltinsTest, ModalQueriesAnswerWithTheirResultKinds) {
  // The default answer set in SetUp counts as cancelled.
  RValue cancelled = CallValueReleasing("get_integer", {Text("How many?"), Number(12)});
  EXPECT_EQ(RValue_Kind(&cancelled), uint32_t(KIND_UNDEFINED)) << "Cancel gives undefined";
  EXPECT_EQ(LastPrompt(), "How many?|12") << "the default as text";
  EXPECT_EQ(TextOf(CallValueReleasing("get_string", {Text("Name?"), Text("bob")})), "bob")
      << "Cancel keeps the default";
  Answer().ok = true;
  Answer().text = "7.5 apples";
  // The leading number of "7.5 apples" is taken and keeps its fraction, despite the built-in's
  // name; get_string below returns the whole text.
  EXPECT_EQ(CallReleasing("get_integer", {Text("How many?"), Number(12)}), 7.5);
  EXPECT_EQ(TextOf(CallValueReleasing("get_string", {Text("Name?"), Text("bob")})), "7.5 apples");
  EXPECT_EQ(CallReleasing("show_question", {Text("Sure?")}), 1);
}

TEST_F(DialogBuiltinsTest, AChosenFileIsGrantedForItsUse) {
  const std::string outside = Outside("picked.txt");
  WriteFile(outside, "data");
  // Shows that the path has no grant beforehand, so the later match must come from the dialog.
  EXPECT_FALSE(FileAccessList_Matches(&g_FileReadGrants, outside.c_str()));
  EXPECT_EQ(TextOf(CallValueReleasing("get_open_filename", {Text("Text|*.txt"), Text("")})), "") << "cancelled";
  Chosen() = outside;
  EXPECT_EQ(TextOf(CallValueReleasing("get_open_filename", {Text("Text|*.txt"), Text("")})), outside);
  EXPECT_TRUE(FileAccessList_Matches(&g_FileReadGrants, outside.c_str()));
  EXPECT_FALSE(FileAccessList_Matches(&g_FileWriteGrants, outside.c_str())) << "read only";
  // This file is not created here: the write grant goes by the chosen path alone.
  const std::string target = Outside("new.txt");
  Chosen() = target;
  EXPECT_EQ(TextOf(CallValueReleasing("get_save_filename_ext", {Text(""), Text("new.txt"), Text(Outside("").c_str()),
                                                        Text("Save")})),
            target);
  EXPECT_TRUE(FileAccessList_Matches(&g_FileWriteGrants, target.c_str()));
}

TEST_F(DialogBuiltinsTest, HighScorePlacesRunFromOneToTen) {
  // Added lowest first, so the places must come from sorting: 50 takes place 1 and 30 moves to
  // place 2.
  CallReleasing("highscore_add", {Text("ann"), Number(30)});
  CallReleasing("highscore_add", {Text("bob"), Number(50)});
  EXPECT_EQ(TextOf(CallValueReleasing("highscore_name", {Number(1)})), "bob");
  EXPECT_EQ(CallReleasing("highscore_value", {Number(2)}), 30);
  // Place 10 is valid but unfilled and gives the placeholder name, while 0 and 11 lie outside the
  // table and give an empty name and the value 0.
  EXPECT_EQ(TextOf(CallValueReleasing("highscore_name", {Number(10)})), "<nobody>");
  EXPECT_EQ(TextOf(CallValueReleasing("highscore_name", {Number(0)})), "");
  EXPECT_EQ(CallReleasing("highscore_value", {Number(11)}), 0);
  CallReleasing("highscore_clear");
  EXPECT_EQ(TextOf(CallValueReleasing("highscore_name", {Number(1)})), "<nobody>");
}

}  // namespace
