// Opening, demuxing and decoding a video file or stream: pictures come out as packed YUYV 4:2:2,
// sound as 48 kHz float stereo. One decoder belongs to one thread at a time.
#pragma once
#include <cstdint>

namespace host {

struct VideoDecoder;

struct VideoStreams {
  int64_t durationUs = 0;  // 0 when the container does not tell
  bool seekable = false;
  bool hasPicture = false;
  uint32_t width = 0, height = 0;
  bool hasSound = false;
};

enum class VideoItemKind { Picture, Sound, End, Error };

// What VideoDecoderNext gave; the data stays valid until the next call.
struct VideoItem {
  VideoItemKind kind = VideoItemKind::End;
  int64_t ptsUs = 0;
  const uint8_t* data = nullptr;  // picture: rows of `stride` bytes; sound: interleaved floats
  int32_t length = 0;             // bytes of picture data
  uint32_t stride = 0, width = 0, height = 0;
  int32_t frames = 0;             // sound frames (two floats each)
};

// `protocols` is the comma-separated list of the protocols the input may use. Null on failure.
VideoDecoder* VideoDecoderOpen(const char* url, const char* protocols, VideoStreams* streams);
void VideoDecoderClose(VideoDecoder* decoder);
// The next picture or sound in presentation order of the file, the end, or an error.
VideoItemKind VideoDecoderNext(VideoDecoder* decoder, VideoItem* item);
// Moves to the key frame at or before the position; items before it are skipped by the caller.
bool VideoDecoderSeek(VideoDecoder* decoder, int64_t positionUs);

}  // namespace host
