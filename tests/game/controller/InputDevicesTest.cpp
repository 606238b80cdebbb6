// The input-device object over injected keys and virtual pads: the sticks through their dead
// zones, the stick's directions, the A/B swap, shared keys and buttons, the controller family
// from a pad's description, when nothing is polled, the Shift check, and the single instance.
#include <algorithm>
#include <set>

#include "tests/game/controller/ControllerTestSupport.h"

namespace game_test {
namespace {

constexpr int32_t kObjGp = 89;
constexpr int32_t kObjSoundTest = 67;
constexpr int32_t kAxisLH = 0x8011, kAxisLV = 0x8012, kAxisRH = 0x8013;
constexpr int32_t kFaceA = 0x8001, kFaceB = 0x8002;
constexpr int32_t kKeyShift = 16;

struct Action {
  bool held, pressed, released;
  bool operator==(const Action&) const = default;
};
std::ostream& operator<<(std::ostream& out, const Action& a) {
  return out << "{held " << a.held << ", pressed " << a.pressed << ", released " << a.released << "}";
}

class Input : public ControllerRun {
 protected:
  void SetUp() override {
    ControllerRun::SetUp();
    if (run == nullptr) return;
    ASSERT_EQ(run->Instances(kObjGp).size(), 1u);
    ASSERT_EQ(run->Room(), 0) << "the start-up room polls whatever the mode";
    run->Frames(1);  // the room's first frame
  }
  CInstance* Gp() { return run->Instances(kObjGp).front(); }
  ksl::Value Field(const char* name) { return run->Variable(Gp(), name); }
  void SetField(const char* name, const ksl::Value& value) { Set(Gp(), name, value); }
  Action Of(int32_t action) {
    const ksl::Value row = ArrayAt(Field("inputs"), action);
    return {ArrayAt(row, 0).Truth(), ArrayAt(row, 1).Truth(), ArrayAt(row, 2).Truth()};
  }
  // The actions held now.
  std::set<int32_t> Held() {
    std::set<int32_t> held;
    for (int32_t i = 0; i < 18; ++i) {
      if (Of(i).held) held.insert(i);
    }
    return held;
  }
  void Sticks(double lh, double lv, double rh = 0) {
    run->PadAxis(0, kAxisLH, lh);
    run->PadAxis(0, kAxisLV, lv);
    run->PadAxis(0, kAxisRH, rh);
    run->Frames(1);
  }
};

TEST_F(Input, SticksPassTheirDeadZones) {
  struct Case {
    bool menu;
    double lh, lv, rh;
    double wantLh, wantLv, wantRh;
  };
  const Case cases[] = {
      {true, 0.75, 0, 0, 0.5, 0, 0},      // menu dead zone 0.5: rescaled from its edge
      {true, -1, 0, 0, -1, 0, 0},         // a full push reads 1
      {true, 0.4, 0, 0, 0, 0, 0},         // inside the dead zone
      {true, 0.75, -1, 0, 0, -1, 0},      // the dominant axis alone
      {false, 0.15, 0, 0, 0, 0, 0},       // outside a menu the mean (0.075) is below 0.1
      {false, 0.15, 0.15, 0, 0.15, 0.15, 0},  // both axes count, unscaled
      {false, 0, 0, 0.25, 0, 0, 0.25},    // the right stick by its own mean
      {true, 0, 0, -1, 0, 0, -1},         // unscaled in a menu, a mean of 0.5 just reaching it
  };
  for (const Case& c : cases) {
    SetField("analog_in_menu", c.menu);
    Sticks(c.lh, c.lv, c.rh);
    EXPECT_NEAR(Field("analog_lh").Real(), c.wantLh, 1e-4) << c.menu << " " << c.lh << " " << c.lv;
    EXPECT_NEAR(Field("analog_lv").Real(), c.wantLv, 1e-4) << c.menu << " " << c.lh << " " << c.lv;
    EXPECT_NEAR(Field("analog_rh").Real(), c.wantRh, 1e-4) << c.menu << " " << c.rh;
  }
  // The directions of the mirrored sticks: the right stick pushed right gives 180, the left one
  // pushed up 90.
  SetField("analog_in_menu", false);
  Sticks(0, -1, 1);
  EXPECT_NEAR(Field("analog_angle_r").Real(), 180, 1e-3);
  EXPECT_NEAR(Field("analog_angle_l").Real(), 90, 1e-3);
}

TEST_F(Input, TheLeftStickPressesHoldsAndReleasesItsDirection) {
  Sticks(0, -1);
  EXPECT_EQ(Of(0), (Action{true, true, false}));
  EXPECT_EQ(Field("keyboard_active").Truth(), false);
  Sticks(0, -1);
  EXPECT_EQ(Of(0), (Action{true, false, false})) << "held since the previous step";
  Sticks(0, 0);
  EXPECT_EQ(Of(0), (Action{false, false, true}));
  EXPECT_EQ(Of(1), (Action{false, false, true})) << "back from up releases down too";
  Sticks(0, 0);
  EXPECT_EQ(Of(0), (Action{false, false, false}));
}

TEST_F(Input, SwapAbExchangesTheButtonsOfActionsFourAndFiveOnly) {
  struct Case {
    bool swap;
    int32_t button;
    std::set<int32_t> held;
  };
  const Case cases[] = {
      {false, kFaceA, {4, 6}}, {false, kFaceB, {5, 7}}, {true, kFaceA, {5, 6}}, {true, kFaceB, {4, 7}}};
  for (const Case& c : cases) {
    SetField("swap_ab", c.swap);
    run->PadButton(0, c.button, true);
    run->Frames(1);
    EXPECT_EQ(Held(), c.held) << "swap " << c.swap << " button " << c.button;
    run->PadButton(0, c.button, false);
    run->Frames(1);
  }
  // The keys are never exchanged: Z sets actions 4 and 6 with the swap on.
  run->KeyPress('Z');
  run->Frames(1);
  EXPECT_EQ(Held(), (std::set<int32_t>{4, 6}));
  EXPECT_EQ(Of(4), (Action{true, true, false}));
  EXPECT_EQ(Of(6), (Action{true, true, false}));
  EXPECT_EQ(Field("keyboard_active").Truth(), true) << "a held key shows the keyboard's prompts";
  run->KeyRelease('Z');
  run->Frames(1);
  EXPECT_EQ(Of(4), (Action{false, false, true}));
}

TEST_F(Input, AKeyLetGoWhileAButtonHoldsTheActionReleasesNothing) {
  run->PadButton(0, kFaceA, true);
  run->KeyPress('Z');
  run->Frames(1);
  EXPECT_EQ(Of(4), (Action{true, true, false}));
  EXPECT_EQ(Field("keyboard_active").Truth(), true) << "keys come after the buttons";
  run->KeyRelease('Z');
  run->Frames(1);
  EXPECT_EQ(Of(4), (Action{true, false, false}));
  run->PadButton(0, kFaceA, false);
  run->Frames(1);
  EXPECT_EQ(Of(4), (Action{false, false, true}));
  EXPECT_EQ(Field("keyboard_active").Truth(), false) << "a button let go shows the pad's prompts";
}

// Pads of four descriptions, polled one after the other: the family is the first word found in
// the description's letters, so "x360" never matches; a description without letters hides the
// pad entirely.
TEST_F(Input, TheControllerFamilyComesFromTheDescriptionsLetters) {
  run->PadConnect(0, "Wireless Controller", 0x054c, 0x09cc);  // PlayStation 4
  run->PadConnect(1, "Some Pad", 0x045e, 0x028e);             // Xbox 360
  run->PadConnect(2, "Sony x360", 0, 0);
  run->PadConnect(3, "1234 5", 0, 0);
  struct Case {
    int32_t pad;
    int32_t family;
  };
  const Case cases[] = {{0, 3}, {1, 1}, {2, 3}, {3, 3}};
  for (const Case& c : cases) {
    SetField("current_controller", c.pad);
    run->PadButton(c.pad, kFaceA, true);
    run->PadAxis(c.pad, kAxisLH, -1);
    run->Frames(1);
    EXPECT_EQ(Field("gp_platform").Real(), c.family) << "pad " << c.pad;
    EXPECT_EQ(Held(), c.pad == 3 ? std::set<int32_t>{} : (std::set<int32_t>{2, 4, 6})) << "pad " << c.pad;
    run->PadButton(c.pad, kFaceA, false);
    run->PadAxis(c.pad, kAxisLH, 0);
    run->Frames(2);
  }
}

TEST_F(Input, NothingIsPolledOutsideTheStartRoomUnlessGamepadModeOrTheSoundTest) {
  run->KeyPress('Z');
  run->Frames(1);
  ASSERT_EQ(Of(4), (Action{true, true, false}));
  run->SetGlobal("g_gamepad_mode_enabled", false);
  run->EnterRoom(1);
  run->KeyRelease('Z');
  run->Frames(2);
  EXPECT_EQ(Of(4), (Action{true, true, false})) << "the last polled step's values stay";

  CInstance* soundTest = Make(kObjSoundTest);
  ASSERT_NE(soundTest, nullptr);
  run->Frames(1);
  EXPECT_EQ(Of(4), (Action{false, false, false})) << "the sound test polls";
  CallBuiltin("instance_destroy", {soundTest->id});

  run->KeyPress('Z');
  run->Frames(1);
  EXPECT_EQ(Of(4), (Action{false, false, false}));
  run->SetGlobal("g_gamepad_mode_enabled", true);
  run->Frames(1);
  EXPECT_EQ(Of(4), (Action{true, false, false})) << "gamepad mode polls";
}

TEST_F(Input, ShiftWithDebuggingHoldsBackKeyboardPromptsUntilTheNextEndStep) {
  for (bool debugging : {false, true}) {
    run->SetGlobal("g_debug_enabled", debugging);
    run->KeyPress(kKeyShift);
    run->Frames(1);
    EXPECT_EQ(Field("keyboard_active_check").Truth(), !debugging) << debugging;
    run->KeyRelease(kKeyShift);
    run->Frames(1);
    EXPECT_EQ(Field("keyboard_active_check").Truth(), true) << debugging;
  }
}

TEST_F(Input, TheGamepadModeLatchLastsUntilAPolledEndStep) {
  SetField("gp_mode_toggled", true);
  run->SetGlobal("g_gamepad_mode_enabled", false);
  run->EnterRoom(1);
  run->Frames(1);
  EXPECT_EQ(Field("gp_mode_toggled").Truth(), true);
  run->SetGlobal("g_gamepad_mode_enabled", true);
  run->Frames(1);
  EXPECT_EQ(Field("gp_mode_toggled").Truth(), false);
}

TEST_F(Input, ASecondInputObjectDestroysItselfAndTheFirstKeepsItsState) {
  CInstance* first = Gp();
  SetField("swap_ab", true);
  run->KeyPress('Z');
  run->Frames(1);
  const size_t announced = std::count(run->DebugMessages().begin(), run->DebugMessages().end(), "OBJ_GP IS CREATED");
  Make(kObjGp);
  EXPECT_EQ(std::count(run->DebugMessages().begin(), run->DebugMessages().end(), "OBJ_GP IS CREATED"), announced + 1);
  ASSERT_EQ(run->Instances(kObjGp).size(), 1u);
  EXPECT_EQ(Gp(), first);
  EXPECT_EQ(Field("swap_ab").Truth(), true);
  EXPECT_EQ(Of(4), (Action{true, true, false}));
}

// As the Create leaves it on this system: no console family, Xbox prompts, the option's swap.
TEST_F(Input, TheCreateBindsEveryActionToItsKeyAndButton) {
  const double keys[18] = {38, 40, 37, 39, 90, 88, 90, 88, 67, 86, 65, 83, 8, 13, 0, 0, 81, 87};
  const double buttons[18] = {32781, 32782, 32783, 32784, 32769, 32770, 32769, 32770, 32771,
                              32772, 32773, 32774, 32777, 32778, 32779, 32780, 32775, 32776};
  for (int32_t i = 0; i < 18; ++i) {
    EXPECT_EQ(ArrayAt(Field("eCont_kb"), i).Real(), keys[i]) << i;
    EXPECT_EQ(ArrayAt(Field("eCont_gp"), i).Real(), buttons[i]) << i;
  }
  EXPECT_EQ(Field("_platform").Real(), 0);
  EXPECT_EQ(Field("gp_platform").Real(), 1);
  EXPECT_EQ(Field("swap_ab").Truth(), run->Global("gp_ab_override").Truth());
  EXPECT_EQ(ArrayAt(Field("gp_platform_string"), 2).Text(), std::string("x360"));
  EXPECT_EQ(ArrayAt(Field("gp_platform_val"), 6).Real(), 3);
}

}  // namespace
}  // namespace game_test
