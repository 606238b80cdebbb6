// The output device record as far as the speaker layout fills it; the device code adds its
// thread, its endpoint and its block state.
#pragma once
#include <cstdint>

#include "runtime/Files/Sound/KVOpenAL/ALTypes.h"

constexpr int32_t PAN_TABLE_ENTRIES = 512;

// Loudspeaker channel numbers: the index of a gain within a panning-table entry.
enum SpeakerChannel : int32_t {
  SPEAKER_FL = 0,
  SPEAKER_FR = 1,
  SPEAKER_FC = 2,
  SPEAKER_LFE = 3,
  SPEAKER_BL = 4,
  SPEAKER_BR = 5,
  SPEAKER_BC = 6,
  SPEAKER_SL = 7,
  SPEAKER_SR = 8,
};

struct ALCdevice_struct {
  int32_t format = AL_FORMAT_STEREO16;  // the block format
  int32_t sampleRate = 48000;
  uint32_t listenerMask = 1;
  int32_t pannedSlotCount = 0;                      // output slots the mixer gives gains to
  int32_t slotChannels[AL_MAX_OUTPUT_SLOTS] = {};   // the channel each output slot carries
  float panTable[PAN_TABLE_ENTRIES][AL_MAX_OUTPUT_SLOTS] = {};  // gains by channel number
};
