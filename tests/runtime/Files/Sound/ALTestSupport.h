// A current context for the AL tests, destroyed with everything in it afterwards.
#pragma once
#include <gtest/gtest.h>

#include "runtime/Files/Sound/KVOpenAL/AL.h"

namespace al_test {

class ALFixture : public ::testing::Test {
 protected:
  ALFixture() {
    context = alcCreateContext(nullptr, nullptr);
    alcMakeContextCurrent(context);
    alGetError();
  }
  ~ALFixture() override { alcDestroyContext(context); }

  uint32_t Source() {
    uint32_t id = 0;
    alGenSources(1, &id);
    return id;
  }
  // A buffer over `bytes` bytes of this fixture's silence (16-bit mono at 1 kHz).
  uint32_t Buffer(int32_t bytes = 2000) {
    uint32_t id = 0;
    alGenBuffers(1, &id);
    alBufferData(id, AL_FORMAT_MONO16, silence, bytes, 1000);
    return id;
  }

  ALCcontext* context = nullptr;
  int16_t silence[4096] = {};
};

}  // namespace al_test
