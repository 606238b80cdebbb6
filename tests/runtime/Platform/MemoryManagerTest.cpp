#include "runtime/Platform/MemoryManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <new>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "host/HostHeap.h"
#include "runtime/Platform/Bucket.h"
#include "runtime/Platform/Console.h"
#include "runtime/Platform/Thread.h"

namespace {

#if defined(KV_MEMORY_PASSTHROUGH)
constexpr bool kPassthrough = true;
#else
constexpr bool kPassthrough = false;
#endif

#define SKIP_IN_PASSTHROUGH()                                                          \
  do {                                                                                 \
    if (kPassthrough) GTEST_SKIP() << "the pass-through build has no pools or headers"; \
  } while (0)

constexpr uint64_t kHugeRequest = uint64_t(1) << 60;
// Where a test keeps what an allocation returned: the compiler may drop an allocation whose result
// is never used, and with it the call a test means to make.
void* volatile g_kept = nullptr;

uint32_t Word(const void* block, ptrdiff_t offset) {
  uint32_t word;
  std::memcpy(&word, static_cast<const char*>(block) + offset, sizeof word);
  return word;
}

bool AllBytesAre(const void* block, size_t size, unsigned char value) {
  const auto* bytes = static_cast<const unsigned char*>(block);
  return std::all_of(bytes, bytes + size, [value](unsigned char b) { return b == value; });
}

void FillPattern(void* block, size_t size, unsigned seed) {
  auto* bytes = static_cast<unsigned char*>(block);
  for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<unsigned char>(seed + i * 7 + 1);
}

bool HasPattern(const void* block, size_t size, unsigned seed) {
  const auto* bytes = static_cast<const unsigned char*>(block);
  for (size_t i = 0; i < size; ++i) {
    if (bytes[i] != static_cast<unsigned char>(seed + i * 7 + 1)) return false;
  }
  return true;
}

void* Alloc(uint64_t size, bool clear = false) {
  return MemoryManager_Alloc(size, __FILE__, __LINE__, clear);
}
void* Realloc(void* block, uint64_t size) {
  return MemoryManager_Realloc(block, size, __FILE__, __LINE__);
}

// Collects what the allocator writes on a console.
struct RecordingConsole : tagIConsole {
  void Output(const char* format, ...) override __attribute__((format(printf, 2, 3))) {
    char line[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    text += line;
  }
  std::string text;
};

struct StderrConsole : tagIConsole {
  void Output(const char* format, ...) override __attribute__((format(printf, 2, 3))) {
    va_list args;
    va_start(args, format);
    std::vfprintf(stderr, format, args);
    va_end(args);
  }
};

// What the out-of-memory handler was called with. Fixed storage: it must not allocate.
struct HandlerCalls {
  int count = 0;
  bool raise = false;
  char text[1024] = {};
};
HandlerCalls g_handlerCalls;

void RecordHandlerCall(const char* text, bool raise) {
  ++g_handlerCalls.count;
  g_handlerCalls.raise = raise;
  std::snprintf(g_handlerCalls.text, sizeof g_handlerCalls.text, "%s", text);
}

std::string FailureText(uint64_t size) {
  return "Memory allocation failed: Attempting to allocate " + std::to_string(size) + " bytes\n";
}

class MemoryManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    MemoryManager_Init();
    g_handlerCalls = HandlerCalls{};
    savedRelease_ = g_ReleaseConsole;
    g_ReleaseConsole = &console_;
  }
  void TearDown() override {
    MemoryManager_SetOutOfMemoryHandler(nullptr);
    g_ReleaseConsole = savedRelease_;
  }
  RecordingConsole console_;

 private:
  tagIConsole* savedRelease_ = nullptr;
};

TEST_F(MemoryManagerTest, ZeroSizeGivesNullWithoutReport) {
  MemoryManager_SetOutOfMemoryHandler(RecordHandlerCall);
  EXPECT_EQ(Alloc(0), nullptr);
  EXPECT_EQ(Alloc(0, true), nullptr);
  EXPECT_EQ(MemoryManager_AllocAligned(0, 64, __FILE__, __LINE__, true), nullptr);
  EXPECT_EQ(Realloc(nullptr, 0), nullptr);
  void* block = Alloc(100);
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(Realloc(block, 0), nullptr);  // releases the block
  EXPECT_EQ(kv_malloc(0), nullptr);
  MemoryManager_Free(nullptr);
  EXPECT_EQ(g_handlerCalls.count, 0);
  EXPECT_EQ(console_.text, "");
}

// Element size 0: a headed block.
struct SizeCase {
  uint64_t size;
  uint32_t elementSize;
};
constexpr SizeCase kSizeCases[] = {
    {1, 8},      {8, 8},      {9, 16},     {16, 16},     {17, 32},        {32, 32},
    {33, 64},    {64, 64},    {65, 128},   {128, 128},   {129, 256},      {256, 256},
    {257, 512},  {512, 512},  {513, 0},    {1000, 0},    {16383, 0},      {16384, 16384},
    {16385, 0},  {100000, 0},
};

TEST_F(MemoryManagerTest, SizeClassBoundaries) {
  SKIP_IN_PASSTHROUGH();
  for (const SizeCase& c : kSizeCases) {
    SCOPED_TRACE(testing::Message() << "size " << c.size);
    void* block = Alloc(c.size);
    ASSERT_NE(block, nullptr);
    if (c.elementSize) {
      EXPECT_FALSE(MemoryManager_IsValidBlock(block));
      EXPECT_EQ(uintptr_t(block) % c.elementSize, 0u);
      // A pool element's size is its class's element size.
      EXPECT_EQ(Realloc(block, c.elementSize), block);
    } else {
      EXPECT_TRUE(MemoryManager_IsValidBlock(block));
      uint64_t link;
      std::memcpy(&link, static_cast<char*>(block) - 32, sizeof link);
      EXPECT_EQ(link, 0u);
      EXPECT_EQ(int32_t(Word(block, -24)), int32_t(c.size));
      EXPECT_EQ(Word(block, -20), 0xDEADC0DEu);
      EXPECT_EQ(Word(block, -16), 0xBAADB00Bu);
      EXPECT_EQ(Realloc(block, c.size), block);
    }
    MemoryManager_Free(block);
  }
}

TEST_F(MemoryManagerTest, LastFreedElementIsReusedFirst) {
  SKIP_IN_PASSTHROUGH();
  for (uint64_t size : {8u, 100u, 512u, 16384u}) {
    SCOPED_TRACE(testing::Message() << "size " << size);
    void* a = Alloc(size);
    void* b = Alloc(size);
    ASSERT_TRUE(a && b);
    MemoryManager_Free(a);
    MemoryManager_Free(b);
    void* first = Alloc(size);
    void* second = Alloc(size);
    EXPECT_EQ(first, b);
    EXPECT_EQ(second, a);
    MemoryManager_Free(first);
    MemoryManager_Free(second);
  }
}

TEST_F(MemoryManagerTest, ReallocOfHeadedBlocks) {
  SKIP_IN_PASSTHROUGH();
  void* block = Alloc(1000);
  FillPattern(block, 1000, 3);
  EXPECT_EQ(Realloc(block, 1000), block);

  void* grown = Realloc(block, 2000);
  ASSERT_NE(grown, nullptr);
  EXPECT_NE(grown, block);
  EXPECT_TRUE(HasPattern(grown, 1000, 3));
  EXPECT_TRUE(AllBytesAre(static_cast<char*>(grown) + 1000, 1000, 0));

  void* shrunk = Realloc(grown, 600);  // a shrinking request moves the block too
  ASSERT_NE(shrunk, nullptr);
  EXPECT_NE(shrunk, grown);
  EXPECT_TRUE(HasPattern(shrunk, 600, 3));

  void* pooled = Realloc(shrunk, 8);
  EXPECT_FALSE(MemoryManager_IsValidBlock(pooled));
  EXPECT_TRUE(HasPattern(pooled, 8, 3));
  MemoryManager_Free(pooled);
}

// Growth keeps the contents and the block's kind; a headed block's header follows its new size.
TEST_F(MemoryManagerTest, GrowKeepsContentsAndNeverShrinks) {
  void* small = Alloc(100);
  FillPattern(small, 100, 4);
  EXPECT_EQ(MemoryManager_Grow(small, 50), small);  // never shrinks

  void* headed = MemoryManager_Grow(small, 3000);  // a pool element becomes a headed block
  ASSERT_NE(headed, nullptr);
  EXPECT_TRUE(HasPattern(headed, 100, 4));
  FillPattern(headed, 3000, 6);
  void* larger = MemoryManager_Grow(headed, 1 << 20);
  ASSERT_NE(larger, nullptr);
  EXPECT_TRUE(HasPattern(larger, 3000, 6));
  if (!kPassthrough) {
    EXPECT_TRUE(MemoryManager_IsValidBlock(larger));
    EXPECT_EQ(Word(larger, -24), uint32_t(1) << 20);  // the header names the new size
    // Realloc reads the size from the header: a block of that size comes back unchanged.
    EXPECT_EQ(Realloc(larger, 1 << 20), larger);
  }
  std::memset(larger, 1, 1 << 20);  // every byte of the new size is the caller's
  MemoryManager_Free(larger);

  void* fresh = MemoryManager_Grow(nullptr, 40);
  ASSERT_NE(fresh, nullptr);
  MemoryManager_Free(fresh);
}

TEST_F(MemoryManagerTest, ReallocOfPoolElementsUsesTheElementSize) {
  SKIP_IN_PASSTHROUGH();
  // 100 bytes live in a 128-byte element.
  void* block = Alloc(100);
  FillPattern(block, 100, 5);
  EXPECT_EQ(Realloc(block, 128), block);
  void* moved = Realloc(block, 100);
  EXPECT_NE(moved, block);
  EXPECT_TRUE(HasPattern(moved, 100, 5));
  MemoryManager_Free(moved);

  // A 10-byte request holds 16 bytes: all 16 move, then the tail is zero.
  void* small = Alloc(10);
  FillPattern(small, 16, 9);
  void* bigger = Realloc(small, 24);
  ASSERT_NE(bigger, nullptr);
  EXPECT_TRUE(HasPattern(bigger, 16, 9));
  EXPECT_TRUE(AllBytesAre(static_cast<char*>(bigger) + 16, 16, 0));  // up to its element's end
  MemoryManager_Free(bigger);
}

TEST_F(MemoryManagerTest, ReallocKeepsContentsAndZeroesTheGrownTail) {
  const std::pair<uint64_t, uint64_t> cases[] = {
      {8, 24},     {24, 8},       {100, 1000}, {1000, 100},   {600, 20000},
      {20000, 600}, {16384, 16385}, {513, 512},  {16385, 16384},
  };
  for (auto [from, to] : cases) {
    SCOPED_TRACE(testing::Message() << from << " -> " << to);
    // Cleared: a pool element moves whole, so its bytes past the request move with it.
    void* block = Alloc(from, true);
    ASSERT_NE(block, nullptr);
    FillPattern(block, from, unsigned(from));
    void* moved = Realloc(block, to);
    ASSERT_NE(moved, nullptr);
    EXPECT_TRUE(HasPattern(moved, std::min(from, to), unsigned(from)));
    if (to > from) {
      EXPECT_TRUE(AllBytesAre(static_cast<char*>(moved) + from, to - from, 0));
    }
    MemoryManager_Free(moved);
  }
  void* fresh = Realloc(nullptr, 300);
  ASSERT_NE(fresh, nullptr);
  EXPECT_TRUE(AllBytesAre(fresh, 300, 0));
  MemoryManager_Free(fresh);
}

TEST_F(MemoryManagerTest, ReallocFieldStoresTheNewBlock) {
  void* field = Alloc(100);
  FillPattern(field, 100, 1);
  void* result = MemoryManager_ReallocField(&field, 5000, __FILE__, __LINE__);
  EXPECT_EQ(result, field);
  EXPECT_TRUE(HasPattern(field, 100, 1));
  if (!kPassthrough) {
    // A failed reallocation leaves the old block in the field.
    void* before = field;
    EXPECT_EQ(MemoryManager_ReallocField(&field, kHugeRequest, __FILE__, __LINE__), nullptr);
    EXPECT_EQ(field, before);
    EXPECT_TRUE(HasPattern(field, 100, 1));
  }
  EXPECT_EQ(MemoryManager_ReallocField(&field, 0, __FILE__, __LINE__), nullptr);
  EXPECT_EQ(field, nullptr);
}

TEST_F(MemoryManagerTest, IsValidBlockKnowsHeadedBlocksOnly) {
  SKIP_IN_PASSTHROUGH();
  void* headed = Alloc(1000, true);
  void* element = Alloc(100);
  void* aligned = MemoryManager_AllocAligned(100, 4096, __FILE__, __LINE__, false);
  void* foreign = std::malloc(1000);
  char onStack[64] = {};
  EXPECT_TRUE(MemoryManager_IsValidBlock(headed));
  EXPECT_FALSE(MemoryManager_IsValidBlock(element));
  EXPECT_TRUE(MemoryManager_IsValidBlock(aligned));
  EXPECT_FALSE(MemoryManager_IsValidBlock(foreign));
  EXPECT_FALSE(MemoryManager_IsValidBlock(static_cast<char*>(headed) + 64));
  EXPECT_FALSE(MemoryManager_IsValidBlock(onStack + 32));
  EXPECT_FALSE(MemoryManager_IsValidBlock(nullptr));
  MemoryManager_Free(headed);
  MemoryManager_Free(element);
  MemoryManager_Free(aligned);
  std::free(foreign);
}

TEST_F(MemoryManagerTest, ForeignBlocksGoBackToTheCHeap) {
  // A small one from the C heap's arena and a large one it maps on its own.
  for (size_t size : {size_t(64), size_t(4) << 20}) {
    void* foreign = std::malloc(size);
    ASSERT_NE(foreign, nullptr);
    std::memset(foreign, 0, size);
    MemoryManager_Free(foreign);
  }
}

TEST_F(MemoryManagerTest, AlignedBlocks) {
  for (uint64_t alignment : {8u, 16u, 32u, 64u, 256u, 4096u, 65536u}) {
    for (uint64_t size : {1u, 100u, 5000u}) {
      SCOPED_TRACE(testing::Message() << "alignment " << alignment << " size " << size);
      void* block = MemoryManager_AllocAligned(size, alignment, __FILE__, __LINE__, true);
      ASSERT_NE(block, nullptr);
      EXPECT_EQ(uintptr_t(block) % alignment, 0u);
      EXPECT_TRUE(AllBytesAre(block, size, 0));
      FillPattern(block, size, 2);
      if (!kPassthrough) {
        EXPECT_TRUE(MemoryManager_IsValidBlock(block));
        // Away from its headed block's start, the sentinel pair stands in front of it.
        if (Word(block, -16) != 0xBAADB00Bu) {
          EXPECT_EQ(Word(block, -8), 0x1234ABCDu);
          EXPECT_NE(Word(block, -4) & 0x80000000u, 0u);
        }
      }
      void* moved = Realloc(block, size * 2);
      ASSERT_NE(moved, nullptr);
      EXPECT_TRUE(HasPattern(moved, size, 2));
      MemoryManager_Free(moved);
    }
  }
  EXPECT_EQ(MemoryManager_AllocAligned(64, 48, __FILE__, __LINE__, false), nullptr);
}

TEST_F(MemoryManagerTest, ClearZeroesReusedMemory) {
  for (uint64_t size : {8u, 48u, 512u, 513u, 16384u, 70000u, 6u << 20}) {  // 6 MB: a large-page block
    SCOPED_TRACE(testing::Message() << "size " << size);
    void* dirty = Alloc(size);
    std::memset(dirty, 0xAB, size);
    MemoryManager_Free(dirty);
    void* clean = Alloc(size, true);
    EXPECT_TRUE(AllBytesAre(clean, size, 0));
    MemoryManager_Free(clean);
  }
}

TEST_F(MemoryManagerTest, OperatorNewGivesZeroedDistinctBlocks) {
  for (size_t size : {size_t(7), size_t(100), size_t(5000)}) {
    char* dirty = new char[size];
    std::memset(dirty, 0xCD, size);
    delete[] dirty;
    void* clean = ::operator new(size);
    EXPECT_TRUE(AllBytesAre(clean, size, 0)) << "size " << size;
    ::operator delete(clean);
  }
  void* none = ::operator new(0);
  void* other = ::operator new(0);
  EXPECT_TRUE(none && other && none != other);
  ::operator delete(none);
  ::operator delete(other);

  void* aligned = ::operator new(300, std::align_val_t(128));
  EXPECT_EQ(uintptr_t(aligned) % 128, 0u);
  EXPECT_TRUE(AllBytesAre(aligned, 300, 0));
  ::operator delete(aligned, std::align_val_t(128));

  void* quiet = ::operator new[](64, std::nothrow);
  EXPECT_TRUE(quiet && AllBytesAre(quiet, 64, 0));
  ::operator delete[](quiet, std::nothrow);
}

TEST_F(MemoryManagerTest, CStyleEntryPoints) {
  auto* zeroed = static_cast<unsigned char*>(kv_calloc(10, 30));
  ASSERT_NE(zeroed, nullptr);
  EXPECT_TRUE(AllBytesAre(zeroed, 300, 0));
  EXPECT_EQ(kv_calloc(SIZE_MAX / 2, 4), nullptr);  // the product does not fit

  void* block = kv_malloc(40);
  FillPattern(block, 40, 4);
  block = kv_realloc(block, 4000);
  EXPECT_TRUE(HasPattern(block, 40, 4));

  char* copy = kv_strdup("json text");
  EXPECT_STREQ(copy, "json text");
  EXPECT_EQ(kv_strdup(nullptr), nullptr);
  MemoryManager_Free(zeroed);
  MemoryManager_Free(block);
  MemoryManager_Free(copy);
}

// Room for the three figures is taken ahead: taking it in the callback would change them.
struct StatsRecord {
  StatsRecord() { entries.reserve(3); }
  std::vector<std::pair<std::string, int64_t>> entries;
  int64_t Value(const std::string& key) const {
    for (const auto& entry : entries) {
      if (entry.first == key) return entry.second;
    }
    return 0;
  }
};

void RecordStat(void* user, const char* key, int64_t value) {
  static_cast<StatsRecord*>(user)->entries.emplace_back(key, value);
}

std::string FigureLine(const char* format, int64_t value) {
  if (value == 0) return "";
  char line[256];
  std::snprintf(line, sizeof line, format, static_cast<long long>(value),
                static_cast<unsigned long long>(value),
                double(float(value) * (1.0f / 1024.0f) * (1.0f / 1024.0f)));
  return line;
}

TEST_F(MemoryManagerTest, ReportStatsGivesTheFiguresInOrder) {
  constexpr uint64_t kLarge = uint64_t(8) << 20;
  void* large = Alloc(kLarge);
  void* small = Alloc(24);
  StatsRecord quiet;
  MemoryManager_ReportStats(RecordStat, &quiet, true);
  int64_t poolBytes = int64_t(MemoryManager_PoolBytes());
  EXPECT_EQ(console_.text, "");

  std::vector<std::string> order;
  for (const auto& entry : quiet.entries) {
    order.push_back(entry.first);
    EXPECT_NE(entry.second, 0) << entry.first;
  }
  std::vector<std::string> expected = {"totalUsed", "free", "peakUsage"};
  std::erase_if(expected, [&](const std::string& key) {
    return std::find(order.begin(), order.end(), key) == order.end();
  });
  EXPECT_EQ(order, expected);
  if (!kPassthrough) {
    EXPECT_GE(quiet.Value("peakUsage"), int64_t(kLarge));
    EXPECT_EQ(quiet.Value("free"), poolBytes);
  }

  StatsRecord loud;
  MemoryManager_ReportStats(RecordStat, &loud, false);
  EXPECT_EQ(console_.text,
            FigureLine("Total memory used = %lld (0x%08llx) bytes %.2fMB\n", loud.Value("totalUsed")) +
                FigureLine("Free memory = %lld (0x%08llx) bytes %.2fMB\n", loud.Value("free")) +
                FigureLine("Peak memory used = %lld (0x%08llx) bytes %.2fMB\n",
                           loud.Value("peakUsage")));
  MemoryManager_ReportStats(nullptr, nullptr, true);  // no callback
  MemoryManager_Free(large);
  MemoryManager_Free(small);
}

TEST_F(MemoryManagerTest, PoolBytesFollowTheFreeLists) {
  if (!kPassthrough) {
    void* element = Alloc(24);
    uint64_t before = MemoryManager_PoolBytes();
    MemoryManager_Free(element);
    EXPECT_EQ(MemoryManager_PoolBytes() - before, 32u);
  }

  // The interpreter's stack pool counts in the pool bytes, the member-value pool in "free".
  CBucket<32768, 1048576, 0> stackPool;
  CBucket<16, 1048576, 0> memberPool;
  ASSERT_TRUE(stackPool.AddPage());
  ASSERT_TRUE(memberPool.AddPage());
  StatsRecord before;
  StatsRecord after;
  uint64_t poolBytes = MemoryManager_PoolBytes();
  MemoryManager_ReportStats(RecordStat, &before, true);
  MemoryManager_RegisterStackPool(&stackPool);
  MemoryManager_RegisterMemberValuePool(&memberPool);
  EXPECT_EQ(MemoryManager_PoolBytes() - poolBytes, 31u * 32768u);
  MemoryManager_ReportStats(RecordStat, &after, true);
  EXPECT_EQ(after.Value("free") - before.Value("free"), 31 * 32768 + 65535 * 16);
  MemoryManager_RegisterStackPool(nullptr);
  MemoryManager_RegisterMemberValuePool(nullptr);
  MemoryManager_Free(stackPool.Pages());
  MemoryManager_Free(memberPool.Pages());
}

// Many frees in a row overflow the thread's cache, which gives whole batches back: every element
// still counts as free, and the elements given back serve the next allocations (no new page, no
// element twice).
TEST_F(MemoryManagerTest, ElementsGivenBackInBatchesCountAsFreeAndComeBack) {
  SKIP_IN_PASSTHROUGH();
  for (uint64_t size : {8u, 64u, 512u, 16384u}) {
    SCOPED_TRACE(testing::Message() << "size " << size);
    std::vector<void*> blocks;
    for (int i = 0; i < 500; ++i) blocks.push_back(Alloc(size));
    uint64_t before = MemoryManager_PoolBytes();
    for (void* block : blocks) MemoryManager_Free(block);
    EXPECT_EQ(MemoryManager_PoolBytes() - before, 500 * size);
    std::vector<void*> again;
    for (int i = 0; i < 500; ++i) again.push_back(Alloc(size));
    EXPECT_EQ(MemoryManager_PoolBytes(), before);
    std::sort(again.begin(), again.end());
    EXPECT_EQ(std::adjacent_find(again.begin(), again.end()), again.end());  // none handed out twice
    for (void* block : again) MemoryManager_Free(block);
  }
}

TEST_F(MemoryManagerTest, ThreadsAllocateAndFreeTogether) {
  constexpr int kThreads = 4;
  constexpr int kRounds = 20000;
  static constexpr uint64_t kSizes[] = {8, 24, 100, 300, 512, 700, 5000, 16384};
  std::vector<std::thread> threads;
  std::vector<int> failures(kThreads, 0);
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([t, &failures] {
      std::vector<std::pair<void*, uint64_t>> live;
      for (int round = 0; round < kRounds; ++round) {
        uint64_t size = kSizes[(round * 7 + t) % 8];
        void* block = MemoryManager_Alloc(size, __FILE__, __LINE__, false);
        if (!block) {
          ++failures[t];
          continue;
        }
        FillPattern(block, size, unsigned(t * 31 + size));
        if (round % 5 == 0) {
          uint64_t grown = size + 40;
          block = MemoryManager_Realloc(block, grown, __FILE__, __LINE__);
          if (!HasPattern(block, size, unsigned(t * 31 + size))) ++failures[t];
          FillPattern(block, grown, unsigned(t * 31 + grown));
          size = grown;
        }
        live.emplace_back(block, size);
        if (live.size() > 64 || round == kRounds - 1) {
          for (auto [held, heldSize] : live) {
            if (!HasPattern(held, heldSize, unsigned(t * 31 + heldSize))) ++failures[t];
            MemoryManager_Free(held);
          }
          live.clear();
        }
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(failures, std::vector<int>(kThreads, 0));
}

// Elements a thread keeps for its own use count as free pool bytes, and go back to the pools
// when the thread ends: the figure is the same before the thread ran and after, and another
// thread's elements freed here serve this thread next.
TEST_F(MemoryManagerTest, AThreadsFreeElementsGoBackWhenItEnds) {
  SKIP_IN_PASSTHROUGH();
  std::vector<void*> warm;
  for (int i = 0; i < 300; ++i) warm.push_back(Alloc(64));  // pages enough for the thread
  for (void* block : warm) MemoryManager_Free(block);
  std::vector<void*> handedOver;
  handedOver.reserve(40);
  uint64_t before = MemoryManager_PoolBytes();
  std::thread worker([&handedOver] {
    std::vector<void*> own;
    for (int i = 0; i < 100; ++i) own.push_back(MemoryManager_Alloc(64, __FILE__, __LINE__, false));
    for (int i = 0; i < 40; ++i) handedOver.push_back(MemoryManager_Alloc(64, __FILE__, __LINE__, false));
    for (void* block : own) MemoryManager_Free(block);
  });
  worker.join();
  EXPECT_EQ(MemoryManager_PoolBytes() + 40 * 64, before);
  for (void* block : handedOver) MemoryManager_Free(block);
  EXPECT_EQ(MemoryManager_PoolBytes(), before);
  void* reused = Alloc(64);
  EXPECT_EQ(reused, handedOver.back());  // the last freed here comes back first
  MemoryManager_Free(reused);
}

TEST_F(MemoryManagerTest, BlocksBeyondTwoGigabytesKeepTheirSize) {
  SKIP_IN_PASSTHROUGH();
  const uint64_t size = (uint64_t(1) << 32) + 16;
  void* block = Alloc(size);  // not touched, so no memory is committed
  if (!block) GTEST_SKIP() << "the system refused a 4 GB reservation";
  EXPECT_TRUE(MemoryManager_IsValidBlock(block));
  EXPECT_EQ(Realloc(block, size), block);
  MemoryManager_Free(block);
}

TEST_F(MemoryManagerTest, OutOfMemoryOnTheMainThreadCallsTheHandler) {
  SKIP_IN_PASSTHROUGH();  // the sanitizer stops on impossible requests itself
  Thread_InitMainThread();
  MemoryManager_SetOutOfMemoryHandler(RecordHandlerCall);
  EXPECT_EQ(Alloc(kHugeRequest), nullptr);
  EXPECT_EQ(g_handlerCalls.count, 1);
  EXPECT_TRUE(g_handlerCalls.raise);
  EXPECT_EQ(g_handlerCalls.text, FailureText(kHugeRequest));
  EXPECT_NE(console_.text.find("Peak memory used = "), std::string::npos) << console_.text;

  // A size whose header would overflow the address range.
  EXPECT_EQ(Alloc(UINT64_MAX - 8), nullptr);
  EXPECT_EQ(g_handlerCalls.text, FailureText(UINT64_MAX - 8));

  EXPECT_EQ(MemoryManager_AllocAligned(kHugeRequest, 64, __FILE__, __LINE__, false), nullptr);
  EXPECT_EQ(g_handlerCalls.count, 3);

  // Without a handler there is no report, only null.
  MemoryManager_SetOutOfMemoryHandler(nullptr);
  console_.text.clear();
  EXPECT_EQ(Alloc(kHugeRequest), nullptr);
  EXPECT_EQ(console_.text, "");
}

TEST_F(MemoryManagerTest, OperatorNewThrowsAndNothrowNewGivesNull) {
  SKIP_IN_PASSTHROUGH();
  Thread_InitMainThread();
  MemoryManager_SetOutOfMemoryHandler(RecordHandlerCall);
  EXPECT_THROW(g_kept = ::operator new(size_t(kHugeRequest)), std::bad_alloc);
  EXPECT_EQ(g_handlerCalls.count, 1);
  EXPECT_TRUE(g_handlerCalls.raise);

  EXPECT_EQ(::operator new(size_t(kHugeRequest), std::nothrow), nullptr);
  EXPECT_EQ(::operator new[](size_t(kHugeRequest), std::nothrow), nullptr);
  EXPECT_EQ(g_handlerCalls.count, 3);
  EXPECT_FALSE(g_handlerCalls.raise);  // the caller copes with null: no script error

  MemoryManager_SetOutOfMemoryHandler(nullptr);
  EXPECT_THROW(g_kept = ::operator new[](size_t(kHugeRequest)), std::bad_alloc);
}

TEST_F(MemoryManagerTest, NothrowNewOffTheMainThreadGivesNull) {
  SKIP_IN_PASSTHROUGH();
  MemoryManager_SetOutOfMemoryHandler(RecordHandlerCall);
  void* result = &result;
  std::thread worker([&result] { result = ::operator new(size_t(kHugeRequest), std::nothrow); });
  worker.join();
  EXPECT_EQ(result, nullptr);
  EXPECT_EQ(g_handlerCalls.count, 0);  // the handler belongs to the main thread
  EXPECT_NE(console_.text.find(FailureText(kHugeRequest)), std::string::npos);
}

using MemoryManagerDeathTest = MemoryManagerTest;

TEST_F(MemoryManagerDeathTest, OutOfMemoryOffTheMainThreadEndsTheProcess) {
  SKIP_IN_PASSTHROUGH();
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(
      {
        MemoryManager_SetOutOfMemoryHandler(RecordHandlerCall);
        std::thread worker([] { MemoryManager_Alloc(kHugeRequest, __FILE__, __LINE__, false); });
        worker.join();
      },
      "Memory allocation failed: Attempting to allocate 1152921504606846976 bytes");
}

TEST_F(MemoryManagerDeathTest, ReallocOfAForeignBlockStopsTheProgram) {
  SKIP_IN_PASSTHROUGH();
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(
      {
        static StderrConsole console;
        g_DebugConsole = &console;
        void* foreign = std::malloc(64);
        Realloc(foreign, 128);
      },
      "Why are we reallocing a block that we didn't alloc\\?!");
}

// Grows the stack ahead, so that it needs no new address space later.
[[gnu::noinline]] void GrowStack() {
  volatile char deep[512 * 1024];
  for (size_t i = sizeof deep; i > 0; i -= 1024) deep[i - 1] = 0;
}

// Caps the address space at its present size and takes what the C heap still holds.
bool ExhaustCHeap() {
  GrowStack();
  if (!host::CapAddressSpace(0)) return false;
  for (size_t chunk = size_t(1) << 20; chunk >= 16; chunk /= 2) {
    while (std::malloc(chunk)) {
    }
  }
  return true;
}

TEST_F(MemoryManagerDeathTest, PoolWithoutMemoryForAPageGivesNull) {
  SKIP_IN_PASSTHROUGH();
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        static DummyConsole quiet;
        g_ReleaseConsole = &quiet;
        Thread_InitMainThread();
        const std::string expected = FailureText(262144 + 16 + 16384);
        void* first = Alloc(8);  // its class now has a page with free elements
        uint64_t freeBefore = MemoryManager_PoolBytes();
        if (!ExhaustCHeap()) std::_Exit(2);
        MemoryManager_SetOutOfMemoryHandler(RecordHandlerCall);
        void* second = Alloc(8);
        void* page = Alloc(16384);  // its class has no page and can get none
        bool ok = first && second && !page && g_handlerCalls.count == 1 &&
                  expected == g_handlerCalls.text && MemoryManager_PoolBytes() == freeBefore - 8;
        std::_Exit(ok ? 0 : 1);
      },
      testing::ExitedWithCode(0), "");
}

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string EventRecord(const std::string& text) {
  std::string record = "EVNT";
  for (int i = 0; i < 4; ++i) record += char((text.size() >> (8 * i)) & 0xFF);
  return record + text;
}

class MemoryEventLogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    path_ = std::filesystem::path(testing::TempDir()) /
            (std::string("kv_memory_events_") +
             testing::UnitTest::GetInstance()->current_test_info()->name() + ".log");
    std::filesystem::remove(path_);
    pathText_ = path_.string();
  }
  void TearDown() override {
    MemoryManager_DetachEventLog();
    std::filesystem::remove(path_);
  }
  std::filesystem::path path_;
  std::string pathText_;
};

TEST_F(MemoryEventLogTest, NothingIsWrittenWithoutALog) {
  MemoryManager_LogEvent("SwitchRoom to %s", "rm_town");
  EXPECT_FALSE(std::filesystem::exists(path_));
  EXPECT_FALSE(MemoryManager_AttachEventLog(nullptr, 0));
}

TEST_F(MemoryEventLogTest, UnbufferedRecordsAreWrittenAtOnce) {
  ASSERT_TRUE(MemoryManager_AttachEventLog(pathText_.c_str(), 0));
  MemoryManager_LogEvent("SwitchRoom to %s", "rm_town");
  EXPECT_EQ(ReadFile(path_), EventRecord("SwitchRoom to rm_town"));
  std::string longText(600, 'x');
  MemoryManager_LogEvent("%s", longText.c_str());
  EXPECT_EQ(ReadFile(path_),
            EventRecord("SwitchRoom to rm_town") + EventRecord(std::string(511, 'x')));
}

TEST_F(MemoryEventLogTest, BufferedRecordsAreWrittenWhenTheNextWouldNotFit) {
  ASSERT_TRUE(MemoryManager_AttachEventLog(pathText_.c_str(), 64));
  MemoryManager_LogEvent("a");
  EXPECT_EQ(ReadFile(path_), "");
  std::string wide(60, 'w');  // a record larger than the whole buffer
  MemoryManager_LogEvent("%s", wide.c_str());
  EXPECT_EQ(ReadFile(path_), EventRecord("a") + EventRecord(wide));
  MemoryManager_LogEvent("b");
  MemoryManager_LogEvent("c");
  EXPECT_EQ(ReadFile(path_), EventRecord("a") + EventRecord(wide));
  MemoryManager_DetachEventLog();
  EXPECT_EQ(ReadFile(path_),
            EventRecord("a") + EventRecord(wide) + EventRecord("b") + EventRecord("c"));
  MemoryManager_LogEvent("after");
  EXPECT_EQ(ReadFile(path_).size(), 9u + 68u + 9u + 9u);
}

}  // namespace
