// A whole run of the OS services: under a French locale and with a stand-in "xdg-open" first on
// PATH, a test object asks the language, the platform and the adapter, round-trips a text
// through base64, adds a high score and opens a URL, then ends the game. The results file, the
// save area's "hiscore.dat" and the opener's argument file show each answer.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "runtime/Files/Code/KSL.h"
#include "runtime/Files/Object/Event.h"
#include "runtime/Files/Object/ObjectTestSupport.h"
#include "runtime/Win32/ProgramEntry.h"
#include "tests/support/KvrunChild.h"
#include "tests/support/TestFolder.h"
#include "tools/kvdpack/KvdData.h"

namespace fs = std::filesystem;

// Packs a one-room game whose single object does all its work in its Create event, runs it in a
// child process and checks the files it leaves. The child's environment is prepared first, because
// the answers under test come from it. The event writes seven result lines in a fixed order, and
// the parent reads them back by index, so a question added or moved there needs the same change in
// the checks. The opener is a separate process, so its file is waited for apart from the others.
KV_VARIABLE(os_type);
KV_FUNCTION(os_get_language);
KV_FUNCTION(os_get_info);
KV_FUNCTION(ds_map_find_value);
KV_FUNCTION(ds_map_destroy);
KV_FUNCTION(base64_encode);
KV_FUNCTION(base64_decode);
KV_FUNCTION(highscore_add);
KV_FUNCTION(url_open);
KV_FUNCTION(game_end);
KV_FUNCTION(file_text_open_write);
KV_FUNCTION(file_text_write_string);
KV_FUNCTION(file_text_writeln);
KV_FUNCTION(file_text_close);
KV_FUNCTION(string);
KV_FUNCTION(string_length);

KV_OBJECT_EVENT(obj_os_asker, Create, 0) {
  ksl::Value file = ksl.Call(f_file_text_open_write, "results.txt");
  // Each value goes through string() first, so numbers and texts alike end up as one line of text.
  auto line = [&](const ksl::Value& v) {
    ksl.Call(f_file_text_write_string, file, ksl.Call(f_string, v));
    ksl.Call(f_file_text_writeln, file);
  };
  line(ksl.Call(f_os_get_language));
  line(ksl::BuiltInVariable(v_os_type));
  ksl::Value info = ksl.Call(f_os_get_info);
  line(ksl.Call(f_ds_map_find_value, info, "video_adapter_description"));
  // The udid differs from machine to machine, so its length is recorded instead of its text.
  line(ksl.Call(f_string_length, ksl.Call(f_ds_map_find_value, info, "udid")));
  ksl.Call(f_ds_map_destroy, info);
  // The e-acute is two bytes in UTF-8, so the text is 6 bytes long and encodes to 8 characters
  // without padding.
  ksl::Value encoded = ksl.Call(f_base64_encode, "h\xC3\xA9llo");
  line(encoded);
  line(ksl.Call(f_base64_decode, encoded));
  ksl.Call(f_highscore_add, "tester", 500);
  // The space and the double quote would split or end an argument if a shell parsed the command
  // line.
  line(ksl.Call(f_url_open, "https://example.org/a b\"c"));
  ksl.Call(f_file_text_close, file);
  ksl.Call(f_game_end);
}

namespace {

// A file that can't be opened gives an empty list, which then fails the caller's comparison.
std::vector<std::string> Lines(const fs::path& path) {
  std::ifstream in(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

// Runs in the death test's child, so the changed environment never reaches the test process.
[[noreturn]] void RunFrench(const fs::path& dir, const std::string& game) {
  setenv("LANG", "fr_FR.UTF-8", 1);
  // LC_ALL and LC_MESSAGES take precedence over LANG, so a value left in either could hide the
  // French setting.
  unsetenv("LC_ALL");
  unsetenv("LC_MESSAGES");
  unsetenv("DISPLAY");  // no dialog may open
  unsetenv("WAYLAND_DISPLAY");
  // The old PATH stays behind the new folder because the opener script still needs mv. The null
  // check matters, as a string can't be built from a null pointer.
  const std::string path = (dir / "bin").string() + ":" + (getenv("PATH") ? getenv("PATH") : "");
  setenv("PATH", path.c_str(), 1);
  setenv("KV_ARGS_FILE", (dir / "args.txt").c_str(), 1);
  kvrun_child::Run({"-game", game, "-testframes", "3", "-output", (dir / "run.log").string(),
                    "-debugoutput", (dir / "run.log").string()},
                   (dir / "home").string());
}

}  // namespace

TEST(OsServicesRunTest, AGameAsksTheOsKeepsAHighScoreAndOpensAUrl) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  if (g_CompiledGame == nullptr) CompiledGame_Create();
  const fs::path dir = test_folder::Path("kv_os_services_run");
  // A leftover args.txt from a failed run, whose folder is kept, would end the wait below at once
  // with old content.
  fs::remove_all(dir);
  fs::create_directories(dir / "bin");
  // The stand-in opener: its argument count, then each argument on a line of its own.
  const fs::path opener = dir / "bin" / "xdg-open";
  // The script writes to a ".part" file and renames it, so the parent never finds args.txt half
  // written.
  kvrun_child::WriteText(opener,
                         "#!/bin/sh\n"
                         "{ echo \"$#\"; for a in \"$@\"; do echo \"$a\"; done; } > \"$KV_ARGS_FILE.part\"\n"
                         "mv \"$KV_ARGS_FILE.part\" \"$KV_ARGS_FILE\"\n");
  chmod(opener.c_str(), 0755);

  kvd::DataFile d;
  d.header.gameName = "osrun";
  d.header.roomOrder = {0};
  d.header.lastInstanceId = 100001;
  // The event name must match the one KV_OBJECT_EVENT forms above from object, event and number.
  d.objects = std::vector<std::optional<kvd::Object>>{object_test::MakeObject(
      "obj_os_asker", -1,
      {object_test::MakeEvent(EVENT_CREATE, 0, "ksl_Object_obj_os_asker_Create_0")})};
  kvd::Room room;
  room.name = "rm_os";
  room.width = 64;
  room.height = 64;
  kvd::RoomInstance asker;
  asker.id = 100001;
  asker.object = 0;
  room.instances = {asker};
  d.rooms = std::vector<std::optional<kvd::Room>>{room};
  const std::string game = (dir / "data.kvd").string();
  ASSERT_TRUE(kvd::WriteFile(game, kvd::Build(d)));

  // The threadsafe style starts the test program again, so the child repeats the setup above
  // before it runs the game.
  EXPECT_EXIT(RunFrench(dir, game), ::testing::ExitedWithCode(0), "");
  const std::string log = kvrun_child::ReadText(dir / "run.log");
  const std::vector<std::string> results = Lines(dir / "home" / "osrun" / "results.txt");
  // Stops here on any other count, since the checks below index up to results[6].
  ASSERT_EQ(results.size(), 7u) << log;
  EXPECT_EQ(results[0], "fr");
  EXPECT_EQ(results[1], "6");
  // Passes only where the adapter is Mesa's software renderer, llvmpipe.
  EXPECT_NE(results[2].find("llvmpipe"), std::string::npos) << results[2];
  EXPECT_EQ(results[3], "40") << "the machine id's digest";
  EXPECT_EQ(results[4], "aMOpbGxv");
  EXPECT_EQ(results[5], "h\xC3\xA9llo");
  EXPECT_EQ(results[6], "0") << "the opener started";

  const std::string scores = kvrun_child::ReadText(dir / "home" / "osrun" / "hiscore.dat");
  EXPECT_EQ(scores.substr(0, 4), "HISC");
  EXPECT_NE(scores.find("tester"), std::string::npos);

  // The opener runs beside the game; wait (bounded) for the file it leaves.
  for (int i = 0; i < 500 && !fs::exists(dir / "args.txt"); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  // The wait lasts at most 500 x 10 ms, about 5 seconds. The quote arrives as %22 while the space
  // stays as it is.
  EXPECT_EQ(Lines(dir / "args.txt"), (std::vector<std::string>{"1", "https://example.org/a b%22c"}))
      << "exactly one argument, no shell between";
  if (!HasFailure()) fs::remove_all(dir);
}
