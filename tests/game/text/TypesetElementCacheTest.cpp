// The text library's set-up and the element cache: the tables and the generator the set-up makes,
// the cache by (text, unique id), collisions, flushing, expiry and the collector's slices.
#include "tests/game/text/TypesetElementSupport.h"

KV_DECLARE_SCRIPT(__typeset_random);
KV_DECLARE_SCRIPT(typeset_rgb_to_bgr);
KV_DECLARE_SCRIPT(typeset_flush_everything);
KV_DECLARE_SCRIPT(__typeset_gc_add_vbuff);
KV_DECLARE_SCRIPT(__typeset_gc_remove_vbuff);
KV_VARIABLE(current_time);

namespace game_test {
namespace {

using TypesetElementCache = TypesetElementTest;

TEST_F(TypesetElementCache, TheSetUpRunsOnceAndMakesItsTablesAndGenerator) {
  const ksl::Value element = run->Global("__typeset_default_element");
  const ksl::Value lcg = run->Global("__typeset_lcg");
  Typeset(ksl_Script___typeset_init, {});
  EXPECT_EQ(run->Global("__typeset_default_element"), element);
  EXPECT_EQ(run->Global("__typeset_lcg"), lcg);

  const ksl::Value colours = run->Global("__typeset_colours");
  EXPECT_EQ(CallBuiltin("ds_map_size", {colours}).Int(), 58);  // with the scheme's cc_yellow
  EXPECT_EQ(CallBuiltin("ds_map_find_value", {colours, "c_ATK"}).Real(), double(0x3260EA));
  EXPECT_EQ(Typeset(ksl_Script_typeset_rgb_to_bgr, {0xFF3800}).Real(), double(0x0038FF));
  const ksl::Value hex = run->Global("__typeset_hex_array");
  EXPECT_EQ(typeset::Length(hex), 55);
  EXPECT_EQ(At(hex, 'F' - '0').Real(), 15);
  EXPECT_EQ(At(hex, 'a' - '0').Real(), 10);
  EXPECT_EQ(At(hex, ':' - '0').Real(), 0);

  run->SetGlobal("__typeset_lcg", 1);
  double s = 1;
  for (int32_t i = 0; i < 3; ++i) {
    s = std::fmod(48271 * s, 2147483647.0);
    EXPECT_DOUBLE_EQ(Typeset(ksl_Script___typeset_random, {}).Real(), s / 2147483648.0);
  }

  // The default template's values.
  const ksl::Value e = Element({"x"});
  const double animation[20] = {3, 50, 0.2, 1.5, 0.2, 0.5, 0.01, 40, 0.15, 0.4, 0.1, 1, 0.5, 0.2, 0.3, 180, 255, 0.8, 1.2, 0.4};
  for (int32_t i = 0; i < 20; ++i) EXPECT_DOUBLE_EQ(At(Get(e, "animation_array"), i).Real(), animation[i]) << i;
  EXPECT_EQ(Get(e, "blend_colour").Real(), double(0xFFFFFF));
  EXPECT_EQ(Get(e, "wrap_max_width").Real(), -1);
  EXPECT_EQ(Get(e, "fog_alpha").Real(), 0);
  EXPECT_FALSE(Get(e, "tw_do").Truth());
  EXPECT_EQ(Get(e, "cache_name").Text(), std::string("x:default"));
}

TEST_F(TypesetElementCache, PairsFindTheirElementAndDifferentPairsNeverShareOne) {
  const ksl::Value a = Element({"Hi"});
  EXPECT_EQ(Element({"Hi", "default"}), a);
  EXPECT_NE(Element({"Hi", "other"}), a);
  // A colon moved between text and id makes another pair, and another element.
  const ksl::Value left = Element({"t:x", "y"});
  EXPECT_NE(Element({"t", "x:y"}), left);
  EXPECT_EQ(Element({"t:x", "y"}), left);

  const ksl::Value anon1 = Element({}), anon2 = Element({});
  EXPECT_NE(anon1, anon2);
  EXPECT_EQ(Get(anon1, "text").Text(), std::string(""));
  EXPECT_EQ(std::string(Get(anon1, "unique_id").Text()).rfind("anonymous ", 0), 0u);

  run->SetGlobal("g_language", 1);
  const ksl::Value jp = Element({"[fnt_main]A"});
  EXPECT_EQ(Element({"[fnt_main_jp]A"}), jp);
  EXPECT_EQ(Get(Element({"[fnt_cutscene]B"}), "text").Text(), std::string("[fnt_dialog_jp]B"));
  run->SetGlobal("g_language", 0);
}

TEST_F(TypesetElementCache, FlushOverwriteAndCollisionsKeepOneLiveElementPerName) {
  const ksl::Value first = Element({"a", "1"});
  On(first, "flush");
  On(first, "flush");  // the second does nothing
  EXPECT_TRUE(Get(first, "flushed").Truth());
  const ksl::Value second = Element({"a", "1"});
  EXPECT_NE(second, first);

  const ksl::Value other = Element({"b", "1"});
  EXPECT_EQ(On(other, "overwrite", {"b"}), other);  // same name: nothing changes
  EXPECT_FALSE(Get(other, "flushed").Truth());
  On(other, "overwrite", {"a"});
  ASSERT_FALSE(Traces().empty());
  EXPECT_EQ(Traces().back(),
            "Typeset: Warning! Flushing element \"a:1\" due to cache name collision (try choosing a different unique ID)");
  EXPECT_TRUE(Get(second, "flushed").Truth());
  EXPECT_FALSE(Get(other, "flushed").Truth());
  EXPECT_TRUE(Get(other, "model_cache_name_dirty").Truth());
  EXPECT_EQ(Element({"a", "1"}), other);

  On(other, "g_fog", {"c_ATK", 0.5});
  EXPECT_EQ(Get(other, "fog_colour").Real(), double(0x3260EA));
  On(other, "g_fog", {"c_nothing", 1});
  ASSERT_FALSE(TypesetErrors().empty());
  EXPECT_EQ(TypesetErrors().back(), "Colour name \"c_nothing\" not recognised");
  EXPECT_EQ(Get(other, "fog_alpha").Real(), 0.5);
}

// A pair asked for again is answered without its name and the map while the map stands; after
// each change of the map, or of what the pair names, it is the element the map gives then.
TEST_F(TypesetElementCache, APairAskedForAgainIsTheMapsElementAfterEveryChange) {
  Typeset(ksl_Script_typeset_flush_everything, {});
  const ksl::Value first = Element({"Again"});
  EXPECT_EQ(Element({"Again"}), first);
  EXPECT_EQ(Element({"Again", "default"}), first);
  EXPECT_NE(Element({"Again", "other"}), first);

  On(first, "flush");
  const ksl::Value second = Element({"Again"});
  EXPECT_NE(second, first) << "flushed";
  EXPECT_FALSE(Get(second, "flushed").Truth());

  // Another element takes the pair's name over.
  const ksl::Value other = Element({"Before"});
  On(other, "overwrite", {"Again"});
  EXPECT_EQ(Element({"Again"}), other) << "overwritten onto the name";
  const ksl::Value before = Element({"Before"});
  EXPECT_NE(before, other) << "the name it left";
  EXPECT_EQ(Get(before, "text").Text(), std::string("Before"));

  // An element the collector let go of (held by the game) is not flushed by the emptying of
  // the caches, but the map no longer gives it.
  const double now = ksl::BuiltInVariable(v_current_time).Real();
  Typeset(ksl_Script_typeset_flush_everything, {});
  const ksl::Value held = Element({"Again"});
  Set(held, "last_drawn", now - 121);
  Collect();
  ASSERT_EQ(ListSize("__typeset_ecache_list", *run), 0);
  EXPECT_EQ(Element({"Again"}), held);
  Typeset(ksl_Script_typeset_flush_everything, {});
  ASSERT_FALSE(Get(held, "flushed").Truth());
  const ksl::Value fresh = Element({"Again"});
  EXPECT_NE(fresh, held) << "the caches emptied";

  // The Japanese fonts give the same text another name, and the name back when they go.
  const ksl::Value latin = Element({"[fnt_main]J"});
  run->SetGlobal("g_language", 1);
  const ksl::Value japanese = Element({"[fnt_main]J"});
  EXPECT_NE(japanese, latin);
  EXPECT_EQ(Get(japanese, "text").Text(), std::string("[fnt_main_jp]J"));
  run->SetGlobal("g_language", 0);
  EXPECT_EQ(Element({"[fnt_main]J"}), latin);
}

TEST_F(TypesetElementCache, TheCollectorDropsStaleElementsASliceAtATime) {
  Typeset(ksl_Script_typeset_flush_everything, {});
  const double now = ksl::BuiltInVariable(v_current_time).Real();
  struct Case {
    int32_t elements, examined;
  };
  for (const Case c : {Case{100, 10}, Case{5, 3}}) {
    Typeset(ksl_Script_typeset_flush_everything, {});
    std::vector<ksl::Value> held;
    for (int32_t i = 0; i < c.elements; ++i) {
      held.push_back(Element({"e", std::to_string(i).c_str()}));
      Set(held.back(), "last_drawn", now - 121);
    }
    ASSERT_EQ(ListSize("__typeset_ecache_list", *run), c.elements);
    Collect();
    EXPECT_EQ(ListSize("__typeset_ecache_list", *run), c.elements - c.examined) << c.elements;
    // Held by the game, an unlisted element is still the pair's element.
    EXPECT_EQ(Element({"e", std::to_string(c.elements - 1).c_str()}), held.back());
  }
  // One drawn just now stays listed.
  Typeset(ksl_Script_typeset_flush_everything, {});
  const ksl::Value fresh = Element({"fresh"});
  Set(fresh, "last_drawn", now);
  Collect();
  EXPECT_EQ(ListSize("__typeset_ecache_list", *run), 1);
}

TEST_F(TypesetElementCache, TheCollectorDeletesTheBuffersOfFreedOwnersOnly) {
  Typeset(ksl_Script_typeset_flush_everything, {});
  uniforms->deleted.clear();  // the flush let go of the texts room 0's title built in its Create
  const ksl::Value kept = ksl::NewStruct();
  run->SetGlobal("typeset_test_owner", kept);  // the game holds this owner
  const ksl::Value keptBuffer = CallBuiltin("vertex_create_buffer", {});
  Typeset(ksl_Script___typeset_gc_add_vbuff, {kept, keptBuffer});
  double freedBuffer = -1;
  {
    const ksl::Value owner = ksl::NewStruct();
    const ksl::Value buffer = CallBuiltin("vertex_create_buffer", {});
    freedBuffer = buffer.Real();
    Typeset(ksl_Script___typeset_gc_add_vbuff, {owner, buffer});
  }
  CallBuiltin("gc_collect", {});
  run->Frames(1);
  Collect();
  EXPECT_EQ(uniforms->deleted, std::vector<double>{freedBuffer});
  EXPECT_EQ(typeset::Length(run->Global("__typeset_gc_vbuff_ids")), 1);
  EXPECT_EQ(At(run->Global("__typeset_gc_vbuff_ids"), 0), keptBuffer);
  Typeset(ksl_Script___typeset_gc_remove_vbuff, {keptBuffer});
  CallBuiltin("vertex_delete_buffer", {keptBuffer});
}

TEST_F(TypesetElementCache, FlushingEverythingDeletesEachVertexBufferOnce) {
  const ksl::Value e = InFont("AB");
  On(e, "build", {false});
  const ksl::Value model = Get(e, "model");
  ASSERT_GT(typeset::Length(run->Global("__typeset_gc_vbuff_ids")), 0);
  Typeset(ksl_Script_typeset_flush_everything, {});
  EXPECT_TRUE(Get(e, "flushed").Truth());
  EXPECT_EQ(typeset::Length(run->Global("__typeset_gc_vbuff_ids")), 0);
  // The model that lives on flushes its records again: no buffer is deleted twice.
  typeset::On(model, ksl_Script___typeset_model_flush);
  std::vector<double> deleted = uniforms->deleted;
  std::sort(deleted.begin(), deleted.end());
  EXPECT_EQ(std::adjacent_find(deleted.begin(), deleted.end()), deleted.end());
  EXPECT_FALSE(deleted.empty());
}

}  // namespace
}  // namespace game_test
