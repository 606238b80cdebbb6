// The keyboard, mouse and virtual-key built-ins, called through the registry.
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/window/HostKeyState.h"
#include "runtime/Files/Code/CodeFunction.h"
#include "runtime/Files/Code/ErrorReport.h"
#include "runtime/Files/Code/RValue.h"
#include "runtime/Files/Function/InputBuiltins.h"
#include "runtime/Files/Function/VexoFunctions.h"
#include "runtime/Files/IO/InputBackend.h"
#include "runtime/Files/IO/InputState.h"
#include "runtime/Files/IO/InputStep.h"
#include "runtime/Files/IO/VirtualKeyTable.h"
#include "runtime/Win32/Window.h"

namespace {

// Holds the error texts of the running test. Being a function with a static inside, it can be
// reached from the error handler's lambda, which captures nothing. The list outlives each test, so
// the setup clears it.
std::vector<std::string>& Reports() {
  static std::vector<std::string> reports;
  return reports;
}

class InputBuiltinsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_GameWindow = GameWindowState{};
    Function_FreeAll();
    InteractionFunctions_Register();
    // Two registrations are needed because the tests call both the plain names and the Vexo_ ones,
    // such as Vexo_MouseCheckButton.
    Vexo_Functions_Register();
    IO_Init();
    IO_Update();
    Reports().clear();
    Error_SetHandler([](const char* text) { Reports().emplace_back(text); });
  }
  void TearDown() override {
    // The handler is removed first, so nothing reported while shutting down is added to the list.
    Error_SetHandler(nullptr);
    IO_End();
    Function_FreeAll();
    // The direct key checks read the host's own key state, which is separate from the frame state,
    // so it is reset separately.
    host::ResetKeyState();
  }

  // Calls a built-in by name with number arguments; answers the result as a real (-999 when it
  // is undefined).
  static double Call(const char* name, std::vector<double> numbers = {}) {
    int32_t id = -1;
    EXPECT_TRUE(Function_FindByName(name, &id)) << name;
    // EXPECT_TRUE does not return, so this keeps an unknown name from being looked up with id -1.
    if (id < 0) return -999;
    std::vector<RValue> args(numbers.size());
    for (size_t i = 0; i < numbers.size(); ++i) RValue_FromReal(&args[i], numbers[i]);
    RValue result{};
    RValue_InitUndefined(&result);
    Function_Entry(id).handler(&result, nullptr, nullptr, int32_t(args.size()), args.data());
    // The kind is masked before it is compared, so other bits in that word do not matter. Int32
    // results need their own branch because they are stored in a different member from reals.
    const uint32_t kind = result.kind & RVALUE_KIND_MASK;
    if (kind == KIND_UNDEFINED) return -999;
    if (kind == KIND_INT32) return result.i32;
    return result.real;
  }
};

TEST_F(InputBuiltinsTest, KeyQueriesAnswerForNoKeyAnyKeyAndSingleKeys) {
  struct Case {
    const char* name;
    double key;
    double idle, withH;
  };
  // Key 0 asks for "no key" and key 1 for "any key", so the two swap answers once H is down.
  // Out-of-range keys 256 and -5 answer 0. The released row stays 1 in both states, since pressing
  // H releases nothing.
  const Case cases[] = {
      {"keyboard_check", 0, 1, 0},      {"keyboard_check", 1, 0, 1},
      {"keyboard_check", 'H', 0, 1},    {"keyboard_check", 'J', 0, 0},
      {"keyboard_check", 256, 0, 0},    {"keyboard_check", -5, 0, 0},
      {"keyboard_check_pressed", 0, 1, 0}, {"keyboard_check_pressed", 1, 0, 1},
      {"keyboard_check_pressed", 'H', 0, 1}, {"keyboard_check_released", 0, 1, 1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Call(c.name, {c.key}), c.idle) << c.name << " " << c.key << " idle";
  Input_KeyDown('H', false);
  // The built-ins answer from the frame state, so the key press has to be followed by an update
  // before they can see it.
  IO_Update();
  for (const Case& c : cases)
    EXPECT_EQ(Call(c.name, {c.key}), c.withH) << c.name << " " << c.key << " with H";
  EXPECT_TRUE(KVC_KeyboardCheck('H'));
  EXPECT_FALSE(KVC_KeyboardCheck(0));
}

TEST_F(InputBuiltinsTest, DirectChecksReadTheKeyboardItself) {
  // No update follows, on purpose of the comparison below: the direct check sees G at once while
  // keyboard_check still answers 0.
  host::NoteKeyEvent(SDL_SCANCODE_G, 'G', true);
  EXPECT_EQ(Call("keyboard_check_direct", {'G'}), 1);
  EXPECT_EQ(Call("keyboard_check_direct", {1}), 1);
  EXPECT_EQ(Call("keyboard_check_direct", {0}), 0) << "key 0 is always 0, even while keys are down";
  EXPECT_EQ(Call("keyboard_check", {'G'}), 0) << "the frame state knows nothing of it";
  host::NoteKeyEvent(SDL_SCANCODE_G, 'G', false);
  EXPECT_EQ(Call("keyboard_check_direct", {1}), 0);
}

TEST_F(InputBuiltinsTest, MouseQueriesAnswerForNoneAnyAndDevices) {
  EXPECT_EQ(Call("mouse_check_button", {0}), 1);
  // Button -1 means any button and 0 means none, so with nothing held they answer 0 and 1, and
  // with button 5 held the reverse.
  EXPECT_EQ(Call("mouse_check_button", {-1}), 0);
  Input_MouseButtonDown(5, 0, 0);
  IO_Update();
  EXPECT_EQ(Call("mouse_check_button", {-1}), 1);
  EXPECT_EQ(Call("mouse_check_button", {5}), 1);
  EXPECT_EQ(Call("mouse_check_button", {0}), 0);
  EXPECT_EQ(Call("mouse_check_button", {6}), 0);
  EXPECT_EQ(Call("mouse_check_button_pressed", {5}), 1);
  EXPECT_EQ(Call("device_mouse_check_button", {0, 5}), 1);
  EXPECT_EQ(Call("Vexo_MouseCheckButton", {0, 5}), 1);
  EXPECT_EQ(Call("device_mouse_check_button", {12, 0}), 1) << "no button of a missing device";
  EXPECT_EQ(Call("device_mouse_check_button", {12, 1}), 0);
  EXPECT_EQ(Call("device_mouse_check_button_released", {3, -1}), 0);

  Call("mouse_clear", {-1});
  // Clearing works on the current state at once, with no update in between, while the wheel
  // movement below does need one.
  EXPECT_EQ(Call("mouse_check_button", {-1}), 0);
  Input_MouseWheel(true);
  IO_Update();
  EXPECT_EQ(Call("mouse_wheel_up"), 1);
  EXPECT_EQ(Call("mouse_wheel_down"), 0);
}

TEST_F(InputBuiltinsTest, TheKeyMapBuiltIns) {
  Call("keyboard_set_map", {'A', 37});
  EXPECT_EQ(Call("keyboard_get_map", {'A'}), 37);
  // A key outside the map, such as 300, answers itself, which is also what 'A' does once the map
  // is unset.
  EXPECT_EQ(Call("keyboard_get_map", {300}), 300);
  Call("keyboard_unset_map");
  EXPECT_EQ(Call("keyboard_get_map", {'A'}), 'A');
}

TEST_F(InputBuiltinsTest, VirtualKeyHandlesAreSlotsPlusOne) {
  EXPECT_EQ(Call("virtual_key_add", {0, 0, 10, 10, 'V'}), 1);
  EXPECT_EQ(Call("Vexo_AddVirtualKey", {20, 0, 10, 10, 'W'}), 2);
  // A reference to the live record of handle 2, which is slot 1, so the later flag checks see what
  // each built-in changes.
  const VirtualKeyRecord& second = g_VirtualKeys.records[1];
  EXPECT_EQ(second.flags, VIRTUAL_KEY_IN_USE);
  // The record keeps edges and not sizes: left 20 plus width 10 gives 30.
  EXPECT_EQ(second.right, 30);
  EXPECT_EQ(second.button, 0);

  Call("virtual_key_show", {2});
  EXPECT_EQ(second.flags, VIRTUAL_KEY_IN_USE | VIRTUAL_KEY_VISIBLE);
  Call("virtual_key_hide", {2});
  EXPECT_EQ(second.flags, VIRTUAL_KEY_IN_USE);
  Call("virtual_key_delete", {2});
  Call("virtual_key_delete", {2});
  EXPECT_TRUE(Reports().empty()) << "deleting a valid handle twice is no error";
  EXPECT_EQ(second.flags, 0);

  // Handles start at 1, so 0 would mean slot -1. Each illegal handle must produce exactly one
  // report, which is why the list is cleared in every pass.
  for (double handle : {0.0, 129.0, -4.0}) {
    Reports().clear();
    Call("virtual_key_delete", {handle});
    ASSERT_EQ(Reports().size(), 1u) << handle;
    EXPECT_EQ(Reports()[0], "Illegal virtual key handle");
  }
  // Handle 1 is still in use, so asking for the full capacity again is more than enough to fill
  // the table. The results are ignored because the last add already finds no free slot.
  for (int32_t i = 0; i < VIRTUAL_KEY_CAPACITY; ++i) Call("virtual_key_add", {0, 0, 1, 1, 'X'});
  EXPECT_EQ(Call("virtual_key_add", {0, 0, 1, 1, 'X'}), -1) << "a full table answers -1";
}

TEST_F(InputBuiltinsTest, FunctionsWithoutEffectAnswerNothing) {
  for (const char* name : {"keyboard_virtual_hide", "keyboard_virtual_status",
                           "keyboard_virtual_height", "browser_input_capture",
                           "device_mouse_dbclick_enable"})
    EXPECT_EQ(Call(name), -999) << name;
  EXPECT_EQ(Call("load_info", {1}), 0);
}

}  // namespace
