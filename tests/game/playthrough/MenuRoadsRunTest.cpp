// The roads around the main menu, played by input from the program's start: two quick clicks on
// the title bring the menu, whose Quit button, tapped, ends the game; the title watched to its
// end brings the menu too; a first start's options menu over
// the black title ignores Space and its back button lets the film play; closed by a pad, a key or
// the mouse, it leaves the main menu its controller; Backspace in the menu brings back the
// title's demo fights and their cards; the credits' closing screen goes back to the menu by a click.
#include <functional>
#include <string>

#include "tests/game/playthrough/PlaythroughSupport.h"

namespace playthrough {
namespace {

constexpr int32_t kFirstBootState = 8;
constexpr int32_t kSprCardPortraits[] = {235, 268, 742, 260};  // the heroes' own, one a card
constexpr int32_t kPadB = 0x8002, kPadStart = 0x800A, kPadDown = 0x800E;

ksl::Value TitleVar(const game_test::GameRun& run, const char* name) {
  const auto titles = run.Instances(kObjMenuIntro);
  return titles.empty() ? ksl::Value() : run.Variable(titles.front(), name);
}

bool Drew(const game_test::GameRun& run, int32_t sprite) {
  for (const auto& d : run.DrawsOfFrame(run.FrameCount())) {
    if (d.record.sprite == sprite) return true;
  }
  return false;
}
bool DrewACard(const game_test::GameRun& run) {
  for (const int32_t portrait : kSprCardPortraits) {
    if (Drew(run, portrait)) return true;
  }
  return false;
}

// Two quick clicks skip the title; the menu's Quit button, tapped (pressed and let go inside one
// frame), ends the game with exit code 0.
TEST_F(PlaythroughRun, TwoClicksOnTheTitleThenQuitEndTheGame) {
  Returning();
  Start();
  player->Screen("title", shows::Room(*run, shows::kRoomTitle, "the title room"));
  player->Wait(120);
  for (int32_t click = 0; click < 2; ++click) {
    run->MousePress();
    player->Wait(1);
    run->MouseRelease();
    player->Wait(20);
  }
  ASSERT_TRUE(player->UntilRoom(kRoomMenu, 120));
  player->Screen("main menu", ShowsText(kStory));
  player->Keep("main_menu");
  ASSERT_TRUE(player->Tap(kQuit)) << "a click inside one frame is taken";
  ASSERT_TRUE(player->Until("the end of the game", [&] { return !run->Running(); }, 120));
  EXPECT_EQ(run->ExitCode(), 0);
  EXPECT_TRUE(run->ScriptErrors().empty());
}

// Watched to its end, the title goes on to the main menu by itself.
TEST_F(PlaythroughRun, TheTitleWatchedToItsEndGoesOnToTheMainMenu) {
  Returning();
  Start();
  player->Screen("title watched", shows::Room(*run, shows::kRoomTitle, "the title room"));
  ASSERT_TRUE(player->UntilRoom(kRoomMenu, 90 * 60));
  player->Screen("main menu", ShowsText(kStory));
  ASSERT_TRUE(player->Until("the story button", [&] { return player->Sees(kStory); }));
  ASSERT_TRUE(player->Until("the logo at rest", [&] { return game_test::screen::MenuLogoAtRest(*run); }, 480));
  const Picture menu = player->Keep("main_menu_after_the_film");
  EXPECT_GT(menu.Colours(120, 10, 360, 70), 2u) << "the logo over the scene";
}

TEST_F(PlaythroughRun, AFirstStartsOptionsMenuIgnoresSpaceAndItsBackButtonLetsTheFilmPlay) {
  Start();  // no options file: a first start
  player->Screen("first-boot menu", shows::PausePage(*run, shows::kPauseScreenOptions, "the first-boot menu"));
  ASSERT_TRUE(player->Until("the first-boot menu", [&] {
    SeenButton b;
    return player->FindButton(kBack, &b);
  }));
  EXPECT_EQ(TitleVar(*run, "state").Real(), kFirstBootState);
  // The menu's panel unfolds after its buttons are made: its picture is kept once it is at rest.
  ASSERT_TRUE(player->Until("the menu at rest", [&] { return game_test::screen::PauseMenuAtRest(*run); }, 60));
  player->Keep("first_boot_menu");
  for (const int32_t key : {kKeySpace, kKeyBackspace}) {
    player->Press(key);
    player->Wait(100);
    EXPECT_EQ(run->Room(), kRoomTitle) << "key " << key << " skips nothing under the first-boot menu";
    EXPECT_EQ(TitleVar(*run, "state").Real(), kFirstBootState);
    EXPECT_FALSE(run->Instances(kObjIngameMenu).empty()) << "key " << key << " leaves the first-boot menu open";
  }

  ASSERT_TRUE(player->Click(kBack));
  // The boot notice's box shows on a console only: here the title waits two seconds in black.
  player->Screen("the dark wait before the film", shows::Room(*run, shows::kRoomTitle, "the title room"));
  player->Wait(40);
  EXPECT_TRUE(run->Instances(kObjIngameMenu).empty()) << "the back button closes the first-boot menu";
  player->Screen("title film", shows::Room(*run, shows::kRoomTitle, "the title room"));
  ASSERT_TRUE(player->Until("the film", [&] { return TitleVar(*run, "state").Real() == 0; }, 60));
  ASSERT_TRUE(player->Until("the film's first second", [&] { return TitleVar(*run, "timer").Real() >= 1; }, 240));
  const Picture film = player->Keep("film");
  EXPECT_EQ(film.width, 960) << "the film plays full size";
  EXPECT_EQ(OptionValue("first_boot_done"), 1) << ReadOptions();

  // The next start goes straight to the film.
  player.reset();
  run.reset();
  Start();
  EXPECT_EQ(TitleVar(*run, "state").Real(), 0);
}

TEST_F(PlaythroughRun, BackspaceInTheMenuBringsTheDemoFightsAndTheirCards) {
  Returning();
  Start();
  ToTheMainMenu();
  player->Press(kKeyBackspace);
  player->Screen("demo", shows::Room(*run, shows::kRoomTitle, "the title room"));
  ASSERT_TRUE(player->UntilRoom(kRoomTitle, 120));
  EXPECT_EQ(run->Global("intro_state").Real(), 1) << "the demo's state";
  // A fight: the fighters on their ground and the attack's banner.
  ASSERT_TRUE(player->Until("a demo attack", [&] { return TitleVar(*run, "hud_attack_id").Real() >= 0; }, 1200));
  player->Wait(20);
  const Picture fight = player->Keep("demo_fight");
  EXPECT_GT(fight.Colours(0, 0, 480, 270), 16u) << "fighters, ground and banner";
  // A scene card: the hero's portrait and headline, once slid in (half a second).
  ASSERT_TRUE(player->Until("a demo card", [&] { return DrewACard(*run); }, 1200));
  player->Wait(45);
  EXPECT_TRUE(DrewACard(*run));
  const Picture card = player->Keep("demo_card");
  EXPECT_GT(card.Colours(100, 60, 260, 270), 4u) << "the portrait";
  // Its way back names the key as the game's other prompts do.
  EXPECT_TRUE(player->Until("the demo's prompt", [&] { return player->Sees("Continue "); }, 1200));
  EXPECT_TRUE(player->Sees("Continue Enter")) << "the prompt as drawn:" << [&] {
    std::string drawn;
    for (const game_test::RecordedDraw& d : player->LastFrameDraws()) {
      if (d.text.find("Continue") != std::string::npos) drawn += " \"" + d.text + "\"";
    }
    return drawn;
  }();
  EXPECT_TRUE(run->ScriptErrors().empty());
}

// A mouse player switches the options' input to the pad and back by two clicks on its row: in
// the pad's layout the click still reaches the row that switches it (the pointer shows the hand
// over it), and the row then reads the mouse's layout again.
TEST_F(PlaythroughRun, TheInputRowSwitchedToThePadByTheMouseSwitchesBackByTheMouse) {
  constexpr int32_t kTypeInput = 199, kTypeNextPage = 169;
  Returning();
  Start();
  ToTheMainMenu();
  const auto ofType = [&](int32_t type) -> CInstance* {
    for (CInstance* b : run->Instances(kObjBtn)) {
      if (run->Variable(b, "type").Real() == type && run->Variable(b, "visible").Truth()) return b;
    }
    return nullptr;
  };
  const auto clickOn = [&](CInstance* b) {
    const double x = (run->Variable(b, "bbox_left").Real() + run->Variable(b, "bbox_right").Real()) / 2;
    const double y = (run->Variable(b, "bbox_top").Real() + run->Variable(b, "bbox_bottom").Real()) / 2;
    player->ClickAt(std::floor(x), std::floor(y));
  };
  ASSERT_TRUE(player->Click(kOptions));
  player->Screen("the options' game page", shows::PausePage(*run, shows::kPauseGameOptions, "the game options"));
  for (int32_t turn = 0; turn < 3 && game_test::screen::PauseMenuPage(*run) != shows::kPauseGameOptions; ++turn) {
    ASSERT_TRUE(player->Until("the page's arrow", [&] { return ofType(kTypeNextPage) != nullptr && game_test::screen::PauseMenuAtRest(*run); }, 120));
    clickOn(ofType(kTypeNextPage));
    player->Wait(30);
  }
  ASSERT_TRUE(player->Until("the game page at rest", [&] {
    return ofType(kTypeInput) != nullptr && game_test::screen::PauseMenuAtRest(*run);
  }, 120));
  player->Keep("game_options_mouse");
  const std::string mouseCaption = run->Variable(ofType(kTypeInput), "text").Text();
  for (const bool pad : {true, false}) {
    clickOn(ofType(kTypeInput));
    player->Wait(10);
    EXPECT_EQ(run->Global("g_gamepad_mode_enabled").Truth(), pad) << "a click on the input row switches to " << (pad ? "the pad" : "the mouse");
    ASSERT_NE(ofType(kTypeInput), nullptr) << "the input row stays";
    if (pad) {
      player->Screen("the options' game page in the pad's layout", shows::PausePage(*run, shows::kPauseGameOptions, "the game options"));
      player->Wait(20);
      player->Keep("game_options_pad");
    }
  }
  EXPECT_EQ(run->Variable(ofType(kTypeInput), "text").Text(), mouseCaption) << "the row reads the mouse's layout again";
  EXPECT_TRUE(run->ScriptErrors().empty());
}

// The ways a first-start player closes the first-boot menu: a pad's B, Escape, its back button
// clicked. The title goes on without the controller; the main menu has it back, so the pad's
// cursor still moves there and a click on the menu still starts a campaign.
struct FirstBootClose {
  const char* name;
  int32_t pads;
  std::function<void(game_test::GameRun&, ScriptedPlayer&)> close;
  friend void PrintTo(const FirstBootClose& way, std::ostream* out) { *out << way.name; }
};

void TapPad(game_test::GameRun& run, int32_t button) {
  run.PadButton(0, button, true);
  run.Frames(3);
  run.PadButton(0, button, false);
  run.Frames(4);
}

class FirstBootMenuClosed : public PlaythroughRun, public ::testing::WithParamInterface<FirstBootClose> {};

TEST_P(FirstBootMenuClosed, TheFilmPlaysAndTheMainMenuKeepsItsControllerCursorAndClicks) {
  const FirstBootClose& way = GetParam();
  Start({}, 150, way.pads);
  player->Screen("first-boot menu", shows::PausePage(*run, shows::kPauseScreenOptions, "the first-boot menu"));
  ASSERT_TRUE(player->Until("the first-boot menu", [&] {
    SeenButton b;
    return player->FindButton(kBack, &b);
  }));
  player->Wait(30);  // the back action waits for the menu's opening to have run
  way.close(*run, *player);
  ASSERT_TRUE(player->Until("the menu closed", [&] { return run->Instances(kObjIngameMenu).empty(); }, 120));

  player->Screen("title film", shows::Room(*run, shows::kRoomTitle, "the title room"));
  ASSERT_TRUE(player->Until("the film", [&] { return TitleVar(*run, "state").Real() == 0; }, 240));
  ASSERT_TRUE(player->Until("the film's first second", [&] { return TitleVar(*run, "timer").Real() >= 1; }, 240));
  EXPECT_TRUE(run->Instances(kObjControl).empty()) << "the title runs without the controller";
  player->Keep("film");
  if (way.pads > 0) {
    TapPad(*run, kPadStart);
  } else {
    player->Press(kKeySpace);
  }
  ASSERT_TRUE(player->UntilRoom(kRoomMenu, 240));
  player->Screen("main menu", ShowsText(kStory));
  ASSERT_TRUE(player->Until("the story button", [&] { return player->Sees(kStory); }));
  ASSERT_EQ(run->Instances(kObjControl).size(), 1u) << "the main menu has its controller";
  const Picture menu = player->Keep("main_menu");
  EXPECT_GT(menu.Colours(20, 150, 74, 169), 2u) << "the story button's box and caption";

  if (way.pads > 0) {
    CInstance* control = run->Instances(kObjControl).front();
    const auto current = [&] { return run->Variable(control, "gp_current_btn").Real(); };
    ASSERT_TRUE(player->Until("the pad's cursor on a button", [&] { return current() >= 0; }, 240));
    const double first = current();
    TapPad(*run, kPadDown);
    EXPECT_NE(current(), first) << "the d-pad moves the cursor to the next button";
    EXPECT_GE(current(), 0);
    return;
  }
  ASSERT_TRUE(player->Click(kStory));
  ASSERT_TRUE(player->Until("the slots", [&] { return player->Sees("Slot 1: Empty"); }));
  ASSERT_TRUE(player->Click("Slot 1"));
  ASSERT_TRUE(player->Until("the start button", [&] { return player->Sees(kStart); }));
  ASSERT_TRUE(player->Click(kStart));
  player->Screen("tutorial fight", shows::Room(*run, shows::kRoomBattle, "the fight's room"));
  EXPECT_TRUE(player->UntilRoom(kRoomBattle, 240)) << "the click started a campaign";
}

INSTANTIATE_TEST_SUITE_P(
    Ways, FirstBootMenuClosed,
    ::testing::Values(FirstBootClose{"PadB", 1, [](game_test::GameRun& run, ScriptedPlayer&) { TapPad(run, kPadB); }},
                      FirstBootClose{"Escape", 0, [](game_test::GameRun&, ScriptedPlayer& p) { p.Press(kKeyEscape); }},
                      FirstBootClose{"BackButton", 0, [](game_test::GameRun&, ScriptedPlayer& p) { ASSERT_TRUE(p.Click(kBack)); }}),
    [](const ::testing::TestParamInfo<FirstBootClose>& info) { return std::string(info.param.name); });

// The short credits from the menu, read to their end or paged by the arrows: their closing screen
// offers the way back with the mouse's click beside it (the keyboard's confirm does nothing there),
// and one click on it brings the main menu back.
struct CreditsEnd {
  const char* name;
  bool paged;  // paged by the arrow keys, else watched
  friend void PrintTo(const CreditsEnd& way, std::ostream* out) { *out << way.name; }
};

class CreditsBack : public PlaythroughRun, public ::testing::WithParamInterface<CreditsEnd> {};

TEST_P(CreditsBack, TheClosingScreensBackTakesAClickAndNamesTheMouse) {
  constexpr int32_t kRoomCredits = 8, kKeyRight = 39, kSprMouse = 758;
  Returning();
  Start();
  ToTheMainMenu();
  ASSERT_TRUE(player->Click("Credits"));
  ASSERT_TRUE(player->UntilRoom(kRoomCredits, 240));
  player->Screen("the credits", shows::Room(*run, kRoomCredits, "the credits' room"));
  const auto backShown = [&] { return player->Sees("Back"); };
  if (GetParam().paged) {
    ASSERT_TRUE(player->PressUntil(kKeyRight, "the closing screen", backShown, 20, 1200));
  } else {
    ASSERT_TRUE(player->Until("the closing screen", backShown, 120 * 60));
  }
  player->Screen("the credits' closing screen", ShowsText("Back"));
  player->Wait(300);  // the way back fades in
  player->Keep("credits_closing_screen");
  // The prompt beside "Back" is the mouse's, not a key cap.
  double backX = 0, backY = 0;
  bool mouse = false;
  for (const game_test::RecordedDraw& d : player->LastFrameDraws()) {
    if (d.text == "Back") backX = d.record.x, backY = d.record.y;
    mouse |= d.record.sprite == kSprMouse;
    EXPECT_NE(d.text, "Z") << "a key cap of the confirm key, which does nothing here";
  }
  EXPECT_TRUE(mouse) << "the mouse's click beside the way back";
  ASSERT_GT(backX, 0);
  // The screen is drawn at twice its size: the words' middle in the room.
  player->ClickAt(2 * (backX + 8), 2 * backY);
  player->Screen("main menu after the credits", shows::MainMenu(*run));
  ASSERT_TRUE(player->UntilRoom(kRoomMenu, 240)) << "one click on Back leaves the credits";
  ASSERT_TRUE(player->Until("the logo at rest", [&] { return game_test::screen::MenuLogoAtRest(*run); }, 480));
  player->Keep("main_menu_after_the_credits");
}

INSTANTIATE_TEST_SUITE_P(Ways, CreditsBack,
                         ::testing::Values(CreditsEnd{"Watched", false}, CreditsEnd{"Paged", true}),
                         [](const ::testing::TestParamInfo<CreditsEnd>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace playthrough
