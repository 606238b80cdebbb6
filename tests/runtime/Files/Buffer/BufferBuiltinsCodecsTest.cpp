/*
 * Checks the digest, Base64 and zlib builtins by calling them by name, as scripts do. The fixture
 * creates buffers, and UsedBytes reads back what a builtin left in them. Results are compared with
 * fixed digests and texts, and compressed streams are also inflated with zlib directly. Input that
 * cannot be used must give undefined, empty text or -1 without taking a buffer slot, and Reports()
 * shows whether a script error was raised.
 */
#include <gtest/gtest.h>

#include <zlib.h>

#include "BufferBuiltinsTestSupport.h"

namespace {

using BufferBuiltinsCodecsTest = BufferBuiltinsTest;

constexpr const char* kMd5Abc = "900150983cd24fb0d6963f7d28e17f72";
constexpr const char* kSha1Abc = "a9993e364706816aba3e25717850c26c9cd0d89d";
// The usual value is 891568578, and 4294967295 - 891568578 = 3403398717.
constexpr double kCrcAbc = 3403398717.0;  // the complement of the usual CRC-32 of "abc"

}  // namespace

TEST_F(BufferBuiltinsCodecsTest, DigestsOfRanges) {
  const int32_t fixed = Create(5, buffer_fixed);
  WriteBytes(fixed, "xabcx");
  // A wrap buffer holding "cdab": the range from 2 running across the end is "abcd".
  const int32_t wrap = Create(4, buffer_wrap);
  WriteBytes(wrap, "cdab");
  struct Case {
    const char* what;
    int32_t buffer, offset, size;
    const char* md5;
    const char* sha1;
    double crc;
  };
  // From offset 2, three bytes of "cdab" are "a", "b" and, back at the start, "c". Offset -2
  // counts from the end, 4 - 2 = 2, and gives the same range. A size of -1 takes the whole buffer.
  const Case cases[] = {
      {"inner range", fixed, 1, 3, kMd5Abc, kSha1Abc, kCrcAbc},
      {"whole size", wrap, 0, -1, "ba8920719baed64ead4b2ee37770c56a",
       "abc8b5ad523ada7240f1a24a116f84bb05d8813d", 1739342176.0},
      {"across the end of a wrap buffer", wrap, 2, 3, kMd5Abc, kSha1Abc, kCrcAbc},
      {"negative offset of a wrap buffer", wrap, -2, 3, kMd5Abc, kSha1Abc, kCrcAbc},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Call("buffer_md5", {Real(c.buffer), Real(c.offset), Real(c.size)}).String(), c.md5);
    EXPECT_EQ(Call("buffer_sha1", {Real(c.buffer), Real(c.offset), Real(c.size)}).String(), c.sha1);
    const CallResult crc = Call("buffer_crc32", {Real(c.buffer), Real(c.offset), Real(c.size)});
    // A double holds every 32-bit value exactly, so the sums can be compared with ==.
    EXPECT_EQ(crc.Kind(), KIND_NUMBER);
    EXPECT_EQ(crc.Number(), c.crc);
  }
  // A buffer of size 0 has no digest.
  const int32_t empty = Create(0, buffer_grow);
  for (const char* name : {"buffer_md5", "buffer_sha1", "buffer_crc32"}) {
    // With no bytes the result is undefined, not the digest of an empty text.
    EXPECT_TRUE(Call(name, {Real(empty), Real(0), Real(-1)}).IsUndefined()) << name;
  }
  EXPECT_EQ(Reports(), "");
}

TEST_F(BufferBuiltinsCodecsTest, Base64OfUsedBytesAndBack) {
  const int32_t buffer = Create(8, buffer_fixed);
  WriteBytes(buffer, "abcd");
  struct Case {
    int32_t offset, size;
    const char* text;
  };
  // The buffer has 8 bytes but only 4 used, and the used ones bound the range: size 100 from
  // offset 2 gives "cd". A negative offset is taken as 0, so -5 with size 1 gives "a".
  const Case cases[] = {
      {0, 3, "YWJj"}, {0, -1, "YWJjZA=="}, {1, 2, "YmM="}, {2, 100, "Y2Q="}, {-5, 1, "YQ=="},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Call("buffer_base64_encode", {Real(buffer), Real(c.offset), Real(c.size)}).String(),
              c.text)
        << c.offset << " " << c.size;
  }
  const int32_t unused = Create(8, buffer_fixed);
  const CallResult none = Call("buffer_base64_encode", {Real(unused), Real(0), Real(-1)});
  // Unlike the digests, encoding a buffer with no used bytes gives a string, though an empty one.
  EXPECT_EQ(none.Kind(), KIND_STRING);
  EXPECT_EQ(none.String(), "");

  const int32_t decoded = static_cast<int32_t>(Call("buffer_base64_decode", {Text("YWJj")}).Number());
  EXPECT_EQ(UsedBytes(decoded), "abc");
  EXPECT_EQ(Call("buffer_get_type", {Real(decoded)}).Number(), buffer_grow);
  EXPECT_EQ(Call("buffer_get_size", {Real(decoded)}).Number(), 3);

  // "WFk=" is "XY", written over "cd" at offset 2, while the bytes before it stay.
  Call("buffer_base64_decode_ext", {Real(buffer), Text("WFk="), Real(2)});
  EXPECT_EQ(UsedBytes(buffer), "abXY");

  // Text that decodes to nothing makes no buffer and takes no slot.
  int32_t highest = 0;
  const int32_t live = Buffer_CountLive(&highest, nullptr);
  EXPECT_EQ(Call("buffer_base64_decode", {Text("")}).Number(), -1);
  EXPECT_EQ(Buffer_CountLive(&highest, nullptr), live);
  EXPECT_EQ(Reports(), "");
}

TEST_F(BufferBuiltinsCodecsTest, CompressThenDecompressKeepsKindAndBytes) {
  struct Case {
    int32_t kind;
    int32_t alignment;
    bool positionAtEnd;  // buffer_fast copies the bytes in, leaving its position at the end
  };
  const Case cases[] = {{buffer_grow, 1, false}, {buffer_fixed, 4, false}, {buffer_fast, 1, true}};
  std::string payload;
  // The text repeats every 28 bytes, as 28 is the least common multiple of 4 and 7. It therefore
  // shrinks well, which the size check below needs.
  for (int i = 0; i < 3000; ++i) payload += static_cast<char>("kiln"[i % 4] + i % 7);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    const int32_t source = Create(static_cast<int32_t>(payload.size()), c.kind, c.alignment);
    WriteBytes(source, payload);
    const int32_t packed =
        static_cast<int32_t>(Call("buffer_compress", {Real(source), Real(0), Real(-1)}).Number());
    // The calls below need a live buffer, so a failed compression ends the test here.
    ASSERT_NE(Buffer_Get(packed), nullptr);
    const std::string stream = UsedBytes(packed);
    EXPECT_LT(stream.size(), payload.size());
    EXPECT_EQ(Call("buffer_get_type", {Real(packed)}).Number(), c.kind);
    EXPECT_EQ(Call("buffer_get_alignment", {Real(packed)}).Number(), c.alignment);
    // The new buffer is exactly as large as the stream, with no spare room.
    EXPECT_EQ(Call("buffer_get_size", {Real(packed)}).Number(), stream.size());
    EXPECT_EQ(Call("buffer_tell", {Real(packed)}).Number(), c.positionAtEnd ? stream.size() : 0);

    // The stream is plain zlib: any inflater takes it.
    std::string inflated(payload.size(), '\0');
    // uncompress takes the room available through this variable and puts the real length back into
    // it.
    uLongf inflatedLength = static_cast<uLongf>(inflated.size());
    ASSERT_EQ(uncompress(reinterpret_cast<Bytef*>(inflated.data()), &inflatedLength,
                         reinterpret_cast<const Bytef*>(stream.data()), stream.size()),
              Z_OK);
    EXPECT_EQ(inflated, payload);

    const int32_t unpacked =
        static_cast<int32_t>(Call("buffer_decompress", {Real(packed)}).Number());
    EXPECT_EQ(UsedBytes(unpacked), payload);
    EXPECT_EQ(Call("buffer_get_type", {Real(unpacked)}).Number(), c.kind);
  }
  // A range of the used bytes.
  const int32_t source = Create(8, buffer_fixed);
  WriteBytes(source, "abcdefgh");
  // Offset 2 and size 3 select "cde" from "abcdefgh".
  const int32_t packed =
      static_cast<int32_t>(Call("buffer_compress", {Real(source), Real(2), Real(3)}).Number());
  EXPECT_EQ(UsedBytes(static_cast<int32_t>(Call("buffer_decompress", {Real(packed)}).Number())),
            "cde");
  EXPECT_EQ(Reports(), "");
}

TEST_F(BufferBuiltinsCodecsTest, CompressionRefusals) {
  int32_t highest = 0;
  // Bytes that are no zlib stream: logged by the inflater, no buffer.
  const int32_t garbage = Create(8, buffer_grow);
  WriteBytes(garbage, "not zlib");
  {
    // The capture lives only in this block, so later console output is not mixed into its text.
    DebugConsoleCapture console;
    EXPECT_EQ(Call("buffer_decompress", {Real(garbage)}).Number(), -1);
    EXPECT_NE(console.text.find("inflate failed with error:"), std::string::npos) << console.text;
  }
  // A stream cut short is refused too.
  const int32_t source = Create(64, buffer_fixed);
  WriteBytes(source, std::string(64, 'z'));
  const int32_t packed =
      static_cast<int32_t>(Call("buffer_compress", {Real(source), Real(0), Real(-1)}).Number());
  const int32_t cut = Create(4, buffer_grow);
  // A zlib stream ends in a four-byte checksum. Dropping three bytes cuts into it, so the stream
  // is incomplete even though its data is all there.
  WriteBytes(cut, UsedBytes(packed).substr(0, UsedBytes(packed).size() - 3));
  {
    DebugConsoleCapture console;
    EXPECT_EQ(Call("buffer_decompress", {Real(cut)}).Number(), -1);
  }
  // Nothing to compress or inflate.
  const int32_t empty = Create(8, buffer_grow);
  const int32_t live = Buffer_CountLive(&highest, nullptr);
  EXPECT_EQ(Call("buffer_compress", {Real(empty), Real(0), Real(-1)}).Number(), -1);
  EXPECT_EQ(Call("buffer_decompress", {Real(empty)}).Number(), -1);
  EXPECT_EQ(Buffer_CountLive(&highest, nullptr), live);
  EXPECT_EQ(Reports(), "");

  // Index 77 was never created. This raises a script error, unlike the refusals above, which only
  // return -1.
  EXPECT_EQ(Call("buffer_compress", {Real(77), Real(0), Real(-1)}).Number(), -1);
  EXPECT_EQ(Reports(), "Error in buffer_compress(): Illegal Buffer Index\n");
  // Reports add up, so the first one is cleared before the second message is compared as a whole.
  ErrorCapture::Reports().clear();
  EXPECT_EQ(Call("buffer_decompress", {Real(77)}).Number(), -1);
  EXPECT_EQ(Reports(), "Error in buffer_decompress(): Illegal Buffer Index\n");
}
