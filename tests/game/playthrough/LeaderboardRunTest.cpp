// The challenge leaderboard across a restart, by input on the real start-up: a challenge run is
// won and its run-end screen posts the packed score to the store library; another player's row
// (named "[c_red]x") is on the store's board as the store would keep it. After a restart the
// title is skipped with Space, and the menu's challenge button, then the challenge page's
// leaderboard button, open page 205: both tabs, the
// rows as the store sent them (that name as typed) and the challenge statistics panel. A click on
// the friends tab switches the board and the tabs and lifts the panels over ten frames. In a real
// window the same clicks open the page and switch its board.
#include <algorithm>
#include <cmath>
#include <set>
#include <string>

#include "host/window/HostWindow.h"
#include "host/window/WindowMessages.h"
#include "runtime/Win32/Window.h"
#include "tests/game/harness/KvrunInProcess.h"
#include "tests/game/harness/WindowInput.h"
#include "tests/game/playthrough/PlaythroughSupport.h"
#include "tests/support/FileBytes.h"
#include "tests/support/TestDisplay.h"

namespace playthrough {
namespace {

using ksl::Value;
using game_test::CallBuiltin;
using game_test::CallScript;
using game_test::ScriptNamed;

constexpr int32_t kRoomRunEnd = 6;
constexpr int32_t kObjTab = 35;
constexpr int32_t kPageLeaderboard = 205;
constexpr const char* kChallenge = "Challenge";
constexpr const char* kLeaderboard = "Leaderboard";
constexpr const char* kOther = "[c_red]x";
constexpr const char* kOwnRow = "You";  // the name the player's own row shows
constexpr double kWonScore = 309990;  // class 0, 999 gold, a won run (floor 30)

class LeaderboardRun : public PlaythroughRun {
 protected:
  void TearDown() override {
    // The pointer's place outlives the run: left on the tabs' row, the next run's screens would
    // find something under it.
    if (run && run->Running()) {
      run->MouseMove(0, 0);
      run->Frames(1);
    }
    PlaythroughRun::TearDown();
  }
  std::filesystem::path Board() const { return SaveArea() / "store" / "board.txt"; }
  std::string BoardText() const {
    return test_files::ReadFile(Board());
  }
  // The state a won challenge run leaves as its last fight ends, and the room after a run, in a
  // game started past its title (whose boot makes the controller).
  void WinAChallengeRun() {
    run = std::make_unique<game_test::GameRun>(game_test::RunOptions{.dataHome = (folder / home).string()});
    ASSERT_TRUE(run->Running()) << run->ConsoleText();
    player = std::make_unique<ScriptedPlayer>(*run, folder);
    run->Frames(1);
    CallScript(ScriptNamed("define_globals"), {});
    game_test::SetStartStatTable();
    run->SetGlobal("g_character_class", 0);
    run->SetGlobal("g_tutorial_progression", 1000);
    CallScript(ScriptNamed("select_character"), {0, false});
    run->SetGlobal("g_character_name", CallBuiltin("array_create", {2, "fleet"}));
    run->SetGlobal("choice", false);
    run->SetGlobal("challenge", false);
    run->SetGlobal("boss_slain", true);
    run->SetGlobal("g_challenge_mode", true);
    run->SetGlobal("g_gold", 999);
    run->SetGlobal("g_dungeon_floor", 12);
    run->SetGlobal("g_run_time", 3600);
    run->EnterRoom(kRoomRunEnd);
    ASSERT_EQ(run->Room(), kRoomRunEnd);
  }
  Value Controller(const char* field) const { return run->Variable(run->Instances(kObjControl).at(0), field); }
  Value MenuField(const char* field) const { return run->Variable(run->Instances(kObjMenu).at(0), field); }
  std::vector<CInstance*> Tabs() const { return run->Instances(kObjTab); }
  CInstance* TabOf(double mode) const {
    for (CInstance* tab : Tabs()) {
      if (run->Variable(tab, "mode").Real() == mode) return tab;
    }
    return nullptr;
  }
  // The leaderboard page shows: its two tabs, which only that page makes.
  bool BoardPageShown() const { return Tabs().size() == 2; }
  // The board of a tab shows: that tab is the selected one, which no longer takes the mouse.
  bool BoardShown(double mode) const {
    CInstance* tab = TabOf(mode);
    return tab != nullptr && !run->Variable(tab, "active").Truth();
  }
  // The texts the last frame drew.
  std::set<std::string> DrawnTexts() const {
    std::set<std::string> texts;
    for (const auto& d : run->DrawsOfFrame(run->FrameCount())) {
      if (!d.text.empty()) texts.insert(d.text);
    }
    return texts;
  }
};

TEST_F(LeaderboardRun, AWonChallengeRunsScoreIsOnTheBoardAfterARestartAndTheFriendsTabSwitchesIt) {
  Returning();
  WinAChallengeRun();
  ASSERT_TRUE(player->Until("the posted score", [&] { return !BoardText().empty(); }, 30)) << run->ConsoleText();
  EXPECT_EQ(BoardText(), "309990 Player\n") << "the run-end screen posts the packed score";
  run->Shutdown();
  player.reset();
  run.reset();
  // Another player's better row (a won run of the fourth hero), as the store keeps its board, best first.
  std::ofstream(Board(), std::ios::binary | std::ios::trunc) << "309993 " << kOther << "\n309990 Player\n";

  Start();
  ToTheMainMenu();
  ASSERT_TRUE(player->Click(kChallenge));
  player->Screen("challenge page", ShowsText("Choose"));
  ASSERT_TRUE(player->Click(kLeaderboard));
  player->Screen("leaderboard", ShowsThat("both tabs", [&] { return BoardPageShown(); }));
  ASSERT_TRUE(player->Until("both tabs", [&] { return BoardPageShown(); }));
  EXPECT_EQ(run->Global("g_menu_current").Real(), kPageLeaderboard);
  ASSERT_TRUE(player->Until("the store's rows", [&] { return DrawnTexts().count(kOther) > 0; }, 120));
  EXPECT_EQ(run->Global("g_leaderboard_mode").Real(), 0);
  EXPECT_STREQ(game_test::ArrayAt(Controller("lb_names"), 1).Text(), kOther);
  EXPECT_EQ(game_test::ArrayAt(Controller("lb_chars"), 1).Real(), 3);
  EXPECT_EQ(game_test::ArrayAt(Controller("lb_ranks"), 2).Real(), 2);
  EXPECT_EQ(game_test::ArrayAt(Controller("lb_scores"), 2).Real(), 999) << "the gold part of the packed score";
  EXPECT_EQ(game_test::ArrayAt(Controller("lb_floors"), 2).Real(), 30);
  ASSERT_TRUE(player->Until("the player's own row", [&] { return DrawnTexts().count(kOwnRow) > 0; }, 60));
  EXPECT_EQ(game_test::ArrayAt(Controller("lb_scores"), 0).Real(), 999);
  // Let the page's slide come to rest before the picture.
  ASSERT_TRUE(player->Until("the page at rest", [&] {
    return MenuField("lb_anim_timer").Real() > MenuField("lb_anim_timer_max").Real();
  }));
  player->Wait(2);
  const std::set<std::string> texts = DrawnTexts();
  EXPECT_EQ(texts.count(kOther), 1u) << "the name drawn as typed, not read for markup";
  EXPECT_EQ(texts.count("#1"), 1u);
  EXPECT_EQ(texts.count("999"), 1u) << "the statistics' highest score and the rows' gold";
  const Picture board = player->Keep("leaderboard");
  // Both tabs (their sprites at their places) and the rows' panel beside the scene.
  const auto tabSprites = [&] {
    std::set<int32_t> frames;
    for (const auto& d : run->DrawsOfFrame(run->FrameCount())) {
      // A shown tab rests a fraction of a pixel past its place (the slide's ratio is not clamped).
      const bool atATab = std::abs(d.record.x - 32) < 1 || std::abs(d.record.x - 96) < 1;
      if (std::string_view(d.record.call) == "draw_sprite" && atATab && std::abs(d.record.y - 10) < 1) {
        frames.insert(d.record.frame);
      }
    }
    return frames;
  };
  EXPECT_EQ(tabSprites(), (std::set<int32_t>{0, 1})) << "the selected tab and the other";
  EXPECT_GE(board.Colours(32, 10, 156, 30), 3u) << "the tabs and their captions";
  EXPECT_GE(board.Colours(0, 40, 300, 260), 6u) << "the rows and the statistics";

  // The friends' board: the player's own row alone.
  CInstance* friends = TabOf(1);
  ASSERT_NE(friends, nullptr);
  EXPECT_TRUE(run->Variable(friends, "active").Truth()) << "only the other board's tab takes the mouse";
  EXPECT_FALSE(run->Variable(TabOf(0), "active").Truth());
  player->ClickAt(96 + 30, 10 + 10);
  ASSERT_TRUE(player->Until("the friends' board", [&] { return BoardShown(1); }, 30));
  EXPECT_EQ(run->Global("g_leaderboard_mode").Real(), 1);
  // The tabs rise with the panels from the view's bottom edge (y 270) to their place.
  std::vector<double> timer, tabY;
  for (int32_t i = 0; i < 14; ++i) {
    timer.push_back(MenuField("lb_page_timer").Real());
    for (const auto& d : run->DrawsOfFrame(run->FrameCount())) {
      if (std::string_view(d.record.call) == "draw_sprite" && std::abs(d.record.x - 32) < 1) tabY.push_back(d.record.y);
    }
    player->Wait(1);
  }
  EXPECT_NE(std::find(timer.begin(), timer.end(), 5), timer.end()) << "the panels are rising";
  EXPECT_EQ(timer.back(), MenuField("lb_page_timer_max").Real()) << "and rest after ten frames";
  ASSERT_FALSE(tabY.empty());
  EXPECT_GT(*std::max_element(tabY.begin(), tabY.end()), 135) << "the tab starts low";
  EXPECT_TRUE(std::is_sorted(tabY.rbegin(), tabY.rend())) << "and only rises";
  EXPECT_NEAR(tabY.back(), 10, 1) << "to its place";
  EXPECT_TRUE(run->Variable(TabOf(0), "active").Truth()) << "the tabs swap";
  EXPECT_FALSE(run->Variable(TabOf(1), "active").Truth());
  // The friends' rows in place of the board's: the player's name without the other player's.
  ASSERT_TRUE(player->Until("the friends' row", [&] {
    const std::set<std::string> texts = DrawnTexts();
    return texts.count("Player") > 0 && texts.count(kOther) == 0;
  }, 60));
  EXPECT_STREQ(game_test::ArrayAt(Controller("lb_names"), 1).Text(), "Player");
  EXPECT_EQ(game_test::ArrayAt(Controller("lb_scores"), 2).Real(), -1) << "one row only";
  player->Keep("leaderboard_friends");
  EXPECT_EQ(BoardText(), std::string("309993 ") + kOther + "\n309990 Player\n") << "the board kept as it was";
}

// --- In a real window: Enter on the title, then the challenge and leaderboard buttons clicked
// where the window shows them (looked for by their captions among the instances); page 205 is
// kept as a screenshot of the window and checked for a picture, then its friends tab is clicked.
constexpr const char* kWindowFolder = "kv_leaderboard_window";
int32_t g_Frame = 0, g_Step = 0, g_Wait = 0, g_ClickX = 0, g_ClickY = 0;
std::string g_Report;

// A tab's field, read as the window's frame left it.
Value TabField(int32_t i, const char* name) {
  return CallBuiltin("variable_instance_get", {CallBuiltin("instance_find", {kObjTab, i}), name});
}
// The friends' board shows: its tab is the selected one, which no longer takes the mouse.
bool FriendsBoardShown() {
  for (int32_t i = 0; i < CallBuiltin("instance_number", {kObjTab}).Int(); ++i) {
    if (TabField(i, "mode").Real() == 1) return !TabField(i, "active").Truth();
  }
  return false;
}

void Send(uint32_t message, uint64_t held) { game_test::SendAtRoomPoint(message, g_ClickX, g_ClickY, held); }

// The leaderboard page (its two tabs, which only that page makes) at the end of its slide.
bool PageAtRest() {
  if (CallBuiltin("instance_number", {kObjTab}).Real() != 2) return false;
  const Value menu = CallBuiltin("instance_find", {kObjMenu, 0});
  const auto get = [&](const char* name) { return CallBuiltin("variable_instance_get", {menu, name}).Real(); };
  return get("lb_anim_timer") > get("lb_anim_timer_max");
}

void Screenshot(const char* name) {
  const Picture shot = game_test::KeepWindow(test_folder::Path(kWindowFolder), name);
  if (shot.rgba.empty()) return;
  const bool shown = shot.Colours(32, 10, 156, 30) > 2 && shot.Colours(0, 40, 300, 260) > 5;
  g_Report += std::string(name) + (shown ? " shown\n" : " bare\n");
}

// One step of the road a frame: a click is a move, a rest of 12 frames, a press and a release.
void PlayInAWindow() {
  ++g_Frame;
  if (g_Wait > 0) {
    --g_Wait;
    return;
  }
  switch (g_Step) {
    case 0:
      game_test::KeepADisplaysPace();  // the title's film keeps the wall clock: its logo is up by frame 90
      if (g_Frame == 100) {
        host::SendWindowMessage(g_GameWindow.handle, host::WM_KEYDOWN, uint64_t(kKeyEnter), 1);
        ++g_Step;
      }
      return;
    case 1:
      host::SendWindowMessage(g_GameWindow.handle, host::WM_KEYUP, uint64_t(kKeyEnter), int64_t(0xC0000001u));
      ++g_Step;
      return;
    case 2: case 5:
      if (game_test::WindowButtonAt(g_Step == 2 ? kChallenge : kLeaderboard, &g_ClickX, &g_ClickY)) {
        Send(host::WM_MOUSEMOVE, 0);
        g_Wait = 12;
        ++g_Step;
      }
      return;
    case 8:
      if (!PageAtRest()) return;
      Screenshot("leaderboard");
      g_ClickX = 96 + 30, g_ClickY = 10 + 10;  // the friends tab
      Send(host::WM_MOUSEMOVE, 0);
      g_Wait = 12;
      ++g_Step;
      return;
    case 3: case 6: case 9:
      Send(host::WM_LBUTTONDOWN, host::MK_LBUTTON);
      ++g_Step;
      return;
    case 4: case 7: case 10:
      Send(host::WM_LBUTTONUP, 0);
      ++g_Step;
      return;
    case 11:
      if (FriendsBoardShown()) {
        g_Report += "the friends' board\n";
        ++g_Step;
      }
      return;
    default:
      return;
  }
}

TEST(LeaderboardWindow, TheChallengePagesLeaderboardShowsAndItsFriendsTabTakesAClickOnADisplay) {
  if (!game_test::DefaultDataFileExists()) GTEST_SKIP() << game_test::DefaultDataFile() << " is not built";
  TestDisplay display;
  if (!display.Available()) GTEST_SKIP() << "no display";
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(game_test::RunKvrunInProcess({.folderPrefix = kWindowFolder,
                                            .frames = 700,
                                            .inAWindow = true,
                                            .beforeFrame = PlayInAWindow,
                                            .report = [] { return g_Report; },
                                            .finished = [] { return g_Step == 12; },
                                            .options = "first_boot_done=1\nwindow_scale=2\nfullscreen=0\n",
                                            .title = true}),
              ::testing::ExitedWithCode(0), "report:\nleaderboard shown\nthe friends' board\n$");
  // The run's folder and its screenshot stay for a look after a failure.
  if (!HasFailure()) std::filesystem::remove_all(test_folder::Path(kWindowFolder));
}

}  // namespace
}  // namespace playthrough
