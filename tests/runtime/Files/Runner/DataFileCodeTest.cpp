// The code directory, the variable and function tables with their reference chains, and the
// binding of the compiled code by name.
#include "runtime/Files/Runner/DataFileFixture.h"

using datafile_test::DataFileFixture;
using datafile_test::SmallGame;

namespace {

// Records what the loader hands to the name tables.
struct BinderLog {
  // Filled by findVariableForLoad, while oldLookups is filled by findOrAddVariable, so the list
  // that stays empty shows which way the loader did not take.
  std::vector<std::pair<std::string, int32_t>> loadLookups;  // name, kind
  std::vector<std::string> oldLookups;
  // In the order globals, instances, third count, last count. A -1 left here means
  // setVariableCounts was never called.
  int32_t counts[4] = {-1, -1, -1, -1};
  const uint8_t* locals = nullptr;
  // Starts at 99 so that a length of 0 handed over by the loader differs from no call at all.
  uint32_t localsLength = 99;
  int32_t begun[2] = {-1, -1};
  int binds = 0;
  // Set to false, it makes bindCompiledCode report an error and fail, which has to fail the load.
  bool bindSucceeds = true;
  WadCompiledGame game;
  bool hasGame = false;
};
// The recording hooks capture nothing, so they reach the log through this global.
BinderLog g_Log;

// Starts a fresh log and replaces the fixture's binder. Call it before setting game, hasGame or
// bindSucceeds, which it puts back to their defaults, and before the load that is to be recorded.
void InstallRecordingBinder() {
  g_Log = BinderLog{};
  WadCodeBinder b = datafile_test::TestBinder();
  // The game is copied out even when hasGame is false; the returned flag alone says whether there
  // is compiled code.
  b.describeCompiledGame = [](WadCompiledGame* out) { return *out = g_Log.game, g_Log.hasGame; };
  // Each name gets the id 123 except "missing", whose -1 stands for a name that cannot be resolved
  // and ends the load.
  b.findVariableForLoad = [](const char* name, int32_t kind) {
    g_Log.loadLookups.emplace_back(name, kind);
    return std::strcmp(name, "missing") == 0 ? -1 : 123;
  };
  // The size is taken after the name was added, so the first name gets 100001, the second 100002
  // and so on.
  b.findOrAddVariable = [](const char* name) {
    g_Log.oldLookups.emplace_back(name);
    return int32_t(100000 + g_Log.oldLookups.size());
  };
  b.setVariableCounts = [](int32_t g, int32_t i, int32_t t, int32_t n) {
    g_Log.counts[0] = g, g_Log.counts[1] = i, g_Log.counts[2] = t, g_Log.counts[3] = n;
  };
  b.setCodeLocals = [](const uint8_t* table, uint32_t length) {
    g_Log.locals = table, g_Log.localsLength = length;
  };
  b.beginCompiledCode = [](int32_t globals, int32_t instances) {
    g_Log.begun[0] = globals, g_Log.begun[1] = instances;
    return true;
  };
  // Reports its own message before failing, and the test of the failed bind expects exactly this
  // text.
  b.bindCompiledCode = [] {
    ++g_Log.binds;
    if (!g_Log.bindSucceeds) Error_Report("Error on load\nUnable to find function %s\n", "draw_it");
    return g_Log.bindSucceeds;
  };
  g_WadCodeBinder = b;
}

// Word i of code record r's instruction block, in either layout.
uint32_t CodeWord(DataFileFixture& f, uint32_t r, uint32_t i) {
  // The chunk starts with a count word, followed by one offset per record, so record r's offset
  // lies at 4 + r * 4.
  uint32_t record = f.U32(f.layout.PayloadOffset("CODE") + 4 + r * 4);
  // From format 15 the record holds the distance to its block, measured from that field itself. In
  // older files the instructions follow straight after the record's fixed part.
  uint32_t block = g_WadHeader.formatVersion >= WAD_FV_CODE_FORMAT_15
                       ? record + WAD_CODE_BLOCK_FIELD + f.U32(record + WAD_CODE_BLOCK_FIELD)
                       : record + WAD_CODE_RECORD_OLD;
  return f.U32(block + i * 4);
}

// The kind is -1 for every variable made here; tests that need to tell variables apart do it by
// name or id.
kvd::Variable Var(const char* name, std::vector<kvd::Reference> refs, int32_t id = -1) {
  kvd::Variable v;
  v.name = name;
  v.kind = -1;
  v.id = id;
  v.references = std::move(refs);
  return v;
}

}  // namespace

TEST_F(DataFileFixture, FunctionReferencesReceiveTheScriptId) {
  kvd::DataFile d = SmallGame();
  d.code = std::vector<kvd::Code>{{"ksl_Script_roll", {0x44020000, 0, 0x44020000, 0, 0x12345678}}};
  // A reference names a code record and the word of the instruction; the word patched is the one
  // after it. Words 0 and 2 therefore change words 1 and 3.
  d.functions = std::vector<kvd::Function>{{"ksl_Script_hit", {{0, 0}, {0, 2}}}};
  Use(d);
  ASSERT_TRUE(LoadBoth()) << Errors();
  // The script ksl_Script_hit sits in slot 2 of the script table, hence the base plus 2, whatever
  // its place in the function table.
  EXPECT_EQ(CodeWord(*this, 0, 1), uint32_t(SCRIPT_ID_BASE + 2));
  EXPECT_EQ(CodeWord(*this, 0, 3), uint32_t(SCRIPT_ID_BASE + 2));
  EXPECT_EQ(CodeWord(*this, 0, 4), 0x12345678u);  // outside the chain
}

TEST_F(DataFileFixture, VariableChainKeepsTheTopBitsOfEachWord) {
  InstallRecordingBinder();
  kvd::DataFile d = SmallGame();
  d.code = std::vector<kvd::Code>{{"ksl_Script_roll", {0, 0xF0000000, 0, 0xA0000000}}};
  d.variables = std::vector<kvd::Variable>{Var("hp", {{0, 0}, {0, 2}}), Var("self", {}, -6)};
  d.variableGlobalCount = 1;
  d.variableInstanceCount = 0;
  d.variableThirdCount = 9;
  Use(d);
  ASSERT_TRUE(LoadBoth()) << Errors();
  // The low part of the operand holds the chain's link until the load and the variable's id
  // afterwards. The top bits have to survive this: 0xF0000000 becomes 0xF000007B, as 123 is 0x7B.
  EXPECT_EQ(CodeWord(*this, 0, 1), 0xF0000000u | 123);
  EXPECT_EQ(CodeWord(*this, 0, 3), 0xA0000000u | 123);
  ASSERT_EQ(g_Log.loadLookups.size(), 2u);
  EXPECT_EQ(g_Log.loadLookups[0], std::make_pair(std::string("hp"), -1));
  // Both variables have the kind -1, so the -6 logged here is the id field: that is the number
  // passed along with the name.
  EXPECT_EQ(g_Log.loadLookups[1], std::make_pair(std::string("self"), -6));
  // An instance count of 0 means 2.
  EXPECT_EQ(g_Log.counts[0], 1);
  EXPECT_EQ(g_Log.counts[1], 2);
  EXPECT_EQ(g_Log.counts[2], 9);
  EXPECT_EQ(g_Log.counts[3], 2);
}

TEST_F(DataFileFixture, OldFormatVariablesResolveByNameAlongBackwardChains) {
  InstallRecordingBinder();
  kvd::DataFile d = SmallGame();
  d.header.formatVersion = 14;
  // Each reference is an instruction with an inline operand (flag 0x40, type 5: four bytes), so
  // the chain's words are operands that the opcode fix-up steps over.
  d.code = std::vector<kvd::Code>{
      {"ksl_Script_roll", {0x45050000, 0xE0000000, 0, 0, 0x45050000, 0xE0000000}}};
  // The references of "gold" are listed from the last instruction to the first, because the old
  // chain runs backwards: from word 4 to word 0.
  d.variables =
      std::vector<kvd::Variable>{Var("gold", {{0, 4}, {0, 0}}), Var("hp", {}), Var("mp", {})};
  Use(d);
  ASSERT_TRUE(LoadBoth()) << Errors();
  EXPECT_TRUE(g_Log.loadLookups.empty());
  // Variables without references are looked up too, so "hp" and "mp" get their ids as well.
  ASSERT_EQ(g_Log.oldLookups.size(), 3u);
  EXPECT_EQ(g_Log.oldLookups[0], "gold");
  // The kept top five bits include the top of the backward distance (bits 27 and 28).
  EXPECT_EQ(CodeWord(*this, 0, 5), 0xF8000000u | 100001);
  // The first instruction ends the chain and has no distance to leave behind, so just the original
  // 0xE0000000 is kept.
  EXPECT_EQ(CodeWord(*this, 0, 1), 0xE0000000u | 100001);
  EXPECT_EQ(g_Log.counts[0], -1);  // the old layout carries no counts
}

TEST_F(DataFileFixture, TinyVariableTableMeansNoVariables) {
  InstallRecordingBinder();
  kvd::DataFile d = SmallGame();
  d.variables = std::vector<kvd::Variable>{};  // 12 bytes of counts only
  Use(d);
  ASSERT_TRUE(LoadBoth()) << Errors();
  EXPECT_TRUE(g_Log.loadLookups.empty());
  // The counts are in the file, yet a table with nothing more than them is passed over whole, and
  // the log still has its starting value.
  EXPECT_EQ(g_Log.counts[0], -1);
}

TEST_F(DataFileFixture, UnresolvedNamesEndTheLoadWithTheirMessage) {
  struct Case {
    const char* name;
    bool variable;
    const char* expected;
  };
  const Case cases[] = {
      {"no_such_function", false, "Error on load\nUnable to find function no_such_function\n"},
      {"missing", true, "Error on load\nUnable to find variable missing\n"},
  };
  for (const Case& c : cases) {
    // Installed anew for each case, so the lookups of one case do not run into the next.
    InstallRecordingBinder();
    datafile_test::CapturedErrors().clear();
    kvd::DataFile d = SmallGame();
    if (c.variable) {
      // The bad name comes second, after one that resolves, so the load has to fail in the middle
      // of the table and not just at its first entry.
      d.variables = std::vector<kvd::Variable>{Var("hp", {}), Var(c.name, {})};
    } else {
      d.functions = std::vector<kvd::Function>{{"ksl_Script_roll", {}}, {c.name, {}}};
    }
    Use(d);
    EXPECT_FALSE(LoadBoth()) << c.name;
    // Exactly one message: the failure must not be followed by a second, more general error.
    ASSERT_EQ(datafile_test::CapturedErrors().size(), 1u) << Errors();
    EXPECT_EQ(datafile_test::CapturedErrors()[0], c.expected);
    EXPECT_TRUE(g_WadLoadState.unresolvedName);
  }
}

TEST_F(DataFileFixture, FunctionTableHandsOnTheCodeLocalsAfterItsEntries) {
  InstallRecordingBinder();
  kvd::DataFile d = SmallGame();
  d.functions = std::vector<kvd::Function>{{"ksl_Script_roll", {}}};
  Use(d);
  ASSERT_TRUE(LoadBoth()) << Errors();
  // The count word takes 4 bytes and the single function's record 12, so the locals begin 16 bytes
  // into the chunk.
  EXPECT_EQ(g_Log.locals, DataFileImage + layout.PayloadOffset("FUNC") + 4 + 12);
  // Nothing follows the one record. The hook is still called, with a length of 0 in place of the
  // log's 99.
  EXPECT_EQ(g_Log.localsLength, 0u);
}

TEST_F(DataFileFixture, CompiledCodeIsDeclaredBeforeAndBoundAfterTheChunks) {
  InstallRecordingBinder();
  g_Log.hasGame = true;
  // Differs from the variable table's global count of 1, so the check below shows that the
  // compiled game's number wins.
  g_Log.game.globalCount = 5;
  g_Log.game.instanceVarCount = 0;  // below 1: the variable table's count is used
  // Has to cover the code indexes of the small game's scripts, 0 and 1; with 1 entry the load
  // would be refused.
  g_Log.game.codeEntryCount = 2;
  kvd::DataFile d = SmallGame();
  d.variables = std::vector<kvd::Variable>{Var("hp", {}), Var("mp", {}), Var("gold", {})};
  d.variableGlobalCount = 1;
  d.variableInstanceCount = 3;
  Use(d);
  ASSERT_TRUE(LoadBoth()) << Errors();
  EXPECT_EQ(g_Log.begun[0], 5);
  EXPECT_EQ(g_Log.begun[1], 3);
  EXPECT_EQ(g_Log.binds, 1);

  // The second load uses the same binder and log, so only the bind result differs from the load
  // that succeeded.
  g_Log.bindSucceeds = false;
  datafile_test::CapturedErrors().clear();
  Use(d);
  EXPECT_FALSE(LoadBoth());
  // Errors() puts a "|" after each message, so this also proves that the bind's message is the
  // only one.
  EXPECT_EQ(Errors(), "Error on load\nUnable to find function draw_it\n|");
  EXPECT_TRUE(g_WadLoadState.unresolvedName);
}

TEST_F(DataFileFixture, ScriptCodeIndexesMustLieInTheCompiledCode) {
  InstallRecordingBinder();
  g_Log.hasGame = true;
  // Indexes count from 0, so one entry allows index 0 alone.
  g_Log.game.codeEntryCount = 1;  // the second script names code index 1
  Use(SmallGame());
  EXPECT_FALSE(LoadBoth());
  EXPECT_NE(Errors().find("SCPT: script ksl_Script_hit: code index 1 is outside the compiled code"),
            std::string::npos)
      << Errors();
}

TEST_F(DataFileFixture, ScriptsWithoutAnyCodeKeepTheirSourceText) {
  Use(SmallGame());
  // Neither compiled code nor a code chunk: the second word is a text offset.
  SetU32(U32(layout.PayloadOffset("SCPT") + 4) + 4,
         U32(layout.PayloadOffset("GEN8") + WadHeaderField::GameName));
  ASSERT_TRUE(LoadBoth()) << Errors();
  ASSERT_NE(Script_Get(0)->sourceText, nullptr);
  // The offset written above is that of the game's name, so the script's source text reads "dice".
  EXPECT_STREQ(Script_Get(0)->sourceText, "dice");
}

TEST_F(DataFileFixture, OldBytecodeGetsTheNewOpcodesAndNewBytecodeIsLeftAlone) {
  const std::vector<uint32_t> words = {
      0x11000005,              // old comparison 17: opcode 21, comparison kind 1 in bits 8-15
      0x41000000,              // opcode 1 -> 5, flag 0x40 kept; type 0: an 8-byte operand follows
      0x11111111, 0x22222222,  // the operand, stepped over
      0x1F000000,              // 31 stays 31
      0x42050000,              // opcode 2 -> 6, type 5: a 4-byte operand follows
      0x13000000,              // the operand
      0x02000000,              // 2 -> 6
  };
  // The operands are chosen to look like instructions: 0x11111111 begins with 0x11, the old
  // comparison from the first word. A fix-up that did not step over operands would rewrite it.
  const std::vector<uint32_t> fixed = {0x15000105, 0x45000000, 0x11111111, 0x22222222,
                                       0x1F000000, 0x46050000, 0x13000000, 0x06000000};
  for (uint32_t fv : {14u, 15u}) {
    kvd::DataFile d = SmallGame();
    d.header.formatVersion = fv;
    d.code = std::vector<kvd::Code>{{"ksl_Script_roll", words}};
    Use(d);
    ASSERT_TRUE(LoadBoth()) << fv << " " << Errors();
    EXPECT_TRUE(g_WadDirectories.hasCodeChunk);
    for (uint32_t i = 0; i < words.size(); ++i) {
      // Format 14 has to give the fixed words and format 15 the words exactly as written, operands
      // included.
      EXPECT_EQ(CodeWord(*this, 0, i), fv < 15 ? fixed[i] : words[i]) << fv << " word " << i;
    }
  }
}
