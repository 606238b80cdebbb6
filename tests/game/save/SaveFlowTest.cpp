// Asking for a save and the saver's work: the refusals, the files a save writes (checkpoint copy
// with autosave on and off, the challenge run and its bank), the keys a town save holds, the
// save permission, and a loader that takes only its own request's completion.
#include <set>

#include "tests/game/save/SaveTestSupport.h"

namespace save_test {
namespace {

// The object whose instances stand for a dialogue box here; the tests give one a `time` by hand to
// stage a box that is still opening.
constexpr int32_t kObjDialog = 46;
// Both a town save and a challenge run are expected to hold 45 + 4 = 49 keys, so adding a key to
// the save or dropping one means changing this count.
constexpr int32_t kCommonKeys = 45;

class SaveFlow : public SaveRun {
 protected:
  // A fatal failure in the base set-up only returns from that function, so it is checked here
  // before `run` is used.
  void SetUp() override {
    SaveRun::SetUp();
    if (!run || HasFatalFailure()) return;
    InTownAfterTheTutorial();
  }
  // The keys of a keyed file, read as the game reads one; empty when the file is not one.
  std::set<std::string> KeysOf(const std::string& name) {
    // A keyed file is a version text, a NUL, then the written map. With "1.09" the NUL is at index
    // 4 and the map starts at 5; passing it through c_str() ends it at the next NUL, which leaves
    // out the closing one. The keys are copied into the set before the map is destroyed, since a
    // ds_map lives until it is freed by hand.
    std::set<std::string> keys;
    const std::filesystem::path path = SaveFile(name);
    if (path.empty()) return keys;
    const std::string bytes = Bytes(path);
    const size_t version = bytes.find('\0');
    if (version == std::string::npos) return keys;
    const Value map = game_test::CallBuiltin("ds_map_create", {});
    game_test::CallBuiltin("ds_map_read", {map, bytes.substr(version + 1).c_str()});
    const Value all = game_test::CallBuiltin("ds_map_keys_to_array", {map});
    for (int32_t i = 0; i < Length(all); ++i) keys.insert(At(all, i).Text());
    game_test::CallBuiltin("ds_map_destroy", {map});
    return keys;
  }
};

TEST_F(SaveFlow, ASaveIsRefusedInBattleWhileADialogueOpensWhileASaverRunsAndBeforeTheTutorial) {
  // No frame runs between the two calls, so the second one meets the saver that the first has just
  // made.
  Call("save_game", {});
  Call("save_game", {});
  EXPECT_EQ(Savers(), 1u) << "two requests in a frame make one saver";
  // The saver must be gone before the next case: one still running refuses a request too, and the
  // zero below would then prove nothing about the tutorial.
  FinishSaving();

  run->SetGlobal("g_tutorial_beaten", false);
  Call("save_game", {});
  EXPECT_EQ(Savers(), 0u) << "before the tutorial is beaten";
  // The tutorial is still unbeaten here, so only the challenge flag can let this save through.
  // Both flags go back afterwards to keep the later refusals from resting on them.
  run->SetGlobal("g_challenge_mode", true);
  Call("save_game", {1});
  EXPECT_EQ(Savers(), 1u) << "a challenge run saves before the tutorial";
  FinishSaving();
  run->SetGlobal("g_challenge_mode", false);
  run->SetGlobal("g_tutorial_beaten", true);

  const Value dialog = Make(kObjDialog);
  SetField(dialog, "time", 0.5);
  Call("save_game", {});
  EXPECT_EQ(Savers(), 0u) << "while a dialogue box opens";
  // With the box gone, the battle room is the one reason left for the last refusal.
  game_test::CallBuiltin("instance_destroy", {dialog});

  run->EnterRoom(kRoomBattle);
  Call("save_game", {});
  EXPECT_EQ(Savers(), 0u) << "in the battle room";
}

TEST_F(SaveFlow, ACheckpointIsCopiedFromTheSlotWithAutosaveOnAndWrittenDirectlyWithItOff) {
  // Each half of the test uses a slot of its own (1, then 2), so a file left by the first cannot
  // satisfy a check of the second.
  run->SetGlobal("g_autosave_enabled", false);
  run->SetGlobal("g_current_slot", 1);
  Call("save_game", {1});
  FinishSaving();
  EXPECT_TRUE(SaveFile("default/1.hlm").empty()) << "autosave off leaves the slot file alone";
  ASSERT_FALSE(SaveFile("default/1.checkpoint.hlm").empty());

  run->SetGlobal("g_autosave_enabled", true);
  run->SetGlobal("g_current_slot", 2);
  Call("save_game", {1});
  FinishSaving();
  const auto slot = SaveFile("default/2.hlm");
  const auto checkpoint = SaveFile("default/2.checkpoint.hlm");
  ASSERT_FALSE(slot.empty());
  ASSERT_FALSE(checkpoint.empty());
  // The copy is compared byte for byte, date stamp included, which a second separate write would
  // not promise.
  EXPECT_EQ(Bytes(slot), Bytes(checkpoint));
  // The length is given because a plain C string would stop before the NUL; the five bytes are the
  // four of the version and its terminator.
  EXPECT_EQ(Bytes(slot).substr(0, 5), std::string("1.09\0", 5));
}

// A slot write that fails (here a folder stands where the slot file goes) keeps the checkpoint
// it would have replaced: copying the unwritten slot over it would lose the last good save.
TEST_F(SaveFlow, AFailedSlotWriteKeepsTheCheckpoint) {
  run->SetGlobal("g_autosave_enabled", true);
  run->SetGlobal("g_current_slot", 3);
  Call("save_game", {1});
  FinishSaving();
  const auto checkpoint = SaveFile("default/3.checkpoint.hlm");
  ASSERT_FALSE(checkpoint.empty());
  const std::string before = Bytes(checkpoint);
  const std::filesystem::path slot = SaveFile("default/3.hlm");
  ASSERT_FALSE(slot.empty());
  std::filesystem::remove(slot);
  // This makes the slot path a folder with another folder inside, so neither writing the file nor
  // a plain remove of that path can succeed.
  std::filesystem::create_directories(slot / "in_the_way");
  Call("save_game", {1});
  FinishSaving();
  ASSERT_TRUE(std::filesystem::is_regular_file(checkpoint)) << "the checkpoint is still there";
  EXPECT_EQ(Bytes(checkpoint), before) << "and as it was";
  // The folder is not empty, so it takes remove_all to clear it.
  std::filesystem::remove_all(slot);
}

TEST_F(SaveFlow, ATownSaveHoldsTheCommonAndInventoryKeysAndAChallengeRunIsFollowedByItsBank) {
  Call("save_game", {});
  FinishSaving();
  std::set<std::string> keys = KeysOf("default/0.hlm");
  EXPECT_EQ(keys.size(), size_t(kCommonKeys + 4));
  for (const char* key : {"game_version", "filename", "bank", "shop", "buyback_index", "inv_gold", "inv_key_count",
                          "inv_size", "inv_array", "in_battle"}) {
    EXPECT_EQ(keys.count(key), 1u) << key;
  }
  EXPECT_EQ(keys.count("map_hero_x"), 0u);
  // Saved reads the map the saver left in memory, while KeysOf reads the file, so the two together
  // cover both sides of the save.
  EXPECT_EQ(Saved("bank").Real(), -1) << "an empty bank";
  EXPECT_EQ(Length(Saved("inv_array")), 8);

  run->SetGlobal("g_challenge_mode", true);
  // The second number is beyond the 32-bit range (4294967296 is 2 to the 32nd), so a bank that
  // passed through a 32-bit integer would come back changed.
  run->SetGlobal("current_bank_items", Array({57, 12054321057.0}));
  Call("save_game", {1});
  FinishSaving();
  EXPECT_TRUE(SaveFile("default/0.checkpoint.hlm").empty()) << "a challenge run has no checkpoint";
  EXPECT_EQ(KeysOf("default/challengerun.hlm").size(), size_t(kCommonKeys + 4));
  EXPECT_EQ(KeysOf("default/bank.hlm"), (std::set<std::string>{"bank"}));
  // The bank is written after the run itself, so the save map now holds the bank's content and no
  // longer the run's.
  EXPECT_EQ(Numbers(Saved("bank")), (std::vector<double>{57, 12054321057.0}));
  EXPECT_TRUE(Call("challenge_mode_has_save", {}).Truth());
}

TEST_F(SaveFlow, ThePermissionToSaveByRoomAndState) {
  // Each row gives the room and the three states, and the value get_save_method must return: 1
  // where a save may be made, 0 where not. Rows that differ in one state show which rule decides:
  // the run end (room 6) refuses a challenge run but lets a story save.
  const struct {
    const char* what;
    int32_t room;
    bool tutorial, challenge, dialog;
    double method;
  } kCases[] = {
      {"the town", kRoomTown, true, false, false, 1},
      {"the town before the tutorial", kRoomTown, false, false, false, 0},
      {"the menu before the tutorial goes by the later rules", kRoomMenu, false, false, false, 1},
      {"the battle room", kRoomBattle, true, false, false, 0},
      {"the battle room of a challenge run", kRoomBattle, true, true, false, 0},
      {"a dialogue box opening", kRoomTown, true, false, true, 0},
      {"the run end of a challenge run", 6, true, true, false, 0},
      {"the run end of a story", 6, true, false, false, 1},
      {"a challenge run before the tutorial", kRoomTown, false, true, false, 1},
  };
  // Every row sets the room and both flags afresh and removes its own dialogue box, so rows can be
  // added or reordered freely.
  for (const auto& c : kCases) {
    run->EnterRoom(c.room);
    run->SetGlobal("g_tutorial_beaten", c.tutorial);
    run->SetGlobal("g_challenge_mode", c.challenge);
    Value dialog;
    if (c.dialog) {
      // Made after the room is entered, since a change of room drops instances that are not
      // persistent.
      dialog = Make(kObjDialog);
      SetField(dialog, "time", 1);
    }
    EXPECT_EQ(Call("get_save_method", {}).Real(), c.method) << c.what;
    if (c.dialog) game_test::CallBuiltin("instance_destroy", {dialog});
  }
}

}  // namespace
}  // namespace save_test
