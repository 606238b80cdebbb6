// The load page's slot previews: a slot file, a slot with only its checkpoint copy, and a
// foreign file or a save lacking its date stamp, whose button is marked damaged.
#include "tests/game/save/SaveTestSupport.h"

namespace save_test {
namespace {

constexpr int32_t kPlainObject = 14;

class SlotPreview : public SaveRun {
 protected:
  void SetUp() override {
    SaveRun::SetUp();
    if (!run || HasFatalFailure()) return;
    InTownAfterTheTutorial();
    // Each list gets three entries, one for each of the slots 0 to 2, before a button's script
    // fills the entry at its own `pos`.
    for (const char* list : {"g_save_names", "g_save_bm_names", "g_save_previews"}) {
      run->SetGlobal(list, Array({"", "", ""}));
    }
  }
  // One flag drives both settings: a checkpoint asked for with autosave off writes the checkpoint
  // alone, while a plain save with autosave on writes the slot file.
  void SaveSlot(int32_t slot, bool checkpointOnly) {
    run->SetGlobal("g_current_slot", slot);
    run->SetGlobal("g_autosave_enabled", !checkpointOnly);
    Call("save_game", {checkpointOnly});
    FinishSaving();
  }
  // A plain object stands in for the load page's button, with just the fields set here; `bm` is
  // true for the slot that has only a checkpoint.
  Value Button(int32_t pos, bool bm) {
    const Value button = Make(kPlainObject);
    SetField(button, "pos", pos);
    SetField(button, "bm", bm);
    SetField(button, "visible", true);
    return button;
  }
  // Expected texts are looked up by id, so the checks follow the game's text data and not a fixed
  // wording.
  std::string Text(int32_t id) const { return Call("gtxt", {id}).Text(); }
};

TEST_F(SlotPreview, ASlotShowsItsChapterPlaceDateAndGoldAndAForeignFileIsHidden) {
  run->SetGlobal("g_gold", 150);
  run->SetGlobal("g_quest_progression", 2);
  run->SetGlobal("g_current_quest", 3);
  SaveSlot(0, false);
  // The stamp is taken now because the next save replaces the map that Saved reads.
  const std::string stamp = Saved("filename").Text();
  // The gold changes after slot 0 is saved, so the 150 expected in its preview can only come from
  // the file, not from the live global.
  run->SetGlobal("g_gold", 7);
  SaveSlot(2, true);
  ASSERT_TRUE(SaveFile("default/2.hlm").empty());
  SaveSlot(1, false);
  // Slot 1 is saved properly first so that SaveFile has a path to find; the text put over it has
  // no NUL, hence no version part to split off.
  std::ofstream(SaveFile("default/1.hlm"), std::ios::binary | std::ios::trunc) << "\x13\x37 not a save \xff";

  const Value slot0 = Button(0, false), slot1 = Button(1, false), slot2 = Button(2, true);
  As(slot0, "set_save_previews");
  As(slot1, "set_save_previews");
  As(slot2, "set_save_previews");
  const Value names = Global("g_save_names"), checkpoints = Global("g_save_bm_names"), previews = Global("g_save_previews");
  const std::string chapter = Text(5528) + " " + game_test::CallBuiltin("string", {Call("get_chapter", {})}).Text();
  EXPECT_EQ(std::string(At(names, 0).Text()), chapter);
  // The preview line is place, stamp and gold joined by "&", here ending in "&150".
  EXPECT_EQ(std::string(At(previews, 0).Text()), Text(21) + "&" + stamp + "&150");
  EXPECT_FALSE(Field(slot0, "damaged").Truth());

  EXPECT_TRUE(Field(slot1, "damaged").Truth()) << "a foreign file marks its slot damaged";
  EXPECT_EQ(std::string(At(previews, 1).Text()), "");

  EXPECT_EQ(std::string(At(names, 2).Text()), "");
  EXPECT_FALSE(std::string(At(checkpoints, 2).Text()).empty());
  // Only the place and its "&" are compared, hence the length plus one; the stamp and gold after
  // them are left open.
  EXPECT_EQ(std::string(At(previews, 2).Text()).substr(0, Text(5801).size() + 1), Text(5801) + "&");
  EXPECT_FALSE(Field(slot2, "damaged").Truth());
}

// A keyed save whose date stamp is missing takes the loader's default, a number the preview line
// cannot join: that slot is marked damaged with a message, and the slot beside it still shows.
TEST_F(SlotPreview, ASaveWithoutItsDateStampIsMarkedDamagedAndTheOtherSlotShows) {
  SaveSlot(0, false);
  SaveSlot(1, false);
  const auto slot1 = SaveFile("default/1.hlm");
  const std::string good = Bytes(slot1);
  const size_t mapStart = good.find('\0') + 1;
  const Value map = game_test::CallBuiltin("ds_map_create", {});
  // The map text lies between the version's NUL and the closing one: with the map at 5 and a file
  // of 1000 bytes, 1000 - 5 - 1 = 994 bytes are read.
  game_test::CallBuiltin("ds_map_read", {map, good.substr(mapStart, good.size() - mapStart - 1).c_str()});
  game_test::CallBuiltin("ds_map_delete", {map, "filename"});
  // The file is put together again with the same version part and closing NUL, so the missing key
  // is its only flaw. The stream is a temporary, closed at the end of the statement, so the bytes
  // are on file before a button reads them.
  std::ofstream(slot1, std::ios::binary | std::ios::trunc)
      << good.substr(0, mapStart) + game_test::CallBuiltin("ds_map_write", {map}).Text() + std::string(1, '\0');

  const Value button0 = Button(0, false), button1 = Button(1, false);
  // The damaged slot goes first, to show that its failure does not stop the one after it.
  As(button1, "set_save_previews");
  As(button0, "set_save_previews");
  EXPECT_TRUE(Field(button1, "damaged").Truth());
  EXPECT_EQ(std::string(At(Global("g_save_previews"), 1).Text()), "");
  EXPECT_FALSE(Field(button0, "damaged").Truth());
  EXPECT_NE(std::string(At(Global("g_save_previews"), 0).Text()), "");
  bool told = false;
  for (const std::string& line : run->DebugMessages()) told |= line.find("1.hlm: the save has no date stamp") != std::string::npos;
  EXPECT_TRUE(told);
  // The missing stamp must be reported as a debug message, not raised as a script error.
  EXPECT_TRUE(run->ScriptErrors().empty());
}

}  // namespace
}  // namespace save_test
