// The journal's single-page text window: it opens on the current quest with its 29 notes ("???"
// for one not yet found, eight shown), and takes everything it made with it when it goes.
#include <string>

#include "tests/game/journal/JournalTestSupport.h"

namespace journal_test {
namespace {

// Takes one window through its whole life: a note is unlocked, the window is created and given a
// frame, its parts are checked, then it is destroyed and the same lookups must find nothing.
constexpr int32_t kObjJournal = 38;
constexpr int32_t kTypeQuestTab = 159, kTypeSecondTab = 158;

TEST_F(JournalRun, TheTextWindowShowsTheQuestAndItsNotesAndRemovesThemWhenItGoes) {
  StartInTown();
  // Must come before the window is created; entry 3 is the one note expected to show its text.
  game_test::CallBuiltin("array_set", {run->Global("g_journal_unlocked"), 3, true});
  const Value window = Call("instance_create", {0, 0, kObjJournal});
  run->Frames(1);
  // Stops the test here on an empty list, since front() needs an element.
  ASSERT_EQ(run->Instances(kObjJournal).size(), 1u);
  CInstance* w = run->Instances(kObjJournal).front();
  const int32_t quest = run->Global("g_current_quest").Int();
  EXPECT_EQ(run->Variable(w, "headline").Text(), game_test::ArrayAt(run->Global("g_quest_name"), quest).Text())
      << "the first tab's action shows the current quest";
  EXPECT_NE(Button(kTypeQuestTab), nullptr);
  EXPECT_NE(Button(kTypeSecondTab), nullptr);
  EXPECT_EQ(run->Instances(kObjJournalBtn).size(), 2u);
  ASSERT_EQ(Rows().size(), 29u);
  size_t shown = 0;
  for (CInstance* r : Rows()) {
    const int32_t i = run->Variable(r, "index").Int();
    const std::string caption = run->Variable(r, "text").Text();
    EXPECT_EQ(caption, i == 3 ? Call("gtxt", {160, 4}).Text() : std::string("???")) << i;
    // Rows are 17 apart from 74: index 3 sits at 125, and index 28 at 550 although hidden.
    EXPECT_EQ(run->Variable(r, "y").Real(), 74 + 17 * i);
    shown += run->Variable(r, "visible").Truth() ? 1 : 0;
  }
  EXPECT_EQ(shown, 8u);
  // Read while the window exists, so the handle can still be tested after it is destroyed.
  const Value surface = Value(run->Variable(w, "text_surf"));
  EXPECT_TRUE(game_test::CallBuiltin("surface_exists", {surface}).Truth()) << "the text's surface";

  game_test::CallBuiltin("instance_destroy", {window});
  run->Frames(1);
  EXPECT_TRUE(run->Instances(kObjJournal).empty());
  EXPECT_TRUE(Rows().empty()) << "no note is left to click";
  EXPECT_EQ(Button(kTypeQuestTab), nullptr);
  EXPECT_EQ(Button(kTypeSecondTab), nullptr);
  EXPECT_TRUE(run->Instances(kObjJournalBtn).empty());
  // Sliders are a separate object that the button lookups miss; having none left also passes.
  for (CInstance* s : run->Instances(kObjMenuSlider)) EXPECT_NE(run->Variable(s, "type").Real(), 158);
  EXPECT_FALSE(game_test::CallBuiltin("surface_exists", {surface}).Truth()) << "the surface is freed";
}

}  // namespace
}  // namespace journal_test
