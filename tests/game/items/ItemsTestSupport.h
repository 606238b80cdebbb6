// A run of the default data with the item tables built and the ten containers laid out, as the
// game's boot leaves them: texts answer "<language letter><id>", the run state the item scripts
// read is set, and the neighbouring counts (inv_count, get_chapter, get_char_stats) answer what
// the test says.
#pragma once
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "game/items/ItemRecord.h"
#include "tests/game/harness/GameRun.h"
#include "tests/game/setup/SetupTestSupport.h"

KV_DECLARE_SCRIPT(build_data);
KV_DECLARE_SCRIPT(inv_init);
KV_DECLARE_SCRIPT(get_inv);
KV_DECLARE_SCRIPT(inv_push);
KV_DECLARE_SCRIPT(inv_delete);

namespace items_test {

// What the stand-ins of the neighbouring areas answer in a test.
inline char g_language = 'T';
inline std::map<int32_t, int32_t> g_carried;  // inv_count answers, by item id
inline int32_t g_chapter = 1;
inline std::map<int32_t, std::string> g_texts;  // texts that differ from "<letter><id>"
inline double g_char_stat = 2;                 // get_char_stats answers

inline RValue* Answer(RValue* result, ksl::Value value) { return ksl::Return(result, std::move(value)); }

inline RValue* TextOfLanguage(KVObjectBase*, KVObjectBase*, RValue* result, int32_t argc, RValue** args) {
  const ksl::Value id = argc > 0 ? ksl::Value(args[0]) : ksl::Value();
  auto it = g_texts.find(id.Int());
  if (it != g_texts.end()) return Answer(result, it->second.c_str());
  return Answer(result, (std::string(1, g_language) + std::to_string(id.Int())).c_str());
}
inline RValue* CarriedCount(KVObjectBase*, KVObjectBase*, RValue* result, int32_t argc, RValue** args) {
  const int32_t id = argc > 0 ? ksl::Value(args[0]).Int() : -1;
  auto it = g_carried.find(id);
  return Answer(result, it == g_carried.end() ? 0 : it->second);
}
inline RValue* CharStat(KVObjectBase*, KVObjectBase*, RValue* result, int32_t, RValue**) {
  return Answer(result, g_char_stat);
}
// The item scripts' recomputation of the character's stats, recorded in the call log.
inline RValue* RecordCharStats(KVObjectBase*, KVObjectBase*, RValue* result, int32_t argc, RValue** args) {
  CallLog_Record("set_char_stats", argc, args);
  return Answer(result, ksl::Value());
}
// The armour's life point, recorded in the call log, for the tests of what calls it.
inline RValue* RecordToggleArmor(KVObjectBase*, KVObjectBase*, RValue* result, int32_t argc, RValue** args) {
  CallLog_Record("toggle_armor", argc, args);
  return Answer(result, ksl::Value());
}
// The battle's clearing of the board and the end of the greed's trade, recorded where a test
// only wants to see that the item rules asked for them (the battle's own tests run them).
inline RValue* RecordClearBoard(KVObjectBase*, KVObjectBase*, RValue* result, int32_t argc, RValue** args) {
  CallLog_Record("clear_board", argc, args);
  return result;
}
inline RValue* RecordCloseGreedMenu(KVObjectBase*, KVObjectBase*, RValue* result, int32_t argc, RValue** args) {
  CallLog_Record("close_greed_menu", argc, args);
  return result;
}
inline RValue* Chapter(KVObjectBase*, KVObjectBase*, RValue* result, int32_t, RValue**) {
  return Answer(result, g_chapter);
}

class ItemsRun : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!game_test::DefaultDataFileExists()) GTEST_SKIP() << game_test::DefaultDataFile() << " is not built";
    g_language = 'T';
    g_carried.clear();
    g_chapter = 1;
    g_texts.clear();
    g_char_stat = 2;
    run = std::make_unique<game_test::GameRun>();
    ASSERT_TRUE(run->Running()) << run->ConsoleText();
    run->OverrideScript("ksl_Script_gtxt", TextOfLanguage);
    run->OverrideScript("ksl_Script_inv_count", CarriedCount);
    run->OverrideScript("ksl_Script_get_chapter", Chapter);
    run->OverrideScript("ksl_Script_get_char_stats", CharStat);
    run->OverrideScript("ksl_Script_set_char_stats", RecordCharStats);
    // The slots' tests follow what they ask of the shop's list, not its layout.
    run->LogInsteadOf<"shop_update">();
    run->LogInsteadOf<"scroll_shop">();
    game_test::CallScript(ksl_Script_build_data, {});
    run->SetGlobal("g_inv_max_size", Array({30, 30, 7, 7, 7, 7, 3, 3, 3, 3}));
    run->SetGlobal("g_inv_size", Array({0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    run->SetGlobal("g_character_class", 0);
    run->SetGlobal("g_difficulty", 1);
    run->SetGlobal("g_rest_value", 3);
    run->SetGlobal("g_character_name", Array({0, 0}));
    // Without a hero's name the town's quick button (a figure of the hero) is left out.
    run->SetGlobal("DIP_town_chibi", false);
    run->SetGlobal("g_smith_buff", Table(4, 4));
    run->SetGlobal("g_stat_value", Table(5, 2));
    run->SetGlobal("g_base_value", Table(5, 2));
    for (int32_t c = 0; c < 10; ++c) game_test::CallScript(ksl_Script_inv_init, {c});
  }
  void TearDown() override {
    if (run && !run->ScriptErrors().empty()) ADD_FAILURE() << run->ScriptErrors().front();
  }

  static ksl::Value Array(std::initializer_list<double> values) {
    ksl::Value array = game_test::CallBuiltin("array_create", {int32_t(values.size()), 0});
    int32_t i = 0;
    for (double v : values) game_test::CallBuiltin("array_set", {array, i++, v});
    return array;
  }
  static ksl::Value Table(int32_t rows, int32_t columns) {
    ksl::Value table = game_test::CallBuiltin("array_create", {rows, 0});
    for (int32_t i = 0; i < rows; ++i) {
      game_test::CallBuiltin("array_set", {table, i, game_test::CallBuiltin("array_create", {columns, 0})});
    }
    return table;
  }
  // Element [i][j] of a global table.
  ksl::Value Cell(const char* global, int32_t i, int32_t j) const { return items::At(run->Global(global), i, j); }
  ksl::Value Slot(int32_t c, int32_t slot, int32_t position) const {
    return items::At(game_test::CallScript(ksl_Script_get_inv, {c}), slot, position);
  }
  double Size(int32_t c) const { return items::At(run->Global("g_inv_size"), c).Real(); }
  void Push(std::initializer_list<ksl::Value> arguments) { game_test::CallScript(ksl_Script_inv_push, arguments); }
  void Delete(int32_t c, int32_t slot) { game_test::CallScript(ksl_Script_inv_delete, {c, slot}); }
  // How many times a stand-in was called with that first argument.
  int32_t CallsOf(const char* name, const ksl::Value& first) const {
    int32_t n = 0;
    for (const game_test::LoggedCall& call : run->Calls()) {
      if (call.name == name && !call.args.empty() && call.args[0] == first) ++n;
    }
    return n;
  }

  std::unique_ptr<game_test::GameRun> run;
};

}  // namespace items_test
