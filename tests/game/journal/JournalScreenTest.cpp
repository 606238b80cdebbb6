// The journal screen's rules on the default data, in the town: the tabs by chapter and in a
// challenge run, the rows' colours and captions, the list arrows, the book's animation frames and
// backdrop on the draw recorder, the pages' header, and a second close while the book leaves.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "tests/game/journal/JournalTestSupport.h"
#include "tests/game/journal/JournalUserEvent.h"

namespace journal_test {
namespace {

constexpr int32_t kSprBlock = 25, kSprTurningPage = 138, kSprArrow = 769, kSprOpening = 711, kSprBook = 1031,
                  kSprFill = 1074, kSprTutorialPicture = 1058, kSprCountIcon = 485;
constexpr uint32_t kInkFound = 5742519, kInkUnfound = 11721190;

using game_test::RecordedDraw;

class JournalScreen : public JournalRun {
 protected:
  // The journal button clicked and the book come to rest on its front page.
  void Open() {
    ClickButton(kTypeToggle);
    ASSERT_NE(Journal(), nullptr);
    UntilIdle();
  }
  // Sounds played since the call log's entry `from`.
  std::vector<double> SoundsSince(size_t from) const {
    std::vector<double> sounds;
    for (size_t i = from; i < run->Calls().size(); ++i) {
      if (run->Calls()[i].name == "sound_play") sounds.push_back(run->Calls()[i].args.at(0).Real());
    }
    return sounds;
  }
  bool Played(size_t from, double sound) const {
    const std::vector<double> s = SoundsSince(from);
    return std::find(s.begin(), s.end(), sound) != s.end();
  }
  std::vector<RecordedDraw> Matching(int32_t frame, const std::function<bool(const DrawRecord&)>& keep) const {
    std::vector<RecordedDraw> out;
    for (const game_test::RecordedDraw& d : run->DrawsOfFrame(frame)) {
      if (keep(d.record)) out.push_back(d);
    }
    return out;
  }

  // Clicks the button and plays the animation it starts to its end, frame by frame: for each
  // frame that drew the animation, the draws that `keep` picks.
  std::vector<std::vector<DrawRecord>> Animation(int32_t type, const std::function<bool(const DrawRecord&)>& keep) {
    std::vector<std::vector<DrawRecord>> frames;
    CInstance* b = Button(type);
    EXPECT_NE(b, nullptr) << type;
    if (b == nullptr) return frames;
    run->MouseMove((run->Variable(b, "bbox_left").Int() + run->Variable(b, "bbox_right").Int()) / 2,
                   (run->Variable(b, "bbox_top").Int() + run->Variable(b, "bbox_bottom").Int()) / 2);
    run->Frames(12);
    run->MousePress();
    bool started = false;
    for (int32_t i = 0; i < 60; ++i) {
      run->Frames(1);
      if (i == 0) run->MouseRelease();
      const bool gone = Journal() == nullptr;
      const bool running = !gone && J("animation_state") != -1;
      if (running || gone || started) {
        std::vector<DrawRecord> picked;
        for (const RecordedDraw& d : Matching(run->FrameCount(), keep)) picked.push_back(d.record);
        if (running || started) frames.push_back(picked);
      }
      if (running) started = true;
      if (started && !running) break;
    }
    return frames;
  }
  static std::vector<int32_t> FramesOf(const std::vector<std::vector<DrawRecord>>& animation) {
    std::vector<int32_t> out;
    for (const std::vector<DrawRecord>& f : animation) out.push_back(f.empty() ? -1 : f.back().frame);
    return out;
  }
};

std::vector<int32_t> Steps(std::initializer_list<int32_t> steps) { return steps; }

TEST_F(JournalScreen, TheTabsFollowTheChapterAndAChallengeRunListsOnlyTheTutorials) {
  StartInTown();
  run->LogInsteadOf<"set_camera">();
  // get_chapter reads the story's progression, or the floor in a challenge run.
  struct Case {
    double progression;
    bool challenge;
    double menuMax;
  };
  for (const Case& c : {Case{4, false, 1}, Case{30010, false, 6}, Case{4, true, 0}}) {
    run->SetGlobal("g_quest_progression", c.progression);
    run->SetGlobal("g_challenge_mode", c.challenge);
    const size_t from = run->Calls().size();
    Call("instance_create", {0, 0, kObjJournalNew});
    ASSERT_NE(Journal(), nullptr);
    EXPECT_EQ(J("menu_max"), c.menuMax) << c.progression << (c.challenge ? " in a challenge" : "");
    EXPECT_EQ(J("menu"), -2);
    EXPECT_EQ(J("x"), 0);
    EXPECT_EQ(J("y"), 0) << "the town has no map view to follow";
    EXPECT_TRUE(Played(from, 154));
    for (size_t i = from; i < run->Calls().size(); ++i) EXPECT_NE(run->Calls()[i].name, "set_camera");
    Call("journal_close", {});
    run->Frames(1);
    ASSERT_EQ(Journal(), nullptr);
  }
  run->SetGlobal("g_quest_progression", 4);
  // A challenge run: both arrows open the tutorials from the front page, tab -1 never shows.
  run->SetGlobal("g_challenge_mode", true);
  Open();
  for (int32_t arrow : {kTypeRight, kTypeLeft}) {
    ClickButton(arrow);
    EXPECT_EQ(J("menu"), 0) << arrow;
    EXPECT_EQ(J("animation_state"), 1) << arrow;
    UntilIdle();
    EXPECT_EQ(Rows().size(), 15u);
    ClickButton(arrow);
    EXPECT_EQ(J("menu"), -2) << arrow << ": past the tutorials the book closes";
    EXPECT_EQ(J("animation_state"), 3);
    UntilIdle();
  }
}

TEST_F(JournalScreen, RowsShowFoundNotesDarkAndOnlyFoundNotesOpen) {
  StartInTown();
  run->LogInsteadOf<"sound_play">();
  for (int32_t note : {1, 3}) game_test::CallBuiltin("array_set", {run->Global("g_journal_unlocked"), note, true});
  Open();
  size_t from = run->Calls().size();
  ClickButton(kTypeRight);
  EXPECT_TRUE(Played(from, 16)) << "the book opens";
  UntilIdle();
  ASSERT_EQ(J("menu"), -1);
  EXPECT_EQ(J("unlocked"), 2);
  const std::vector<CInstance*> rows = Rows();
  ASSERT_EQ(rows.size(), 29u);
  for (int32_t i = 0; i < 6; ++i) {
    const bool found = i == 1 || i == 3;
    CInstance* r = rows[i];
    EXPECT_EQ(run->Variable(r, "index").Real(), i);
    EXPECT_EQ(run->Variable(r, "index_list").Real(), i);
    EXPECT_EQ(run->Variable(r, "y").Real(), 74 + 17 * i);
    EXPECT_EQ(uint32_t(run->Variable(r, "color").Real()), found ? kInkFound : kInkUnfound) << i;
    const std::string caption = run->Variable(r, "text").Text();
    EXPECT_EQ(caption.rfind(found ? "[#B79F57]" : "[#E6D9B2]", 0), 0u) << caption;
    EXPECT_NE(caption.find(Call("gtxt", {160, i + 1}).Text()), std::string::npos) << caption;
    EXPECT_EQ(run->Variable(r, "active").Truth(), found) << "row " << i;
  }
  ClickOn(rows[0]);
  EXPECT_EQ(J("current_index"), -1) << "a note not yet found does not open";
  ClickOn(rows[3]);
  EXPECT_EQ(J("current_index"), 3);
  EXPECT_EQ(run->Variable(Journal(), "headline").Text(), game_test::ArrayAt(run->Global("g_journal_entry_name"), 3).Text());
  // The next tab turns the page (forward, sound 145); the one after that the tutorials.
  from = run->Calls().size();
  ClickButton(kTypeRight);
  EXPECT_TRUE(Played(from, 145));
  EXPECT_FALSE(J("reverse") > 0.5);
  UntilIdle();
  EXPECT_EQ(J("unlocked"), 2) << "chapter 1 holds notes 0 to 4";
  from = run->Calls().size();
  ClickButton(kTypeLeft);
  EXPECT_TRUE(Played(from, 145));
  EXPECT_TRUE(J("reverse") > 0.5);
  UntilIdle();
  from = run->Calls().size();
  ClickButton(kTypeLeft);
  EXPECT_TRUE(Played(from, 175)) << "left of all notes the book closes";
  EXPECT_EQ(J("menu"), -2);
}

TEST_F(JournalScreen, TheListArrowsScrollARowWithinTheList) {
  StartInTown();
  run->LogInsteadOf<"sound_play">();
  Open();
  ClickButton(kTypeRight);
  UntilIdle();
  CInstance* up = Arrow(1);
  CInstance* down = Arrow(-1);
  ASSERT_NE(up, nullptr);
  ASSERT_NE(down, nullptr);
  run->Frames(1);
  EXPECT_FALSE(run->Variable(up, "active").Truth()) << "at the top";
  EXPECT_TRUE(run->Variable(down, "active").Truth());
  std::vector<RecordedDraw> arrows = Matching(run->FrameCount(), [](const DrawRecord& r) { return r.sprite == kSprArrow; });
  ASSERT_EQ(arrows.size(), 1u) << "only the down arrow is drawn";
  EXPECT_EQ(arrows[0].record.yScale, -1);

  // A click on the down arrow: a row on, sound 19, the press's frames from 0.
  const size_t from = run->Calls().size();
  run->MouseMove((run->Variable(down, "bbox_left").Int() + run->Variable(down, "bbox_right").Int()) / 2,
                 (run->Variable(down, "bbox_top").Int() + run->Variable(down, "bbox_bottom").Int()) / 2);
  run->Frames(12);
  run->MousePress();
  std::vector<int32_t> frames;
  for (int32_t i = 0; i < 8; ++i) {
    run->Frames(1);
    if (i == 0) run->MouseRelease();
    for (const RecordedDraw& d : Matching(run->FrameCount(), [](const DrawRecord& r) { return r.sprite == kSprArrow && r.yScale < 0; })) {
      frames.push_back(d.record.frame);
    }
  }
  EXPECT_EQ(J("scroll"), 1);
  EXPECT_TRUE(Played(from, 19));
  EXPECT_EQ(frames, Steps({0, 0, 1, 1, 2, 2, 3, 3}));
  const std::vector<CInstance*> rows = Rows();
  EXPECT_FALSE(run->Variable(rows[0], "visible").Truth());
  EXPECT_TRUE(run->Variable(rows[6], "visible").Truth()) << "the next row is the bottom row";
  EXPECT_EQ(run->Variable(rows[1], "y").Real(), 74);
  EXPECT_EQ(run->Variable(rows[6], "y").Real(), 74 + 5 * 17);
  EXPECT_TRUE(run->Variable(up, "active").Truth());

  // Down to the last row: 23 of 29, where only the up arrow is left.
  for (int32_t i = 0; i < 40 && J("scroll") < 23; ++i) ClickOn(down);
  EXPECT_EQ(J("scroll"), 23);
  run->Frames(1);
  EXPECT_FALSE(run->Variable(down, "active").Truth());
  EXPECT_TRUE(run->Variable(up, "active").Truth());
  EXPECT_EQ(VisibleRows(), 6u);

  // Chapter 1's five rows: no arrow at all.
  ClickButton(kTypeRight);
  UntilIdle();
  run->Frames(1);
  EXPECT_EQ(J("entries"), 5);
  EXPECT_FALSE(run->Variable(up, "active").Truth());
  EXPECT_FALSE(run->Variable(down, "active").Truth());
  EXPECT_TRUE(Matching(run->FrameCount(), [](const DrawRecord& r) { return r.sprite == kSprArrow; }).empty());
}

TEST_F(JournalScreen, TheBookAnimatesFrameByFrameOverARampedBackdrop) {
  StartInTown();
  const auto backdrop = [](const DrawRecord& r) { return r.sprite == kSprBlock && r.x == 0 && r.y == 0 && r.xScale == 30; };
  const auto book = [](const DrawRecord& r) { return r.sprite == kSprBook && std::string(r.call) == "draw_sprite"; };
  const auto lower = [](const DrawRecord& r) { return r.sprite == kSprOpening && r.y == 70; };
  const auto page = [](const DrawRecord& r) { return r.sprite == kSprTurningPage; };

  const std::vector<std::vector<DrawRecord>> appear = Animation(kTypeToggle, book);
  EXPECT_EQ(FramesOf(appear), Steps({0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6}));
  ASSERT_NE(Journal(), nullptr);
  const std::vector<std::vector<DrawRecord>> open = Animation(kTypeRight, lower);
  EXPECT_EQ(FramesOf(open), Steps({0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7}));
  // The turning page: twice a frame (Draw and Draw End), forward 0 to 8, back 9 to 1.
  const std::vector<std::vector<DrawRecord>> forward = Animation(kTypeRight, page);
  EXPECT_EQ(FramesOf(forward), Steps({0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7, 8, 8}));
  // The last step's Draw End already sees the book at rest.
  for (size_t i = 0; i < forward.size(); ++i) EXPECT_EQ(forward[i].size(), i + 1 < forward.size() ? 2u : 1u) << i;
  const std::vector<std::vector<DrawRecord>> back = Animation(kTypeLeft, page);
  EXPECT_EQ(FramesOf(back), Steps({9, 8, 8, 7, 7, 6, 6, 5, 5, 4, 4, 3, 3, 2, 2, 1, 1}));
  const std::vector<std::vector<DrawRecord>> close = Animation(kTypeLeft, lower);
  EXPECT_EQ(FramesOf(close), Steps({7, 6, 6, 5, 5, 4, 4, 3, 3, 2, 2, 1, 1, 0, 0}));
  ASSERT_EQ(J("menu"), -2);

  // The backdrop darkens from 0 as the book comes and clears to 0 on the last step as it goes.
  const std::vector<std::vector<DrawRecord>> leave = Animation(kTypeClose, backdrop);
  ASSERT_EQ(leave.size(), 13u);
  EXPECT_NEAR(leave.front().at(0).alpha, 0.5, 1e-4);
  EXPECT_NEAR(leave[6].at(0).alpha, 0.5 - 0.5 * 6 / 13, 1e-4);
  EXPECT_EQ(leave.back().at(0).alpha, 0);
  EXPECT_EQ(Journal(), nullptr);
  const std::vector<std::vector<DrawRecord>> again = Animation(kTypeToggle, backdrop);
  ASSERT_EQ(again.size(), 13u);
  EXPECT_EQ(again.front().at(0).alpha, 0);
  EXPECT_NEAR(again.back().at(0).alpha, 0.5 * 12 / 13, 1e-4);
}

TEST_F(JournalScreen, ThePagesShowTheirHeaderPictureAndCount) {
  StartInTown();
  Open();
  ClickButton(kTypeRight);
  UntilIdle();
  run->Frames(1);
  const auto drew = [&](const std::string& text, float x, float y) {
    for (const RecordedDraw& d : run->DrawsOfFrame(run->FrameCount())) {
      if (d.text == text && d.record.x == x && d.record.y == y) return true;
    }
    return false;
  };
  EXPECT_TRUE(drew("0/29", 131, 181)) << "the count of found notes";
  EXPECT_FALSE(Matching(run->FrameCount(), [](const DrawRecord& r) { return r.sprite == kSprCountIcon; }).empty());
  // The tutorials (left from the front page): no count; a page with a heading icon indents it.
  ClickButton(kTypeLeft);
  UntilIdle();
  ClickButton(kTypeLeft);
  UntilIdle();
  ASSERT_EQ(J("menu"), 1);
  CInstance* third = Rows().at(2);
  ClickOn(third);
  ASSERT_EQ(J("current_index"), 2);
  run->Frames(30);
  const std::string headline = run->Variable(Journal(), "headline").Text();
  EXPECT_TRUE(drew(headline, 173 + 12, 84)) << "the heading after its icon";
  const std::vector<RecordedDraw> icon =
      Matching(run->FrameCount(), [](const DrawRecord& r) { return r.sprite == 300 && r.x == 173 && r.y == 87; });
  ASSERT_EQ(icon.size(), 1u) << "the heading's icon";
  EXPECT_EQ(icon[0].record.colour, uint32_t(run->Global("g_cc_pink").Real()));
  EXPECT_TRUE(Matching(run->FrameCount(), [](const DrawRecord& r) { return r.sprite == kSprCountIcon; }).empty());
  // The picture: a dark 88 x 88 square and the page's frame of the pictures, faded in.
  EXPECT_FALSE(Matching(run->FrameCount(), [](const DrawRecord& r) {
                 return r.sprite == kSprFill && r.x == 0 && r.y == 0 && r.xScale == 88 && r.yScale == 88;
               }).empty());
  const std::vector<RecordedDraw> picture =
      Matching(run->FrameCount(), [](const DrawRecord& r) { return r.sprite == kSprTutorialPicture; });
  ASSERT_EQ(picture.size(), 1u);
  EXPECT_EQ(picture[0].record.frame, 2);
  EXPECT_GE(J("tutorial_img_a"), 1);
  // A page that fits its pane leaves the slider ungrabbable and reports no overflow.
  EXPECT_LE(J("current_quest_text_height"), 0);
  EXPECT_FALSE(run->Variable(run->Instances(kObjMenuSlider).at(0), "grabbable").Truth());
}

TEST_F(JournalScreen, ASecondCloseWhileTheBookLeavesDoesNotRestartIt) {
  StartInTown();
  Open();
  ClickButton(kTypeToggle);
  ASSERT_NE(Journal(), nullptr);
  ASSERT_EQ(J("animation_state"), 4);
  const double timer = J("animation_timer");
  CInstance* toggle = Button(kTypeToggle);
  ASSERT_NE(toggle, nullptr);
  run->MouseMove(run->Variable(toggle, "bbox_left").Int() + 4, run->Variable(toggle, "bbox_top").Int() + 4);
  run->MousePress();
  run->Frames(1);
  run->MouseRelease();
  run->Frames(1);
  if (Journal() != nullptr) {
    EXPECT_EQ(J("animation_timer"), timer + 2) << "the book goes on leaving";
  }
  for (int32_t i = 0; i < 20 && Journal() != nullptr; ++i) run->Frames(1);
  EXPECT_EQ(Journal(), nullptr);
  EXPECT_FALSE(run->Global("g_paused").Truth());
}

}  // namespace
}  // namespace journal_test

namespace journal_test {
namespace {

TEST_F(JournalScreen, ClosedAtOnceTheJournalLeavesNoneOfItsControlsBehind) {
  StartInTown();
  Open();
  ClickButton(kTypeRight);
  UntilIdle();
  ASSERT_NE(Button(kTypeBack), nullptr);
  // The options button closes the journal at once, without its disappear animation.
  Call("journal_close", {});
  run->Frames(1);
  EXPECT_EQ(Journal(), nullptr);
  for (int32_t type : {kTypeBack, kTypeLeft, kTypeRight, kTypeClose, kTypeEntry}) {
    EXPECT_EQ(Button(type), nullptr) << "a button of type " << type << " is left behind";
  }
  EXPECT_TRUE(run->Instances(kObjJournalBtn).empty());
}

}  // namespace
}  // namespace journal_test

namespace journal_test {
namespace {

TEST_F(JournalScreen, AWheelTurnOverTheListScrollsItWithoutSoundOrPress) {
  StartInTown();
  run->LogInsteadOf<"sound_play">();
  Open();
  ClickButton(kTypeRight);
  UntilIdle();
  CInstance* down = Arrow(-1);
  ASSERT_NE(down, nullptr);
  run->MouseMove(80, 120);  // over the list
  run->Frames(8);
  const double rest = run->Variable(down, "mouseover_time").Real();
  const size_t from = run->Calls().size();
  run->MouseWheel(-1);
  run->Frames(1);
  // The turn reaches the arrow through the controller's begin step, or here, in the step it is read.
  if (J("scroll") == 0) UserEvent(down, 0);
  EXPECT_EQ(J("scroll"), 1);
  EXPECT_FALSE(Played(from, 19)) << "a wheel turn makes no click";
  EXPECT_EQ(run->Variable(down, "mouseover_time").Real(), rest) << "nor restarts the press";
  EXPECT_FALSE(run->Variable(Rows().at(0), "visible").Truth());
  EXPECT_EQ(run->Variable(Rows().at(1), "y").Real(), 74);
}

}  // namespace
}  // namespace journal_test

namespace journal_test {
namespace {

TEST_F(JournalScreen, InJapaneseTheRowsSwitchToTheJapaneseFont) {
  StartInTown();
  run->SetGlobal("g_language", 1);
  Open();
  ClickButton(kTypeLeft);  // the tutorials
  UntilIdle();
  ASSERT_FALSE(Rows().empty());
  for (CInstance* r : Rows()) {
    const std::string caption = run->Variable(r, "text").Text();
    EXPECT_EQ(caption.rfind("[#B79F57][fnt_dialog_jp]", 0), 0u) << caption;
  }
}

}  // namespace
}  // namespace journal_test
