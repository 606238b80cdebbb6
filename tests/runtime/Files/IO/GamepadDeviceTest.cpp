// Pads discovered through SDL for real, with its virtual joysticks: a virtual game controller
// takes slot 0 and reads through the standard layer; a virtual joystick that SDL leaves unmapped
// takes slot 4 with its raw counts, and a mapping tried on it rearranges it.
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>

#include "runtime/Files/Function/GamepadBuiltins.h"
#include "runtime/Files/IO/AsyncTestSupport.h"
#include "runtime/Files/IO/Gamepad.h"
#include "runtime/Files/IO/InputControllers.h"
#include "runtime/Files/IO/InputSeams.h"
#include "runtime/Files/Run/EventPasses.h"
#include "runtime/Files/Run/RunFrameHooks.h"
#include "runtime/Files/Runner/DataFileHeader.h"
#include "runtime/Files/Shell/WindowHooks.h"
#include "tests/support/VirtualPads.h"

namespace {

using value_test::Number;
using value_test::String;

constexpr double kFace1 = 0x8001;
constexpr double kAxisLeftY = 0x8012;

class GamepadDeviceTest : public async_test::AsyncTest {
 protected:
  void SetUp() override {
    AsyncTest::SetUp();
    savedWindow_ = g_WindowHooks;
    savedInput_ = g_InputHooks;
    savedFrame_ = g_RunFrameHooks;
    savedJoystick_ = g_JoystickQuery;
    savedMask_ = FeatureMask;
    FeatureMask = ~uint64_t(0);
    GamepadFunctions_Register();
    // As the mapping load at registration does, without reading a mapping file (that would
    // fix the process's bundle folder for later tests).
    XInput_Load();
    XInput_AddBuiltinMappings();
    InputControllers_Install();
    ASSERT_TRUE(XInput_IsLoaded());
    g_WindowHooks.createPads();
    g_WindowHooks.initControllers();
  }
  void TearDown() override {
    for (SDL_Joystick* j : opened_) SDL_JoystickClose(j);
    g_InputHooks.shutdownGamepads();
    g_WindowHooks = savedWindow_;
    g_InputHooks = savedInput_;
    g_RunFrameHooks = savedFrame_;
    g_JoystickQuery = savedJoystick_;
    FeatureMask = savedMask_;
    AsyncTest::TearDown();
  }

  // Attaches a virtual device and tells the layers about it as a device change does.
  SDL_Joystick* Attach(SDL_JoystickType type, int axes, int buttons, int hats) {
    const int index = SDL_JoystickAttachVirtual(type, axes, buttons, hats);
    EXPECT_GE(index, 0) << SDL_GetError();
    SDL_Joystick* j = SDL_JoystickOpen(index);
    opened_.push_back(j);
    DeviceChange();
    return j;
  }
  // A virtual controller with a product name and USB ids, from which SDL takes its type.
  SDL_Joystick* AttachProduct(const char* name, Uint16 vendor, Uint16 product) {
    SDL_Joystick* j = virtual_pads::AttachController(name, vendor, product);
    EXPECT_NE(j, nullptr) << SDL_GetError();
    opened_.push_back(j);
    DeviceChange();
    return j;
  }
  void Detach(SDL_Joystick* j) {
    const SDL_JoystickID id = SDL_JoystickInstanceID(j);
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
      if (SDL_JoystickGetDeviceInstanceID(i) == id) SDL_JoystickDetachVirtual(i);
    }
    DeviceChange();
  }
  static void DeviceChange() {
    g_WindowHooks.refreshJoysticks();
    g_WindowHooks.xinputRescan();
    g_WindowHooks.dinputRescan();
  }
  static void Frame() { g_InputHooks.updateGamepads(); }
  double Num(const char* name, std::initializer_list<value_test::Value> args) {
    return AsNumber(Call(name, args));
  }
  // The system events delivered since the last call: "type index" each.
  std::vector<std::string> SystemEvents() {
    Pass();
    std::vector<std::string> out;
    for (async_test::Delivered& e : delivered) {
      if (e.number == GAMEPAD_SYSTEM_EVENT)
        out.push_back(e.map["event_type"].text + " " + std::to_string(int(e.map["pad_index"].number)));
    }
    delivered.clear();
    return out;
  }

  std::vector<SDL_Joystick*> opened_;
  WindowHooks savedWindow_;
  InputHooks savedInput_;
  RunFrameHooks savedFrame_;
  JoystickQuery savedJoystick_;
  uint64_t savedMask_ = 0;
};

TEST_F(GamepadDeviceTest, AVirtualControllerIsDiscoveredReadAndLost) {
  EXPECT_EQ(Num("gamepad_is_supported", {}), 1);
  EXPECT_EQ(Num("gamepad_get_device_count", {}), 12);
  SDL_Joystick* pad = Attach(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 6, 15, 0);
  EXPECT_EQ(SystemEvents(), std::vector<std::string>{"gamepad discovered 0"});
  EXPECT_EQ(Num("gamepad_is_connected", {Number(0)}), 1);
  EXPECT_EQ(AsText(Call("gamepad_get_description", {Number(0)})), "Virtual Controller");

  // SDL's virtual controller maps button 0 to "a" and axis 1 to "lefty" (down-positive).
  SDL_JoystickSetVirtualButton(pad, 0, 1);
  SDL_JoystickSetVirtualAxis(pad, 1, 16384);
  Frame();
  EXPECT_EQ(Num("gamepad_button_check", {Number(0), Number(kFace1)}), 1);
  EXPECT_EQ(Num("gamepad_button_check_pressed", {Number(0), Number(kFace1)}), 1);
  EXPECT_NEAR(Num("gamepad_axis_value", {Number(0), Number(kAxisLeftY)}), 0.5, 1e-4);
  Frame();
  EXPECT_EQ(Num("gamepad_button_check_pressed", {Number(0), Number(kFace1)}), 0);
  EXPECT_EQ(Num("gamepad_button_check", {Number(0), Number(kFace1)}), 1);

  Detach(pad);
  Frame();
  EXPECT_EQ(SystemEvents(), std::vector<std::string>{"gamepad lost 0"});
  EXPECT_EQ(Num("gamepad_button_check", {Number(0), Number(kFace1)}), 0);
  EXPECT_EQ(Num("gamepad_axis_value", {Number(0), Number(kAxisLeftY)}), 0);
  EXPECT_EQ(AsText(Call("gamepad_get_description", {Number(0)})), "");
}

// The description names the controller's family by SDL's type of it, whatever the product
// calls itself; a pad of no known family keeps its own name.
TEST_F(GamepadDeviceTest, TheDescriptionNamesTheControllerFamily) {
  struct Case {
    const char* name;
    Uint16 vendor, product;
    const char* description;
  };
  const Case cases[] = {
      {"Some Pad", 0x045e, 0x028e, "Xbox 360 Controller"},
      {"Some Pad", 0x045e, 0x02ea, "Xbox One Controller"},
      {"Wireless Controller", 0x054c, 0x09cc, "PlayStation 4 Controller"},
      {"Pro", 0x057e, 0x2009, "Nintendo Switch Pro Controller"},
      {"1234 5", 0, 0, "1234 5"},
  };
  for (const Case& c : cases) {
    SDL_Joystick* pad = AttachProduct(c.name, c.vendor, c.product);
    EXPECT_EQ(AsText(Call("gamepad_get_description", {Number(0)})), c.description) << c.name;
    Detach(pad);
  }
}

TEST_F(GamepadDeviceTest, AnUnmappedJoystickTakesSlotFourWithItsRawLayout) {
  SDL_Joystick* stick = Attach(SDL_JOYSTICK_TYPE_UNKNOWN, 3, 5, 1);
  Frame();
  EXPECT_EQ(SystemEvents(), std::vector<std::string>{"gamepad discovered 4"});
  EXPECT_EQ(Num("gamepad_is_connected", {Number(0)}), 0) << "not a standard controller";
  EXPECT_EQ(Num("gamepad_button_count", {Number(4)}), 5);
  EXPECT_EQ(Num("gamepad_axis_count", {Number(4)}), 3);
  EXPECT_EQ(Num("gamepad_hat_count", {Number(4)}), 1);
  char guid[33];
  SDL_JoystickGetGUIDString(SDL_JoystickGetGUID(stick), guid, sizeof guid);
  EXPECT_EQ(AsText(Call("gamepad_get_guid", {Number(4)})), guid);
  EXPECT_EQ(AsText(Call("gamepad_get_mapping", {Number(4)})), "no mapping");

  SDL_JoystickSetVirtualButton(stick, 2, 1);
  SDL_JoystickSetVirtualAxis(stick, 0, -16384);
  SDL_JoystickSetVirtualHat(stick, 0, SDL_HAT_RIGHTUP);
  Frame();
  EXPECT_EQ(Num("gamepad_button_check", {Number(4), Number(2)}), 1);
  EXPECT_NEAR(Num("gamepad_axis_value", {Number(4), Number(0)}), -0.5, 1e-4);
  EXPECT_EQ(Num("gamepad_hat_value", {Number(4), Number(0)}), 3);

  // A mapping tried on the pad puts raw button 2 on face 1 and appends the unused raw inputs.
  Call("gamepad_test_mapping",
       {Number(4), String((std::string(guid) + ",Tried,a:b2,leftx:a0,platform:linux").c_str())});
  Frame();
  EXPECT_EQ(Num("gamepad_button_check", {Number(4), Number(kFace1)}), 1);
  EXPECT_NEAR(Num("gamepad_axis_value", {Number(4), Number(0x8011)}), -0.5, 1e-4);
  EXPECT_EQ(Num("gamepad_button_count", {Number(4)}), 17 + 4);
  EXPECT_EQ(Num("gamepad_axis_count", {Number(4)}), 4 + 2);

  Detach(stick);
  EXPECT_EQ(SystemEvents(), std::vector<std::string>{"gamepad lost 4"});
  EXPECT_EQ(Num("gamepad_button_count", {Number(4)}), 0);
}

TEST_F(GamepadDeviceTest, TheLegacyJoystickQueryReadsTheFirstJoystick) {
  SDL_Joystick* stick = Attach(SDL_JOYSTICK_TYPE_UNKNOWN, 2, 3, 0);
  SDL_JoystickSetVirtualAxis(stick, 0, 32767);
  SDL_JoystickSetVirtualButton(stick, 1, 1);
  Frame();
  JoystickPosition position{};
  ASSERT_TRUE(g_JoystickQuery.readPosition(0, &position));
  EXPECT_EQ(position.x, 65535u);
  EXPECT_EQ(position.y, 32768u);
  EXPECT_EQ(position.buttons, 2u);
  EXPECT_FALSE(g_JoystickQuery.readPosition(1, &position));
}

}  // namespace
