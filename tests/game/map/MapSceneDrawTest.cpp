// What the bunker's word lock and the scenes before a boss draw: a wheel's window and symbol with
// a turn's in-between pictures, the arrows pressed, mirrored and lit, all at the speech bubble's
// pop-in scale; and the map's Draw End playing a conversation's chapter-3 and chapter-6 scenes.
#include <algorithm>
#include <set>
#include <string>

#include "tests/game/map/MapDrawSupport.h"
#include "tests/game/map/StructureTestSupport.h"

namespace floor_test {
namespace {

constexpr int32_t kWheel = 21, kArrow = 50, kDialog = 46;
constexpr int32_t kSymbols = 472, kWindow = 560, kBacking = 1047, kArrowPicture = 803;

// Fields are set by hand to freeze a moment, then one draw event is run and its records are read
// in the order drawn. Drawing also moves things on: a turning wheel's scroll advances in its own
// Draw, so each DrawOf call is one frame of the turn.
class LockAndScenes : public StructureRun {
 protected:
  // Turns the instance's id into a plain number, the form in which the helpers here are given
  // instances.
  Value Map() const { return CallBuiltin("real", {Value(Controller()->id)}); }
  Value Control() const { return CallBuiltin("real", {Value(run->Instances(kObjControl).at(0)->id)}); }
  // A wheel at rest, with six symbols from 0 to 5 and a turn of 12 frames. Columns stand 32 pixels
  // apart.
  Value Wheel(int32_t column, int32_t icon) {
    const Value w = Make(kWheel, 300 + 32 * column, 200);
    Set(w, "type", column);
    Set(w, "icon", icon);
    Set(w, "max_icon", 5);
    Set(w, "scroll", 0);
    Set(w, "scroll_dir", 1);
    Set(w, "max_scroll", 12);
    return w;
  }
  // The instance's own Draw, on its own.
  static std::vector<DrawRecord> DrawOf(game_test::GameRun& run, const Value& instance) { return DrawEventOf(run, instance, 0); }
};

TEST_F(LockAndScenes, AWheelShowsItsSymbolAndATurnsInBetweenPicturesAtThePopInScale) {
  Set(Control(), "speech_bubble_time", 1);  // popped in: the curve's end, scale 1
  const Value third = Wheel(2, 0);
  std::vector<DrawRecord> rest = DrawOf(*run, third);
  // Records come in drawing order, back to front: backing, window, symbol. The first column has no
  // backing, so there the window is record 0 and the symbol record 1.
  ASSERT_EQ(rest.size(), 3u);
  EXPECT_EQ(rest[0].sprite, kBacking) << "the third wheel's backing under it";
  EXPECT_EQ(rest[1].sprite, kWindow);
  EXPECT_EQ(rest[1].frame, 4);
  EXPECT_EQ(rest[2].sprite, kSymbols);
  EXPECT_EQ(rest[2].frame, 24);
  EXPECT_EQ(rest[2].xScale, 1);

  // Turning down from symbol 0: the strip shows 23 to 21, the window 3 to 1, over 11 frames.
  const Value first = Wheel(0, 0);
  // A scroll above 0 means the wheel is turning. Twelve frames over four pictures give three
  // frames to each: scroll 1 and 2 show 24, 3 to 5 show 23, 6 to 8 show 22, and 9 to 11 show 21.
  // Starting at 1 is why the first picture appears only twice.
  Set(first, "scroll", 1);
  Set(first, "scroll_dir", -1);
  std::vector<int32_t> strip, window;
  for (int32_t i = 0; i < 11; ++i) {
    const std::vector<DrawRecord> d = DrawOf(*run, first);
    ASSERT_EQ(d.size(), 2u) << "no backing on the first wheel";
    window.push_back(d[0].frame);
    strip.push_back(d[1].frame);
  }
  EXPECT_EQ(strip, (std::vector<int32_t>{24, 24, 23, 23, 23, 22, 22, 22, 21, 21, 21}));
  EXPECT_EQ(window, (std::vector<int32_t>{4, 4, 3, 3, 3, 2, 2, 2, 1, 1, 1}));
  EXPECT_EQ(Get(first, "scroll").Real(), 0) << "the twelfth frame ends the turn";

  Set(Control(), "speech_bubble_time", 0.5);
  // The expected scale is read from the game's own curve at the halfway time, so the test holds if
  // the curve is reshaped.
  const double c = CallBuiltin("animcurve_channel_evaluate", {run->Global("g_speech_bubble_curve"), 0.5}).Real();
  EXPECT_NEAR(DrawOf(*run, third).back().xScale, c, 1e-6) << "popping in with the bubble";
}

TEST_F(LockAndScenes, AnArrowPressesDownAfterAClickLitUnderThePointerTheLowerOneMirrored) {
  Set(Control(), "speech_bubble_time", 1);
  const Value upper = Make(kArrow, 309, 189), lower = Make(kArrow, 309, 241);
  for (const Value& a : {upper, lower}) {
    Set(a, "type", 0);
    Set(a, "mouseover_max", 6);
    Set(a, "mouseover", false);
  }
  Set(upper, "dir", 1);
  Set(lower, "dir", -1);
  std::vector<int32_t> frames;
  for (int32_t t = 0; t <= 7; ++t) {
    // The picture drops by one for every two frames of this time: 0 gives 3, 2 gives 2, 4 gives 1,
    // and 6 gives 0, the raised arrow. The time is capped at mouseover_max, so the last two
    // entries are equal.
    Set(upper, "mouseover_time", std::min(t, 6));
    frames.push_back(DrawOf(*run, upper).at(0).frame);
  }
  EXPECT_EQ(frames, (std::vector<int32_t>{3, 3, 2, 2, 1, 1, 0, 0}));
  Set(lower, "mouseover_time", 6);
  Set(lower, "mouseover", true);
  const DrawRecord mirrored = DrawOf(*run, lower).at(0);
  EXPECT_EQ(mirrored.sprite, kArrowPicture);
  EXPECT_EQ(mirrored.yScale, -1) << "upside down";
  EXPECT_EQ(mirrored.colour, uint32_t(run->Global("g_cc_yellow").Real())) << "lit under the pointer";
}

// A wheel and its arrows as the lock makes them: the Create's rest, then clicks (the arrow's
// user event 0, as the pointer's press raises it) with a number of the wheel's frames after each.
TEST_F(LockAndScenes, TheArrowsTurnTheirOwnWheelOneWordAClickRoundPastEitherEnd) {
  Set(Control(), "speech_bubble_time", 1);
  const double words = CallBuiltin("array_length", {run->Global("g_bunker_words")}).Real();
  ASSERT_GE(words, 3);
  struct Click {
    bool down;
    int32_t frames;  // the wheel's draws after the click
  };
  struct Case {
    const char* what;
    double from;
    std::vector<Click> clicks;
    double to;
  };
  const double last = words - 1;
  // Twelve draws complete a turn, so shorter counts mean that the next click lands in mid-turn. An
  // interrupted turn still counts as a whole word: from 1, two clicks up reach 3 though the first
  // had only 2 frames; from 2, up and then quickly down goes to 3 and back to 2.
  const std::vector<Case> cases = {
      {"up one word", 2, {{false, 12}}, 3},
      {"down from the first word to the last", 0, {{true, 12}}, last},
      {"up from the last word to the first", last, {{false, 12}}, 0},
      {"two quick clicks up move two words", 1, {{false, 2}, {false, 12}}, 3},
      {"up then quickly down moves none", 2, {{false, 4}, {true, 12}}, 2},
      {"a finished turn, then another", 4, {{true, 12}, {true, 12}}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Leftovers of the previous case must go first: arrows and wheels are paired by type, and an
    // old wheel of column 0 would answer the new arrows too.
    DestroyAll(kWheel);
    DestroyAll(kArrow);
    const Value wheel = Make(kWheel, 300, 200), other = Make(kWheel, 332, 200);
    EXPECT_EQ(Get(wheel, "icon").Real(), 0) << "a new wheel rests on the first word";
    EXPECT_EQ(Get(wheel, "max_icon").Real(), last);
    EXPECT_EQ(Get(wheel, "scroll").Real(), 0);
    EXPECT_EQ(Get(wheel, "max_scroll").Real(), 12);
    Set(wheel, "type", 0);
    // A wheel of another column, which must not move whichever arrow is clicked.
    Set(other, "type", 1);
    Set(wheel, "icon", c.from);
    const Value up = Make(kArrow, 309, 189), down = Make(kArrow, 309, 241);
    EXPECT_EQ(Get(up, "dir").Real(), 1) << "the upper arrow turns up";
    EXPECT_EQ(Get(up, "hover_sound").Real(), 69);
    EXPECT_EQ(Get(up, "mouseover_max").Real(), 6) << "its parent's Create ran";
    Set(down, "dir", -1);
    for (const Value& a : {up, down}) Set(a, "type", 0);
    for (const Click& click : c.clicks) {
      const Value arrow = click.down ? down : up;
      // Set to the fully raised value, so that the 0 read after the click shows that the click
      // pressed the arrow down.
      Set(arrow, "mouseover_time", 6);
      Raise(arrow, 0);
      EXPECT_EQ(Get(arrow, "mouseover_time").Real(), 0) << "the arrow presses down";
      EXPECT_EQ(Get(wheel, "scroll_dir").Real(), click.down ? -1 : 1);
      for (int32_t f = 0; f < click.frames; ++f) DrawOf(*run, wheel);
    }
    EXPECT_EQ(Get(wheel, "icon").Real(), c.to);
    EXPECT_EQ(Get(wheel, "scroll").Real(), 0) << "at rest";
    EXPECT_EQ(Get(other, "icon").Real(), 0) << "the other column's wheel stays";
    EXPECT_EQ(Get(other, "scroll").Real(), 0);
  }
}

TEST_F(LockAndScenes, AClickSoundsOneOfTheThreeScrollSounds) {
  std::vector<double> scrolls;
  for (const char* name : {"snd_bunker_lock_scroll_1", "snd_bunker_lock_scroll_2", "snd_bunker_lock_scroll_3"}) {
    // asset_get_index answers -1 for an unknown name, and the check below catches that before the
    // number is compared with a played sound.
    scrolls.push_back(CallBuiltin("asset_get_index", {name}).Real());
    EXPECT_GE(scrolls.back(), 0) << name;
  }
  Make(kWheel, 300, 200);
  const Value up = Make(kArrow, 309, 189);
  Set(up, "type", 0);
  std::set<double> heard;
  // If the three sounds are equally likely, the chance that 40 clicks miss one of them is about 3
  // * (2/3)^40, well under one in a million.
  for (int32_t i = 0; i < 40; ++i) {
    // The log keeps growing, so its length before the click marks where this click's own calls
    // begin.
    const size_t before = run->Calls().size();
    Raise(up, 0);
    std::vector<double> played;
    for (size_t k = before; k < run->Calls().size(); ++k) {
      if (run->Calls()[k].name == "sound_play") played.push_back(run->Calls()[k].args.at(0).Real());
    }
    ASSERT_EQ(played.size(), 1u);
    EXPECT_NE(std::find(scrolls.begin(), scrolls.end(), played[0]), scrolls.end()) << played[0];
    heard.insert(played[0]);
  }
  EXPECT_EQ(heard.size(), 3u) << "all three come up";
}

// Holds a conversation whose scene fields each test sets to a chosen moment. The wait counts down
// towards the conversation and the timer counts up from the scene's start; -1 in both means no
// scene.
class PreBossScene : public LockAndScenes {
 protected:
  void SetUp() override {
    LockAndScenes::SetUp();
    if (!run) return;
    run->SetGlobal("g_challenge_mode", false);
    dialog = Make(kDialog, 0, 0);
    Set(dialog, "preboss_wait", -1);
    Set(dialog, "preboss_timer", -1);
    Set(dialog, "preboss_x", 300);
    Set(dialog, "preboss_y", 200);
    for (const char* field : {"preboss_heroes_timer", "preboss_heroes_type", "preboss_heroes_img"}) {
      // Created inside the loop, so each field has its own four entries, one for each hero, and
      // none share an array.
      Set(dialog, field, CallBuiltin("array_create", {4, -1}));
    }
  }
  void Chapter(int32_t chapter) { run->SetGlobal("g_quest_progression", ChapterProgression(chapter)); }
  // 73 is GameMaker's ev_draw_end.
  std::vector<DrawRecord> DrawEnd() { return DrawEventOf(*run, Map(), 73); }
  Value dialog;
};

TEST_F(PreBossScene, NoSceneDrawsNothingAndAnotherChapterOnlyCounts) {
  Chapter(3);
  EXPECT_TRUE(DrawEnd().empty());
  EXPECT_EQ(Get(dialog, "preboss_timer").Real(), -1);
  Chapter(4);
  // A scene is under way, but this chapter has no picture for it: the timer must move from 0 to 1
  // with nothing drawn.
  Set(dialog, "preboss_wait", 90);
  Set(dialog, "preboss_timer", 0);
  EXPECT_TRUE(DrawEnd().empty());
  EXPECT_EQ(Get(dialog, "preboss_timer").Real(), 1);
}

TEST_F(PreBossScene, ChapterThreesFigureDissolvesRowByRowAndReformsColumnByColumn) {
  Chapter(3);
  // Two frames into the dissolve: with eight frames to vanish, the opacity is 1 - 2/8 = 0.75, and
  // at timer 8 nothing is left to draw.
  Set(dialog, "preboss_wait", 60);
  Set(dialog, "preboss_timer", 2);
  const std::vector<DrawRecord> rows = DrawEnd();
  ASSERT_EQ(rows.size(), 24u);
  EXPECT_EQ(rows[0].x, 300 - 6) << "even rows slide left";
  EXPECT_EQ(rows[1].x, 300 + 6) << "odd rows right";
  EXPECT_NEAR(rows[0].alpha, 6.0 / 8, 1e-6);
  Set(dialog, "preboss_timer", 8);
  EXPECT_TRUE(DrawEnd().empty()) << "gone after eight frames";

  Set(dialog, "preboss_wait", 20);
  EXPECT_TRUE(DrawEnd().empty()) << "opacity 0 as it starts to re-form";
  // The figure re-forms over the last 20 frames of the wait, so at 5 its opacity is (20 - 5) / 20
  // = 0.75.
  Set(dialog, "preboss_wait", 5);
  const std::vector<DrawRecord> columns = DrawEnd();
  ASSERT_EQ(columns.size(), 24u);
  EXPECT_NEAR(columns[0].alpha, 0.75, 1e-6);
  EXPECT_EQ(columns[0].y, columns[1].y) << "the columns in place";
  // Below zero the wait is over and the figure stands whole: 24 columns a pixel apart from x 300,
  // so column 5 is at 305.
  Set(dialog, "preboss_wait", -2);
  const std::vector<DrawRecord> whole = DrawEnd();
  ASSERT_EQ(whole.size(), 24u);
  EXPECT_EQ(whole[5].x, 305);
  EXPECT_EQ(whole[5].y, 200 - 16) << "complete at the hero once the conversation holds it";
}

TEST_F(PreBossScene, ChapterSixsHeroesArriveTenFramesApartAndTurnTheirBacks) {
  Chapter(6);
  Set(dialog, "preboss_wait", 89);
  Set(dialog, "preboss_timer", 0);
  const std::vector<DrawRecord> first = DrawEnd();
  ASSERT_EQ(first.size(), 1u) << "Fleet arrives first";
  EXPECT_EQ(first[0].sprite, CallBuiltin("asset_get_index", {"spr_fleet_teleport"}).Int());
  EXPECT_EQ(first[0].x, 300 - 32);
  EXPECT_EQ(first[0].y, 200 + 32);
  std::vector<size_t> shown;
  // Starts at 88 since 89 was drawn above, which makes the entry for wait w number 88 - w: the
  // second hero, due at 79, is at entry 9. It stops at 21, short of the sound's moment at 19.
  for (int32_t w = 88; w >= 21; --w) {
    Set(dialog, "preboss_wait", w);
    shown.push_back(DrawEnd().size());
  }
  EXPECT_EQ(shown[88 - 79], 2u) << "Slade at 79";
  EXPECT_EQ(shown.back(), 4u) << "all four by the end";
  EXPECT_EQ(game_test::ArrayAt(Get(dialog, "preboss_heroes_type"), 0).Text(), std::string("chibi_back"));
  // Jumps past 19 on purpose: the sound belongs to that one value of the wait, so drawing at 10
  // must not play it.
  Set(dialog, "preboss_wait", 10);
  const std::vector<DrawRecord> risen = DrawEnd();
  ASSERT_EQ(risen.size(), 4u);
  EXPECT_EQ(risen[0].y, 232 - 12) << "risen twelve pixels";
  EXPECT_EQ(risen[0].frame, 3);
  EXPECT_EQ(risen[3].frame, 1);
  int32_t gathers = 0;
  for (const auto& call : run->Calls()) gathers += call.name == "sound_play" && call.args.at(0) == Value(39) ? 1 : 0;
  EXPECT_EQ(gathers, 0) << "sound 39 waits for wait 19";
  Set(dialog, "preboss_wait", 19);
  DrawEnd();
  // Goes through the whole log again and adds to the zero counted before, so 1 means that the
  // sound played once in the entire scene.
  for (const auto& call : run->Calls()) gathers += call.name == "sound_play" && call.args.at(0) == Value(39) ? 1 : 0;
  EXPECT_EQ(gathers, 1);
}

}  // namespace
}  // namespace floor_test
