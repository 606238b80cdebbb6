// The display a windowed test draws on: KV_TEST_DISPLAY (the private X server scripts/test starts
// for these tests), else DISPLAY. Only the test holding the guard sees it: the guard sets DISPLAY
// for its own process before the video system opens and puts the old value back afterwards, so
// every other test keeps the off-screen path.
#pragma once
#include <cstdlib>
#include <string>

class TestDisplay {
 public:
  TestDisplay() {
    const char* previous = std::getenv("DISPLAY");
    hadPrevious_ = previous != nullptr;
    if (previous) previous_ = previous;
    const char* chosen = std::getenv("KV_TEST_DISPLAY");
    if (!chosen || !*chosen) chosen = previous;
    if (chosen && *chosen) {
      name_ = chosen;
      setenv("DISPLAY", name_.c_str(), 1);
    }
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

  // False when no display was given: the test skips.
  bool Available() const { return !name_.empty(); }

 private:
  std::string name_;
  std::string previous_;
  bool hadPrevious_ = false;
};
