// Arithmetic in a whole run: the room's creation code sums 1 to 100 in a loop (compare, add,
// branch), shows the sum, then divides an int32 by zero, which stops the run with its message.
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

// The one test below assembles this text, packs it as the creation code of room rm_sum and runs it
// in a forked kvrun. Both results come back through the run's log alone, so the test compares
// text, not values. The loop comes first because the division stops the code: a sum shown after it
// would not reach the log.
constexpr const char* kRoomCode =
    "  push.i.e 0\n"
    "  pop.v.i global.sum\n"
    "  push.i.e 1\n"
    "  pop.v.i global.i\n"
    "loop:\n"
    "  push.v global.i\n"
    "  push.i.e 100\n"
    "  set.i.v mode=2\n"  // i <= 100
    "  bf done\n"
    "  push.v global.sum\n"
    "  push.v global.i\n"
    "  add.v.v\n"
    "  pop.v.v global.sum\n"
    "  push.v global.i\n"
    "  push.i.e 1\n"
    "  add.i.v\n"
    "  pop.v.v global.i\n"
    "  b loop\n"
    "done:\n"
    "  push.v global.sum\n"
    "  call.i show_debug_message imm=1\n"
    "  popz.v\n"
    "  push.i.e 7\n"
    "  push.i.e 0\n"
    "  div.i.i\n"
    "  popz.i\n";

TEST(BytecodeArithmeticRun, ALoopSumsOneToAHundredThenADivisionByZeroIsReported) {
  bytecode::Module room = bytecode::Assemble(kRoomCode);
  ASSERT_TRUE(room.ok()) << room.error;
  const fs::path dir = test_folder::Path("kv_vm_arithmetic_run");
  fs::remove_all(dir);
  fs::create_directories(dir);
  kvrun_child::WriteText(
      dir / "game.json",
      "{\"header\": {\"gameName\": \"vmsum\", \"windowWidth\": 32, \"windowHeight\": 32, \"roomOrder\": [0]},\n"
      "\"rooms\": [{\"name\": \"rm_sum\", \"width\": 32, \"height\": 32, \"creationCode\": 0}],\n" +
          bytecode::ManifestFragment(room, "ksl_Room_rm_sum_Create", 0, 0, 0) + "}");
  kvd::DataFile d;
  std::string error;
  ASSERT_TRUE(kvd::LoadManifest((dir / "game.json").string(), &d, &error)) << error;
  const std::string data = (dir / "data.kvd").string();
  ASSERT_TRUE(kvd::WriteFile(data, kvd::Build(d)));
  // Messages and errors go to one file, so their positions in it give the order they were written
  // in.
  const std::string log = (dir / "run.log").string();
  const int code = kvrun_child::RunForked(
      {"-game", data, "-headless", "-testframes", "2", "-output", log, "-debugoutput", log}, (dir / "home").string());
  // Only an end on a signal fails here; the exit code after the error is left open.
  ASSERT_NE(code, -1) << "kvrun crashed";
  const std::string text = kvrun_child::ReadText(log);
  // 100 * 101 / 2 = 5050; a loop that stopped after 99 would show 4950.
  const size_t sum = text.find("5050\n");
  const size_t error_at = text.find("DoDiv :: Divide by zero");
  ASSERT_NE(sum, std::string::npos) << text;
  // npos is the largest size_t, so without this check a missing error would pass the comparison
  // below.
  ASSERT_NE(error_at, std::string::npos) << text;
  EXPECT_LT(sum, error_at) << text;
  if (!HasFailure()) fs::remove_all(dir);
}

}  // namespace
