// The "ACRV" chunk: a count and one record offset per curve; a curve record is its name, an unread
// word, its channel count and its channel records back to back; a channel record is its name,
// type, iterations, point count and 24-byte points (posx, value, in dx, in dy, out dx, out dy).
// Every offset and count is checked against the chunk before it is followed.
#include <cstring>

#include "runtime/Files/Code/GCObjectSeam.h"
#include "runtime/Files/Runner/DataFileImage.h"
#include "runtime/Files/TimeLine/AnimCurve.h"
#include "runtime/Files/TimeLine/SequenceChunkCursor.h"
#include "runtime/Files/TimeLine/SequenceManager.h"
#include "runtime/Platform/MemoryManager.h"

namespace {

constexpr uint32_t kPointBytes = 24;

bool ReadChannel(ChunkCursor& c, CAnimCurveChannel* channel) {
  int32_t pointCount = 0;
  if (!c.Name(&channel->name, "channel name") || !c.I32(&channel->type, "channel type") ||
      !c.I32(&channel->iterations, "channel iterations") || !c.Count(&pointCount, kPointBytes, "point count")) {
    return false;
  }
  channel->points = pointCount > 0 ? static_cast<CCurvePoint**>(KV_ALLOC_CLEAR(sizeof(CCurvePoint*) * size_t(pointCount)))
                                   : nullptr;
  channel->pointCount = pointCount;
  channel->MarkChanged();
  for (int32_t i = 0; i < pointCount; ++i) {
    CCurvePoint* point = new CCurvePoint();
    float values[6];
    c.Floats(values, 6, "point");  // the count check above covers every point
    point->posx = values[0];
    point->value = values[1];
    point->inDx = values[2];
    point->inDy = values[3];
    point->outDx = values[4];
    point->outDy = values[5];
    point->MarkChanged();
    channel->points[i] = point;
    GC_WriteBarrier(channel, point);
  }
  return true;
}

// The smallest channel record: name, type, iterations and point count.
constexpr uint32_t kChannelBytes = 16;

// The channel count and channel records of a curve, from the cursor.
bool ReadChannels(ChunkCursor& c, CAnimCurve* curve) {
  int32_t channelCount = 0;
  if (!c.Count(&channelCount, kChannelBytes, "channel count")) return false;
  curve->channels = channelCount > 0
                        ? static_cast<CAnimCurveChannel**>(KV_ALLOC_CLEAR(sizeof(CAnimCurveChannel*) * size_t(channelCount)))
                        : nullptr;
  curve->channelCount = channelCount;
  curve->MarkChanged();
  for (int32_t i = 0; i < channelCount; ++i) {
    CAnimCurveChannel* channel = new CAnimCurveChannel();
    curve->channels[i] = channel;
    GC_WriteBarrier(curve, channel);
    if (!ReadChannel(c, channel)) return false;
  }
  return true;
}

bool ReadCurve(const WadChunk& chunk, uint32_t recordOffset) {
  ChunkCursor c{chunk, recordOffset};
  CAnimCurve* curve = CSequenceManager::CreateAnimCurve();
  curve->fromDataFile = true;
  uint32_t unread = 0;
  return c.Name(&curve->name, "curve name") && c.U32(&unread, "curve record") && ReadChannels(c, curve);
}

}  // namespace

bool AnimCurve_ReadEmbedded(ChunkCursor& c, bool inTable, CAnimCurve** out) {
  CAnimCurve* curve = inTable ? CSequenceManager::CreateAnimCurve() : new CAnimCurve();
  *out = curve;
  uint32_t unread = 0;
  return c.U32(&unread, "embedded curve") && ReadChannels(c, curve);
}

// The table is emptied before the chunk pass, so each curve's slot is its position in the chunk.
bool AnimCurve_Load(const WadChunk& chunk) {
  ChunkCursor c{chunk, chunk.offset};
  uint32_t unread = 0;
  int32_t count = 0;
  if (!c.U32(&unread, "curve list") || !c.Count(&count, 4, "curve count")) return false;
  for (int32_t i = 0; i < count; ++i) {
    uint32_t record = 0;
    if (!c.U32(&record, "curve offset")) return false;
    if (record == 0) return Wad_Fail(chunk.tag, "curve %d has no record", i);
    if (!ReadCurve(chunk, record)) return false;
  }
  return true;
}
