/*
 * Builds small RIFF/WAVE images byte by byte and checks which of them alCreateBufferFromWave turns
 * into a buffer and which it refuses with 0. The helpers nest: numbers and tags go into chunk
 * bodies, chunks into a whole image, and some images are then cut or altered. One table pairs each
 * image with the frames, channels and bits expected of it, and a single loop loads, checks and
 * deletes the buffers.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "ALTestSupport.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Low byte first, as RIFF stores its numbers, whatever the host's own order: 8000 (0x1F40) becomes
// 40 1F 00 00.
void Put32(Bytes* out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out->push_back(uint8_t(v >> (8 * i)));
}
void Put16(Bytes* out, uint32_t v) {
  out->push_back(uint8_t(v));
  out->push_back(uint8_t(v >> 8));
}
// Copies exactly four characters and no terminator, so a three-letter id needs its trailing space,
// as in "fmt ".
void Tag(Bytes* out, const char* tag) { out->insert(out->end(), tag, tag + 4); }

// A chunk with its id, the length it claims and its body.
Bytes Chunk(const char* id, const Bytes& body, int64_t claimedLength = -1) {
  Bytes out;
  Tag(&out, id);
  // A negative claim means the true body size. The parameter is 64 bits wide so that a claim such
  // as 0xFFFFFFF0 stays positive and is written as it is.
  Put32(&out, claimedLength < 0 ? uint32_t(body.size()) : uint32_t(claimedLength));
  out.insert(out.end(), body.begin(), body.end());
  // The pad byte is not part of the stored length: a body of 5 bytes claims 5 but takes 8 + 5 + 1
  // = 14 bytes in the image.
  if (body.size() % 2 == 1) out.push_back(0);
  return out;
}

Bytes Fmt(uint32_t tag, uint32_t channels, uint32_t rate, uint32_t bits) {
  Bytes body;
  Put16(&body, tag);
  Put16(&body, channels);
  Put32(&body, rate);
  // Bytes per second, then bytes per frame: 44100 Hz stereo at 16 bits gives 176400 and 4.
  Put32(&body, rate * channels * bits / 8);
  Put16(&body, channels * bits / 8);
  Put16(&body, bits);
  return body;
}

Bytes Riff(const std::vector<Bytes>& chunks) {
  Bytes out;
  Tag(&out, "RIFF");
  // The overall size stays 0 even in the images that must load, so the loader may not refuse an
  // image because of it.
  Put32(&out, 0);
  Tag(&out, "WAVE");
  for (const Bytes& c : chunks) out.insert(out.end(), c.begin(), c.end());
  return out;
}

struct WaveCase {
  const char* name;
  Bytes image;
  int32_t frames;  // -1: refused (0)
  int32_t channels;
  int32_t bits;
};

class ALWaveTest : public al_test::ALFixture {};

TEST_F(ALWaveTest, ImagesLoadOrAreRefusedWithoutReadingPastTheirEnd) {
  const Bytes pcm8(12, 128);
  // Twelve bytes are 6 frames of 16-bit mono but 3 of 16-bit stereo, which is where the expected
  // frame counts come from.
  const Bytes pcm16(12, 0);
  Bytes cutHeader = Riff({Chunk("fmt ", Fmt(1, 1, 8000, 16))});
  cutHeader.resize(20);  // ends inside the format chunk
  Bytes cutData = Riff({Chunk("fmt ", Fmt(1, 1, 8000, 16)), Chunk("data", pcm16)});
  // The data chunk still claims 12 bytes while only 8 are left.
  cutData.resize(cutData.size() - 4);
  Bytes cutPad = Riff({Chunk("fmt ", Fmt(1, 1, 8000, 16)), Chunk("LIST", Bytes(3, 'x'))});
  cutPad.pop_back();  // the odd chunk's pad byte is missing and nothing follows
  std::vector<WaveCase> cases = {
      {"8-bit mono", Riff({Chunk("fmt ", Fmt(1, 1, 8000, 8)), Chunk("data", pcm8)}), 12, 1, 8},
      {"16-bit stereo", Riff({Chunk("fmt ", Fmt(1, 2, 44100, 16)), Chunk("data", pcm16)}), 3, 2, 16},
      {"8-bit stereo", Riff({Chunk("fmt ", Fmt(1, 2, 8000, 8)), Chunk("data", pcm8)}), 6, 2, 8},
      {"odd LIST between", Riff({Chunk("fmt ", Fmt(1, 1, 8000, 16)), Chunk("LIST", Bytes(5, 'x')),
                                 Chunk("data", pcm16)}), 6, 1, 16},
      {"longer fmt", Riff({Chunk("fmt ", [] { Bytes b = Fmt(1, 1, 8000, 16); b.resize(18); return b; }()),
                           Chunk("data", pcm16)}), 6, 1, 16},
      {"data before fmt", Riff({Chunk("data", pcm16), Chunk("fmt ", Fmt(1, 1, 8000, 16))}), -1, 0, 0},
      {"float format tag", Riff({Chunk("fmt ", Fmt(3, 1, 8000, 32)), Chunk("data", pcm16)}), -1, 0, 0},
      {"24-bit", Riff({Chunk("fmt ", Fmt(1, 1, 8000, 24)), Chunk("data", pcm16)}), -1, 0, 0},
      {"no data chunk", Riff({Chunk("fmt ", Fmt(1, 1, 8000, 16)), Chunk("LIST", Bytes(4, 'x'))}), -1, 0, 0},
      {"short fmt", Riff({Chunk("fmt ", Bytes(14, 0)), Chunk("data", pcm16)}), -1, 0, 0},
      {"data length past the end", Riff({Chunk("fmt ", Fmt(1, 1, 8000, 16)), Chunk("data", pcm16, 400)}), -1, 0, 0},
      {"chunk length past the end", Riff({Chunk("fmt ", Fmt(1, 1, 8000, 16)), Chunk("LIST", Bytes(2, 0), 0xFFFFFFF0)}), -1, 0, 0},
      {"fmt length past the end", Riff({Chunk("fmt ", Fmt(1, 1, 8000, 16), 0x7FFFFFFF)}), -1, 0, 0},
      {"cut header", cutHeader, -1, 0, 0},
      {"cut data", cutData, -1, 0, 0},
      {"cut pad byte", cutPad, -1, 0, 0},
      {"not RIFF", [] { Bytes b = Riff({}); b[0] = 'X'; return b; }(), -1, 0, 0},
      {"not WAVE", [] { Bytes b = Riff({}); b[8] = 'X'; return b; }(), -1, 0, 0},
      {"RIFF alone", Bytes{'R', 'I', 'F', 'F'}, -1, 0, 0},
      {"three bytes", Bytes{'R', 'I', 'F'}, -1, 0, 0},
  };
  for (const WaveCase& c : cases) {
    // Each image in a block of its own size, so the sanitizer build sees any read past its end.
    std::vector<uint8_t> exact(c.image);
    const uint32_t id = alCreateBufferFromWave(exact.data(), int32_t(exact.size()));
    if (c.frames < 0) {
      EXPECT_EQ(id, 0u) << c.name;
      continue;
    }
    ASSERT_NE(id, 0u) << c.name;
    ALBufferRecord* buffer = AL_FindBuffer(context, id);
    EXPECT_EQ(buffer->frameCount, c.frames) << c.name;
    EXPECT_EQ(Format_Channels(buffer->format), c.channels) << c.name;
    EXPECT_EQ(Format_BytesPerSample(buffer->format) * 8, c.bits) << c.name;
    // The buffer refers into the image.
    EXPECT_GE(static_cast<const uint8_t*>(buffer->data), exact.data()) << c.name;
    EXPECT_LT(static_cast<const uint8_t*>(buffer->data), exact.data() + exact.size()) << c.name;
    uint32_t doomed = id;
    // Deleted before the iteration ends, because the buffer's data points into `exact`, which is
    // freed there.
    alDeleteBuffers(1, &doomed);
  }
}

}  // namespace
