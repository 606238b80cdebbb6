// The texture and texture-group built-ins over the sandboxed groups of TextureLoadTest.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/Files/Code/ErrorReport.h"
#include "runtime/Files/Graphics_API/TextureLoadTestFixture.h"
#include "runtime/Files/Function/FunctionResource.h"
#include "runtime/Files/Runner/DataFileHeader.h"

namespace {

using value_test::Number;
using value_test::String;
using value_test::Value;

// Function-local list that the error handler appends to. The handler is a lambda without captures,
// so it can reach the messages only through a function or a static like this one.
std::vector<std::string>& Errors() {
  static std::vector<std::string> errors;
  return errors;
}

// Fixture that registers the resource built-ins afresh for each test and collects error texts. The
// layout flag must be set before ResourceBuiltins_Register, because these names are registered
// only under the newer layout. TearDown removes the handler and clears the flag, so neither leaks
// into other tests.
class TextureBuiltinsTest : public TextureLoadTest {
 protected:
  void SetUp() override {
    TextureLoadTest::SetUp();
    LayoutGeneration2 = true;
    Function_FreeAll();
    ResourceBuiltins_Register();
    Errors().clear();
    Error_SetHandler([](const char* text) { Errors().push_back(text); });
  }
  void TearDown() override {
    Error_SetHandler(nullptr);
    Function_FreeAll();
    LayoutGeneration2 = false;
    TextureLoadTest::TearDown();
  }

  // Calls a built-in; the result is released with the returned value.
  static Value Call(const char* name, std::vector<Value> args = {}) {
    Value result;
    RValue_InitUndefined(&result.v);
    int32_t id = -1;
    EXPECT_TRUE(Function_FindByName(name, &id)) << name;
    // EXPECT_TRUE records a failure but does not stop the function, so an unknown name has to
    // leave here before -1 is used as an entry index. The caller then gets the undefined value.
    if (id < 0) return result;
    std::vector<RValue> raw;
    // The handler wants a contiguous array of RValue, so the inner values are collected from their
    // wrappers. args lives until the return and keeps the wrappers alive during the call.
    for (Value& a : args) raw.push_back(a.v);
    Function_Entry(id).handler(&result.v, nullptr, nullptr, int32_t(raw.size()), raw.data());
    return result;
  }
  // Reads the number without looking at the result's kind, so it suits built-ins that return a
  // real. Array results go through Call.
  static double Real(const char* name, std::vector<Value> args = {}) {
    return Call(name, std::move(args)).v.real;
  }
};

TEST_F(TextureBuiltinsTest, GroupQueriesAndTheirMessages) {
  EXPECT_EQ(Real("texturegroup_get_status", {Number(3)}), -1);
  EXPECT_EQ(debug.text, "") << "a name that is not a string is no message";
  // An unknown name also gives -1, but unlike the non-string argument it leaves a debug message,
  // whose text starts with texturegroup_load() for this query too.
  EXPECT_EQ(Real("texturegroup_get_status", {String("nope")}), -1);
  EXPECT_TRUE(debug.Has("texturegroup_load(): Texture group nope not found\n"));
  EXPECT_EQ(Real("texturegroup_get_status", {String("level")}), TextureGroupUnloaded);
  EXPECT_EQ(Real("texturegroup_get_status", {String("__KV__ui")}), TextureGroupLoaded);

  Value textures = Call("texturegroup_get_textures", {String("level")});
  // The kind is masked before the comparison, and asserted because the array pointer is read next.
  ASSERT_EQ(textures.v.kind & RVALUE_KIND_MASK, uint32_t(KIND_ARRAY));
  ASSERT_EQ(textures.v.arr->length, 2);
  EXPECT_EQ(textures.v.arr->ElementAt(0)->real, level0);
  EXPECT_EQ(textures.v.arr->ElementAt(1)->real, level1);
  // A group that does not exist yields an empty array rather than -1, so a script can loop over
  // the result without a check.
  Value none = Call("texturegroup_get_sprites", {String("missing")});
  ASSERT_EQ(none.v.kind & RVALUE_KIND_MASK, uint32_t(KIND_ARRAY));
  EXPECT_EQ(none.v.arr->length, 0);

  // A missing argument is reported through the error handler, not the debug output. The test's
  // handler returns, so the call comes back normally.
  Call("texturegroup_get_fonts", {});
  ASSERT_EQ(Errors().size(), 1u);
  EXPECT_EQ(Errors()[0], "texturegroup_get_fonts() - needs the name of the texture group");
}

TEST_F(TextureBuiltinsTest, LoadReadinessUnloadAndMode) {
  // With asynchronous loading off, the load finishes inside the call and returns 0, so the status
  // can be checked right after it.
  g_TextureLoadManager.asynchronous = false;
  EXPECT_EQ(Real("texturegroup_load", {String("level"), value_test::Bool(0)}), 0);
  EXPECT_EQ(Real("texturegroup_get_status", {String("level")}), TextureGroupLoaded);
  EXPECT_EQ(Real("texturegroup_load", {String("level"), value_test::Bool(0)}), -1)
      << "already loaded";
  EXPECT_EQ(Real("texture_is_ready", {Number(level0)}), 0) << "loaded, no device texture";
  EXPECT_EQ(Real("texture_is_ready", {String("nope")}), 0);
  EXPECT_TRUE(debug.Has("texture_is_ready(): Texture group nope not found\n"));
  EXPECT_EQ(Real("texturegroup_unload", {String("level")}), 0);
  // Unloading drops the page but keeps the table entry, so Texture_Find still returns a pointer
  // here.
  EXPECT_EQ(Texture_Find(level0)->page, nullptr);
  EXPECT_EQ(Real("texturegroup_unload", {String("__KV__ui")}), -1);

  g_TextureLoadManager.asynchronous = true;
  // The group was unloaded above, so this starts a new load. The result is -1 just as for a group
  // already loaded; only the status that follows tells the two apart.
  EXPECT_EQ(Real("texturegroup_load", {String("level")}), -1) << "an asynchronous start";
  EXPECT_EQ(Real("texturegroup_get_status", {String("level")}), TextureGroupLoading);

  // Static so that the lambda without captures can write it. The start value 99 is neither
  // expected result, so a hook that is never called fails the check.
  static uint32_t panels = 99;
  g_TextureLoadNeighbours.setOverlayPanels = [](uint32_t p) { panels = p; };
  Real("texturegroup_set_mode", {value_test::Bool(0), value_test::Bool(1)});
  EXPECT_TRUE(g_TextureLoadManager.automaticLoading);
  EXPECT_EQ(panels, 128u) << "the texture-group panel alone";
  Real("texturegroup_set_mode", {value_test::Bool(1), value_test::Bool(0), Number(12)});
  EXPECT_FALSE(g_TextureLoadManager.automaticLoading);
  EXPECT_EQ(panels, 0u);
  EXPECT_EQ(g_TextureLoadManager.loadingSprite, -1);
  EXPECT_TRUE(debug.Has("texturegroup_mode: Specified sprite 12 does not exist, switching back "
                        "to default\n"));

  // Explicit mode: prefetch still loads.
  EXPECT_EQ(Real("texture_prefetch", {Number(single)}), -1);
  // The prefetch is asynchronous here, so the manager needs some updates before the page exists.
  for (int frame = 0; frame < 10; ++frame) g_TextureLoadManager.Update();
  EXPECT_NE(OwnPage(single), nullptr);
  EXPECT_EQ(Real("texture_debug_messages", {Number(2)}), -1);
  EXPECT_EQ(g_TextureLoadManager.debugLevel, 2);
  g_TextureLoadManager.debugLevel = 0;
}

TEST(TextureBuiltinsRegistration, OnlyWithTheNewerLayout) {
  for (const bool newer : {false, true}) {
    // Emptying the function table first keeps names from an earlier round from answering the
    // lookup.
    Function_FreeAll();
    LayoutGeneration2 = newer;
    ResourceBuiltins_Register();
    int32_t id = -1;
    EXPECT_EQ(Function_FindByName("texture_debug_messages", &id), newer);
    EXPECT_EQ(Function_FindByName("texturegroup_set_mode", &id), newer);
  }
  LayoutGeneration2 = false;
  Function_FreeAll();
}

}  // namespace
