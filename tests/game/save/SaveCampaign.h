// A story campaign in a booted game, ready to save, for the tests that run kvrun itself or two
// runs one after the other: the calls work in any run of the default data (a GameRun, or kvrun
// in a forked child), with the global struct as self.
#pragma once
#include <filesystem>
#include <initializer_list>
#include <string>

#include "tests/game/harness/GameRun.h"
#include "tests/game/setup/SetupTestSupport.h"
#include "tests/support/FileBytes.h"

namespace save_test {

// A file's bytes (empty when there is none).
inline std::string FileBytes(const std::filesystem::path& path) {
  return test_files::ReadFile(path);
}

inline ksl::Value CallGame(const char* script, std::initializer_list<ksl::Value> arguments) {
  return game_test::CallScript(game_test::ScriptNamed(script), arguments);
}
inline void SetGameGlobal(const char* name, const ksl::Value& value) {
  game_test::CallBuiltin("variable_global_set", {name, value});
}

// A campaign in town past the tutorial, slot 0 with autosave on and `gold` in hand, whose save is
// larger than a hundred and fifty kilobytes (a long list of discovered enemies).
inline void PrepareLargeStorySave(double gold) {
  CallGame("define_globals", {});
  game_test::SetStartStatTable();
  SetGameGlobal("g_character_class", 0);
  const ksl::Value levels = game_test::CallBuiltin("array_create", {5, 1});
  SetGameGlobal("g_building_level", levels);
  for (int32_t b = 0; b < 5; ++b) CallGame("apply_town_upgrades", {b});
  for (const char* flag : {"g_challenge_mode", "DIP_map_testing_enabled", "elevator_used"}) SetGameGlobal(flag, false);
  for (const char* flag : {"in_town", "g_tutorial_beaten", "g_autosave_enabled"}) SetGameGlobal(flag, true);
  SetGameGlobal("g_quest_progression", 2);
  SetGameGlobal("g_current_slot", 0);
  SetGameGlobal("current_bank_items", -1);
  SetGameGlobal("g_gold", gold);
  SetGameGlobal("g_enemy_discovered", game_test::CallBuiltin("array_create", {6000, 123456789.0}));
}

// A continue of the story save in that file of the save folder ("0.hlm"), as the load-slot
// button leaves it for the game's start; frames until the saver has gone.
inline void ContinueFrom(game_test::GameRun& run, const char* file) {
  constexpr int32_t kObjSave = 58;
  run.SetGlobal("g_current_save", file);
  run.SetGlobal("g_challenge_mode", false);
  CallGame("game_start", {});
  for (int32_t i = 0; i < 30 && !run.Instances(kObjSave).empty(); ++i) run.Frames(1);
}

// Whether a refusal since call `from` named the file (the message the bubble is asked to show).
inline bool RefusedSince(const game_test::GameRun& run, size_t from, const char* file) {
  for (size_t i = from; i < run.Calls().size(); ++i) {
    const game_test::LoggedCall& call = run.Calls()[i];
    if (call.name != "show_tooltip" || call.args.empty()) continue;
    if (std::string(game_test::CallBuiltin("string", {call.args[0]}).Text()).find(file) != std::string::npos) return true;
  }
  return false;
}

}  // namespace save_test
