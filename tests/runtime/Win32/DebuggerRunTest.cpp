// kvrun with "-debugserver <port>" on a data file whose object steps in bytecode, with its source
// and lines in the ".kvdebug" file beside it: a tool on loopback connects, reads the game
// information, sets a breakpoint in the step event, finds the game stopped there, evaluates
// watches, reads the side file, steps into, over and out, clears the breakpoint and resumes; the run
// ends with exit 0.
// Without the option nothing listens on the port.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <ostream>
#include <string>

#include "tests/support/DebugClient.h"
#include "tests/support/KvrunChild.h"
#include "tests/support/bytecode/Assembler.h"
#include "tools/kvdpack/KvdData.h"
#include "tools/kvdpack/KvdDebugFile.h"

namespace fs = std::filesystem;
using debug_client::Packet;
using debug_client::Reply;

namespace {

// Each step counts to 100,000 in bytecode, so that the run's frames take long enough for the tool.
constexpr const char* kStep =
    "  push.i.e 7\n"
    "  pop.v.i local.k\n"
    "  push.i.e 0\n"
    "  pop.v.i global.i\n"
    "loop:\n"
    "  push.v global.i\n"
    "  push.i 100000\n"
    "  set.i.v mode=2\n"
    "  bf done\n"
    "  push.v global.i\n"
    "  push.i.e 1\n"
    "  add.i.v\n"
    "  pop.v.v global.i\n"
    "  b loop\n"
    "done:\n";

// The step event's source, one statement a line, and where each line's instructions begin.
constexpr const char* kStepSource = "k = 7;\ni = 0;\nwhile (i <= 100000) i += 1;\n";
constexpr const char* kStepLines = "[[0, 0], [12, 7], [24, 14]]";
constexpr uint32_t kLine2 = 12;  // push.i.e 0
constexpr uint32_t kLine3 = 24;  // the loop's first instruction
// The end-step event's code, one line: other code at the same call depth.
constexpr const char* kEndStep = "  push.i.e 5\n  popz.i\n";

int FreePort() {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
  socklen_t n = sizeof a;
  getsockname(fd, reinterpret_cast<sockaddr*>(&a), &n);
  close(fd);
  return ntohs(a.sin_port);
}

// JSON text of a string.
std::string Quoted(const char* text) {
  std::string out = "\"";
  for (const char* c = text; *c; ++c) out += *c == '\n' ? std::string("\\n") : std::string(1, *c);
  return out + "\"";
}

// The step code gets its source text and line entries (kvdpack writes them to ".kvdebug"), and
// the end-step code, which names no variable, follows it as code 1 with a line of its own.
std::string WithDebugInformation(std::string fragment) {
  const size_t at = fragment.find("\"words\": [");
  EXPECT_NE(at, std::string::npos);
  fragment.insert(at, "\"source\": " + Quoted(kStepSource) + ", \"lines\": " + kStepLines + ", ");
  bytecode::Module end = bytecode::Assemble(kEndStep);
  EXPECT_TRUE(end.ok()) << end.error;
  std::string words;
  for (uint32_t w : end.words) words += (words.empty() ? "" : ", ") + std::to_string(w);
  const size_t close = fragment.find("}],\n\"variables\"");
  EXPECT_NE(close, std::string::npos);
  return fragment.insert(close + 1, ", {\"name\": \"ksl_Object_obj_dbg_Step_2\", \"source\": " + Quoted("5;\n") +
                                        ", \"lines\": [[0, 0]], \"words\": [" + words + "]}");
}

std::string Pack(const kvrun_child::RunFolder& folder, bool debuggable = true) {
  bytecode::Module step = bytecode::Assemble(kStep);
  EXPECT_TRUE(step.ok()) << step.error;
  kvrun_child::WriteText(
      folder.dir / "game.json",
      "{\"header\": {\"gameName\": \"dbgrun\", \"windowWidth\": 32, \"windowHeight\": 32, \"roomOrder\": [0], "
      "\"debuggerOff\": " + std::string(debuggable ? "false" : "true") + "},\n"
      "\"objects\": [{\"name\": \"obj_dbg\", \"events\": [{\"type\": 3, \"number\": 0, \"code\": 0},"
      " {\"type\": 3, \"number\": 2, \"code\": 1}]}],\n"
      "\"variableCounts\": {\"global\": 0, \"instance\": 0, \"third\": 1},\n"
      "\"rooms\": [{\"name\": \"rm_dbg\", \"width\": 32, \"height\": 32, \"speed\": 30,"
      " \"instances\": [{\"x\": 4, \"y\": 4, \"object\": 0, \"id\": 100001}]}],\n" +
          WithDebugInformation(bytecode::ManifestFragment(step, "ksl_Object_obj_dbg_Step_0", 0, 0, 0)) + "}");
  kvd::DataFile d;
  std::string error;
  EXPECT_TRUE(kvd::LoadManifest((folder.dir / "game.json").string(), &d, &error)) << error;
  EXPECT_TRUE(kvd::WriteFile(folder.Data(), kvd::Build(d)));
  EXPECT_TRUE(kvd::WriteDebugFile(d, folder.Data(), &error)) << error;
  return folder.Data();
}

// The code addresses of the object's step events (Step, End Step), from the game information.
struct StepCodes {
  uint64_t step = 0;
  uint64_t endStep = 0;
};
StepCodes StepEventAddresses(Reply& info) {
  info.at = 12 + 12;
  EXPECT_EQ(info.U32(), 0x434F4445u);
  for (uint32_t n = info.U32(), i = 0; i < n; ++i) {
    info.U32();
    info.Text();
  }
  EXPECT_EQ(info.U32(), 0x4F424A5Fu);
  StepCodes codes;
  for (uint32_t objects = info.U32(), o = 0; o < objects; ++o) {
    for (int f = 0; f < 6; ++f) info.U32();
    info.Text();
    for (uint32_t type = 0; type < 15; ++type) {
      for (uint32_t events = info.U32(), e = 0; e < events; ++e) {
        const uint32_t number = info.U32();
        info.U32();
        const uint64_t at = info.U64();
        info.Text();
        if (type == 3) (number == 0 ? codes.step : codes.endStep) = at;
      }
    }
  }
  return codes;
}

// Polls the status until it says paused (bounded).
bool WaitUntilPaused(debug_client::Client& client) {
  for (int i = 0; i < 2000; ++i) {
    Packet poll(1);
    Reply status;
    if (!client.Send(poll.U32(2).U32(0)) || !client.Receive(&status)) return false;
    status.at = 12;
    if (status.U32() == 1) return true;
    client.Quiet(5);
  }
  return false;
}

// Where the game stands, from the update: the code's address and the offset in it.
struct Stop {
  uint64_t code = 0;
  uint32_t offset = ~0u;
  bool operator==(const Stop&) const = default;
};
std::ostream& operator<<(std::ostream& out, const Stop& s) {
  return out << "code 0x" << std::hex << s.code << std::dec << " offset " << s.offset;
}
Stop StoppedAt(debug_client::Client& client) {
  Packet update(11);
  Reply where;
  if (!client.Send(update.U32(0)) || !client.Receive(&where)) return {};
  where.at = 12;
  EXPECT_EQ(where.U32(), 1u) << "paused";
  where.U32();
  where.U64();
  Stop stop;
  stop.code = where.U64();
  stop.offset = where.U32();
  return stop;
}

// A watch of assembled code: its variables bound by name, no functions or texts.
void AddWatch(Packet* p, uint32_t tag, const char* code) {
  bytecode::Module watch = bytecode::Assemble(code);
  ASSERT_TRUE(watch.ok()) << watch.error;
  p->U32(tag).U32(1).Raw({0}).U32(uint32_t(watch.words.size() * 4));  // name ""
  for (uint32_t w : watch.words) p->U32(w);
  p->U32(uint32_t(watch.variables.size()));
  for (const bytecode::NamedRefs& v : watch.variables) {
    p->U32(uint32_t(v.name.size() + 1)).Raw(std::vector<uint8_t>(v.name.begin(), v.name.end())).Raw({0});
    p->U32(uint32_t(v.words.size()));
    for (uint32_t word : v.words) p->U32(0).U32(word * 4);
  }
  p->U32(0).U32(0).U32(0);
}

// A watch's value as a number; a text (a failed evaluation) fails the test.
double WatchNumber(Reply& value) {
  const uint32_t kind = value.U32();
  if (kind == 1) {
    ADD_FAILURE() << value.Text();
    return -1;
  }
  EXPECT_TRUE(kind == 0 || kind == 7) << std::hex << kind;
  return kind == 7 ? double(int32_t(value.U32())) : value.F64();
}

pid_t Start(const kvrun_child::RunFolder& folder, const std::string& data, const std::vector<std::string>& extra) {
  std::vector<std::string> args = {"-game", data, "-output", folder.Log(), "-debugoutput", folder.Log()};
  args.insert(args.end(), extra.begin(), extra.end());
  const pid_t child = fork();
  if (child == 0) kvrun_child::Run(args, folder.Home());
  return child;
}

int Finish(pid_t child) {
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(DebuggerRun, AToolStopsTheGameAtABreakpointAndResumesIt) {
  kvrun_child::RunFolder folder("kv_debugger_run");
  const std::string data = Pack(folder);
  const int port = FreePort();
  const pid_t child = Start(folder, data, {"-debugserver", std::to_string(port), "-testframes", "120"});
  {
    debug_client::Client client(nullptr, 30.0);
    ASSERT_TRUE(client.Connect(port));
    ASSERT_TRUE(client.Handshake());
    Reply status;
    Packet paced(1);
    ASSERT_TRUE(client.Send(paced.U32(1).U32(0)));  // flags 0: frames paced again
    ASSERT_TRUE(client.Receive(&status));
    Packet ask(2);
    ASSERT_TRUE(client.Send(ask));
    Reply info;
    ASSERT_TRUE(client.Receive(&info));
    const StepCodes codes = StepEventAddresses(info);
    ASSERT_NE(codes.step, 0u);
    ASSERT_NE(codes.endStep, 0u);
    const uint64_t address = codes.step;
    Packet set(9);
    const uint64_t third = address + kLine2;  // after the local k is set
    ASSERT_TRUE(client.Send(set.U32(1).U64(third).U32(1).U32(0)));
    Packet resume(4);
    ASSERT_TRUE(client.Send(resume));
    // The next step event stops at the breakpoint: the status says paused, the update names it.
    ASSERT_TRUE(WaitUntilPaused(client));
    EXPECT_EQ(StoppedAt(client), (Stop{address, kLine2})) << "at the step event's third instruction";
    // Watches are evaluated while the game stands at the breakpoint: a constant, the stopped
    // invocation's local k, and the global i as the last step event left it.
    // Watches whose code takes entries it never pushed are refused by the bytecode check and
    // answered as failed evaluations; the game goes on.
    Packet evaluate(10);
    evaluate.U32(5);
    AddWatch(&evaluate, 42, "push.i.e 3\nconv.i.v\n");
    AddWatch(&evaluate, 43, "push.v local.k\n");
    AddWatch(&evaluate, 44, "push.v global.i\n");
    AddWatch(&evaluate, 45, "add.s.s\n");
    AddWatch(&evaluate, 46, "conv.i.v\n");
    ASSERT_TRUE(client.Send(evaluate));
    Reply value;
    ASSERT_TRUE(client.Receive(&value));
    value.at = 12;
    EXPECT_EQ(value.U32(), 5u);
    for (double expected : {3.0, 7.0, 100001.0}) {
      value.U32();  // the tag
      EXPECT_EQ(WatchNumber(value), expected);
    }
    for (uint32_t tag : {45u, 46u}) {
      EXPECT_EQ(value.U32(), tag);
      EXPECT_EQ(value.U32(), 1u) << "a text";
      EXPECT_EQ(value.Text(), "Unable to evaluate");
    }
    // The debug side file comes back whole after the 8-byte header.
    Packet side(21);
    ASSERT_TRUE(client.Send(side));
    Reply file;
    ASSERT_TRUE(client.Receive(&file));
    const std::string expected = kvrun_child::ReadText(fs::path(data).replace_extension(".kvdebug").string());
    ASSERT_GT(expected.size(), 8u);
    EXPECT_EQ(file.Length(), 8 + expected.size());
    EXPECT_EQ(std::string(file.bytes.begin() + 8, file.bytes.end()), expected);
    // Step into ends at the next line; step over runs the loop's line out and stops in the end
    // step's code; step out leaves that code for the next frame's step event.
    const struct {
      uint32_t mode;
      Stop expected;
    } steps[] = {{0, {address, kLine3}}, {1, {codes.endStep, 0}}, {2, {address, 0}}};
    for (const auto& step : steps) {
      Packet p(6);
      ASSERT_TRUE(client.Send(p.U32(step.mode)));
      ASSERT_TRUE(WaitUntilPaused(client)) << step.mode;
      EXPECT_EQ(StoppedAt(client), step.expected) << "mode " << step.mode;
    }
    Packet clear(9);
    ASSERT_TRUE(client.Send(clear.U32(1).U64(third).U32(0).U32(0)));
    Packet go(4);
    ASSERT_TRUE(client.Send(go));
    client.Quiet(100);
  }
  EXPECT_EQ(Finish(child), 0);
  const std::string log = kvrun_child::ReadText(folder.Log());
  EXPECT_NE(log.find("Debugger connected"), std::string::npos) << log;
  EXPECT_NE(log.find("Debugger disconnected"), std::string::npos) << log;
  EXPECT_NE(log.find("Watch not evaluated: its code does not pass the bytecode checks"), std::string::npos) << log;
  if (!HasFailure()) fs::remove_all(folder.dir);
}

// Nothing listens without the option, nor with it on a data file that does not allow debugging.
TEST(DebuggerRun, WithoutTheOptionThePortRefusesConnections) {
  for (bool debuggable : {true, false}) {
  kvrun_child::RunFolder folder("kv_debugger_off");
  const std::string data = Pack(folder, debuggable);
  const int port = FreePort();
  const pid_t child = Start(folder, data, debuggable ? std::vector<std::string>{"-testframes", "60"}
                                                     : std::vector<std::string>{"-testframes", "60", "-debugserver", std::to_string(port)});
  bool connected = false;
  int status = 0;
  while (waitpid(child, &status, WNOHANG) == 0) {
    debug_client::Client client(nullptr, 0.01);
    connected = connected || client.Connect(port);
  }
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_FALSE(connected) << debuggable;
  if (!debuggable) {
    EXPECT_NE(kvrun_child::ReadText(folder.Log()).find("this data file does not allow debugging"), std::string::npos);
  }
  if (!HasFailure()) fs::remove_all(folder.dir);
  }
}

}  // namespace
