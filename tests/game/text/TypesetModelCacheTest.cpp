// The model's life in the weak cache (rebuilding, dead and flushed entries, flushing twice), its
// drawing through the world matrix, the page's shader switches, the null model's empty answers
// and the fit-to-box search's lower bound.
#include <algorithm>
#include <array>

#include "game/text/TypesetRecords.h"
#include "tests/game/text/TypesetModelTestSupport.h"

KV_DECLARE_SCRIPT(__typeset_vbuff_flush);
KV_DECLARE_SCRIPT(typeset_flush_everything);

namespace game_test {
namespace {

class TypesetModelCache : public TypesetModelTest {
 protected:
  // A skip or fatal failure in the base SetUp only leaves that function, so it has to be tested
  // here before the font is made on a run that may not be there.
  void SetUp() override {
    TypesetModelTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    MakeFont("fnt_c", Printable(4, 10), true);
    Typeset(ksl_Script_typeset_flush_everything, {});  // room 0's title cached its texts' models in its Create
  }
  // The dictionary maps a name to a weak reference, so looking a model up here goes through its
  // ref member. A name without an entry gives undefined.
  ksl::Value Cached(const char* name) {
    const ksl::Value weak = CallBuiltin("ds_map_find_value", {run->Global("__typeset_mcache_dict"), name});
    return weak.IsUndefined() ? ksl::Value() : Get(weak, "ref");
  }
  // Copies the names in list order, duplicates included.
  std::vector<std::string> NameList() {
    const ksl::Value list = run->Global("__typeset_mcache_name_list");
    std::vector<std::string> out;
    for (int32_t i = 0; i < CallBuiltin("ds_list_size", {list}).Int(); ++i) {
      out.push_back(CallBuiltin("ds_list_find_value", {list, i}).Text());
    }
    return out;
  }
  std::vector<DrawCall> CallsNamed(const char* name) {
    std::vector<DrawCall> out;
    for (const DrawCall& c : recorder->calls) {
      if (c.name == name) out.push_back(c);
    }
    return out;
  }
  size_t TraceCount() { return Traces().size(); }
  // record.method(arguments...), through the method value the record finds by name.
  static ksl::Value MethodOf(const ksl::Value& record, const char* method, std::vector<ksl::Value> arguments) {
    // The arguments are taken by value because the call receives raw pointers into this vector,
    // which has to stay alive and unmoved until the method returns. The record is passed as both
    // self and other.
    const ksl::Value callee = Get(record, method);
    EXPECT_FALSE(callee.IsUndefined()) << method;
    std::vector<RValue*> pointers;
    for (ksl::Value& v : arguments) pointers.push_back(v.Raw());
    ksl::Value result;
    KVC_CallMethod(record.Object(), record.Object(), result.Raw(), int32_t(pointers.size()), callee.Raw(),
                   pointers.data());
    return result;
  }
};

// Both models are held in variables, so the older one is still alive when its name is built again.
// That is the case that warns.
TEST_F(TypesetModelCache, RebuildingALiveModelWarnsAndFlushesTheOlderOne) {
  const ksl::Value older = Model(Element("Hi", "fnt_c"), "m");
  const ksl::Value newer = Model(Element("Hi", "fnt_c"), "m");
  ASSERT_FALSE(Traces().empty());
  EXPECT_EQ(Traces().back(), "Typeset: Warning! Rebuilding model \"m\"");
  EXPECT_TRUE(Get(older, "flushed").Truth());
  EXPECT_EQ(typeset::Length(Get(older, "pages_array")), 0);
  EXPECT_FALSE(Get(newer, "flushed").Truth());
  EXPECT_TRUE(Cached("m").Object() == newer.Object());
  // The name is listed once for each build, and flushing the older model does not take its listing
  // out.
  EXPECT_EQ(NameList(), (std::vector<std::string>{"m", "m"}));
  recorder->calls.clear();
  MethodOf(older, "draw", {10, 10, Element("Hi", "fnt_c")});
  EXPECT_TRUE(recorder->calls.empty()) << "a flushed model draws nothing";
}

// Covers the two ways an entry can be stale: its model was flushed while still held, or its model
// was collected. The trace count from before the first rebuild is the reference for both.
TEST_F(TypesetModelCache, AFlushedOrDeadEntryIsOverwrittenWithoutAWord) {
  const ksl::Value flushed = Model(Element("Hi", "fnt_c"), "f");
  typeset::On(flushed, ksl_Script___typeset_model_flush);
  const size_t before = TraceCount();
  Model(Element("Hi", "fnt_c"), "f");
  EXPECT_EQ(TraceCount(), before);

  // The returned model is dropped at once, leaving the weak reference as its only trace in the
  // cache.
  Model(Element("Hi", "fnt_c"), "d");  // nothing holds it
  CallBuiltin("gc_collect", {});
  run->Frames(2);
  const ksl::Value weak = CallBuiltin("ds_map_find_value", {run->Global("__typeset_mcache_dict"), "d"});
  // If the model were still alive, the rebuild below would be the warning case and the test would
  // prove nothing about dead entries, so this has to be an assertion.
  ASSERT_FALSE(CallBuiltin("weak_ref_alive", {weak}).Truth()) << "the collector frees a model nothing holds";
  Model(Element("Hi", "fnt_c"), "d");
  EXPECT_EQ(TraceCount(), before);
  EXPECT_FALSE(Cached("d").IsUndefined());
}

// The first model is flushed again after a second one has taken its name. The repeated flush must
// not remove an entry that now belongs to the second.
TEST_F(TypesetModelCache, FlushingTwiceLeavesANewerModelsEntryAndResetKeepsTheEntry) {
  const ksl::Value first = Model(Element("Hi", "fnt_c"), "s");
  typeset::On(first, ksl_Script___typeset_model_flush);
  const ksl::Value second = Model(Element("Hi", "fnt_c"), "s");
  typeset::On(first, ksl_Script___typeset_model_flush);
  EXPECT_TRUE(Cached("s").Object() == second.Object());
  // A reset differs from a flush: it empties the pages and puts the scale back to 1 and valign to
  // undefined, but the model stays unflushed and cached.
  typeset::On(second, ksl_Script___typeset_model_reset);
  EXPECT_FALSE(Get(second, "flushed").Truth());
  EXPECT_TRUE(Cached("s").Object() == second.Object());
  EXPECT_EQ(Get(second, "pages").Real(), 0);
  EXPECT_EQ(Get(second, "fit_scale").Real(), 1);
  EXPECT_TRUE(Get(second, "valign").IsUndefined());
  EXPECT_TRUE(Get(second, "uses_standard_font").Truth()) << "the generator's flags survive a reset";
}

// The world matrix in force while a page is submitted (the submit itself stood in for), kept as
// numbers: a kept array would outlive the run that owns it.
using World = std::array<double, 16>;
std::vector<World>& WorldsAtSubmit() {
  static std::vector<World> worlds;
  return worlds;
}
// Takes the place of the page's submit, so nothing is drawn. It runs in the middle of the model's
// draw, the only moment when the moved matrix can be seen.
RValue* KeepWorldAtSubmit(KVObjectBase*, KVObjectBase*, RValue* result, int32_t, RValue**) {
  const ksl::Value matrix = CallBuiltin("matrix_get", {2});
  World world{};
  for (int32_t i = 0; i < 16; ++i) world[size_t(i)] = At(matrix, i).Real();
  WorldsAtSubmit().push_back(world);
  return result;
}

// Each case lists how far the text is raised: valign 1 raises it by half the height rounded down,
// 7.9 giving 3, and valign 2 by the full 7.9. An undefined valign does not raise it. With a scale
// of 1 the origin of 4 gives x = 100 - 4 = 96; with xscale 2 the origin is scaled too, giving 100
// - 8 = 92.
TEST_F(TypesetModelCache, DrawingMovesTheTextThroughTheWorldMatrixAndPutsItBack) {
  run->OverrideScript("ksl_Script___typeset_page_submit", KeepWorldAtSubmit);
  const ksl::Value before = CallBuiltin("matrix_get", {2});
  struct Case {
    ksl::Value valign;
    double height, xscale, up;
    bool composed;
  } cases[] = {{ksl::Value(), 7.9, 1, 0, false}, {1, 7.9, 1, 3, false}, {2, 7.9, 1, 7.9, false},
               {1, 10, 2, 5, true}};
  for (const Case& c : cases) {
    const ksl::Value element = Element("Hi", "fnt_c");
    Set(element, "origin_x", 4);
    Set(element, "xscale", c.xscale);
    const ksl::Value model = Model(element, "draw");
    // Overwrites what the layout stored, so that the draw works with the case's alignment and its
    // fractional height instead of the font's 10.
    Set(model, "valign", c.valign);
    Set(model, "height", c.height);
    WorldsAtSubmit().clear();
    MethodOf(model, "draw", {100, 50, element});
    // One page means one submit, so a single matrix is expected.
    ASSERT_EQ(WorldsAtSubmit().size(), 1u);
    const World& world = WorldsAtSubmit()[0];
    // Elements 12 and 13 hold the x and y translation, and element 0 the x scale.
    EXPECT_NEAR(world[12], (c.composed ? c.xscale * -4 : -4) + 100, 1e-4) << c.height;
    EXPECT_NEAR(world[13], 50 - c.up, 1e-4) << c.height;
    EXPECT_EQ(world[0], c.xscale);
    const ksl::Value after = CallBuiltin("matrix_get", {2});
    // The matrix must come back exactly, so this comparison allows no tolerance.
    for (int32_t i = 0; i < 16; ++i) EXPECT_EQ(At(after, i).Real(), At(before, i).Real()) << i;
  }
}

TEST_F(TypesetModelCache, APageSwitchesShadersOnlyWhereTheyChangeAndRestoresTheFilter) {
  const ksl::Value page = Typeset(ksl_Script___typeset_class_page, {});
  recorder->calls.clear();
  // A page without records still ends with a shader reset and does nothing else.
  typeset::On(page, ksl_Script___typeset_page_submit, Element("", "fnt_c"));
  EXPECT_EQ(recorder->Names(), (std::vector<std::string>{"shader_reset"}));

  const ksl::Value records = Get(page, "vertex_buffer_array");
  // The order covers a repeated shader, a change to 2 and a change back to 1.
  for (int32_t shader : {1, 1, 2, 1}) {
    const ksl::Value record = Typeset(ksl_Script___typeset_class_vertex_buffer, {pageA, true});
    Set(record, "shader", shader);
    Set(record, "msdf_range", 4);
    const uint8_t quad[264] = {};
    // The bytes have to be in the raw buffer before the build turns it into a vertex buffer.
    Buffer_WriteRaw(Get(record, "buffer").Int(), quad, sizeof quad);
    typeset::On(record, ksl_Script___typeset_vbuff_build_vertex_buffer, true);
    typeset::Push(records, record);
  }
  // Read before the submit, because the second filter call is expected to put back this value,
  // whichever it is.
  const bool filter = CallBuiltin("gpu_get_tex_filter", {}).Truth();
  recorder->calls.clear();
  typeset::On(page, ksl_Script___typeset_page_submit, Element("", "fnt_c"));
  // For shaders 1, 1, 2, 1 the first two records share one shader_set. The record with shader 2
  // gets its own, with the filter turned on before its submit and restored right after. The last
  // record switches back to 1, and one reset closes the page.
  EXPECT_EQ(recorder->Names(),
            (std::vector<std::string>{"shader_set", "vertex_submit", "vertex_submit", "shader_set", "gpu_set_tex_filter",
                                      "vertex_submit", "gpu_set_tex_filter", "shader_set", "vertex_submit",
                                      "shader_reset"}));
  const std::vector<DrawCall> sets = CallsNamed("shader_set");
  EXPECT_EQ(sets[0].numbers, std::vector<double>{1});
  EXPECT_EQ(sets[1].numbers, std::vector<double>{2});
  EXPECT_EQ(sets[2].numbers, std::vector<double>{1});
  const std::vector<DrawCall> filters = CallsNamed("gpu_set_tex_filter");
  EXPECT_EQ(filters[0].numbers, std::vector<double>{1});
  EXPECT_EQ(filters[1].numbers, std::vector<double>{filter ? 1.0 : 0.0});
  // Flushing a record frees its vertex buffer and forgets it in the register, once.
  const ksl::Value first = At(records, 0);
  // Two flushes may lower the count by one only; a second removal would take another record's
  // entry from the register.
  const int32_t registered = typeset::Length(run->Global("__typeset_gc_vbuff_ids"));
  typeset::On(first, ksl_Script___typeset_vbuff_flush);
  typeset::On(first, ksl_Script___typeset_vbuff_flush);
  EXPECT_EQ(typeset::Length(run->Global("__typeset_gc_vbuff_ids")), registered - 1);
  EXPECT_TRUE(Get(first, "vertex_buffer").IsUndefined());
  EXPECT_TRUE(Get(first, "buffer").IsUndefined());
}

// A record for text starts with 26400 bytes, a hundred times the 264 of the others, and leaving
// the flag undefined counts as not for text.
TEST_F(TypesetModelCache, ARecordsRawBufferStartsSizedByItsUseAndReadsZeroAndOneTextureKeepsOneRecord) {
  const ksl::Value page = Typeset(ksl_Script___typeset_class_page, {});
  struct Case {
    ksl::Value texture, forText;
    int32_t size;
  } cases[] = {{pageA, true, 26400}, {pageB, false, 264}, {pageB, ksl::Value(), 264}};
  for (const Case& c : cases) {
    const ksl::Value record = Typeset(ksl_Script___typeset_class_vertex_buffer, {c.texture, c.forText});
    const IBuffer* b = Buffer_Get(Get(record, "buffer").Int());
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->Size(), c.size);
    EXPECT_EQ(std::count(b->Data(), b->Data() + b->Size(), 0), c.size) << "unwritten space reads zero";
    EXPECT_EQ(Get(record, "shader").Real(), 1);
  }
  const ksl::Value first = MethodOf(page, "__find_vertex_buffer", {pageA, true});
  // The texture alone decides the match: asking with the other flag still returns the first
  // record. A different texture adds a second one, hence the length of 2.
  EXPECT_TRUE(MethodOf(page, "__find_vertex_buffer", {pageA, false}).Object() == first.Object());
  EXPECT_FALSE(MethodOf(page, "__find_vertex_buffer", {pageB, true}).Object() == first.Object());
  EXPECT_EQ(typeset::Length(Get(page, "vertex_buffer_array")), 2);
  // A record never built frees only its raw buffer.
  const int32_t registered = typeset::Length(run->Global("__typeset_gc_vbuff_ids"));
  MethodOf(first, "__flush", {});
  EXPECT_TRUE(Get(first, "buffer").IsUndefined());
  // This record never entered the register, so its flush must leave the count as it was.
  EXPECT_EQ(typeset::Length(run->Global("__typeset_gc_vbuff_ids")), registered);
}

// The null model is one shared global object, so what a caller does to its answers, or calls on
// it, must not change what the next caller gets.
TEST_F(TypesetModelCache, TheNullModelAnswersEmptyAndStaysUsable) {
  const ksl::Value null = run->Global("__typeset_null_model");
  ASSERT_EQ(null.Kind(), uint32_t(KIND_STRUCT));
  const ksl::Value pages = MethodOf(null, "get_page_array", {});
  EXPECT_EQ(typeset::Length(pages), 0);
  // Altering the returned array shows whether the next call hands out the same one.
  typeset::Push(pages, 1);
  EXPECT_EQ(typeset::Length(MethodOf(null, "get_page_array", {})), 0) << "a new array at every call";
  const ksl::Value box = MethodOf(null, "get_bbox", {});
  const ksl::Value names = CallBuiltin("variable_struct_get_names", {box});
  std::vector<std::string> members;
  for (int32_t i = 0; i < typeset::Length(names); ++i) {
    members.push_back(At(names, i).Text());
    EXPECT_EQ(Get(box, members.back().c_str()).Real(), 0) << members.back();
  }
  // Sorted because the order in which a struct lists its names is not something to rely on.
  std::sort(members.begin(), members.end());
  EXPECT_EQ(members, (std::vector<std::string>{"bottom", "height", "left", "right", "top", "width"}));
  // The first box is still held here, so the second cannot reuse its address and the comparison is
  // meaningful.
  EXPECT_FALSE(box.Object() == MethodOf(null, "get_bbox", {}).Object());
  // The argument 3 serves the queries that take a page number: a page that does not exist still
  // answers 0.
  for (const char* query : {"get_width", "get_height", "get_pages", "get_line_count", "get_page_width", "get_page_height"}) {
    EXPECT_EQ(MethodOf(null, query, {3}).Real(), 0) << query;
  }
  EXPECT_FALSE(MethodOf(null, "get_wrapped", {}).Truth());
  recorder->calls.clear();
  MethodOf(null, "draw", {10, 10});
  MethodOf(null, "flush", {});
  MethodOf(null, "reset", {});
  EXPECT_TRUE(recorder->calls.empty());
  MethodOf(null, "get_ltrb_array", {});
  ASSERT_EQ(TypesetErrors().size(), 1u);
  EXPECT_EQ(TypesetErrors()[0],
            "TYPESET_CREATE_GLYPH_LTRB_ARRAY is not enabled\nPlease set this macro to <true> to use this function");
  // The flush above left no mark, so the shared object does not count as flushed afterwards.
  EXPECT_FALSE(Get(null, "flushed").Truth());
  EXPECT_EQ(Get(null, "valign").Real(), 0);
  EXPECT_FALSE(Get(null, "uses_standard_font").Truth());
  EXPECT_TRUE(Get(null, "cache_name").IsUndefined());
}

// The line is 10 high at scale 1. A box of 20 needs no shrinking, and a box of 5 gives 0.5. A box
// of 0.2 would need 0.02 but stops at the floor of 0.05, which leaves the text 0.5 high and taller
// than its box. With pages allowed there is no search, so a box of 5 keeps scale 1.
TEST_F(TypesetModelCache, TheFitToBoxSearchSettlesOnTheLargestScaleThatFitsAndNeverGoesBelowItsFloor) {
  struct Case {
    bool noPages;
    double box, scale, height;
  } cases[] = {{false, 5, 1, 10}, {true, 20, 1, 10}, {true, 5, 0.5, 5}, {true, 0.2, 0.05, 0.5}};
  for (const Case& c : cases) {
    const ksl::Value element = Element("Hi", "fnt_c");
    Set(element, "wrap_no_pages", c.noPages);
    Set(element, "wrap_max_height", c.box);
    const ksl::Value model = Model(element, "fit");
    EXPECT_NEAR(Get(model, "fit_scale").Real(), c.scale, 1e-9) << c.box;
    EXPECT_NEAR(Get(model, "height").Real(), c.height, 1e-9) << c.box;
    if (!c.noPages) continue;  // without the search a line taller than the box goes onto pages
    // The page has to carry the scaled height as well as the model.
    EXPECT_NEAR(Get(At(Get(model, "pages_array"), 0), "height").Real(), c.height, 1e-9) << c.box;
    EXPECT_EQ(Get(model, "pages").Real(), 1) << "each trial starts afresh";
  }
}

}  // namespace
}  // namespace game_test
