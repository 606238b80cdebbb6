// The picture checks over one frame's draws: a centred panel off its place, a panel a text shows
// through, a backdrop's small copy, a fight that lost a figure; and the look-alikes each lets pass
// (a prompt that fades as a whole, a tiled backdrop, the necromancer in Greed's place).
#include "tests/game/harness/PictureChecks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/game/harness/GameRun.h"
#include "tests/game/setup/SetupTestSupport.h"

namespace game_test::screen {
namespace {

constexpr int32_t kSprBlock = 25, kSprPanel = 148;

// Sets the call, the box and the alpha; every other member keeps DrawRecord's default, so a test
// that needs a position or scale has to set it itself.
DrawRecord Panel(const char* call, float left, float top, float right, float bottom, float alpha = 1) {
  DrawRecord r;
  r.call = call;
  r.boxed = true;
  r.left = left, r.top = top, r.right = right, r.bottom = bottom;
  r.alpha = alpha;
  return r;
}
// Built on Panel so that a text carries a box too, in the same view coordinates as the board or
// prompt it lies on.
DrawRecord Text(float left, float top, float right, float bottom, float alpha = 1) {
  DrawRecord r = Panel("draw_text", left, top, right, bottom, alpha);
  r.text = "";  // a text draw: its words are kept beside the record
  return r;
}
// A sprite drawn stretched over the box.
DrawRecord Sprite(int32_t sprite, float left, float top, float width, float height, float alpha = 1) {
  // Unlike Panel, this leaves the record unboxed: place and size are told by x, y and the scales
  // alone. The scale is the wanted size over the sprite's own, so a sprite 16 px wide stretched to
  // 480 gets an xScale of 30. The sizes come from the loaded game data, so a GameRun must be
  // running before this is called.
  DrawRecord r;
  r.call = "draw_sprite_stretched_ext";
  r.sprite = sprite;
  r.x = left, r.y = top;
  r.xScale = width / float(CallBuiltin("sprite_get_width", {sprite}).Real());
  r.yScale = height / float(CallBuiltin("sprite_get_height", {sprite}).Real());
  r.alpha = alpha;
  return r;
}
// asset_get_index gives -1 for a name the data lacks, hence the checks on the results before they
// are used.
int32_t Named(const char* sprite) { return CallBuiltin("asset_get_index", {sprite}).Int(); }

struct Draw {
  DrawRecord record;
  const char* words = "";
};
// The kinds are compared in full, so order and repeats count: two lost fighters need "fight
// figure" twice. An empty list means the picture must pass.
struct Case {
  const char* what;
  std::vector<Draw> draws;
  std::vector<std::string> fighters;
  std::vector<const char*> kinds;  // the findings' kinds, in order
};

TEST(PictureChecks, FindUnfinishedPicturesAndLetTheirLookAlikesPass) {
  if (!DefaultDataFileExists()) GTEST_SKIP() << DefaultDataFile() << " is not built";
  GameRun run;  // the sprites are measured in the default data
  ASSERT_TRUE(run.Running());
  // Looked up before the table, because its rows measure these sprites as they are built.
  const int32_t fleet = Named("spr_fleet_idle_1"), dummy = Named("spr_dummy_idle_1"), necro = Named("spr_necromancer_idle_1");
  ASSERT_GE(fleet, 0);
  ASSERT_GE(dummy, 0);
  ASSERT_GE(necro, 0);
  // The view is 480 x 270, its centre 240, 135. The box 134..346 by 54..216 has exactly that
  // middle; moved to 164..376 by 44..206 its middle is 270, 125, and it is reported. For
  // see-through boards the pairing matters: alpha 0.7 under words at 1 is a finding, while 0.4
  // under words at 0.4 is a fade of the whole. Draws stand in drawing order, the board before its
  // words.
  const Case cases[] = {
      {"the pause panel centred", {{Panel("pause panel", 134, 54, 346, 216)}}, {}, {}},
      {"the pause panel 30 px right and 10 px up", {{Panel("pause panel", 164, 44, 376, 206)}}, {}, {"off centre"}},
      {"a panel no code centres, anywhere", {{Panel("draw_tooltip", 300, 10, 400, 40)}}, {}, {}},
      {"a board at 0.7 under its words",
       {{Sprite(kSprBlock, 19, 19, 442, 186, 0.7f)}, {Text(40, 40, 120, 48), "Embark"}},
       {},
       {"see-through"}},
      {"an opaque board under its words", {{Sprite(kSprBlock, 19, 19, 442, 186)}, {Text(40, 40, 120, 48), "Embark"}}, {}, {}},
      {"a prompt fading as a whole",
       {{Panel("draw_tooltip", 438, 10, 467, 32, 0.4f)}, {Text(440, 14, 465, 22, 0.4f), "Skip"}},
       {},
       {}},
      {"a dimmer over the whole view", {{Sprite(kSprBlock, 0, 0, 480, 270, 0.8f)}, {Text(40, 40, 120, 48), "Resume"}}, {}, {}},
      {"an empty text over a faint plate", {{Panel("draw_tooltip", 438, 10, 467, 32, 0.4f)}, {Text(440, 14, 465, 22), "[fnt_huge]"}}, {}, {}},
      {"the backdrop and its 16 px copy in a corner",
       {{Sprite(kSprPanel, 0, 0, 480, 270)}, {Sprite(kSprPanel, 0, 0, 16, 16)}},
       {},
       {"backdrop copy"}},
      {"a backdrop tiled at its own size", {{Sprite(kSprPanel, 0, 0, 480, 270)}, {Sprite(kSprPanel, 480, 0, 480, 270)}}, {}, {}},
      {"both fighters", {{Sprite(fleet, 100, 100, 40, 60)}, {Sprite(dummy, 300, 100, 40, 60)}}, {"fleet", "dummy"}, {}},
      {"the enemy lost", {{Sprite(fleet, 100, 100, 40, 60)}}, {"fleet", "dummy"}, {"fight figure"}},
      {"both lost", {{Sprite(kSprPanel, 0, 0, 480, 270)}}, {"fleet", "dummy"}, {"fight figure", "fight figure"}},
      {"the necromancer in Greed's place", {{Sprite(fleet, 100, 100, 40, 60)}, {Sprite(necro, 300, 100, 40, 60)}}, {"fleet", "greed"}, {}},
      {"no fight, no figures asked for", {{Sprite(fleet, 100, 100, 40, 60)}}, {}, {}},
  };
  for (const Case& c : cases) {
    std::vector<RecordedDraw> draws;
    for (const Draw& d : c.draws) {
      // The words are not part of the record, so they are set on the new entry afterwards.
      draws.emplace_back(1, d.record);
      draws.back().text = d.words;
    }
    std::vector<PictureFault> found;
    CheckDraws(draws, c.fighters, c.what, &found);
    std::vector<std::string> kinds;
    std::string lines;
    for (const PictureFault& f : found) kinds.push_back(f.kind), lines += f.Line() + "\n";
    // The expected kinds are turned into strings so that their text is compared, not their
    // pointers. EXPECT lets the remaining cases run after a mismatch.
    EXPECT_EQ(kinds, std::vector<std::string>(c.kinds.begin(), c.kinds.end())) << c.what << "\n" << lines;
    for (const PictureFault& f : found) EXPECT_EQ(f.picture, c.what) << "each finding names its picture";
  }
}

TEST(PictureChecks, AKnownFaultMatchesItsKindPictureAndWordsAlone) {
  const std::vector<PictureFault> found = {
      {"fight figure", "Greed's temptation", "the enemy greed: no sprite"},
      {"fight figure", "the tutorial fight", "the enemy dummy: no sprite"},
      {"off centre", "pause menu", "pause panel at x 164-376"},
  };
  // A known entry covers a finding only when kind, picture and words all fit. The first covers
  // Greed's fight but not the tutorial fight, whose name lacks "Greed's"; the second shares its
  // kind with the pause panel finding, but "draw_tooltip" is not in that finding's words.
  const std::vector<KnownPictureFault> known = {
      {"fight figure", "Greed's", "the enemy", "his figure waits for its poses"},
      {"off centre", "", "draw_tooltip", "not this panel"},
  };
  // Uncovered findings keep their order, one line each with a closing newline.
  EXPECT_EQ(UnknownPictureFaults(found, known),
            "fight figure in \"the tutorial fight\": the enemy dummy: no sprite\n"
            "off centre in \"pause menu\": pause panel at x 164-376\n");
  // Known entries that match nothing add no lines of their own.
  EXPECT_EQ(UnknownPictureFaults({}, known), "");
}

}  // namespace
}  // namespace game_test::screen
