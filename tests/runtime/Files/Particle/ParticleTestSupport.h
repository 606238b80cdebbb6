// A clean particle module for each test (no layers unless the test loads them), a console that
// keeps what the module writes, and the runtime errors reported meanwhile.
#pragma once
#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdio>
#include <string>
#include <vector>

#include "runtime/Files/Base/Random.h"
#include "runtime/Files/Code/ErrorReport.h"
#include "runtime/Files/Particle/Particle.h"
#include "runtime/Files/Runner/DataFileHeader.h"
#include "runtime/Platform/Console.h"

namespace particle_test {

// Redirects the global debug console and the runtime error handler into memory for one test at a
// time, and starts the random generator from a fixed seed. The fixture's constructor installs the
// capture after resetting the particle module, and its destructor resets the module again and
// takes the capture down. Console lines collect in the fixture's own member, errors in one static
// list that is emptied before each test.
struct RecordingConsole : tagIConsole {
  void Output(const char* format, ...) override __attribute__((format(printf, 2, 3))) {
    char line[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    lines.push_back(line);
  }
  int32_t Count(const std::string& text) const {
    int32_t n = 0;
    for (const std::string& line : lines) n += line.find(text) != std::string::npos ? 1 : 0;
    return n;
  }
  std::vector<std::string> lines;
};

inline std::vector<std::string>& Errors() {
  static std::vector<std::string> errors;
  return errors;
}

class ParticleFixture : public ::testing::Test {
 public:
  ParticleFixture() {
    saved_ = g_DebugConsole;
    g_DebugConsole = &console;
    LayoutGeneration2 = false;
    Particle_Reset();
    Errors().clear();
    Error_SetHandler([](const char* text) { Errors().push_back(text); });
    Random_SetSeed(1234);
  }
  ~ParticleFixture() override {
    Particle_Reset();
    Error_SetHandler(nullptr);
    // The console member is destroyed right after this body, so the global pointer has to go back
    // here or it would dangle.
    g_DebugConsole = saved_;
  }

  CParticleSystem* System(int32_t handle) { return ParticleSystem_Find(handle); }
  CParticleType* Type(int32_t handle) { return ParticleType_Find(handle); }

  RecordingConsole console;

 private:
  tagIConsole* saved_ = nullptr;
};

}  // namespace particle_test
