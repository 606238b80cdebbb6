// A save on a full disk, by input alone through the real start-up: the save area on a small tmpfs
// in a user and mount namespace of the test's own (a death test's child). The set-up writes a
// town slot with the game's own saver (Pause, Save and quit, Yes); kvrun starts again, the title
// skipped, the slot loaded by clicks, and the disk is filled. The player's Save and quit then
// fails: the player sees the save indicator's words over the main menu once it has settled, the
// console names the file, the old slot and its checkpoint stay whole. Space comes back, the slot
// is loaded again by clicks, and the next Save and quit writes it. What the child saw is its
// report.
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/game/playthrough/CampaignRoad.h"
#include "tests/support/FileBytes.h"
#include "tests/support/SmallDisk.h"

namespace playthrough {
namespace {

namespace fs = std::filesystem;

constexpr const char* kNotSaved = "Not saved. Is the disk full?";
constexpr size_t kDiskBytes = 4u << 20;
constexpr int32_t kObjTownScreen = 1;

// The file's inode: a save replaces its file whole, through a new one.
ino_t Inode(const fs::path& file) {
  struct stat st {};
  return stat(file.c_str(), &st) == 0 ? st.st_ino : 0;
}

class FullDiskSave : public CampaignRoad {
 protected:
  fs::path Slot() const { return SaveArea() / "default" / "0.hlm"; }
  fs::path Checkpoint() const { return SaveArea() / "default" / "0.checkpoint.hlm"; }
  fs::path Filler() const { return folder / home / "filler"; }

  // The set-up: a campaign past the tutorial in slot 1, in the town, with a checkpoint; saved there
  // by input.
  bool SaveInTown() {
    StartTheSetUp();
    if (HasFatalFailure()) return false;
    run->EnterRoom(kRoomTown);
    player->Screen("the set-up's town", shows::Room(*run, shows::kRoomTown, "the town"));
    if (!player->Until("the town", [&] { return !run->Instances(kObjTownScreen).empty(); }, 60)) return false;
    player->Wait(60);
    while (Talking()) ReadTheConversation("the set-up's town talk");
    // A checkpoint first, as a floor's start saves one (the slot and its copy), then the slot.
    constexpr int32_t kObjSaver = 58;
    game_test::CallScript(game_test::ScriptNamed("save_game"), {true});
    if (!player->Until("the checkpoint saved", [&] { return run->Instances(kObjSaver).empty(); }, 60)) return false;
    const bool saved = SaveAndQuit("the set-up's save") && run->ScriptErrors().empty();
    player.reset();
    run.reset();
    return saved;
  }
  // From the main menu: Story, the slot, the town it left.
  bool LoadTheSlot() {
    ToTheListedSlot1();
    if (HasFatalFailure() || !player->Click("Slot 1")) return false;
    player->Screen("loading the save", shows::Town(*run));
    if (!player->UntilRoom(kRoomTown, 240) || !player->Until("the town", [&] { return !run->Instances(kObjTownScreen).empty(); }, 60)) {
      return false;
    }
    player->Wait(120);  // the town fades in from the dark of the load
    return player->UntilStill();
  }
  // The indicator's words drawn whole in this frame.
  bool NotSavedShown() const {
    for (const game_test::RecordedDraw& d : run->DrawsOfFrame(run->FrameCount())) {
      if (d.text == kNotSaved && d.record.alpha > 0.99f) return true;
    }
    return false;
  }
  // The light pixels where the indicator's words stand, under its icon at the top left.
  static int32_t WordsLight(const Picture& shot) {
    const double scale = shot.width / 480.0;
    int32_t light = 0;
    for (int32_t y = int32_t(32 * scale); y < int32_t(48 * scale); ++y) {
      for (int32_t x = 0; x < int32_t(160 * scale); ++x) {
        const size_t at = (size_t(y) * size_t(shot.width) + size_t(x)) * 4;
        if (at + 2 < shot.rgba.size() && shot.rgba[at] > 200 && shot.rgba[at + 1] > 200 && shot.rgba[at + 2] > 200) ++light;
      }
    }
    return light;
  }
  bool ConsoleTold(const std::string& file) const {
    const std::string line = "save file default/" + file + " not written (is the disk full?): the last good save is kept";
    for (const std::string& said : run->DebugMessages()) {
      if (said == line) return true;
    }
    return false;
  }

  [[noreturn]] void PlayOnAFullDisk() {
    std::string report;
    const auto say = [&](bool holds, const std::string& line) { report += (holds ? "" : "NOT: ") + line + "\n"; };
    const std::string why = small_disk::Mount(folder / home, kDiskBytes);
    if (!why.empty()) {
      std::fprintf(stderr, "report:\n%s\n", why.c_str());
      std::_Exit(1);
    }
    fs::create_directories(SaveArea());
    say(SaveInTown(), "the set-up saved the town by input");
    const std::string slot = test_files::ReadFile(Slot()), checkpoint = test_files::ReadFile(Checkpoint());
    const ino_t slotInode = Inode(Slot());
    const auto whole = [](const std::string& file) { return file.size() > 6 && file.back() == '\0'; };
    say(whole(slot) && whole(checkpoint), "the slot and its checkpoint are whole saves");

    Returning();
    Start();
    ToTheMainMenu();
    say(!HasFatalFailure() && LoadTheSlot(), "the slot loaded by clicks");
    small_disk::Fill(Filler());
    const bool quit = SaveAndQuit("the full disk's save");
    // The words outlast the menu's opening: they stand over the settled menu.
    player->Screen("the main menu after the failed save", shows::MainMenu(*run));
    const bool settled = quit && player->Until("the menu at rest", [&] { return game_test::screen::MenuLogoAtRest(*run); }, 480);
    const bool told = settled && NotSavedShown();
    const Picture menu = player->Keep("not_saved_over_the_main_menu");
    say(quit, "Save and quit leads to the main menu");
    say(told && WordsLight(menu) > 40, "the player sees the indicator's words over the settled menu");
    say(ConsoleTold("0.hlm"), "the console names the slot file");
    say(test_files::ReadFile(Slot()) == slot && Inode(Slot()) == slotInode, "the old slot is whole");
    say(test_files::ReadFile(Checkpoint()) == checkpoint, "the old checkpoint is whole");

    fs::remove(Filler());
    player->Wait(400);  // the words go
    say(!NotSavedShown(), "the words go");
    say(LoadTheSlot(), "the slot loaded again by clicks");
    const int32_t retriedAt = run->FrameCount();
    bool toldAgain = false;
    const bool again = SaveAndQuit("the save once space is back");
    for (int32_t i = 0; i < 120; ++i) {
      toldAgain = toldAgain || NotSavedShown();
      player->Wait(1);
    }
    const std::string written = test_files::ReadFile(Slot());
    say(again && Inode(Slot()) != slotInode && whole(written),
        "the next save by input writes the slot");
    say(!toldAgain && run->FrameCount() > retriedAt, "the words do not come back");
    say(run->ScriptErrors().empty() && run->ConsoleText().find("ERROR") == std::string::npos, "no script error");
    say(!HasFailure(), "no step of the road failed");
    EndPlayer();
    run.reset();
    std::fprintf(stderr, "report:\n%s", report.c_str());
    std::fflush(stderr);
    std::_Exit(0);
  }
};

TEST_F(FullDiskSave, ASaveAndQuitOnAFullDiskIsToldTheOldFilesStayWholeAndTheNextSaveWrites) {
  if (const std::string why = small_disk::Unavailable(); !why.empty()) GTEST_SKIP() << why;
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(PlayOnAFullDisk(), ::testing::ExitedWithCode(0),
              "report:\n"
              "the set-up saved the town by input\n"
              "the slot and its checkpoint are whole saves\n"
              "the slot loaded by clicks\n"
              "Save and quit leads to the main menu\n"
              "the player sees the indicator's words over the settled menu\n"
              "the console names the slot file\n"
              "the old slot is whole\n"
              "the old checkpoint is whole\n"
              "the words go\n"
              "the slot loaded again by clicks\n"
              "the next save by input writes the slot\n"
              "the words do not come back\n"
              "no script error\n"
              "no step of the road failed\n$");
}

}  // namespace
}  // namespace playthrough
