/*
 * Builds the device's table of speaker gains by direction and turns a direction into an index into
 * it. Mixer_InitPanning picks a layout from the device format and fills every entry, so it has to
 * run before Mixer_ComputeSourceParams reads the table, the slot channels or the slot count.
 * EntryAngle and Mixer_PanTableIndex are inverses of each other and must be changed together, or
 * sounds come from the wrong direction. Table rows are indexed by speaker channel, not by output
 * slot.
 */
#include "runtime/Files/Sound/KVOpenAL/MixerPanning.h"

#include <cmath>
#include <cstring>

#include "runtime/Files/Sound/KVOpenAL/ALDevice.h"

namespace {

constexpr float kHalfPi = 1.5707964f;
constexpr float kPi = 3.1415927f;
constexpr float kTwoPi = 6.2831855f;

struct Speaker {
  float degrees;
  int32_t channel;
};

// slotCount includes the LFE slot and speakerCount does not: 5.1 has 6 slots but 5 panned
// speakers.
struct Layout {
  int32_t slotCount;
  const Speaker* speakers;  // in ascending angle
  int32_t speakerCount;
  int32_t slots[AL_MAX_OUTPUT_SLOTS];  // the channel of each output slot
};

// Degrees run from ahead, positive to the right. FillEntry pairs neighbours in the array, so the
// ascending order matters.
constexpr Speaker kMono[] = {{0, SPEAKER_FC}};
constexpr Speaker kStereo[] = {{-90, SPEAKER_FL}, {90, SPEAKER_FR}};
constexpr Speaker kQuad[] = {{-135, SPEAKER_BL}, {-45, SPEAKER_FL}, {45, SPEAKER_FR}, {135, SPEAKER_BR}};
constexpr Speaker k51[] = {{-110, SPEAKER_BL}, {-30, SPEAKER_FL}, {0, SPEAKER_FC}, {30, SPEAKER_FR},
                           {110, SPEAKER_BR}};
constexpr Speaker k61[] = {{-90, SPEAKER_SL}, {-30, SPEAKER_FL}, {0, SPEAKER_FC}, {30, SPEAKER_FR},
                           {90, SPEAKER_SR}, {180, SPEAKER_BC}};
constexpr Speaker k71[] = {{-150, SPEAKER_BL}, {-90, SPEAKER_SL}, {-30, SPEAKER_FL}, {0, SPEAKER_FC},
                           {30, SPEAKER_FR}, {90, SPEAKER_SR}, {150, SPEAKER_BR}};

// Quad slots follow the device's own channel order; 6.1 pans its six speakers and carries LFE
// unpanned, like 5.1 and 7.1.
constexpr Layout kMonoLayout = {1, kMono, 1, {SPEAKER_FC}};
constexpr Layout kStereoLayout = {2, kStereo, 2, {SPEAKER_FL, SPEAKER_FR}};
constexpr Layout kQuadLayout = {4, kQuad, 4, {SPEAKER_FL, SPEAKER_FR, SPEAKER_BL, SPEAKER_BR}};
constexpr Layout k51Layout = {6, k51, 5,
                              {SPEAKER_FL, SPEAKER_FR, SPEAKER_FC, SPEAKER_LFE, SPEAKER_BL, SPEAKER_BR}};
constexpr Layout k61Layout = {7, k61, 6,
                              {SPEAKER_FL, SPEAKER_FR, SPEAKER_FC, SPEAKER_LFE, SPEAKER_SL, SPEAKER_SR,
                               SPEAKER_BC}};
constexpr Layout k71Layout = {8, k71, 7,
                              {SPEAKER_FL, SPEAKER_FR, SPEAKER_FC, SPEAKER_LFE, SPEAKER_SL, SPEAKER_SR,
                               SPEAKER_BL, SPEAKER_BR}};

const Layout* LayoutOf(int32_t format) {
  switch (format) {
    case AL_FORMAT_MONO8: case AL_FORMAT_MONO16: case AL_FORMAT_MONO_FLOAT32: return &kMonoLayout;
    case AL_FORMAT_STEREO8: case AL_FORMAT_STEREO16: case AL_FORMAT_STEREO_FLOAT32: return &kStereoLayout;
    case AL_FORMAT_QUAD8: case AL_FORMAT_QUAD16: case AL_FORMAT_QUAD32: return &kQuadLayout;
    case AL_FORMAT_51CHN8: case AL_FORMAT_51CHN16: case AL_FORMAT_51CHN32: return &k51Layout;
    case AL_FORMAT_61CHN8: case AL_FORMAT_61CHN16: case AL_FORMAT_61CHN32: return &k61Layout;
    case AL_FORMAT_71CHN8: case AL_FORMAT_71CHN16: case AL_FORMAT_71CHN32: return &k71Layout;
    default: return nullptr;
  }
}

// Angle in radians, from -pi up to but not including pi, at which Mixer_PanTableIndex gives j.
// Within a quarter the index grows with |im| / (|re| + |im|), so the tangent is j / (128 - j):
// entry 64 is 45 degrees, entry 192 is 135, and entry 256 is -180.
float EntryAngle(int32_t j) {
  if (j < 128) return float(std::atan(double(j) / (128 - j)));
  if (j < 256) return float(std::atan(double(j - 128) / (256 - j))) + kHalfPi;
  if (j < 384) return float(std::atan(double(j - 256) / (384 - j))) - kPi;
  return float(std::atan(double(j - 384) / (512 - j))) - kHalfPi;
}

void FillEntry(const Layout& layout, const float* angles, float theta, float* gains) {
  std::memset(gains, 0, sizeof(float) * AL_MAX_OUTPUT_SLOTS);
  const int32_t m = layout.speakerCount;
  const Speaker* s = layout.speakers;
  // A lone speaker has no neighbour to pair with; the wrap below would write the same channel
  // twice.
  if (m == 1) {
    gains[s[0].channel] = 1.0f;
    return;
  }
  for (int32_t i = 0; i + 1 < m; ++i) {
    if (angles[i] <= theta && theta < angles[i + 1]) {
      // Maps the gap between two speakers onto a quarter turn, so the squared gains sum to 1. In
      // 5.1, 15 degrees lies midway between centre and front right: t is 45 degrees and both get
      // 0.707.
      const float t = (theta - angles[i]) * kHalfPi / (angles[i + 1] - angles[i]);
      gains[s[i].channel] = std::cos(t);
      gains[s[i + 1].channel] = std::sin(t);
      return;
    }
  }
  // Beyond the last speaker or before the first: the pair that wraps round behind.
  const float wrapped = theta < angles[0] ? theta + kTwoPi : theta;
  // In 6.1, -135 degrees wraps to 225, halfway from the back speaker at 180 to the left one at
  // 270, so each gets 0.707.
  const float t = (wrapped - angles[m - 1]) * kHalfPi / (angles[0] + kTwoPi - angles[m - 1]);
  gains[s[m - 1].channel] = std::cos(t);
  gains[s[0].channel] = std::sin(t);
}

}  // namespace

void Mixer_InitPanning(ALCdevice_struct* device) {
  std::memset(device->panTable, 0, sizeof device->panTable);
  const Layout* layout = LayoutOf(device->format);
  if (!layout) return;
  device->pannedSlotCount = layout->slotCount;
  std::memset(device->slotChannels, 0, sizeof device->slotChannels);
  std::memcpy(device->slotChannels, layout->slots, sizeof(int32_t) * AL_MAX_OUTPUT_SLOTS);
  float angles[AL_MAX_OUTPUT_SLOTS];
  for (int32_t i = 0; i < layout->speakerCount; ++i) {
    angles[i] = layout->speakers[i].degrees * (kPi / 180.0f);
  }
  for (int32_t j = 0; j < PAN_TABLE_ENTRIES; ++j) {
    FillEntry(*layout, angles, EntryAngle(j), device->panTable[j]);
  }
}

// Needs no trigonometry: p is the sideways share of |re| + |im|, scaled to 128 and rounded, then
// mirrored for behind and after that for left. (1, 1) gives 64, (-1, 1) gives 192, (-1, -1) gives
// 320. A zero direction gives 0.
int32_t Mixer_PanTableIndex(float re, float im) {
  const double s = std::fabs(double(re)) + std::fabs(double(im));
  int32_t p = 0;
  if (s > 0.0) p = static_cast<int32_t>(128.0 * std::fabs(double(im)) / s + 0.5);
  if (re < 0) p = 256 - p;
  if (im < 0) p = 512 - p;
  // A direction a hair left of ahead rounds to p = 0 and is mirrored to 512; the mask brings it
  // back to entry 0.
  return p & (PAN_TABLE_ENTRIES - 1);
}
