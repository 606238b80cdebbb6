// The battle's framed panels on the default data, played by the mouse alone: a chest challenge
// (set up as the map's encounter leaves it) shows the reroll button, its frame pieces in the
// button's colour around its caption, larger while hovered, and the life panels' frames. A hero
// attack pressed while the dice are still in the tray opens the controller's bubble with its
// reminder at the class's anchor, cream with its tail and text, and it is gone 112 frames later.
// In a real window the same pixels show at the button and the bubble.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "host/window/HostWindow.h"
#include "tests/game/harness/GameRun.h"
#include "tests/game/harness/ScreenReading.h"
#include "tests/game/setup/SetupTestSupport.h"
#include "tests/support/TestDisplay.h"
#include "tests/support/TestPng.h"

namespace game_test {
namespace {

namespace fs = std::filesystem;
using ksl::Value;

constexpr int32_t kBattleRoom = 4;
constexpr int32_t kObjHearts = 83;
constexpr int32_t kObjBtn = 84;
constexpr int32_t kObjWoundBtn = 88;
constexpr int32_t kObjDie = 81;
constexpr int32_t kObjControl = 76;
constexpr int32_t kRerollButton = 114;
constexpr int32_t kSprButtonFrame = 194;
constexpr int32_t kSprBubble = 428;
constexpr uint32_t kSeed = 7;
constexpr int32_t kBubbleLife = 112;  // 100 steps shown, then 12 closing

struct Frame {
  std::vector<uint8_t> rgba;
  int32_t width = 0, height = 0;
  double scale = 1;
  // The pixel that shows room point (x, y).
  const uint8_t* At(double x, double y) const {
    const int32_t px = int32_t(std::floor(x * scale)), py = int32_t(std::floor(y * scale));
    if (px < 0 || py < 0 || px >= width || py >= height) return nullptr;
    return &rgba[(size_t(py) * width + px) * 4];
  }
};

struct Rect {
  double x = 0, y = 0, width = 0, height = 0;
  bool found = false;
};

bool Near(const uint8_t* p, uint32_t rgb, int32_t tolerance) {
  const int32_t want[3] = {int32_t(rgb & 0xFF), int32_t((rgb >> 8) & 0xFF), int32_t((rgb >> 16) & 0xFF)};
  for (int32_t c = 0; c < 3; ++c) {
    if (std::abs(int32_t(p[c]) - want[c]) > tolerance) return false;
  }
  return true;
}
// A placeholder frame colour (0xRRGGBB as the picture holds it) blended with a draw colour.
uint32_t Blend(uint32_t picture, uint32_t colour) {
  uint32_t out = 0;
  for (int32_t c = 0; c < 3; ++c) {
    const uint32_t p = (picture >> (8 * (2 - c))) & 0xFF, k = (colour >> (8 * c)) & 0xFF;
    out |= ((p * k + 127) / 255) << (8 * c);
  }
  return out;
}

class PanelsRun : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!DefaultDataFileExists()) GTEST_SKIP() << DefaultDataFile() << " is not built";
    dir = fs::temp_directory_path() / ("kv_panels_run_" + std::to_string(::getpid()));
    fs::create_directories(dir);
  }
  void TearDown() override {
    if (run) {
      EXPECT_TRUE(run->ScriptErrors().empty()) << run->ScriptErrors().front();
      EXPECT_EQ(run->ConsoleText().find("ERROR"), std::string::npos) << run->ConsoleText();
    }
    run.reset();
    std::error_code ignored;
    fs::remove_all(dir, ignored);
  }

  // The game's start, then the state a map encounter leaves for the battle: a chest challenge,
  // or a fight against `enemy` with the stats and attacks it took when it was placed.
  void StartBattle(const char* enemy) {
    run = std::make_unique<GameRun>();
    ASSERT_TRUE(run->Running()) << run->ConsoleText();
    run->Seed(kSeed);
    run->Frames(1);
    // A new game (it goes to the town), then the encounter the map's cell puts up.
    CallScript(ScriptNamed("game_start"), {true});
    run->Frames(2);
    run->SetGlobal("g_current_quest", 2);
    run->SetGlobal("g_tutorial_progression", 0);
    const bool chest = std::string(enemy) == "chest";
    if (!chest) PlaceEnemy(enemy);
    Value names = CallBuiltin("array_create", {2, "fleet"});
    CallBuiltin("array_set", {names, 1, enemy});
    run->SetGlobal("g_character_name", names);
    run->SetGlobal("boss", false);
    run->SetGlobal("challenge", chest);
    run->EnterRoom(kBattleRoom);
    ASSERT_TRUE(run->Running()) << run->ConsoleText();
  }
  void PlaceEnemy(const char* enemy) {
    const Value placed = ksl::NewStruct();
    const Value stats = CallScript(ScriptNamed("set_enemy_stats"), {enemy});
    CallScript(ScriptNamed("set_enemy_attacks"), {enemy}, placed.Object());
    const Value attacks = CallBuiltin("variable_struct_get", {placed, "attacks"});
    for (int32_t stat = 0; stat <= 4; ++stat) {
      CallBuiltin("array_set", {ArrayAt(run->Global("g_base_value"), stat), 1, ArrayAt(stats, stat)});
    }
    CallBuiltin("array_set", {ArrayAt(run->Global("g_stat_value"), 4), 1, ArrayAt(stats, 4)});
    CallBuiltin("array_set", {run->Global("g_life"), 1, ArrayAt(stats, 5)});
    CallBuiltin("array_set", {run->Global("g_wounds"), 1, 0});
    CallBuiltin("array_set", {run->Global("g_attack_number"), 1, 0});
    const double count = ArrayLength(attacks);
    for (int32_t i = 0; i < 7; ++i) {
      if (i < count) {
        CallScript(ScriptNamed("scr_load_attacks_boilerplate"), {1, i + 1, ArrayAt(attacks, i)});
      } else {
        CallScript(ScriptNamed("set_attack_to_noone"), {1, i + 1});
      }
    }
  }
  CInstance* Reroll() const {
    for (CInstance* b : run->Instances(kObjBtn)) {
      if (run->Variable(b, "type").Real() == kRerollButton) return b;
    }
    return nullptr;
  }
  CInstance* HeroAttack() const {
    for (CInstance* b : run->Instances(kObjWoundBtn)) {
      if (run->Variable(b, "alignment").Real() == 0 && run->Variable(b, "type").Real() == 1) return b;
    }
    return nullptr;
  }
  double Field(CInstance* i, const char* name) const { return run->Variable(i, name).Real(); }
  // Frames until the tray's dice have arrived (the draft waits for the player), at most `limit`.
  bool UntilTheDiceAreDealt(int32_t limit) {
    for (int32_t f = 0; f < limit && run->Running(); ++f) {
      run->Frames(1);
      if (!screen::DraftOn(*run) || screen::FightStandsStill(*run)) continue;
      for (CInstance* die : run->Instances(kObjDie)) {
        if (run->Variable(die, "from_draft").Truth() && run->Variable(die, "spawn_delay").Real() == 0 &&
            run->Variable(die, "frame").Real() < 0) {
          return true;
        }
      }
    }
    return false;
  }
  Frame Keep(const char* name) const {
    const fs::path path = dir / name;
    Frame frame;
    EXPECT_TRUE(run->WriteFramePng(path.string())) << name;
    frame.rgba = test_png::Read(path, &frame.width, &frame.height);
    frame.scale = frame.width / 480.0;
    return frame;
  }
  // A framed panel as this frame drew it: its top-left corner piece at (x, y) (within `slack`)
  // and the bottom-right piece that closes it.
  Rect PanelDrawn(int32_t sprite, double x, double y, double slack) const {
    Rect r;
    for (const RecordedDraw& d : run->DrawsOfFrame(run->FrameCount())) {
      if (d.record.sprite != sprite) continue;
      if (!r.found && d.record.angle == 0 && d.record.xScale == 1 && std::abs(d.record.x - x) <= slack &&
          std::abs(d.record.y - y) <= slack) {
        r.x = d.record.x, r.y = d.record.y, r.found = true;
      } else if (r.found && d.record.angle == 180 && d.record.xScale == 1 && r.width == 0) {
        r.width = d.record.x - r.x, r.height = d.record.y - r.y;
      }
    }
    return r;
  }
  // How many room pixels of the square at (x, y) show the frame picture (its rim, its face) in the colour.
  static int32_t FramePixels(const Frame& f, double x, double y, uint32_t colour) {
    int32_t n = 0;
    for (int32_t py = 0; py < 8; ++py) {
      for (int32_t px = 0; px < 8; ++px) {
        const uint8_t* p = f.At(x + px + 0.5, y + py + 0.5);
        if (p != nullptr && (Near(p, Blend(0xdec4c8, colour), 6) || Near(p, Blend(0x0e0708, colour), 6))) ++n;
      }
    }
    return n;
  }
  // How many room pixels of a rectangle pass the test.
  template <typename Test>
  static int32_t Count(const Frame& f, const Rect& r, Test test) {
    int32_t n = 0;
    for (double y = r.y; y < r.y + r.height; ++y) {
      for (double x = r.x; x < r.x + r.width; ++x) {
        const uint8_t* p = f.At(x + 0.5, y + 0.5);
        if (p != nullptr && test(p)) ++n;
      }
    }
    return n;
  }
  static bool IsBright(const uint8_t* p) { return p[0] + p[1] + p[2] > 500; }
  static bool IsDark(const uint8_t* p) { return p[0] + p[1] + p[2] < 240; }
  // The share of a rectangle's pixels two frames show alike.
  static double Alike(const Frame& a, const Frame& b, const Rect& r) {
    int32_t same = 0, all = 0;
    for (double y = r.y; y < r.y + r.height; ++y) {
      for (double x = r.x; x < r.x + r.width; ++x) {
        const uint8_t* p = a.At(x + 0.5, y + 0.5);
        const uint8_t* q = b.At(x + 0.5, y + 0.5);
        if (p == nullptr || q == nullptr) continue;
        ++all;
        bool near = true;
        for (int32_t c = 0; c < 3; ++c) near = near && std::abs(int32_t(p[c]) - int32_t(q[c])) <= 8;
        same += near ? 1 : 0;
      }
    }
    return all > 0 ? double(same) / all : 0;
  }

  // What a player sees: the reroll button hovered and left, the life panels, then the bubble
  // that a hero attack pressed too early opens, and the frame after it has gone.
  struct Seen {
    Frame hovered, bubble;
    Rect button, bubbleRect;
  };
  void PlayTheChest(Seen& seen) {
    EXPECT_TRUE(UntilTheDiceAreDealt(600)) << "the dice were never dealt";
    CInstance* reroll = Reroll();
    if (reroll == nullptr) {
      ADD_FAILURE() << "no reroll button";
      return;
    }
    // The pointer enters the reroll button: the button pops out by its hover growth and
    // settles back over the next frames.
    const double bx = Field(reroll, "x"), by = Field(reroll, "y");
    const double grow = Field(reroll, "mouseover_max");
    run->MouseMove(int32_t(bx + Field(reroll, "width") / 2), int32_t(by + Field(reroll, "height") / 2));
    run->Frames(1);
    EXPECT_TRUE(run->Variable(reroll, "mouseover").Truth()) << "the pointer is on the reroll button";
    EXPECT_EQ(Field(reroll, "mouseover_time"), 0);
    seen.hovered = Keep("reroll_hovered.png");
    const double half = std::trunc(-grow / 2);
    seen.button = PanelDrawn(kSprButtonFrame, bx + half, by + half, 0);
    EXPECT_TRUE(seen.button.found) << "the reroll button's frame";
    EXPECT_EQ(seen.button.width, Field(reroll, "width") + 2 * Field(reroll, "text_xoffset") - 1 + grow);
    EXPECT_EQ(seen.button.height, Field(reroll, "height") + grow);
    const uint32_t hover = uint32_t(Field(reroll, "hover_color"));
    EXPECT_GE(FramePixels(seen.hovered, seen.button.x, seen.button.y, hover), 8) << "its top-left piece in its colour";
    EXPECT_GE(
        FramePixels(seen.hovered, seen.button.x + seen.button.width - 8, seen.button.y + seen.button.height - 8, hover),
        8)
        << "its bottom-right piece in its colour";
    EXPECT_GT(Count(seen.hovered,
                    Rect{seen.button.x + 4, seen.button.y + 4, seen.button.width - 8, seen.button.height - 8, true},
                    IsBright),
              8)
        << "its caption's glyphs inside the frame";
    // The life panels: each one's frame in its colour.
    int32_t panels = 0;
    for (CInstance* h : run->Instances(kObjHearts)) {
      const Rect r = PanelDrawn(kSprButtonFrame, Field(h, "x"), Field(h, "y"), 3);
      if (!r.found) continue;
      ++panels;
      const uint32_t colour = uint32_t(Field(h, run->Variable(h, "mouseover").Truth() ? "hover_color" : "color"));
      EXPECT_GE(FramePixels(seen.hovered, r.x + r.width - 8, r.y + r.height - 8, colour), 8) << "a life panel's frame";
    }
    EXPECT_GE(panels, 1) << "the life panels";

    // Still hovered, it settles back by its hover growth.
    run->Frames(int32_t(grow) + 2);
    const Rect rest = PanelDrawn(kSprButtonFrame, bx, by, 0);
    EXPECT_TRUE(rest.found);
    EXPECT_EQ(rest.width, seen.button.width - grow);
    EXPECT_EQ(rest.height, seen.button.height - grow);
  }
  void PlayTheBubble(Seen& seen) {
    EXPECT_TRUE(UntilTheDiceAreDealt(600)) << "the dice were never dealt";
    // The hero's first attack, pressed with the dice still in the tray.
    CInstance* attack = HeroAttack();
    if (attack == nullptr) {
      ADD_FAILURE() << "no hero attack";
      return;
    }
    const double l = Field(attack, "bbox_left"), r = Field(attack, "bbox_right");
    const double t = Field(attack, "bbox_top"), b = Field(attack, "bbox_bottom");
    run->MouseMove(int32_t(std::lround((l + r) / 2)), int32_t(std::lround((t + b) / 2)));
    run->Frames(2);
    run->MousePress();
    run->Frames(2);
    run->MouseRelease();
    CInstance* control = run->Instances(kObjControl).front();
    EXPECT_EQ(std::string(run->Variable(control, "speech_bubble_text").Text()),
              "Place all your dice before choosing an attack.");
    run->Frames(14);  // opened
    seen.bubble = Keep("bubble.png");
    // Class 0's anchor (170, 120): the bubble is centred there and stands on it.
    const double width = Field(control, "speech_bubble_width");
    Rect bubble;
    for (const RecordedDraw& d : run->DrawsOfFrame(run->FrameCount())) {
      if (d.record.sprite == kSprBubble && d.record.frame == 3)
        bubble.x = d.record.x, bubble.y = d.record.y, bubble.found = true;
      if (d.record.sprite == kSprBubble && d.record.frame == 0 && d.record.angle == 180) {
        bubble.width = d.record.x - bubble.x, bubble.height = d.record.y - bubble.y;
      }
    }
    EXPECT_TRUE(bubble.found) << "the bubble is drawn";
    EXPECT_EQ(bubble.x, 170 - std::trunc(width / 2));
    EXPECT_EQ(bubble.y + bubble.height, 120 + 26) << "a one-line bubble stands on the anchor";
    seen.bubbleRect = bubble;
    const Rect inside{bubble.x + 8, bubble.y + 8, bubble.width - 16, bubble.height - 16, true};
    EXPECT_GT(Count(seen.bubble, inside, [](const uint8_t* p) { return Near(p, 0xDEE7EA, 3); }),
              int32_t(inside.width * inside.height / 3))
        << "its cream fill";
    EXPECT_GT(Count(seen.bubble, Rect{bubble.x + 4, bubble.y + 4, bubble.width - 8, bubble.height - 8, true}, IsDark),
              10)
        << "its text";
    bool tail = false;
    for (const RecordedDraw& d : run->DrawsOfFrame(run->FrameCount())) {
      if (d.record.sprite == kSprBubble && d.record.frame == 2 && d.record.angle == 90) {
        tail = true;
        EXPECT_FLOAT_EQ(d.record.y, float(bubble.y + bubble.height + 5)) << "the tail under the bubble";
      }
    }
    EXPECT_TRUE(tail);
    // 112 frames after the press it has closed.
    run->Frames(kBubbleLife - 15);
    bool drawn = false;
    for (const RecordedDraw& d : run->DrawsOfFrame(run->FrameCount())) drawn |= d.record.sprite == kSprBubble;
    EXPECT_FALSE(drawn) << "the bubble is gone";
    EXPECT_LE(Field(control, "speech_bubble_time"), 0);
  }

  std::unique_ptr<GameRun> run;
  fs::path dir;
};

TEST_F(PanelsRun, TheRerollButtonAndTheLifePanelsShowInAChestChallenge) {
  StartBattle("chest");
  if (HasFatalFailure()) return;
  Seen seen;
  PlayTheChest(seen);
}

TEST_F(PanelsRun, AnAttackPressedTooEarlyOpensTheBubbleUntilItCloses) {
  StartBattle("weasel");
  if (HasFatalFailure()) return;
  Seen seen;
  PlayTheBubble(seen);
}

// The same play in a real window on the private display: its pixels at the button and the
// bubble match the off-screen frames.
TEST_F(PanelsRun, TheSamePanelsShowInAWindowOnADisplay) {
  {
    const TestDisplay probe;
    if (!probe.Available()) GTEST_SKIP() << "no display";
  }
  // Each pass opens the video system afresh (a run leaves it open): off-screen first, then on the
  // display; the next tests find it closed again.
  Seen offscreen, window;
  for (Seen* seen : {&offscreen, &window}) {
    host::VideoQuit();
    std::unique_ptr<TestDisplay> display;
    if (seen == &window) display = std::make_unique<TestDisplay>();
    StartBattle("chest");
    if (HasFatalFailure()) return;
    if (seen == &window) { ASSERT_TRUE(host::VideoHasDisplay()) << "the window run draws in a real window"; }
    PlayTheChest(*seen);
    TearDown();
    SetUp();
    StartBattle("weasel");
    if (HasFatalFailure()) return;
    PlayTheBubble(*seen);
    TearDown();
    SetUp();
  }
  host::VideoQuit();
  ASSERT_FALSE(offscreen.hovered.rgba.empty());
  ASSERT_FALSE(window.hovered.rgba.empty());
  EXPECT_EQ(window.hovered.width, offscreen.hovered.width);
  EXPECT_GT(Alike(window.hovered, offscreen.hovered, offscreen.button), 0.95) << "the reroll button";
  EXPECT_GT(Alike(window.bubble, offscreen.bubble, offscreen.bubbleRect), 0.95) << "the bubble";
}

}  // namespace
}  // namespace game_test
