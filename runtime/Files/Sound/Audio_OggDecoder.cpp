/*
 * Converts between the decoder's seconds and the stream code's milliseconds, and turns result
 * codes into text for the logs.
 */
#include "runtime/Files/Sound/Audio_OggDecoder.h"

#include <cmath>

int64_t OggDecoder_TimeTotalMs(OggVorbis_File* decoder, int link) {
  const double seconds = ov_time_total(decoder, link);
  // Codes must skip the scaling below: -131.0 comes back as -131, not -131000.
  if (seconds < 0) return int64_t(seconds);  // a result code
  // Rounds to the nearest millisecond, so 1.2346 seconds gives 1235.
  return int64_t(std::llround(seconds * 1000.0));
}

int OggDecoder_TimeSeekMs(OggVorbis_File* decoder, int64_t ms) {
  // Dividing as a double keeps the fraction: 1500 ms seeks to 1.5 seconds.
  return ov_time_seek(decoder, double(ms) / 1000.0);
}

// Gives a fixed string for any code, including ones it does not know, so the result can go
// straight into a %s.
const char* Ogg_ErrorText(int code) {
  switch (code) {
    case -1: return "The call returned a 'false' status.";
    case -3:
      return "There was an interruption in the data (one of: garbage between pages, loss of sync "
             "followed by recapture, or a corrupt page)";
    case -128: return "A read from media returned an error.";
    case -129: return "Internal logic fault; indicates a bug or heap/stack corruption.";
    case -130: return "The bitstream makes use of a feature not implemented in this library version.";
    case -131: return "Invalid argument value.";
    case -132: return "Bitstream/page/packet is not Vorbis data.";
    case -133: return "Invalid Vorbis bitstream header.";
    case -134: return "Vorbis version mismatch.";
    case -135: return "Packet data submitted to vorbis_synthesis is not audio data.";
    case -136: return "Invalid packet submitted to vorbis_synthesis.";
    case -137:
      return "Invalid stream section supplied to libvorbis/libvorbisfile, or the requested link is "
             "corrupt.";
    case -138: return "Bitstream is not seekable.";
    default: return "Unknown return/error code.";
  }
}
