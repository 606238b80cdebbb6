/*
 * Plays the game by moving the pointer, pressing keys and letting frames run, and keeps pictures
 * of the screens it passes. Screen() names the current screen and the condition it must show; two
 * hooks on the run, after a frame and before an input, then watch for the moment to keep it, and
 * Screen() itself keeps one that is left sooner. The waiting methods run frames up to a limit and
 * end in Stuck(), which records a test failure but does not stop the test, so callers must heed
 * the bool. Shots asked for in KV_SHOT hang on the same frame hook and on the keeping of screens.
 */
#include "tests/game/harness/ScriptedPlayer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cassert>

#include "tests/game/harness/PictureChecks.h"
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
  // Keeps the loop below from reading past a caption shorter than the words. Empty words match
  // every caption.
  if (caption.size() < words.size()) return false;
  for (size_t i = 0; i < words.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(caption[i])) != std::tolower(static_cast<unsigned char>(words[i]))) {
      return false;
    }
  }
  return true;
}

}  // namespace

Shows ShowsText(std::string part) {
  // Built in its own statement because the capture below moves part away.
  std::string what = "the text \"" + part + "\"";
  return {std::move(what), [part = std::move(part)](const ScriptedPlayer& player) { return player.Sees(part); }};
}

// One of the sprites drawn in the last frame is enough; the name serves only the failure message.
Shows ShowsSprite(std::string name, std::vector<int32_t> sprites) {
  return {std::move(name), [sprites = std::move(sprites)](const ScriptedPlayer& player) {
            for (const game_test::RecordedDraw& d : player.LastFrameDraws()) {
              if (std::find(sprites.begin(), sprites.end(), d.record.sprite) != sprites.end()) return true;
            }
            return false;
          }};
}

// Wraps a condition that needs no player. The conditions in ScreenShows.h hold the run by
// reference, so the run must outlive the Shows made here.
Shows ShowsThat(std::string what, std::function<bool()> holds) {
  return {std::move(what), [holds = std::move(holds)](const ScriptedPlayer&) { return holds(); }};
}

// Counts the different colours in a rectangle given in units of a view 480 wide, whatever the
// picture's real size: at a width of 960 the scale is 2, so right = 480 reaches pixel 960. Alpha
// is ignored, and the rectangle is cut at the picture's right and bottom edges. A picture with no
// width counts 0.
size_t Picture::Colours(int left, int top, int right, int bottom) const {
  if (width <= 0) return 0;
  const double scale = width / 480.0;
  std::vector<uint32_t> seen;
  for (int y = int(top * scale); y < int(bottom * scale) && y < height; ++y) {
    for (int x = int(left * scale); x < int(right * scale) && x < width; ++x) {
      const uint8_t* p = &rgba[(size_t(y) * size_t(width) + size_t(x)) * 4];
      const uint32_t c = uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16;
      if (std::find(seen.begin(), seen.end(), c) == seen.end()) seen.push_back(c);
      // The count stops at 64, which keeps the linear search short on a rich picture; a result of
      // 64 means at least that many.
      if (seen.size() >= 64) return seen.size();
    }
  }
  return seen.size();
}

ScriptedPlayer::ScriptedPlayer(game_test::GameRun& run, std::filesystem::path folder)
    : run_(run), folder_(std::move(folder)) {
  run_.AfterEachFrame(alive_, [this] { AfterFrame(); });
  // A screen is kept as the player saw it before acting on it: the frame before the first input
  // given once it stands showing what it must (an input before that is the one that opens it).
  run_.BeforeEachInput(alive_, [this] {
    // At least one frame must have run since Screen() named the screen, otherwise the picture
    // would still be of the one before it.
    if (!screenKept_ && screenFrames_ > 0 && Standing()) KeepScreen();
    // Only an input given once the screen is kept counts as acting on it; Keep() then no longer
    // replaces the screen's picture.
    if (screenKept_) screenActed_ = true;
  });
  // A test that starts the program again numbers its screens on from the last run's.
  std::error_code ec;
  // The error code makes a folder that does not exist read as empty instead of throwing. With
  // screen_01 and screen_02 already there, the next one kept is screen_03.
  for (const auto& entry : std::filesystem::directory_iterator(folder_, ec)) {
    if (entry.path().filename().string().rfind("screen_", 0) == 0) ++screensKept_;
  }
  const char* asked = std::getenv("KV_SHOT");
  const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
  if (asked != nullptr && test != nullptr) {
    ShotsAsked shots = ShotsFor(asked, std::string(test->test_suite_name()) + "." + test->name());
    for (const std::string& fault : shots.faults) ADD_FAILURE() << fault;
    for (ShotMoment& moment : shots.moments) shots_.push_back({.moment = std::move(moment)});
  }
}

ScriptedPlayer::~ScriptedPlayer() {
  // Comes before the report, since closing the last screen can keep it, and that can still take a
  // shot or add to the steps listed below.
  Done();
  for (const PendingShot& shot : shots_) {
    if (shot.taken) continue;
    std::string steps;
    for (const std::string& step : stepsKept_) steps += (steps.empty() ? "" : ", ") + step;
    std::printf("KV_SHOT %s: not reached (the run stopped at frame %d; the screens kept: %s)\n",
                shot.moment.asked.c_str(), int(lastFrame_), steps.empty() ? "none" : steps.c_str());
  }
}

void ScriptedPlayer::Done() {
  // The empty name closes the current screen without opening another. A second call finds nothing
  // left to keep, so a test may call this before the destructor does.
  if (game_test::GameRun::Active() == &run_ && run_.Running()) Screen("", {});
}

void ScriptedPlayer::Screen(std::string name, Shows shows) {
  // Naming the current screen again changes nothing: its frame count goes on and its first
  // condition stays.
  if (name == screen_ && !name.empty()) return;
  // A screen left before it stood showing what it must is kept as it was left.
  if (!screenKept_ && screenFrames_ > 0) {
    if (!shows_.holds(*this)) {
      ADD_FAILURE() << "the screen \"" << screen_ << "\" was left (room " << run_.Room() << ", frame "
                    << run_.FrameCount() << ") without showing " << shows_.what;
    } else if (game_test::screen::ScreenInMotion(run_)) {
      // Showing what it must but still moving is no failure here; the name is only noted.
      screensLeftMoving_.push_back(screen_);
    }
    // Kept even after the failure above, so that there is a picture of what stood there instead.
    KeepScreen();
  }
  screen_ = std::move(name);
  shows_ = std::move(shows);
  assert(screen_.empty() || shows_.holds);
  screenFrames_ = 0;
  screenKept_ = screen_.empty();  // the end of the play needs no picture
  screenTaken_ = false;
  screenActed_ = false;
  // An empty file name makes the next KeepScreen() take a new number.
  screenFile_.clear();
}

// Stricter than UntilStill(): a line still typing itself out holds back the picture, though it
// does not hold back the player.
bool ScriptedPlayer::Standing() const {
  return shows_.holds(*this) && !game_test::screen::ScreenInMotion(run_) && game_test::screen::PictureWaits(run_).empty();
}

void ScriptedPlayer::AfterFrame() {
  lastFrame_ = run_.FrameCount();
  // Runs before the screen may be kept below, so a countdown started in this frame is first
  // lowered in the next one.
  TakeDueShots();
  // The count rises only while the screen is not kept. From the 150th frame on, the first frame in
  // which it stands is kept; one that never stands is left to Screen().
  if (!screenKept_ && ++screenFrames_ >= kScreenSettle && Standing()) KeepScreen();
}

// Can run twice for one screen: once by a hook, then again from Keep() with the test's own
// picture, which is copied from taken instead of being written from the run.
void ScriptedPlayer::KeepScreen(const std::filesystem::path* taken) {
  screenKept_ = true;
  CheckPicture(screen_);
  stepsKept_.push_back(screen_);
  ShotsAtScreenKept();
  // The number is taken once per screen, so a second keeping overwrites the first file. The third
  // screen, named "main menu", becomes screen_03_main_menu.png.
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
  ShowToPerson(png);
}

// Copies the picture to a folder for the running test under KV_SCREENS. Returns the copy's path,
// or an empty one when the variable is unset or empty, no test is running or the copy fails.
std::filesystem::path ScriptedPlayer::ShowToPerson(const std::filesystem::path& png) const {
  const char* shown = std::getenv("KV_SCREENS");
  const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
  if (shown == nullptr || *shown == '\0' || test == nullptr) return {};
  const std::filesystem::path into = std::filesystem::path(shown) / (std::string(test->test_suite_name()) + "." + test->name());
  std::error_code ec;
  std::filesystem::create_directories(into, ec);
  std::filesystem::copy_file(png, into / png.filename(), std::filesystem::copy_options::overwrite_existing, ec);
  return ec ? std::filesystem::path() : into / png.filename();
}

void ScriptedPlayer::TakeDueShots() {
  for (PendingShot& shot : shots_) {
    if (shot.taken) continue;
    // A shot asked for by frame ignores the countdown. For the others a negative countdown still
    // waits for its screen: with after = 3 and the screen kept at the end of frame 100, it falls
    // to 2, 1, 0 and the shot is of frame 103.
    const bool due = shot.moment.frame >= 0 ? run_.FrameCount() == shot.moment.frame
                                            : shot.countdown > 0 && --shot.countdown == 0;
    if (due) {
      shot.taken = true;
      TakeShot(shot.moment);
    }
  }
}

void ScriptedPlayer::ShotsAtScreenKept() {
  const std::string key = StepKey(screen_);
  for (PendingShot& shot : shots_) {
    // A countdown of 0 or more has already started, so keeping the same screen a second time does
    // not start it again.
    if (shot.taken || shot.countdown >= 0 || shot.moment.frame >= 0 || shot.moment.step != key) continue;
    shot.countdown = shot.moment.after;
    // Taken at once, because TakeDueShots() lowers only countdowns above 0 and would never reach
    // this one.
    if (shot.countdown == 0) {
      shot.taken = true;
      TakeShot(shot.moment);
    }
  }
}

void ScriptedPlayer::TakeShot(const ShotMoment& shot) {
  const std::filesystem::path png = folder_ / shot.file;
  if (!run_.WriteFramePng(png.string())) {
    ADD_FAILURE() << "KV_SHOT " << shot.asked << ": the frame could not be written to " << png;
    return;
  }
  const std::filesystem::path shown = ShowToPerson(png);
  std::printf("KV_SHOT %s: frame %d (the screen \"%s\") in %s\n", shot.asked.c_str(), int(run_.FrameCount()),
              screen_.c_str(), (shown.empty() ? png : shown).c_str());
}

// Lists the buttons a player could click: visible, active, with a caption and a box of some size.
// Built anew from the instances at each call, so a list is good only for the frame it was read in.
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
    // Without a numeric box the button counts as 8 by 8 units from its position, which still gives
    // a point to click.
    seen.right = Number(run_.Variable(b, "bbox_right"), x + 8);
    seen.bottom = Number(run_.Variable(b, "bbox_bottom"), y + 8);
    if (seen.right <= seen.left || seen.bottom <= seen.top) continue;  // nothing to point at
    out.push_back(seen);
  }
  return out;
}

// Takes the first button whose caption begins with the words, in any case, so words that begin
// several captions pick by instance order. On false, found is left as it was.
bool ScriptedPlayer::FindButton(std::string_view caption, SeenButton* found) const {
  for (const SeenButton& b : Buttons()) {
    if (StartsWith(b.caption, caption)) {
      *found = b;
      return true;
    }
  }
  return false;
}

// Unlike FindButton(), matches the case exactly and anywhere in the text.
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
  // Looked up again because the wait may have ended on its limit, just after running a frame that
  // nobody has looked at.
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
  // A quick click gives press and release with no frame between them, so the game meets both in
  // the same step.
  if (!quick) run_.Frames(1);
  run_.MouseRelease();
  run_.Frames(1);
}

// Takes exactly two frames, which PressUntil() counts on.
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
  // The last step lands exactly on the target: from 10 to 50 in 4 steps the pointer goes to 20,
  // 30, 40, 50, one frame each. With steps at 0 the button is released where it was pressed.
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
  // The last frame run has not been checked yet; with a limit of 0 this is the only look.
  if (done()) return true;
  Stuck(std::string("waited ") + std::to_string(limit) + " frames for " + what);
  return false;
}

bool ScriptedPlayer::PressUntil(int32_t key, const char* what, const std::function<bool()>& done, int32_t every,
                                int32_t limit) {
  for (int32_t i = 0; i < limit && run_.Running(); i += every) {
    if (done()) return true;
    Press(key);
    // Press() has already run two frames, so a round lasts every frames in all, and every must be
    // at least 2. The condition is looked at only between rounds: every = 10 and limit = 100 give
    // at most ten presses.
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
  // A screen fades in from black and its panels open: the player looks once it shows and stands
  // (a bounded wait). A page of pixel-font text on black has only its few text colours, so more
  // than two is enough.
  for (int32_t waited = 0;; waited += kLookAgain) {
    if (game_test::screen::ScreenInMotion(run_) && waited < kPictureWait && run_.Running()) {
      run_.Frames(kLookAgain);
      continue;
    }
    EXPECT_TRUE(run_.WriteFramePng(png.string())) << screen_;
    picture.rgba = test_png::Read(png, &picture.width, &picture.height);
    if (picture.Colours(0, 0, 480, 270) > 2 || waited >= kPictureWait || !run_.Running()) break;
    run_.Frames(kLookAgain);
  }
  EXPECT_GT(picture.Colours(0, 0, 480, 270), 2u) << screen_ << ": " << png << " is uniform";
  // No frame runs between the last picture and this check, so the motion named is the one in the
  // picture.
  const std::string motion = game_test::screen::ScreenMotion(run_);
  EXPECT_TRUE(motion.empty()) << screen_ << ": " << name << " kept while " << motion << " runs";
  picture.name = name;
  picture.frame = run_.FrameCount();
  CheckPicture(screen_ + " (" + name + ")");
  // The test's own first look at a screen is the screen's picture (over one kept by the clock),
  // unless the player has acted on the screen since, it does not show what it must or it waits
  // for more than the road does (PictureWaits: the screen's picture then waits, as the clock's does).
  if (!screenTaken_ && !screenActed_ && shows_.holds && shows_.holds(*this) && game_test::screen::PictureWaits(run_).empty()) {
    screenTaken_ = true;
    // Hands over the file just written, so the screen's picture is the very one the test looked
    // at.
    KeepScreen(&png);
  }
  kept_.push_back(picture);
  return picture;
}

void ScriptedPlayer::CheckPicture(const std::string& picture) {
  game_test::screen::CheckPicture(run_, picture, &pictureFaults_);
}

// Writes the frame first, then records the failure with the room, the frame number and the first
// script error, if there is one, as that may be why the wait never ended.
void ScriptedPlayer::Stuck(const std::string& what) {
  const std::filesystem::path png = folder_ / (screen_ + "_stuck.png");
  run_.WriteFramePng(png.string());
  ADD_FAILURE() << "stuck on the " << screen_ << " (room " << run_.Room() << ", frame " << run_.FrameCount()
                << "): " << what << "; frame kept in " << png << "\n"
                << (run_.ScriptErrors().empty() ? std::string() : "script error: " + run_.ScriptErrors().front());
}

}  // namespace playthrough
