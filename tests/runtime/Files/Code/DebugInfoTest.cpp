// Debug information of bytecode: code offsets to entries, source positions to lines and files
// (with "#line" directives), line texts, the printed instruction listing and the breakpoint
// table.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "runtime/Files/Code/DebugInfo.h"
#include "runtime/Files/Code/DebugInfoListing.h"
#include "runtime/Files/Code/RegistryTestSupport.h"
#include "runtime/Platform/Console.h"
#include "runtime/Platform/MemoryManager.h"

namespace {

// Code offset 0 is a filler: the line lookups that take such an entry are tested by the position
// alone.
DebugInfoEntry At(int32_t position) { return DebugInfoEntry{0, position}; }

// A line of -1 is the answer expected for a position outside the text.
struct LineCase {
  int32_t position;
  int32_t line;
  const char* file;  // null: none
};

void ExpectLines(const char* text, const std::vector<LineCase>& cases) {
  for (const LineCase& c : cases) {
    const DebugInfoEntry entry = At(c.position);
    // Reset for every case, so a name reported for one position can't pass for the answer to the
    // next.
    char* file = nullptr;
    EXPECT_EQ(DebugInfo_GetLine(&entry, text, &file), c.line) << "position " << c.position;
    EXPECT_EQ(file != nullptr ? std::string(file) : std::string("<none>"),
              c.file != nullptr ? c.file : "<none>")
        << "position " << c.position;
    // DebugInfo_GetLine hands the name over to its caller, who must free it. Cases without a file
    // pass null here.
    KV_FREE(file);
  }
}

TEST(DebugInfoLines, LineFeedBelongsToTheLineAfterIt) {
  static const char kText[] = "a\nb\nc";
  ExpectLines(kText, {{0, 1, nullptr}, {1, 2, nullptr}, {2, 2, nullptr}, {3, 3, nullptr},
                      {4, 3, nullptr}, {5, -1, nullptr}, {-1, -1, nullptr}});
}

TEST(DebugInfoLines, LineDirectiveNamesFileAndNumber) {
  static const char kText[] = "first\n #line lib/extra.ksl 10\nnext\nlast";
  // "first" 0-4, LF 5, directive line 6-28, LF 29, "next" 30-33, LF 34, "last" 35-38.
  ExpectLines(kText, {{0, 1, nullptr},
                      {4, 1, nullptr},
                      {5, 10, "lib/extra.ksl"},
                      {20, 10, "lib/extra.ksl"},
                      {30, 11, "lib/extra.ksl"},
                      {36, 12, "lib/extra.ksl"}});
}

// The directive covers 2-15 and its line feed is 16, so y at 17 is one line further: 0 + 1 = 1.
// The file name takes effect even without a number.
TEST(DebugInfoLines, DirectiveWithoutNumberGivesLineZero) {
  static const char kText[] = "x\n #line gen.ksl\ny";
  ExpectLines(kText, {{2, 0, "gen.ksl"}, {17, 1, "gen.ksl"}});
}

// The line is then ordinary text: no file is set, and counting goes on with 2 for the line itself
// and 3 for y at position 19.
TEST(DebugInfoLines, DirectiveMustFollowTheLinesFirstCharacter) {
  static const char kText[] = "x\n#line gen.ksl 40\ny";  // the "#" is the skipped character
  ExpectLines(kText, {{2, 2, nullptr}, {19, 3, nullptr}});
}

TEST(DebugInfoLines, PositionsCountCharactersNotBytes) {
  static const char kText[] = "\xC3\xA9\xC3\xA9\nz";  // two two-byte characters, LF at index 2
  ExpectLines(kText, {{1, 1, nullptr}, {2, 2, nullptr}, {3, 2, nullptr}, {4, -1, nullptr}});
}

// The null third argument also shows that a caller may decline the file name in these cases.
TEST(DebugInfoLines, NullEntryOrTextGivesMinusOne) {
  const DebugInfoEntry entry = At(0);
  EXPECT_EQ(DebugInfo_GetLine(nullptr, "text", nullptr), -1);
  EXPECT_EQ(DebugInfo_GetLine(&entry, nullptr, nullptr), -1);
}

TEST(DebugInfoLines, BuiltTableHasSentinel) {
  LineTable* table = LineTable_Build("ab\n\xC3\xA9");
  // entryCount leaves out the sentinel, which sits at entries[entryCount] and is read below.
  ASSERT_EQ(table->entryCount, 2);
  // The length is in bytes, 2 + 1 + 2 = 5, whereas the start fields count characters.
  EXPECT_EQ(table->length, 5);
  EXPECT_EQ(table->entries[1].start, 2);
  EXPECT_EQ(table->entries[2].start, 4);  // the character count
  EXPECT_EQ(table->entries[2].line, 2);
  LineTable_Free(table);
}

// The lines start at 0, 6 and 11, and the text comes back without its line feed. Position 99 lies
// past the end and yields the last line, unlike DebugInfo_GetLine, which answers -1 there.
TEST(DebugInfoSourceLines, TextOfTheLineHoldingThePosition) {
  static const char kText[] = "alpha\nbeta\ngamma";
  struct Case {
    int32_t position;
    const char* line;
  };
  const Case cases[] = {{0, "alpha"}, {3, "alpha"}, {7, "beta"}, {12, "gamma"}, {99, "gamma"}};
  for (const Case& c : cases) {
    const DebugInfoEntry entry = At(c.position);
    EXPECT_STREQ(DebugInfo_GetSourceLine(&entry, kText), c.line) << c.position;
  }
  // A null entry gives a placeholder text and not a null pointer, so the result can be printed as
  // it is.
  EXPECT_STREQ(DebugInfo_GetSourceLine(nullptr, kText), "<unknown source line>");
  const DebugInfoEntry start = At(0);
  EXPECT_STREQ(DebugInfo_GetSourceLine(&start, ""), "");
}

TEST(DebugInfoSourceLines, LongLineIsCutWholeCharactersFirst) {
  std::string text(300, 'x');
  text[253] = '\xC3';  // a two-byte character that would end at byte 255
  text[254] = '\xA9';
  const DebugInfoEntry entry = At(0);
  const char* line = DebugInfo_GetSourceLine(&entry, text.c_str());
  // The character at bytes 253 and 254 is dropped as a whole. Keeping its first byte would give
  // 254 bytes and end the text in broken UTF-8.
  EXPECT_EQ(std::strlen(line), 253u);
}

// The entry found covers the offsets up to the next one: 19 belongs to the entry at 12, since the
// next starts at 20. Offsets before the first entry have none, and the last entry has no upper
// bound.
TEST(DebugInfoEntries, LastEntryAtOrBeforeTheOffset) {
  const DebugInfoEntry entries[] = {{4, 10}, {12, 20}, {20, 30}};
  // The table's size is given in bytes, not as a number of entries.
  const DebugInfo info{static_cast<int32_t>(sizeof entries), entries};
  EXPECT_EQ(DebugInfo_FindEntry(nullptr, 8), nullptr);
  EXPECT_EQ(DebugInfo_FindEntry(&info, 0), nullptr);
  EXPECT_EQ(DebugInfo_FindEntry(&info, 4), &entries[0]);
  EXPECT_EQ(DebugInfo_FindEntry(&info, 19), &entries[1]);
  EXPECT_EQ(DebugInfo_FindEntry(&info, 1000), &entries[2]);
}

// --- Listing ----------------------------------------------------------------------------------

uint32_t Word(int32_t opcode, int32_t firstType, int32_t secondType, int32_t value) {
  // Opcode in bits 24-31, second type in 20-23, first type in 16-19, value in the low 16. The mask
  // keeps a negative value out of the fields above it: Word(132, 0, 0, -3) is 0x8400FFFD, while an
  // unmasked -3 would set every higher bit.
  return uint32_t(opcode) << 24 | uint32_t(secondType) << 20 | uint32_t(firstType) << 16 |
         (uint32_t(value) & 0xFFFF);
}

// Instruction words and their operands are laid end to end without padding, in the byte order of
// the machine that runs the test.
struct Code {
  std::vector<uint8_t> bytes;
  void Add(uint32_t word) { AddBytes(&word, 4); }
  void AddBytes(const void* data, size_t count) {
    const auto* p = static_cast<const uint8_t*>(data);
    bytes.insert(bytes.end(), p, p + count);
  }
};

// The lines of a listing without their "[address] " prefix (addresses vary from run to run).
std::vector<std::string> List(const Code& code) {
  TErrStreamConsole console;
  VM_ListCode(code.bytes.data(), static_cast<int32_t>(code.bytes.size()), &console);
  std::vector<std::string> lines;
  std::string text = console.Text();
  // Each pass takes the text up to a line feed and resumes one character after it, so the line
  // feed itself is not part of the stored line.
  for (size_t start = 0; start < text.size();) {
    size_t end = text.find('\n', start);
    std::string line = text.substr(start, end - start);
    lines.push_back(line.substr(line.find("] ") + 2));
    start = end + 1;
  }
  return lines;
}

// The hex column shows bytes in memory order: the word 0xC0000000 appears as 000000c0, then 1.5 as
// 000000000000f83f. A single line shows that the listing steps over word and operand together.
TEST(CodeListing, PushOfADoubleShowsItsTwelveBytes) {
  Code code;
  code.Add(Word(0xC0, 0, 0, 0));
  const double value = 1.5;
  code.AddBytes(&value, sizeof value);
  const std::vector<std::string> lines = List(code);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0], "00000000 : 000000c0000000000000f83f push.d    1.500000");
}

TEST(CodeListing, OperandsByType) {
  // Ids follow the order of registration, so the registry must start empty for second_builtin to
  // get id 1, the callee used below.
  registry_test::ResetRuntimeNames();
  Function_Register("first_builtin", registry_test::Nothing, 0);
  Function_Register("second_builtin", registry_test::Nothing, 0);
  Code code;
  code.Add(Word(132, 0, 0, -3));  // push.i
  code.Add(Word(217, 2, 0, 1));   // call with a built-in id
  const int32_t callee = 1;
  code.AddBytes(&callee, 4);
  // The operand has the same type as the call's, but under this opcode it prints as a plain
  // number; the lookup of a function name depends on the opcode, not on the type.
  code.Add(Word(0xC0, 2, 0, 0));  // push.i32 operand, not a call
  const int32_t number = -7;
  code.AddBytes(&number, 4);
  code.Add(Word(0xC0, 4, 0, 0));  // push.b
  const int32_t truth = 1;
  code.AddBytes(&truth, 4);
  code.Add(Word(0xC0, 5, 0, 0));  // an unresolved variable reference
  const int32_t reference = 12;
  code.AddBytes(&reference, 4);
  code.Add(Word(12, 2, 0, 0));    // add.i.d
  code.Add(Word(255, 15, 0, -1));  // chkindex (type 15: no operand bytes)
  const std::vector<std::string> lines = List(code);
  // Eleven words went in, seven instructions and four operands. An operand size read wrongly would
  // list operands as instructions, or swallow instructions, and change the count.
  ASSERT_EQ(lines.size(), 7u);
  EXPECT_EQ(lines[0].substr(lines[0].size() - 2), "-3");
  EXPECT_NE(lines[0].find("push.i"), std::string::npos);
  EXPECT_EQ(lines[1].substr(lines[1].size() - 14), "second_builtin");
  EXPECT_EQ(lines[2].substr(lines[2].size() - 2), "-7");
  EXPECT_EQ(lines[3].substr(lines[3].size() - 4), "true");
  EXPECT_EQ(lines[4].substr(lines[4].size() - 9), "$unknown$");
  EXPECT_NE(lines[5].find("add.i.d"), std::string::npos);
  EXPECT_NE(lines[6].find("chkindex"), std::string::npos);
  // The registry is shared by the whole process, so the two names are taken out again.
  registry_test::ResetRuntimeNames();
}

TEST(CodeListing, BranchTargetIsSignExtendedWords) {
  Code code;
  code.Add(Word(156, 0, 0, 0));  // ret
  code.Add(Word(156, 0, 0, 0));
  // The low 23 bits are all ones, which is -1 once the sign is extended. The offset counts words
  // from the branch itself: it stands at byte 8, so the target is 8 - 4 = 4.
  code.Add(0xB67FFFFFu);  // b, minus one word
  const std::vector<std::string> lines = List(code);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[2].substr(lines[2].size() - 10), "0x00000004");
}

TEST(CodeListing, CutShortInstructionIsMarkedAndEndsTheListing) {
  Code code;
  code.Add(Word(0xC0, 0, 0, 0));  // wants 8 operand bytes
  const int32_t half = 0;
  code.AddBytes(&half, 4);
  TErrStreamConsole console;
  // The return value is the offset to go on from. Here it is the size of the code, 8, and not 4 +
  // 8 = 12, so a caller that steps through the code stops exactly at its end.
  EXPECT_EQ(VM_ListInstruction(code.bytes.data(), 8, 0, &console), 8);
  EXPECT_NE(std::string(console.Text()).find("<truncated>"), std::string::npos);
}

TEST(CodeListing, NamesAndSizes) {
  struct NameCase {
    int32_t opcode;
    int32_t value;
    const char* name;
  };
  // Opcode 255 gets its name from the signed low half of the word: -9, -1 and 4 give three
  // different names. An opcode without a name yields "unknown", not null.
  const NameCase names[] = {{5, 0, "popv"},        {153, 0, "call"},  {217, 0, "call"},
                            {195, 0, "push.b"},     {255, -9, "restorearef"},
                            {255, -1, "chkindex"},  {255, 4, "break"}, {99, 0, "unknown"}};
  for (const NameCase& c : names) {
    EXPECT_STREQ(VM_OpcodeName(c.opcode, Word(c.opcode, 0, 0, c.value)), c.name) << c.opcode;
  }
  // Types 0 and 3 take eight bytes, 1, 2 and 4 to 6 take four, and from 7 on there are no operand
  // bytes.
  const int32_t sizes[16] = {8, 4, 4, 8, 4, 4, 4, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  for (int32_t type = 0; type < 16; ++type) EXPECT_EQ(VM_OperandSize(type), sizes[type]) << type;
  EXPECT_STREQ(VM_TypeSuffix(7), ".ds");
  EXPECT_STREQ(VM_TypeSuffix(0x1F), ".e");  // low 4 bits
  EXPECT_STREQ(VM_TypeSuffix(10), "");
}

// --- Breakpoints ------------------------------------------------------------------------------

TEST(Breakpoints, AddSavesTheWordAndFindsRepeats) {
  // The table is global, so entries left by other tests would shift the counts below.
  VM_ResetBreakpoints();
  static uint32_t code[300];
  // Every word is different, so the saved word proves which address was read.
  for (uint32_t i = 0; i < 300; ++i) code[i] = 0xAB000000u + i;
  const VMBreakpointResult added = VM_AddBreakpoint(reinterpret_cast<uintptr_t>(&code[3]), 7, nullptr);
  EXPECT_TRUE(added.added);
  EXPECT_EQ(added.savedWord, 0xAB000003u);
  const VMBreakpointResult again = VM_AddBreakpoint(reinterpret_cast<uintptr_t>(&code[3]), 8, nullptr);
  ASSERT_NE(again.existing, nullptr);
  // The second add asked for 8, but the entry keeps its first value.
  EXPECT_EQ(again.existing->value, 7);

  // Indexes 4 to 257 add 254 breakpoints, which makes 255 with the first one. The next add is the
  // one that must be refused.
  for (int32_t i = 4; i < 258; ++i) {
    ASSERT_TRUE(VM_AddBreakpoint(reinterpret_cast<uintptr_t>(&code[i]), 0, nullptr).added) << i;
  }
  const VMBreakpointResult full = VM_AddBreakpoint(reinterpret_cast<uintptr_t>(&code[290]), 0, nullptr);
  EXPECT_FALSE(full.added);
  // Null here tells a full table from a repeated address, as added is false for a full table too.
  EXPECT_EQ(full.existing, nullptr);
  EXPECT_EQ(full.searched, VM_BREAKPOINT_COUNT - 1);
  // The last slot stays free even when the table refuses more entries.
  EXPECT_EQ(VM_Breakpoints()[VM_BREAKPOINT_COUNT - 1].address, VM_BREAKPOINT_FREE);
  VM_ResetBreakpoints();
  EXPECT_TRUE(VM_AddBreakpoint(reinterpret_cast<uintptr_t>(&code[290]), 0, nullptr).added);
  VM_ResetBreakpoints();
}

}  // namespace
