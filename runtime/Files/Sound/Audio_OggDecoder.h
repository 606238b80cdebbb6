// The Ogg Vorbis decoder as the stream code calls it: vorbisfile underneath, with reads that
// always give little-endian signed 16-bit samples and times counted in milliseconds. The result
// codes are vorbisfile's (-1 .. -138).
#pragma once
#define OV_EXCLUDE_STATIC_CALLBACKS
#include <vorbis/vorbisfile.h>

#include <cstdint>

// Up to `length` bytes of interleaved 16-bit samples; 0 at the end of the stream, below 0 an error.
inline long OggDecoder_Read(OggVorbis_File* decoder, char* out, int length, int* section) {
  return ov_read(decoder, out, length, 0, 2, 1, section);
}

// The stream's length in milliseconds, or a result code below 0.
int64_t OggDecoder_TimeTotalMs(OggVorbis_File* decoder, int link);
// Moves to `ms` milliseconds into the stream; 0 on success.
int OggDecoder_TimeSeekMs(OggVorbis_File* decoder, int64_t ms);

// The text of a decoder result code.
const char* Ogg_ErrorText(int code);
