// The operating system's answers: locale names split into language and region, kernel release
// texts, and the machine-id file.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include "host/HostEnv.h"
#include "host/os/HostOs.h"

namespace fs = std::filesystem;

// Parsers are checked against fixed texts, while the locale variables, the machine-id reader and
// the program start are checked against the real environment and file system. Tests that change
// such state put it back: variables are restored or unset, and files live in a temporary directory
// that is removed at the end. Its name carries the process id, so runs side by side do not share
// one.
TEST(HostOsTest, LocaleNamesGiveTheirLanguageAndRegion) {
  // Anything from a dot or an at sign on is dropped, and a missing part reads "--".
  // "en_GB.UTF-8@euro" gives "en" and "GB", while "C", "POSIX", an empty name and null give "--"
  // twice.
  const struct {
    const char* locale;
    const char* language;
    const char* region;
  } kCases[] = {
      {"fr_FR.UTF-8", "fr", "FR"},   {"de_AT", "de", "AT"},     {"en_GB.UTF-8@euro", "en", "GB"},
      {"pt", "pt", "--"},            {"ja.UTF-8", "ja", "--"},  {"C", "--", "--"},
      {"POSIX", "--", "--"},         {"C.UTF-8", "--", "--"},   {"", "--", "--"},
      {nullptr, "--", "--"},         {"sr_RS@latin", "sr", "RS"},
  };
  for (const auto& c : kCases) {
    char language[16], region[16];
    host::SplitLocale(c.locale, language, sizeof language, region, sizeof region);
    EXPECT_STREQ(language, c.language) << (c.locale ? c.locale : "(null)");
    EXPECT_STREQ(region, c.region) << (c.locale ? c.locale : "(null)");
  }
  // Room for two characters and the terminator, so "gsw" has to lose its last letter.
  char tiny[3], region[3];
  host::SplitLocale("gsw_CH", tiny, sizeof tiny, region, sizeof region);
  EXPECT_STREQ(tiny, "gs") << "cut to the buffer, always terminated";
}

TEST(HostOsTest, TheLocaleVariablesAreReadInTheirOrder) {
  const char* saved[3];
  std::string copies[3];
  const char* names[] = {"LC_ALL", "LC_MESSAGES", "LANG"};
  for (int i = 0; i < 3; ++i) {
    saved[i] = getenv(names[i]);
    // The text is copied because setenv below may invalidate what getenv returned. Afterwards the
    // pointer only tells a variable that was unset from one that was set, perhaps to nothing.
    if (saved[i]) copies[i] = saved[i];
  }
  setenv("LC_ALL", "", 1);
  setenv("LC_MESSAGES", "it_IT.UTF-8", 1);
  setenv("LANG", "fr_FR.UTF-8", 1);
  EXPECT_STREQ(host::LocaleName(), "it_IT.UTF-8") << "an empty LC_ALL does not count";
  unsetenv("LC_MESSAGES");
  EXPECT_STREQ(host::LocaleName(), "fr_FR.UTF-8");
  unsetenv("LANG");
  unsetenv("LC_ALL");
  EXPECT_EQ(host::LocaleName(), nullptr);
  for (int i = 0; i < 3; ++i) {
    if (saved[i]) setenv(names[i], copies[i].c_str(), 1); else unsetenv(names[i]);
  }
}

TEST(HostOsTest, KernelReleasesGiveMajorTimes65536PlusMinor) {
  // The patch level and the suffix do not count: 6.1.0-18-amd64 gives 393216 + 1 = 393217.
  EXPECT_EQ(host::ParseKernelRelease("6.1.0-18-amd64"), 6 * 65536 + 1);
  EXPECT_EQ(host::ParseKernelRelease("5.15"), 5 * 65536 + 15);
  // A major number without a minor one is refused, not read as 6.0.
  EXPECT_EQ(host::ParseKernelRelease("6"), -1);
  EXPECT_EQ(host::ParseKernelRelease("six.one"), -1);
  EXPECT_EQ(host::ParseKernelRelease(""), -1);
  EXPECT_EQ(host::ParseKernelRelease(nullptr), -1);
  EXPECT_GT(host::KernelVersion(), 65536) << "the running kernel is at least version 1";
}

TEST(HostOsTest, TheMachineIdIsTheFilesFirstLine) {
  const fs::path dir = fs::temp_directory_path() / ("kv_host_os_" + std::to_string(getpid()));
  fs::create_directories(dir);
  // The unnamed stream is closed at the end of the statement, so the text is on disk before it is
  // read.
  std::ofstream(dir / "id") << "0123456789abcdef\nsecond line\n";
  std::ofstream(dir / "empty");
  char id[64];
  EXPECT_TRUE(host::ReadMachineId((dir / "id").c_str(), id, sizeof id));
  EXPECT_STREQ(id, "0123456789abcdef");
  EXPECT_FALSE(host::ReadMachineId((dir / "empty").c_str(), id, sizeof id));
  EXPECT_FALSE(host::ReadMachineId((dir / "missing").c_str(), id, sizeof id));
  // The buffer held the id from the first call, so a failed read must have emptied it.
  EXPECT_STREQ(id, "");
  fs::remove_all(dir);
}

// A started program sees the user's environment, not the variables the process set for its own
// libraries (the rasteriser's thread count).
TEST(HostOsTest, AStartedProgramGetsTheEnvironmentWithoutTheProcesssOwnSettings) {
  const fs::path dir = fs::temp_directory_path() / ("kv_host_spawn_" + std::to_string(getpid()));
  fs::create_directories(dir);
  const fs::path out = dir / "env";
  // Cleared first, so that a value can only come from SetOwnEnvDefault.
  unsetenv("KV_TEST_SPAWN_OWN");
  setenv("KV_TEST_SPAWN_USERS", "kept", 1);
  host::SetOwnEnvDefault("KV_TEST_SPAWN_OWN", "1");
  const std::string path = out.string();
  // The argument after the script becomes $0, which passes the path without quoting it into the
  // script. Writing to a second name and moving it means that the awaited file is never seen half
  // written.
  const char* argv[] = {"sh", "-c", "env > \"$0.part\" && mv \"$0.part\" \"$0\"", path.c_str(), nullptr};
  ASSERT_TRUE(host::SpawnDetached(argv));
  // The child is reaped on a thread of its own: its file, whole once moved into place, tells it ran.
  for (int i = 0; i < 500 && !fs::exists(out); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  // The wait ends after 500 rounds of 10 ms, about five seconds. If the child never ran, the text
  // is empty and the first check fails.
  std::ifstream file(out);
  const std::string seen((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  EXPECT_NE(seen.find("KV_TEST_SPAWN_USERS=kept\n"), std::string::npos) << seen;
  EXPECT_EQ(seen.find("KV_TEST_SPAWN_OWN="), std::string::npos) << seen;
  unsetenv("KV_TEST_SPAWN_USERS");
  unsetenv("KV_TEST_SPAWN_OWN");
  fs::remove_all(dir);
}
