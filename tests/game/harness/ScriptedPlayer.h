// A scripted player on the game test harness: it plays by what a player has, the screen. It finds
// the buttons on screen (the visible button instances) by their captions, at the boxes their
// instances hold, and clicks them with the mouse; it presses keys; it waits a bounded number of frames for a
// screen to come. A screen that does not come, or a caption that is not there, fails the test with
// the screen's name and keeps the frame as "<screen>_stuck.png" in the player's folder.
//
//   ScriptedPlayer player(run, folder);
//   player.Screen("main menu", ShowsText("Story"));
//   ASSERT_TRUE(player.Click("Story"));
//   ASSERT_TRUE(player.Until("slot page", [&] { return player.Sees("Slot 1"); }));
//   player.Keep("slots");   // slots.png, checked not to be uniform
#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "tests/game/harness/GameRun.h"
#include "tests/game/harness/PictureChecks.h"
#include "tests/game/harness/Shots.h"

class CInstance;

namespace playthrough {

// Virtual-key codes a player presses.
constexpr int32_t kKeyBackspace = 0x08, kKeyEnter = 0x0D, kKeyEscape = 0x1B, kKeySpace = 0x20;

// A button the player sees: its instance, the caption drawn for it, the box a click lands in
// (room coordinates).
struct SeenButton {
  CInstance* instance = nullptr;
  std::string caption;
  double left = 0, top = 0, right = 0, bottom = 0;
  double CentreX() const { return (left + right) / 2; }
  double CentreY() const { return (top + bottom) / 2; }
};

class ScriptedPlayer;

// What a screen's picture must hold, read off the frame the player sees: a text, a sprite, or a
// state the road reads. Named in the failure when the screen is left without it.
struct Shows {
  std::string what;
  std::function<bool(const ScriptedPlayer&)> holds;
};
// A drawn text or a shown button's caption that contains `part`.
Shows ShowsText(std::string part);
// Any of the sprites drawn in the frame, named for a failure.
Shows ShowsSprite(std::string name, std::vector<int32_t> sprites);
// What the road reads off the screen.
Shows ShowsThat(std::string what, std::function<bool()> holds);

// A kept frame: its name, the frame it was kept at, its pixels (RGBA) and size.
struct Picture {
  std::string name;
  int32_t frame = 0;
  std::vector<uint8_t> rgba;
  int width = 0, height = 0;
  // Distinct colours in a rectangle of the game's 480 x 270 view (scaled to the picture), up to 64.
  size_t Colours(int left, int top, int right, int bottom) const;
};

class ScriptedPlayer {
 public:
  ScriptedPlayer(game_test::GameRun& run, std::filesystem::path folder);
  ~ScriptedPlayer();  // keeps the last screen's picture, if not yet kept and the run goes on

  // The screen being played, named in failures and stuck frames, and what its picture must show.
  // The screen is usually named before the action that opens it (the click on a house for its
  // window): its picture is kept once it stands, showing `shows` with nothing coming in or
  // opening (ScreenMotion): the first one the test keeps on it (Keep), else the frame before the
  // first input given on it once it stands so, or once it has built up (kScreenSettle frames),
  // whichever is first. A screen left before it stood so is kept as it was left: a failure when
  // it never showed `shows`, listed in ScreensLeftMoving when it still moved. The picture is
  // "screen_<nn>_<name>.png" in the folder, and also in the folder that $KV_SCREENS names (under
  // the test's name) for a person to look at (scripts/screens). Every picture is looked at by
  // the picture checks (PictureChecks.h). $KV_SHOT asks for pictures at other moments (Shots.h).
  void Screen(std::string name, Shows shows);
  const std::string& ScreenName() const { return screen_; }
  // Leaves the last screen (kept as it is left, if not yet kept), as the end of a play does.
  void Done();
  // The screens left before they stood still: their pictures show them mid-fade or mid-slide.
  const std::vector<std::string>& ScreensLeftMoving() const { return screensLeftMoving_; }
  // What the picture checks found in the pictures kept so far (PictureChecks.h).
  const std::vector<game_test::screen::PictureFault>& PictureFaults() const { return pictureFaults_; }

  // --- What the player sees (the last frame) ---
  // The visible, active buttons with a caption and a box, oldest first.
  std::vector<SeenButton> Buttons() const;
  // The first seen button whose caption starts with `caption` (in any case); false when none.
  bool FindButton(std::string_view caption, SeenButton* found) const;
  // True when the last frame drew a text, or a seen button shows a caption, that contains `part`.
  bool Sees(std::string_view part) const;
  // The captions of the seen buttons, for a failure's message.
  std::string Captions() const;
  // What the last frame drew, in its order (the end of the run's draws, none copied).
  std::span<const game_test::RecordedDraw> LastFrameDraws() const {
    const std::vector<game_test::RecordedDraw>& draws = run_.Draws();
    size_t first = draws.size();
    while (first > 0 && draws[first - 1].frame == run_.FrameCount()) --first;
    return std::span(draws).subspan(first);
  }

  // --- Input ---
  // Points at the seen button with the caption (waiting a little for it to show), rests there as
  // a player does, clicks it; false (and a failure naming the screen and what it showed) when no
  // such button comes.
  bool Click(std::string_view caption);
  // Click with the press and the release between the same two frames (a touchpad's tap, a
  // synthetic click).
  bool Tap(std::string_view caption);
  // Moves the pointer to the room point, rests, presses and lets go of the left button (quick:
  // in the same frame).
  void ClickAt(double x, double y, bool quick = false);
  void Press(int32_t key);
  // Drags with the left button held from one room point to another in `steps` moves.
  void Drag(double fromX, double fromY, double toX, double toY, int32_t steps = 8);
  // Frames with no input.
  void Wait(int32_t frames) { run_.Frames(frames); }
  // Frames with no input until the screen stands (no fade, shutters or slide runs: ScreenInMotion),
  // as a player waits for a screen to come in before acting on it; at most `limit` frames. False
  // (and a failure naming the screen) when it still moves.
  bool UntilStill(int32_t limit = 300);

  // Runs frames until `done` holds, at most `limit`; on failure the screen's name and its frame.
  bool Until(const char* what, const std::function<bool()>& done, int32_t limit = 600);
  // Until the room is `room`.
  bool UntilRoom(int32_t room, int32_t limit = 600);
  // Presses the key every `every` frames, as a reader moves a conversation on, until `done` holds
  // (at most `limit` frames); a failure names the screen as Until does.
  bool PressUntil(int32_t key, const char* what, const std::function<bool()>& done, int32_t every = 20,
                  int32_t limit = 3000);

  // Keeps the frame as "<name>.png" in the folder once it shows a picture (more than a few
  // colours over the view: a screen fading in from black is waited for, a bounded while) and
  // stands (no opening or slide runs, waited for as long), and checks that it does; the picture
  // read back.
  Picture Keep(const std::string& name);

  // Every picture kept so far, in order.
  const std::vector<Picture>& Kept() const { return kept_; }
  const std::filesystem::path& Folder() const { return folder_; }

 private:
  bool ClickButton(std::string_view caption, bool quick);
  void Stuck(const std::string& what);
  void AfterFrame();
  void KeepScreen(const std::filesystem::path* taken = nullptr);
  // The screen stands showing what it must: its picture may be kept.
  bool Standing() const;
  // The picture checks over the last frame's draws, each finding named by `picture`.
  void CheckPicture(const std::string& picture);
  // Copies a picture of the folder into $KV_SCREENS's folder of the test, when it is set; the
  // copy's path, or empty.
  std::filesystem::path ShowToPerson(const std::filesystem::path& png) const;
  // The shots $KV_SHOT asks for: those due after this frame, those due at the kept screen.
  void TakeDueShots();
  void ShotsAtScreenKept();
  void TakeShot(const ShotMoment& shot);

  struct PendingShot {
    ShotMoment moment;
    int32_t countdown = -1;  // frames left after its step's picture; -1 until then
    bool taken = false;
  };

  game_test::GameRun& run_;
  std::filesystem::path folder_;
  std::string screen_ = "start";
  Shows shows_;
  std::vector<Picture> kept_;
  int32_t screenFrames_ = 0, screensKept_ = 0;
  bool screenKept_ = true;  // the start needs no picture
  bool screenTaken_ = false;  // the test kept a picture of this screen (Keep)
  bool screenActed_ = false;  // an input was given on this screen since its picture was kept
  std::vector<std::string> screensLeftMoving_;
  std::vector<game_test::screen::PictureFault> pictureFaults_;
  std::string screenFile_;    // the screen's picture's file name, once kept
  std::vector<PendingShot> shots_;
  std::vector<std::string> stepsKept_;  // the screens kept so far, for a shot that never came
  int32_t lastFrame_ = 0;
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);  // the frame observer's owner
};

}  // namespace playthrough
