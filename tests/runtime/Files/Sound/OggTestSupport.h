// Ogg Vorbis sounds made at test time: a sine (optionally under a rising envelope) of a known
// frequency, length, rate and channel count, encoded with the Vorbis encoder.
#pragma once
#include <vorbis/vorbisenc.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace ogg_test {

struct ToneSpec {
  int32_t rate = 48000;
  int32_t channels = 1;
  int32_t frames = 48000;
  double hz = 480.0;
  float amplitude = 0.5f;
  bool rising = false;  // the amplitude grows linearly from 0 over the sound
};

inline float ToneSample(const ToneSpec& s, int32_t frame) {
  const float envelope = s.rising ? float(frame) / float(s.frames) : 1.0f;
  return s.amplitude * envelope * float(std::sin(2.0 * M_PI * s.hz * frame / s.rate));
}

inline void Append(std::vector<uint8_t>* out, const ogg_page& page) {
  out->insert(out->end(), page.header, page.header + page.header_len);
  out->insert(out->end(), page.body, page.body + page.body_len);
}

// The encoded Ogg file's bytes.
inline std::vector<uint8_t> EncodeTone(const ToneSpec& s) {
  vorbis_info vi;
  vorbis_info_init(&vi);
  vorbis_encode_init_vbr(&vi, s.channels, s.rate, 0.6f);
  vorbis_comment vc;
  vorbis_comment_init(&vc);
  vorbis_dsp_state vd;
  vorbis_analysis_init(&vd, &vi);
  vorbis_block vb;
  vorbis_block_init(&vd, &vb);
  ogg_stream_state os;
  ogg_stream_init(&os, 7);
  ogg_packet header, comments, codebooks;
  vorbis_analysis_headerout(&vd, &vc, &header, &comments, &codebooks);
  ogg_stream_packetin(&os, &header);
  ogg_stream_packetin(&os, &comments);
  ogg_stream_packetin(&os, &codebooks);
  std::vector<uint8_t> out;
  ogg_page page;
  while (ogg_stream_flush(&os, &page)) Append(&out, page);
  constexpr int32_t kChunk = 1024;
  auto drain = [&] {
    while (vorbis_analysis_blockout(&vd, &vb) == 1) {
      vorbis_analysis(&vb, nullptr);
      vorbis_bitrate_addblock(&vb);
      ogg_packet packet;
      while (vorbis_bitrate_flushpacket(&vd, &packet)) {
        ogg_stream_packetin(&os, &packet);
        while (ogg_stream_pageout(&os, &page)) Append(&out, page);
      }
    }
  };
  for (int32_t at = 0; at < s.frames; at += kChunk) {
    const int32_t n = std::min(kChunk, s.frames - at);
    float** buffer = vorbis_analysis_buffer(&vd, n);
    for (int32_t i = 0; i < n; ++i) {
      for (int32_t c = 0; c < s.channels; ++c) buffer[c][i] = ToneSample(s, at + i) * (c % 2 ? -1.0f : 1.0f);
    }
    vorbis_analysis_wrote(&vd, n);
    drain();
  }
  vorbis_analysis_wrote(&vd, 0);
  drain();
  while (ogg_stream_flush(&os, &page)) Append(&out, page);
  ogg_stream_clear(&os);
  vorbis_block_clear(&vb);
  vorbis_dsp_clear(&vd);
  vorbis_comment_clear(&vc);
  vorbis_info_clear(&vi);
  return out;
}

// Rising zero crossings per second of `samples` taken every `stride` values from `first`.
inline double Frequency(const std::vector<float>& samples, size_t first, size_t count, size_t stride, int32_t rate) {
  int32_t rising = 0;
  for (size_t i = 1; i < count; ++i) {
    rising += samples[first + (i - 1) * stride] < 0 && samples[first + i * stride] >= 0;
  }
  return double(rising) * rate / double(count);
}

}  // namespace ogg_test
