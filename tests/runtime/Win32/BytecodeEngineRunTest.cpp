// kvrun runs a room's creation code that the data file carries as bytecode alone: with -trace
// the interpreter names the entry it starts and the scripts it calls, a break the code does not
// know is a runtime error that names the entry it stopped in, code whose branch leaves its block
// or whose stack use does not add up is refused before it runs, and code that never finishes is
// stopped by the watchdog, a loop through raises and try handlers with no branch in it as well,
// within a bounded amount of memory.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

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
int RunKvrun(const Packed& p, const std::vector<std::string>& extra = {}) {
  std::vector<std::string> args = {"-game", p.data, "-headless", "-trace", "-testframes", "2", "-output", p.log,
                                   "-debugoutput", p.log};
  args.insert(args.end(), extra.begin(), extra.end());
  return kvrun_child::RunForked(args, (p.dir / "home").string());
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

// Crafted records as a hostile data file would carry them: each is refused with its message, or
// stopped by the watchdog, or runs to its end; kvrun never ends on a signal.
TEST(BytecodeEngineRun, CraftedRecordsEndWithTheirMessageNeverOnASignal) {
  struct Case {
    const char* name;
    const char* code;
    const char* message;  // null: the code runs without an error
  };
  constexpr const char* kRefused = "refused: the instruction at offset ";
  const Case cases[] = {
      // A branch with an operand goes where the check looked.
      {"branch", ".word 0xF6000003\n.word 0\n.word 0\n.word 0xC0000000\n.word 0\n.word 0\n.word 0x9E000000\n"
                 ".word 0x9D000000\n", nullptr},
      // Operands taken below the frame: every operator family, both branch forms, the breaks.
      {"add", ".word 0x0C660000\n.word 0x9D000000\n", "it takes a string entry below its function's frame"},
      {"conv", "conv.i.v\nexit.v\n", "it takes a 4-byte number entry below its function's frame"},
      {"mul", "mul.v.v\nexit.v\n", "it takes a value entry below its function's frame"},
      {"div", "div.d.d\nexit.v\n", "it takes a 8-byte number entry below its function's frame"},
      {"bits", "xor.i.i\nexit.v\n", "it takes a 4-byte number entry below its function's frame"},
      {"shift", "shl.v.v\nexit.v\n", "it takes a value entry below its function's frame"},
      {"compare", "set.v.v mode=3\nexit.v\n", "it takes a value entry below its function's frame"},
      {"unary", "neg.v.v\nexit.v\n", "it takes a value entry below its function's frame"},
      {"true", "bt +1\nexit.v\n", "it takes a 4-byte number entry below its function's frame"},
      {"false", "bf +1\nexit.v\n", "it takes a 4-byte number entry below its function's frame"},
      {"index", "push.i.e 0\npushaf\nexit.v\n", "it takes a value entry below its function's frame"},
      {"return", "ret.v\n", "it takes a value entry below its function's frame"},
      // An int64 read as a string, or as the reference an element is stored through.
      {"text", "push.l 4702111234474983745\nconv.s.v\npopz.v\n", "it reads a string entry where a 8-byte number"},
      {"store", "push.v global.x\npush.l 4702111234474983745\npush.l 0\npush.i.e 0\npopaf\n",
       "it reads a value entry where a 8-byte number entry lies"},
      {"handback", "push.d 1\npush.d 2\n", "the code ends with a 8-byte number entry on top"},
      // A jump to itself.
      {"loop", "loop:\nb loop\n", "Code ran for 1 seconds without finishing"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Packed p = Pack(std::string("crafted_") + c.name, c.code);
    const int code = RunKvrun(p, {"-codewatchdog", "1"});
    EXPECT_GE(code, 0) << "kvrun ended on a signal";
    const std::string log = kvrun_child::ReadText(p.log);
    EXPECT_NE(log.find(std::string("script = ") + kEntry), std::string::npos) << log;
    if (c.message == nullptr) {
      EXPECT_EQ(log.find("refused"), std::string::npos) << log;
      EXPECT_EQ(log.find("Execution Error"), std::string::npos) << log;
      EXPECT_EQ(code, 0) << log;
    } else {
      EXPECT_NE(log.find(c.message), std::string::npos) << log;
      if (std::string(c.name) != "loop") {
        EXPECT_NE(log.find(kRefused), std::string::npos) << log;
      }
    }
    if (!HasFailure()) fs::remove_all(p.dir);
  }
}

// A try whose handler lies before it: each raise resumes there, and the code runs on into the
// same try again, with no branch for the watchdog to count. Once without leaving the try (its
// record stays), once leaving it in the handler; each raise makes an error object. The watchdog
// ends both, or the nesting of try blocks does; kvrun's resident size stays under 512 MB.
TEST(BytecodeEngineRun, ALoopThroughATryHandlerBeforeItsTryEndsWithinABound) {
  constexpr long kBoundKilobytes = 512 * 1024;
  struct Case {
    const char* name;
    const char* handler;  // what the handler does before it runs into the try again
    const char* message;
  };
  const Case cases[] = {
      {"kept", "", "Code caught 16384 raises without finishing"},
      {"left", "call.i @@try_unhook@@ imm=0\npopz.v\n", "Code caught 16384 raises without finishing"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The handler's entry is the thrown value: the code reaches it with one value too.
    const std::string code = std::string("push.i.e 0\nconv.i.v\n") +  // 8 bytes: the handler is at 8
                             "popz.v\n" + c.handler +
                             "push.i.e -1\nconv.i.v\npush.i.e 8\nconv.i.v\ncall.i @@try_hook@@ imm=2\npopz.v\n"
                             "push.v self.never_set\npopz.v\n";
    Packed p = Pack(std::string("raise_loop_") + c.name, code);
    long peak = 0;
    const int exit = kvrun_child::RunForked(
        {"-game", p.data, "-headless", "-testframes", "2", "-output", p.log, "-debugoutput", p.log, "-codewatchdog", "1"},
        (p.dir / "home").string(), &peak);
    EXPECT_GE(exit, 0) << "kvrun ended on a signal";
    const std::string log = kvrun_child::ReadText(p.log);
    EXPECT_NE(log.find(c.message), std::string::npos) << log.substr(0, 4000);
    EXPECT_LT(peak, kBoundKilobytes) << "kvrun's resident size";
    if (!HasFailure()) fs::remove_all(p.dir);
  }
}

}  // namespace
