// The pause menu on the map and in the town: where its pages' buttons stand for the screen it
// opens over, how a page change and the close fold the panel (frames, midpoint, backdrop), the
// back and arrow flow, the mute and A/B-swap action, and what the close leaves behind.
#include <algorithm>
#include <string>
#include <vector>

#include "game/menus/PauseMenu.h"
#include "tests/game/menus/ScreenTestSupport.h"

namespace screen_test {
namespace {

constexpr int32_t kObjDialog = 46, kObjSoundTest = 67, kObjCogOverlay = 72, kSprBlock = 25;
constexpr int32_t kActionMute = 12;
// The whole panel's offset, that centres its face on the view.
constexpr double kOffsetX = pause_menu::kPanelOffsetX, kOffsetY = pause_menu::kPanelOffsetY;

bool g_MutePressed = false;
RValue* MutePressed(KVObjectBase*, KVObjectBase*, RValue* result, int32_t argc, RValue** args) {
  const bool mute = g_MutePressed && argc > 0 && Value(args[0]).Int() == kActionMute;
  return ksl::Return(result, Value(mute));
}

class PauseMenu : public ScreenRun {
 protected:
  void SetUp() override {
    ScreenRun::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    run->LogInsteadOf<"bgm_suppress">();
    run->LogInsteadOf<"menu_goto">();  // the page the close asks the main menu for
    g_MutePressed = false;
    run->OverrideScript("ksl_Script_input_pressed", MutePressed);
  }
  // A campaign on a quest's later floor, the tutorial beaten: the main page offers the town.
  void Campaign() {
    run->SetGlobal("g_current_quest", 2);
    run->SetGlobal("g_challenge_mode", false);
    run->SetGlobal("g_fight_simulator", false);
    run->SetGlobal("g_tutorial_beaten", true);
  }
  Value Open() {
    run->SetGlobal("g_paused", true);
    const Value menu = Make(kObjIngameMenu);
    return menu;
  }
  double Num(const Value& i, const char* f) const { return Get(i, f).Real(); }
  // The y of a button of the type below the menu's item column's top.
  double Row(const Value& menu, double type) const { return Y(Button(type)) - Num(menu, "pause_y"); }
  bool Shown(double type) const {
    const Value b = Button(type);
    return b != Value(-1) && Get(b, "visible").Truth();
  }
  void Request(int32_t page) {
    run->SetGlobal("g_menu_previous", run->Global("g_menu_current"));
    run->SetGlobal("g_menu_next", page);
    for (CInstance* m : run->Instances(kObjIngameMenu)) Set(Value(m->id), "anim_counter", -8);
  }
  // The backdrop's alpha in the last frame drawn; -1 when none was drawn.
  double Backdrop() const {
    double a = -1;
    for (const auto& d : run->DrawsOfFrame(run->FrameCount())) {
      if (d.record.sprite == kSprBlock && d.record.xScale == 30) a = d.record.alpha;
    }
    return a;
  }
};

TEST_F(PauseMenu, TheMainPageRowsFollowTheScreenItOpensOver) {
  EnterMap();
  Campaign();
  const Value menu = Open();
  EXPECT_EQ(Num(menu, "pause_y") - ViewY(), 65 + kOffsetY);
  EXPECT_EQ(Row(menu, 141), 8);
  EXPECT_EQ(Row(menu, 166), 33);
  EXPECT_EQ(Row(menu, 107), 59);
  // Saving is allowed on this floor: quit says it saves.
  EXPECT_EQ(std::string(Get(Button(107), "text").Text()), std::string(Call("gtxt", {5519}).Text()));
  CallBuiltin("instance_destroy", {menu});

  // A conversation about to take the hero elsewhere removes the return without the town's layout.
  const Value talk = Make(kObjDialog);
  Set(talk, "type", 62);
  const Value talking = Open();
  EXPECT_EQ(Button(141), Value(-1));
  EXPECT_EQ(Row(talking, 166), 21);
  EXPECT_EQ(Row(talking, 107), 47);
  CallBuiltin("instance_destroy", {talking});
  CallBuiltin("instance_destroy", {talk});

  // In the tutorial run the first row ends the tutorial; the page list itself keeps its entry.
  run->SetGlobal("g_tutorial_beaten", false);
  const Value tutorial = Open();
  EXPECT_EQ(Button(141), Value(-1));
  EXPECT_EQ(Row(tutorial, 153), 8);
  EXPECT_EQ(CallBuiltin("array_get", {CallBuiltin("array_get", {run->Global("g_menu_buttons"), 203}), 0}).Real(), 141);
  CallBuiltin("instance_destroy", {tutorial});
}

TEST_F(PauseMenu, InTheTownOnlyOptionsAndQuitOnTheLowerRows) {
  run->EnterRoom(kRoomTown);
  Campaign();
  const Value menu = Open();
  EXPECT_EQ(Num(menu, "pause_y"), 65 + kOffsetY);
  EXPECT_EQ(Button(141), Value(-1));
  EXPECT_EQ(Row(menu, 166), 23);
  EXPECT_EQ(Row(menu, 107), 46);
  // Right edges of the bottom buttons at 370, of the options rows and the next arrow at 364 (the
  // panel's offset aside).
  for (double type : {106.0, 167.0}) EXPECT_EQ(X(Button(type)) + Num(Button(type), "sprite_width"), 370 + kOffsetX) << type;
  EXPECT_EQ(std::string(Get(Button(167), "text").Text()), std::string(Call("gtxt", {109}).Text()));
}

TEST_F(PauseMenu, APageChangeFoldsOverSeventeenFramesAndShowsOnlyTheLastTarget) {
  run->EnterRoom(kRoomTown);
  Campaign();
  const Value menu = Open();
  int32_t opening = 0;
  while (Num(menu, "anim_counter") < 10 && opening < 20) {
    run->Frames(1);
    ++opening;
    if (opening == 1) { EXPECT_NEAR(Backdrop(), 0, 1e-6) << "the backdrop fades in from nothing"; }
  }
  EXPECT_EQ(opening, 10) << "nine opening frames, then the panel at rest";
  EXPECT_NEAR(Backdrop(), 0.8, 1e-6);
  EXPECT_TRUE(Shown(166));
  EXPECT_TRUE(Get(Button(166), "active").Truth());

  // A change to the town question, replaced before its midpoint by the options: the question
  // never shows.
  Request(206);
  run->Frames(3);
  Request(211);
  bool questionShown = false;
  int32_t frames = 0;
  while (Num(menu, "anim_counter") < 10 && frames < 30) {
    run->Frames(1);
    ++frames;
    questionShown |= Shown(142) || Shown(143);
    if (frames == 8) {
      EXPECT_EQ(run->Global("g_menu_current").Real(), 211) << "the new page at the midpoint";
    }
    if (frames < 17) { EXPECT_NEAR(Backdrop(), 0.8, 1e-6); }
  }
  EXPECT_EQ(frames, 18) << "seventeen frames of the change, then at rest";
  EXPECT_FALSE(questionShown);
  for (double type : {156.0, 167.0, 168.0, 169.0}) EXPECT_TRUE(Shown(type)) << type;
  EXPECT_FALSE(Shown(166));
  EXPECT_EQ(X(Button(156)) + Num(Button(156), "sprite_width"), 364 + kOffsetX);

  // The sound page: tracks from 238 to 358, the sound test's left edge at 237 after the opening.
  Request(210);
  run->Frames(18);
  for (CInstance* s : run->Instances(kObjSlider)) {
    EXPECT_EQ(run->Variable(s, "x1").Real(), 238 + kOffsetX);
    EXPECT_EQ(run->Variable(s, "x2").Real(), 358 + kOffsetX);
  }
  EXPECT_EQ(run->Instances(kObjSlider).size(), 2u);
  EXPECT_EQ(X(Button(198)), 237 + kOffsetX);
}

TEST_F(PauseMenu, LeafingToTheSoundPagePassesSlidersAnotherScreenTookAway) {
  run->EnterRoom(kRoomTown);
  Campaign();
  Open();
  run->Frames(10);
  // A map window's close takes every slider with it.
  for (CInstance* s : run->Instances(kObjSlider)) CallBuiltin("instance_destroy", {Value(s->id)});
  Request(210);
  run->Frames(18);
  EXPECT_EQ(run->Global("g_menu_current").Real(), 210);
  EXPECT_TRUE(Shown(198));
  EXPECT_TRUE(run->ScriptErrors().empty()) << run->ScriptErrors().front();
  Request(209);
  run->Frames(18);
  EXPECT_TRUE(Shown(170));
}

TEST_F(PauseMenu, TheCloseLiftsThePauseAndLeavesNoButton) {
  run->EnterRoom(kRoomTown);
  Campaign();
  const size_t before = run->Instances(kObjBtn).size();
  run->SetGlobal("g_was_paused", false);
  Open();
  run->Frames(10);
  Request(211);
  run->Frames(18);
  Call("pause_resume", {});
  int32_t frames = 0;
  while (!run->Instances(kObjIngameMenu).empty() && frames < 20) {
    run->Frames(1);
    ++frames;
  }
  EXPECT_EQ(frames, 8);
  EXPECT_FALSE(run->Global("g_paused").Truth());
  EXPECT_EQ(run->Instances(kObjBtn).size(), before);
  EXPECT_TRUE(run->Instances(kObjCogOverlay).empty());

  // A menu opened over a game already paused leaves it paused.
  run->SetGlobal("g_was_paused", true);
  const Value menu = Open();
  run->Frames(2);
  CallBuiltin("instance_destroy", {menu});
  EXPECT_TRUE(run->Global("g_paused").Truth());
}

TEST_F(PauseMenu, TheMuteActionSilencesTheMusicOnceAndTheFourthPressSwapsAAndB) {
  run->EnterRoom(kRoomTown);
  Campaign();
  run->SetGlobal("g_debug_enabled", true);
  run->SetGlobal("gp_ab_override", false);
  Open();
  run->Frames(2);
  Mark();
  run->Frames(1);
  EXPECT_EQ(Logged({"bgm_suppress"}), std::vector<std::string>{"bgm_suppress()"}) << "ducked to half";
  Request(211);
  run->Frames(18);
  for (int32_t press = 1; press <= 4; ++press) {
    Mark();
    g_MutePressed = true;
    run->Frames(1);
    g_MutePressed = false;
    const std::vector<std::string> calls = Logged({"sound_play", "bgm_suppress"});
    if (press == 1) { EXPECT_NE(std::find(calls.begin(), calls.end(), "sound_play(72)"), calls.end()); }
    EXPECT_NE(std::find(calls.begin(), calls.end(), "bgm_suppress(0)"), calls.end()) << press;
    EXPECT_EQ(run->Global("gp_ab_override").Truth(), press == 4) << press;
    if (press == 4) { EXPECT_NE(std::find(calls.begin(), calls.end(), "sound_play(163)"), calls.end()); }
  }
}

TEST_F(PauseMenu, OnTheMapTheMenuAndItsRightEdgesFollowTheView) {
  EnterMap();
  Campaign();
  SetCamera(100, 50);
  run->Frames(1);
  const double vx = ViewX(), vy = ViewY();
  ASSERT_GT(vx, 0);
  const Value menu = Open();
  EXPECT_EQ(X(menu), vx);
  EXPECT_EQ(Y(menu), vy);
  run->Frames(10);
  EXPECT_EQ(X(Button(106)) + Num(Button(106), "sprite_width"), 370 + kOffsetX + vx);
  Request(210);
  run->Frames(18);
  for (CInstance* s : run->Instances(kObjSlider)) EXPECT_EQ(run->Variable(s, "x1").Real(), 238 + kOffsetX + vx);
  EXPECT_TRUE(run->ScriptErrors().empty()) << run->ScriptErrors().front();
}

TEST_F(PauseMenu, TheMenuHidesUnderTheSoundTestAndReopensWithTheFullBackdrop) {
  run->EnterRoom(kRoomTown);
  Campaign();
  const Value menu = Open();
  run->Frames(10);
  const Value soundTest = Make(kObjSoundTest);
  Mark();
  run->Frames(2);
  EXPECT_FALSE(Get(menu, "visible").Truth());
  for (CInstance* c : run->Instances(kObjCogOverlay)) EXPECT_FALSE(run->Variable(c, "visible").Truth());
  EXPECT_TRUE(Logged({"bgm_suppress"}).empty()) << "the sound test has the music to itself";
  // The sound test's end reopens the menu as its own Destroy does.
  CallBuiltin("instance_destroy", {soundTest});
  Set(menu, "just_created", true);
  Set(menu, "anim_counter", 0);
  Set(menu, "exiting_st", true);
  run->Frames(1);
  EXPECT_TRUE(Get(menu, "visible").Truth());
  EXPECT_NEAR(Backdrop(), 0.8, 1e-6);
}

TEST_F(PauseMenu, InTheMainMenuRoomItOpensOnTheOptionsWithoutBackdropAndTheCloseRebuildsTheFirstPage) {
  run->EnterRoom(1);
  run->Frames(1);
  // As the main menu's options button opens it.
  const Value menu = Make(kObjIngameMenu);
  run->SetGlobal("g_menu_previous", 201);
  Set(menu, "submenu_index", 0);
  run->SetGlobal("g_menu_current", 211);
  run->Frames(12);
  EXPECT_EQ(run->Global("g_menu_current").Real(), 211);
  EXPECT_TRUE(Shown(156));
  EXPECT_FALSE(Shown(166));
  EXPECT_EQ(Backdrop(), -1);
  EXPECT_EQ(Num(menu, "pause_y"), 65 + kOffsetY) << "the same place over the main menu";
  EXPECT_EQ(std::string(Get(Button(107), "text").Text()), std::string(Call("gtxt", {107}).Text()));
  Mark();
  CallBuiltin("instance_destroy", {menu});
  EXPECT_EQ(Logged({"menu_goto"}), std::vector<std::string>{"menu_goto(201)"});
}

}  // namespace
}  // namespace screen_test
