#include "host/video/FFmpegCalls.h"

#include <dlfcn.h>

#include "host/HostLibrary.h"

namespace host {

namespace {

// The file names the headers' versions give (FFmpeg's libraries take their major version as
// their ABI number), so the libraries opened are those the decoder was compiled against.
#define KV_FFMPEG_FILE(library, major) "lib" #library ".so." AV_STRINGIFY(major)
constexpr const char* kAvutil = KV_FFMPEG_FILE(avutil, LIBAVUTIL_VERSION_MAJOR);
constexpr const char* kAvcodec = KV_FFMPEG_FILE(avcodec, LIBAVCODEC_VERSION_MAJOR);
constexpr const char* kAvformat = KV_FFMPEG_FILE(avformat, LIBAVFORMAT_VERSION_MAJOR);
constexpr const char* kSwscale = KV_FFMPEG_FILE(swscale, LIBSWSCALE_VERSION_MAJOR);
constexpr const char* kSwresample = KV_FFMPEG_FILE(swresample, LIBSWRESAMPLE_VERSION_MAJOR);
#undef KV_FFMPEG_FILE

bool Fail(const char* what) { return SayNotLoaded("video", what, "no video plays"); }

bool Load(FFmpegCalls* calls) {
  void* avutil = dlopen(kAvutil, RTLD_NOW | RTLD_LOCAL);
  if (avutil == nullptr) return Fail(kAvutil);
  void* avcodec = dlopen(kAvcodec, RTLD_NOW | RTLD_LOCAL);
  if (avcodec == nullptr) return Fail(kAvcodec);
  void* avformat = dlopen(kAvformat, RTLD_NOW | RTLD_LOCAL);
  if (avformat == nullptr) return Fail(kAvformat);
  void* swscale = dlopen(kSwscale, RTLD_NOW | RTLD_LOCAL);
  if (swscale == nullptr) return Fail(kSwscale);
  void* swresample = dlopen(kSwresample, RTLD_NOW | RTLD_LOCAL);
  if (swresample == nullptr) return Fail(kSwresample);
#define KV_FFMPEG_FIND(library, name)                                               \
  calls->name = reinterpret_cast<decltype(calls->name)>(dlsym(library, #name));     \
  if (calls->name == nullptr) return Fail(#name);
  KV_FFMPEG_CALLS(KV_FFMPEG_FIND)
#undef KV_FFMPEG_FIND
  return true;
}

}  // namespace

const FFmpegCalls* LoadFFmpeg() {
  static FFmpegCalls calls{};
  static const bool loaded = Load(&calls);
  return loaded ? &calls : nullptr;
}

}  // namespace host
