// Video decoding plus the conversion to 32-bit pixels, on a generated 1280 x 720 clip, in
// pictures per second.
#include <benchmark/benchmark.h>

#include <vector>

#include "host/video/HostVideoDecoder.h"
#include "runtime/Files/Video/VideoConvert.h"

static void BM_VideoDecodeAndConvert(benchmark::State& state) {
  // One buffer of 921,600 pixels serves every picture, each conversion overwriting the last; its
  // size goes to the converter as the capacity.
  std::vector<uint32_t> pixels(1280 * 720);
  int64_t pictures = 0;
  for (auto _ : state) {
    // Opening and closing the decoder are inside the timed loop, so each iteration pays for them
    // along with one pass over the clip.
    host::VideoStreams streams;
    host::VideoDecoder* decoder = host::VideoDecoderOpen(KV_BENCH_CLIP, "file", &streams);
    if (decoder == nullptr) {
      state.SkipWithError("the clip did not open");
      return;
    }
    host::VideoItem item;
    for (host::VideoItemKind kind; (kind = host::VideoDecoderNext(decoder, &item)) != host::VideoItemKind::End &&
                                   kind != host::VideoItemKind::Error;) {
      // Items of other kinds are passed over and do not count as pictures.
      if (kind != host::VideoItemKind::Picture) continue;
      Video_ConvertYuy2(item.data, item.length, item.stride, item.width, item.height, pixels.data(),
                        int64_t(pixels.size()));
      ++pictures;
    }
    host::VideoDecoderClose(decoder);
    benchmark::DoNotOptimize(pixels.data());
  }
  // The count runs over all iterations, and kIsRate divides it by the elapsed time.
  state.counters["pictures/s"] = benchmark::Counter(double(pictures), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_VideoDecodeAndConvert)->Unit(benchmark::kMillisecond);
