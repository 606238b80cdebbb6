// The options pages of the pause menu: which pages they are, when the sound test, language and
// difficulty may change (and their buttons' dim panels and grey captions), the names beside the
// buttons and the row of submenu names.
#include <gtest/gtest.h>

#include "tests/game/ui/PanelTestSupport.h"

namespace game_test {
namespace {

constexpr uint32_t kGrey = 8421504;
constexpr uint32_t kWhite = 16777215;
// Each of the three colour channels is 153, a lighter grey than kGrey, whose channels are 128.
constexpr uint32_t kUnselected = 153 + 256 * 153 + 65536 * 153;

// Prepares a pause menu with fixed measures and reads drawn labels back from the call log, so
// positions can be worked out by hand.
class OptionsMenu : public PanelRun {
 protected:
  void SetUp() override {
    PanelRun::SetUp();
    // The base class can leave run null, and the lines below would then use a game that does not
    // exist.
    if (run == nullptr) return;
    run->Frames(1);
    // Challenge mode blocks the difficulty, so tests start with it off and switch it on where they
    // need it.
    run->SetGlobal("g_challenge_mode", false);
  }
  double Ask(const char* script) { return CallScript(ScriptNamed(script), {}).Real(); }
  // A pause menu whose labels start at its own x.
  CInstance* Menu() {
    CInstance* menu = Make(kObjIngameMenu, 100, 0);
    // With the menu at x 100 and the offsets below at 0, labels are drawn at 130 - 100 = 30, the x
    // expected of every label on a button row.
    Set(menu, "pause_x", 130);
    Set(menu, "x_offset", 0);  // the panel at the menu's own place: the layer's x is the room's less 100
    Set(menu, "header_text_xoffset", 0);
    Set(menu, "height_per_item", 20);
    // The order matters, not only the members: the submenu row is drawn from left to right in this
    // order.
    Set(menu, "submenus", ArrayOf({211, 210, 209}));
    return menu;
  }
  struct Label {
    double x, y;
    uint32_t colour;
    std::string text;
  };
  // Reads x, y, colour and text from arguments 0, 1, 3 and 4 of the logged outline calls. A change
  // to that script's parameter order has to be followed here.
  std::vector<Label> Labels() const {
    std::vector<Label> labels;
    for (const LoggedCall& c : CallsOf("draw_text_outline")) {
      labels.push_back({c.args[0].Real(), c.args[1].Real(), uint32_t(c.args[3].Real()), c.args[4].Text()});
    }
    return labels;
  }
};

TEST_F(OptionsMenu, TheFourOptionsPagesAreActive) {
  for (double page : {209, 210, 211, 215, 212, 0}) {
    run->SetGlobal("g_menu_current", page);
    // The condition fits just the pages in this list, where 212 is the one number above 209 that
    // is no options page.
    EXPECT_EQ(CallScript(ScriptNamed("options_active"), {}).Truth(), page >= 209 && page != 212) << page;
  }
}

TEST_F(OptionsMenu, TheSoundTestLanguageAndDifficultyChangeOnlyWhereTheyMay) {
  struct Case {
    int32_t room;
    bool menu, challenge;
    int32_t languages;
    double stt, lang, diff;
  };
  // The sound test depends on the room alone. The language also needs more than one entry, which
  // is why the third row gives 0. The difficulty is refused in challenge mode and, in room 1,
  // while the menu is open; in room 2 an open menu does not block it.
  const Case cases[] = {
      {1, false, false, 2, 1, 1, 1}, {1, true, false, 2, 1, 1, 0}, {1, false, false, 1, 1, 0, 1},
      {2, true, false, 2, 0, 0, 1},  {2, false, true, 2, 0, 0, 0}, {1, false, true, 3, 1, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("room " + std::to_string(c.room) + (c.menu ? " with the menu" : "") +
                 (c.challenge ? " challenge" : ""));
    if (run->Room() != c.room) run->EnterRoom(c.room);
    // Removes the menu a previous row may have left, since its mere presence changes the answer
    // for the difficulty.
    CallBuiltin("instance_destroy", {kObjIngameMenu});
    if (c.menu) Menu();
    run->SetGlobal("g_challenge_mode", c.challenge);
    // Only the length matters here: the number of entries is the number of languages, and their
    // values stay 0.
    ksl::Value languages = CallBuiltin("array_create", {c.languages, 0});
    run->SetGlobal("arr_languages_enabled", languages);
    EXPECT_EQ(Ask("stt_ok"), c.stt);
    EXPECT_EQ(Ask("lang_ok"), c.lang);
    EXPECT_EQ(Ask("diff_ok"), c.diff);
  }
  run->EnterRoom(0);
  run->SetGlobal("g_challenge_mode", false);
  EXPECT_EQ(Ask("diff_ok"), 0) << "never in the boot room";
}

TEST_F(OptionsMenu, EachLabelSitsOnItsButtonsRow) {
  CInstance* menu = Menu();
  struct Case {
    double page;
    std::vector<Label> want;  // after the title
  };
  // The table is indexed by page number, so 216 entries are needed to reach page 215.
  run->SetGlobal("g_menu_buttons", CallBuiltin("array_create", {216, 0}));
  CallBuiltin("array_set", {run->Global("g_menu_buttons"), 211, ArrayOf({156, 199, 167})});
  CallBuiltin("array_set", {run->Global("g_menu_buttons"), 215, ArrayOf({197, 167})});
  CallBuiltin("array_set", {run->Global("g_menu_buttons"), 210, ArrayOf({110, 111, 198, 167})});
  run->EnterRoom(2);  // a game room: the language and sound test are greyed, the difficulty not
  // A row is 20 high, and a page with fewer than four buttons is pushed down by 7.5 for each one
  // short. On page 211, three buttons give 50 + 7.5 + 20 for the first and + 40 for the second.
  // Page 210 has four, so its third button sits at 50 + 60. Button 167 gets no label, nor do 110
  // and 111.
  const Case cases[] = {
      {211, {{30, 50 + 7.5 + 20, kWhite, "T156"}, {30, 50 + 7.5 + 40, kWhite, "T5542"}}},
      {215, {{30, 50 + 15 + 20, kGrey, "T5810"}}},
      {210, {{30, 50 + 60, kGrey, "T5804"}}},
  };
  for (const Case& c : cases) {
    run->SetGlobal("g_menu_current", c.page);
    Mark();
    CallScript(ScriptNamed("draw_options_labels"), {10, 20, 200, 50}, menu);
    const auto labels = Labels();
    // One more than the table lists, for the title drawn first. It has to be an assertion because
    // the loop indexes up to that size.
    ASSERT_EQ(labels.size(), c.want.size() + 1) << c.page;
    EXPECT_EQ(labels[0].y, 50) << "the title";
    for (size_t i = 0; i < c.want.size(); ++i) {
      EXPECT_EQ(labels[i + 1].x, c.want[i].x) << c.page;
      EXPECT_DOUBLE_EQ(labels[i + 1].y, c.want[i].y) << c.page;
      EXPECT_EQ(labels[i + 1].colour, c.want[i].colour) << c.page;
      EXPECT_EQ(labels[i + 1].text, c.want[i].text) << c.page;
    }
  }
}

TEST_F(OptionsMenu, TheSubmenuRowShowsTheCurrentPageInWhite) {
  Menu();
  run->SetGlobal("g_menu_current", 210);
  Mark();
  CallScript(ScriptNamed("draw_submenu_names"), {240, 10});
  const auto names = Labels();
  ASSERT_EQ(names.size(), 3u);
  // In the order of the menu's submenus 211, 210 and 209, so the current page 210 is the one in
  // the middle.
  const char* want[] = {"T5536", "T5538", "T5537"};
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(names[i].text, want[i]);
    EXPECT_EQ(names[i].colour, i == 1 ? kWhite : kUnselected);
    if (i > 0) { EXPECT_GT(names[i].x, names[i - 1].x); }
  }
  // The exact positions depend on the text widths, so only the order and the two sides of x 240
  // are checked.
  EXPECT_LT(names[0].x, 240) << "centred on x";
  EXPECT_GT(names[2].x, 240);
  CallBuiltin("instance_destroy", {kObjIngameMenu});
  Mark();
  CallScript(ScriptNamed("draw_submenu_names"), {240, 10});
  EXPECT_TRUE(Labels().empty()) << "no menu, no names";
}

// The buttons that ask the same questions: active only where the option may change, else drawn
// with the dim panel and a grey caption.
TEST_F(OptionsMenu, OptionButtonsAreActiveOnlyWhereTheirOptionMayChange) {
  struct Case {
    int32_t room;
    bool challenge;
    // In the same order as types below, since both are indexed by k.
    bool active[3];  // 197, 198, 156
  };
  const Case cases[] = {
      {1, false, {true, true, true}}, {2, false, {false, false, true}}, {2, true, {false, false, false}}};
  const double types[] = {197, 198, 156};
  for (const Case& c : cases) {
    if (run->Room() != c.room) run->EnterRoom(c.room);
    run->SetGlobal("g_challenge_mode", c.challenge);
    // Two languages are enabled, so the language button depends on the room and not on a missing
    // choice.
    run->SetGlobal("arr_languages_enabled", CallBuiltin("array_create", {2, 0}));
    for (int32_t k = 0; k < 3; ++k) {
      SCOPED_TRACE("room " + std::to_string(c.room) + " button " + std::to_string(int32_t(types[k])));
      CInstance* b = Button(int32_t(types[k]), 100, 100);
      // Keeps the hover state out of the drawing, so the panel's colour reflects only whether the
      // button is active.
      Set(b, "mouseover", false);
      // The button works out active in its own frame code, so one frame must pass before it is
      // read.
      run->Frames(1);
      EXPECT_EQ(Truth(b, "active"), c.active[k]);
      Mark();
      // Remembers where the draw list ends, because the frame just run has added draws that must
      // not be judged.
      const size_t before = run->Draws().size();
      CallScript(ScriptNamed("draw_tooltip"), {100, 100, "Caption", "", 4}, b);
      bool dim = false;
      for (size_t i = before; i < run->Draws().size(); ++i) {
        // Narrows the draws to the unrotated panel at normal width. If several match, the last one
        // decides, as it is assigned and not accumulated.
        const DrawRecord& r = run->Draws()[i].record;
        if (r.sprite == 194 && r.angle == 0 && r.xScale == 1) dim = r.colour == 3155751;
      }
      EXPECT_EQ(dim, !c.active[k]) << "the dim panel of an option that cannot change";
      // Each pass makes its own button, so the old one must not linger and draw or react in the
      // next.
      Destroy(b);
    }
  }
}

}  // namespace
}  // namespace game_test
