// A run of the default data set up as the town tests' (a campaign's globals and the item tables)
// for the save scripts, with the files of the run's save area at hand.
#pragma once
#include <filesystem>
#include <iterator>
#include <string>

#include "tests/game/town/TownTestSupport.h"
#include "tests/support/FileBytes.h"

namespace save_test {

using ksl::Value;
using namespace town;
using town_test::Array;
using town_test::Length;
using town_test::Numbers;
using town_test::SetField;
using town_test::Field;
using town_test::Make;

constexpr int32_t kObjSave = 58;
constexpr int32_t kRoomBattle = 4;

class SaveRun : public town_test::TownRun {
 protected:
  // A beaten tutorial, slot 0, the town and an empty bank: where a story save is made first.
  void InTownAfterTheTutorial() {
    run->SetGlobal("g_tutorial_beaten", true);
    run->SetGlobal("g_current_slot", 0);
    run->SetGlobal("in_town", true);
    run->SetGlobal("elevator_used", false);
    run->SetGlobal("current_bank_items", -1);
  }
  // The file of that name inside the run's save area ("default/0.hlm", "map.hlm"); empty when
  // there is none.
  std::filesystem::path SaveFile(const std::string& name) const {
    std::error_code ec;
    for (auto it = std::filesystem::recursive_directory_iterator(run->DataHome(), ec);
         it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
      const std::string path = it->path().generic_string();
      if (path.size() >= name.size() + 1 && path.compare(path.size() - name.size() - 1, std::string::npos, "/" + name) == 0) {
        return it->path();
      }
    }
    return {};
  }
  std::string Bytes(const std::filesystem::path& path) const {
    return test_files::ReadFile(path);
  }
  size_t Savers() const { return run->Instances(kObjSave).size(); }
  // Frames until no saver is left (a bounded wait).
  void FinishSaving() {
    for (int32_t i = 0; i < 30 && Savers() > 0; ++i) run->Frames(1);
    ASSERT_EQ(Savers(), 0u) << "the saver never finished";
  }
  // The value under a key of the save map as the last save or read left it.
  Value Saved(const char* key) const {
    return game_test::CallBuiltin("ds_map_find_value", {Global("save_content"), key});
  }
};

}  // namespace save_test
