#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/window/HostClipboard.h"
#include "runtime/Files/Code/ErrorReport.h"
#include "runtime/Files/Code/GCContextStack.h"
#include "runtime/Files/Code/KVObjectBase.h"
#include "runtime/Files/Code/ObjectProtocol.h"
#include "runtime/Files/Code/RValue.h"
#include "runtime/Files/Object/InstanceSeam.h"
#include "runtime/Files/Script/ErrorDialog.h"
#include "runtime/Files/Script/ScriptError.h"
#include "runtime/Files/Script/ScriptErrorNames.h"
#include "runtime/Platform/MemoryManager.h"

namespace {

// A value released at the end of its scope.
struct Value {
  RValue v{};
  Value() {
    v.flags = 0;
    RValue_InitUnset(&v);
  }
  ~Value() { RValue_FreeIfRef(&v); }
};

const char* RoomName(int32_t) { return "rm_town"; }
const char* TimelineName(int32_t) { return "tl_intro"; }

std::vector<ErrorStackFrame> g_Frames;
int32_t StackTrace(ErrorStackFrame* frames, int32_t capacity) {
  int32_t count = 0;
  for (const ErrorStackFrame& frame : g_Frames) {
    if (count == capacity) break;
    frames[count++] = frame;
  }
  return count;
}

struct DialogCall {
  std::string text;
  bool mayContinue;
};
std::vector<DialogCall> g_Dialogs;
bool g_DialogAnswer = false;
bool FakeDialog(const char* text, bool mayContinue) {
  g_Dialogs.push_back({text, mayContinue});
  return g_DialogAnswer;
}
int g_AbortRequests = 0;
void RequestAbort() { ++g_AbortRequests; }

std::string Member(const RValue* exception, const char* name) {
  const RValue* cell = exception->obj->FindOwnMemberByName(name);
  if (cell == nullptr) return "<missing>";
  const char* text = RValue_AsString(cell);
  return text != nullptr ? text : "<not text>";
}

class ScriptErrorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = g_ErrorServices;
    g_ErrorServices.roomName = RoomName;
    g_ErrorServices.timelineName = TimelineName;
    g_ErrorServices.stackTrace = StackTrace;
    g_ErrorServices.showDialog = FakeDialog;
    g_ErrorServices.requestAbort = RequestAbort;
    g_ErrorServices.canRaise = nullptr;
    g_ErrorContext = ErrorContext{};
    g_ErrorState.aborting = false;
    g_ErrorState.abortOnError = false;
    g_ErrorState.headless = false;
    g_ErrorState.displayErrors = true;
    g_Frames.clear();
    g_Dialogs.clear();
    g_DialogAnswer = false;
    g_AbortRequests = 0;
    InstanceSeam_Reset();
    InstanceSeam_DefineObject(3, "obj_player", -1);
  }
  void TearDown() override {
    g_ErrorServices = saved_;
    g_ErrorState.aborting = false;
    g_ErrorState.abortOnError = false;
  }

  // The longMessage of the exception that Error_Handle raises for the message.
  std::string LongMessage(const char* message) {
    try {
      Error_Handle(message, true, false);
    } catch (const KVKSLException& exception) {
      return Member(exception.Value(), "longMessage");
    }
    return "<nothing raised>";
  }

  ErrorServices saved_;
};

}  // namespace

TEST_F(ScriptErrorTest, HeaderFollowsTheEventType) {
  struct Case {
    int32_t type;
    int32_t number;
    int32_t action;
    int32_t object;
    bool fragment;
    const char* expected;
  };
  const Case cases[] = {
      {3, 0, 0, 3, false, "ERROR in\naction number 1\nof  Step Event0\nfor object obj_player:\n\n\noops\n"},
      {9, 65, 2, 3, false,
       "ERROR in\naction number 3\nof Key Press Event for A-key Key\nfor object obj_player:\n\n\noops\n"},
      {-2, 0, 0, -1, false, "FATAL ERROR in Room Creation Code for room rm_town\n\n\noops\n\n"},
      {-1, 0, 0, -1, true, "FATAL ERROR in Fragment Shader compilation\n\nShaderName: sh_glow\n\n\noops\n\n"},
      {-1, 0, 0, -1, false, "FATAL ERROR in Vertex Shader compilation\n\nShaderName: sh_glow\n\n\noops\n\n"},
      {100000, 40, 4, 1, false,
       "ERROR in\naction number 5\nat time step40\nof time line tl_intro:\n\n\noops\n"},
      {ERROR_EVENT_LOAD, 0, 0, -1, false, "oops\n"},  // a load error is its own header
  };
  for (const Case& c : cases) {
    g_ErrorContext.eventType = c.type;
    g_ErrorContext.eventNumber = c.number;
    g_ErrorContext.actionIndex = c.action;
    g_ErrorContext.objectIndex = c.object;
    g_ErrorContext.shaderName = "sh_glow";
    g_ErrorContext.fragmentShaderFailed = c.fragment;
    EXPECT_EQ(LongMessage("oops"), c.expected) << c.type;
  }
}

// A scope sets the event's three fields; whatever else ran inside it changes (an action, a room, a
// shader's failure), the outer context comes back whole, every field of it.
TEST_F(ScriptErrorTest, AnErrorContextScopePutsTheWholeOuterContextBack) {
  const ErrorContext outer{3, 65, 2, 7, 4, "sh_glow", true};
  g_ErrorContext = outer;
  {
    ErrorContextScope scope(ERROR_EVENT_TIMELINE, 40, 1);
    EXPECT_EQ(g_ErrorContext.eventType, ERROR_EVENT_TIMELINE);
    EXPECT_EQ(g_ErrorContext.eventNumber, 40);
    EXPECT_EQ(g_ErrorContext.objectIndex, 1);
    EXPECT_EQ(g_ErrorContext.actionIndex, 2);
    g_ErrorContext = ErrorContext{9, 1, 5, 8, 6, "sh_other", false};
  }
  EXPECT_EQ(g_ErrorContext.eventType, outer.eventType);
  EXPECT_EQ(g_ErrorContext.eventNumber, outer.eventNumber);
  EXPECT_EQ(g_ErrorContext.actionIndex, outer.actionIndex);
  EXPECT_EQ(g_ErrorContext.objectIndex, outer.objectIndex);
  EXPECT_EQ(g_ErrorContext.roomIndex, outer.roomIndex);
  EXPECT_STREQ(g_ErrorContext.shaderName, outer.shaderName);
  EXPECT_EQ(g_ErrorContext.fragmentShaderFailed, outer.fragmentShaderFailed);
}

TEST_F(ScriptErrorTest, RaisedExceptionCarriesItsMembers) {
  g_Frames = {{"ksl_Script_inner", 12}, {"ksl_Script_outer", -1}};
  g_ErrorContext.eventType = 0;
  g_ErrorContext.objectIndex = 3;
  try {
    Error_Handle("bad thing", true, false);
    FAIL() << "nothing raised";
  } catch (const KVKSLException& exception) {
    const RValue* value = exception.Value();
    ASSERT_EQ(RValue_Kind(value), KIND_STRUCT);
    EXPECT_STREQ(value->obj->className, "KVKSLException");
    ASSERT_NE(value->obj->prototype, nullptr);
    EXPECT_STREQ(value->obj->prototype->className, "[[KVKSLException]]");
    EXPECT_EQ(Member(value, "message"), "bad thing");
    EXPECT_EQ(Member(value, "longMessage"),
              "ERROR in\naction number 1\nof Create Event\nfor object obj_player:\n\n\nbad thing\n");
    EXPECT_EQ(Member(value, "script"), "ksl_Script_inner");
    EXPECT_EQ(value->obj->FindOwnMemberByName("line")->real, 0.0);
    RValue* trace = value->obj->FindOwnMemberByName("stacktrace");
    ASSERT_EQ(RValue_Kind(trace), KIND_ARRAY);
    ASSERT_EQ(trace->arr->length, 2);
    EXPECT_STREQ(RValue_AsString(&trace->arr->elements[0]), "ksl_Script_inner (line 12)");
    EXPECT_STREQ(RValue_AsString(&trace->arr->elements[1]), "ksl_Script_outer");
  }
  g_Frames.clear();
  try {
    Error_Handle(nullptr, true, false);
  } catch (const KVKSLException& exception) {
    EXPECT_EQ(Member(exception.Value(), "script"), "unknown");
    EXPECT_EQ(Member(exception.Value(), "message"), "");
  }
}

TEST_F(ScriptErrorTest, NoThrowShowsTheErrorAndAbortEndsTheGame) {
  Error_Handle("shown", false, true);
  ASSERT_EQ(g_Dialogs.size(), 1u);
  EXPECT_TRUE(g_Dialogs[0].mayContinue);
  EXPECT_TRUE(g_ErrorState.occurred);
  ASSERT_NE(g_ErrorState.lastError, nullptr);
  EXPECT_NE(std::string(g_ErrorState.lastError->text).find("shown"), std::string::npos);
  EXPECT_EQ(g_AbortRequests, 0);

  g_ErrorState.abortOnError = true;
  Error_Show("fatal", false);
  ASSERT_EQ(g_Dialogs.size(), 2u);
  EXPECT_FALSE(g_Dialogs[1].mayContinue) << "only Abort is offered";
  EXPECT_EQ(g_AbortRequests, 1);
  EXPECT_TRUE(g_ErrorState.aborting);
  Error_Show("after the abort", false);
  EXPECT_EQ(g_Dialogs.size(), 2u) << "nothing is shown while aborting";
  EXPECT_STREQ(g_ErrorState.lastError->text, "fatal");

  g_ErrorState.aborting = false;
  g_ErrorState.abortOnError = false;
  g_ErrorState.headless = true;
  Error_Show("headless", false);
  EXPECT_EQ(g_Dialogs.size(), 2u);
  EXPECT_STREQ(g_ErrorState.lastError->text, "headless");
  g_ErrorState.headless = false;
  g_DialogAnswer = true;
  Error_Show("user aborts", false);
  EXPECT_EQ(g_AbortRequests, 2) << "the Abort button ends the game";
}

TEST(ScriptErrorNamesTest, EventAndKeyNames) {
  InstanceSeam_Reset();
  InstanceSeam_DefineObject(2, "obj_wall", -1);
  struct Case {
    int32_t type;
    int32_t number;
    const char* expected;
  };
  const Case cases[] = {
      {0, 0, "Create Event"},
      {1, 0, "Destroy Event"},
      {2, 4, "Alarm Event for alarm 4"},
      {3, 2, " Step Event2"},
      {4, 2, " Step Eventobj_wall"},
      {5, 13, "Keyboard Event for <Enter> Key"},
      {6, 60, "Mouse Event for Mouse Wheel Up"},
      {6, 24, "Mouse Event for Joystick 1 Button 4"},
      {7, 62, "Async Event: HTTP"},
      {7, 64, "Async Event: <unknown>"},
      {7, 13, "Other Event: User Defined 3"},
      {7, 59, "Other Event: <unknown>"},
      {7, 45, "Other Event: Outside View 5"},
      {8, 0, "Draw Event"},
      {9, 65, "Key Press Event for A-key Key"},
      {10, 39, "Key Release Event for <Right> Key"},
      {14, 0, "PreCreate Event"},
      {12, 0, "<Unknown Event>"},
  };
  for (const Case& c : cases) EXPECT_STREQ(Event_GetName(c.type, c.number), c.expected);
  struct KeyCase {
    int32_t code;
    const char* expected;
  };
  const KeyCase keys[] = {{0, "<no key>"}, {48, "0-key"},   {90, "Z-key"}, {96, "Keypad-0"},
                          {105, "Keypad-9"}, {111, "Keypad /"}, {112, "F1"}, {123, "F12"},
                          {124, "<unknown>"}, {47, "<unknown>"}};
  for (const KeyCase& k : keys) EXPECT_STREQ(Key_GetName(k.code), k.expected);
  EXPECT_STREQ(Event_GetMouseName(43), "Joystick 2 Button 8");
  EXPECT_STREQ(Event_GetMouseName(20), "<unknown>");
  EXPECT_STREQ(Event_GetMouseName(58), "Glob Middle Released");
}

TEST(ErrorDialogTest, TextHasCrLfLineEndsAndExpandedTabs) {
  char* text = ErrorDialog_FormatText("a\tb\n\nc\r\nd");
  std::string expected = "\r\n" + std::string(43, '_') + "\r\n" + "a       b\r\nc\r\nd";
  EXPECT_EQ(std::string(text), expected);
  KV_FREE(text);
}

TEST(ErrorDialogTest, ButtonsEndOrActOnTheRecord) {
  // Without a display the dialog cannot open and the error continues.
  EXPECT_FALSE(Error_ShowDialog("the text", true));
  EXPECT_TRUE(ErrorDialog_MayContinue());
  ASSERT_NE(ErrorDialog_Text(), nullptr);
  int32_t endCode = -1;
  EXPECT_TRUE(ErrorDialog_Proc(ERROR_DIALOG_ABORT, &endCode));
  EXPECT_EQ(endCode, ERROR_DIALOG_IDOK);
  EXPECT_TRUE(ErrorDialog_Proc(ERROR_DIALOG_IGNORE, &endCode));
  EXPECT_EQ(endCode, 0);

  host::SetClipboardText("before");
  EXPECT_TRUE(ErrorDialog_Proc(ERROR_DIALOG_CLEAR, &endCode));
  EXPECT_EQ(ErrorDialog_Text(), nullptr);
  EXPECT_FALSE(ErrorDialog_Proc(ERROR_DIALOG_COPY, &endCode)) << "nothing left to copy";
  char* clipboard = host::GetClipboardText();
  if (clipboard != nullptr) {
    EXPECT_STREQ(clipboard, "before");
    host::FreeClipboardText(clipboard);
  }
  EXPECT_FALSE(ErrorDialog_Proc(999, &endCode));
}

namespace {
void ReportsAnError(RValue*, KVObjectBase*, KVObjectBase*, int32_t, RValue*) {
  Error_Report("valueOf %s", "failed");
}
}  // namespace

TEST_F(ScriptErrorTest, AReportedErrorUnwindsThroughConversionsAndRestoresTheContextStack) {
  ScriptError_Install();
  Value object;
  JS_NewObject(&object.v);
  object.v.obj->SetMemberObject("valueOf", Function_CreateNative(ReportsAnError, 0, false), 6);
  KVObjectBase* contextBefore = GC_ContextTop();
  RValue number{};
  number.flags = 0;
  RValue_InitUnset(&number);
  std::string message;
  try {
    JS_ToNumber(&number, &object.v, false);
  } catch (const KVKSLException& exception) {
    message = Member(exception.Value(), "message");
  }
  Error_SetHandler(nullptr);
  EXPECT_EQ(message, "valueOf failed");
  EXPECT_EQ(GC_ContextTop(), contextBefore);
}
