// The dialogue box in the running game on the default data, read by the player's keys alone: a
// first chest challenge's battle opens the chest's conversation (78) at its tip alarm, 40 frames
// into the room; the box opens over 19 frames and Space reads it: a press while the line types
// shows it whole, the next brings the next line, and past the last line the box closes and the
// pause clears. At line 1 the frame shows the veil over the battle's highlight circle, the hero's
// portrait on the left, the black band with its grey rule at y 200, the name plate and the typed
// line; the same frame shows in a real window.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "runtime/Files/Code/KSL.h"
#include "tests/game/battle/BattleTestSupport.h"
#include "tests/game/dialogue/DialogueTestSupport.h"
#include "tests/game/harness/TextOverlap.h"
#include "tests/support/TestDisplay.h"
#include "tests/support/TestFolder.h"
#include "tests/support/TestPng.h"

KV_DECLARE_SCRIPT(game_start);

namespace {

using namespace dialogue_test;

constexpr int32_t kChestConversation = 78;
constexpr int32_t kTipFrames = 40;  // the battle's tip alarm
constexpr int32_t kSpace = ' ';

// A new game, then a chest challenge's battle with three attacks a side, as the map's encounter
// loads them.
void StartChestChallenge() {
  using battle_test::Table;
  game_test::CallScript(ksl_Script_game_start, {true});
  game_test::CallBuiltin("variable_global_set", {"g_attack_number", game_test::CallBuiltin("array_create", {2, 3})});
  game_test::CallBuiltin("variable_global_set", {"g_wound_id", Table(2, 60, 2)});
  game_test::CallBuiltin("variable_global_set", {"g_wound_short_name", Table(2, 60, "Jab")});
  for (const char* kind : {"g_wound_should_connect", "g_wound_is_a_trap", "g_wound_is_a_tech"}) {
    game_test::CallBuiltin("variable_global_set", {kind, Table(2, 60, false)});
  }
  game_test::CallBuiltin("variable_global_set", {"g_tutorial_progression", 0});
}
// The challenge is chosen as the battle is entered (the new game's first room clears it).
void EnterChestChallenge() {
  game_test::CallBuiltin("variable_global_set", {"challenge", true});
  game_test::CallBuiltin("variable_global_set", {"g_chest_tip", false});
}

struct Rgb {
  int r, g, b;
};
// A frame as written, read at room coordinates of the 480 x 270 view (the surface may be a
// whole multiple of it).
struct Frame {
  std::vector<uint8_t> rgba;
  int width = 0, height = 0, scale = 1;
  Rgb At(int x, int y) const {
    const size_t i = 4 * (size_t(y * scale + scale / 2) * width + size_t(x * scale + scale / 2));
    return {rgba[i], rgba[i + 1], rgba[i + 2]};
  }
  // Room pixels of a rectangle that pass the test.
  template <typename F>
  int Count(int x0, int y0, int x1, int y1, F&& test) const {
    int n = 0;
    for (int y = y0; y < y1; ++y) {
      for (int x = x0; x < x1; ++x) n += test(At(x, y)) ? 1 : 0;
    }
    return n;
  }
};
bool Dark(const Rgb& c) { return c.r < 40 && c.g < 40 && c.b < 40; }
bool Black(const Rgb& c) { return c.r < 4 && c.g < 4 && c.b < 4; }
bool Grey(const Rgb& c) { return c.r == 153 && c.g == 153 && c.b == 153; }
bool White(const Rgb& c) { return c.r > 200 && c.g > 200 && c.b > 200; }

// What a player sees of the box at line 1, checked on a frame written as a PNG.
void ExpectTheBoxAtLineOne(const std::filesystem::path& png) {
  Frame f;
  f.rgba = test_png::Read(png, &f.width, &f.height);
  ASSERT_EQ(f.width * 270, f.height * 480);
  ASSERT_GE(f.width, 480);
  f.scale = f.width / 480;
  // The band: black from y 200 down, with the grey rule in rows 202 and 203.
  EXPECT_EQ(f.Count(200, 202, 460, 204, Grey), 2 * 260) << "the grey rule";
  EXPECT_EQ(f.Count(250, 240, 400, 268, Black), 150 * 28) << "the band, left of its button";
  EXPECT_TRUE(Black(f.At(300, 201)));
  // The typed line, white, from (10, 218) in the band.
  EXPECT_GT(f.Count(10, 214, 200, 240, White), 20) << "the line's text";
  // The name plate from x 70 on the band's top edge, its name in white.
  EXPECT_GT(f.Count(70, 190, 140, 214, White), 10) << "the name plate";
  // The hero's portrait on the left above the band.
  EXPECT_GT(f.Count(20, 40, 140, 190, [](Rgb c) { return !Dark(c); }), 500) << "the portrait";
  // The veil darkens the battle away from the circle and the portrait.
  EXPECT_GT(f.Count(420, 100, 480, 190, Dark), 60 * 90 * 9 / 10) << "the veil";
}

class DialogueBoxRun : public DialogueRun {
 protected:
  // A player's press of Space: down for a frame, then up for a frame.
  void Press() {
    run->KeyPress(kSpace);
    Frame();
    run->KeyRelease(kSpace);
    Frame();
  }
  void Frame() { run->Frames(1); }
  int32_t Line(const Value& box) const { return Field(box, "current_text").Int(); }
  // Reads the chest's talk by Space to its end; the frame at line 1 is checked as a PNG.
  void ReadTheChestTalk() {
    StartChestChallenge();
    run->Frames(2);
    EnterChestChallenge();
    run->EnterRoom(kRoomBattle);
    Mark();
    run->Frames(kTipFrames - 1);
    EXPECT_EQ(Count(kObjDialog), 0);
    run->Frames(1);
    ASSERT_EQ(Count(kObjDialog), 1) << "no box at the tip alarm";
    const Value box = game_test::CallBuiltin("instance_find", {kObjDialog, 0});
    EXPECT_EQ(Field(box, "type").Real(), kChestConversation);
    EXPECT_EQ(Logged({"dialog_create"}), std::vector<std::string>{"dialog_create(78)"});
    // The box took its first step in the frame it was made: 19 steps open it on line 0.
    run->Frames(17);
    EXPECT_LT(Field(box, "time").Real(), 1 - 1e-5);
    run->Frames(1);
    EXPECT_NEAR(Field(box, "time").Real(), 1, 1e-9);
    EXPECT_EQ(Line(box), 0);
    EXPECT_TRUE(Global("g_paused").Truth()) << "the battle holds while a line shows";

    Press();  // typing: the line shows whole
    EXPECT_EQ(Line(box), 0);
    Press();  // shown whole: the next line
    EXPECT_EQ(Line(box), 1);
    Press();
    EXPECT_EQ(Line(box), 1);
    run->Frames(30);  // the rule's grey and the plate settle; the circle opens

    const std::filesystem::path dir = test_folder::Fresh("kv_dialogue_run");
    const std::filesystem::path png = dir / "chest_talk_line_1.png";
    ASSERT_TRUE(run->WriteFramePng(png.string()));
    ExpectTheBoxAtLineOne(png);
    if (const char* keep = std::getenv("KV_KEEP_FRAME")) std::filesystem::copy_file(png, keep, std::filesystem::copy_options::overwrite_existing);

    for (int32_t presses = 0; presses < 8 && Field(box, "deleting").Truth() == false; ++presses) Press();
    EXPECT_EQ(Line(box), Field(box, "length").Int()) << "read past its last line";
    run->Frames(20);
    EXPECT_LE(Field(box, "time").Real(), 0);
    EXPECT_FALSE(Global("g_paused").Truth());
    EXPECT_TRUE(Exists(box));  // closed and idle: this talk leads nowhere
    std::filesystem::remove_all(dir);
  }
};

TEST_F(DialogueBoxRun, AChestTalkIsReadBySpaceLineByLineUntilItClosesAndTheFrameShowsTheBox) { ReadTheChestTalk(); }

// Kohler's talk after his fight (conversation 12, speakers 5 and 1 by turns, so the box closes and
// reopens at every line) read by Space, two presses at a time even while the box reopens: every
// line comes up in its turn, and past the last the battle's alarm is armed for its end.
TEST_F(DialogueBoxRun, KohlersTalkIsReadBySpaceWithNoLinePassedOverAndItsEndArmsTheBattle) {
  constexpr int32_t kKohlersTalk = 12;
  StartChestChallenge();
  run->Frames(2);
  run->EnterRoom(kRoomBattle);
  run->Frames(kTipFrames + 30);
  const Value box = Open(kKohlersTalk);  // as the battle's end opens it
  ASSERT_TRUE(Exists(box));
  EXPECT_EQ(Field(box, "length").Real(), 8);
  run->Frames(1);
  std::vector<int32_t> lines;
  const auto note = [&] {
    const int32_t line = Line(box);
    if (line < 8 && (lines.empty() || lines.back() != line)) lines.push_back(line);
  };
  note();
  // Two presses, then two frames, over and over: each frame's line is noted.
  for (int32_t round = 0; round < 200 && !Field(box, "deleting").Truth(); ++round) {
    for (int32_t step = 0; step < 6; ++step) {
      if (step == 0 || step == 2) run->KeyPress(kSpace);
      if (step == 1 || step == 3) run->KeyRelease(kSpace);
      run->Frames(1);
      note();
    }
  }
  EXPECT_EQ(lines, (std::vector<int32_t>{0, 1, 2, 3, 4, 5, 6, 7})) << "each line in its turn";
  const Value battle = game_test::CallBuiltin("instance_find", {kObjBattle, 0});
  int32_t alarm = -1;
  for (int32_t frame = 0; frame < 60 && alarm < 0; ++frame) {
    run->Frames(1);
    alarm = run->Alarm(Instance_FromObject(AsObject(battle)), 0);
  }
  EXPECT_GT(alarm, 0) << "the talk's end arms the battle's alarm 0";
  EXPECT_LE(alarm, 30);
}

// The chapter-3 boss talks (35 for class 2, 38 for class 1, 41 for class 3), read by Space from
// their first line to their last: the hero of the class speaks under the hero's plate, the foe
// under the plate of the one the fight that follows is against.
TEST_F(DialogueBoxRun, EachChapterThreeBossTalkShowsItsHeroAndTheFleetsShadowUnderTheirPlates) {
  const struct {
    int32_t conversation, heroClass;
    const char *id, *hero;
  } kTalks[] = {{35, 2, "slade", "Slade"}, {38, 1, "hamir", "Hamir"}, {41, 3, "artemis", "Artemis"}};
  StartChestChallenge();
  run->Frames(2);
  run->EnterRoom(kRoomBattle);
  run->Frames(kTipFrames + 30);
  const std::string foe = Call("gtxt", {889}).Text();
  const std::filesystem::path dir = test_folder::Fresh("kv_boss_talks");
  for (const auto& t : kTalks) {
    run->SetGlobal("g_character_class", t.heroClass);
    game_test::CallBuiltin("array_set", {run->Global("g_character_name"), 0, t.id});
    game_test::CallBuiltin("array_set", {run->Global("g_character_name"), 1, "fleet"});  // the fight to come
    const Value box = Open(t.conversation);
    ASSERT_TRUE(Exists(box));
    std::set<std::string> plates;
    std::set<int32_t> kept;
    for (int32_t round = 0; round < 3000 && Exists(box) && !Field(box, "deleting").Truth(); ++round) {
      run->Frames(1);
      const int32_t line = Line(box);
      if (Field(box, "time").Real() < 1 - 1e-5 || line < 0) continue;
      for (const game_test::RecordedDraw& d : run->DrawsOfFrame(run->FrameCount())) {
        if (d.text == t.hero || d.text == foe) plates.insert(d.text);
      }
      if (round % 150 == 149) {  // each line typed out whole before the press
        if (!kept.count(line) && (line == 0 || line == 1)) {
          kept.insert(line);
          const std::string name = "boss_talk_" + std::to_string(t.conversation) + "_line_" + std::to_string(line) + ".png";
          ASSERT_TRUE(run->WriteFramePng((dir / name).string()));
          if (const char* screens = std::getenv("KV_SCREENS")) std::filesystem::copy_file(dir / name, std::filesystem::path(screens) / name, std::filesystem::copy_options::overwrite_existing);
        }
        Press();
      }
    }
    EXPECT_TRUE(plates.count(t.hero)) << "conversation " << t.conversation << ": no plate of " << t.hero;
    EXPECT_TRUE(plates.count(foe)) << "conversation " << t.conversation << ": no plate of " << foe;
    run->Frames(30);
  }
  if (!HasFailure()) std::filesystem::remove_all(dir);
}

// The frame's texts and panels as the text check reads them (drawn on the screen).
class FrameBoxes : public DrawRecordSink {
 public:
  void Drew(const DrawRecord& r) override {
    if (!r.boxed || r.target >= 0 || r.alpha <= 0.05f) return;
    playthrough::DrawnText t{r.text ? playthrough::TextWords(r.text) : std::string(), r.left, r.top, r.right, r.bottom,
                             order_++};
    (t.words.empty() ? panels : texts).push_back(std::move(t));
  }
  std::vector<playthrough::DrawnText> texts, panels;

 private:
  int32_t order_ = 0;
};

// The pad's skip prompt toggled on by one press of the view button while the chest's talk shows:
// its label slides out beside the prompt's frame, clear of it in every frame of the slide.
TEST_F(DialogueBoxRun, ThePadsSkipPromptShowsItsLabelBesideItsFrame) {
  constexpr int32_t kPadView = 0x8009;
  StartChestChallenge();
  run->PadConnect(0, "Test pad");
  run->SetGlobal("g_gamepad_mode_enabled", true);  // the pad layout, as the options choose it
  run->Frames(2);
  EnterChestChallenge();
  run->EnterRoom(kRoomBattle);
  run->Frames(kTipFrames + 20);
  ASSERT_EQ(Count(kObjDialog), 1) << "no box at the tip alarm";
  const Value box = game_test::CallBuiltin("instance_find", {kObjDialog, 0});
  ASSERT_NEAR(Field(box, "time").Real(), 1, 1e-9) << "open";
  run->PadButton(0, kPadView, true);
  run->Frames(1);
  run->PadButton(0, kPadView, false);
  ASSERT_TRUE(Field(box, "gp_skip_toggle").Truth()) << "one press shows the prompt";
  const std::string label = "\"" + std::string(Call("gtxt", {100}).Text()) + "\"";
  for (int32_t frame = 0; frame < 12; ++frame) {
    FrameBoxes boxes;
    run->AddDrawWatcher(&boxes);
    run->Frames(1);
    run->RemoveDrawWatcher(&boxes);
    std::vector<playthrough::TextFinding> found;
    playthrough::FindTextFindings(&boxes.texts, boxes.texts.size(), boxes.panels, boxes.panels.size(), &found);
    bool shown = false;
    for (const playthrough::DrawnText& t : boxes.texts) shown |= "\"" + t.words + "\"" == label;
    EXPECT_TRUE(shown) << "frame " << frame;
    for (const playthrough::TextFinding& f : found) {
      EXPECT_EQ(f.first.find(label), std::string::npos) << "frame " << frame << ": " << f.Line();
      EXPECT_EQ(f.second.find(label), std::string::npos) << "frame " << frame << ": " << f.Line();
    }
  }
}

// --- In a window --------------------------------------------------------------------------------

// The run opens its window on the test's display.
class DialogueBoxWindow : public DialogueBoxRun {
 protected:
  void SetUp() override {
    display = std::make_unique<TestDisplay>();
    if (!display->Available()) GTEST_SKIP() << "no display";
    DialogueBoxRun::SetUp();
  }
  void TearDown() override {
    DialogueBoxRun::TearDown();
    run.reset();
    display.reset();
  }
  std::unique_ptr<TestDisplay> display;
};

TEST_F(DialogueBoxWindow, TheChestTalkIsReadBySpaceAndItsLineOneShowsInAWindowOnADisplay) { ReadTheChestTalk(); }

}  // namespace
