// The mixer: turns the playing sources into one output block. Per block, each playing source's
// gains and pitch are computed once, its current buffer is resampled to the device rate and
// added with gain ramps into its bus's buffer; the bus graph makes the final mix, which is
// converted into the device's sample format. Runs on the device thread only; holds the bus lock
// and then the context lock for the whole block.
#pragma once
#include <atomic>
#include <cstdint>

#include "runtime/Files/Sound/KVOpenAL/ALTypes.h"

struct ALCdevice_struct;

// Microseconds of the device's clock (g_ALNullDeviceClock) at the end of the last mixed block;
// 0 before the first.
extern std::atomic<int64_t> g_MixerLastMixTime;

// Mixes one block of `frames` frames into `out` (device format). panFlag 1: gains ramp from the
// last block's and panning is on. Without a context, a bus manager or a main bus, the block is
// silence and nothing is mixed.
void Mixer_Render(ALCdevice_struct* device, void* out, int32_t frames, int32_t panFlag);
// Moves every playing source on by the block's frames; sources whose data ran out stop.
void Mixer_AdvanceSources(ALCdevice_struct* device, int32_t frames);
// A source's gains per output slot and its doppler ratio for this block.
void Mixer_ComputeSourceParams(const ALSourceRecord* source, const ALCcontext* context,
                               const ALCdevice_struct* device, float gain, MixParams* out,
                               int32_t panFlag);
// The weight of source channel j in output slot k, for S source and C output channels.
float Mixer_ChannelMapGain(int32_t S, int32_t C, int32_t j, int32_t k);
// One source channel's feed into one output slot: its gain at the block's first frame and the
// gain's change per frame (0 when it holds).
struct MixTap {
  int32_t channel;
  int32_t slot;
  float gain;
  float step;
};
// The 14-bit fixed-point step per output frame of a source over its current buffer.
int32_t Mixer_SourceStep(const ALSourceRecord* source, const ALCdevice_struct* device);
// Resamples up to n frames of the source's current buffer (at its position, not moved) and adds
// each into dst (C channels a frame) through the taps, in tap order, the gains moving by their
// steps when ramp; the frames produced, or -1 when the buffer's format has no resampler.
int32_t Mixer_MixSource(float* dst, int32_t C, int32_t n, const ALSourceRecord* source,
                        const ALCdevice_struct* device, MixTap* taps, int32_t tapCount, bool ramp);
