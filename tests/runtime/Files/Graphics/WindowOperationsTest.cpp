// The window built-ins over a window of the video driver without a display, and the clipboard
// (in this process there, and on a private X server when the test run has one).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/window/HostWindow.h"
#include "runtime/Files/Code/CodeFunction.h"
#include "runtime/Files/Code/RValue.h"
#include "runtime/Files/Function/FunctionGraphics.h"
#include "runtime/Files/Graphics/Graphics_Window.h"
#include "runtime/Files/Graphics/WindowBuiltins.h"
#include "runtime/Files/Graphics_API/WinMetro/FrameTiming.h"
#include "runtime/Files/Graphics_API/WinMetro/Graphics_Display.h"
#include "runtime/Files/Option/Options.h"
#include "runtime/Files/Shell/WindowHooks.h"
#include "runtime/Win32/Window.h"
#include "support/TestDisplay.h"

namespace {

// Runs the window and clipboard built-ins by name and checks what they return and what they leave
// in the display and window globals. A test writes its arguments as plain numbers and texts, which
// turn into Arg values; the fixture's Call finds the handler in the function table, runs it and
// hands back one shared result. Open resets the globals, starts a video driver, creates a 320 x
// 200 window and registers the built-ins, in that order, and Close takes this down again. No
// frames run here, so a size or fullscreen request shows up as a countdown and stored values while
// the window itself stays as it was.
struct Arg {
  RValue v{};
  Arg(double number) { RValue_FromReal(&v, number); }  // NOLINT: a table of arguments
  Arg(const char* text) { RValue_InitString(&v, text); }
};

class WindowOperationsTest : public ::testing::Test {
 protected:
  void SetUp() override { Open(host::VideoDriver::Dummy); }
  // Google Test runs this even when SetUp or the test body stopped early, so it has to cope with a
  // half-finished Open.
  void TearDown() override {
    RValue_FreeIfRef(&result);
    Close();
  }

  // The globals are reset first, so nothing that the later calls install or record is wiped. A
  // failed ASSERT leaves only this function; the caller goes on.
  void Open(host::VideoDriver driver) {
    g_GameWindow = GameWindowState{};
    g_Display = DisplayState{};
    g_DisplayResetCountdown = 0;
    g_WindowSettings = WindowSettings{};
    g_WindowHooks = WindowHooks{};
    g_Options = OptionSettings{};
    Window_InstallOperations();
    ASSERT_TRUE(host::VideoInit(driver));
    Window_Create(320, 200);
    ASSERT_NE(g_GameWindow.handle, nullptr);
    Function_FreeAll();
    Graphics_RegisterBuiltins();
    WindowFunctions_RegisterMisc();
  }

  void Close() {
    Function_FreeAll();
    // The handle is null when Open stopped before it had a window.
    if (g_GameWindow.handle) Window_Destroy(g_GameWindow.handle);
    host::VideoQuit();
    g_WindowHooks = WindowHooks{};
    g_DisplayResetCountdown = 0;
  }

  // Calls a built-in; the result is kept in `result` until the next call.
  RValue* Call(const char* name, std::vector<Arg> args = {}) {
    RValue_FreeIfRef(&result);
    // A handler that writes no result leaves undefined here, which is what the
    // window_set_stayontop check relies on.
    RValue_InitUndefined(&result);
    int32_t id = -1;
    EXPECT_TRUE(Function_FindByName(name, &id)) << name;
    // EXPECT_TRUE does not stop the call, so an unknown name must not reach Function_Entry with
    // -1.
    if (id < 0) return &result;
    std::vector<RValue> values;
    for (Arg& a : args) values.push_back(a.v);
    Function_Entry(id).handler(&result, nullptr, nullptr, int32_t(values.size()), values.data());
    // References held by the arguments are released here, once the handler has returned; Arg has
    // no destructor that would do it.
    for (RValue& v : values) RValue_FreeIfRef(&v);
    return &result;
  }
  // Reads real without looking at the kind, so a boolean answer compares as 1 or 0.
  double Number(const char* name, std::vector<Arg> args = {}) { return Call(name, args)->real; }
  std::string Text(const char* name) {
    RValue* r = Call(name);
    return (r->kind & RVALUE_KIND_MASK) == KIND_STRING && r->str ? r->str->text : "<not text>";
  }

  // Every call overwrites this one slot, so a pointer kept from an earlier Call shows the newer
  // value.
  RValue result{};
};

TEST_F(WindowOperationsTest, SizeRequestsNeedBothSidesAboveZero) {
  for (auto size : {std::pair{0, 100}, std::pair{100, -1}, std::pair{0, 0}}) {
    Call("window_set_size", {double(size.first), double(size.second)});
    EXPECT_EQ(g_DisplayResetCountdown, 0) << size.first << " x " << size.second;
    // -1 is the value a fresh DisplayState holds, so the refused sizes stored nothing.
    EXPECT_EQ(g_Display.savedClientWidth, -1);
  }
  Call("window_set_size", {320, 200});
  EXPECT_EQ(g_DisplayResetCountdown, 0) << "the window already has that size";
  Call("window_set_size", {640, 400});
  EXPECT_EQ(g_DisplayResetCountdown, kDisplayResetFrames);
  EXPECT_EQ(g_Display.savedClientWidth, 640);
  EXPECT_TRUE(g_GameWindow.sizeChanged);
  // Set by hand to one step before the reset; a restarted countdown would show as
  // kDisplayResetFrames.
  g_DisplayResetCountdown = 1;
  Call("window_set_size", {800, 400});
  EXPECT_EQ(g_DisplayResetCountdown, 1) << "a reset about to happen stays";
  // The window still has its created size, since the countdown never runs out in this test.
  EXPECT_EQ(Number("window_get_width"), 320);
  EXPECT_EQ(Number("window_get_height"), 200);
}

TEST_F(WindowOperationsTest, CursorColourAndCaptionAnswerWhatWasSet) {
  // The script's number and the cursor index are kept apart: -3 selects 2 and -21 selects 10,
  // while -20 is remembered for the getter but leaves the index alone.
  Call("window_set_cursor", {-3});
  EXPECT_EQ(g_GameWindow.currentCursor, 2);
  Call("window_set_cursor", {-20});
  EXPECT_EQ(Number("window_get_cursor"), -20);
  EXPECT_EQ(g_GameWindow.currentCursor, 2) << "-20 changes no cursor";
  Call("window_set_cursor", {-21});
  EXPECT_EQ(g_GameWindow.currentCursor, 10);
  // A positive number is no cursor, so the 10 from -21 stays.
  Call("window_set_cursor", {5});
  EXPECT_EQ(g_GameWindow.currentCursor, 10);

  Call("window_set_colour", {double(0x123456)});
  EXPECT_EQ(Number("window_get_colour"), 0x123456);
  EXPECT_EQ(g_Options.WindowColour, 0xFF123456u);
  // As a double this is 4289449455, above the signed 32-bit range; the getter gives back the low
  // 24 bits only.
  Call("window_set_color", {double(0xFFABCDEF)});
  EXPECT_EQ(Number("window_get_color"), 0xABCDEF);

  Call("window_set_caption", {"Dice \xC3\xA9"});
  EXPECT_EQ(Text("window_get_caption"), "Dice \xC3\xA9");
}

TEST_F(WindowOperationsTest, FullscreenIsAskedOfTheDisplay) {
  g_Display.windowWidth = 320;
  g_Display.windowHeight = 200;
  Call("window_set_fullscreen", {1});
  EXPECT_TRUE(g_Display.fullscreenRequested);
  EXPECT_EQ(g_DisplayResetCountdown, kDisplayResetFrames);
  EXPECT_EQ(g_Display.windowedWidth, 320);
  RValue* on = Call("window_get_fullscreen");
  EXPECT_EQ(on->kind & RVALUE_KIND_MASK, uint32_t(KIND_BOOL));
  // The getter already answers 1 while the reset is still counting down.
  EXPECT_EQ(on->real, 1);
  // Cleared by hand so that a restart by the second, identical request would be seen.
  g_DisplayResetCountdown = 0;
  Call("window_set_fullscreen", {1});
  EXPECT_EQ(g_DisplayResetCountdown, 0) << "no change, no reset";
  Call("window_set_position", {5, 5});  // ignored in fullscreen
}

TEST_F(WindowOperationsTest, VisibleRectsGiveZerosOffEveryDisplay) {
  RValue* rects = Call("window_get_visible_rects", {-5000, -5000, -4000, -4000});
  ASSERT_EQ(rects->kind & RVALUE_KIND_MASK, uint32_t(KIND_ARRAY));
  const int32_t count = host::DisplayCount();
  // Each display takes eight elements: the visible part as left, top, right, bottom, then the
  // display's own edges in the same order.
  ASSERT_EQ(rects->arr->Length(), 8 * count);
  for (int32_t d = 0; d < count; ++d) {
    for (int32_t i = 0; i < 4; ++i) EXPECT_EQ(rects->arr->ElementAt(8 * d + i)->real, 0);
  }
  host::DisplayRect bounds;
  ASSERT_TRUE(host::GetDisplayBounds(0, &bounds));
  rects = Call("window_get_visible_rects", {-10, -10, 10, 10});
  // The left edge asked for was -10, but the visible part is cut off at the display's edge; the
  // right edge, 10, lies inside and stays.
  EXPECT_EQ(rects->arr->ElementAt(0)->real, bounds.x);
  EXPECT_EQ(rects->arr->ElementAt(2)->real, 10);
  EXPECT_EQ(rects->arr->ElementAt(6)->real, bounds.x + bounds.width);
}

TEST_F(WindowOperationsTest, AWindowOffEveryDisplayComesBack) {
  host::DisplayRect bounds;
  ASSERT_TRUE(host::GetDisplayBounds(0, &bounds));
  host::SetWindowPosition(g_GameWindow.handle, bounds.x + bounds.width + 500, bounds.y + 10);
  Window_KeepOnScreen();
  int x = 0, y = 0;
  host::GetWindowPosition(g_GameWindow.handle, &x, &y);
  // The window is pulled back until its right edge meets the display's. Only x was out of range,
  // so y keeps its value.
  EXPECT_EQ(x, bounds.x + bounds.width - 320);
  EXPECT_EQ(y, bounds.y + 10);
}

TEST_F(WindowOperationsTest, FixedAnswersAndNoEffectNames) {
  EXPECT_EQ(Number("window_get_showborder"), 0);
  EXPECT_EQ(Number("window_get_sizeable"), 0);
  EXPECT_EQ(Number("window_get_visible"), 1);
  EXPECT_EQ(Call("window_set_stayontop", {1})->kind & RVALUE_KIND_MASK, uint32_t(KIND_UNDEFINED));
  EXPECT_EQ(Call("window_handle")->ptr, static_cast<void*>(g_GameWindow.handle));
}

TEST_F(WindowOperationsTest, ClipboardRoundTripInThisProcess) {
  Call("clipboard_set_text", {"dice \xE2\x9A\x80"});
  EXPECT_EQ(Number("clipboard_has_text"), 1);
  EXPECT_EQ(Text("clipboard_get_text"), "dice \xE2\x9A\x80");
  Call("clipboard_set_text", {""});
  // Setting an empty text counts as having no text.
  EXPECT_EQ(Number("clipboard_has_text"), 0);
  EXPECT_EQ(Text("clipboard_get_text"), "");
  EXPECT_EQ(Call("clipboard_set_text", {3})->real, 0) << "a number is refused";
}

TEST_F(WindowOperationsTest, ClipboardRoundTripOnADisplay) {
  // SetUp has already opened the dummy driver, which must be shut down before another one starts.
  Close();
  TestDisplay display;
  if (!display.Available()) GTEST_SKIP() << "no display for the windowed tests";
  Open(host::VideoDriver::Auto);
  // Auto may start without a real display, in which case there is nothing to test. A skip leaves
  // the body, but TearDown still runs.
  if (!host::VideoHasDisplay()) GTEST_SKIP() << "the display could not be opened";
  Call("clipboard_set_text", {"from the game"});
  EXPECT_EQ(Number("clipboard_has_text"), 1);
  EXPECT_EQ(Text("clipboard_get_text"), "from the game");
  Call("clipboard_set_text", {""});
  EXPECT_EQ(Text("clipboard_get_text"), "");
}

}  // namespace
