#include <gtest/gtest.h>

#include "BufferBuiltinsTestSupport.h"

namespace {

using HashBuiltinsTest = BufferBuiltinsTest;

struct DigestCase {
  const char* what;
  std::string text;
  const char* md5;
  const char* sha1;
};

// Standard digests of the UTF-8 bytes, with SHA-1's padding edges: 55 bytes fit one block with
// the length, 56 need a second one, 64 fill a block exactly.
const DigestCase kUtf8Cases[] = {
    {"empty", "", "d41d8cd98f00b204e9800998ecf8427e", "da39a3ee5e6b4b0d3255bfef95601890afd80709"},
    {"abc", "abc", "900150983cd24fb0d6963f7d28e17f72", "a9993e364706816aba3e25717850c26c9cd0d89d"},
    {"fox", "The quick brown fox jumps over the lazy dog", "9e107d9d372bb6826bd81d3542a419d6",
     "2fd4e1c67a2d28fced849ee1bb76e7391b93eb12"},
    {"55 bytes", std::string(55, 'a'), "ef1772b6dff9a122358552954ad0df65",
     "c1c8bbdc22796e28c0e15163d20899b65621d65a"},
    {"56 bytes", std::string(56, 'a'), "3b0c8ac703f828b04c6c197006d17218",
     "c2db330f6083854c99d4b5bfb6e8f29f201be699"},
    {"64 bytes", std::string(64, 'a'), "014842d480b571495a4a0363793f7367",
     "0098ba824b5c16427bd7a1122a5a442a25ec644d"},
    {"two-block vector", "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
     "8215ef0796a20bcaaae116d3876c664a", "84983e441c3bd26ebaae4aa1f95129e5e54670f1"},
};

// The unicode forms hash 16-bit units little-endian: for text below U+10000 that is UTF-16LE;
// a higher code point gives its low 16 bits, then the bits above them.
const DigestCase kUnitCases[] = {
    {"empty", "", "d41d8cd98f00b204e9800998ecf8427e", "da39a3ee5e6b4b0d3255bfef95601890afd80709"},
    {"two BMP characters", "\xC3\xA9\xE2\x82\xAC", "f5f1ec1f282573bf79778b3f0eca7402",
     "3ba5ad8ee581a1c1f1d71988ffaf1a4affb55c22"},
    {"U+1F600 as 0xF600 then 0x0001", "\xF0\x9F\x98\x80", "3a027bf5e5541e10f98dc576cc42b991",
     "c7caa935d2910f33488d8a17bd12be06d29cee1c"},
    {"300 units", std::string(300, 'x'), "87539aa1c07d1f5de5f071cbfb97a904",
     "36fcee77a8f7e0468bd7918359dd1de87d84ed7c"},
};

}  // namespace

TEST_F(HashBuiltinsTest, StringsAsUtf8Bytes) {
  for (const DigestCase& c : kUtf8Cases) {
    SCOPED_TRACE(c.what);
    const CallResult md5 = Call("md5_string_utf8", {Text(c.text.c_str())});
    ASSERT_EQ(md5.Kind(), KIND_STRING);
    EXPECT_EQ(md5.String(), c.md5);
    EXPECT_EQ(Call("sha1_string_utf8", {Text(c.text.c_str())}).String(), c.sha1);
  }
}

TEST_F(HashBuiltinsTest, StringsAsSixteenBitUnits) {
  for (const DigestCase& c : kUnitCases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Call("md5_string_unicode", {Text(c.text.c_str())}).String(), c.md5);
    EXPECT_EQ(Call("sha1_string_unicode", {Text(c.text.c_str())}).String(), c.sha1);
  }
}

using HashBuiltinsFileTest = BufferFilesTest;

TEST_F(HashBuiltinsFileTest, FilesAreHashedByTheirBytes) {
  for (const DigestCase& c : kUtf8Cases) {
    SCOPED_TRACE(c.what);
    WriteFile(Save("hashed.bin"), c.text);
    EXPECT_EQ(Call("md5_file", {Text("hashed.bin")}).String(), c.md5);
    EXPECT_EQ(Call("sha1_file", {Text("hashed.bin")}).String(), c.sha1);
  }
  // Zero bytes count too; a file in the bundle is found when the save area has none.
  WriteFile(Bundle("zeros.bin"), std::string("\0\xF6\x01\0", 4));
  EXPECT_EQ(Call("md5_file", {Text("zeros.bin")}).String(), kUnitCases[2].md5);
  EXPECT_EQ(Call("sha1_file", {Text("zeros.bin")}).String(), kUnitCases[2].sha1);
  // A name in both is hashed from the save area.
  WriteFile(Save("zeros.bin"), "abc");
  EXPECT_EQ(Call("md5_file", {Text("zeros.bin")}).String(), kUtf8Cases[1].md5);

  for (const char* name : {"md5_file", "sha1_file"}) {
    const CallResult result = Call(name, {Text("missing.bin")});
    EXPECT_EQ(result.Kind(), KIND_STRING) << name;
    EXPECT_EQ(result.String(), "") << name;
  }
  EXPECT_EQ(Reports(), "");
}

TEST_F(HashBuiltinsTest, RegisteredInTheirOrderWithOneArgument) {
  const char* names[] = {"md5_string_unicode", "md5_string_utf8",  "md5_file",
                         "sha1_string_unicode", "sha1_string_utf8", "sha1_file"};
  int32_t previous = -1;
  for (const char* name : names) {
    int32_t id = -1;
    ASSERT_TRUE(Function_FindByName(name, &id)) << name;
    int32_t argc = 0;
    Function_GetEntry(id, nullptr, nullptr, &argc);
    EXPECT_EQ(argc, 1) << name;
    EXPECT_EQ(id, previous < 0 ? id : previous + 1) << name;
    previous = id;
  }
}
