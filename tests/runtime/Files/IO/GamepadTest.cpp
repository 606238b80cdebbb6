// The gamepad model and the controller mappings: the mapping text parsed and written back, the
// lookup by GUID and platform, the override order, the mapped values, the dead zone and the
// threshold, the encoded codes, and the built-ins' answers and messages for pads in slots.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "runtime/Files/Function/GamepadBuiltins.h"
#include "runtime/Files/IO/AsyncTestSupport.h"
#include "runtime/Files/IO/Gamepad.h"

namespace {

using value_test::Number;
using value_test::String;

// Pushes hand-made readings and mapping text into the gamepad layer with no device behind it, then
// reads the results from the pad objects or through the named built-ins. A mapping from
// GamepadMapping_Parse belongs to the test that asked for it, while GamepadMapping_ParseList adds
// its rows to a list shared by the process, which lookups and SetGUID search. Tests that need pads
// in slots build them first with Slots, and TearDown shuts them down. Events posted by a pad reach
// the test after Pass.
const char* const kFullRow =
    "03000000300f00000a01000000000000,3 In 1 Conversion Box,a:b2,b:b1,back:b9,dpdown:h0.4,"
    "dpleft:h0.8,dpright:h0.2,dpup:h0.1,leftshoulder:b6,leftstick:b10,lefttrigger:b4,leftx:a0,"
    "lefty:a1,rightshoulder:b7,rightstick:b11,righttrigger:b5,rightx:a3,righty:a2,start:b8,x:b3,"
    "y:b0,platform:Windows,";
const char* const kAxesRow =
    "03000000fa2d00000100000000000000,3dRudder Foot Motion Controller,leftx:a0,lefty:a1,"
    "rightx:a5,righty:a2,platform:Windows,";

std::string TextOf(const CGamepadMapping& m) { return m.ToString().data(); }

class GamepadTest : public async_test::AsyncTest {
 protected:
  void SetUp() override {
    AsyncTest::SetUp();
    GamepadFunctions_Register();
  }
  void TearDown() override {
    Gamepad_Shutdown();
    AsyncTest::TearDown();
  }
  // Slots 0..3 standard pads and the joystick pool in slots 4..11, without devices.
  CGamepad* Slots() {
    Gamepad_Init(GAMEPAD_JOYSTICK_SLOTS);
    return Gamepad_Slot(0);
  }
  double Num(const char* name, std::initializer_list<value_test::Value> args) {
    return AsNumber(Call(name, args));
  }
};

// The writer follows the entry index, not the order of the source row, so back moves from third
// place to last. The third row shows what the text drops: the sign and the tilde of the source
// axis are not written, so +leftx:-a3~ comes back as +leftx:a3 and its flags have to be checked on
// the parsed entry.
TEST_F(GamepadTest, TheSampleRowsParseAndWriteBackInIndexOrder) {
  struct Case {
    const char* row;
    const char* text;
  };
  const Case cases[] = {
      {kFullRow,
       "03000000300f00000a01000000000000,3 In 1 Conversion Box,platform:Windows,a:b2,b:b1,x:b3,"
       "y:b0,leftshoulder:b6,rightshoulder:b7,lefttrigger:b4,righttrigger:b5,start:b8,"
       "leftstick:b10,rightstick:b11,dpup:h0.1,dpdown:h0.4,dpleft:h0.8,dpright:h0.2,leftx:a0,"
       "lefty:a1,rightx:a3,righty:a2,back:b9,"},
      {kAxesRow,
       "03000000fa2d00000100000000000000,3dRudder Foot Motion Controller,platform:Windows,"
       "leftx:a0,lefty:a1,rightx:a5,righty:a2,"},
      {"0300abcd,Signs,+leftx:-a3~,lefty:+a1,platform:linux",
       "0300abcd,Signs,platform:linux,+leftx:a3,lefty:a1,"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    CGamepadMapping* m = GamepadMapping_Parse(c.row);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(TextOf(*m), c.text);
    delete m;
  }
  CGamepadMapping* signs = GamepadMapping_Parse("0300abcd,Signs,+leftx:-a3~,platform:linux");
  ASSERT_NE(signs, nullptr);
  EXPECT_EQ(signs->platform, GAMEPAD_PLATFORM_LINUX);
  // Entry 17 is +leftx: the whole leftx has 16, and lefty starts at 19, so each half of an axis
  // has an entry of its own. The '-' before a3 and the '~' after it become the two flags; the '+'
  // on the target shows in the index, not in the flags.
  EXPECT_EQ(signs->entries[17].flags, GAMEPAD_ENTRY_NEGATIVE | GAMEPAD_ENTRY_INVERTED);
  delete signs;
}

TEST_F(GamepadTest, BadRowsAndValuesSayWhatCouldNotBeParsed) {
  EXPECT_EQ(GamepadMapping_Parse("onlyguid,name"), nullptr);
  // Three lines, one usable: the comment and the broken line are not counted, so the result is 1.
  // The message for the broken line comes without the \r, and the unreadable q5 costs the third
  // row just that entry.
  const char list[] = "# comment\nbroken line\r\n0300beef,Pad,a:q5,b:b1,platform:linux\n";
  EXPECT_EQ(GamepadMapping_ParseList(list, int32_t(std::strlen(list))), 1);
  EXPECT_TRUE(debug.Has("Unable to parse mapping string - broken line\n"));
  EXPECT_TRUE(debug.Has("Unable to parse gamepad mapping value - q5\n"));
  CGamepadMapping* m = GamepadMapping_Find("0300BEEF");
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->entries[0].kind, GAMEPAD_ENTRY_NONE);
  EXPECT_EQ(m->entries[1].kind, GAMEPAD_ENTRY_BUTTON);
  Call("gamepad_add_hardware_mapping_from_string", {String("nocomma")});
  EXPECT_TRUE(debug.Has("Unable to parse mapping string - nocomma\n"));
}

TEST_F(GamepadTest, LookupsFindThisPlatformsRowsAndTheNewestWins) {
  const char list[] =
      "00000000000000000000000000000001,Windows Pad,a:b0,platform:Windows,\n"
      "00000000000000000000000000000002,Linux Pad,a:b0,platform:linux,\n";
  GamepadMapping_ParseList(list, int32_t(std::strlen(list)));
  EXPECT_EQ(GamepadMapping_Find("00000000000000000000000000000001"), nullptr);
  ASSERT_NE(GamepadMapping_Find("00000000000000000000000000000002"), nullptr);
  // A later row (as from "gamecontrollerdb.txt" after the built-in list) overrides.
  const char file[] = "00000000000000000000000000000002,File Pad,a:b3,platform:Linux,\n";
  GamepadMapping_ParseList(file, int32_t(std::strlen(file)));
  CGamepadMapping* found = GamepadMapping_Find("00000000000000000000000000000002");
  ASSERT_NE(found, nullptr);
  EXPECT_STREQ(found->name, "File Pad");
  EXPECT_EQ(found->entries[0].index, 3);
  const std::string all = AsText(Call("gamepad_get_hardware_mappings"));
  // A row starts with its GUID and a comma, so a name right after the first comma belongs to the
  // first row: 32 digits, the comma at 32, the name at 33.
  EXPECT_EQ(all.find("File Pad"), all.find(',') + 1) << all;  // newest first
  EXPECT_NE(all.find("Windows Pad"), std::string::npos);

  CGamepad pad(16, 4, 0);
  const uint8_t unknown[16] = {0xab};
  pad.SetGUID(unknown);
  EXPECT_STREQ(pad.guid, "ab000000000000000000000000000000");
  EXPECT_TRUE(debug.Has("No gamepad mapping found for GUID ab000000000000000000000000000000\n"));
  // The 16 bytes become 32 hex digits in byte order, so a last byte of 2 gives the GUID ending in
  // 02. SetGUID does the lookup itself and leaves the pad pointing at the listed mapping, not at a
  // copy.
  const uint8_t known[16] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2};
  pad.SetGUID(known);
  EXPECT_EQ(pad.mapping, found);
  pad.RemoveMapping();  // a listed mapping stays in the list
  EXPECT_EQ(GamepadMapping_Find("00000000000000000000000000000002"), found);
  GamepadMapping_FreeAll();
}

TEST_F(GamepadTest, MappedValuesCoverAxesHalvesButtonsAndHats) {
  // Here leftx has two halves and no entry of its own, so asking for the whole axis has to fall
  // back on a half. The mapping is not in the shared list, hence the delete at the end.
  CGamepadMapping* m = GamepadMapping_Parse(
      "g,Map,a:b1,dpup:h0.1,dpright:h0.2,+leftx:a0,-leftx:a1,lefty:a2~,righttrigger:a3,"
      "lefttrigger:+a4,platform:linux");
  ASSERT_NE(m, nullptr);
  const float axes[5] = {0.5f, -0.5f, 0.25f, -1.0f, -0.5f};
  const float buttons[2] = {0.0f, 1.0f};
  const int32_t hats[1] = {3};  // up and right: a hat at 45 degrees
  struct Case {
    int32_t input;
    float expected;
  };
  const Case cases[] = {
      {0, 1.0f},     // a: button 1
      {12, 1.0f},    // dpup: hat bit 1
      {15, 1.0f},    // dpright: hat bit 2
      {13, 0.0f},    // dpdown: unmapped
      {16, 0.75f},   // leftx from its '+' half, a plain axis entry: (0.5 + 1) / 2
      {19, -0.25f},  // lefty: inverted plain axis, -1 + 2 * (−0.25 + 1) / 2
      {7, 0.0f},     // righttrigger: (−1 + 1) / 2
      {6, 0.0f},     // lefttrigger '+' entry on a negative axis yields nothing
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(kGamepadMappingInputNames[c.input]);
    EXPECT_FLOAT_EQ(getMappedPadValueForMappingInput(m, c.input, axes, 5, buttons, 2, hats, 1),
                    c.expected);
  }
  // Applied to a joystick reading: the standard layout, then the raw inputs no entry uses.
  CGamepad pad(128, 40, 0);
  pad.mapping = m;
  const float rawButtons[3] = {1.0f, 1.0f, 1.0f};
  pad.ApplyRawReading(rawButtons, 3, axes, 5, hats, 1);
  EXPECT_EQ(pad.buttonCount, 17 + 2);  // buttons 0 and 2 are used by no entry
  // All five raw axes are named by some entry, a3 and a4 by the triggers, so none is appended to
  // the four standard ones.
  EXPECT_EQ(pad.axisCount, 4);
  EXPECT_EQ(pad.hatCount, 1);
  EXPECT_FLOAT_EQ(pad.buttons[0], 1.0f);
  EXPECT_FLOAT_EQ(pad.buttons[12], 1.0f);
  EXPECT_EQ(pad.HatValue(0), 3);
  delete m;
  pad.mapping = nullptr;
}

TEST_F(GamepadTest, DeadZoneThresholdAndEncodedCodes) {
  CGamepad* pad = Slots();
  pad->SetConnected(true);
  const float axes[4] = {0.2f, 0.625f, -0.625f, 0.0f};
  float buttons[16] = {};
  pad->Update(buttons, axes);
  pad->axisDeadZone = 0.25f;
  EXPECT_FLOAT_EQ(pad->AxisValue(0), 0.0f);
  // What is left beyond the dead zone is stretched back to the full range: (0.625 - 0.25) / (1 -
  // 0.25) = 0.5. Axis 0 at 0.2 lies inside the zone and reads 0.
  EXPECT_FLOAT_EQ(pad->AxisValue(1), 0.5f);
  EXPECT_FLOAT_EQ(pad->AxisValue(1 | 0x8000), -0.5f);  // negated
  EXPECT_FLOAT_EQ(pad->AxisValue(-1), 0.0f);
  // An axis read as a button, and its negative half.
  EXPECT_TRUE(pad->ButtonDown(1 | 0x1000));
  EXPECT_FALSE(pad->ButtonDown(2 | 0x1000));
  EXPECT_TRUE(pad->ButtonDown(2 | 0x1000 | 0x2000));
  // With 0x4000 added the value is the unscaled 0.625, not the 0.5 that the dead zone would give.
  EXPECT_FLOAT_EQ(pad->ButtonValue(2 | 0x1000 | 0x2000 | 0x4000), 0.625f);
  EXPECT_FALSE(pad->ButtonDown(-1));
  // A trigger (analogue button 11) crossing the threshold upward is pressed in that frame only.
  struct Step {
    float trigger;
    bool down, pressed, released;
  };
  // The order matters, because pressed and released compare a reading with that of the previous
  // Update. With the threshold at 0.5, 0.6 after 0.4 is a press, 0.9 after 0.6 is merely held, and
  // 0.1 after 0.9 is a release.
  const Step steps[] = {{0.4f, false, false, false},
                        {0.6f, true, true, false},
                        {0.9f, true, false, false},
                        {0.1f, false, false, true}};
  for (const Step& s : steps) {
    SCOPED_TRACE(s.trigger);
    buttons[11] = s.trigger;
    pad->Update(buttons, axes);
    const int32_t code = Gamepad_TranslateButton(0, 0x8008);
    EXPECT_EQ(pad->ButtonDown(code), s.down);
    EXPECT_EQ(pad->ButtonPressed(code), s.pressed);
    EXPECT_EQ(pad->ButtonReleased(code), s.released);
  }
  // A button read as an axis.
  EXPECT_FLOAT_EQ(pad->AxisValue(11 | 0x1000), 0.1f);
}

TEST_F(GamepadTest, StandardCodesTranslatePerSlot) {
  Slots();
  struct Case {
    int32_t slot, code, button, axis;
  };
  // Each code goes through both translators. In standard slot 0 a code of the other kind gives 0,
  // so 0x8001 is button 12 but axis 0; in joystick slot 4 it comes back unchanged. The vertical
  // axes of slot 0 carry 0x8000, which makes AxisValue negate them, while slot 4 gets the plain
  // index 1. A plain index such as 7 passes through.
  const Case cases[] = {
      {0, 0x8001, 12, 0},      {0, 0x8009, 5, 0},       {0, 0x8010, 3, 0},
      {0, 0x8012, 0, 0x8001},  {0, 0x8014, 0, 0x8003},  {0, 0x8015, 0, 0},
      {0, 7, 7, 7},            {4, 0x8001, 0, 0x8001},  {4, 0x8012, 0x8012, 1},
      {4, 0x8015, 0x8015, 0x8015},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.slot << " " << std::hex << c.code);
    EXPECT_EQ(Gamepad_TranslateButton(c.slot, c.code), c.button);
    EXPECT_EQ(Gamepad_TranslateAxis(c.slot, c.code), c.axis);
  }
}

TEST_F(GamepadTest, ConnectionPostsSystemEventsAndLosingZeroesTheValues) {
  CGamepad* pad = Slots();
  pad->SetConnected(true);
  // Index 12 is what 0x8001 stands for in a standard slot. Axis 1 is negated on the way out, so
  // -0.5 here is read as 0.5.
  const float buttons[16] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1};
  const float axes[4] = {0, -0.5f, 0, 0};
  pad->Update(buttons, axes);
  EXPECT_EQ(Num("gamepad_button_check", {Number(0), Number(0x8001)}), 1);
  EXPECT_FLOAT_EQ(Num("gamepad_axis_value", {Number(0), Number(0x8012)}), 0.5f);  // down-positive
  pad->SetConnected(false);
  EXPECT_EQ(Num("gamepad_button_check", {Number(0), Number(0x8001)}), 0);
  EXPECT_EQ(Num("gamepad_axis_value", {Number(0), Number(0x8012)}), 0);
  EXPECT_EQ(Num("gamepad_button_count", {Number(0)}), 0);
  pad->SetConnected(true);
  Gamepad_PostDiscovered();
  Pass();
  // The three SetConnected calls give discovered, lost and discovered; Gamepad_PostDiscovered then
  // announces the one connected pad again, which makes four.
  ASSERT_EQ(delivered.size(), 4u);
  const char* types[] = {"gamepad discovered", "gamepad lost", "gamepad discovered",
                         "gamepad discovered"};
  for (size_t i = 0; i < delivered.size(); ++i) {
    EXPECT_EQ(delivered[i].number, GAMEPAD_SYSTEM_EVENT);
    EXPECT_EQ(delivered[i].map["event_type"].text, types[i]);
    EXPECT_EQ(delivered[i].map["pad_index"].number, 0);
  }
}

TEST_F(GamepadTest, BuiltinsAnswerDefaultsRangesAndMessages) {
  Slots();
  EXPECT_EQ(Num("gamepad_get_device_count", {}), 12);
  EXPECT_EQ(AsText(Call("gamepad_get_guid", {Number(0)})), "none");
  EXPECT_EQ(AsText(Call("gamepad_get_mapping", {Number(0)})), "no mapping");
  EXPECT_EQ(AsText(Call("gamepad_get_guid", {Number(12)})), "device index out of range");
  // An index past either end is answered with a text in place of a GUID or mapping, while
  // gamepad_is_connected simply says 0.
  EXPECT_EQ(AsText(Call("gamepad_get_mapping", {Number(-1)})), "device index out of range");
  EXPECT_EQ(Num("gamepad_is_connected", {Number(12)}), 0);
  EXPECT_EQ(Num("gamepad_get_button_threshold", {Number(0)}), 0.5);

  Call("gamepad_set_button_threshold", {Number(0), Number(1.5)});
  EXPECT_EQ(errors.Last(), "Button threshold is outside the accepted range");
  Call("gamepad_set_axis_deadzone", {Number(0), Number(-0.1)});
  EXPECT_EQ(errors.Last(), "Axis dead zone is outside the accepted range");
  EXPECT_EQ(Num("gamepad_get_button_threshold", {Number(0)}), 0.5);
  Call("gamepad_set_axis_deadzone", {Number(0), Number(0.25)});
  EXPECT_EQ(Num("gamepad_get_axis_deadzone", {Number(0)}), 0.25);

  // Unlike the two settings above, motor strengths are clamped to 0..1 and not refused: 2 becomes
  // 1 and -1 becomes 0.
  Call("gamepad_set_vibration", {Number(0), Number(2), Number(-1)});
  EXPECT_EQ(Gamepad_Slot(0)->vibrationLeft, 1.0f);
  EXPECT_EQ(Gamepad_Slot(0)->vibrationRight, 0.0f);

  EXPECT_EQ(Num("gamepad_set_option", {Number(0), String("Light"), Number(1)}), 0);
  EXPECT_TRUE(debug.Has("Failed to set option 'Light' for gamepad 0.\n"));
  EXPECT_EQ(KindOf(Call("gamepad_get_option", {Number(0), String("Light")})), KIND_UNDEFINED);
  EXPECT_TRUE(debug.Has("Could not get option 'Light' for gamepad 0.\n"));
  // No controller subsystem in this test: the warning, once.
  Call("gamepad_button_check", {Number(0), Number(0x8001)});
  Call("gamepad_axis_value", {Number(0), Number(0x8011)});
  // Counts over all lines of the test, so the built-ins called earlier are included: however many
  // calls find no controller subsystem, one line is written.
  int warnings = 0;
  for (const std::string& line : debug.lines)
    warnings += line.find("not found. Gamepad support disabled") != std::string::npos;
  EXPECT_EQ(warnings, 1);

  // A mapping tried on a joystick slot, then removed.
  Call("gamepad_test_mapping", {Number(4), String(kAxesRow)});
  EXPECT_EQ(AsText(Call("gamepad_get_mapping", {Number(4)})),
            "03000000fa2d00000100000000000000,3dRudder Foot Motion Controller,platform:Windows,"
            "leftx:a0,lefty:a1,rightx:a5,righty:a2,");
  Call("gamepad_remove_mapping", {Number(4)});
  EXPECT_EQ(AsText(Call("gamepad_get_mapping", {Number(4)})), "no mapping");
}

}  // namespace
