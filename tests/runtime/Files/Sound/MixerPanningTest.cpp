/*
 * Builds bare devices of different output formats, runs the panning setup on them and reads back
 * the gain table and slot list it fills. A direction becomes a table entry, and the entry holds
 * one gain per speaker channel. The table is indexed by speaker channel, not by output slot, so
 * the slot list is what ties a gain to a place in the block. No sound is mixed here.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "runtime/Files/Sound/KVOpenAL/ALDevice.h"
#include "runtime/Files/Sound/KVOpenAL/MixerPanning.h"

namespace {

std::unique_ptr<ALCdevice_struct> DeviceOf(int32_t format) {
  auto device = std::make_unique<ALCdevice_struct>();
  // The format has to be in place before the panning setup, which picks the speaker layout from
  // it.
  device->format = format;
  Mixer_InitPanning(device.get());
  return device;
}

// Entries run clockwise from the front in 512 steps, with re pointing forward and im to the right:
// (1, 1) is 45 degrees, and 45 * 512 / 360 = 64. A direction a hair left of front has to give 0,
// since 512 would lie past the table's last entry, 511. The zero vector counts as front.
TEST(MixerPanningTest, DirectionsMapToEntries) {
  struct Case {
    float re, im;
    int32_t entry;
  } cases[] = {{1, 0, 0}, {0, 1, 128}, {-1, 0, 256}, {0, -1, 384}, {0, 0, 0},
               {1, -0.0001f, 0}, {1, 1, 64}, {-1, -1, 320}};
  for (const Case& c : cases) {
    EXPECT_EQ(Mixer_PanTableIndex(c.re, c.im), c.entry) << c.re << ", " << c.im;
  }
}

TEST(MixerPanningTest, StereoSharesConstantPowerBetweenItsTwoSpeakers) {
  auto device = DeviceOf(AL_FORMAT_STEREO16);
  EXPECT_EQ(device->pannedSlotCount, 2);
  const float(&pan)[PAN_TABLE_ENTRIES][AL_MAX_OUTPUT_SLOTS] = device->panTable;
  EXPECT_FLOAT_EQ(pan[0][SPEAKER_FL], 0.70710677f) << "a centred source, each side";
  EXPECT_FLOAT_EQ(pan[0][SPEAKER_FR], 0.70710677f);
  EXPECT_FLOAT_EQ(pan[128][SPEAKER_FR], 1.0f);
  EXPECT_NEAR(pan[128][SPEAKER_FL], 0.0f, 1e-6f);
  EXPECT_FLOAT_EQ(pan[384][SPEAKER_FL], 1.0f);
  EXPECT_FLOAT_EQ(pan[256][SPEAKER_FL], 0.70710677f) << "behind";
  EXPECT_FLOAT_EQ(pan[256][SPEAKER_FR], 0.70710677f);
  // The squares of the two gains add up to one in each direction, as with 0.7071 twice in front:
  // 0.5 + 0.5. A source moving round the listener thus keeps its loudness.
  for (int32_t j = 0; j < PAN_TABLE_ENTRIES; ++j) {
    const float power = pan[j][SPEAKER_FL] * pan[j][SPEAKER_FL] + pan[j][SPEAKER_FR] * pan[j][SPEAKER_FR];
    EXPECT_NEAR(power, 1.0f, 1e-5f) << j;
  }
}

struct LayoutCase {
  int32_t format;
  int32_t slots;
  int32_t slotChannels[AL_MAX_OUTPUT_SLOTS];
  int32_t channels;  // the number of channels in the device's block
};

TEST(MixerPanningTest, EveryLayoutFillsAll512EntriesWithUnitPower) {
  const LayoutCase cases[] = {
      {AL_FORMAT_MONO16, 1, {SPEAKER_FC}, 1},
      {AL_FORMAT_STEREO_FLOAT32, 2, {SPEAKER_FL, SPEAKER_FR}, 2},
      {AL_FORMAT_QUAD16, 4, {SPEAKER_FL, SPEAKER_FR, SPEAKER_BL, SPEAKER_BR}, 4},
      {AL_FORMAT_51CHN32, 6, {SPEAKER_FL, SPEAKER_FR, SPEAKER_FC, SPEAKER_LFE, SPEAKER_BL, SPEAKER_BR}, 6},
      {AL_FORMAT_61CHN16, 7, {SPEAKER_FL, SPEAKER_FR, SPEAKER_FC, SPEAKER_LFE, SPEAKER_SL, SPEAKER_SR, SPEAKER_BC}, 7},
      {AL_FORMAT_71CHN16, 8, {SPEAKER_FL, SPEAKER_FR, SPEAKER_FC, SPEAKER_LFE, SPEAKER_SL, SPEAKER_SR, SPEAKER_BL, SPEAKER_BR}, 8},
  };
  for (const LayoutCase& c : cases) {
    auto device = DeviceOf(c.format);
    EXPECT_EQ(device->pannedSlotCount, c.slots) << std::hex << c.format;
    for (int32_t i = 0; i < c.slots; ++i) EXPECT_EQ(device->slotChannels[i], c.slotChannels[i]) << i;
    for (int32_t j = 0; j < PAN_TABLE_ENTRIES; ++j) {
      float power = 0;
      for (int32_t ch = 0; ch < AL_MAX_OUTPUT_SLOTS; ++ch) power += device->panTable[j][ch] * device->panTable[j][ch];
      EXPECT_NEAR(power, 1.0f, 1e-5f) << std::hex << c.format << std::dec << " entry " << j;
      EXPECT_EQ(device->panTable[j][SPEAKER_LFE], 0.0f) << "LFE is never panned";
      // Every gain lands on a channel that some slot carries.
      for (int32_t ch = 0; ch < AL_MAX_OUTPUT_SLOTS; ++ch) {
        // Gains this small are rounding residue at a speaker's edge, not signal.
        if (device->panTable[j][ch] <= 1e-6f) continue;
        bool carried = false;
        for (int32_t i = 0; i < c.slots; ++i) carried |= device->slotChannels[i] == ch;
        EXPECT_TRUE(carried) << std::hex << c.format << std::dec << " entry " << j << " channel " << ch;
      }
    }
  }
}

// An entry times 360 / 512 is its angle: 64 is 45 degrees, 256 is 180 and 384 is 270. Mono sends
// every sampled direction to the centre at full gain.
TEST(MixerPanningTest, SpeakersAtTheirOwnAngleTakeTheWholeSignal) {
  auto mono = DeviceOf(AL_FORMAT_MONO8);
  auto surround = DeviceOf(AL_FORMAT_51CHN16);
  auto sixOne = DeviceOf(AL_FORMAT_61CHN8);
  auto quad = DeviceOf(AL_FORMAT_QUAD8);
  for (int32_t j : {0, 100, 300, 511}) EXPECT_EQ(mono->panTable[j][SPEAKER_FC], 1.0f);
  EXPECT_FLOAT_EQ(surround->panTable[0][SPEAKER_FC], 1.0f);
  EXPECT_FLOAT_EQ(sixOne->panTable[256][SPEAKER_BC], 1.0f) << "6.1's back centre, behind";
  EXPECT_FLOAT_EQ(sixOne->panTable[384][SPEAKER_SL], 1.0f);
  EXPECT_FLOAT_EQ(quad->panTable[64][SPEAKER_FR], 1.0f) << "front right at 45 degrees";
}

// The 3 and the 5.0 are marks: an unrecognised format wipes the table but keeps the slot count it
// found.
TEST(MixerPanningTest, AnotherFormatLeavesTheSlotsAndClearsTheTable) {
  ALCdevice_struct device;
  device.format = 0x1234;
  device.pannedSlotCount = 3;
  device.panTable[7][1] = 5.0f;
  Mixer_InitPanning(&device);
  EXPECT_EQ(device.pannedSlotCount, 3);
  EXPECT_EQ(device.panTable[7][1], 0.0f);
}

}  // namespace
