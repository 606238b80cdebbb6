// The journal's routines: closing takes everything it put up away and keeps the pause only under
// the pause menu; the wheel scrolls its list only over it; an entry button fits its name.
#include <gtest/gtest.h>

#include "tests/game/ui/PanelTestSupport.h"

namespace game_test {
namespace {

constexpr int32_t kObjJournal = 38;
constexpr int32_t kObjJournalBtn = 31;
constexpr int32_t kObjMenuSlider = 87;

class JournalRoutines : public PanelRun {
 protected:
  void SetUp() override {
    PanelRun::SetUp();
    if (run == nullptr) return;
    run->Frames(1);
  }
  void Close() { CallScript(ScriptNamed("journal_close"), {}); }
  ksl::Value CanScroll() { return CallScript(ScriptNamed("can_scroll_journal"), {}); }
};

// The flags, the book, its entry buttons, the slider of type 158 and the buttons of types 158 to
// 160 must go. The volume slider, the button of type 134 and an unrelated button must stay.
TEST_F(JournalRoutines, ClosingTakesTheJournalAwayAndKeepsThePauseOnlyUnderTheMenu) {
  for (bool menu : {false, true}) {
    SCOPED_TRACE(menu ? "under the pause menu" : "alone");
    // Starts each round without a pause menu, so its presence depends on the loop's flag alone.
    CallBuiltin("instance_destroy", {kObjIngameMenu});
    if (menu) Make(kObjIngameMenu);
    for (CInstance* own : run->Instances(kObjBtn)) Destroy(own);  // the menu's own pages are not the journal's
    Make(kObjJournal);
    Make(kObjJournalNew);
    Make(kObjJournalBtn);
    CInstance* slider = Make(kObjMenuSlider);
    Set(slider, "type", 158);
    // Same object as the journal's slider but another type, so the close has to choose by type and
    // not clear all sliders.
    CInstance* volume = Make(kObjMenuSlider);
    Set(volume, "type", 110);
    for (int32_t type : {158, 159, 160}) Button(type);
    CInstance* back = Button(134);
    // The two depths differ, so the check below can see that closing puts the button back to its
    // base_depth.
    Set(back, "depth", -50);
    Set(back, "base_depth", -10);
    CInstance* other = Button(114);
    run->SetGlobal("g_journal_active", true);
    run->SetGlobal("g_paused", true);
    Close();
    EXPECT_FALSE(run->Global("g_journal_active").Truth());
    EXPECT_EQ(run->Global("g_paused").Truth(), menu);
    EXPECT_TRUE(run->Instances(kObjJournal).empty());
    EXPECT_TRUE(run->Instances(kObjJournalNew).empty());
    EXPECT_TRUE(run->Instances(kObjJournalBtn).empty());
    ASSERT_EQ(run->Instances(kObjMenuSlider).size(), 1u);
    EXPECT_EQ(run->Instances(kObjMenuSlider).front(), volume);
    for (CInstance* b : run->Instances(kObjBtn)) {
      EXPECT_TRUE(b == back || b == other || b == volume) << "the journal's own buttons go: " << Real(b, "type");
    }
    EXPECT_EQ(Real(back, "depth"), -10);
    // What survived is taken away by hand, or the next round would find two sliders where one is
    // expected.
    Destroy(back);
    Destroy(other);
    Destroy(volume);
  }
  Close();  // nothing open: still safe
  EXPECT_FALSE(run->Global("g_journal_active").Truth());
}

TEST_F(JournalRoutines, TheWheelScrollsOnlyOverTheList) {
  run->SetGlobal("g_journal_active", false);
  // The same point counts as over the list in the first case below, so here it is the closed
  // journal that says no.
  PointAt(100, 100);
  EXPECT_FALSE(CanScroll().Truth()) << "a closed journal";
  run->SetGlobal("g_journal_active", true);
  struct Case {
    double x, y;
    bool over;
  };
  // The list reaches from x 30 to 145 and from y 75 to 175, with all four borders outside: 31 and
  // 144.9 scroll, 30 and 145 do not.
  const Case cases[] = {{100, 100, true}, {30, 100, false},  {31, 100, true},    {145, 100, false}, {144.9, 100, true},
                        {100, 75, false}, {100, 175, false}, {100, 174.5, true}, {100, 76, true}};
  for (const Case& c : cases) {
    PointAt(c.x, c.y);
    EXPECT_EQ(CanScroll().Truth(), c.over) << c.x << ", " << c.y;
  }
}

TEST_F(JournalRoutines, AnEntryButtonFitsItsName) {
  run->SetGlobal("g_language", 0);
  CInstance* b = Button(160);
  for (const char* name : {"Dice", "A much longer entry name that will not fit"}) {
    Set(b, "name", name);
    CallScript(ScriptNamed("adjust_journal_btn_width"), {}, b);
    // string_width measures in the current font, so the font has to be set before the name is
    // measured.
    CallScript(ScriptNamed("font_set"), {5});
    const double w = CallBuiltin("string_width", {name}).Real();
    // Rounding the offset down makes the button wide enough. A name 51 wide gives floor(35.5) = 35
    // and a width of 122 - 70 = 52. One 151 wide gives -15 and 152, so a long name widens the
    // button past 122.
    const double offset = std::floor((122 - w) / 2);
    EXPECT_EQ(Real(b, "text_xoffset"), offset) << name;
    EXPECT_EQ(Real(b, "width"), 122 - 2 * offset) << name;
    EXPECT_GE(Real(b, "width"), w) << name;
    EXPECT_LE(Real(b, "width"), w + 1) << name;
  }
}

}  // namespace
}  // namespace game_test
