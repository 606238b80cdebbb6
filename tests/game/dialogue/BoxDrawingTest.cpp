// The dialogue box's drawing on the draw recorder: nothing before its first line, the band's top
// by the opening curve and the slide, the veil by the tutorial stage, the name plate's side, the
// text held back by a wait, the pad's skip prompt and the auto-advance indicator, the portraits'
// entry, exit, brightness and lean timings with speaker 7's step and speaker 16's overlay, the
// finale's flash, glow strips and fade-out, and the tutorial's highlight cut-outs.
#include <algorithm>
#include <cstdio>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "tests/game/dialogue/DialogueTestSupport.h"

namespace {

using namespace dialogue_test;

constexpr int32_t kRectBlock = 25;  // draw_rect_ext's 16 x 16 block
constexpr int32_t kWhiteBlock = 1074;
constexpr int32_t kOpenSteps = 19;

class DialogueDrawing : public DialogueRun {
 protected:
  std::vector<game_test::RecordedDraw> LastFrame() const { return run->DrawsOfFrame(run->FrameCount()); }
  // The rectangles draw_rect_ext drew in the last frame of that size.
  std::vector<DrawRecord> Rects(double width, double height) const {
    std::vector<DrawRecord> out;
    for (const auto& d : LastFrame()) {
      if (d.record.sprite == kRectBlock && d.record.xScale == width / 16 && d.record.yScale == height / 16) {
        out.push_back(d.record);
      }
    }
    return out;
  }
  std::vector<DrawRecord> OfSprite(int32_t sprite, const char* call = nullptr) const {
    std::vector<DrawRecord> out;
    for (const auto& d : LastFrame()) {
      if (d.record.sprite == sprite && (call == nullptr || std::string(d.record.call) == call)) out.push_back(d.record);
    }
    return out;
  }
  Value OpenShown(int32_t conversation) {
    const Value box = Open(conversation);
    run->Frames(kOpenSteps);
    return box;
  }
  // The default data's opening curve is a plain ramp.
  static double Ease(const Value& box) { return Field(box, "time").Real(); }
};

TEST_F(DialogueDrawing, NothingIsDrawnBeforeTheFirstLinesTextExists) {
  const Value box = Open(73);  // a tiny first line: the box never gets a text
  run->Frames(3);
  ASSERT_EQ(Field(box, "box").Real(), -1);
  SetField(box, "finale_fadeout", 0.5);
  run->Frames(1);
  EXPECT_TRUE(Rects(480, 170).empty());
  EXPECT_TRUE(Rects(480, 270).empty());
  for (const DrawRecord& r : OfSprite(kWhiteBlock)) EXPECT_NE(r.alpha, 0.5f) << "not even a pending fade-out";
}

TEST_F(DialogueDrawing, TheBandRisesByTheCurveAndSlidesDownByTheShift) {
  const Value box = Open(78);
  run->Frames(6);
  std::vector<DrawRecord> band = Rects(480, 170);
  ASSERT_EQ(band.size(), 1u);
  EXPECT_FLOAT_EQ(band[0].y, 270 - 70 * Ease(box));
  EXPECT_EQ(band[0].colour, 0u);
  run->Frames(kOpenSteps);
  band = Rects(480, 170);
  ASSERT_EQ(band.size(), 1u);
  EXPECT_FLOAT_EQ(band[0].y, 200);
  const std::vector<DrawRecord> rule = Rects(480, 2);
  ASSERT_EQ(rule.size(), 1u);
  EXPECT_FLOAT_EQ(rule[0].y, 202);
  EXPECT_EQ(rule[0].colour, 0x999999u);
  SetField(box, "temp_shift", 1);
  SetField(box, "temp_shift_dest", 1);
  run->Frames(1);
  band = Rects(480, 170);
  ASSERT_EQ(band.size(), 1u);
  EXPECT_FLOAT_EQ(band[0].y, 500);
  const std::vector<DrawRecord> veil = Rects(480, 270);
  ASSERT_EQ(veil.size(), 1u);
  EXPECT_FLOAT_EQ(veil[0].alpha, 0) << "slid away, the veil vanishes";
}

TEST_F(DialogueDrawing, TheVeilDimsTheSceneOutsideTheTutorialOnly) {
  for (const int32_t stage : {0, 3}) {
    run->SetGlobal("g_tutorial_progression", stage);
    OpenShown(78);
    const std::vector<DrawRecord> veil = Rects(480, 270);
    if (stage == 0) {
      ASSERT_EQ(veil.size(), 1u);
      EXPECT_FLOAT_EQ(veil[0].alpha, 0.7f);
      EXPECT_EQ(veil[0].colour, 0u);
    } else {
      EXPECT_TRUE(veil.empty()) << "no veil during the tutorial outside room 5";
    }
  }
  run->EnterRoom(kRoomSpoils);
  run->Frames(2);
  OpenShown(78);
  const std::vector<DrawRecord> veil = Rects(480, 270);
  ASSERT_FALSE(veil.empty()) << "room 5 veils the scene whatever the stage";
  EXPECT_FLOAT_EQ(veil.back().alpha, 0.7f);
}

TEST_F(DialogueDrawing, TheNamePlateStands70PixelsInFromTheSpeakersSide) {
  run->LogInsteadOf<"draw_nameplate">();
  struct Case {
    int32_t conversation;
    int32_t nameText;
    bool left;
  };
  for (const Case c : {Case{78, 881, true}, Case{89, 894, false}}) {
    OpenShown(c.conversation);
    Mark();
    run->Frames(1);
    const std::vector<std::string> plates = Logged({"draw_nameplate"});
    ASSERT_EQ(plates.size(), 1u) << c.conversation;
    const std::string name = Call("gtxt", {c.nameText}).Text();
    Call("font_set", {5});
    const double width = game_test::CallBuiltin("string_width", {name.c_str()}).Real() + 16;
    const double x = c.left ? 70 : 480 - width - 70;
    char expected[96];
    std::snprintf(expected, sizeof expected, "draw_nameplate(%g,202,\"%s\")", x, name.c_str());
    EXPECT_EQ(plates[0], expected) << c.conversation;
  }
}

TEST_F(DialogueDrawing, TheLinesTextIsDrawnOnlyOnceItsWaitIsOver) {
  const Value box = Open(78);
  run->Frames(2);
  ASSERT_GT(Field(box, "dialog_wait").Real(), 0);
  const Value element = Field(box, "box");
  const Value before = Field(element, "last_drawn");
  run->Frames(5);
  EXPECT_EQ(Field(element, "last_drawn"), before) << "held back while the wait runs";
  run->Frames(12);
  EXPECT_LE(Field(box, "dialog_wait").Real(), 0);
  EXPECT_NE(Field(element, "last_drawn"), before);
}

TEST_F(DialogueDrawing, ThePadsSkipPromptAndTheAutoIndicatorStandTopRight) {
  constexpr int32_t kSprPadButtons = 978;
  run->LogInsteadOf<"draw_cont_icon">();
  run->SetGlobal("g_gamepad_mode_enabled", true);
  run->SetGlobal("dialog_auto", true);
  const Value box = OpenShown(78);
  SetField(box, "gp_skip_fade_countdown", 100);
  Mark();
  run->Frames(1);
  // The skip button's panel with its words, widened to the left for the pad's button (and a
  // gap of 4) from where a panel at 445 stands; the skip icon on its left edge.
  const double room = 4 + game_test::CallBuiltin("sprite_get_width", {kSprPadButtons}).Real();
  const std::vector<DrawRecord> frame = OfSprite(544);
  ASSERT_EQ(frame.size(), 1u);
  EXPECT_FLOAT_EQ(frame[0].x, 445 - room);
  EXPECT_FLOAT_EQ(frame[0].y, 20) << "under the battle's name plate";
  const std::vector<game_test::RecordedDraw> drawn = LastFrame();
  const game_test::RecordedDraw* words = nullptr;
  for (const auto& d : drawn) {
    if (d.text.ends_with("Skip") && d.record.x < 480 && d.record.y < 40) words = &d;
  }
  ASSERT_NE(words, nullptr) << "the prompt's words";
  EXPECT_GT(words->record.x, frame[0].x) << "inside the panel";
  // The skip action's button after the words, centred on their line.
  const std::vector<std::string> icons = Logged({"draw_cont_icon"});
  double capX = 0, capY = 0;
  for (const std::string& i : icons) {
    if (i.starts_with("draw_cont_icon(") && i.find(",12,") != std::string::npos) std::sscanf(i.c_str(), "draw_cont_icon(%lf,%lf", &capX, &capY);
  }
  EXPECT_GT(capX, words->record.x + 16) << testing::PrintToString(icons);
  EXPECT_LT(capX, 475) << "inside the panel's right edge";
  EXPECT_NEAR(capY, words->record.y + 4, 1) << testing::PrintToString(icons);
  EXPECT_EQ(std::count_if(icons.begin(), icons.end(),
                          [](const std::string& i) { return i.starts_with("draw_cont_icon(460,") && i.ends_with(",9)"); }),
            1);
  // Switched on, the panel lights: its words are not written a second time beside it.
  run->LogInsteadOf<"draw_text_outline">();
  SetField(box, "gp_skip_toggle", true);
  Mark();
  run->Frames(1);
  const std::vector<std::string> labels = Logged({"draw_text_outline"});
  EXPECT_TRUE(std::none_of(labels.begin(), labels.end(), [](const std::string& l) { return l.ends_with(",\"Skip\")"); }))
      << testing::PrintToString(labels);
  // The prompt more than half shown pushes the indicator down under its panel: 28 below the
  // layout's place of the prompt, which stands 6 lower, under the battle's name plate.
  SetField(box, "gp_skip_a", 1);
  run->Frames(10);
  EXPECT_NEAR(Field(box, "auto_yshift").Real(), 34, 0.1);
}

TEST_F(DialogueDrawing, APortraitEntersIn34FramesLeavesIn14AndFocusTakes20And25) {
  const Value box = Open(78);
  run->Frames(1);
  EXPECT_EQ(Field(box, "imgcharL_spr").Real(), 1037);
  int32_t entry = 1;
  while (Field(box, "imgcharL_x").Real() < 0 && entry < 100) {
    run->Frames(1);
    ++entry;
  }
  EXPECT_EQ(entry, 34);
  run->Frames(20);
  EXPECT_NEAR(Field(box, "imgcharL_lean_x").Real(), 12, 0.25);
  // Sent away, it is dropped after its 14th frame, the focus going right.
  SetField(box, "imgchar_do_exit", 1);
  int32_t exit = 0;
  do {
    run->Frames(1);
    ++exit;
  } while (Field(box, "imgcharL_exit_spr").Real() != -1 && exit < 100);
  EXPECT_EQ(exit, 14);
  EXPECT_EQ(Field(box, "imgchar_focus_side").Real(), 0);
  int32_t dim = 0;
  SetField(box, "imgcharL_bright", 1);
  while (Field(box, "imgcharL_bright").Real() > 0.5 + 1e-9 && dim < 100) {
    run->Frames(1);
    ++dim;
  }
  EXPECT_EQ(dim, 20);
  SetField(box, "imgchar_focus_side", 1);
  SetField(box, "imgcharL_lean_x", 0);
  int32_t lean = 0;
  while (Field(box, "imgcharL_lean_x").Real() < 12 && lean < 100) {
    run->Frames(1);
    ++lean;
  }
  EXPECT_EQ(lean, 25);
}

TEST_F(DialogueDrawing, Speaker7StepsAsideWithEmote4AndSpeaker16WearsItsWave) {
  for (const bool flipped : {false, true}) {
    const Value box = OpenShown(16);  // speaker 7 throughout
    run->Frames(40);
    SetField(box, "left_emote", 4);
    SetField(box, "left_flipped", flipped);
    run->Frames(1);
    const std::vector<DrawRecord> figures = OfSprite(742, "draw_sprite_ext");
    ASSERT_EQ(figures.size(), 2u) << "black, then lit";
    const double mirror = flipped ? -1 : 1;
    const double x = Field(box, "imgcharL_x").Real() + Field(box, "imgcharL_lean_x").Real() + 80 + 18 * mirror;
    EXPECT_FLOAT_EQ(figures[1].x, x) << flipped;
    EXPECT_FLOAT_EQ(figures[1].xScale, mirror);
    EXPECT_EQ(figures[0].colour, 0u);
  }
  OpenShown(81);
  const std::vector<DrawRecord> rows = OfSprite(1050, "draw_sprite_part_ext");
  ASSERT_EQ(rows.size(), 300u);
  EXPECT_EQ(rows[0].colour, 0x3A1921u);
  EXPECT_EQ(rows[0].frame, 1);
}

TEST_F(DialogueDrawing, TheFinalesFlashRisesIn20HoldsFor60AndFallsIn200) {
  const Value box = OpenShown(62);
  SetField(box, "d_flash", 1);
  SetField(box, "d_flash_spd", 0.05);
  SetField(box, "d_flash_spd_end", 0.005);
  SetField(box, "d_flash_hold", 60);
  SetField(box, "finale_panel", 0);
  SetField(box, "finale_panel_layering", 1);
  int32_t frames = 0;
  while (Field(box, "d_flash").Real() == 1 && frames < 500) {
    run->Frames(1);
    ++frames;
  }
  EXPECT_EQ(frames, 20);
  run->Frames(1);
  EXPECT_EQ(Field(box, "finale_panel").Real(), 1) << "the second panel comes in the frame after";
  EXPECT_EQ(Field(box, "imgcharL_spr").Real(), 1037);
  ++frames;
  while (Field(box, "d_flash").Real() != 0 && frames < 500) {
    run->Frames(1);
    ++frames;
  }
  EXPECT_NEAR(frames, 20 + 60 + 200, 1);
}

TEST_F(DialogueDrawing, TheSecondPanelGlowsIn71StripsAndTheFadeOutLeadsToTheCredits) {
  const Value box = OpenShown(62);
  SetField(box, "finale_panel", 1);
  SetField(box, "finale_panel_layering", 0);
  SetField(box, "finale_panel_a", 1);
  run->Frames(1);
  const std::vector<DrawRecord> strips = OfSprite(143, "draw_sprite_part_ext");
  ASSERT_EQ(strips.size(), 71u);
  EXPECT_EQ(strips[0].blend, 1) << "added";
  EXPECT_EQ(OfSprite(388).size(), 4u) << "two layers, each drawn and pulsed";
  SetField(box, "finale_fadeout", 0);
  int32_t frames = 0;
  while (Exists(box) && frames < 400) {
    run->Frames(1);
    ++frames;
  }
  EXPECT_NEAR(frames, 181, 1);
  EXPECT_FALSE(Global("g_paused").Truth());
  run->Frames(1);
  ASSERT_EQ(run->Room(), kRoomCredits);
  // The credits take the request for their full roll as they start.
  const auto credits = run->Instances(92);  // obj_credits
  ASSERT_EQ(credits.size(), 1u);
  EXPECT_TRUE(run->Variable(credits[0], "full_credits").Truth());
}

TEST_F(DialogueDrawing, TwoHighlightsShareOneVeilAndALostCaptureIsMadeAgain) {
  std::vector<Value> highlights;
  for (const double x : {40.0, 200.0}) {
    const Value h = Make(kObjTutorialHighlight, x + 2, 32);  // its corner 2 up and left
    // The border held at rest: its clock paused.
    for (const auto& [name, value] :
         std::initializer_list<std::pair<const char*, double>>{{"width", 24}, {"height", 20}, {"type", 0},
                                                                {"frame", 0}, {"idle_delay", 1000}}) {
      SetField(h, name, value);
    }
    highlights.push_back(h);
  }
  OpenShown(78);
  EXPECT_EQ(Rects(480, 270).size(), 2u) << "the highlights' half veil and the box's own";
  int32_t half = 0;
  for (const DrawRecord& r : Rects(480, 270)) half += r.alpha == 0.5f ? 1 : 0;
  EXPECT_EQ(half, 1);
  // Each border: four corners of tile 8, the right ones at the next multiple of the tile.
  const std::vector<DrawRecord> borders = OfSprite(675);
  int32_t corners = 0;
  for (const DrawRecord& r : borders) {
    if (r.frame == 0 && r.x == 40 + 24 && r.y == 30) ++corners;
  }
  EXPECT_EQ(corners, 1);
  const Value surface = Field(highlights[0], "surf");
  ASSERT_TRUE(game_test::CallBuiltin("surface_exists", {surface}).Truth());
  game_test::CallBuiltin("surface_free", {surface});
  run->Frames(1);
  EXPECT_TRUE(game_test::CallBuiltin("surface_exists", {Field(highlights[0], "surf")}).Truth());
}

}  // namespace
