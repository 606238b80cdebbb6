// The tag database through its built-ins: tags read from a TAGS chunk kvdpack wrote, changed at
// run time and queried; the asset lookup by name across tables; the LANG table.
#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "runtime/Files/Code/CodeFunction.h"
#include "runtime/Files/Function/FunctionResource.h"
#include "runtime/Files/Language/Language_Manager.h"
#include "runtime/Files/Object/Object_Main.h"
#include "runtime/Files/Runner/DataFileFormat.h"
#include "runtime/Files/Runner/DataFileImage.h"
#include "runtime/Files/Sprite/Sprite.h"
#include "runtime/Files/Sprite/SpriteTable.h"
#include "runtime/Files/Tags/TagManager.h"
#include "runtime/Platform/Console.h"
#include "tests/support/BuiltinTestCall.h"
#include "tools/kvdpack/KvdData.h"

namespace {

using builtin_test::Number;
using builtin_test::Text;

// The built-in's result, with the arguments released after the call.
RValue CallValue(const char* name, std::vector<RValue> args = {}) {
  // Moves the argument list into the helper, so the caller keeps nothing to release.
  return builtin_test::CallValueReleasing(name, std::move(args));
}
double Call(const char* name, std::vector<RValue> args = {}) { return builtin_test::CallReleasing(name, std::move(args)); }

// Collects what the debug console is given.
class CaptureConsole : public tagIConsole {
 public:
  void Output(const char* format, ...) override {
    char line[512];
    va_list list;
    va_start(list, format);
    std::vsnprintf(line, sizeof line, format, list);
    va_end(list);
    text += line;
  }
  std::string text;
};

// The chunk only points into the given bytes, so they have to outlive it. The tag parameter takes
// exactly four characters and their terminator.
WadChunk ChunkOf(const std::vector<uint8_t>& bytes, const kvd::Layout& layout, const char (&tag)[5]) {
  WadChunk chunk;
  chunk.tag = Wad_Tag(tag);
  chunk.offset = layout.PayloadOffset(tag);
  chunk.length = layout.Length(tag);
  chunk.image = const_cast<uint8_t*>(bytes.data());
  chunk.imageSize = uint32_t(bytes.size());
  return chunk;
}

RValue Texts(const std::vector<const char*>& texts) {
  // The array is first made with zeros to get its length, and each element is then turned into a
  // string.
  RValue r = builtin_test::RealArray(std::vector<double>(texts.size(), 0));
  for (size_t i = 0; i < texts.size(); ++i) RValue_InitString(r.arr->ElementAt(int32_t(i)), texts[i]);
  return r;
}

// The array result as "a,b," (texts) or "1,2," (numbers).
std::string Joined(RValue r) {
  std::string out;
  if ((r.kind & RVALUE_KIND_MASK) != KIND_ARRAY) return "<not an array>";
  for (int32_t i = 0; i < r.arr->Length(); ++i) {
    const RValue* e = r.arr->ElementAt(i);
    // RValue_AsString gives null for an element that is not a string; such an element is printed
    // as a whole number.
    out += RValue_AsString(e) ? std::string(RValue_AsString(e)) : std::to_string(int32_t(e->real));
    out += ",";
  }
  // The elements have been copied into the text by now, so the array can be released.
  RValue_FreeIfRef(&r);
  return out;
}

// Each test starts with freshly registered built-ins and one sprite and one object, both with
// index 0, so an index alone does not identify an asset. The built file image is a member because
// chunks point into it.
class AssetTagsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Clears the function table first, so that registration does not add to what was there before.
    Function_FreeAll();
    ResourceBuiltins_Register();
    saved = g_DebugConsole;
    g_DebugConsole = &console;
    // Sprite 0 "spr_a", sprite 1 "shared"; object 0 "shared".
    SpriteTable_Store(Sprite_CreateEmpty(), new CSprite(), "spr_a");
    ObjectTable_Create();
    Object_Add();
  }
  void TearDown() override {
    // The global pointer must go back before the fixture, and the console inside it, is destroyed.
    g_DebugConsole = saved;
    Tags_Free();
    Language_Free();
    Sprite_FreeAll();
    ObjectTable_Free();
    Function_FreeAll();
  }
  // Loads a TAGS chunk of the given records (and version).
  bool Load(const std::vector<kvd::AssetTags>& tags, int32_t version = 1) {
    kvd::DataFile d;
    d.tags = tags;
    kvd::Layout layout;
    bytes = kvd::Build(d, &layout);
    WadChunk chunk = ChunkOf(bytes, layout, "TAGS");
    // The version is the first word of the chunk's payload. It is overwritten in the finished
    // image, and the chunk sees the change because it points to the same bytes.
    if (version != 1) std::memcpy(bytes.data() + chunk.offset, &version, 4);
    return Tags_LoadChunk(chunk);
  }
  std::vector<uint8_t> bytes;
  CaptureConsole console;
  tagIConsole* saved = nullptr;
  builtin_test::ErrorLog errors;
};

TEST_F(AssetTagsTest, TagsOfTheDataFileAreFoundAndChangedByName) {
  // A record is the asset type, its index and its tags. Type 1 is a sprite, so this one belongs to
  // "spr_a".
  ASSERT_TRUE(Load({{1, 0, {"enemy", "red", "big"}}}));
  // This call needs all of the given tags, while asset_has_any_tag is satisfied by one.
  EXPECT_EQ(Call("asset_has_tags", {Text("spr_a"), Texts({"enemy", "big"})}), 1);
  EXPECT_EQ(Call("asset_has_tags", {Text("spr_a"), Texts({"enemy", "blue"})}), 0) << "blue was never a tag";
  // An asset given by index needs its type as a further argument; 0 with type 1 is the same sprite
  // as "spr_a".
  EXPECT_EQ(Call("asset_has_any_tag", {Number(0), Texts({"blue", "red"}), Number(1)}), 1);
  EXPECT_EQ(Joined(CallValue("asset_get_tags", {Text("spr_a")})), "enemy,red,big,");
  // Removing the first moves the last into its place.
  EXPECT_EQ(Call("asset_remove_tags", {Text("spr_a"), Text("enemy")}), 1);
  EXPECT_EQ(Joined(CallValue("asset_get_tags", {Number(0), Number(1)})), "big,red,");
  // The answer tells whether anything changed, so removing the tag a second time gives 0.
  EXPECT_EQ(Call("asset_remove_tags", {Text("spr_a"), Text("enemy")}), 0);
  // A tag added twice, and a list giving one twice, are held once.
  EXPECT_EQ(Call("asset_add_tags", {Text("spr_a"), Text("fast")}), 1);
  EXPECT_EQ(Call("asset_add_tags", {Text("spr_a"), Text("fast")}), 0);
  // Type 0 is an object, so this goes to a list separate from that of sprite 0. The first "slow"
  // is a change, which makes the answer 1 although the second is not.
  EXPECT_EQ(Call("asset_add_tags", {Number(0), Texts({"slow", "slow"}), Number(0)}), 1);
  EXPECT_EQ(Joined(CallValue("asset_get_tags", {Number(0), Number(0)})), "slow,");
  // Clearing keeps the list, so adding again reuses it.
  EXPECT_EQ(Call("asset_clear_tags", {Text("spr_a")}), 1);
  EXPECT_EQ(Call("asset_has_tags", {Text("spr_a"), Text("big")}), 0);
  EXPECT_EQ(Call("asset_add_tags", {Text("spr_a"), Text("big")}), 1);
  EXPECT_EQ(Joined(CallValue("asset_get_tags", {Text("spr_a")})), "big,");
  // None of the calls above, including those that answered 0, raised an error.
  EXPECT_EQ(errors.Take(), "");
}

TEST_F(AssetTagsTest, ArraysWithoutTextsAndBadTagArguments) {
  ASSERT_TRUE(Load({{1, 0, {"enemy"}}}));
  // No text among the tags: the all-test holds for an asset with a list, the any-test never.
  EXPECT_EQ(Call("asset_has_tags", {Text("spr_a"), builtin_test::RealArray({1, 2})}), 1);
  // Sprite 3 has no tag list, so even the test that no text can fail gives 0.
  EXPECT_EQ(Call("asset_has_tags", {Number(3), builtin_test::RealArray({1, 2}), Number(1)}), 0);
  EXPECT_EQ(Call("asset_has_any_tag", {Text("spr_a"), builtin_test::RealArray({1, 2})}), 0);
  // An empty array is rejected as an argument, unlike an array that holds only numbers.
  EXPECT_EQ(Call("asset_has_tags", {Text("spr_a"), builtin_test::RealArray({})}), 0);
  EXPECT_EQ(console.text, "asset_has_tags: array parameter 2 invalid\n");
  console.text.clear();
  // An unusable tag argument is reported on the debug console and the call gives 0. Wrong argument
  // counts and a missing type are raised as errors instead, which the log below collects in call
  // order.
  EXPECT_EQ(Call("asset_add_tags", {Text("spr_a"), Number(4)}), 0);
  EXPECT_EQ(console.text, "asset_add_tags: parameter 2 should be string or array of strings\n");
  // Errors: counts and an index without its type; array results stay empty arrays.
  EXPECT_EQ(Call("asset_has_tags", {Number(0), Text("enemy")}), 0);
  EXPECT_EQ(Joined(CallValue("asset_get_tags", {Number(0)})), "");
  EXPECT_EQ(Joined(CallValue("tag_get_assets", {})), "");
  EXPECT_EQ(Call("asset_clear_tags", {Text("spr_a"), Number(1), Number(2)}), 0);
  EXPECT_EQ(errors.Take(),
            "asset_has_tag() - asset type argument is required|asset_get_tags() - asset type argument is "
            "required|tag_get_assets() - wrong number of arguments|asset_clear_tags() - wrong number of arguments|");
}

TEST_F(AssetTagsTest, AssetsOfATagByIdAndName) {
  SpriteTable_Store(Sprite_CreateEmpty(), new CSprite(), "spr_b");
  // Sprite 0 has both "a" and "b", object 0 has "b", sprite 1 has "c" and sound 7 has "a".
  ASSERT_TRUE(Load({{1, 0, {"a", "b"}}, {0, 0, {"b"}}, {1, 1, {"c"}}, {2, 7, {"a"}}}));
  RValue ids = CallValue("tag_get_asset_ids", {Texts({"a", "b"}), Number(-1)});
  // Type -1 asks for every type: sprite 0, object 0 and sound 7 match. Sprite 0 matches both tags
  // but counts once.
  ASSERT_EQ(ids.arr->Length(), 3) << "each asset once, of every type";
  RValue_FreeIfRef(&ids);
  // Type 1 keeps the sprites only, which leaves index 0.
  EXPECT_EQ(Joined(CallValue("tag_get_asset_ids", {Texts({"a", "b"}), Number(1)})), "0,");
  EXPECT_EQ(Joined(CallValue("tag_get_asset_ids", {Text("c"), Number(1)})), "1,");
  // An unknown tag gives an empty array.
  EXPECT_EQ(Joined(CallValue("tag_get_asset_ids", {Text("none"), Number(-1)})), "");
  // Names: sound 7 does not exist, so it names nothing.
  const std::string names = Joined(CallValue("tag_get_assets", {Text("a")}));
  // Sound 7 carries the tag but is left out of the names, so this result can be shorter than that
  // of tag_get_asset_ids.
  EXPECT_EQ(names, "spr_a,");
}

TEST_F(AssetTagsTest, AnotherTagsVersionLeavesTheDatabaseEmpty) {
  // The record itself is valid and only the version word differs, so the whole chunk is refused on
  // that alone.
  EXPECT_FALSE(Load({{1, 0, {"enemy"}}}, 2));
  EXPECT_EQ(console.text, "unknown TAGS_VERSION:2 expected:1\n");
  // After a refused load the queries still work and answer 0 or an empty array.
  EXPECT_EQ(Call("asset_has_any_tag", {Text("spr_a"), Text("enemy")}), 0);
  EXPECT_EQ(Joined(CallValue("asset_get_tags", {Text("spr_a")})), "");
  EXPECT_EQ(Joined(CallValue("tag_get_asset_ids", {Text("enemy"), Number(-1)})), "");
}

TEST_F(AssetTagsTest, LookupByNameTriesObjectsBeforeSprites) {
  const int32_t object = 0;
  // The sprite is given the name the object already has, so both tables can answer the lookup.
  const std::string shared = Object_GetName(object);
  SpriteTable_Store(Sprite_CreateEmpty(), new CSprite(), shared.c_str());
  EXPECT_EQ(Call("asset_get_index", {Text(shared.c_str())}), object);
  // The type tells the two apart: 0 is the object, while the sprite would give 1.
  EXPECT_EQ(Call("asset_get_type", {Text(shared.c_str())}), 0);
  EXPECT_EQ(Call("asset_get_index", {Text("spr_a")}), 0);
  EXPECT_EQ(Call("asset_get_type", {Text("spr_a")}), 1);
  // A name found in no table gives -1 for both the index and the type.
  EXPECT_EQ(Call("asset_get_index", {Text("nothing")}), -1);
  EXPECT_EQ(Call("asset_get_type", {Text("nothing")}), -1);
}

TEST_F(AssetTagsTest, TheLanguageTableHoldsItsCountsAndTexts) {
  kvd::DataFile d;
  // The keys come first, then each language with its name, its region and its texts in the order
  // of the keys.
  d.languages = kvd::LanguageTableData{{"hello", "bye"}, {{"English", "GB", {"Hello", "Bye"}}, {"Deutsch", "DE", {"Hallo", "Tschuess"}}}};
  kvd::Layout layout;
  bytes = kvd::Build(d, &layout);
  ASSERT_TRUE(Language_LoadChunk(ChunkOf(bytes, layout, "LANG")));
  EXPECT_EQ(g_LanguageTable.languageCount, 2);
  EXPECT_EQ(g_LanguageTable.entryCount, 2);
  EXPECT_EQ(g_LanguageTable.current, 0);
  EXPECT_STREQ(g_LanguageTable.keys[1], "bye");
  EXPECT_STREQ(g_LanguageTable.languages[1].region, "DE");
  // Text 1 belongs to key 1, so "Tschuess" is the German text for "bye".
  EXPECT_STREQ(g_LanguageTable.languages[1].texts[1], "Tschuess");
  // No entries: an empty table.
  d.languages = kvd::LanguageTableData{{}, {{"English", "GB", {}}}};
  bytes = kvd::Build(d, &layout);
  ASSERT_TRUE(Language_LoadChunk(ChunkOf(bytes, layout, "LANG")));
  // The data still names one language, but without entries it is not kept: the count drops from 2
  // to 0 and no language is current.
  EXPECT_EQ(g_LanguageTable.languageCount, 0);
  EXPECT_EQ(g_LanguageTable.current, -1);
}

}  // namespace
