/*
 * Maps each sample format to its bytes per sample and its channel count. Both lookups go through
 * one search of a fixed table, so the two answers for a format come from the same row. A format
 * without a row gives 0 for both.
 */
#include "runtime/Files/Sound/KVOpenAL/ALTypes.h"

namespace {

struct FormatShape {
  int32_t format;
  int32_t bytes;
  int32_t channels;
};

// A new format needs a row here. Frame sizes are the product of the two columns: AL_FORMAT_51CHN16
// gives 2 * 6 = 12 bytes a frame.
constexpr FormatShape kFormats[] = {
    {AL_FORMAT_MONO8, 1, 1},           {AL_FORMAT_MONO16, 2, 1},
    {AL_FORMAT_STEREO8, 1, 2},         {AL_FORMAT_STEREO16, 2, 2},
    {AL_FORMAT_QUAD8, 1, 4},           {AL_FORMAT_QUAD16, 2, 4},
    {AL_FORMAT_QUAD32, 4, 4},          {AL_FORMAT_51CHN8, 1, 6},
    {AL_FORMAT_51CHN16, 2, 6},         {AL_FORMAT_51CHN32, 4, 6},
    {AL_FORMAT_61CHN8, 1, 7},          {AL_FORMAT_61CHN16, 2, 7},
    {AL_FORMAT_61CHN32, 4, 7},         {AL_FORMAT_71CHN8, 1, 8},
    {AL_FORMAT_71CHN16, 2, 8},         {AL_FORMAT_71CHN32, 4, 8},
    {AL_FORMAT_QUAD8_LOKI, 1, 4},      {AL_FORMAT_QUAD16_LOKI, 2, 4},
    {AL_FORMAT_MONO_FLOAT32, 4, 1},    {AL_FORMAT_STEREO_FLOAT32, 4, 2},
    {AL_FORMAT_MONO_DOUBLE_EXT, 8, 1}, {AL_FORMAT_STEREO_DOUBLE_EXT, 8, 2},
};

const FormatShape* Find(int32_t format) {
  for (const FormatShape& shape : kFormats) {
    if (shape.format == format) return &shape;
  }
  return nullptr;
}

}  // namespace

int32_t Format_BytesPerSample(int32_t format) {
  const FormatShape* shape = Find(format);
  return shape ? shape->bytes : 0;
}

int32_t Format_Channels(int32_t format) {
  const FormatShape* shape = Find(format);
  return shape ? shape->channels : 0;
}
