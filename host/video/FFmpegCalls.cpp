/*
 * Opens the five FFmpeg libraries by versioned file name and fills a table of function pointers
 * from them. The table counts as loaded only when each library and each listed call was found; the
 * first one missing ends the load and is named in the message.
 */
#include "host/video/FFmpegCalls.h"

#include "host/HostLibrary.h"

namespace host {

namespace {

// The file names the headers' versions give (FFmpeg's libraries take their major version as
// their ABI number), so the libraries opened are those the decoder was compiled against.
#define KV_FFMPEG_FILE(library, major) "lib" #library ".so." AV_STRINGIFY(major)
// With a major version of 60 this would be "libavcodec.so.60" for avcodec.
constexpr const char* kAvutil = KV_FFMPEG_FILE(avutil, LIBAVUTIL_VERSION_MAJOR);
constexpr const char* kAvcodec = KV_FFMPEG_FILE(avcodec, LIBAVCODEC_VERSION_MAJOR);
constexpr const char* kAvformat = KV_FFMPEG_FILE(avformat, LIBAVFORMAT_VERSION_MAJOR);
constexpr const char* kSwscale = KV_FFMPEG_FILE(swscale, LIBSWSCALE_VERSION_MAJOR);
constexpr const char* kSwresample = KV_FFMPEG_FILE(swresample, LIBSWRESAMPLE_VERSION_MAJOR);
#undef KV_FFMPEG_FILE

bool Fail(const char* what) { return SayNotLoaded("video", what, "no video plays"); }

bool Load(FFmpegCalls* calls) {
  // The local variable names must match the library column of KV_FFMPEG_CALLS, because the macro
  // below uses that column as the variable to search.
  Library* avutil = LoadLibrary(kAvutil, nullptr, 0);
  if (avutil == nullptr) return Fail(kAvutil);
  Library* avcodec = LoadLibrary(kAvcodec, nullptr, 0);
  if (avcodec == nullptr) return Fail(kAvcodec);
  Library* avformat = LoadLibrary(kAvformat, nullptr, 0);
  if (avformat == nullptr) return Fail(kAvformat);
  Library* swscale = LoadLibrary(kSwscale, nullptr, 0);
  if (swscale == nullptr) return Fail(kSwscale);
  Library* swresample = LoadLibrary(kSwresample, nullptr, 0);
  if (swresample == nullptr) return Fail(kSwresample);
// Each entry expands to a lookup such as FindCall(avutil, "av_dict_set", &calls->av_dict_set).
#define KV_FFMPEG_FIND(library, name) \
  if (!FindCall(library, #name, &calls->name)) return Fail(#name);
  KV_FFMPEG_CALLS(KV_FFMPEG_FIND)
#undef KV_FFMPEG_FIND
  return true;
}

}  // namespace

const FFmpegCalls* LoadFFmpeg() { return LoadedOnce<FFmpegCalls, Load>(); }

}  // namespace host
