// The first stretch of a new campaign as a player plays it, from the program's start: the title
// plays, Space brings the main menu, then clicks alone: Story opens the slot page, an empty slot
// the new-game page, Start the campaign's first screen (the tutorial fight against the dummy, the
// game starting at chapter 0). Each screen's frame is kept and checked for what a player sees.
// The road's input recorded by kvrun replays it to the same frames. In a real window the same
// road is played with window messages.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "host/window/HostWindow.h"
#include "host/window/WindowMessages.h"
#include "runtime/Win32/Window.h"
#include "tests/game/harness/KvrunInProcess.h"
#include "tests/game/harness/WindowInput.h"
#include "tests/game/playthrough/NewGameRoad.h"
#include "tests/support/TestDisplay.h"
#include "tests/support/TestPng.h"

KV_VARIABLE(room);

namespace playthrough {
namespace {

// The tutorial fight leads itself: 30 steps in the opening story opens, and Space reads it line by
// line, each in its turn, with the lesson's veil under it. (The road goes as far as line 12, the
// first change of speaker after line 0.) One click on its Skip ends it.
TEST_F(NewGameRoad, TheTutorialFightsOpeningStoryIsReadBySpace) {
  PlayToTheOpeningStory();
  ASSERT_FALSE(HasFatalFailure());
  std::vector<double> lines;
  ASSERT_TRUE(player->PressUntil(kKeySpace, "line 12 of the story", [&] {
    if (lines.empty() || lines.back() != Line(*run)) lines.push_back(Line(*run));
    return Line(*run) >= 12;
  }, 10));
  for (size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(lines[i], double(i)) << "each line in its turn";
  EXPECT_EQ(run->Instances(6).size(), 1u) << "the lesson's director";
  player->Keep("opening_story");
  // Its Skip passes over the changes of speaker still to come: one click, and the story closes.
  ASSERT_TRUE(player->Click("Skip"));
  EXPECT_TRUE(player->Until("the story's end", [&] { return Conversation(*run) == -1; }, 60))
      << "the story stands at line " << Line(*run);
  EXPECT_TRUE(run->ScriptErrors().empty()) << run->ScriptErrors().front();
}

TEST_F(NewGameRoad, FromTheTitleClicksStartANewCampaignInTheTutorialFight) {
  Returning();
  // A file a player left in the save folder is passed over by the slot page.
  std::filesystem::create_directories(SaveArea() / "default");
  std::ofstream(SaveArea() / "default" / "notes.hlm") << "my notes\n";
  Start();
  PlayToTheTutorialFight();
}

// The road's input recorded by kvrun and played back in place of the devices, from the same
// save area and seed: the replay shows the same frames at every screen and ends in the fight.
TEST_F(NewGameRoad, TheRecordedRoadPlaysBackToTheSameScreens) {
  constexpr const char* kRecording = "road.rec";
  home = "played";
  Returning();
  Start({"-record", kRecording});
  PlayToTheTutorialFight();
  ASSERT_FALSE(HasFatalFailure());
  const std::vector<Picture> played = player->Kept();
  const int32_t frames = run->FrameCount();
  player.reset();
  run.reset();
  const std::filesystem::path recording = SaveArea() / kRecording;
  ASSERT_TRUE(std::filesystem::exists(recording));

  home = "replayed";
  Returning();
  std::filesystem::copy_file(recording, SaveArea() / kRecording);
  Start({"-playback", kRecording});
  for (const Picture& shot : played) {
    run->Frames(shot.frame - run->FrameCount());
    const std::filesystem::path png = folder / (shot.name + "_replayed.png");
    ASSERT_TRUE(run->WriteFramePng(png.string()));
    int width = 0, height = 0;
    EXPECT_TRUE(test_png::Read(png, &width, &height) == shot.rgba) << shot.name << " differs in the replay";
  }
  run->Frames(frames - run->FrameCount());
  EXPECT_EQ(run->Room(), kRoomBattle);
  EXPECT_EQ(std::string(game_test::CallBuiltin("array_get", {run->Global("g_character_name"), 1}).Text()), "dummy");
}

// --- In a real window: Enter on the title, then the story, first slot and start buttons clicked
// where the window shows them; each button is looked for by its caption among the instances. The
// title and the fight are kept as screenshots and checked for a picture. ---
constexpr const char* kWindowFolder = "kv_playthrough_window";
int32_t g_Frame = 0, g_Step = 0, g_Wait = 0;
std::string g_Report;

using game_test::SendAtRoomPoint;
bool ButtonAt(const char* caption, int32_t* x, int32_t* y) { return game_test::WindowButtonAt(caption, x, y); }
void Send(uint32_t message, int32_t rx, int32_t ry, uint64_t held) { SendAtRoomPoint(message, rx, ry, held); }

// The window as shown, kept as a PNG in the run's folder; whether it shows a picture.
void Screenshot(const char* name) {
  const Picture shot = game_test::KeepWindow(test_folder::Path(kWindowFolder), name);
  if (shot.rgba.empty()) return;
  g_Report += std::string(name) + (shot.Colours(0, 0, 480, 270) > 4 ? " shown\n" : " uniform\n");
}

// One step of the road a frame: each click is a move, a rest of 12 frames, a press and a release.
void PlayInAWindow() {
  ++g_Frame;
  const int32_t room = ksl::BuiltInVariable(v_room).Int();
  static int32_t bx = 0, by = 0;
  if (g_Wait > 0) {
    --g_Wait;
    return;
  }
  switch (g_Step) {
    case 0:
      game_test::KeepADisplaysPace();  // the title's film keeps the wall clock: its logo is up by frame 90
      if (g_Frame == 90) Screenshot("title");
      if (g_Frame == 100) {
        host::SendWindowMessage(g_GameWindow.handle, host::WM_KEYDOWN, uint64_t(kKeyEnter), 1);
        ++g_Step;
      }
      return;
    case 1:
      host::SendWindowMessage(g_GameWindow.handle, host::WM_KEYUP, uint64_t(kKeyEnter), int64_t(0xC0000001u));
      ++g_Step;
      return;
    case 2: case 5: case 8: {
      const char* caption = g_Step == 2 ? kStory : g_Step == 5 ? "Slot 1" : kStart;
      if (room == kRoomMenu && ButtonAt(caption, &bx, &by)) {
        Send(host::WM_MOUSEMOVE, bx, by, 0);
        g_Report += std::string(caption) + " shown\n";
        g_Wait = 12;
        ++g_Step;
      }
      return;
    }
    case 3: case 6: case 9:
      Send(host::WM_LBUTTONDOWN, bx, by, host::MK_LBUTTON);
      ++g_Step;
      return;
    case 4: case 7: case 10:
      Send(host::WM_LBUTTONUP, bx, by, 0);
      ++g_Step;
      return;
    case 11:
      if (room == kRoomBattle) {
        g_Report += "the tutorial fight\n";
        g_Wait = 60;
        ++g_Step;
      }
      return;
    case 12:
      Screenshot("fight");
      ++g_Step;
      return;
    default:
      return;
  }
}

TEST(PlaythroughWindow, EnterAndThreeClicksStartTheTutorialFightOnADisplay) {
  if (!game_test::DefaultDataFileExists()) GTEST_SKIP() << game_test::DefaultDataFile() << " is not built";
  TestDisplay display;
  if (!display.Available()) GTEST_SKIP() << "no display";
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(game_test::RunKvrunInProcess({.folderPrefix = kWindowFolder,
                                            .frames = 600,
                                            .inAWindow = true,
                                            .beforeFrame = PlayInAWindow,
                                            .report = [] { return g_Report; },
                                            .finished = [] { return g_Step == 13; },
                                            .options = "first_boot_done=1\nwindow_scale=2\nfullscreen=0\n",
                                            .title = true}),
              ::testing::ExitedWithCode(0), "report:\ntitle shown\nStory shown\nSlot 1 shown\nStart shown\nthe tutorial fight\nfight shown\n$");
  // The run's folder and its screenshots stay for a look after a failure.
  if (!HasFailure()) std::filesystem::remove_all(test_folder::Path(kWindowFolder));
}

}  // namespace
}  // namespace playthrough
