// Animation curves: a curve holds named channels; a channel holds points in ascending x and an
// interpolation (0 linear, 1 catmull-rom, 2 bezier; any other value is linear), and answers the
// value at x in [0, 1] from a cache of sampled (x, y) pairs that it rebuilds lazily after a point
// changed.
//
// Invariants:
// - A channel's cache is valid until a point changes, its point list is replaced, or its type or
//   iterations are set; NeedsRebuild notices the first through the points' stamps.
// - A curve's index is its slot in the manager's curve table (-1 outside it); curves read from
//   the data file carry fromDataFile, and DestroyAnimCurve refuses them: they live until shutdown.
#pragma once
#include <cstdint>

#include "runtime/Files/TimeLine/SequenceBase.h"

class CCurvePoint : public CSequenceBaseClass {
 public:
  CCurvePoint();
  float posx = 0, value = 0;
  float inDx = 0, inDy = 0, outDx = 0, outDy = 0;  // bezier handles, relative to the point
};

struct CurveSample {
  float x, y;
};

class CAnimCurveChannel : public CSequenceBaseClass {
 public:
  CAnimCurveChannel();
  ~CAnimCurveChannel() override;
  bool Mark(uint32_t* markBits, int32_t bitCount) override;
  // At the first point that changed since the channel's stamp, the cache is rebuilt.
  void Recompute() override;

  // Replaces the point list (write barrier per point); the cache is emptied.
  void SetPoints(CCurvePoint* const* newPoints, int32_t count);
  CurveSample* AddSample();
  void ClearSamples() { sampleCount = 0; }
  bool NeedsRebuild();
  void RebuildSamples();
  void BuildCatmullRom();
  void BuildBezier();
  // The value at x: x is clamped to [0, 1]; no samples give 0, one sample its y.
  float Evaluate(float x);

  char* name = nullptr;
  int32_t type = 0;
  int32_t iterations = 16;
  int32_t pointCount = 0;
  CCurvePoint** points = nullptr;
  int32_t sampleCount = 0;
  int32_t sampleCapacity = 0;
  CurveSample* samples = nullptr;
};

class CAnimCurve : public CSequenceBaseClass {
 public:
  CAnimCurve();
  ~CAnimCurve() override;
  bool Mark(uint32_t* markBits, int32_t bitCount) override;
  // Leaves the curve table (when it is there), then the base operation.
  void PreFree() override;
  void Recompute() override;

  // Replaces the channel list (write barrier per channel).
  void SetChannels(CAnimCurveChannel* const* newChannels, int32_t count);
  CAnimCurveChannel* Channel(int32_t i) const {
    return i >= 0 && i < channelCount ? channels[i] : nullptr;
  }

  int32_t index = -1;
  char* name = nullptr;
  int32_t channelCount = 0;
  CAnimCurveChannel** channels = nullptr;
  bool fromDataFile = false;
};

// The curve table lookups.
bool AnimCurve_Exists(int32_t index);
// The slot of the first curve named exactly `name`; -1 when none is.
int32_t AnimCurve_Find(const char* name);
const char* AnimCurve_GetName(int32_t index);

// The script classes (AnimCurveProperties.cpp).
void AnimCurve_InitNativeClass(CAnimCurve* curve);
void AnimCurveChannel_InitNativeClass(CAnimCurveChannel* channel);
void CurvePoint_InitNativeClass(CCurvePoint* point);

struct WadChunk;
// The "ACRV" chunk: every curve into the curve table at its position. False, after reporting
// which field was wrong, when an offset or count leaves the chunk.
bool AnimCurve_Load(const WadChunk& chunk);

struct ChunkCursor;
// A curve without a name (an unread word, the channel count, the channel records) from the
// cursor: in the curve table when `inTable`, else a free curve (index -1). *out is the curve,
// also when reading failed (false, reported) part way.
bool AnimCurve_ReadEmbedded(ChunkCursor& c, bool inTable, CAnimCurve** out);
