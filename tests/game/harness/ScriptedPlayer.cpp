#include "tests/game/harness/ScriptedPlayer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "tests/game/harness/ProgressReading.h"
#include "tests/support/TestPng.h"

namespace playthrough {
namespace {

constexpr int32_t kObjBtn = 84;
constexpr int32_t kRestFrames = 12;  // the pointer rests on a button before the press, as a hand does
constexpr int32_t kButtonWait = 120;  // frames a player waits for a button to show
constexpr int32_t kPictureWait = 180, kLookAgain = 6;  // a screen's fade-in, looked at every 6 frames
constexpr int32_t kScreenSettle = 150;  // frames a named screen is given to build up before it is kept

double Number(const ksl::Value& v, double fallback) { return v.IsNumber() ? v.Real() : fallback; }

// A caption reads as the words whatever their case ("BACK" in the title room is "Back").
bool StartsWith(std::string_view caption, std::string_view words) {
  if (caption.size() < words.size()) return false;
  for (size_t i = 0; i < words.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(caption[i])) != std::tolower(static_cast<unsigned char>(words[i]))) {
      return false;
    }
  }
  return true;
}

}  // namespace

size_t Picture::Colours(int left, int top, int right, int bottom) const {
  if (width <= 0) return 0;
  const double scale = width / 480.0;
  std::vector<uint32_t> seen;
  for (int y = int(top * scale); y < int(bottom * scale) && y < height; ++y) {
    for (int x = int(left * scale); x < int(right * scale) && x < width; ++x) {
      const uint8_t* p = &rgba[(size_t(y) * size_t(width) + size_t(x)) * 4];
      const uint32_t c = uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16;
      if (std::find(seen.begin(), seen.end(), c) == seen.end()) seen.push_back(c);
      if (seen.size() >= 64) return seen.size();
    }
  }
  return seen.size();
}

ScriptedPlayer::ScriptedPlayer(game_test::GameRun& run, std::filesystem::path folder)
    : run_(run), folder_(std::move(folder)) {
  run_.AfterEachFrame(alive_, [this] { AfterFrame(); });
  // A screen is kept as the player saw it before acting on it: the frame before its first input.
  run_.BeforeEachInput(alive_, [this] {
    if (screenFrames_ > 0) screenActed_ = true;
    if (!screenKept_ && screenFrames_ > 0) KeepScreen();
  });
  // A test that starts the program again numbers its screens on from the last run's.
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(folder_, ec)) {
    if (entry.path().filename().string().rfind("screen_", 0) == 0) ++screensKept_;
  }
}

ScriptedPlayer::~ScriptedPlayer() {
  if (!screenKept_ && screenFrames_ > 0 && game_test::GameRun::Active() == &run_ && run_.Running()) KeepScreen();
}

void ScriptedPlayer::Screen(std::string name) {
  if (name == screen_) return;
  if (!screenKept_ && screenFrames_ > 0) KeepScreen();
  if (screenMoving_) screensLeftMoving_.push_back(screen_);
  screen_ = std::move(name);
  screenFrames_ = 0;
  screenKept_ = false;
  screenTaken_ = false;
  screenActed_ = false;
  screenMoving_ = false;
  screenFile_.clear();
}

void ScriptedPlayer::AfterFrame() {
  if (!screenKept_ && ++screenFrames_ >= kScreenSettle) KeepScreen();
  // A picture kept while the screen still came in is kept again once it stands, unless the room
  // has changed since (the screen was left before it stood: the picture shows it as it was).
  if (screenKept_ && screenMoving_ && run_.Room() != screenRoom_) {
    screenMoving_ = false;
    screensLeftMoving_.push_back(screen_);
  }
  if (screenKept_ && screenMoving_ && !game_test::screen::ScreenInMotion(run_)) KeepScreen();
}

void ScriptedPlayer::KeepScreen(const std::filesystem::path* taken) {
  screenKept_ = true;
  screenMoving_ = game_test::screen::ScreenInMotion(run_);
  screenRoom_ = run_.Room();
  if (screenFile_.empty()) {
    std::string name = screen_;
    for (char& c : name) {
      if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    }
    char number[24];
    std::snprintf(number, sizeof number, "screen_%02d_", int(++screensKept_));
    screenFile_ = number + name + ".png";
  }
  const std::filesystem::path png = folder_ / screenFile_;
  std::error_code ec;
  if (taken != nullptr) {
    std::filesystem::copy_file(*taken, png, std::filesystem::copy_options::overwrite_existing, ec);
    if (ec) return;
  } else if (!run_.WriteFramePng(png.string())) {
    return;
  }
  const char* shown = std::getenv("KV_SCREENS");
  const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
  if (shown == nullptr || *shown == '\0' || test == nullptr) return;
  const std::filesystem::path into = std::filesystem::path(shown) / (std::string(test->test_suite_name()) + "." + test->name());
  std::filesystem::create_directories(into, ec);
  std::filesystem::copy_file(png, into / screenFile_, std::filesystem::copy_options::overwrite_existing, ec);
}

std::vector<SeenButton> ScriptedPlayer::Buttons() const {
  std::vector<SeenButton> out;
  for (CInstance* b : run_.Instances(kObjBtn)) {
    if (!run_.Variable(b, "visible").Truth() || !run_.Variable(b, "active").Truth()) continue;
    const std::string caption = run_.Variable(b, "text").Text();
    if (caption.empty()) continue;
    SeenButton seen{.instance = b, .caption = caption};
    const double x = run_.Variable(b, "x").Real(), y = run_.Variable(b, "y").Real();
    seen.left = Number(run_.Variable(b, "bbox_left"), x);
    seen.top = Number(run_.Variable(b, "bbox_top"), y);
    seen.right = Number(run_.Variable(b, "bbox_right"), x + 8);
    seen.bottom = Number(run_.Variable(b, "bbox_bottom"), y + 8);
    if (seen.right <= seen.left || seen.bottom <= seen.top) continue;  // nothing to point at
    out.push_back(seen);
  }
  return out;
}

bool ScriptedPlayer::FindButton(std::string_view caption, SeenButton* found) const {
  for (const SeenButton& b : Buttons()) {
    if (StartsWith(b.caption, caption)) {
      *found = b;
      return true;
    }
  }
  return false;
}

bool ScriptedPlayer::Sees(std::string_view part) const {
  for (const game_test::RecordedDraw& d : LastFrameDraws()) {
    if (d.text.find(part) != std::string::npos) return true;
  }
  for (const SeenButton& b : Buttons()) {
    if (b.caption.find(part) != std::string::npos) return true;
  }
  return false;
}

std::string ScriptedPlayer::Captions() const {
  std::string out;
  for (const SeenButton& b : Buttons()) out += (out.empty() ? "\"" : ", \"") + b.caption + "\"";
  return out.empty() ? "no button" : out;
}

bool ScriptedPlayer::Click(std::string_view caption) { return ClickButton(caption, false); }

bool ScriptedPlayer::Tap(std::string_view caption) { return ClickButton(caption, true); }

bool ScriptedPlayer::ClickButton(std::string_view caption, bool quick) {
  SeenButton b;
  // A page's buttons take clicks once their opening has run: a player waits for them.
  for (int32_t i = 0; i < kButtonWait && !FindButton(caption, &b) && run_.Running(); ++i) run_.Frames(1);
  if (!FindButton(caption, &b)) {
    Stuck("no button \"" + std::string(caption) + "\" (shown: " + Captions() + ")");
    return false;
  }
  ClickAt(std::floor(b.CentreX()), std::floor(b.CentreY()), quick);
  return true;
}

void ScriptedPlayer::ClickAt(double x, double y, bool quick) {
  run_.MouseMove(int32_t(x), int32_t(y));
  run_.Frames(kRestFrames);
  run_.MousePress();
  if (!quick) run_.Frames(1);
  run_.MouseRelease();
  run_.Frames(1);
}

void ScriptedPlayer::Press(int32_t key) {
  run_.KeyPress(key);
  run_.Frames(1);
  run_.KeyRelease(key);
  run_.Frames(1);
}

void ScriptedPlayer::Drag(double fromX, double fromY, double toX, double toY, int32_t steps) {
  run_.MouseMove(int32_t(fromX), int32_t(fromY));
  run_.Frames(kRestFrames);
  run_.MousePress();
  run_.Frames(1);
  for (int32_t i = 1; i <= steps; ++i) {
    run_.MouseMove(int32_t(fromX + (toX - fromX) * i / steps), int32_t(fromY + (toY - fromY) * i / steps));
    run_.Frames(1);
  }
  run_.MouseRelease();
  run_.Frames(1);
}

bool ScriptedPlayer::Until(const char* what, const std::function<bool()>& done, int32_t limit) {
  for (int32_t i = 0; i < limit && run_.Running(); ++i) {
    if (done()) return true;
    run_.Frames(1);
  }
  if (done()) return true;
  Stuck(std::string("waited ") + std::to_string(limit) + " frames for " + what);
  return false;
}

bool ScriptedPlayer::PressUntil(int32_t key, const char* what, const std::function<bool()>& done, int32_t every,
                                int32_t limit) {
  for (int32_t i = 0; i < limit && run_.Running(); i += every) {
    if (done()) return true;
    Press(key);
    run_.Frames(every - 2);
  }
  if (done()) return true;
  Stuck(std::string("pressed for ") + std::to_string(limit) + " frames for " + what);
  return false;
}

bool ScriptedPlayer::UntilStill(int32_t limit) {
  return Until("the screen to stand", [&] { return !game_test::screen::ScreenInMotion(run_); }, limit);
}

bool ScriptedPlayer::UntilRoom(int32_t room, int32_t limit) {
  const std::string what = "room " + std::to_string(room);
  return Until(what.c_str(), [&] { return run_.Room() == room; }, limit);
}

Picture ScriptedPlayer::Keep(const std::string& name) {
  Picture picture;
  const std::filesystem::path png = folder_ / (name + ".png");
  // A screen fades in from black: the player looks once it shows (a bounded wait). A page of
  // pixel-font text on black has only its few text colours, so more than two is enough.
  for (int32_t waited = 0;; waited += kLookAgain) {
    EXPECT_TRUE(run_.WriteFramePng(png.string())) << screen_;
    picture.rgba = test_png::Read(png, &picture.width, &picture.height);
    if (picture.Colours(0, 0, 480, 270) > 2 || waited >= kPictureWait || !run_.Running()) break;
    run_.Frames(kLookAgain);
  }
  EXPECT_GT(picture.Colours(0, 0, 480, 270), 2u) << screen_ << ": " << png << " is uniform";
  picture.name = name;
  picture.frame = run_.FrameCount();
  // The test's own first look at a screen is the screen's picture (over one kept by the clock),
  // unless the player has acted on the screen since.
  if (!screenTaken_ && !screenActed_) {
    screenTaken_ = true;
    KeepScreen(&png);
  }
  kept_.push_back(picture);
  return picture;
}

void ScriptedPlayer::Stuck(const std::string& what) {
  const std::filesystem::path png = folder_ / (screen_ + "_stuck.png");
  run_.WriteFramePng(png.string());
  ADD_FAILURE() << "stuck on the " << screen_ << " (room " << run_.Room() << ", frame " << run_.FrameCount()
                << "): " << what << "; frame kept in " << png << "\n"
                << (run_.ScriptErrors().empty() ? std::string() : "script error: " + run_.ScriptErrors().front());
}

}  // namespace playthrough
