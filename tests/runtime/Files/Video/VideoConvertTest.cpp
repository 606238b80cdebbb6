// The YUY2 conversion: exact words for known pairs (clamping included), the odd-width rule, and
// the bounds of the source and of the destination; the frame buffer follows a change of size.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "host/video/HostVideoDecoder.h"
#include "runtime/Files/Video/VideoConvert.h"
#include "runtime/Files/Video/VideoPlayer.h"
#include "runtime/Platform/MemoryManager.h"

namespace {

struct QuadCase {
  uint8_t quad[4];
  uint32_t first, second;
};

TEST(VideoConvertTest, KnownPairsGiveExactWords) {
  const QuadCase cases[] = {
      {{16, 128, 16, 128}, 0xFF000000u, 0xFF000000u},   // black
      {{235, 128, 235, 128}, 0xFFFFFFFFu, 0xFFFFFFFFu}, // white
      {{0, 128, 255, 128}, 0xFF000000u, 0xFFFFFFFFu},   // clamped below 0 and above 255
      {{126, 128, 16, 128}, 0xFF808080u, 0xFF000000u},  // two lumas share one chroma pair
      // P = -38, Q = 112: c1 = 15, c2 = 63, c3 = 301 -> 255.
      {{81, 90, 81, 240}, 0xFF0F3FFFu, 0xFF0F3FFFu},
      // P = 112, Q = -38: c1 = 255, c2 = 2 / 256 = 0, c3 = -110 / 256 = 0 (toward zero).
      {{81, 240, 81, 90}, 0xFFFF0000u, 0xFFFF0000u},
  };
  for (const QuadCase& c : cases) {
    uint32_t pixels[2] = {};
    Video_ConvertYuy2(c.quad, 4, 4, 2, 1, pixels, 2);
    EXPECT_EQ(pixels[0], c.first) << int(c.quad[0]) << " " << int(c.quad[1]);
    EXPECT_EQ(pixels[1], c.second) << int(c.quad[2]) << " " << int(c.quad[3]);
  }
}

TEST(VideoConvertTest, AnOddWidthLeavesTheLastColumnAndTheBoundsHold) {
  // 3 x 2 with rows 8 bytes apart: one pair per row, the third column keeps its sentinel.
  const uint8_t source[16] = {235, 128, 235, 128, 9, 9, 9, 9, 16, 128, 16, 128, 9, 9, 9, 9};
  std::vector<uint32_t> pixels(6, 0x12345678u);
  Video_ConvertYuy2(source, sizeof source, 8, 3, 2, pixels.data(), 6);
  EXPECT_EQ(pixels, (std::vector<uint32_t>{0xFFFFFFFFu, 0xFFFFFFFFu, 0x12345678u, 0xFF000000u,
                                           0xFF000000u, 0x12345678u}));

  // A source cut short stops the whole conversion at the pair that would run past it.
  std::vector<uint32_t> shortSource(6, 0x12345678u);
  Video_ConvertYuy2(source, 10, 8, 3, 2, shortSource.data(), 6);
  EXPECT_EQ(shortSource[0], 0xFFFFFFFFu);
  EXPECT_EQ(shortSource[3], 0x12345678u);

  // A destination smaller than the frame is never written past.
  std::vector<uint32_t> small(3, 0x12345678u);
  Video_ConvertYuy2(source, sizeof source, 8, 3, 2, small.data(), 2);
  EXPECT_EQ(small, (std::vector<uint32_t>{0xFFFFFFFFu, 0xFFFFFFFFu, 0x12345678u}));
}

TEST(VideoConvertTest, TheFrameBufferFollowsEachChangeOfSize) {
  VideoPlayer player;
  SampleGrabberCallback grabber;
  player.grabber = &grabber;
  g_VideoPlayer = &player;
  auto picture = [](uint32_t w, uint32_t h, std::vector<uint8_t>& bytes) {
    bytes.assign(size_t(w) * h * 2, 0);
    for (size_t i = 0; i < bytes.size(); i += 2) bytes[i] = 235, bytes[i + 1] = 128;
    host::VideoItem item;
    item.kind = host::VideoItemKind::Picture;
    item.data = bytes.data();
    item.length = int32_t(bytes.size());
    item.stride = w * 2;
    item.width = w;
    item.height = h;
    return item;
  };
  // Before the first picture a copy gives clear pixels, not what the destination held.
  std::vector<uint32_t> copy(16 * 8, 0xBEBEBEBEu);
  ASSERT_TRUE(Video_CopyFrame(copy.data(), 16, 8));
  EXPECT_EQ(copy, std::vector<uint32_t>(16 * 8, 0u));
  std::vector<uint8_t> small, large;
  grabber.OnProcessSample(picture(2, 2, small));
  EXPECT_EQ(grabber.frameBufferSize, 16);
  // Past a smaller picture the copy is clear too.
  copy.assign(16 * 8, 0xBEBEBEBEu);
  ASSERT_TRUE(Video_CopyFrame(copy.data(), 16, 8));
  EXPECT_EQ(copy[3], 0xFFFFFFFFu);
  EXPECT_EQ(copy[4], 0u);
  // A larger picture later gets a buffer of its own size, filled to the last pixel.
  grabber.OnProcessSample(picture(16, 8, large));
  EXPECT_EQ(grabber.frameBufferSize, 16 * 8 * 4);
  EXPECT_EQ(player.width, 16u);
  EXPECT_EQ(player.height, 8u);
  ASSERT_TRUE(Video_CopyFrame(copy.data(), 16, 8));
  EXPECT_EQ(copy.back(), 0xFFFFFFFFu);
  g_VideoPlayer = nullptr;
  player.grabber = nullptr;
  KV_FREE(grabber.frameBuffer);
}

}  // namespace
