// Whole runs with an extension: kvdpack writes a data file declaring the test library; the
// library's initialise entry gets the runner interface, its init function writes a file with an
// extension option's value when the run starts, a compiled event calls extension functions and
// writes their results, and the final function writes a file when the run ends.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "runtime/Files/Code/CodeFunction.h"
#include "runtime/Files/Code/CodeMain.h"
#include "runtime/Files/Code/CompiledCode.h"
#include "runtime/Files/Code/KSL.h"
#include "runtime/Files/Object/Event.h"
#include "tests/support/FileBytes.h"
#include "tests/support/KvrunChild.h"
#include "tests/support/KvrunData.h"
#include "tests/support/TestFolder.h"
#include "tests/support/TestPaths.h"
#include "tools/kvdpack/KvdData.h"

namespace fs = std::filesystem;

// The event and the script below pass these four to ksl.Call under their f_ names.
KV_FUNCTION(file_text_open_write);
KV_FUNCTION(file_text_write_string);
KV_FUNCTION(file_text_close);
KV_FUNCTION(string);

namespace {

// Calls the extension function of that name as compiled code does: by its function id.
::ksl::Value CallExtension(::ksl::Context& ksl, const char* name, std::vector<::ksl::Value> args) {
  // Stays below FUNCTION_ID_EXTENSION_BASE unless the lookup sets it.
  int32_t id = -1;
  ::ksl::Value result;
  // A name that is unknown, or that belongs to a function outside the extension range, returns the
  // default value without a call. The event then writes other text and the comparison of
  // ext_call.txt fails.
  if (!Function_FindByName(name, &id) || id < FUNCTION_ID_EXTENSION_BASE) return result;
  // The call takes an array of pointers, and these point into args. args is this function's own
  // copy and is not changed after the loop, so they hold until the call returns.
  std::vector<RValue*> pointers;
  for (::ksl::Value& a : args) pointers.push_back(a.Raw());
  // The result arrives through result.Raw(); self and other are those of the calling event.
  KVC_CallExtension(ksl.self.Object(), ksl.other.Object(), result.Raw(), int32_t(pointers.size()),
                    id, pointers.data());
  return result;
}

}  // namespace

KV_OBJECT_EVENT(obj_extension_run, Create, 0) {
  ::ksl::Value mixed = CallExtension(ksl, "ext_mix", {"abc", 4, "de", 7});
  ::ksl::Value joined = CallExtension(ksl, "ext_concat", {"ab", "cd"});
  ::ksl::Value file = ksl.Call(f_file_text_open_write, "ext_call.txt");
  // ext_mix gives a number, so it goes through string() before it is written as text; ext_concat
  // already returns a string.
  ksl.Call(f_file_text_write_string, file, ksl.Call(f_string, mixed));
  ksl.Call(f_file_text_write_string, file, " ");
  ksl.Call(f_file_text_write_string, file, joined);
  ksl.Call(f_file_text_close, file);
}

// The final function of a file of compiled scripts: a script of that name runs in its place.
KV_SCRIPT(ext_scripts_end) {
  ::ksl::Value file = ksl.Call(f_file_text_open_write, "script_end.txt");
  ksl.Call(f_file_text_write_string, file, "script end");
  ksl.Call(f_file_text_close, file);
  return ::ksl::Value();
}

namespace {

using kvrun_child::WriteText;

// The init and final entries name functions of the list by their "name", and "external" gives the
// library's symbol, so "ext_start" leads to kv_run_start. The game name "extrun" is also the
// folder in which the tests look for saved files. The room order refers to room 0, which the
// manifest does not define, so each test has to add a room before building.
constexpr const char* kManifest = R"({
  "header": {"gameName": "extrun", "windowWidth": 32, "windowHeight": 32, "roomOrder": [0]},
  "extensions": [{"name": "TestExt", "tag": "tests",
    "files": [{"name": "libkv_extension_test.so", "init": "ext_start", "final": "ext_end",
      "functions": [
        {"name": "ext_mix", "external": "kv_mix", "id": 0, "args": ["string", "number", "string", "number"]},
        {"name": "ext_concat", "external": "kv_concat", "id": 1, "args": ["string", "string"], "returns": "string"},
        {"name": "ext_start", "external": "kv_run_start", "id": 2},
        {"name": "ext_end", "external": "kv_run_end", "id": 3}]}],
    "options": [{"name": "greeting", "type": "string", "value": "hello there"},
                {"name": "rate", "type": "number", "value": 0.25}]}]})";

std::string ReadAll(const fs::path& path) {
  return test_files::ReadFile(path);
}

// Empties the folder first, since a failed test leaves its own behind and old output files could
// satisfy the checks of a later run.
fs::path FreshFolder(const char* name) {
  const fs::path dir = test_folder::Path(name);
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

TEST(ExtensionRunTest, ACompiledEventCallsExtensionFunctionsBetweenInitAndFinal) {
  // In this style the death test's child starts the test program anew and runs this test from the
  // top, so everything before EXPECT_EXIT is executed in the child as well as in the parent.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const fs::path dir = FreshFolder("kv_extension_run_");
  WriteText(dir / "game.json", kManifest);
  kvd::DataFile d;
  std::string error;
  ASSERT_TRUE(kvd::LoadManifest((dir / "game.json").string(), &d, &error)) << error;
  // The code name has to match the event compiled in above by KV_OBJECT_EVENT: object
  // obj_extension_run, event Create, number 0.
  kvrun_child::PlaceObjectInRoom(&d, "obj_extension_run", EVENT_CREATE, 0,
                                 "ksl_Object_obj_extension_run_Create_0", "rm_extension_run", 32,
                                 32);
  // A second file in the same package, with a final function but no function list, so its end can
  // only come from the compiled script of that name.
  kvd::ExtensionFile scripts;
  scripts.name = "scripts.ksl";
  scripts.finalFunction = "ext_scripts_end";
  (*d.extensions)[0]->files.push_back(scripts);
  // Ties the script's name to the index of the function compiled into this program, so the data
  // file and the program must agree on "ksl_Script_ext_scripts_end".
  d.scripts = std::vector<kvd::Script>{
      {"ksl_Script_ext_scripts_end", CompiledGame_FindCodeIndex("ksl_Script_ext_scripts_end")}};
  const std::string data = (dir / "data.kvd").string();
  ASSERT_TRUE(kvd::WriteFile(data, kvd::Build(d)));
  const std::string log = (dir / "run.log").string();
  // The run ends by itself after three frames and must exit with code 0; the empty pattern accepts
  // whatever the child prints to stderr. The files are read only after this, when the child has
  // ended and both final functions have had their turn.
  EXPECT_EXIT(
      kvrun_child::Run({"-game", data, "-testframes", "3", "-output", log, "-debugoutput", log},
                       (dir / "home").string()),
      ::testing::ExitedWithCode(0), "");
  const fs::path saves = dir / "home" / "extrun";
  const std::string logText = ReadAll(log);
  // 0.25 is a power of two and therefore exact as a float, so the text carries no rounding.
  EXPECT_EQ(ReadAll(saves / "ext_start.txt"), "start hello there 0.25") << logText;
  // The digits 3, 4, 2, 7 match the lengths of "abc" and "de" interleaved with the numbers 4 and
  // 7, in the order the arguments were passed.
  EXPECT_EQ(ReadAll(saves / "ext_call.txt"), "3427 ab+cd") << logText;
  EXPECT_EQ(ReadAll(saves / "ext_end.txt"), "end") << logText;
  EXPECT_EQ(ReadAll(saves / "script_end.txt"), "script end") << logText;
  // After a failure the folder stays, with the log and the data file, for a look at what happened.
  if (!HasFailure()) fs::remove_all(dir);
}

// The shipped program, copied into a folder of its own beside the library and the data file.
TEST(ExtensionRunTest, KvrunLoadsTheLibraryBesideItAndRunsItsInitAndFinalFunctions) {
  const fs::path dir = FreshFolder("kv_extension_kvrun_");
  fs::copy_file(test_paths::KvrunProgram(), dir / "kvrun");
  fs::copy_file(test_paths::ExtensionTestLibrary(), dir / "libkv_extension_test.so");
  WriteText(dir / "game.json", kManifest);
  kvd::DataFile d;
  std::string error;
  ASSERT_TRUE(kvd::LoadManifest((dir / "game.json").string(), &d, &error)) << error;
  // One default room is enough to satisfy the manifest's room order. No object is placed, so this
  // run checks the init and final functions but no calls from an event.
  d.rooms = std::vector<std::optional<kvd::Room>>{kvd::Room{}};
  d.rooms->front()->name = "rm_empty";
  ASSERT_TRUE(kvd::WriteFile((dir / "data.kvd").string(), kvd::Build(d)));

  const std::string program = (dir / "kvrun").string();
  const std::string data = (dir / "data.kvd").string();
  const std::string log = (dir / "run.log").string();
  std::vector<std::string> args = {program, "-game", data, "-testframes", "3", "-output", log};
  // The pointers refer to the strings in args, so args must be complete before this loop and stay
  // unchanged until the spawn. The list ends with a null pointer, as posix_spawn requires.
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  // The test's own environment (sanitizer settings among it), saves in the test's folder.
  std::vector<std::string> environment = {"XDG_DATA_HOME=" + (dir / "home").string(),
                                          "SDL_AUDIODRIVER=dummy"};
  // Inherited entries for the two variables set above are left out, so that each occurs once and
  // the test's value is the one that counts. rfind with position 0 tests for a prefix:
  // "XDG_DATA_HOME=/x" is dropped, "HOME=/x" is kept.
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string entry = *e;
    if (entry.rfind("XDG_DATA_HOME=", 0) != 0 && entry.rfind("SDL_AUDIODRIVER=", 0) != 0) {
      environment.push_back(entry);
    }
  }
  std::vector<char*> envp;
  for (std::string& e : environment) envp.push_back(e.data());
  envp.push_back(nullptr);
  pid_t child = 0;
  // posix_spawn returns an error number rather than setting errno, so 0 is success. It takes the
  // path as given, without a search through PATH, and the child therefore runs the copy in this
  // folder.
  ASSERT_EQ(posix_spawn(&child, program.c_str(), nullptr, nullptr, argv.data(), envp.data()), 0);
  int status = 0;
  // Waits for the child to end, so the log and the saved files are complete when they are read.
  ASSERT_EQ(waitpid(child, &status, 0), child);
  const std::string logText = ReadAll(log);
  // The exit code has meaning only after a normal exit; a child killed by a signal stops the test
  // here, with its log.
  ASSERT_TRUE(WIFEXITED(status)) << logText;
  EXPECT_EQ(WEXITSTATUS(status), 0) << logText;
  const fs::path saves = dir / "home" / "extrun";
  EXPECT_EQ(ReadAll(saves / "ext_start.txt"), "start hello there 0.25") << logText;
  EXPECT_EQ(ReadAll(saves / "ext_end.txt"), "end") << logText;
  if (!HasFailure()) fs::remove_all(dir);
}

}  // namespace
