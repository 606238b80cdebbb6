// A whole script in bytecode: the room's creation code runs a with-statement over an object of
// three instances, calls a bytecode script in each pass that returns its self's id, and shows it;
// the passes visit the instances from the last gathered to the first.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "tests/support/KvrunChild.h"
#include "tests/support/TestFolder.h"
#include "tests/support/bytecode/Assembler.h"
#include "tools/kvdpack/KvdData.h"

namespace fs = std::filesystem;

namespace {

// The pushed 0 is the index of the manifest's only object. The script's result stays on the stack
// as the single argument of show_debug_message, and popz.v drops what that call returns, so a pass
// leaves nothing behind for the next one.
constexpr const char* kRoomCode =
    "  push.i.e 0\n"  // the object
    "  pushenv end\n"
    "body:\n"
    "  call.i scr_own_id imm=0\n"
    "  call.i show_debug_message imm=1\n"
    "  popz.v\n"
    "end:\n"
    "  popenv body\n";

// Takes no arguments and reads id through self, so the value it returns shows which instance the
// with-statement made current: 100001, 100002 or 100003.
constexpr const char* kScript =
    "  push.v self.id\n"
    "  ret.v\n";

std::string Numbers(const std::vector<uint32_t>& words) {
  std::string out;
  // The separator goes before each word but the first: {5, 6} gives "5, 6", and an empty list
  // gives an empty text.
  for (size_t i = 0; i < words.size(); ++i) out += (i ? ", " : "") + std::to_string(words[i]);
  return out;
}

// The references of each name as manifest "refs": [code record, word].
std::string Refs(const std::vector<std::pair<int32_t, const bytecode::NamedRefs*>>& uses) {
  std::string out;
  for (const auto& [record, named] : uses) {
    // The separator depends on what is already in the text, not on the word's index, so it stays
    // right across several uses: words 3 and 9 of record 0 give "[[0, 3], [0, 9]]".
    for (uint32_t w : named->words) out += (out.empty() ? "[" : ", [") + std::to_string(record) + ", " + std::to_string(w) + "]";
  }
  return "[" + out + "]";
}

// The result points into the list, so the module that owns the list must outlive it.
const bytecode::NamedRefs* Named(const std::vector<bytecode::NamedRefs>& list, const std::string& name) {
  for (const auto& n : list) {
    if (n.name == name) return &n;
  }
  // A missing name fails the test without ending it; the first entry is returned so that Refs
  // still has something to read. The list must therefore hold at least one entry.
  ADD_FAILURE() << name;
  return &list.front();
}

TEST(BytecodeWithRun, AWithOverThreeInstancesCallsAScriptReturningEachId) {
  bytecode::Module room = bytecode::Assemble(kRoomCode);
  bytecode::Module script = bytecode::Assemble(kScript);
  ASSERT_TRUE(room.ok()) << room.error;
  ASSERT_TRUE(script.ok()) << script.error;
  const fs::path dir = test_folder::Path("kv_vm_with_run");
  // A failed run keeps its folder, so an old log may still be here.
  fs::remove_all(dir);
  fs::create_directories(dir);
  std::string instances;
  for (int32_t i = 1; i <= 3; ++i) {
    instances += std::string(i > 1 ? ", " : "") + "{\"x\": " + std::to_string(i * 4) + ", \"y\": 4, \"object\": 0, \"id\": " +
                 std::to_string(100000 + i) + "}";
  }
  // Code record 0 is the room's creation code and record 1 the script. The creationCode, the
  // script's code and the record numbers given to Refs must all follow that order: id is used in
  // record 1, both functions in record 0.
  kvrun_child::WriteText(
      dir / "game.json",
      "{\"header\": {\"gameName\": \"vmwith\", \"windowWidth\": 32, \"windowHeight\": 32, \"roomOrder\": [0]},\n"
      "\"objects\": [{\"name\": \"obj_counted\"}],\n"
      "\"rooms\": [{\"name\": \"rm_with\", \"width\": 32, \"height\": 32, \"creationCode\": 0, \"instances\": [" +
          instances +
          "]}],\n"
          "\"code\": [{\"name\": \"ksl_Room_rm_with_Create\", \"words\": [" +
          Numbers(room.words) + "]}, {\"name\": \"ksl_Script_scr_own_id\", \"words\": [" + Numbers(script.words) +
          "]}],\n"
          "\"variables\": [{\"name\": \"id\", \"kind\": -1, \"id\": -1, \"refs\": " +
          Refs({{1, Named(script.variables, "id")}}) +
          "}],\n"
          "\"functions\": [{\"name\": \"scr_own_id\", \"refs\": " + Refs({{0, Named(room.functions, "scr_own_id")}}) +
          "}, {\"name\": \"show_debug_message\", \"refs\": " +
          Refs({{0, Named(room.functions, "show_debug_message")}}) +
          "}],\n"
          "\"scripts\": [{\"name\": \"scr_own_id\", \"code\": 1}]}");
  kvd::DataFile d;
  std::string error;
  ASSERT_TRUE(kvd::LoadManifest((dir / "game.json").string(), &d, &error)) << error;
  const std::string data = (dir / "data.kvd").string();
  ASSERT_TRUE(kvd::WriteFile(data, kvd::Build(d)));
  const std::string log = (dir / "run.log").string();
  const int code = kvrun_child::RunForked(
      {"-game", data, "-headless", "-testframes", "2", "-output", log, "-debugoutput", log}, (dir / "home").string());
  ASSERT_NE(code, -1) << "kvrun crashed";
  EXPECT_EQ(code, 0);
  const std::string text = kvrun_child::ReadText(log);
  // The newline ties each match to the end of a logged line; the positions then give the order of
  // the passes.
  const size_t third = text.find("100003\n");
  const size_t second = text.find("100002\n");
  const size_t first = text.find("100001\n");
  ASSERT_NE(third, std::string::npos) << text;
  ASSERT_NE(second, std::string::npos) << text;
  ASSERT_NE(first, std::string::npos) << text;
  EXPECT_LT(third, second) << text;
  EXPECT_LT(second, first) << text;
  // Searching on from just past the first match finds a repeated pass over the last instance.
  EXPECT_EQ(text.find("100003\n", third + 1), std::string::npos) << "one pass per instance\n" << text;
  if (!HasFailure()) fs::remove_all(dir);
}

}  // namespace
