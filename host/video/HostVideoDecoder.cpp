/*
 * Decodes a media source into a sequence of items: YUYV pictures and 48 kHz stereo float sound,
 * each stamped in microseconds. Opening picks the best picture and sound streams and opens a codec
 * for each; each call for the next item takes a decoded frame if one waits, and otherwise reads
 * packets into the codecs until one appears or the source ends. Items point into buffers the
 * decoder owns, so their data must be used before the next call, a seek does not free them, and
 * closing does. Seeking also restarts a decoder that had reached its end.
 */
#include "host/video/HostVideoDecoder.h"

extern "C" {
#include <libavutil/channel_layout.h>
#include <libavutil/imgutils.h>
#include <libavutil/opt.h>
}

#include <vector>

#include "host/video/FFmpegCalls.h"

namespace host {

// The defaults describe a decoder with nothing opened, which lets VideoDecoderClose clean up after
// a failure at any stage of opening. The one packet and one frame are shared by both streams, so
// each is unreferenced before its next use.
struct VideoDecoder {
  const FFmpegCalls* av = nullptr;
  AVFormatContext* format = nullptr;
  AVCodecContext* picture = nullptr;
  AVCodecContext* sound = nullptr;
  // -1 when there is no such stream or its codec would not open.
  int pictureStream = -1, soundStream = -1;
  AVPacket* packet = nullptr;
  AVFrame* frame = nullptr;
  SwsContext* scaler = nullptr;
  SwrContext* resampler = nullptr;
  int scalerWidth = 0, scalerHeight = 0, scalerFormat = -1;
  std::vector<uint8_t> pictureBytes;
  std::vector<float> soundSamples;
  bool atEnd = false;
  // Set once the codec has been told that no more packets follow.
  bool flushedPicture = false, flushedSound = false;
};

namespace {

AVCodecContext* OpenCodec(const FFmpegCalls& av, AVStream* stream) {
  const AVCodec* codec = av.avcodec_find_decoder(stream->codecpar->codec_id);
  if (codec == nullptr) return nullptr;
  AVCodecContext* context = av.avcodec_alloc_context3(codec);
  if (context == nullptr) return nullptr;
  if (av.avcodec_parameters_to_context(context, stream->codecpar) < 0 ||
      av.avcodec_open2(context, codec, nullptr) < 0) {
    av.avcodec_free_context(&context);
    return nullptr;
  }
  context->pkt_timebase = stream->time_base;
  return context;
}

// Converts from the stream's own time base: a stamp of 90000 at 1/90000 becomes 1000000. A frame
// without a stamp gets 0.
int64_t StampUs(const VideoDecoder* d, int streamIndex, int64_t stamp) {
  const FFmpegCalls& av = *d->av;
  if (stamp == AV_NOPTS_VALUE) return 0;
  return av.av_rescale_q(stamp, d->format->streams[streamIndex]->time_base, AVRational{1, 1000000});
}

bool ConvertPicture(VideoDecoder* d, VideoItem* item) {
  const FFmpegCalls& av = *d->av;
  AVFrame* f = d->frame;
  // The scaler is tied to one size and pixel format, so it is kept between frames and rebuilt when
  // either changes in mid-stream. It converts the format only; width and height stay the same.
  if (d->scaler == nullptr || d->scalerWidth != f->width || d->scalerHeight != f->height ||
      d->scalerFormat != f->format) {
    av.sws_freeContext(d->scaler);
    d->scaler = av.sws_getContext(f->width, f->height, AVPixelFormat(f->format), f->width, f->height,
                               AV_PIX_FMT_YUYV422, SWS_POINT, nullptr, nullptr, nullptr);
    d->scalerWidth = f->width;
    d->scalerHeight = f->height;
    d->scalerFormat = f->format;
    if (d->scaler == nullptr) return false;
  }
  // YUYV packs two pixels into four bytes, so an odd width is rounded up to a whole pair: 1920
  // pixels take 3840 bytes, 5 pixels take 12.
  const int stride = ((f->width + 1) / 2) * 4;
  d->pictureBytes.resize(size_t(stride) * size_t(f->height));
  uint8_t* planes[4] = {d->pictureBytes.data(), nullptr, nullptr, nullptr};
  int strides[4] = {stride, 0, 0, 0};
  av.sws_scale(d->scaler, f->data, f->linesize, 0, f->height, planes, strides);
  item->kind = VideoItemKind::Picture;
  item->ptsUs = StampUs(d, d->pictureStream, f->best_effort_timestamp);
  item->data = d->pictureBytes.data();
  item->length = int32_t(d->pictureBytes.size());
  item->stride = uint32_t(stride);
  item->width = uint32_t(f->width);
  item->height = uint32_t(f->height);
  return true;
}

bool ConvertSound(VideoDecoder* d, VideoItem* item) {
  const FFmpegCalls& av = *d->av;
  AVFrame* f = d->frame;
  // Built from the first sound frame's layout, format and rate, then kept, because it carries
  // samples over from one frame to the next. A seek discards it.
  if (d->resampler == nullptr) {
    AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
    if (av.swr_alloc_set_opts2(&d->resampler, &stereo, AV_SAMPLE_FMT_FLT, 48000, &f->ch_layout,
                            AVSampleFormat(f->format), f->sample_rate, 0, nullptr) < 0 ||
        av.swr_init(d->resampler) < 0)
      return false;
  }
  // An upper bound in samples per channel, counting those still held in the resampler. The buffer
  // needs twice that for stereo; the extra two keep it from being empty when the bound is 0.
  const int capacity = av.swr_get_out_samples(d->resampler, f->nb_samples);
  if (capacity < 0) return false;
  d->soundSamples.resize(size_t(capacity) * 2 + 2);
  uint8_t* out = reinterpret_cast<uint8_t*>(d->soundSamples.data());
  const int frames = av.swr_convert(d->resampler, &out, capacity,
                                    const_cast<const uint8_t**>(f->extended_data), f->nb_samples);
  if (frames < 0) return false;
  item->kind = VideoItemKind::Sound;
  item->ptsUs = StampUs(d, d->soundStream, f->best_effort_timestamp);
  item->data = out;
  // The number actually produced, per channel, which may be below the capacity, so the buffer's
  // size says nothing about the item's length.
  item->frames = frames;
  return true;
}

// A frame waiting in the codec, converted into the item.
int TakeFrame(VideoDecoder* d, AVCodecContext* codec, VideoItem* item, bool* ok) {
  const FFmpegCalls& av = *d->av;
  // A negative result covers both "needs more packets" and "fully drained"; VideoDecoderNext
  // treats them alike and moves on.
  const int r = av.avcodec_receive_frame(codec, d->frame);
  if (r < 0) return r;
  *ok = codec == d->picture ? ConvertPicture(d, item) : ConvertSound(d, item);
  // Released even when the conversion failed; the item points at the converted copy, not at the
  // frame.
  av.av_frame_unref(d->frame);
  return 0;
}

}  // namespace

VideoDecoder* VideoDecoderOpen(const char* url, const char* protocols, VideoStreams* streams) {
  const FFmpegCalls* calls = LoadFFmpeg();
  if (calls == nullptr) return nullptr;
  const FFmpegCalls& av = *calls;
  auto* d = new VideoDecoder();
  d->av = calls;
  AVDictionary* options = nullptr;
  av.av_dict_set(&options, "protocol_whitelist", protocols, 0);
  const int opened = av.avformat_open_input(&d->format, url, nullptr, &options);
  // avformat_open_input leaves the options it did not use in the dictionary, so it is freed
  // whether or not the open succeeded.
  av.av_dict_free(&options);
  if (opened < 0 || av.avformat_find_stream_info(d->format, nullptr) < 0) {
    VideoDecoderClose(d);
    return nullptr;
  }
  d->pictureStream = av.av_find_best_stream(d->format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
  d->soundStream = av.av_find_best_stream(d->format, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
  if (d->pictureStream >= 0) d->picture = OpenCodec(av, d->format->streams[d->pictureStream]);
  if (d->soundStream >= 0) d->sound = OpenCodec(av, d->format->streams[d->soundStream]);
  // One usable stream is enough to go on. Resetting the index makes VideoDecoderNext drop the
  // other stream's packets, since no packet has stream index -1.
  if (d->picture == nullptr) d->pictureStream = -1;
  if (d->sound == nullptr) d->soundStream = -1;
  d->packet = av.av_packet_alloc();
  d->frame = av.av_frame_alloc();
  if ((d->picture == nullptr && d->sound == nullptr) || d->packet == nullptr || d->frame == nullptr) {
    VideoDecoderClose(d);
    return nullptr;
  }
  *streams = VideoStreams{};
  // FFmpeg counts the container's duration in microseconds already. An unknown duration is
  // negative and leaves the default in place.
  if (d->format->duration > 0) streams->durationUs = d->format->duration;
  streams->seekable = d->format->pb != nullptr && (d->format->pb->seekable & AVIO_SEEKABLE_NORMAL) != 0;
  streams->hasPicture = d->picture != nullptr;
  if (d->picture != nullptr) {
    streams->width = uint32_t(d->picture->width);
    streams->height = uint32_t(d->picture->height);
  }
  streams->hasSound = d->sound != nullptr;
  return d;
}

// Also runs on a half-opened decoder: these FFmpeg calls accept null handles. The function table
// is not released, as it is shared by the whole process.
void VideoDecoderClose(VideoDecoder* d) {
  if (d == nullptr) return;
  const FFmpegCalls& av = *d->av;
  av.sws_freeContext(d->scaler);
  av.swr_free(&d->resampler);
  av.av_frame_free(&d->frame);
  av.av_packet_free(&d->packet);
  av.avcodec_free_context(&d->picture);
  av.avcodec_free_context(&d->sound);
  av.avformat_close_input(&d->format);
  delete d;
}

VideoItemKind VideoDecoderNext(VideoDecoder* d, VideoItem* item) {
  const FFmpegCalls& av = *d->av;
  *item = VideoItem{};
  for (;;) {
    // Frames already decoded come first.
    for (AVCodecContext* codec : {d->picture, d->sound}) {
      if (codec == nullptr) continue;
      bool ok = true;
      if (TakeFrame(d, codec, item, &ok) == 0) {
        if (!ok) item->kind = VideoItemKind::Error;
        return item->kind;
      }
    }
    if (d->atEnd) {
      // Drain each codec once, then the end.
      if (d->picture != nullptr && !d->flushedPicture) {
        d->flushedPicture = true;
        av.avcodec_send_packet(d->picture, nullptr);
        continue;
      }
      if (d->sound != nullptr && !d->flushedSound) {
        d->flushedSound = true;
        av.avcodec_send_packet(d->sound, nullptr);
        continue;
      }
      item->kind = VideoItemKind::End;
      return item->kind;
    }
    // Reached only when neither codec has a frame to give, so both have been emptied before new
    // input arrives.
    const int r = av.av_read_frame(d->format, d->packet);
    if (r == AVERROR_EOF) {
      d->atEnd = true;
      continue;
    }
    if (r < 0) {
      item->kind = VideoItemKind::Error;
      return item->kind;
    }
    AVCodecContext* codec = d->packet->stream_index == d->pictureStream ? d->picture
                            : d->packet->stream_index == d->soundStream ? d->sound
                                                                         : nullptr;
    int sent = 0;
    if (codec != nullptr) sent = av.avcodec_send_packet(codec, d->packet);
    av.av_packet_unref(d->packet);
    // Damaged data costs only that packet, and reading goes on with the next one. Other codec
    // errors are returned as an error item.
    if (sent < 0 && sent != AVERROR(EAGAIN) && sent != AVERROR_INVALIDDATA) {
      item->kind = VideoItemKind::Error;
      return item->kind;
    }
  }
}

bool VideoDecoderSeek(VideoDecoder* d, int64_t positionUs) {
  const FFmpegCalls& av = *d->av;
  // Stream -1 makes the position count in AV_TIME_BASE units, which are microseconds, so 2500000
  // stays 2500000. The backward flag lands at or before the target, so the first items may carry
  // earlier stamps than positionUs.
  if (av.av_seek_frame(d->format, -1, positionUs * AV_TIME_BASE / 1000000, AVSEEK_FLAG_BACKWARD) < 0)
    return false;
  // Drops frames from the old position and ends draining, so the codecs accept packets again.
  if (d->picture != nullptr) av.avcodec_flush_buffers(d->picture);
  if (d->sound != nullptr) av.avcodec_flush_buffers(d->sound);
  // Its held-back samples belong to the old position; the next sound frame builds a new one.
  if (d->resampler != nullptr) av.swr_free(&d->resampler);
  d->atEnd = d->flushedPicture = d->flushedSound = false;
  return true;
}

}  // namespace host
