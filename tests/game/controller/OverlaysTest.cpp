// The controller's room-layer and GUI overlays as the draw recorder sees them, its events raised
// directly on the default data.
#include "game/controller/ControlDraw.h"
#include "tests/game/controller/ControllerTestSupport.h"

// Puts the controller into a chosen state by setting its variables and globals, raises one of its
// two Draw events directly and compares the recorded draws with expected positions, scales and
// alphas. Battle prepares the state for the room-layer event and DrawOnce returns what that one
// event drew. The GUI tests raise Draw_64 instead, with the fade, flash and shutter times set
// beforehand, because those times decide what is drawn. The times not under test are put at 0 so
// that their draws stay out of the result.
void ksl_Object_obj_control_Draw_0(KVObjectBase* self, KVObjectBase* other);
void ksl_Object_obj_control_Draw_64(KVObjectBase* self, KVObjectBase* other);
KV_DECLARE_SCRIPT(game_start);
KV_VARIABLE(room_width);
KV_VARIABLE(room_height);

namespace game_test {
namespace {

constexpr int32_t kSprColumn = 404;

class Overlays : public ControllerRun {
 protected:
  // The draws of one raised Draw event.
  std::vector<RecordedDraw> DrawOnce() { return RaiseAndRecord(ksl_Object_obj_control_Draw_0); }
  // The battle screen of a new run (its stat counters made by the run's set-up).
  void Battle(int32_t slots) {
    // The globals are set last, so the draws see these values whatever the start and the room
    // entry leave in them. g_attack_number becomes an array of two entries that both hold the slot
    // count.
    CallScript(ksl_Script_game_start, {true});
    run->EnterRoom(controller::kRoomBattle);
    SetGlobal("g_battle_ui_visible", true);
    SetGlobal("challenge", false);
    SetGlobal("g_attack_number", CallBuiltin("array_create", {2, slots}));
  }
};

TEST_F(Overlays, RoomsWithoutOverlaysDrawNothingNotEvenTheSpeechBubble) {
  for (int32_t room : {0, 1, 8}) {
    run->EnterRoom(room);
    Mark();
    EXPECT_TRUE(DrawOnce().empty()) << room;
    EXPECT_TRUE(CallsOf("draw_speech_bubble").empty()) << room;
  }
  // This room does have overlays, so here g_battle_ui_visible has to hold back both the draws and
  // the bubble.
  run->EnterRoom(controller::kRoomBattle);
  SetGlobal("g_battle_ui_visible", false);
  Mark();
  EXPECT_TRUE(DrawOnce().empty());
  EXPECT_TRUE(CallsOf("draw_speech_bubble").empty());
}

TEST_F(Overlays, OneSlotColumnIsItsFootAndItsTopAndAFullOneHasAMiddlePiecePerSlot) {
  for (const int32_t slots : {1, 4}) {
    Battle(slots);
    Mark();
    std::vector<std::pair<int32_t, float>> hero;
    for (const RecordedDraw& d : DrawOnce()) {
      // A positive xScale picks the hero's column out of the draws of this sprite. The pairs keep
      // their draw order, so the comparisons also require the foot (frame 0) first and the top
      // (frame 2) last.
      if (d.record.sprite == kSprColumn && d.record.xScale > 0) hero.push_back({d.record.frame, d.record.y});
    }
    EXPECT_EQ(CallsOf("draw_speech_bubble").size(), 1u);
    if (slots == 1) {
      EXPECT_EQ(hero, (std::vector<std::pair<int32_t, float>>{{0, 240}, {2, 235}}));
    } else {
      // Two middle pieces (frame 1) stand at 222 and 205, and the top moves up from 235 to 184.
      EXPECT_EQ(hero, (std::vector<std::pair<int32_t, float>>{{0, 240}, {1, 222}, {1, 205}, {2, 184}}));
    }
  }
  EXPECT_TRUE(run->ScriptErrors().empty());
}

TEST_F(Overlays, TheDraftGlowLastsTwentyFramesPeakingHalfwayAndDoesNotRearm) {
  Battle(2);
  Set("battle_wound_glow_time", -1);
  // Set once and left alone by the test, so frames 21 to 30 show that the same value does not
  // start a second glow.
  SetGlobal("dice_drafted", 6);
  std::vector<float> glow;  // the glow pass's alpha per frame (-1: none)
  for (int32_t frame = 1; frame <= 30; ++frame) {
    // The hero's column foot is drawn once, and again for the glow pass while it runs.
    std::vector<float> feet;
    for (const RecordedDraw& d : DrawOnce()) {
      if (d.record.sprite == kSprColumn && d.record.frame == 0 && d.record.xScale > 0) feet.push_back(d.record.alpha);
    }
    // A pass drawn at alpha 0, as in frame 20, still counts as drawn, so a frame with a single
    // foot needs the separate mark -1.
    glow.push_back(feet.size() == 2 ? feet[1] : -1);
  }
  for (int32_t f = 0; f < 20; ++f) EXPECT_GE(glow[f], 0) << f + 1;
  EXPECT_FLOAT_EQ(glow[19], 0);  // the triangle's end
  EXPECT_FLOAT_EQ(glow[9], 1);
  EXPECT_LT(glow[0], glow[4]);
  EXPECT_GT(glow[14], glow[18]);
  for (int32_t f = 20; f < 30; ++f) EXPECT_EQ(glow[f], -1) << f + 1;
  EXPECT_EQ(Get("battle_wound_glow_time").Real(), 0);
}

// The checked values fit two ramps of 20 steps: (150 - d) / 20 on the way in, giving 0 at 150 and
// 1 at 130, and d / 20 on the way out, giving 0.5 at 10. Between the ramps the result may exceed
// 1, hence the >= in the loop, and above 150 it is negative.
TEST(FadeCaption, IsHiddenForThirtyStepsFullAtOneThirtyAndGoneWithTheDelay) {
  EXPECT_LT(controller::CaptionAlpha(180), 0);
  EXPECT_LT(controller::CaptionAlpha(151), 0);
  EXPECT_DOUBLE_EQ(controller::CaptionAlpha(150), 0);
  EXPECT_DOUBLE_EQ(controller::CaptionAlpha(130), 1);
  for (double d = 129; d > 20; --d) EXPECT_GE(controller::CaptionAlpha(d), 1) << d;
  EXPECT_DOUBLE_EQ(controller::CaptionAlpha(20), 1);
  EXPECT_DOUBLE_EQ(controller::CaptionAlpha(10), 0.5);
  EXPECT_DOUBLE_EQ(controller::CaptionAlpha(0), 0);
}

TEST_F(Overlays, FadeAndFlashCoverTheGuiAtTheirCurvesAlpha) {
  Set("fade_time", 0);
  Set("flash_time", 0);
  Set("shutters_time", 0);
  // Draws() keeps growing, so its size before a raise is the index of the first draw which that
  // raise adds.
  const size_t before = run->Draws().size();
  Raise(ksl_Object_obj_control_Draw_64);
  for (size_t i = before; i < run->Draws().size(); ++i) EXPECT_NE(run->Draws()[i].record.sprite, 25);
  // No block was drawn with all three times at 0, so the one found after this change belongs to
  // the fade.
  Set("fade_time", 1);
  Set("fade_delay", 0);
  const size_t start = run->Draws().size();
  Raise(ksl_Object_obj_control_Draw_64);
  std::vector<RecordedDraw> blocks;
  for (size_t i = start; i < run->Draws().size(); ++i) {
    if (run->Draws()[i].record.sprite == 25) blocks.push_back(run->Draws()[i]);
  }
  ASSERT_EQ(blocks.size(), 1u);
  EXPECT_EQ(blocks[0].record.colour, 0u);
  EXPECT_FLOAT_EQ(blocks[0].record.xScale * 16, 480);
  EXPECT_FLOAT_EQ(blocks[0].record.yScale * 16, 270);
  EXPECT_TRUE(run->ScriptErrors().empty());
}

// The plain vertices among some draws (the shutters' strips are made of them).
std::vector<DrawRecord> Vertices(const std::vector<RecordedDraw>& draws) {
  std::vector<DrawRecord> found;
  for (const RecordedDraw& d : draws) {
    if (std::string(d.record.call) == "draw_vertex") found.push_back(d.record);
  }
  return found;
}

// Where a shutter's inner edge crosses row y: the line through its two vertices off the room's
// side at x = `side`.
double InnerEdgeAt(const std::vector<DrawRecord>& strip, double side, double y) {
  std::vector<DrawRecord> inner;
  for (const DrawRecord& v : strip) {
    if (v.x != side) inner.push_back(v);
  }
  // Without exactly two inner vertices, or with both on one row, there is no line to follow. NAN
  // then fails both EXPECT_NEAR and EXPECT_LT in the caller, since comparisons with it are false.
  if (inner.size() != 2 || inner[0].y == inner[1].y) return NAN;
  // Linear interpolation by row: inner vertices at (100, 0) and (200, 270) give x = 150 for y =
  // 135.
  return inner[0].x + (inner[1].x - inner[0].x) * (y - inner[0].y) / (inner[1].y - inner[0].y);
}

TEST_F(Overlays, TheShutterStripsOverlapOnEveryRowAtTheCurvesOneAndLeaveTheMiddleOpenHalfway) {
  Set("fade_time", 0);
  Set("flash_time", 0);
  Set("shutters_time", 0);
  EXPECT_TRUE(Vertices(RaiseAndRecord(ksl_Object_obj_control_Draw_64)).empty());
  const double width = ksl::BuiltInVariable(v_room_width).Real(), height = ksl::BuiltInVariable(v_room_height).Real();
  const ksl::Value curve = run->Global("g_shutters_curve");
  for (const double time : {1.0, 0.5}) {
    // The expectations below are tied to curve values of 1 and 0.5, so the test stops here if the
    // curve no longer returns its own input.
    ASSERT_DOUBLE_EQ(CallBuiltin("animcurve_channel_evaluate", {curve, time}).Real(), time) << "the curve is a ramp";
    Set("shutters_time", time);
    const std::vector<DrawRecord> v = Vertices(RaiseAndRecord(ksl_Object_obj_control_Draw_64));
    // The split into two strips of four vertices needs all eight, so a wrong count must end the
    // test before the iterators are used.
    ASSERT_EQ(v.size(), 8u) << time;
    for (const DrawRecord& d : v) EXPECT_EQ(d.colour, 0u);
    const std::vector<DrawRecord> left(v.begin(), v.begin() + 4), right(v.begin() + 4, v.end());
    // Each strip runs down its side of the room from the top row to the bottom one.
    for (const auto& [strip, side] : {std::pair{left, 0.0}, std::pair{right, width}}) {
      std::vector<float> rows;
      for (const DrawRecord& d : strip) {
        if (d.x == side) rows.push_back(d.y);
      }
      // Sorted because the order of the vertices within a strip does not matter here; what counts
      // is one corner on row 0 and one on the bottom row.
      std::sort(rows.begin(), rows.end());
      EXPECT_EQ(rows, (std::vector<float>{0, float(height)})) << side;
    }
    for (double y = 0; y <= height; y += 1) {
      // Positive where the left strip reaches past the right one, negative where a gap is left
      // between them. At time 1 it is 200 on each row, so the two inner edges run parallel.
      const double overlap = InnerEdgeAt(left, 0, y) - InnerEdgeAt(right, width, y);
      if (time == 1.0) {
        EXPECT_NEAR(overlap, 200, 0.01) << "row " << y;
      } else {
        EXPECT_LT(overlap, 0) << "row " << y;
      }
    }
  }
  EXPECT_TRUE(run->ScriptErrors().empty());
}

}  // namespace
}  // namespace game_test
