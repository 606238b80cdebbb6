// kvrun runs a room's creation code that the data file carries as bytecode alone: with -trace
// the interpreter names the entry it starts and the scripts it calls, a break the code does not
// know is a runtime error that names the entry it stopped in, and code whose branch leaves its
// block is refused before it runs.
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

constexpr const char* kEntry = "ksl_Room_rm_vm_Create";
constexpr const char* kScript = "ksl_Script_scr_vm";

struct Packed {
  fs::path dir;
  std::string data;
  std::string log;
};

std::string Words(const bytecode::Module& module) {
  std::string out;
  for (size_t i = 0; i < module.words.size(); ++i) out += (i ? ", " : "") + std::to_string(module.words[i]);
  return out;
}

// The room's code (record 0) and, when given, the script scr_vm's code (record 1), which the
// room's code may call by name.
Packed Pack(const std::string& name, const std::string& code, const std::string& script = "") {
  bytecode::Module module = bytecode::Assemble(code);
  EXPECT_TRUE(module.ok()) << module.error;
  std::string fragment = bytecode::ManifestFragment(module, kEntry, 0, 0, 0);
  if (!script.empty()) {
    bytecode::Module called = bytecode::Assemble(script);
    EXPECT_TRUE(called.ok()) << called.error;
    EXPECT_EQ(module.functions.size(), 1u);
    std::string refs;
    for (uint32_t w : module.functions.at(0).words) refs += (refs.empty() ? "[0, " : ", [0, ") + std::to_string(w) + "]";
    fragment = "\"code\": [{\"name\": \"" + std::string(kEntry) + "\", \"words\": [" + Words(module) +
               "]}, {\"name\": \"" + kScript + "\", \"words\": [" + Words(called) + "]}],\n" +
               "\"functions\": [{\"name\": \"scr_vm\", \"refs\": [" + refs + "]}],\n" +
               "\"scripts\": [{\"name\": \"scr_vm\", \"code\": 1}]";
  }
  Packed p;
  p.dir = test_folder::Path("kv_vm_run_" + name);
  fs::remove_all(p.dir);
  fs::create_directories(p.dir);
  kvrun_child::WriteText(p.dir / "game.json",
                         "{\"header\": {\"gameName\": \"vmrun\", \"windowWidth\": 32, "
                         "\"windowHeight\": 32, \"roomOrder\": [0]},\n"
                         "\"rooms\": [{\"name\": \"rm_vm\", \"width\": 32, \"height\": 32, \"creationCode\": 0}],\n" +
                             fragment + "}");
  kvd::DataFile d;
  std::string error;
  EXPECT_TRUE(kvd::LoadManifest((p.dir / "game.json").string(), &d, &error)) << error;
  p.data = (p.dir / "data.kvd").string();
  EXPECT_TRUE(kvd::WriteFile(p.data, kvd::Build(d)));
  p.log = (p.dir / "run.log").string();
  return p;
}

// Runs kvrun on the file; answers the exit code the child ended with (or -1 on a signal).
int RunKvrun(const Packed& p) {
  return kvrun_child::RunForked({"-game", p.data, "-headless", "-trace", "-testframes", "2", "-output", p.log,
                                 "-debugoutput", p.log},
                                (p.dir / "home").string());
}

TEST(BytecodeEngineRun, AnUnknownBreakInRoomCodeIsAnErrorNamingTheEntry) {
  Packed p = Pack("break", "break 3\n");
  const int code = RunKvrun(p);
  EXPECT_GE(code, 0) << "kvrun crashed";
  const std::string log = kvrun_child::ReadText(p.log);
  EXPECT_NE(log.find(std::string("script = ") + kEntry), std::string::npos) << log;
  EXPECT_NE(log.find("Unhandled break instruction 00000003"), std::string::npos) << log;
  EXPECT_NE(log.find(std::string("at ") + kEntry), std::string::npos) << log;
  EXPECT_NE(log.find("Room Creation Code for room rm_vm"), std::string::npos) << log;
  if (!HasFailure()) fs::remove_all(p.dir);
}

TEST(BytecodeEngineRun, RoomCodeCallsABytecodeScriptThatStopsInItsOwnCode) {
  Packed p = Pack("call", "call.i scr_vm imm=0\nbreak 3\n", "break 4\n");
  const int code = RunKvrun(p);
  EXPECT_GE(code, 0) << "kvrun crashed";
  const std::string log = kvrun_child::ReadText(p.log);
  EXPECT_NE(log.find(std::string("script = ") + kEntry), std::string::npos) << log;
  EXPECT_NE(log.find("script call = scr_vm"), std::string::npos) << log;
  EXPECT_NE(log.find("Unhandled break instruction 00000004"), std::string::npos) << log;
  EXPECT_NE(log.find(std::string("at ") + kScript), std::string::npos) << log;
  EXPECT_EQ(log.find("Unhandled break instruction 00000003"), std::string::npos) << log;
  if (!HasFailure()) fs::remove_all(p.dir);
}

TEST(BytecodeEngineRun, ABranchOutOfTheCodeIsRefusedBeforeItRuns) {
  Packed p = Pack("refused", "b +5\nbreak 3\n");
  const int code = RunKvrun(p);
  EXPECT_GE(code, 0) << "kvrun crashed";
  const std::string log = kvrun_child::ReadText(p.log);
  EXPECT_NE(log.find(std::string("Bytecode of ") + kEntry + " refused"), std::string::npos) << log;
  EXPECT_NE(log.find("its branch target 20 is not an instruction of the code"), std::string::npos) << log;
  EXPECT_EQ(log.find("Unhandled break instruction"), std::string::npos) << log;
  if (!HasFailure()) fs::remove_all(p.dir);
}

}  // namespace
