// The profile dump file as a whole text: the header lines, the rows merged by key and sorted by
// total time with the names of sections, code entries and built-ins ("<?>" for what has none),
// and when periodic dumps are written.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <unistd.h>

#include "runtime/Files/Code/CodeFunction.h"
#include "runtime/Files/Code/CompiledCodeEntry.h"
#include "runtime/Files/Debug/Profiler.h"
#include "runtime/Files/Function/OsFacts.h"
#include "runtime/Files/Runner/DataFileSeams.h"
#include "tests/runtime/Files/Debug/ProfilerTestClock.h"

namespace fs = std::filesystem;

namespace {

using profiler_test::g_Clock;

// A file that is missing or will not open gives an empty string rather than an error, so a text
// comparison or search on it fails the test cleanly.
std::string ReadText(const fs::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Gives each test an empty folder of its own and a fixed data-file name and system type, both of
// which appear in the dump's first line. The globals it changes are put back in TearDown.
class ProfilerDumpTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes running side by side out of each other's folder; one
    // left behind under the same id is removed first.
    dir_ = fs::temp_directory_path() / ("kv_profiler_dump_" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    file_ = (dir_ / "profile.txt").string();
    savedDataFile_ = DataFileName;
    // The global is a pointer to writable characters, so it points at the fixture's own array. It
    // must be restored before the fixture is destroyed, or it would dangle.
    DataFileName = dataFile_;
    g_OsFacts.type = 6;
  }
  void TearDown() override {
    profiler_test::End();
    DataFileName = savedDataFile_;
    g_OsFacts = OsFacts{};
    fs::remove_all(dir_);
  }
  // Moves the test clock by hand around one marker, which then lasts exactly to - from
  // microseconds.
  static void Mark(int32_t category, int32_t id, int64_t from, int64_t to) {
    g_Clock.now = from;
    Profiler::BeginMarker(category, id);
    g_Clock.now = to;
    Profiler::EndMarker();
  }
  // A frame without step or markers: it adds to the frame count and frame time but to no row of
  // the table.
  static void EmptyFrame(int64_t from, int64_t to) {
    g_Clock.now = from;
    Profiler::StartFrame();
    g_Clock.now = to;
    Profiler::EndFrame();
  }

  fs::path dir_;
  std::string file_;
  char dataFile_[16] = "/data/game.kvd";
  char* savedDataFile_ = nullptr;
};

TEST_F(ProfilerDumpTest, TheTableMergesKeysAcrossParentsAndNamesEveryRow) {
  Function_Register("profiler_dump_builtin", nullptr, 0);
  // The newest registered function has the highest index, so this is the one added just above.
  const int32_t builtin = Function_BuiltinCount() - 1;
  CCode code(7, 0);
  code.name = "obj_probe_Step_0";
  profiler_test::Begin(true, true, file_.c_str(), 0);

  // Times are inclusive. The step runs from 1000 to 1100, 100 microseconds: over two frames 0.050
  // ms per frame, 0.100 per call, 0.500 calls. Entry 7 ran 20 under the inner section and 15 under
  // the step; merged, 35 microseconds in 2 calls give 0.0175 ms, printed as 0.018.
  g_Clock.now = 1000;
  Profiler::StartFrame();
  Profiler::BeginStep();
  Profiler::BeginMarker(6, 4);
  Mark(1, 7, 1010, 1030);
  g_Clock.now = 1050;
  Profiler::EndMarker();
  Mark(1, 7, 1060, 1075);  // the same code entry under the step itself
  Mark(0, builtin, 1080, 1090);
  Mark(1, 99, 1090, 1094);  // a code index no entry has
  Mark(6, 30, 1094, 1096);  // a section id outside the table
  g_Clock.now = 1100;
  Profiler::EndStep();
  g_Clock.now = 11000;
  Profiler::EndFrame();
  // With the first frame's 10 ms this makes 15 ms over two frames, an average of 7.50. It has no
  // step, yet halves the average step time to 0.05.
  EmptyFrame(20000, 25000);
  Profiler::DumpAtExit();

  EXPECT_EQ(ReadText(file_),
            "/data/game.kvd (Linux)\n"
            "\n"
            "Frame Count:                   2\n"
            "Frame total ms:                15\n"
            "Average frame time(ms):        7.50\n"
            "Average step time(ms):         0.05\n"
            "\n"
            "CALL                                               MS/FRAME     MS/CALL      CALLS/FRAME\n"
            "[ReZStep]                                          0.050        0.100        0.500\n"
            "[HandleStep]                                       0.025        0.050        0.500\n"
            "obj_probe_Step_0                                   0.018        0.018        1.000\n"
            "profiler_dump_builtin                              0.005        0.010        0.500\n"
            "<?>                                                0.002        0.004        0.500\n"
            "<?>                                                0.001        0.002        0.500\n");
  // Empties the function table again so the built-in registered here does not reach later tests.
  Function_FreeAll();
}

TEST_F(ProfilerDumpTest, ADumpBeforeAnyFrameCountsNone) {
  profiler_test::Begin(true, true, file_.c_str(), 0);
  Profiler::Dump();
  const std::string text = ReadText(file_);
  // Compares only up to the frame count; of the rest, just the column heading is checked, which is
  // written even with no rows.
  EXPECT_EQ(text.substr(0, text.find("Frame total")),
            "/data/game.kvd (Linux)\n\nFrame Count:                   0\n");
  EXPECT_NE(text.find("CALL "), std::string::npos);
}

// The interval is in seconds and must be exceeded. The first frame ends at 2000, so an end at
// 1002000 is exactly 1000000 later and writes nothing, while 1002001 does.
TEST_F(ProfilerDumpTest, PeriodicDumpsComeAtTheFirstFrameEndPastTheInterval) {
  profiler_test::Begin(true, true, file_.c_str(), 1);
  EmptyFrame(1000, 2000);  // the interval counts from here
  EmptyFrame(500000, 1002000);  // exactly one second later: not yet
  EXPECT_FALSE(fs::exists(file_));
  EmptyFrame(1002000, 1002001);
  ASSERT_TRUE(fs::exists(file_));
  EXPECT_NE(ReadText(file_).find("Frame Count:                   3\n"), std::string::npos);
  // Removed so that the next existence check can only see a new dump.
  fs::remove(file_);
  EmptyFrame(1100000, 2002001);  // a second after the last dump: not yet
  EXPECT_FALSE(fs::exists(file_));
  EmptyFrame(2002002, 2002003);
  // The count goes on from the earlier dump, 3 frames then 5: writing a dump does not restart the
  // collection.
  EXPECT_NE(ReadText(file_).find("Frame Count:                   5\n"), std::string::npos);
}

TEST_F(ProfilerDumpTest, WithIntervalZeroTheFileIsWrittenOnlyAtExit) {
  profiler_test::Begin(true, true, file_.c_str(), 0);
  // Ten frames, starting at 1000, 1001000 and so on to 9001000, cover nine seconds without a dump.
  for (int64_t t = 1000; t < 10000000; t += 1000000) EmptyFrame(t, t + 10);
  EXPECT_FALSE(fs::exists(file_));
  Profiler::DumpAtExit();
  EXPECT_NE(ReadText(file_).find("Frame Count:                   10\n"), std::string::npos);
}

TEST_F(ProfilerDumpTest, AFileThatWillNotOpenIsNoDumpAndNoCrash) {
  const std::string blocked = (dir_ / "plain" / "profile.txt").string();
  // The temporary stream closes at the end of the statement, so the plain file is on disk before
  // the profiler gets a path beneath it, a path that cannot be opened.
  std::ofstream(dir_ / "plain") << "a file where a folder would be";
  profiler_test::Begin(true, true, blocked.c_str(), 0);
  EmptyFrame(1000, 2000);
  Profiler::DumpAtExit();
  EXPECT_TRUE(fs::is_regular_file(dir_ / "plain"));
}

}  // namespace
