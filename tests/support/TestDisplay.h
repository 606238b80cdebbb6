// The display a windowed test draws on: KV_TEST_DISPLAY (the private X servers scripts/test starts
// for these tests), else DISPLAY. Only the test holding the guard sees it: the guard sets DISPLAY
// for its own process before the video system opens and puts the old value back afterwards, so
// every other test keeps the off-screen path.
//
// KV_TEST_DISPLAY may name several displays, separated by spaces, when windowed tests run at once:
// the process then takes one that no other holds (tests/support/DisplayLock.h, its locks in the
// folder KV_TEST_DISPLAY_LOCKS names) and keeps it until it ends. From then on KV_TEST_DISPLAY
// names that one alone, so a later guard of the process and the programs it starts (a death test's
// child runs the test again) draw on it too.
//
// Every test that opens the display carries one marker: its name ends in kTestDisplayMarker.
// scripts/test picks the tests that run with the GL driver preloaded by that marker alone, so the
// guard refuses (fails the test, hands out no display) in a test whose name lacks it.
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "host/window/HostWindow.h"
#include "tests/support/DisplayLock.h"

inline constexpr const char* kTestDisplayMarker = "OnADisplay";

class TestDisplay {
 public:
  TestDisplay() {
    const char* previous = std::getenv("DISPLAY");
    hadPrevious_ = previous != nullptr;
    if (previous) previous_ = previous;
    if (!CarriesMarker()) {
      ADD_FAILURE() << "a test that opens the display must end its name in \"" << kTestDisplayMarker
                    << "\" (scripts/test selects the windowed tests by it)";
      return;
    }
    const char* given = std::getenv("KV_TEST_DISPLAY");
    const std::vector<std::string> names = display_lock::Names(given ? given : "");
    if (names.size() > 1) {
      name_ = ClaimOneOf(names);
    } else if (names.size() == 1) {
      name_ = names.front();
    } else if (previous && *previous) {
      name_ = previous;
    }
    if (!name_.empty()) setenv("DISPLAY", name_.c_str(), 1);
  }
  ~TestDisplay() {
    if (hadPrevious_) {
      setenv("DISPLAY", previous_.c_str(), 1);
    } else {
      unsetenv("DISPLAY");
    }
  }
  TestDisplay(const TestDisplay&) = delete;
  TestDisplay& operator=(const TestDisplay&) = delete;

  // False when no display was given (or the test lacks the marker): the test skips.
  bool Available() const { return !name_.empty(); }

  // True when the running test's name ends in the marker (a parameter suffix "/n" aside).
  static bool CarriesMarker() {
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    if (test == nullptr) return false;
    std::string name = test->name();
    name = name.substr(0, name.find('/'));
    const size_t length = std::strlen(kTestDisplayMarker);
    return name.size() >= length && name.compare(name.size() - length, length, kTestDisplayMarker) == 0;
  }

 private:
  // The display of `names` this process takes; empty (and the test failed) when none can be taken.
  static std::string ClaimOneOf(const std::vector<std::string>& names) {
    const display_lock::Claimed claimed = display_lock::ClaimForProcess(names, std::getenv("KV_TEST_DISPLAY_LOCKS"));
    if (claimed.name.empty()) ADD_FAILURE() << claimed.problem;
    return claimed.name;
  }

  std::string name_;
  std::string previous_;
  bool hadPrevious_ = false;
};

// Starts the video system afresh on the display; null when it has the display, else why the
// test skips (the video system stopped again). A video system that does not start fails the test.
inline const char* StartTestVideo(const TestDisplay& display) {
  if (!display.Available()) return "no display";
  host::VideoQuit();
  if (!host::VideoInit(host::VideoDriver::Auto)) {
    ADD_FAILURE() << "the video system did not start";
    return "no video";
  }
  if (!host::VideoHasDisplay()) {
    host::VideoQuit();
    return "the display could not be opened";
  }
  return nullptr;
}
