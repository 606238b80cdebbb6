// The credits on the default data through the game's own start-up: the menu's Credits button by
// a click opens the short credits, their tables as Create builds them, the arrow keys jump pages,
// a credits page shows its names, the roll starts over at 102 s and a double click returns to the
// menu; the full credits reach part 2 and the thank-you screen, and Enter there leads to the title.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "runtime/Files/Object/Instance.h"
#include "tests/game/harness/GameRun.h"
#include "tests/game/scenes/CreditsTestSupport.h"
#include "tests/game/setup/SetupTestSupport.h"
#include "tests/support/TestPng.h"

namespace game_test {
namespace {

using ksl::Value;

// Plays the credits frame by frame in a running game and reads the credits object's fields, the
// recorded draws and saved frames to see where the roll stands. The fixture adds bounded waits,
// mouse clicks and the way in from the menu; the base class supplies the run, the field access and
// the key press. Three tests enter through the menu's button, while the last sets the global and
// enters the room directly. Frame limits are written as 60 times seconds, so they read against the
// credits' own clock.
constexpr int32_t kObjBtn = 84;
constexpr int32_t kRoomIntro = 0;
constexpr int32_t kRoomMenu = 1;
constexpr int32_t kKeyEnter = 13;
constexpr int32_t kKeyRight = 39;
constexpr int32_t kKeyLeft = 37;

// The base's SetUp hands drawFramesKept to the run it creates, so the value has to be set in the
// constructor, which GoogleTest runs before SetUp.
class CreditsRun : public CreditsRunBase {
 protected:
  // The rolls read at most the last frame's draws; the full credits run for minutes.
  CreditsRun() { drawFramesKept = 1; }
  // A condition that already holds costs no frame. The final call of done() covers the frame that
  // used up the limit, so success on the last allowed frame still counts.
  bool WaitFor(auto done, int32_t limit) {
    for (int32_t i = 0; i < limit && !done(); ++i) run->Frames(1);
    return done();
  }
  bool WaitForRoom(int32_t room, int32_t limit) {
    return WaitFor([&] { return run->Room() == room; }, limit);
  }
  // Takes four frames in all: two for the pointer to settle before the press, one with the button
  // down and one after the release.
  void ClickAt(int32_t x, int32_t y) {
    run->MouseMove(x, y);
    run->Frames(2);
    run->MousePress();
    run->Frames(1);
    run->MouseRelease();
    run->Frames(1);
  }
  // From the main menu, a click on the Credits button.
  void OpenFromTheMenu() {
    run->EnterRoom(kRoomMenu);
    run->Frames(5);
    CInstance* button = nullptr;
    for (CInstance* b : run->Instances(kObjBtn)) {
      // Buttons share one object, so the type alone is not enough: the menu flag has to be set as
      // well.
      if (run->Variable(b, "type").Real() == 181 && run->Variable(b, "menu").Truth()) button = b;
    }
    ASSERT_NE(button, nullptr) << "the menu's Credits button";
    // The button's position is read from the instance, and 8 pixels are added to land inside it
    // rather than on its origin.
    ClickAt(run->Variable(button, "x").Int() + 8, run->Variable(button, "y").Int() + 8);
    ASSERT_TRUE(WaitForRoom(kRoomCredits, 300)) << "the menu fades out to the credits";
    ASSERT_NE(Credits(), nullptr);
  }
};

TEST_F(CreditsRun, TheMenusButtonOpensTheShortCreditsWithTheirTables) {
  OpenFromTheMenu();
  EXPECT_FALSE(Field("full_credits").Truth());
  EXPECT_FALSE(run->Global("full_credits").Truth());
  EXPECT_EQ(Real("skip_btn"), -1) << "no skip button in the short credits";
  const Value pages = Field("arr_credits_text");
  // 78 rows in six pages; 39 of them are the names gathered below.
  const double rows[] = {9, 19, 19, 11, 10, 10};
  ASSERT_EQ(ArrayLength(pages), 6);
  for (int32_t p = 0; p < 6; ++p) EXPECT_EQ(ArrayLength(ArrayAt(pages, p)), rows[p]) << "page " << p;
  // rfind with position 0 tries the start of the text only, so this is a prefix test.
  EXPECT_EQ(std::string(ArrayAt(ArrayAt(pages, 3), 0).Text()).rfind("$", 0), 0u);
  EXPECT_NE(std::string(ArrayAt(ArrayAt(pages, 3), 0).Text()).find("TANQUELLE"), std::string::npos);
  // The name rows: 39 over the pages, 36 people and teams, the three credited twice named.
  std::vector<std::string> names;
  for (int32_t p = 0; p < 6; ++p) {
    const Value page = ArrayAt(pages, p);
    for (int32_t r = 0; r < ArrayLength(page); ++r) {
      const std::string row = ArrayAt(page, r).Text();
      // A row's first character is a mark, which substr(1) drops. A row with ">" is a name on any
      // page, one with "<" only on the last two pages.
      if (row.starts_with(">") || (p >= 4 && row.starts_with("<"))) names.push_back(row.substr(1));
    }
  }
  EXPECT_EQ(names.size(), 39u);
  std::map<std::string, int32_t> credited;
  for (const std::string& n : names) ++credited[n];
  // 39 rows less 36 distinct names leaves three repeats. With the three double credits below, the
  // other 33 names stand once each. The size is taken first because operator[] would add a missing
  // name with count 0.
  EXPECT_EQ(credited.size(), 36u);
  EXPECT_EQ(credited["Maren Holloway"], 2) << "design and testing";
  EXPECT_EQ(credited["Tobias Feld"], 2) << "programming and sound";
  EXPECT_EQ(credited["Ines Varga"], 2) << "art and tools";
  for (const auto& [name, times] : credited) {
    EXPECT_FALSE(name.empty() || name.starts_with("Credit Name")) << name;
    EXPECT_LE(name.size(), 16u) << name << ": longer than the columns are laid out for";
  }
  EXPECT_EQ(credited.count("SDL developers"), 1u) << "the thanks name the projects that ship in the game";
  EXPECT_EQ(ArrayLength(Field("arr_panels_timer")), 11);
  EXPECT_EQ(ArrayLength(Field("arr_panels_type")), 10);
  EXPECT_EQ(ArrayLength(Field("arr_subtitles_timer")), 11);
  EXPECT_EQ(ArrayLength(Field("star_x")), 81);
  EXPECT_NE(std::string(Field("percent_text").Text()).find(": 0%"), std::string::npos) << "no journal yet";
}

TEST_F(CreditsRun, TheArrowsJumpPagesAPageShowsItsNamesAndADoubleClickReturnsToTheMenu) {
  OpenFromTheMenu();
  // 420 frames give the 5 s entry two seconds to spare.
  ASSERT_TRUE(WaitFor([&] { return Real("credits_progress") == 1; }, 60 * 7)) << "the first page at 5 s";
  EXPECT_EQ(Real("credits_page"), 0);
  Key(kKeyRight);
  // Entry 2 starts at 15 s and entry 3 at 30 s, so 30 - 3 = 27 lies near the end of entry 2, which
  // the progress then shows.
  EXPECT_NEAR(Real("timer"), 27, 0.02) << "3 s before the entry after the next";
  EXPECT_NEAR(Real("manual_wait"), 6, 0.02);
  run->Frames(1);
  EXPECT_EQ(Real("credits_progress"), 2);
  EXPECT_EQ(Real("credits_page"), 1);
  // 90 frames are 1.5 s, well inside the 6 s just set in manual_wait, so the clock must not have
  // moved.
  run->Frames(90);
  EXPECT_NEAR(Real("timer"), 27, 0.02) << "the clock holds after a jump";
  EXPECT_GT(Real("dots_countdown"), 0) << "the page dots show";

  // The page's rows: its heading white, names yellow and roles orange, on black.
  const std::set<std::string> kProductionNames = {"Della Ruiz",   "Oskar Lindqvist", "Priya Natarajan", "Lotte Vermeer",
                                                  "Hugo Castell", "Yuna Sato",       "Maren Holloway",  "Bram de Wit",
                                                  "Celine Aubert"};
  bool white = false, yellow = false, orange = false;
  // The run keeps one frame of draws, so the rows have to be read before another frame is run.
  for (const RecordedDraw& d : run->DrawsOfFrame(run->FrameCount())) {
    if (std::string(d.record.call).rfind("draw_text", 0) != 0) continue;
    if (d.record.colour == 0xFFFFFF) white = true;
    // The heading is told by its colour, a name by its text being in the set, and a role by being
    // neither.
    const bool name = kProductionNames.count(d.text) > 0;
    if (name) yellow = true;
    if (d.record.colour != 0xFFFFFF && !d.text.empty() && !name) orange = true;
  }
  EXPECT_TRUE(white && yellow && orange) << "heading, names and roles drawn";
  const std::filesystem::path png = std::filesystem::path(run->DataHome()) / "credits_page.png";
  ASSERT_TRUE(run->WriteFramePng(png.string()));
  int width = 0, height = 0;
  const std::vector<uint8_t> rgba = test_png::Read(png, &width, &height);
  ASSERT_GE(width, 960);
  size_t lit = 0, black = 0;
  // Four bytes make a pixel, and the fourth is left out of the sum, which therefore runs from 0 to
  // 765. Sums from 30 to 300 count as neither lit nor black.
  for (size_t i = 0; i + 3 < rgba.size(); i += 4) {
    const int sum = rgba[i] + rgba[i + 1] + rgba[i + 2];
    if (sum > 300) ++lit;
    if (sum < 30) ++black;
  }
  // Size / 4 is the number of pixels and / 2 is half of them: at 960 x 540, more than 259200 have
  // to be black.
  EXPECT_GT(black, rgba.size() / 4 / 2) << "black behind the page";
  EXPECT_GT(lit, 200u) << "the rows' text";

  Key(kKeyLeft);
  EXPECT_EQ(Real("credits_progress"), 1) << "back into the previous entry";
  EXPECT_EQ(Real("credits_page"), 0);

  run->Frames(40);
  ClickAt(240, 135);
  // The second click has to come while this countdown runs, so no frames are put between the two
  // clicks.
  EXPECT_GT(Real("click_countdown"), 80) << "a first click only arms";
  EXPECT_FALSE(Field("credits_are_ending").Truth());
  ClickAt(240, 135);
  EXPECT_TRUE(Field("credits_are_ending").Truth());
  // 100 frames are about 1.67 s, just over the 1.5 s that the ending takes.
  ASSERT_TRUE(WaitForRoom(kRoomMenu, 100)) << "1.5 s after the skip";
  run->Frames(1);
  // With no instance of object 93 the 1.0 stands in and the check passes; otherwise the first one
  // has to be visible.
  EXPECT_EQ(run->Instances(93).empty() ? 1.0 : run->Variable(run->Instances(93).front(), "visible").Real(), 1);
}

// The right arrow steps entry by entry to the thank-you screen; the roll then runs on into the
// restart entry (99 s), and 3 s into it, at 102 s, starts over from its first entry.
TEST_F(CreditsRun, TheShortCreditsStartOverAt102Seconds) {
  OpenFromTheMenu();
  ASSERT_TRUE(WaitFor([&] { return Real("credits_progress") == 0; }, 60 * 2));
  for (int32_t entry = 1; entry <= 8; ++entry) {
    Key(kKeyRight);
    // The next key is pressed only once the entry is reached, so that each press starts from a
    // known entry.
    ASSERT_TRUE(WaitFor([&] { return Real("credits_progress") == entry; }, 60 * 10)) << "entry " << entry;
  }
  EXPECT_NEAR(Real("timer"), 96, 0.1) << "3 s before the restart entry, held";
  EXPECT_EQ(Real("credits_page"), 5);
  // The 6 s hold and the 3 s left up to 99 s make 9 s, within the limit of 10.
  ASSERT_TRUE(WaitFor([&] { return Real("credits_progress") == 9; }, 60 * 10));
  EXPECT_NEAR(Real("timer"), 99, 0.1);
  ASSERT_TRUE(WaitFor([&] { return Real("credits_progress") == 0; }, 60 * 4));
  EXPECT_LT(Real("timer"), 0.1);
  // -1 means that no page is up, as before the first one.
  EXPECT_EQ(Real("credits_page"), -1);
  EXPECT_EQ(Real("d_logo_yshift"), 80);
}

// The finale leaves the global set and goes to room 8, as its dialogue does.
TEST_F(CreditsRun, TheFullCreditsReachPart2AndTheThankYouScreenAndEnterLeadsToTheTitle) {
  Enter(true);
  run->Frames(1);
  EXPECT_TRUE(Field("full_credits").Truth());
  // The object has its own copy of the flag by now, so clearing the global does not change the
  // roll under way.
  EXPECT_FALSE(run->Global("full_credits").Truth()) << "the next credits are the short ones";
  EXPECT_NE(Real("skip_btn"), -1) << "the skip button";
  EXPECT_EQ(ArrayLength(Field("arr_panels_timer2")), 17);
  EXPECT_EQ(ArrayLength(Field("arr_subtitles_timer")), 41);
  EXPECT_EQ(ArrayLength(Field("arr_subtitles_timer2")), 41);
  // Two seconds put the clock past the half second that skips wait for, so the refusal below comes
  // from the missing end panel.
  run->Frames(120);
  Key(kKeyEnter);
  EXPECT_FALSE(Field("credits_are_ending").Truth()) << "no skip by key before the end panel";
  // The first picture (33 s) behind its opened curtains, the first subtitle (34 s) on its band.
  ASSERT_TRUE(WaitFor([&] { return Real("timer") > 35.5; }, 60 * 40));
  // Entry 8 of the first timeline starts at 33 s, and the next one at 92.75 s.
  EXPECT_EQ(Real("credits_progress"), 8);
  EXPECT_EQ(Real("panel_page"), 5);
  const std::filesystem::path picture = std::filesystem::path(run->DataHome()) / "credits_picture.png";
  ASSERT_TRUE(run->WriteFramePng(picture.string()));
  {
    int w = 0, h = 0;
    const std::vector<uint8_t> rgba = test_png::Read(picture, &w, &h);
    ASSERT_EQ(w, 960);
    size_t coloured = 0, bright = 0;
    for (int y = 0; y < 400; ++y) {
      // The sum is compared before it is added, so each pixel adds 0 or 1. More than 192000 of the
      // 384000 pixels scanned have to pass.
      for (int x = 0; x < w; ++x) coloured += rgba[(size_t(y) * w + x) * 4 + 0] + rgba[(size_t(y) * w + x) * 4 + 1] > 60;
    }
    for (int y = 440; y < 480; ++y) {
      // Asking for blue as well as red keeps yellow from counting as white.
      for (int x = 300; x < 660; ++x) bright += rgba[(size_t(y) * w + x) * 4 + 0] > 200 && rgba[(size_t(y) * w + x) * 4 + 2] > 200;
    }
    EXPECT_GT(coloured, size_t(w) * 200) << "the picture fills the screen";
    EXPECT_GT(bright, 20u) << "the subtitle's white text on its band";
  }
  // About 220 s remain from 35.5 s to 256 s, and the limit allows 230.
  ASSERT_TRUE(WaitFor([&] { return Field("timer_part2").Truth(); }, 60 * 230)) << "part 2 at 256 s";
  // Part 2 counts its entries and its clock from the start again, so entry 2 here is the one at 68
  // s of the second timeline.
  ASSERT_TRUE(WaitFor([&] { return Real("credits_progress") == 2; }, 60 * 75)) << "the thank-you screen at 68 s";
  run->Frames(60 * 21);
  const std::filesystem::path png = std::filesystem::path(run->DataHome()) / "credits_thanks.png";
  ASSERT_TRUE(run->WriteFramePng(png.string()));
  int width = 0, height = 0;
  const std::vector<uint8_t> rgba = test_png::Read(png, &width, &height);
  size_t lit = 0;
  for (size_t i = 0; i + 3 < rgba.size(); i += 4) lit += rgba[i] + rgba[i + 1] + rgba[i + 2] > 300 ? 1 : 0;
  EXPECT_GT(lit, 100u) << "stars and lines";
  EXPECT_TRUE(Field("thankyou_started").Truth()) << "the closing music";
  // The same key that was refused at the start is accepted now that the end panel is reached.
  Key(kKeyEnter);
  EXPECT_TRUE(Field("credits_are_ending").Truth());
  ASSERT_TRUE(WaitForRoom(kRoomIntro, 100));
  EXPECT_EQ(run->Global("intro_state").Real(), 0);
}

}  // namespace
}  // namespace game_test
