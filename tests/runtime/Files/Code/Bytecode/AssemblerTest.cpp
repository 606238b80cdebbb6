// The test assembler: mnemonics to words, operands of every type, labels, errors, and the round
// trip through the runtime's listing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/Files/Code/VMInstruction.h"
#include "tests/support/bytecode/Assembler.h"

namespace {

std::vector<uint32_t> Words(const std::string& text) {
  bytecode::Module m = bytecode::Assemble(text);
  EXPECT_TRUE(m.ok()) << text << ": " << m.error;
  return m.words;
}

struct WordCase {
  const char* text;
  std::vector<uint32_t> words;
};

TEST(BytecodeAssembler, EachMnemonicAndSuffixGivesItsWords) {
  const WordCase cases[] = {
      {"add.i.i", {0x0C220000}},
      {"add.v.d mode=1", {0x0C050100}},
      {"sub.d.v", {0x0D500000}},
      {"mul.l.i", {0x08230000}},
      {"div.f.b", {0x09410000}},
      {"rem.i.i", {0x0A220000}},
      {"mod.i.i", {0x0B220000}},
      {"and.b.b", {0x0E440000}},
      {"or.i.l", {0x0F320000}},
      {"xor.i.i", {0x10220000}},
      {"neg.d.d", {0x11000000}},
      {"not.b.b mode=1", {0x12440100}},
      {"shl.i.i", {0x13220000}},
      {"shr.i.i imm=-32768", {0x14228000}},
      {"set.i.i mode=3", {0x15220300}},
      {"conv.i.v", {0x07520000}},
      {"conv.s.u", {0x07960000}},
      {"conv.~.ds", {0x07780000}},
      {"popv.v.v imm=-1", {0x0555FFFF}},
      {"pushv.v imm=-5", {0x8005FFFB}},
      {"push.i.e -2", {0x840FFFFE}},
      {"dup.v imm=1", {0x86050001}},
      {"call.i imm=2", {0x99020002}},
      {"ret.v", {0x9C050000}},
      {"exit.i", {0x9D020000}},
      {"popz.v", {0x9E050000}},
      {"push.e 7", {0xC00F0007}},
      {"push.u", {0xC0090000}},
      {"chkindex", {0xFF0FFFFF}},
      {"pushaf", {0xFF0FFFFE}},
      {"restorearef", {0xFF0FFFF7}},
      {"break 3", {0xFF0F0003}},
      {"break 0 types=0x2F", {0xFF2F0000}},
      {".word 0x1F000000", {0x1F000000}},
  };
  for (const WordCase& c : cases) EXPECT_EQ(Words(c.text), c.words) << c.text;
}

TEST(BytecodeAssembler, OperandsOfEveryTypeHaveTheirInlineSize) {
  struct SizeCase {
    const char* text;
    size_t words;  // the instruction word and its inline operand
  };
  const SizeCase cases[] = {
      {"push.d 1.5", 3},   {"push.f 0.25", 2},      {"push.i 7", 2},          {"push.l -5", 3},
      {"push.b true", 2},  {"push.v self.x", 2},    {"push.s \"hi\"", 2},     {"push.ds 3", 2},
      {"push.~", 1},       {"push.u", 1},           {"push.e 4", 1},
  };
  for (const SizeCase& c : cases) {
    std::vector<uint32_t> words = Words(c.text);
    ASSERT_EQ(words.size(), c.words) << c.text;
    EXPECT_EQ(VM_InstructionSize(words[0]), int32_t(4 * c.words)) << c.text;
  }
  for (int32_t type : {0, 3}) EXPECT_EQ(VMInlineOperandSize[type], 8);
  for (int32_t type : {1, 2, 4, 5, 6, 7}) EXPECT_EQ(VMInlineOperandSize[type], 4);
  for (int32_t type = 8; type < 16; ++type) EXPECT_EQ(VMInlineOperandSize[type], 0);

  EXPECT_EQ(Words("push.d 1.5"), (std::vector<uint32_t>{0xC0000000, 0x00000000, 0x3FF80000}));
  EXPECT_EQ(Words("push.l -5"), (std::vector<uint32_t>{0xC0030000, 0xFFFFFFFB, 0xFFFFFFFF}));
  EXPECT_EQ(Words("push.b false")[1], 0u);
}

TEST(BytecodeAssembler, VariableOperandsCarryScopeAndFlags) {
  struct VarCase {
    const char* text;
    uint32_t word, reference;
  };
  const VarCase cases[] = {
      {"push.v self.x", 0xC005FFFF, 0xA0000000},
      {"push.v global.x", 0xC005FFFB, 0xA0000000},
      {"push.v static.x", 0xC005FFF0, 0xA0000000},
      {"push.v -11.x", 0xC005FFF5, 0xA0000000},
      {"push.v 3.x", 0xC0050003, 0xA0000000},
      {"push.v 100007.x", 0xC0050007, 0xE0000000},
      {"push.v stack.x", 0xC0050000, 0x80000000},
      {"push.v self.x[]", 0xC005FFFF, 0x20000000},
      {"push.v self.x[]+", 0xC005FFFF, 0x30000000},
      {"pop.v.v local.x", 0x4555FFF9, 0xA0000000},
      {"push.l.v arg.x", 0xC105FFF1, 0xA0000000},
  };
  for (const VarCase& c : cases) {
    bytecode::Module m = bytecode::Assemble(c.text);
    ASSERT_TRUE(m.ok()) << m.error;
    EXPECT_EQ(m.words, (std::vector<uint32_t>{c.word, c.reference})) << c.text;
    ASSERT_EQ(m.variables.size(), 1u);
    EXPECT_EQ(m.variables[0].name, "x");
  }
}

TEST(BytecodeAssembler, SymbolsCollectTheirReferencesAndStrings) {
  bytecode::Module m = bytecode::Assemble(
      "push.s \"a\"\npush.v self.hp\npush.s \"b\"\npush.s \"a\"\n"
      "call.i show_debug_message imm=1\npop.v.v self.hp\ncall.i scr_go imm=0\n");
  ASSERT_TRUE(m.ok()) << m.error;
  EXPECT_EQ(m.strings, (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(m.words[1], 0u);
  EXPECT_EQ(m.words[5], 1u);
  EXPECT_EQ(m.words[7], 0u);
  ASSERT_EQ(m.variables.size(), 1u);
  EXPECT_EQ(m.variables[0].words, (std::vector<uint32_t>{2, 10}));
  ASSERT_EQ(m.functions.size(), 2u);
  EXPECT_EQ(m.functions[0].name, "show_debug_message");
  EXPECT_EQ(m.functions[0].words, (std::vector<uint32_t>{8}));
  EXPECT_EQ(m.words[8], 0xD9020001u);
  bytecode::Link(&m, [](const std::string&) { return 100003; },
                 [](const std::string& name) { return name == "scr_go" ? 100001 : 12; });
  EXPECT_EQ(m.words[3], 0xA0000000u | 100003u);
  EXPECT_EQ(m.words[9], 12u);
  EXPECT_EQ(m.words[13], 100001u);
}

TEST(BytecodeAssembler, LabelsResolveForwardAndBackward) {
  std::vector<uint32_t> words = Words(
      "top: push.i 1\n"   // 0
      "  bf done\n"       // 8
      "  b top\n"         // 12
      "  pushenv body struct\n"  // 16
      "body: popenv top\n"       // 20
      "done:\n");                // 24
  ASSERT_EQ(words.size(), 6u);
  EXPECT_EQ(words[2], 0xB8000004u);  // +4 words from 8 to 24
  EXPECT_EQ(words[3], 0xB6000000u | (uint32_t(-3) & 0x7FFFFF));
  EXPECT_EQ(VM_BranchOffset(words[3]), -3);
  EXPECT_EQ(words[4], 0xBA800001u);
  EXPECT_EQ(words[5], 0xBB000000u | (uint32_t(-5) & 0x7FFFFF));
  EXPECT_EQ(Words("b +1")[0], 0xB6000001u);
  EXPECT_EQ(Words("b -1")[0], 0xB67FFFFFu);
}

TEST(BytecodeAssembler, ErrorsNameLineAndColumn) {
  struct ErrorCase {
    const char* text;
    const char* error;
  };
  const ErrorCase cases[] = {
      {"push.i 1\nfrob", "line 2, column 1: unknown mnemonic or type suffixes 'frob'"},
      {"add.i", "line 1, column 1: unknown mnemonic or type suffixes 'add.i'"},
      {"add.i.q", "line 1, column 1: unknown mnemonic or type suffixes 'add.i.q'"},
      {"\n  b nowhere", "line 2, column 5: undefined label 'nowhere'"},
      {"x:\nx: push.u", "line 2, column 1: label 'x' is defined twice"},
      {"push.d abc", "line 1, column 8: expected a number"},
      {"push.i.e 40000", "line 1, column 10: immediate out of 16-bit range"},
      {"push.v nowhere.x", "line 1, column 8: unknown scope 'nowhere'"},
      {"push.v self", "line 1, column 8: expected scope.name"},
      {"push.s \"open", "line 1, column 8: unterminated string"},
      {"push.i 1 extra", "line 1, column 10: unexpected 'extra'"},
      {"push.i.e 1 imm=2", "line 1, column 12: field 'imm=2' is not allowed here"},
      {"push.v", "line 1, column 1: operand missing"},
      {"b.i +1", "line 1, column 1: 'b' takes no type suffix"},
      {"break 1 types=0x02", "line 1, column 9: a break's first type takes no operand"},
  };
  for (const ErrorCase& c : cases) {
    bytecode::Module m = bytecode::Assemble(c.text);
    EXPECT_EQ(m.error, c.error) << c.text;
  }
}

TEST(BytecodeAssembler, ListingOfTheWordsReadsBackToTheSameText) {
  const std::string text =
      "push.d 1.5\n"
      "push.f 0.25\n"
      "push.i 123456\n"
      "push.l -9000000000\n"
      "push.b true\n"
      "push.b 7\n"
      "push.s \"say \\\"hi\\\"\\n\"\n"
      "push.e -3\n"
      "push.u\n"
      "push.i.e 12\n"
      "L1:\n"
      "push.v self.hp\n"
      "push.v stack.hp[] imm=4\n"
      "push.g.v global.score+\n"
      "push.v 100002.speed\n"
      "push.v static.count\n"
      "add.v.v mode=1\n"
      "shr.i.i imm=-32768\n"
      "conv.i.v\n"
      "set.i.i mode=2\n"
      "bf L2\n"
      "dup.v imm=1\n"
      "call.i scr_move imm=2\n"
      "call.i imm=1\n"
      "pop.v.v local.tmp\n"
      "popv.v.v imm=-1\n"
      "popz.v\n"
      "b L1\n"
      "pushenv L2 struct\n"
      "chkindex\n"
      "break 5 types=0x2F\n"
      ".word 0x1F000000\n"
      "b +100\n"
      "ret.v\n"
      "L2:\n";
  bytecode::Module m = bytecode::Assemble(text);
  ASSERT_TRUE(m.ok()) << m.error;
  auto variableId = [&m](const std::string& name) {
    int32_t i = 0;
    while (m.variables[size_t(i)].name != name) ++i;
    return 100000 + i;
  };
  auto functionId = [](const std::string&) { return 100042; };
  bytecode::Link(&m, variableId, functionId);
  const std::string listing = bytecode::Listing(m.words);
  EXPECT_NE(listing.find("push.v"), std::string::npos);
  EXPECT_EQ(bytecode::Disassemble(listing, bytecode::SymbolsOf(m, variableId, functionId)), text)
      << listing;
}

}  // namespace
