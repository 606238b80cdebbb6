// A whole run of a data file whose code chunk holds assembled bytecode: kvrun loads it, resolves
// the variable and function references of its chains and runs its frames; a function name that
// nothing defines stops the load with the loader's message.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "tests/support/FileBytes.h"
#include "tests/support/KvrunChild.h"
#include "tests/support/TestFolder.h"
#include "tests/support/bytecode/Assembler.h"
#include "tools/kvdpack/KvdData.h"

namespace fs = std::filesystem;

namespace {

// Assembles a short text with a function name filled in, packs it into a data file and starts
// kvrun on it in a death test's child, once with a known name and once with an unknown one. The
// room names no creationCode, so the tests judge the load, by the exit code and by the log read
// after the child has ended.
constexpr const char* kFixture =
    "loop:\n"
    "  push.v self.hp\n"
    "  push.s \"hit 100%\"\n"
    "  call.i show_debug_message imm=1\n"
    "  popz.v\n"
    "  push.v global.score\n"
    "  pop.v.v self.hp\n"
    "  call.i %s imm=0\n"
    "  bf loop\n";

std::string Fixture(const std::string& function) {
  std::string text = kFixture;
  // The % in "hit 100%" is followed by a quote, so find passes over it and stops at the %s of the
  // second call.
  text.replace(text.find("%s"), 2, function);
  return text;
}

struct RunResult {
  fs::path dir;
  std::string data;
  std::string log;
};

// Packs the assembled fixture with kvdpack's manifest reader and builder.
RunResult Pack(const std::string& name, const bytecode::Module& module) {
  RunResult r;
  r.dir = test_folder::Path("kv_bytecode_run_" + name);
  fs::remove_all(r.dir);
  fs::create_directories(r.dir);
  kvrun_child::WriteText(r.dir / "game.json",
                         "{\"header\": {\"gameName\": \"bcrun\", \"windowWidth\": 32, "
                         "\"windowHeight\": 32, \"roomOrder\": [0]},\n"
                         "\"rooms\": [{\"name\": \"rm_bytecode\", \"width\": 32, \"height\": 32}],\n" +
                             bytecode::ManifestFragment(module, "ksl_Script_bytecode", 0, 2, 1) +
                             "}");
  kvd::DataFile d;
  std::string error;
  // EXPECT, because ASSERT returns without a value and does not compile in a function that returns
  // one; after a failure the test still goes on to its run.
  EXPECT_TRUE(kvd::LoadManifest((r.dir / "game.json").string(), &d, &error)) << error;
  r.data = (r.dir / "data.kvd").string();
  EXPECT_TRUE(kvd::WriteFile(r.data, kvd::Build(d)));
  r.log = (r.dir / "run.log").string();
  return r;
}

std::string ReadLog(const std::string& path) {
  return test_files::ReadFile(path);
}

TEST(BytecodeRunTest, AssembledCodeLoadsWithItsReferencesAndRuns) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  bytecode::Module module = bytecode::Assemble(Fixture("show_debug_message"));
  ASSERT_TRUE(module.ok()) << module.error;
  // self.hp occurs twice but counts once, beside global.score. Both calls name show_debug_message
  // here, so the one function has two words to resolve.
  ASSERT_EQ(module.variables.size(), 2u);
  ASSERT_EQ(module.functions.size(), 1u);
  EXPECT_EQ(module.functions[0].words.size(), 2u);
  RunResult r = Pack("ok", module);
  // In the threadsafe style the child starts the test again from its top, so Pack rebuilds the
  // folder there before kvrun writes the log.
  EXPECT_EXIT(kvrun_child::Run({"-game", r.data, "-testframes", "2", "-output", r.log, "-debugoutput", r.log},
                               (r.dir / "home").string()),
              ::testing::ExitedWithCode(0), "");
  const std::string log = ReadLog(r.log);
  // Proves the log was written; on an empty one the next check would pass too.
  EXPECT_NE(log.find("VARI_Load()"), std::string::npos) << log;
  EXPECT_EQ(log.find("Unable to find"), std::string::npos) << log;
  if (!HasFailure()) fs::remove_all(r.dir);
}

TEST(BytecodeRunTest, AnUnknownFunctionNameStopsTheLoad) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  bytecode::Module module = bytecode::Assemble(Fixture("scr_nowhere"));
  // The assembler accepts the unknown name, which leaves the error to the load.
  ASSERT_TRUE(module.ok()) << module.error;
  RunResult r = Pack("missing", module);
  EXPECT_EXIT(kvrun_child::Run({"-game", r.data, "-testframes", "2", "-output", r.log, "-debugoutput", r.log},
                               (r.dir / "home").string()),
              ::testing::ExitedWithCode(1), "");
  const std::string log = ReadLog(r.log);
  EXPECT_NE(log.find("Unable to find function scr_nowhere"), std::string::npos) << log;
  if (!HasFailure()) fs::remove_all(r.dir);
}

}  // namespace
