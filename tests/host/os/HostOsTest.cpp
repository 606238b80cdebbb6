// The operating system's answers: locale names split into language and region, kernel release
// texts, and the machine-id file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "host/os/HostOs.h"

namespace fs = std::filesystem;

TEST(HostOsTest, LocaleNamesGiveTheirLanguageAndRegion) {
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
  EXPECT_EQ(host::ParseKernelRelease("6.1.0-18-amd64"), 6 * 65536 + 1);
  EXPECT_EQ(host::ParseKernelRelease("5.15"), 5 * 65536 + 15);
  EXPECT_EQ(host::ParseKernelRelease("6"), -1);
  EXPECT_EQ(host::ParseKernelRelease("six.one"), -1);
  EXPECT_EQ(host::ParseKernelRelease(""), -1);
  EXPECT_EQ(host::ParseKernelRelease(nullptr), -1);
  EXPECT_GT(host::KernelVersion(), 65536) << "the running kernel is at least version 1";
}

TEST(HostOsTest, TheMachineIdIsTheFilesFirstLine) {
  const fs::path dir = fs::temp_directory_path() / ("kv_host_os_" + std::to_string(getpid()));
  fs::create_directories(dir);
  std::ofstream(dir / "id") << "0123456789abcdef\nsecond line\n";
  std::ofstream(dir / "empty");
  char id[64];
  EXPECT_TRUE(host::ReadMachineId((dir / "id").c_str(), id, sizeof id));
  EXPECT_STREQ(id, "0123456789abcdef");
  EXPECT_FALSE(host::ReadMachineId((dir / "empty").c_str(), id, sizeof id));
  EXPECT_FALSE(host::ReadMachineId((dir / "missing").c_str(), id, sizeof id));
  EXPECT_STREQ(id, "");
  fs::remove_all(dir);
}
