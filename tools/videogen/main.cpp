// kvvideogen <output.mkv> [<width> <height> <frames> <frames per second> <frames per colour>]:
// writes a test clip (by default the one of TestClip.h): MPEG-4 video of solid colours in the order of TestClip.h and a 440 Hz
// sine as 16-bit PCM, in Matroska.
#include <cmath>
#include <cstdio>
#include <cstdlib>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
}

#include "tools/videogen/TestClip.h"

namespace {

// Also the denominator of the sound time base, so a sound pts is a plain count of samples.
constexpr int kRate = 48000;

// Ends the process with status 1, so code after a failed check never runs and callers need no
// error path.
[[noreturn]] void Fail(const char* what) {
  std::fprintf(stderr, "kvvideogen: %s\n", what);
  std::exit(1);
}

// Sends the frame (null: the end) and writes every packet the encoder gives back.
void Encode(AVFormatContext* out, AVCodecContext* codec, AVStream* stream, AVFrame* frame) {
  if (avcodec_send_frame(codec, frame) < 0) Fail("the encoder refused a frame");
  AVPacket* packet = av_packet_alloc();
  // A nonzero result ends the loop: the encoder wants more input or, after the null frame, has
  // handed out its last packet. One frame may therefore yield no packet or several.
  while (avcodec_receive_packet(codec, packet) == 0) {
    // The encoder stamps packets in its own time base, but the muxer may choose another when the
    // header is written. With milliseconds in the stream, frame 3 at 25 fps becomes 120.
    av_packet_rescale_ts(packet, codec->time_base, stream->time_base);
    packet->stream_index = stream->index;
    // Takes over the packet's data and leaves the packet blank, so the loop can reuse it. It also
    // orders the packets of both streams by time.
    if (av_interleaved_write_frame(out, packet) < 0) Fail("a packet could not be written");
  }
  av_packet_free(&packet);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2 && argc != 7)
    Fail("usage: kvvideogen <output.mkv> [<width> <height> <frames> <fps> <frames per colour>]");
  const char* path = argv[1];
  const bool given = argc == 7;
  const int width = given ? std::atoi(argv[2]) : test_clip::kWidth;
  const int height = given ? std::atoi(argv[3]) : test_clip::kHeight;
  const int frames = given ? std::atoi(argv[4]) : test_clip::kFrames;
  const int fps = given ? std::atoi(argv[5]) : test_clip::kFramesPerSecond;
  const int perColour = given ? std::atoi(argv[6]) : test_clip::kFramesPerColour;
  // atoi gives 0 for text that is no number, so that is refused here too. The lower bounds also
  // keep the divisions by fps and perColour valid.
  if (width < 2 || height < 2 || frames < 1 || fps < 1 || perColour < 1) Fail("bad size or count");

  AVFormatContext* out = nullptr;
  if (avformat_alloc_output_context2(&out, nullptr, "matroska", path) < 0) Fail("no Matroska muxer");

  const AVCodec* mpeg4 = avcodec_find_encoder(AV_CODEC_ID_MPEG4);
  const AVCodec* pcm = avcodec_find_encoder(AV_CODEC_ID_PCM_S16LE);
  if (mpeg4 == nullptr || pcm == nullptr) Fail("no MPEG-4 or PCM encoder");
  AVStream* pictureStream = avformat_new_stream(out, nullptr);
  AVStream* soundStream = avformat_new_stream(out, nullptr);
  AVCodecContext* picture = avcodec_alloc_context3(mpeg4);
  picture->width = width;
  picture->height = height;
  picture->pix_fmt = AV_PIX_FMT_YUV420P;
  picture->time_base = AVRational{1, fps};
  picture->framerate = AVRational{fps, 1};
  picture->gop_size = perColour;  // a key frame at each colour, so seeks land exactly
  // Constant quality instead of a target bit rate: quantiser 2, scaled to lambda units.
  picture->flags |= AV_CODEC_FLAG_QSCALE;
  picture->global_quality = FF_QP2LAMBDA * 2;
  // Must be set before the encoder opens, since the codec headers are then made as extradata,
  // which the parameter copy below passes to the muxer.
  if (out->oformat->flags & AVFMT_GLOBALHEADER) picture->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  if (avcodec_open2(picture, mpeg4, nullptr) < 0) Fail("the MPEG-4 encoder did not open");
  avcodec_parameters_from_context(pictureStream->codecpar, picture);
  pictureStream->time_base = picture->time_base;

  AVCodecContext* sound = avcodec_alloc_context3(pcm);
  sound->sample_rate = kRate;
  sound->sample_fmt = AV_SAMPLE_FMT_S16;
  AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
  av_channel_layout_copy(&sound->ch_layout, &stereo);
  sound->time_base = AVRational{1, kRate};
  if (avcodec_open2(sound, pcm, nullptr) < 0) Fail("the PCM encoder did not open");
  avcodec_parameters_from_context(soundStream->codecpar, sound);
  soundStream->time_base = sound->time_base;

  if (avio_open(&out->pb, path, AVIO_FLAG_WRITE) < 0) Fail("the output cannot be written");
  // Needs the open output and both streams' parameters, and may change the streams' time bases.
  if (avformat_write_header(out, nullptr) < 0) Fail("the header cannot be written");

  AVFrame* frame = av_frame_alloc();
  frame->format = AV_PIX_FMT_YUV420P;
  frame->width = width;
  frame->height = height;
  if (av_frame_get_buffer(frame, 0) < 0) Fail("no picture memory");
  AVFrame* samples = av_frame_alloc();
  // One picture's share of sound: 1920 samples at 25 fps.
  const int samplesPerFrame = kRate / fps;
  samples->format = AV_SAMPLE_FMT_S16;
  samples->nb_samples = samplesPerFrame;
  samples->sample_rate = kRate;
  av_channel_layout_copy(&samples->ch_layout, &stereo);
  if (av_frame_get_buffer(samples, 0) < 0) Fail("no sound memory");

  int64_t sampleIndex = 0;
  for (int i = 0; i < frames; ++i) {
    // With 5 frames per colour, frame 7 gives 7 / 5 = 1, green; frame 50 wraps round to red.
    const test_clip::Colour c = test_clip::kColours[(i / perColour) % test_clip::kColourCount];
    // The encoder may still hold a reference to the last picture; this copies the buffer if so, so
    // that new pixels don't alter it.
    av_frame_make_writable(frame);
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) frame->data[0][y * frame->linesize[0] + x] = c.y;
    }
    // Chroma has half the size in both directions, rounded up so that an odd edge is covered:
    // width 65 needs 33.
    for (int y = 0; y < (height + 1) / 2; ++y) {
      for (int x = 0; x < (width + 1) / 2; ++x) {
        frame->data[1][y * frame->linesize[1] + x] = c.u;
        frame->data[2][y * frame->linesize[2] + x] = c.v;
      }
    }
    frame->pts = i;
    Encode(out, picture, pictureStream, frame);

    av_frame_make_writable(samples);
    auto* pcmData = reinterpret_cast<int16_t*>(samples->data[0]);
    // sampleIndex runs on across frames to keep the sine continuous; 1920 samples hold 17.6
    // cycles, so restarting each time would click.
    for (int s = 0; s < samplesPerFrame; ++s, ++sampleIndex) {
      const int16_t v = int16_t(8000.0 * std::sin(2.0 * M_PI * 440.0 * double(sampleIndex) / kRate));
      // Left and right are interleaved, so sample s fills slots 2s and 2s + 1.
      pcmData[2 * s] = pcmData[2 * s + 1] = v;
    }
    // The loop has already moved sampleIndex past this block, so step back to its first sample.
    samples->pts = sampleIndex - samplesPerFrame;
    Encode(out, sound, soundStream, samples);
  }
  // Both encoders must be drained before the trailer, or packets they still hold would be lost.
  Encode(out, picture, pictureStream, nullptr);
  Encode(out, sound, soundStream, nullptr);
  av_write_trailer(out);

  av_frame_free(&frame);
  av_frame_free(&samples);
  avcodec_free_context(&picture);
  avcodec_free_context(&sound);
  // pb belongs to the format context, so it is closed before that is freed.
  avio_closep(&out->pb);
  avformat_free_context(out);
  return 0;
}
