// What the bunker's word lock and the scenes before a boss draw: a wheel's window and symbol with
// a turn's in-between pictures, the arrows pressed, mirrored and lit, all at the speech bubble's
// pop-in scale; and the map's Draw End playing a conversation's chapter-3 and chapter-6 scenes.
#include <string>

#include "tests/game/map/MapDrawSupport.h"
#include "tests/game/map/StructureTestSupport.h"

namespace floor_test {
namespace {

constexpr int32_t kWheel = 21, kArrow = 50, kDialog = 46;
constexpr int32_t kSymbols = 472, kWindow = 560, kBacking = 1047, kArrowPicture = 803;

class LockAndScenes : public StructureRun {
 protected:
  Value Map() const { return CallBuiltin("real", {Value(Controller()->id)}); }
  Value Control() const { return CallBuiltin("real", {Value(run->Instances(kObjControl).at(0)->id)}); }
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
  ASSERT_EQ(rest.size(), 3u);
  EXPECT_EQ(rest[0].sprite, kBacking) << "the third wheel's backing under it";
  EXPECT_EQ(rest[1].sprite, kWindow);
  EXPECT_EQ(rest[1].frame, 4);
  EXPECT_EQ(rest[2].sprite, kSymbols);
  EXPECT_EQ(rest[2].frame, 24);
  EXPECT_EQ(rest[2].xScale, 1);

  // Turning down from symbol 0: the strip shows 23 to 21, the window 3 to 1, over 11 frames.
  const Value first = Wheel(0, 0);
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
      Set(dialog, field, CallBuiltin("array_create", {4, -1}));
    }
  }
  void Chapter(int32_t chapter) { run->SetGlobal("g_quest_progression", ChapterProgression(chapter)); }
  std::vector<DrawRecord> DrawEnd() { return DrawEventOf(*run, Map(), 73); }
  Value dialog;
};

TEST_F(PreBossScene, NoSceneDrawsNothingAndAnotherChapterOnlyCounts) {
  Chapter(3);
  EXPECT_TRUE(DrawEnd().empty());
  EXPECT_EQ(Get(dialog, "preboss_timer").Real(), -1);
  Chapter(4);
  Set(dialog, "preboss_wait", 90);
  Set(dialog, "preboss_timer", 0);
  EXPECT_TRUE(DrawEnd().empty());
  EXPECT_EQ(Get(dialog, "preboss_timer").Real(), 1);
}

TEST_F(PreBossScene, ChapterThreesFigureDissolvesRowByRowAndReformsColumnByColumn) {
  Chapter(3);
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
  Set(dialog, "preboss_wait", 5);
  const std::vector<DrawRecord> columns = DrawEnd();
  ASSERT_EQ(columns.size(), 24u);
  EXPECT_NEAR(columns[0].alpha, 0.75, 1e-6);
  EXPECT_EQ(columns[0].y, columns[1].y) << "the columns in place";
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
  for (int32_t w = 88; w >= 21; --w) {
    Set(dialog, "preboss_wait", w);
    shown.push_back(DrawEnd().size());
  }
  EXPECT_EQ(shown[88 - 79], 2u) << "Slade at 79";
  EXPECT_EQ(shown.back(), 4u) << "all four by the end";
  EXPECT_EQ(game_test::ArrayAt(Get(dialog, "preboss_heroes_type"), 0).Text(), std::string("chibi_back"));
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
  for (const auto& call : run->Calls()) gathers += call.name == "sound_play" && call.args.at(0) == Value(39) ? 1 : 0;
  EXPECT_EQ(gathers, 1);
}

}  // namespace
}  // namespace floor_test
