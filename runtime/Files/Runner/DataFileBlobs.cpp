#include "runtime/Files/Runner/DataFileBlobs.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <vector>

#include "runtime/Files/Code/CodeSource.h"
#include "runtime/Files/Runner/DataFileFormat.h"
#include "runtime/Files/Runner/DataFileImage.h"
#include "runtime/Files/Runner/DataFileSeams.h"
#include "runtime/Platform/Console.h"
#include "runtime/Platform/MemoryManager.h"

namespace {

struct BlobSource {
  int fd = -1;
  const uint8_t* bytes = nullptr;
  uint32_t size = 0;
};
BlobSource g_Source;

struct BlobSpan {
  uint64_t begin, end;
};

// Blobs closer than this are one span: the bytes between them are the builder's alignment.
constexpr uint64_t kBlobPadding = 16;

// What one chunk's tables say: the blob spans, and the bytes of the tables themselves, which
// stay. False when the tables do not hold together inside the file.
struct ChunkPlan {
  std::vector<BlobSpan> blobs;
  std::vector<BlobSpan> tables;
};

// The chunk's list: a count and that many offsets (a table), each non-zero one planned by
// `entry`, which answers false when its entry does not hold together.
template <typename PlanEntry>
bool PlanList(const uint8_t* image, uint32_t payload, uint32_t length, ChunkPlan* plan, PlanEntry entry) {
  if (length < 4) return false;
  const uint32_t count = Wad_LoadU32(image + payload);
  if (uint64_t(count) * 4 + 4 > length) return false;
  plan->tables.push_back({payload, payload + 4 + uint64_t(count) * 4});
  for (uint32_t i = 0; i < count; ++i) {
    const uint32_t at = Wad_LoadU32(image + payload + 4 + 4 * i);
    if (at != 0 && !entry(at)) return false;
  }
  return true;
}

// TXTR: a count, record offsets, records of 28 bytes (+8 the data's size, +24 its offset).
bool PlanPageBlobs(const uint8_t* image, uint32_t size, uint32_t payload, uint32_t length, ChunkPlan* plan) {
  return PlanList(image, payload, length, plan, [&](uint32_t record) {
    if (uint64_t(record) + WAD_TEXTURE_RECORD > size) return false;
    plan->tables.push_back({record, uint64_t(record) + WAD_TEXTURE_RECORD});
    const uint32_t bytes = Wad_LoadU32(image + record + 8);
    const uint32_t at = Wad_LoadU32(image + record + 24);
    if (at != 0) plan->blobs.push_back({at, uint64_t(at) + bytes});
    return at == 0 || uint64_t(at) + bytes <= size;
  });
}

// AUDO: a count, entry offsets; an entry is a 32-bit length, then the bytes. An Ogg stream is
// only decoded, so its entry (length and bytes) is a blob; a wave stays in the image, which the
// sound's buffer plays from.
bool PlanSoundBlobs(const uint8_t* image, uint32_t size, uint32_t payload, uint32_t length, ChunkPlan* plan) {
  return PlanList(image, payload, length, plan, [&](uint32_t at) {
    if (uint64_t(at) + 4 > size || uint64_t(at) + 4 + Wad_LoadU32(image + at) > size) return false;
    const BlobSpan entry{at, uint64_t(at) + 4 + Wad_LoadU32(image + at)};
    const bool stream = entry.end - entry.begin >= 8 && std::memcmp(image + at + 4, "OggS", 4) == 0;
    (stream ? plan->blobs : plan->tables).push_back(entry);
    return true;
  });
}

// The whole memory pages of [begin, end) of the image cleared: given back, or, for a block kept
// to be read into again, zeroed in place (its pages would be faulted in again by the next read).
uint64_t GiveBackPages(uint8_t* image, uint64_t begin, uint64_t end, bool keepPages) {
  const uintptr_t page = uintptr_t(sysconf(_SC_PAGESIZE));
  const uintptr_t from = (uintptr_t(image) + begin + page - 1) & ~(page - 1);
  const uintptr_t to = (uintptr_t(image) + end) & ~(page - 1);
  if (to <= from) return 0;
  if (keepPages || madvise(reinterpret_cast<void*>(from), to - from, MADV_DONTNEED) != 0) {
    std::memset(reinterpret_cast<void*>(from), 0, to - from);
  }
  return to - from;
}

// The blobs inside the chunk's payload, joined across padding, less the chunk's tables.
uint64_t GiveBackPlanned(uint8_t* image, uint32_t payload, uint32_t length, ChunkPlan& plan, bool keepPages) {
  const uint64_t first = payload, last = uint64_t(payload) + length;
  std::vector<BlobSpan> spans;
  for (BlobSpan s : plan.blobs) {
    s.begin = std::max(s.begin, first);
    s.end = std::min(s.end, last);
    if (s.begin < s.end) spans.push_back(s);
  }
  std::sort(spans.begin(), spans.end(), [](BlobSpan a, BlobSpan b) { return a.begin < b.begin; });
  std::sort(plan.tables.begin(), plan.tables.end(), [](BlobSpan a, BlobSpan b) { return a.begin < b.begin; });
  uint64_t cleared = 0;
  for (size_t i = 0; i < spans.size();) {
    BlobSpan joined = spans[i];
    for (++i; i < spans.size() && spans[i].begin <= joined.end + kBlobPadding; ++i) {
      joined.end = std::max(joined.end, spans[i].end);
    }
    // The pieces of the joined span between the tables.
    uint64_t from = joined.begin;
    for (const BlobSpan& t : plan.tables) {
      if (t.end <= from || t.begin >= joined.end) continue;
      if (t.begin > from) cleared += GiveBackPages(image, from, t.begin, keepPages);
      from = std::max(from, t.end);
    }
    if (from < joined.end) cleared += GiveBackPages(image, from, joined.end, keepPages);
  }
  return cleared;
}

// A stream that loops over a failing read would say it again and again: once a load is enough.
std::atomic<bool> g_Reported{false};

bool ReportUnreadable(uint32_t at, uint32_t count, const char* why) {
  if (g_ReleaseConsole && !g_Reported.exchange(true)) {
    g_ReleaseConsole->Output(
        "Data file %s: %u bytes at offset %u cannot be read: %s (the file must stay as it was "
        "while the game runs)\n",
        DataFileName ? DataFileName : "", count, at, why);
  }
  return false;
}

}  // namespace

void WadBlobs_UseFile(int fd, uint32_t size) {
  WadBlobs_Forget();
  g_Source.fd = fd;
  g_Source.size = size;
}

void WadBlobs_UseBytes(const uint8_t* bytes, uint32_t size) {
  WadBlobs_Forget();
  g_Source.bytes = bytes;
  g_Source.size = size;
}

void WadBlobs_Forget() {
  if (g_Source.fd >= 0) close(g_Source.fd);
  g_Source = BlobSource{};
  g_Reported = false;
}

uint64_t WadBlobs_TakeOut(uint8_t* image, uint32_t size, bool keepPages) {
  if (image == nullptr || size < WAD_CONTAINER_HEADER) return 0;
  uint64_t cleared = 0;
  uint32_t cursor = WAD_CONTAINER_HEADER;
  // The walk stops at the first header that does not fit; the passes report it.
  while (size - cursor >= WAD_CHUNK_HEADER) {
    const uint32_t tag = Wad_LoadU32(image + cursor);
    const uint32_t length = Wad_LoadU32(image + cursor + 4);
    const uint32_t payload = cursor + WAD_CHUNK_HEADER;
    if (length > size - payload) break;
    ChunkPlan plan;
    const bool planned = (tag == Wad_Tag("TXTR") && PlanPageBlobs(image, size, payload, length, &plan)) ||
                         (tag == Wad_Tag("AUDO") && PlanSoundBlobs(image, size, payload, length, &plan));
    if (planned) cleared += GiveBackPlanned(image, payload, length, plan, keepPages);
    cursor = payload + length;
  }
  return cleared;
}

bool WadBlob_Read(uint32_t at, uint32_t count, void* out) {
  const BlobSource source = g_Source.fd >= 0 || g_Source.bytes ? g_Source : BlobSource{-1, DataFileImage, DataFileSize};
  if (uint64_t(at) + count > source.size) return ReportUnreadable(at, count, "they lie past the end of the file");
  if (source.fd < 0) {
    if (count) std::memcpy(out, source.bytes + at, count);
    return true;
  }
  for (uint32_t done = 0; done < count;) {
    const ssize_t n = pread(source.fd, static_cast<uint8_t*>(out) + done, count - done, off_t(at) + done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return ReportUnreadable(at, count, std::strerror(errno));
    if (n == 0) return ReportUnreadable(at, count, "the file is shorter than when the game started");
    done += uint32_t(n);
  }
  return true;
}

uint8_t* WadBlob_ReadBlock(uint32_t at, uint32_t count, uint32_t slack) {
  auto* block = static_cast<uint8_t*>(KV_ALLOC(uint64_t(count) + slack + 1));
  if (block == nullptr) return nullptr;
  if (!WadBlob_Read(at, count, block)) {
    KV_FREE(block);
    return nullptr;
  }
  std::memset(block + count, 0, slack + 1);
  return block;
}
