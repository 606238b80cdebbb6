// Bytecode in the data file: strings at fixed indices, reference chains, locals and arguments.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "KvdManifestTestSupport.h"
#include "runtime/Files/Runner/DataFileFormat.h"
#include "tests/support/bytecode/Assembler.h"
#include "tools/kvdpack/KvdData.h"

namespace {

// Assembles a short piece of bytecode, packs it through a manifest into a data file in memory,
// then follows offsets through the bytes to check what the packer wrote. U32 copies a word out
// with memcpy, so the offset needs no alignment, and StringAt builds on it to follow the string
// table. The layout filled in by Build gives the start of each chunk, and the other positions are
// reached from there. A second test feeds in bad code, variable, function and string records and
// checks the error texts.
uint32_t U32(const std::vector<uint8_t>& b, uint32_t at) {
  uint32_t v;
  std::memcpy(&v, b.data() + at, 4);
  return v;
}

std::string StringAt(const std::vector<uint8_t>& b, const kvd::Layout& layout, uint32_t index) {
  // The chunk holds a count, then one file offset per string, hence the 4 skipped before indexing.
  // The offset leads to a length word, and the text after it is read up to its terminating zero.
  const uint32_t entry = U32(b, layout.PayloadOffset("STRG") + 4 + 4 * index);
  return std::string(reinterpret_cast<const char*>(b.data() + entry + 4));
}

TEST(KvdBytecode, AssembledCodePacksWithItsChainsStringsAndLocals) {
  // Each instruction here takes two words, itself and its operand, so word n lies at block + 4 * n
  // and the string operands are words 1 and 3.
  bytecode::Module m = bytecode::Assemble(
      "push.s \"rm_bytecode\"\n"   // the room's name is interned later: its index stays 0
      "push.s \"b\"\n"
      "push.v self.hp\n"           // word 4
      "call.i show_debug_message imm=1\n"  // word 6
      "pop.v.v self.hp\n"          // word 8
      "call.i show_debug_message imm=1\n");  // word 10
  ASSERT_TRUE(m.ok()) << m.error;
  kvd::DataFile d;
  std::string error;
  ASSERT_TRUE(kvd_test::LoadManifestText(
      "{\"rooms\": [{\"name\": \"rm_bytecode\"}],\n" +
          bytecode::ManifestFragment(m, "code_a", 0, 3, 0x8002) + "}",
      &d, &error))
      << error;
  kvd::Layout layout;
  const std::vector<uint8_t> b = kvd::Build(d, &layout);
  EXPECT_EQ(StringAt(b, layout, 0), "rm_bytecode");
  EXPECT_EQ(StringAt(b, layout, 1), "b");

  const uint32_t code = layout.PayloadOffset("CODE");
  const uint32_t record = U32(b, code + 4);
  // Two 16-bit values share the word: 3 in the low half and 0x8002 in the high half, giving
  // 0x80020003.
  EXPECT_EQ(U32(b, record + 8), 3u | 0x8002u << 16);
  // The stored offset counts from the field that holds it, not from the start of the file or
  // record.
  const uint32_t block = record + WAD_CODE_BLOCK_FIELD + U32(b, record + WAD_CODE_BLOCK_FIELD);
  EXPECT_EQ(U32(b, block + 4), 0u);  // string index 0
  EXPECT_EQ(U32(b, block + 12), 1u);

  // Each chain starts at the first reference; the operand word holds the distance to the next.
  const uint32_t vari = layout.PayloadOffset("VARI");
  const uint32_t variable = vari + WAD_VARIABLE_HEAD;
  EXPECT_EQ(U32(b, variable + 12), 2u);
  EXPECT_EQ(U32(b, variable + 16), block + 16);
  EXPECT_EQ(U32(b, block + 20), 0xA0000000u | 16u);  // flags kept, 16 bytes on to word 8
  const uint32_t func = layout.PayloadOffset("FUNC");
  EXPECT_EQ(U32(b, func), 1u);
  EXPECT_EQ(U32(b, func + 4 + 4), 2u);
  // The first call is word 6, at block + 24. Its operand, word 7, holds 16 because the next call
  // is four words on, at word 10.
  EXPECT_EQ(U32(b, func + 4 + 8), block + 24);
  EXPECT_EQ(U32(b, block + 28), 16u);
}

TEST(KvdBytecode, BadBytecodeRecordsNameWhatIsWrong) {
  // A reference needs room for its operand too: in a record of two words, word 1 is refused
  // because the operand would be word 2.
  kvd_test::ExpectManifestErrors({
      {R"({"code": [{"name": "a", "words": [0, 0]}],
           "variables": [{"name": "x", "refs": [[1, 0]]}]})",
       "variables[0].refs[0]: no such code record"},
      {R"({"code": [{"name": "a", "words": [0, 0]}],
           "functions": [{"name": "f", "refs": [[0, 1]]}]})",
       "functions[0].refs[0]: the word and its operand lie outside the code record"},
      {R"({"functions": [{"name": "f", "refs": [[0, 0]]}]})", "functions[0].refs[0]: no such code record"},
      {R"({"code": [{"name": "a", "words": [0, 0]}],
           "functions": [{"name": "f", "refs": [0]}]})",
       "functions[0].refs[0]: expected [code index, word index]"},
      {R"({"code": [{"name": "a", "locals": 70000}]})", "code[0].locals: expected 0 to 65535"},
      {R"({"code": [{"name": "a", "args": -1}]})", "code[0].args: expected 0 to 65535"},
      {R"({"strings": [1]})", "strings[0]: expected a string"},
  });
}

}  // namespace
