// The journal on the default data through the real start-up, played with the mouse: in the town
// in the first chapter a click on the journal button swings the book open on its front page with
// the current quest; the tab arrows turn it through every tab and back, a tutorial row opens its
// page, and the close button takes the book and all it put up away again.
#include <string>
#include <vector>

#include "tests/game/journal/JournalTestSupport.h"

namespace journal_test {
namespace {

constexpr int32_t kSprBook = 1031, kSprOpening = 711, kSprTutorialPicture = 1058;

bool DrewText(const game_test::GameRun& run, const std::string& part) {
  for (const game_test::RecordedDraw& d : run.DrawsOfFrame(run.FrameCount())) {
    if (d.text.find(part) != std::string::npos) return true;
  }
  return false;
}

TEST_F(JournalRun, TheJournalButtonOpensTheBookTurnsThroughEveryTabAndCloses) {
  StartInTown();
  ASSERT_EQ(Journal(), nullptr);
  // What the front page's prompt must read, looked up before the play begins.
  const std::string prompt = game_test::CallBuiltin("string_upper", {Call("gtxt", {5814})}).Text();
  std::vector<double> depths;
  for (CInstance* b : run->Instances(kObjBtn)) depths.push_back(run->Variable(b, "depth").Real());

  player->Screen("journal button", JournalShown());
  ClickButton(kTypeToggle);
  ASSERT_NE(Journal(), nullptr) << "the click opened no journal";
  EXPECT_TRUE(run->Global("g_journal_active").Truth());
  EXPECT_TRUE(run->Global("g_paused").Truth());
  EXPECT_EQ(J("menu_max"), 1) << "chapter 1: one chapter tab";
  // The appear animation: 13 steps from the book's first frame (the click's own frames count).
  const double timer = J("animation_timer");
  EXPECT_EQ(UntilIdle() + timer, 13);

  run->Frames(1);
  const playthrough::Picture front = player->Keep("front_page");
  bool rest = false;
  for (const DrawRecord& r : DrawsOf(kSprBook)) rest = rest || r.frame == 6;
  EXPECT_TRUE(rest) << "the book at rest on its front page";
  EXPECT_TRUE(DrewText(*run, prompt)) << "the tutorials prompt";
  EXPECT_TRUE(DrewText(*run, run->Variable(Journal(), "current_quest_headline").Text())) << "the quest panel";
  EXPECT_GT(front.Colours(226, 80, 360, 200), 2u) << "the quest panel shows";

  // The right arrow: all notes (29 rows, 6 shown), chapter 1, the tutorials (15), the front page.
  struct Tab {
    double menu;
    size_t rows, shown;
    int32_t animation;
  };
  const Tab tabs[] = {{-1, 29, 6, 1}, {0, 5, 5, 2}, {1, 15, 6, 2}, {-2, 0, 0, 3}};
  for (const Tab& tab : tabs) {
    player->Screen("tab " + std::to_string(int(tab.menu)), JournalShown());
    ClickButton(kTypeRight);
    ASSERT_NE(Journal(), nullptr);
    EXPECT_EQ(J("menu"), tab.menu);
    EXPECT_EQ(J("animation_state"), tab.animation) << tab.menu;
    UntilIdle();
    EXPECT_EQ(Rows().size(), tab.rows) << tab.menu;
    EXPECT_EQ(VisibleRows(), tab.shown) << tab.menu;
    EXPECT_EQ(J("entries"), double(tab.rows)) << tab.menu;
  }
  // Left from the front page opens onto the tutorials; a tutorial row opens its page.
  player->Screen("tutorials", JournalShown());
  ClickButton(kTypeLeft);
  UntilIdle();
  ASSERT_EQ(J("menu"), 1);
  ASSERT_FALSE(Rows().empty());
  ClickOn(Rows().front());
  EXPECT_EQ(J("current_index"), 0);
  EXPECT_EQ(run->Variable(Journal(), "headline").Text(), game_test::ArrayAt(run->Global("g_tutorial_entry_name"), 0).Text());
  run->Frames(20);
  bool page = false, picture = false;
  for (const DrawRecord& r : DrawsOf(kSprOpening)) page = page || r.frame == 7;
  for (const DrawRecord& r : DrawsOf(kSprTutorialPicture)) picture = picture || r.frame == 0;
  EXPECT_TRUE(page) << "the book open on a tab";
  EXPECT_TRUE(picture) << "the tutorial's picture";
  EXPECT_TRUE(DrewText(*run, run->Variable(Journal(), "headline").Text())) << "the page's heading";
  const playthrough::Picture tutorial = player->Keep("tutorial_page");
  EXPECT_GT(tutorial.Colours(173, 106, 407, 194), 4u) << "the page's picture and text show";

  // Back to the front page, then the close button.
  player->Screen("closing", playthrough::ShowsThat("the journal closed", [&] { return Journal() == nullptr; }));
  ClickButton(kTypeBack);
  EXPECT_EQ(J("animation_state"), 3);
  UntilIdle();
  ClickButton(kTypeClose);
  ASSERT_NE(Journal(), nullptr);
  EXPECT_EQ(J("animation_state"), 4);
  int32_t frames = int32_t(J("animation_timer"));
  while (Journal() != nullptr && frames < 60) {
    run->Frames(1);
    ++frames;
  }
  EXPECT_EQ(frames, 13) << "the book leaves in 13 steps";
  EXPECT_EQ(Journal(), nullptr);
  EXPECT_TRUE(Rows().empty());
  EXPECT_EQ(Button(kTypeLeft), nullptr);
  EXPECT_EQ(Button(kTypeRight), nullptr);
  EXPECT_TRUE(run->Instances(kObjJournalBtn).empty());
  for (CInstance* s : run->Instances(kObjMenuSlider)) EXPECT_NE(run->Variable(s, "type").Real(), 158);
  EXPECT_FALSE(run->Global("g_journal_active").Truth());
  EXPECT_FALSE(run->Global("g_paused").Truth());
  std::vector<double> after;
  for (CInstance* b : run->Instances(kObjBtn)) after.push_back(run->Variable(b, "depth").Real());
  EXPECT_EQ(after, depths) << "every button's depth back";
}

}  // namespace
}  // namespace journal_test
