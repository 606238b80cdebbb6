// The saves on the default data through the real start-up: a new game reaches the town, where the
// first arrival saves the slot (the town screen, not built yet, marks the tutorial beaten and asks
// for the save: the test does what it does); while it saves, the controller shows the save icon in
// the top-left corner, and the slot file is a whole keyed save. Off-screen from the frame the
// player sees, and once in a window on a display. A save on a full disk is told in the icon's
// words and on the console, keeps the old slot and checkpoint whole, and the next save writes.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/game/save/SaveCampaign.h"
#include "tests/game/harness/KvrunInProcess.h"
#include "tests/support/TestDisplay.h"
#include "tests/support/TestFolder.h"
#include "tests/support/TestPng.h"

KV_VARIABLE(room_width);

namespace save_test {
namespace {

namespace fs = std::filesystem;

constexpr int32_t kRoomMenu = 1, kRoomTown = 2;
constexpr int32_t kObjTown = 1, kPlainObject = 14;
constexpr int32_t kIconLeft = 12, kIconTop = 12, kIconSize = 24;  // the icon's square, room units
constexpr int32_t kIconFrames = 12;  // frames after the arrival: the icon has faded in

// The main menu's new game: the town's controller first (the town screen is not built), then the
// game's start, which goes to the town.
void NewGameFromTheMenu() {
  if (game_test::CallBuiltin("instance_number", {kPlainObject}).Real() == 0) {
    game_test::CallBuiltin("instance_create_depth", {0, 0, 0, kPlainObject});
  }
  const ksl::Value town = game_test::CallBuiltin("instance_create_depth", {0, 0, 0, kObjTown});
  for (const char* field : {"ycam_dest", "ycam_mid", "ycam_real", "ycam"}) {
    game_test::CallBuiltin("variable_instance_set", {town, field, 0});
  }
  game_test::CallBuiltin("variable_instance_set", {town, "ycam_mouse_hover_enabled", false});
  game_test::CallBuiltin("variable_instance_set", {town, "appear_time", 1});
  SetGameGlobal("g_autosave_enabled", true);
  SetGameGlobal("g_current_slot", 0);
  CallGame("game_start", {true});
}

// The first arrival in town: the tutorial counts as beaten, and the game is saved.
void FirstArrival() {
  SetGameGlobal("g_tutorial_beaten", true);
  CallGame("save_game", {});
}

// How many pixels of the icon's square differ between two RGBA frames of the room's scale.
int32_t IconPixelsChanged(const std::vector<uint8_t>& before, const std::vector<uint8_t>& after, int width, double scale) {
  int32_t changed = 0;
  for (int32_t y = int32_t(kIconTop * scale); y < int32_t((kIconTop + kIconSize) * scale); ++y) {
    for (int32_t x = int32_t(kIconLeft * scale); x < int32_t((kIconLeft + kIconSize) * scale); ++x) {
      const size_t at = (size_t(y) * size_t(width) + size_t(x)) * 4;
      changed += before[at] != after[at] || before[at + 1] != after[at + 1] || before[at + 2] != after[at + 2] ? 1 : 0;
    }
  }
  return changed;
}

TEST(SaveRun, TheFirstArrivalInTownSavesTheSlotUnderTheSaveIcon) {
  if (!game_test::DefaultDataFileExists()) GTEST_SKIP() << game_test::DefaultDataFile() << " is not built";
  game_test::GameRun run;
  ASSERT_TRUE(run.Running()) << run.ConsoleText();
  run.Frames(1);
  run.EnterRoom(kRoomMenu);
  run.Frames(2);
  NewGameFromTheMenu();
  run.Frames(3);
  ASSERT_EQ(run.Room(), kRoomTown);
  const fs::path beforePng = fs::path(run.DataHome()) / "before.png", afterPng = fs::path(run.DataHome()) / "after.png";
  ASSERT_TRUE(run.WriteFramePng(beforePng.string()));
  FirstArrival();
  run.Frames(kIconFrames);
  ASSERT_TRUE(run.WriteFramePng(afterPng.string()));

  int width = 0, height = 0, w2 = 0, h2 = 0;
  const std::vector<uint8_t> before = test_png::Read(beforePng, &width, &height);
  const std::vector<uint8_t> after = test_png::Read(afterPng, &w2, &h2);
  ASSERT_TRUE(width > 0 && width == w2 && height == h2);
  const double scale = width / ksl::BuiltInVariable(v_room_width).Real();
  EXPECT_GT(IconPixelsChanged(before, after, width, scale), kIconSize * kIconSize * scale * scale / 8)
      << "the save icon shows in the corner";

  const std::string slot = FileBytes(fs::path(run.DataHome()) / "kvdice/default/0.hlm");
  ASSERT_GT(slot.size(), 6u) << run.ConsoleText();
  EXPECT_EQ(slot.substr(0, 5), std::string("1.09\0", 5));
  EXPECT_EQ(slot.back(), '\0') << "the file is whole";
  EXPECT_TRUE(run.ScriptErrors().empty()) << run.ScriptErrors().front();
  EXPECT_EQ(run.ConsoleText().find("ERROR"), std::string::npos);
}

// A full disk: the save area on a small tmpfs in a user and mount namespace of the test's own (a
// death test's child, one thread: nothing is mounted on the machine). The town saves a checkpoint
// (slot and copy), the disk is filled, the next checkpoint save fails, then space comes back and
// the one after it writes. What the run saw is the child's report.
constexpr const char* kNotSaved = "Not saved. Is the disk full?";
constexpr int32_t kSaverObject = 58;

// Why a namespace of our own cannot be made here, or "" when it can (tried in a forked child).
std::string NamespaceUnavailable() {
  const pid_t child = fork();
  if (child == 0) _exit(unshare(CLONE_NEWUSER | CLONE_NEWNS) == 0 ? 0 : 1);
  int status = 0;
  if (child < 0 || waitpid(child, &status, 0) != child) return "fork failed";
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? "" : "no user and mount namespace can be made here";
}

bool WriteProcFile(const char* path, const std::string& text) {
  const int fd = open(path, O_WRONLY);
  if (fd < 0) return false;
  const bool written = write(fd, text.data(), text.size()) == ssize_t(text.size());
  close(fd);
  return written;
}

// This process alone in a new user and mount namespace, a tmpfs of `bytes` mounted on `folder`;
// "" or what failed.
std::string MountSmallDisk(const fs::path& folder, size_t bytes) {
  const uid_t uid = geteuid();
  const gid_t gid = getegid();
  if (unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) return "unshare failed";
  WriteProcFile("/proc/self/setgroups", "deny");
  if (!WriteProcFile("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1") ||
      !WriteProcFile("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1")) {
    return "the id maps cannot be written";
  }
  if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return "the mounts cannot be made private";
  const std::string size = "size=" + std::to_string(bytes);
  if (mount("tmpfs", folder.c_str(), "tmpfs", 0, size.c_str()) != 0) return "the tmpfs cannot be mounted";
  return "";
}

// Fills the disk of `file` to its last byte.
void Fill(const fs::path& file) {
  const int fd = open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  const std::string block(4096, 'x');
  while (fd >= 0 && write(fd, block.data(), block.size()) > 0) {
  }
  while (fd >= 0 && write(fd, block.data(), 1) > 0) {
  }
  if (fd >= 0) close(fd);
}

void SaveCheckpointAndWait(game_test::GameRun& run) {
  CallGame("save_game", {1});
  for (int32_t i = 0; i < 60 && !run.Instances(kSaverObject).empty(); ++i) run.Frames(1);
}

bool NotSavedDrawnSince(const game_test::GameRun& run, int32_t frame) {
  for (const game_test::RecordedDraw& d : run.Draws()) {
    if (d.frame > frame && d.text.find(kNotSaved) != std::string::npos) return true;
  }
  return false;
}

bool ConsoleTold(const game_test::GameRun& run, const std::string& file) {
  for (const std::string& line : run.DebugMessages()) {
    if (line == "save file default/" + file + " not written (is the disk full?): the last good save is kept") return true;
  }
  return false;
}

[[noreturn]] void SaveOnAFullDisk(const fs::path& disk, const fs::path& pictures) {
  std::string report;
  const auto say = [&](bool holds, const std::string& line) { report += (holds ? "" : "NOT: ") + line + "\n"; };
  const std::string why = MountSmallDisk(disk, 4u << 20);
  if (!why.empty()) {
    std::fprintf(stderr, "report:\n%s\n", why.c_str());
    std::_Exit(1);
  }
  {
    game_test::GameRun run({.dataHome = (disk / "home").string()});
    run.Frames(1);
    run.EnterRoom(kRoomMenu);
    run.Frames(2);
    NewGameFromTheMenu();
    run.Frames(3);
    SetGameGlobal("g_tutorial_beaten", true);
    SetGameGlobal("g_gold", 11);
    SaveCheckpointAndWait(run);
    const fs::path saves = disk / "home/kvdice/default";
    const std::string slot = FileBytes(saves / "0.hlm"), checkpoint = FileBytes(saves / "0.checkpoint.hlm");
    say(slot.size() > 6 && slot == checkpoint, "the first save wrote the slot and its checkpoint");

    Fill(disk / "filler");
    SetGameGlobal("g_gold", 22);
    run.Frames(100);  // the first save's icon gone
    const int32_t failedAt = run.FrameCount();
    SaveCheckpointAndWait(run);
    run.Frames(20);
    fs::create_directories(pictures);
    run.WriteFramePng((pictures / "save_not_written.png").string());
    say(NotSavedDrawnSince(run, failedAt), "the save icon says the save was not written");
    say(ConsoleTold(run, "0.hlm"), "the console names the slot file");
    say(FileBytes(saves / "0.hlm") == slot, "the old slot is whole");
    say(FileBytes(saves / "0.checkpoint.hlm") == checkpoint, "the old checkpoint is whole");

    fs::remove(disk / "filler");
    run.Frames(100);
    const int32_t retriedAt = run.FrameCount();
    SaveCheckpointAndWait(run);
    run.Frames(20);
    run.WriteFramePng((pictures / "save_written_again.png").string());
    const std::string again = FileBytes(saves / "0.hlm");
    say(again != slot && again == FileBytes(saves / "0.checkpoint.hlm"), "the next save wrote the slot and its checkpoint");
    say(!NotSavedDrawnSince(run, retriedAt), "the icon no longer says so");
    say(run.ScriptErrors().empty(), "no script error");
  }
  std::fprintf(stderr, "report:\n%s", report.c_str());
  std::fflush(stderr);
  std::_Exit(0);
}

TEST(SaveRun, ASaveOnAFullDiskIsToldTheOldFilesStayWholeAndTheNextSaveWrites) {
  if (!game_test::DefaultDataFileExists()) GTEST_SKIP() << game_test::DefaultDataFile() << " is not built";
  if (const std::string why = NamespaceUnavailable(); !why.empty()) GTEST_SKIP() << why;
  const fs::path disk = test_folder::Fresh("kv_full_disk");
  const fs::path pictures = test_folder::Path("kv_full_disk_pictures");
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(SaveOnAFullDisk(disk, pictures), ::testing::ExitedWithCode(0),
              "report:\n"
              "the first save wrote the slot and its checkpoint\n"
              "the save icon says the save was not written\n"
              "the console names the slot file\n"
              "the old slot is whole\n"
              "the old checkpoint is whole\n"
              "the next save wrote the slot and its checkpoint\n"
              "the icon no longer says so\n"
              "no script error\n$");
  if (!::testing::Test::HasFailure()) {
    fs::remove_all(disk);
    if (!std::getenv("KV_KEEP_PICTURES")) fs::remove_all(pictures);
  }
}

// In a window: kvrun itself, and what its window shows over the icon's square as the hero
// arrives, once the town has faded in, and once the save has begun (before a frame, the window shows the previous one,
// presented; the slot file is read before the run's folder goes).
constexpr int32_t kNewGameFrame = 4, kArrivalFrame = kNewGameFrame + 30, kWindowFrames = kArrivalFrame + kIconFrames;
int32_t g_frame = 0;
std::vector<uint8_t> g_arrival;
std::string g_report;

void BeforeWindowFrame() {
  ++g_frame;
  if (g_frame == 2) game_test::CallBuiltin("room_goto", {kRoomMenu});
  if (g_frame == kNewGameFrame) NewGameFromTheMenu();
  if (g_frame == kArrivalFrame) {
    g_arrival = game_test::ReadWindowPixels();
    FirstArrival();
  }
  if (g_frame != kWindowFrames) return;
  const auto square = game_test::WindowPixelsShowing(kIconLeft, kIconTop, kIconLeft + kIconSize, kIconTop + kIconSize);
  const int64_t changed = game_test::ChangedPixels(g_arrival, game_test::ReadWindowPixels(), square);
  const std::string slot = FileBytes(fs::path(std::getenv("XDG_DATA_HOME")) / "kvdice/default/0.hlm");
  g_report = changed < 0 ? "the window was not read\n" : changed * 8 > int64_t(square.size()) ? "the icon shows\n" : "no icon\n";
  g_report += slot.size() > 6 && slot.back() == '\0' ? "the slot is saved\n" : "no slot\n";
}

TEST(SaveRunWindow, TheSaveIconShowsInAWindowOnADisplay) {
  if (!game_test::DefaultDataFileExists()) GTEST_SKIP() << game_test::DefaultDataFile() << " is not built";
  TestDisplay display;
  if (!display.Available()) GTEST_SKIP() << "no display";
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(game_test::RunKvrunInProcess({.folderPrefix = "kv_save_icon_run",
                                            .frames = kWindowFrames,
                                            .inAWindow = true,
                                            .beforeFrame = BeforeWindowFrame,
                                            .report = [] { return g_report; }}),
              ::testing::ExitedWithCode(0), "report:\nthe icon shows\nthe slot is saved\n$");
}

}  // namespace
}  // namespace save_test
