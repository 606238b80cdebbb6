// The FFmpeg calls of the video decoder, opened at run time on the first video: the five
// libraries and the some eighty they bring with them cost every process a third of its start
// (the loader's symbol lookups and mappings) when linked, and most runs play no video.
#pragma once

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/dict.h>
#include <libavutil/frame.h>
#include <libavutil/mathematics.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

namespace host {

// X(library, function) for every call the decoder makes; the library is the one that defines it.
#define KV_FFMPEG_CALLS(X)                                                                         \
  X(avutil, av_dict_set)                                                                           \
  X(avutil, av_dict_free)                                                                          \
  X(avutil, av_rescale_q)                                                                          \
  X(avutil, av_frame_alloc)                                                                        \
  X(avutil, av_frame_unref)                                                                        \
  X(avutil, av_frame_free)                                                                         \
  X(avcodec, avcodec_find_decoder)                                                                 \
  X(avcodec, avcodec_alloc_context3)                                                               \
  X(avcodec, avcodec_parameters_to_context)                                                        \
  X(avcodec, avcodec_open2)                                                                        \
  X(avcodec, avcodec_free_context)                                                                 \
  X(avcodec, avcodec_send_packet)                                                                  \
  X(avcodec, avcodec_receive_frame)                                                                \
  X(avcodec, avcodec_flush_buffers)                                                                \
  X(avcodec, av_packet_alloc)                                                                      \
  X(avcodec, av_packet_unref)                                                                      \
  X(avcodec, av_packet_free)                                                                       \
  X(avformat, avformat_open_input)                                                                 \
  X(avformat, avformat_find_stream_info)                                                           \
  X(avformat, avformat_close_input)                                                                \
  X(avformat, av_find_best_stream)                                                                 \
  X(avformat, av_read_frame)                                                                       \
  X(avformat, av_seek_frame)                                                                       \
  X(swscale, sws_getContext)                                                                       \
  X(swscale, sws_scale)                                                                            \
  X(swscale, sws_freeContext)                                                                      \
  X(swresample, swr_alloc_set_opts2)                                                               \
  X(swresample, swr_init)                                                                          \
  X(swresample, swr_get_out_samples)                                                               \
  X(swresample, swr_convert)                                                                       \
  X(swresample, swr_free)

struct FFmpegCalls {
#define KV_FFMPEG_MEMBER(library, name) decltype(&::name) name;
  KV_FFMPEG_CALLS(KV_FFMPEG_MEMBER)
#undef KV_FFMPEG_MEMBER
};

// Null when a library or one of its calls is missing (said once on stderr: no video plays).
// Loaded once, on the first call from any thread, and kept for the process.
const FFmpegCalls* LoadFFmpeg();

}  // namespace host
