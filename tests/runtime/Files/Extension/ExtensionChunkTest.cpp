// The EXTN chunk as kvdpack writes it and the reader takes it: the package model, the lookups by
// name, option values, and corrupt chunks refused with the chunk and offset named.
#include <cmath>
#include <functional>
#include <vector>

#include "ExtensionTestSupport.h"
#include "runtime/Files/Extension/ExtensionChunk.h"
#include "runtime/Files/Runner/DataFileFormat.h"
#include "runtime/Files/Runner/DataFileImage.h"
#include "tools/kvdpack/KvdData.h"
#include "tools/kvdpack/KvdExtensions.h"

namespace extension_test {
namespace {

// Fills one function record with a derived external name, a fixed kind of 11 and a return type of
// 2 unless the caller passes another. Function("store_name", 0, {1}, 1) gives "x_store_name", id 0
// and return type 1, which the read-back test compares field by field.
kvd::ExtensionFunction Function(const char* name, int32_t id, std::vector<int32_t> args,
                                int32_t returns = 2) {
  kvd::ExtensionFunction f;
  f.name = name;
  f.externalName = std::string("x_") + name;
  f.id = id;
  f.kind = 11;
  f.returnType = returns;
  f.argTypes = std::move(args);
  return f;
}

// Three slots with the middle one empty, so "Other" must stay at index 2 rather than close up to
// 1. The name "shared" is declared in both packages with ids 7 and 9, which makes the order of a
// global lookup visible.
std::vector<std::optional<kvd::ExtensionPackage>> Packages() {
  kvd::ExtensionPackage store;
  store.name = "Store";
  store.tag = "ours";
  store.extra = "extra text";
  kvd::ExtensionFile library;
  library.name = "libstore.so";
  library.kind = 1;
  library.initFunction = "store_start";
  library.finalFunction = "store_end";
  // Every type is 1, unlike the 2 that the reader answers for positions it did not keep, so a kept
  // type and a dropped one can be told apart.
  std::vector<int32_t> twenty(20, 1);
  library.functions = {Function("store_add", 3, {2, 2}), Function("store_name", 0, {1}, 1),
                       Function("shared", 7, twenty)};
  // Has nothing but a name, to show what a file without init function and functions reads as.
  kvd::ExtensionFile scripts;
  scripts.name = "store.ksl";
  store.files = {library, scripts};
  // Each entry is name, text and type. "rate" stands twice so that the first match can be seen to
  // win, and "true" and "True " are near misses of the exact text "True".
  store.options = {{"rate", "0.1", 1},    {"on", "True", 0},     {"lower", "true", 0},
                   {"blank", "True ", 0}, {"title", "hello", 2}, {"rate", "2", 1}};
  kvd::ExtensionPackage other;
  other.name = "Other";
  other.tag = "VexoGames";
  kvd::ExtensionFile file;
  file.name = "libother.so";
  file.functions = {Function("shared", 9, {})};
  other.files = {file};
  return {store, std::nullopt, other};
}

// Builds a whole data file in memory and points chunk_ at its EXTN payload. chunk_.image points
// into bytes_, so bytes_ may be edited in place but not resized between Build and Load.
class ExtensionChunkTest : public ExtensionTest {
 protected:
  // The payload offset and length come from the layout that the writer fills in, and the image
  // handed over is the whole file, not just the chunk.
  void Build(const std::vector<std::optional<kvd::ExtensionPackage>>& packages) {
    kvd::DataFile d;
    d.extensions = packages;
    kvd::Layout layout;
    bytes_ = kvd::Build(d, &layout);
    chunk_.tag = Wad_Tag("EXTN");
    chunk_.offset = layout.PayloadOffset("EXTN");
    chunk_.length = layout.Length("EXTN");
    chunk_.image = bytes_.data();
    chunk_.imageSize = uint32_t(bytes_.size());
  }
  bool Load() { return Extension_LoadChunk(chunk_); }

 public:
  // U32 and Set take positions from the start of the image, not of the payload. They are public
  // because the corruption lambdas are not members and reach the fixture through a reference.
  uint32_t U32(uint32_t at) const { return Wad_LoadU32(bytes_.data() + at); }
  void Set(uint32_t at, uint32_t value) { Wad_StoreU32(bytes_.data() + at, value); }

 protected:
  std::vector<uint8_t> bytes_;
  WadChunk chunk_;
};

TEST_F(ExtensionChunkTest, PackagesFilesFunctionsAndOptionsComeBackAsWritten) {
  Build(Packages());
  ASSERT_TRUE(Load()) << g_Errors;
  ASSERT_EQ(Extension_PackageCount(), 3);  // the empty slot counts
  EXPECT_EQ(Extension_PackageAt(1), nullptr);
  const CExtensionPackage* store = Extension_PackageAt(0);
  ASSERT_NE(store, nullptr);
  EXPECT_STREQ(store->name, "Store");
  EXPECT_STREQ(store->tag, "ours");
  EXPECT_STREQ(store->extra, "extra text");
  ASSERT_EQ(store->fileCount, 2);
  const CExtensionFile* library = store->files[0];
  EXPECT_STREQ(library->name, "libstore.so");
  EXPECT_EQ(library->kind, 1);
  EXPECT_STREQ(library->initFunction, "store_start");
  EXPECT_STREQ(library->finalFunction, "store_end");
  ASSERT_EQ(library->functionCount, 3);
  const CExtensionFunction* name = library->functions[1];
  EXPECT_STREQ(name->name, "store_name");
  EXPECT_STREQ(name->externalName, "x_store_name");
  EXPECT_EQ(name->id, 0);
  EXPECT_EQ(name->kind, 11);
  EXPECT_EQ(name->returnType, 1);
  EXPECT_EQ(name->argCount, 1);
  EXPECT_EQ(name->ArgType(0), 1);
  // Twenty declared types: sixteen kept, the rest read as numbers; the count stays as declared.
  const CExtensionFunction* wide = library->functions[2];
  EXPECT_EQ(wide->argCount, 20);
  EXPECT_EQ(wide->ArgType(15), 1);
  EXPECT_EQ(wide->ArgType(16), 2);
  // A function name that was not given comes back as null, not as empty text.
  EXPECT_EQ(store->files[1]->initFunction, nullptr);
  EXPECT_EQ(store->files[1]->functionCount, 0);
  EXPECT_EQ(store->optionCount, 6);
}

TEST_F(ExtensionChunkTest, LookupsGoByExactNameInTableOrder) {
  Build(Packages());
  ASSERT_TRUE(Load()) << g_Errors;
  // Results are slot indexes with the empty slot counted, hence 0 and 2 here. A miss is -1, since
  // 0 is a valid index and also a valid function id.
  EXPECT_EQ(Extension_FindPackage("Store"), 0);
  EXPECT_EQ(Extension_FindPackage("Other"), 2);
  EXPECT_EQ(Extension_FindPackage("store"), -1);
  EXPECT_EQ(Extension_FindFunctionId("store_add"), 3);
  EXPECT_EQ(Extension_FindFunctionId("Store_add"), -1);
  EXPECT_EQ(Extension_FindFunctionId("shared"), 7);  // the first package's, not the maker's 9
  // A search within one package does not look into the others: "store_name" is found in slot 0 and
  // is null in slot 2.
  EXPECT_EQ(Extension_PackageAt(0)->FindFunction("store_name")->id, 0);
  EXPECT_EQ(Extension_PackageAt(2)->FindFunction("store_name"), nullptr);
}

TEST_F(ExtensionChunkTest, OptionValuesDecodeByTheirType) {
  Build(Packages());
  ASSERT_TRUE(Load()) << g_Errors;
  const int32_t store = Extension_FindPackage("Store");
  struct Case {
    const char* option;
    uint32_t kind;
    double number;
    const char* text;
  };
  // Only the exact text "True" decodes to 1; lower case or a trailing space gives 0 and still a
  // bool. An option that is not there gives undefined instead of a number or an empty text.
  const Case cases[] = {
      {"rate", KIND_NUMBER, double(0.1f), nullptr},  // a float's precision; the first "rate"
      {"on", KIND_BOOL, 1, nullptr},
      {"lower", KIND_BOOL, 0, nullptr},
      {"blank", KIND_BOOL, 0, nullptr},
      {"title", KIND_STRING, 0, "hello"},
      {"missing", KIND_UNDEFINED, 0, nullptr},
  };
  for (const Case& c : cases) {
    // Declared inside the loop, so each case starts from undefined and the value of the case
    // before is released.
    Result value;
    Extension_GetOptionValue(store, c.option, &value.v);
    EXPECT_EQ(RValue_Kind(&value.v), c.kind) << c.option;
    if (c.text != nullptr) {
      EXPECT_EQ(Text(value.v), c.text) << c.option;
    } else if (c.kind != KIND_UNDEFINED) {
      EXPECT_EQ(RValue_ToReal(&value.v), c.number) << c.option;
    }
  }
  // Shows that the "rate" case has force: if the float and double forms of 0.1 were equal, the
  // check above could not tell which precision the value went through.
  EXPECT_NE(double(0.1f), 0.1);
  EXPECT_EQ(Extension_GetOptionCount(store), 6);
  EXPECT_EQ(Extension_GetOptionCount(1), -1);  // no package there
}

// A corruption of the written chunk: where it lands, and what it writes.
struct Corruption {
  // Printed with a failed check, to tell which case of the loop broke.
  const char* what;
  // Runs on a freshly built image; payload is the position of the EXTN payload within that image.
  std::function<void(ExtensionChunkTest&, uint32_t payload)> apply;
};

TEST_F(ExtensionChunkTest, CorruptChunksAreRefusedNamingChunkAndOffset) {
  // The payload starts with the package count, and the word after it, at +4, holds the position of
  // the first package's record. Positions stored in the chunk count from the start of the image,
  // so they go straight into U32.
  auto package = [](ExtensionChunkTest& t, uint32_t payload) { return t.U32(payload + 4); };
  // The package record holds the position of its file list at +12; that list is a count followed
  // by record positions, so +4 in it leads to the first file, libstore.so.
  auto fileRecord = [&](ExtensionChunkTest& t, uint32_t payload) {
    return t.U32(t.U32(package(t, payload) + 12) + 4);
  };
  // The function list sits inside the file record, with the count at +16 and the first function's
  // position at +20, here store_add.
  auto functionRecord = [&](ExtensionChunkTest& t, uint32_t payload) {
    return t.U32(fileRecord(t, payload) + 20);
  };
  // The values probe different checks. A package count of 0x40000000 times four bytes wraps to 0
  // in 32 bits, 0xFFFFFF00 lies close enough to the top for a small addition to wrap, and
  // 0xFFFFFFFF is -1 when read as signed, while 5000000 is a positive count that is merely too
  // large.
  const Corruption cases[] = {
      {"package count", [](ExtensionChunkTest& t, uint32_t p) { t.Set(p, 0x40000000); }},
      {"package record", [](ExtensionChunkTest& t, uint32_t p) { t.Set(p + 4, 0x7FFFFFF0); }},
      {"file list", [&](ExtensionChunkTest& t, uint32_t p) { t.Set(package(t, p) + 12, 0); }},
      {"option list", [&](ExtensionChunkTest& t, uint32_t p) { t.Set(package(t, p) + 16, 3); }},
      {"package name",
       [&](ExtensionChunkTest& t, uint32_t p) { t.Set(package(t, p) + 4, 0xFFFFFF00); }},
      {"function count",
       [&](ExtensionChunkTest& t, uint32_t p) { t.Set(fileRecord(t, p) + 16, 1000000); }},
      {"function record",
       [&](ExtensionChunkTest& t, uint32_t p) { t.Set(fileRecord(t, p) + 20, 0); }},
      {"argument count",
       [&](ExtensionChunkTest& t, uint32_t p) { t.Set(functionRecord(t, p) + 20, 0xFFFFFFFF); }},
      {"argument types",
       [&](ExtensionChunkTest& t, uint32_t p) { t.Set(functionRecord(t, p) + 20, 5000000); }},
  };
  for (const Corruption& c : cases) {
    // Built again for each case, because the corruption before it was written into the same bytes.
    Build(Packages());
    c.apply(*this, chunk_.offset);
    // Cleared so that the "EXTN" looked for below must come from this case's own message.
    g_Errors.clear();
    // The counter runs on from case to case, so the check is on the difference: one refused chunk
    // adds exactly one failure.
    const uint32_t before = g_WadLoadState.failures;
    EXPECT_FALSE(Load()) << c.what;
    EXPECT_EQ(g_WadLoadState.failures, before + 1) << c.what;
    EXPECT_NE(g_Errors.find("EXTN"), std::string::npos) << c.what << ": " << g_Errors;
    EXPECT_EQ(Extension_PackageCount(), 0) << c.what;  // nothing half-read stays
  }
}

// Calls Extension_ReadChunk directly, where the other tests go through Extension_LoadChunk. Even
// with no packages the id table has one entry, and describing id 0 answers -1.
TEST_F(ExtensionChunkTest, AChunkWithoutPackagesGivesIdTablesOfOneUnboundEntry) {
  Build({});
  ASSERT_TRUE(Extension_ReadChunk(chunk_)) << g_Errors;
  EXPECT_EQ(Extension_PackageCount(), 0);
  EXPECT_EQ(Extension_IdCount(), 1);
  // Starts at a value that is not expected back, so the -1 below proves that the call wrote to it.
  int32_t index = 7;
  EXPECT_EQ(Extension_DescribeId(0, &index), -1);
  EXPECT_EQ(index, -1);
}

// Covers the padding cases: one byte ends in "==", two in "=", and three, as in "0.1", fill a
// group with no padding. "True" has four bytes and so takes two groups.
TEST(KvdExtensionsTest, Base64OfOptionTexts) {
  const std::pair<const char*, const char*> cases[] = {
      {"", ""}, {"T", "VA=="}, {"Tr", "VHI="}, {"True", "VHJ1ZQ=="}, {"0.1", "MC4x"}};
  for (const auto& [text, encoded] : cases) EXPECT_EQ(kvd::Base64Text(text), encoded) << text;
}

}  // namespace
}  // namespace extension_test
