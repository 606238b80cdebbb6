// Texture pages made on the off-screen device from the default data's own compact pages (the first
// kPages, each cut to the frames it holds), the two ways a page gets its texture:
// - /0 at its first use: each page decoded and uploaded on the main thread as a draw binds it;
// - /1 prefetched: the pages go to the decoder thread at once, and each frame's step makes the
//   textures of those decoded so far, until all are made.
// Reported, nothing asserted (CPU of the main thread alone): main_ms, all of it; longest_ms, the
// costliest single step (a page's first use, the prefetch call, one frame's step); steps, the
// frames the prefetched pages took to arrive (0 for first use); mtexels, the pages' size.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

#include "bench/OffscreenDevice.h"
#include "runtime/Files/Graphics_API/TexturePageDecoders.h"
#include "runtime/Files/Graphics_API/WinMetro/TexturePage.h"
#include "tests/game/harness/GameRun.h"
#include "bench/BenchIterations.h"

namespace {

constexpr size_t kPages = 24;  // as many as the map's prefetch asks for

double MainThreadMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

uint32_t U32(const std::vector<uint8_t>& b, size_t at) {
  return at + 4 <= b.size() ? uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 |
                                  uint32_t(b[at + 3]) << 24
                            : 0;
}

// The encoded sources of the data file's first compact pages, in page order.
std::vector<std::vector<uint8_t>> DataFilePages() {
  std::vector<uint8_t> file;
  if (FILE* f = std::fopen(game_test::DefaultDataFile(), "rb")) {
    uint8_t chunk[1 << 16];
    for (size_t n; (n = std::fread(chunk, 1, sizeof chunk, f)) > 0;) file.insert(file.end(), chunk, chunk + n);
    std::fclose(f);
  }
  std::vector<std::vector<uint8_t>> pages;
  for (size_t at = 8; at + 8 <= file.size(); at += 8 + U32(file, at + 4)) {
    if (U32(file, at) != 0x52545854) continue;  // "TXTR"
    const size_t list = at + 8;
    for (uint32_t i = 0, count = U32(file, list); i < count && pages.size() < kPages; ++i) {
      const size_t record = U32(file, list + 4 + size_t(i) * 4);
      const uint32_t size = U32(file, record + 8), data = U32(file, record + 24);
      const uint32_t magic = U32(file, data);
      if (data == 0 || size_t(data) + size > file.size() || (magic != 0x716F6966 && magic != 0x716F7A32)) continue;
      pages.emplace_back(file.begin() + data, file.begin() + data + size);
    }
  }
  return pages;
}

void BM_TexturePagesMade(benchmark::State& state) {
  const bool prefetched = state.range(0) != 0;
  const std::vector<std::vector<uint8_t>> sources = DataFilePages();
  if (sources.empty()) {
    state.SkipWithError("the default data file is not built");
    return;
  }
  double texels = 0;
  for (const std::vector<uint8_t>& s : sources) texels += double(U32(s, 4) & 0xFFFF) * double(U32(s, 4) >> 16);
  if (!bench_device::Start(state)) return;
  TexturePageDecoders_InstallHooks();
  double total = 0, longest = 0, steps = 0;
  for (auto _ : state) {
    std::vector<TexturePage*> pages;
    for (const std::vector<uint8_t>& s : sources)
      pages.push_back(TexturePage_CreateFromEncoded(s.data(), uint32_t(s.size()), nullptr, 0, true));
    auto step = [&](auto&& work) {
      const double start = MainThreadMs();
      work();
      const double spent = MainThreadMs() - start;
      total += spent;
      longest = std::max(longest, spent);
    };
    if (prefetched) {
      step([&] {
        for (TexturePage* p : pages) TexturePage_Prefetch(p);
      });
      auto pending = [&] {
        return std::any_of(pages.begin(), pages.end(),
                           [](const TexturePage* p) { return p->device && (p->device->flags & kDevicePending); });
      };
      while (pending()) {
        step([] { TexturePage_MakeDecodedAhead(); });
        bench_device::FinishFrame();
        ++steps;
        timespec frame{0, 2'000'000};  // the rest of a frame the game spends elsewhere
        nanosleep(&frame, nullptr);
      }
    } else {
      for (TexturePage* p : pages) step([&] { TexturePage_EnsureDevice(p, true, 0, nullptr, 0, 0); });
      bench_device::FinishFrame();
    }
    state.PauseTiming();
    for (TexturePage* p : pages) TexturePage_Free(p);
    bench_device::FinishFrame();
    state.ResumeTiming();
  }
  const double n = double(state.iterations());
  state.counters["main_ms"] = total / n;
  state.counters["longest_ms"] = longest;
  state.counters["steps"] = steps / n;
  state.counters["mtexels"] = texels / 1e6;
  bench_device::Stop();
}
BENCHMARK(BM_TexturePagesMade)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(kv_bench::Iterations(5));

}  // namespace
