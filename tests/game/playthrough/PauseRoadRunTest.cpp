// The pause menu played by input on the road of a new campaign: in the tutorial fight reached by
// clicks from the title, Escape opens the menu over the still fight; its quit asks the fight's
// question, whose yes leaves for the main menu; the options pages are leafed with the arrows, the music knob dragged to its end, and
// back writes the options file; Resume closes the menu. From the main menu, Options opens the
// options pages over the menu.
#include <string>
#include <string_view>

#include "tests/game/harness/ProgressReading.h"
#include "tests/game/playthrough/PlaythroughSupport.h"

namespace playthrough {
namespace {

constexpr int32_t kSprBlock = 25;  // draw_rect_ext's block

constexpr int32_t kObjSlider = 87, kObjSoundTest = 67;
constexpr double kSoundTestBackX = 447, kSoundTestBackY = 18;  // the sound test's Back, as it stands
constexpr int32_t kPageQuitQuestion = 213;
constexpr int32_t kPagePause = 203, kPageOptionsFirst = 211, kPageSound = 210, kPageSecond = 209;
constexpr int32_t kSliderMusic = 110;
constexpr int32_t kClosing = 8;
// The question a battle's quit asks (the default data's English text 5802).
constexpr const char* kBattleQuitQuestion = "Quit now? Progress since the last save is lost.";

// The page the game has current, for the checks; the road waits by the page on screen.
double Page(const game_test::GameRun& run) { return run.Global("g_menu_current").Real(); }

// The row of the options pages' names above the panel shows the current one in white.
bool NamesTheCurrentPage(const ScriptedPlayer& player, std::string_view name) {
  for (const game_test::RecordedDraw& d : player.LastFrameDraws()) {
    if (d.text == name && d.record.colour == 0xFFFFFF) return true;
  }
  return false;
}

// The white pixels in a rectangle of the game's 480 x 270 view (scaled to the picture): the
// outlined texts' fill, which neither the panel nor the fight behind it holds.
size_t WhitePixels(const Picture& p, int left, int top, int right, int bottom) {
  const int sx = p.width / 480, sy = p.height / 270;
  size_t n = 0;
  for (int y = top * sy; y < bottom * sy && y < p.height; ++y) {
    for (int x = left * sx; x < right * sx && x < p.width; ++x) {
      const uint8_t* c = &p.rgba[(size_t(y) * size_t(p.width) + size_t(x)) * 4];
      n += c[0] == 0xFF && c[1] == 0xFF && c[2] == 0xFF;
    }
  }
  return n;
}

class PauseRoad : public PlaythroughRun {
 protected:
  // From the title by clicks into the tutorial fight, the options file giving the music at 0.4.
  void IntoTheFirstFight() {
    WriteOptions("first_boot_done=1\nwindow_scale=2\nfullscreen=0\nmusic_volume=0.4\n");
    Start();
    ToTheMainMenu();
    ASSERT_TRUE(player->Click(kStory));
    ASSERT_TRUE(player->Click("Slot 1"));
    ASSERT_TRUE(player->Click(kStart));
    player->Screen("tutorial fight", shows::Fight(*run));
    ASSERT_TRUE(player->UntilRoom(kRoomBattle, 240));
    player->Wait(60);
  }
  bool MenuOpen() const { return !run->Instances(kObjIngameMenu).empty(); }
  bool OpenThePauseMenu() {
    player->Press(kKeyEscape);
    player->Screen("pause menu", shows::PausePage(*run, shows::kPauseMain, "the pause menu"));
    return player->Until("the pause menu's buttons", [&] {
      SeenButton b;
      return MenuOpen() && player->FindButton(kResume, &b);
    }, 60);
  }
  // The page a click turned to, waited for through the page's fold until its own buttons show;
  // false when it never turns.
  bool TurnsTo(int32_t page) {
    for (int32_t i = 0; i < 40 && game_test::screen::PauseMenuPage(*run) != page; ++i) player->Wait(1);
    player->Wait(20);
    EXPECT_EQ(Page(*run), game_test::screen::PauseMenuPage(*run)) << "the page shown is the game's";
    return game_test::screen::PauseMenuPage(*run) == page;
  }
};

TEST_F(PauseRoad, EscapeOpensTheMenuOverTheStillFightAndResumeClosesIt) {
  IntoTheFirstFight();
  ASSERT_TRUE(OpenThePauseMenu());
  EXPECT_EQ(Page(*run), kPagePause);
  EXPECT_EQ(game_test::screen::PauseMenuPage(*run), kPagePause) << "the main page's buttons";
  EXPECT_TRUE(run->Global("g_paused").Truth()) << "the fight stands still";
  for (const char* caption : {kOptions, kQuitGame, kResume}) EXPECT_TRUE(player->Sees(caption)) << player->Captions();
  player->Wait(12);
  const Picture paused = player->Keep("pause_203");
  EXPECT_GT(paused.Colours(188, 85, 370, 194), 4u) << "the panel and its captions";

  ASSERT_TRUE(player->Click(kResume));
  player->Wait(kClosing);
  EXPECT_FALSE(MenuOpen());
  EXPECT_FALSE(run->Global("g_paused").Truth());
  EXPECT_EQ(run->Room(), kRoomBattle);
}

TEST_F(PauseRoad, QuitGameAsksTheFightsQuestion) {
  IntoTheFirstFight();
  ASSERT_TRUE(OpenThePauseMenu());
  ASSERT_TRUE(player->Click(kQuitGame));
  player->Screen("quit question", shows::PausePage(*run, shows::kPauseToMenu, "the quit question"));
  ASSERT_TRUE(player->Until("the question", [&] { return player->Sees(kBattleQuitQuestion); }, 60));
  // The question's page folds in after its texts are first drawn into the layer (off the view
  // until the fold's end): the picture is kept once the page is at rest, and must show the words.
  ASSERT_TRUE(TurnsTo(kPageQuitQuestion));
  ASSERT_TRUE(player->Until("the page at rest", [&] { return game_test::screen::PauseMenuAtRest(*run); }, 60));
  const Picture question = player->Keep("quit_question");
  EXPECT_GT(WhitePixels(question, 150, 80, 350, 98), 100u) << "the question's words on the panel";
  EXPECT_GT(WhitePixels(question, 208, 138, 266, 156), 20u) << "the Yes and No captions";
  ASSERT_TRUE(player->Click("No"));
  ASSERT_TRUE(TurnsTo(kPagePause)) << "the question's No turns back to the pause page";
  ASSERT_TRUE(player->Click(kResume));
  player->Wait(kClosing);
  EXPECT_FALSE(MenuOpen());
  EXPECT_EQ(run->Room(), kRoomBattle);
}

TEST_F(PauseRoad, YesToTheQuestionLeavesTheFightForTheMainMenu) {
  IntoTheFirstFight();
  ASSERT_TRUE(OpenThePauseMenu());
  ASSERT_TRUE(player->Click(kQuitGame));
  player->Screen("quit question", shows::PausePage(*run, shows::kPauseToMenu, "the quit question"));
  ASSERT_TRUE(player->Until("the question", [&] { return player->Sees(kBattleQuitQuestion); }, 60));
  ASSERT_TRUE(player->Until("the page at rest", [&] { return game_test::screen::PauseMenuAtRest(*run); }, 60));
  player->Keep("quit_question");
  ASSERT_TRUE(player->Click("Yes"));
  player->Screen("main menu after the fight", shows::MainMenu(*run));
  ASSERT_TRUE(player->UntilRoom(kRoomMenu, 240));
  ASSERT_TRUE(player->Until("the story button", [&] { return player->Sees(kStory); }));
  EXPECT_FALSE(MenuOpen());
  ASSERT_TRUE(player->Until("the logo at rest", [&] { return game_test::screen::MenuLogoAtRest(*run); }, 480));
  player->Keep("main_menu_after_the_fight");
}

TEST_F(PauseRoad, TheOptionsPagesDragTheMusicKnobAndBackWritesTheOptionsFile) {
  IntoTheFirstFight();
  ASSERT_TRUE(OpenThePauseMenu());
  ASSERT_TRUE(player->Click(kOptions));
  ASSERT_TRUE(TurnsTo(kPageOptionsFirst)) << "the pause menu's Options turns to the first options page";
  player->Screen("options page 211", shows::PausePage(*run, shows::kPauseGameOptions, "the game's options"));
  EXPECT_TRUE(NamesTheCurrentPage(*player, "GAME")) << "the difficulty's and the pad's page";
  ASSERT_TRUE(player->Click(" > "));
  ASSERT_TRUE(TurnsTo(kPageSound)) << "the next arrow (type 169)";
  player->Screen("sound page 210", shows::PausePage(*run, shows::kPauseSoundOptions, "the sound's options"));
  EXPECT_TRUE(NamesTheCurrentPage(*player, "SOUND")) << "the volumes' page";
  CInstance* music = nullptr;
  for (CInstance* s : run->Instances(kObjSlider)) {
    if (run->Variable(s, "type").Real() == kSliderMusic) music = s;
  }
  ASSERT_NE(music, nullptr) << "the music knob";
  EXPECT_TRUE(player->Sees("Music")) << "the knob's label";
  player->Keep("sound_210");
  const double knobY = run->Variable(music, "y").Real();
  player->Drag(run->Variable(music, "x").Real(), knobY, run->Variable(music, "x2").Real() + 20, knobY);
  EXPECT_EQ(run->Variable(music, "value").Real(), 1) << "the knob at its right end";
  ASSERT_TRUE(player->Click(" > "));
  ASSERT_TRUE(TurnsTo(kPageSecond));
  EXPECT_TRUE(NamesTheCurrentPage(*player, "VIDEO")) << "the window's and the colours' page";
  ASSERT_TRUE(player->Click(" > "));
  ASSERT_TRUE(TurnsTo(kPageOptionsFirst)) << "the arrows wrap";
  ASSERT_TRUE(player->Click(kBack));
  ASSERT_TRUE(TurnsTo(kPagePause));
  EXPECT_EQ(OptionValue("music_volume"), 1) << ReadOptions();
  ASSERT_TRUE(player->Click(kResume));
  player->Wait(kClosing);
  EXPECT_FALSE(MenuOpen());
}

TEST_F(PauseRoad, TheMainMenusOptionsOpenTheOptionsPagesOverTheMenu) {
  Returning();
  Start();
  ToTheMainMenu();
  const Picture menu = player->Keep("main_menu");
  ASSERT_TRUE(player->Click(kOptions));
  player->Screen("options over the main menu", shows::PausePage(*run, shows::kPauseGameOptions, "the game's options"));
  ASSERT_TRUE(player->Until("the options menu", [&] { return MenuOpen(); }, 60));
  ASSERT_TRUE(TurnsTo(kPageOptionsFirst));
  const Picture options = player->Keep("menu_options_211");
  // No backdrop over the main menu: the frame draws no black block over the view (the title
  // scene lays its own lighter veil behind the pages other than the title page).
  ASSERT_EQ(options.rgba.size(), menu.rgba.size());
  ASSERT_FALSE(run->DrawsOfFrame(options.frame).empty());
  for (const game_test::RecordedDraw& d : run->DrawsOfFrame(options.frame)) {
    EXPECT_FALSE(d.record.sprite == kSprBlock && d.record.colour == 0 && d.record.xScale * 16 >= 480 && d.record.alpha > 0.6)
        << "a backdrop of alpha " << d.record.alpha;
  }
  // The sound page's button opens the sound test over the menu; its Back at the top right
  // (drawn by the sound test itself, not a button of the menus) leaves it.
  ASSERT_TRUE(player->Click(" > "));
  ASSERT_TRUE(TurnsTo(kPageSound));
  player->Screen("the sound page over the main menu", shows::PausePage(*run, shows::kPauseSoundOptions, "the sound's options"));
  ASSERT_TRUE(player->Click("Sound test"));
  player->Screen("the sound test", ShowsThat("the sound test", [&] { return !run->Instances(kObjSoundTest).empty(); }));
  const auto soundTestOpen = [&] { return !run->Instances(kObjSoundTest).empty(); };
  ASSERT_TRUE(player->Until("the sound test", soundTestOpen, 120));
  player->Wait(120);  // its panels slide in
  player->ClickAt(kSoundTestBackX, kSoundTestBackY);
  ASSERT_TRUE(player->Until("the sound test's end", [&] { return !soundTestOpen(); }, 240));
  player->Screen("the options after the sound test", shows::PausePage(*run, shows::kPauseSoundOptions, "the sound's options"));
  player->Wait(30);
  ASSERT_TRUE(player->Click(kBack));
  player->Wait(kClosing + 4);
  ASSERT_FALSE(MenuOpen()) << "the options' Back closes the menu";
  player->Screen("main menu", ShowsText(kStory));
  ASSERT_TRUE(player->Until("the first page again", [&] { return player->Sees(kStory); }, 60));
}

}  // namespace
}  // namespace playthrough
