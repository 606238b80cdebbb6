// A save killed part-way: kvrun on the default data makes a checkpoint save larger than a hundred
// kilobytes over an older one, and is killed with SIGKILL at moments swept through the save (the
// saver made but no request yet, the slot's temporary made, half written and written whole, the
// slot replaced but no checkpoint copy yet, the copy's temporary made and half written, and after
// both). Each slot file and checkpoint copy is then the old whole file or the new whole file, as
// the moment says; the next run finds no stray temporary, and a continue loads each file.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/game/harness/GameRun.h"
#include "tests/game/harness/KilledRun.h"
#include "tests/game/save/SaveCampaign.h"
#include "tests/support/KvrunChild.h"

namespace save_test {
namespace {

namespace fs = std::filesystem;
using game_test::KillMoment;

constexpr int32_t kSaveFrame = 3;   // the frame after which the save is asked for
constexpr int32_t kFrames = 30;     // every run's length when it is not killed
constexpr double kOldGold = 111, kNewGold = 222;

double g_gold = 0;  // what the child's save holds

void SaveAfterTheBoot(int32_t frame) {
  if (frame != kSaveFrame) return;
  PrepareLargeStorySave(g_gold);
  CallGame("save_game", {1});
}

class SaveKill : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!game_test::DefaultDataFileExists()) GTEST_SKIP() << game_test::DefaultDataFile() << " is not built";
    if (!game_test::SingleThreaded()) GTEST_SKIP() << "forks only from a process of one thread (run it on its own)";
  }
  // kvrun's run in `folder`'s home, saving `gold` after the boot.
  game_test::ForkedKvrun Run(const kvrun_child::RunFolder& folder, double gold) {
    g_gold = gold;
    std::vector<std::string> args = folder.Args(kFrames);
    args[1] = game_test::DefaultDataFile();
    return {.args = args, .dataHome = folder.Home(), .afterFrame = SaveAfterTheBoot};
  }
  static fs::path SaveFolder(const kvrun_child::RunFolder& folder) { return fs::path(folder.Home()) / "kvdice/default"; }
};

TEST_F(SaveKill, EachFileIsTheOldOrTheNewWholeFileAndLoadsWhereverTheSaveIsKilled) {
  const kvrun_child::RunFolder old("kv_save_kill_old");
  ASSERT_EQ(game_test::RunForkedToEnd(Run(old, kOldGold)), 0) << kvrun_child::ReadText(old.Log());
  const fs::path oldSlot = SaveFolder(old) / "0.hlm", oldCheckpoint = SaveFolder(old) / "0.checkpoint.hlm";
  const std::string oldBytes = FileBytes(oldSlot);
  ASSERT_GT(oldBytes.size(), 100000u) << "the old save is larger than a hundred kilobytes";
  ASSERT_EQ(FileBytes(oldCheckpoint), oldBytes);
  const int64_t half = int64_t(oldBytes.size() / 2);

  const struct {
    const char* what;
    KillMoment moment;  // its file is named inside the save folder
    const char* file;
    bool slotNew, checkpointNew;
  } kMoments[] = {
      {"before the request", {.afterFrame = kSaveFrame}, "", false, false},
      {"the slot's temporary made", {.bytes = 0}, "0.hlm", false, false},
      {"the slot's temporary half written", {.bytes = half}, "0.hlm", false, false},
      {"the slot's temporary written whole", {.bytes = int64_t(oldBytes.size())}, "0.hlm", false, false},
      {"the slot replaced, the checkpoint not copied", {.state = KillMoment::State::kReplaced}, "0.hlm", true, false},
      {"the checkpoint's temporary made", {.bytes = 0}, "0.checkpoint.hlm", true, false},
      {"the checkpoint's temporary half written", {.bytes = half}, "0.checkpoint.hlm", true, false},
      {"after both", {.afterFrame = kSaveFrame + 8}, "", true, true},
  };
  std::vector<std::unique_ptr<kvrun_child::RunFolder>> folders;
  for (const auto& m : kMoments) {
    folders.push_back(std::make_unique<kvrun_child::RunFolder>(std::string("kv_save_kill_") + std::to_string(folders.size())));
    const kvrun_child::RunFolder& folder = *folders.back();
    fs::create_directories(SaveFolder(folder));
    fs::copy_file(oldSlot, SaveFolder(folder) / "0.hlm");
    fs::copy_file(oldCheckpoint, SaveFolder(folder) / "0.checkpoint.hlm");
    KillMoment moment = m.moment;
    if (*m.file) moment.file = SaveFolder(folder) / m.file;
    const game_test::ForkedEnd end = game_test::RunForkedAndKill(Run(folder, kNewGold), moment);
    ASSERT_TRUE(end.killed) << m.what << ": " << end.what << "\n" << kvrun_child::ReadText(folder.Log());
    // The kill left the write's temporary as the moment has it.
    const auto temporaries = game_test::WriteTemporariesUnder(folder.Home());
    if (*m.file && moment.state == KillMoment::State::kTemporaryHolds) {
      ASSERT_EQ(temporaries.size(), 1u) << m.what;
      EXPECT_EQ(temporaries[0].parent_path(), SaveFolder(folder)) << m.what;
      EXPECT_EQ(int64_t(fs::file_size(temporaries[0])), moment.bytes) << m.what;
    } else {
      EXPECT_TRUE(temporaries.empty()) << m.what;
    }
  }

  // Every file afterwards, in a run of its own on the killed run's save area.
  for (size_t i = 0; i < std::size(kMoments); ++i) {
    const auto& m = kMoments[i];
    const fs::path saves = SaveFolder(*folders[i]);
    const struct {
      const char* name;
      bool isNew;
    } kFiles[] = {{"0.hlm", m.slotNew}, {"0.checkpoint.hlm", m.checkpointNew}};
    for (const auto& f : kFiles) {
      const std::string bytes = FileBytes(saves / f.name);
      if (f.isNew) {
        EXPECT_NE(bytes, oldBytes) << m.what << ": " << f.name << " is the new file";
      } else {
        EXPECT_EQ(bytes, oldBytes) << m.what << ": " << f.name << " is the old file";
      }
    }
    game_test::GameRun run({.dataHome = folders[i]->Home()});
    ASSERT_TRUE(run.Running()) << run.ConsoleText();
    EXPECT_TRUE(game_test::WriteTemporariesUnder(folders[i]->Home()).empty())
        << m.what << ": the start-up leaves no stray temporary";
    run.LogInsteadOf<"show_tooltip">();
    run.Frames(1);
    for (const auto& f : kFiles) {
      const size_t from = run.Calls().size();
      ContinueFrom(run, f.name);
      const ksl::Value gold = run.Global("g_gold");
      EXPECT_EQ(gold.IsNumber() ? gold.Real() : -1, f.isNew ? kNewGold : kOldGold) << m.what << ": " << f.name << " loads";
      EXPECT_FALSE(RefusedSince(run, from, f.name)) << m.what << ": " << f.name << " is not refused";
    }
    EXPECT_TRUE(run.ScriptErrors().empty()) << m.what << ": " << run.ScriptErrors().front();
  }
}

}  // namespace
}  // namespace save_test
