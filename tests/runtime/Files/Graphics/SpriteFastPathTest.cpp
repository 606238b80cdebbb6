// The drawing fast paths compiled code calls against the registered handlers: which frame a
// negative subimg draws, the colour's top byte, the messages for a missing sprite, and the sprite
// kinds draw_sprite_part refuses while its fast path leaves them to the sprite; then the sprite
// information struct and string measuring.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/Files/Code/CodeFunction.h"
#include "runtime/Files/Function/FunctionGraphics.h"
#include "runtime/Files/Graphics/DrawRecorder.h"
#include "runtime/Files/Graphics/Graphics_Text.h"
#include "runtime/Files/Graphics_API/RenderStateTestFixture.h"
#include "runtime/Files/Graphics_API/WinMetro/TextureTable.h"
#include "runtime/Files/Graphics_API/WinMetro/VertexBuilder.h"
#include "runtime/Files/Object/Instance.h"
#include "runtime/Files/Code/KVObjectBase.h"
#include "runtime/Files/Sprite/NineSlice.h"
#include "runtime/Files/Sprite/Sprite.h"
#include "tests/support/BuiltinTestCall.h"
#include "tests/support/TestSprites.h"

namespace {

using builtin_test::Number;

// Keeps a copy of every record in draw order, so a test can look at earlier draws as well as the
// last one.
struct Recorder : DrawRecordSink {
  void Drew(const DrawRecord& record) override { records.push_back(record); }
  std::vector<DrawRecord> records;
};

// Runs the registered handlers and the fast paths on the same sprite and instance, and compares
// what reaches the recorder and the error log. The device and vertex builder come up before the
// sprite is made, since the sprite's frames need textures, and the function registry is filled
// afresh for each test.
class SpriteFastPathTest : public GpuStateTest {
 protected:
  void SetUp() override {
    GpuStateTest::SetUp();
    VertexBuilder_InstallHooks();
    VertexBuilder_InitDevice();
    Function_FreeAll();
    Graphics_RegisterBuiltins();
    Sprite_FreeAll();
    // Slot 0 gets a fully opaque 4 x 4 sprite of four frames, so frames 0 to 3 exist.
    sprite = test_sprites::FromAlphaAt(0, 4, 4, 4, false, [](int32_t, int32_t) { return 255; });
    // The fraction tells truncation from rounding: 2.75 must give frame 2, where rounding to
    // nearest would give 3.
    instance.image_index = 2.75f;
    g_DrawRecordSink = &recorder;
  }
  void TearDown() override {
    // The sink points at a member of this fixture, so it is cleared before anything else is torn
    // down.
    g_DrawRecordSink = nullptr;
    Sprite_FreeAll();
    Function_FreeAll();
    VertexBuilder_Shutdown();
    Texture_FreeAll();
    GpuStateTest::TearDown();
  }
  // The registered handler, called with the instance as self.
  void CallAsSelf(const char* name, std::vector<RValue> args) {
    int32_t id = -1;
    // A failed ASSERT leaves only this helper, so the calling test goes on without the draw.
    ASSERT_TRUE(Function_FindByName(name, &id)) << name;
    RValue result{};
    RValue_InitUndefined(&result);
    Function_Entry(id).handler(&result, &instance, &instance, int32_t(args.size()), args.data());
  }
  // Returns -99 when nothing was drawn, because -1 is a frame number that a record can really
  // hold.
  int32_t LastFrame() const { return recorder.records.empty() ? -99 : recorder.records.back().frame; }

  // Points into the sprite table and is freed by Sprite_FreeAll, so it must not be used after that
  // call.
  CSprite* sprite = nullptr;
  CInstance instance{0, 0, 100001, -1};
  Recorder recorder;
  builtin_test::ErrorLog errors;
};

// The same negative subimg is sent down both routes. The handlers substitute the instance's image
// index only for -1, while the fast paths do so for every negative value tried here.
TEST_F(SpriteFastPathTest, ANegativeSubimgIsTheImageIndexOnlyForTheFastPaths) {
  // The registry replaces only values within 1e-05 of -1 (keeping the index unrounded).
  CallAsSelf("draw_sprite", {Number(0), Number(-0.5), Number(1), Number(1)});
  // -0.5 is too far from -1 to be replaced, and the record shows it rounded down to -1, where
  // truncation would have given 0.
  EXPECT_EQ(LastFrame(), -1) << "frame -0.5 as passed";
  CallAsSelf("draw_sprite", {Number(0), Number(-1), Number(1), Number(1)});
  EXPECT_EQ(LastFrame(), 2);
  // The fast paths take the image index truncated for any negative subimg.
  Graphics_DrawSprite(&instance, 0, -0.5f, 1, 1);
  EXPECT_EQ(LastFrame(), 2);
  Graphics_DrawSpriteExt(&instance, 0, -3, 1, 1, 1, 1, 0, 0xFFFFFF, 1);
  EXPECT_EQ(LastFrame(), 2);
  Graphics_DrawSpritePart(&instance, 0, -0.25f, 0, 0, 2, 2, 1, 1);
  EXPECT_EQ(LastFrame(), 2);
  // A subimg that is not negative is used as given, so frame 1 is drawn although the image index
  // is 2.75.
  Graphics_DrawSprite(&instance, 0, 1, 1, 1);
  EXPECT_EQ(LastFrame(), 1);
  // draw_sprite_part's handler replaces exactly -1 with the rounded-down index.
  CallAsSelf("draw_sprite_part", {Number(0), Number(-1), Number(0), Number(0), Number(2), Number(2), Number(1),
                                  Number(1)});
  EXPECT_EQ(LastFrame(), 2);
  EXPECT_EQ(errors.Take(), "");
}

TEST_F(SpriteFastPathTest, TheFastPathDrawsWithTheColoursLowBytesAndDrawSelfIsOneRoutine) {
  Graphics_DrawSpriteExt(&instance, 0, 0, 3, 4, 2, 2, 90, 0x7F00FF00u, 0.5f);
  ASSERT_FALSE(recorder.records.empty());
  EXPECT_STREQ(recorder.records.back().call, "draw_sprite_ext");
  // The top byte 0x7F is dropped from 0x7F00FF00, and the opacity comes only from the separate
  // alpha argument.
  EXPECT_EQ(recorder.records.back().colour, 0x00FF00u);
  EXPECT_EQ(recorder.records.back().angle, 90);
  EXPECT_EQ(recorder.records.back().alpha, 0.5f);
  instance.sprite_index = 0;
  instance.x = 7;
  CallAsSelf("draw_self", {});
  Graphics_DrawSelf(&instance);
  // Record 0 is the sprite_ext draw above, record 1 comes from the handler and record 2 from the
  // direct call, so the checks below compare the two draw_self routes.
  ASSERT_EQ(recorder.records.size(), 3u);
  EXPECT_STREQ(recorder.records[1].call, "draw_self");
  EXPECT_EQ(recorder.records[1].x, recorder.records[2].x);
  EXPECT_EQ(recorder.records[2].frame, 2);
  // No sprite lives in slot 9. Drawing self reports it with the handlers' message, not the one the
  // other fast paths use.
  instance.sprite_index = 9;
  Graphics_DrawSelf(&instance);
  EXPECT_EQ(errors.Take(), "Trying to draw non-existing sprite.|");
}

// The handlers and the fast paths word a missing sprite differently, and only the fast paths name
// the index. Take also empties the log, so each comparison sees only the messages since the
// previous one.
TEST_F(SpriteFastPathTest, MissingSpritesAndRefusedKindsHaveTheirOwnMessages) {
  CallAsSelf("draw_sprite", {Number(7), Number(0), Number(0), Number(0)});
  CallAsSelf("draw_sprite_ext", {Number(7), Number(0), Number(0), Number(0), Number(1), Number(1), Number(0),
                                 Number(0xFFFFFF), Number(1)});
  EXPECT_EQ(errors.Take(), "Trying to draw non-existing sprite.|Trying to draw non-existing sprite.|");
  Graphics_DrawSprite(&instance, 7, 0, 0, 0);
  Graphics_DrawSpriteExt(&instance, 7, 0, 0, 0, 1, 1, 0, 0xFFFFFF, 1);
  Graphics_DrawSpritePart(&instance, 7, 0, 0, 0, 1, 1, 0, 0);
  EXPECT_EQ(errors.Take(), "Unable to render sprite 7\n|Unable to render sprite 7\n|Unable to render sprite 7\n|");
  EXPECT_TRUE(recorder.records.empty());

  const struct {
    int32_t kind;
    const char* message;
  } kinds[] = {{SPRITE_KIND_VECTOR, "draw_sprite_part: not supported for vector sprites|"},
               {SPRITE_KIND_SKELETON, "draw_sprite_part: not supported for skeleton based sprites|"}};
  for (const auto& k : kinds) {
    // Only the kind field is changed; the sprite keeps its bitmap frames, which is enough to reach
    // the check of the kind.
    sprite->kind = k.kind;
    recorder.records.clear();
    CallAsSelf("draw_sprite_part", {Number(0), Number(0), Number(0), Number(0), Number(2), Number(2), Number(1),
                                    Number(1)});
    EXPECT_EQ(errors.Take(), k.message);
    EXPECT_TRUE(recorder.records.empty()) << "refused before drawing";
    Graphics_DrawSpritePart(&instance, 0, 0, 0, 0, 2, 2, 1, 1);
    EXPECT_EQ(errors.Take(), "") << "the fast path leaves the kind to the sprite";
  }
  // The sprite becomes a bitmap again before TearDown frees it, to match the data it was built
  // with.
  sprite->kind = SPRITE_KIND_BITMAP;
}

TEST_F(SpriteFastPathTest, TextAlignmentAndTargetsGoThroughTheSameRoutines) {
  CallAsSelf("draw_set_halign", {Number(2)});
  EXPECT_EQ(Text_GetHAlign(), 2);
  Graphics_DrawSetHAlign(5);
  EXPECT_EQ(Text_GetHAlign(), 0) << "anything but 1 and 2 is 0";
  Graphics_DrawSetVAlign(1);
  EXPECT_EQ(Text_GetVAlign(), 1);
  // Alignment is global and outlives the test. The 5 above already left the horizontal one at 0,
  // so only the vertical one needs putting back.
  Graphics_DrawSetVAlign(0);
  EXPECT_FALSE(Graphics_SurfaceSetTarget(42));
  EXPECT_EQ(errors.Take(), "Trying to set a surface target that does not exist.|");
}

}  // namespace

namespace {

// sprite_get_info of a precise two-frame sprite with nine-slice settings: its members and frames.
TEST_F(SpriteFastPathTest, SpriteInfoDescribesAMaskedNineSliceSprite) {
  // This frees the fixture's sprite to make room in slot 0, so the sprite member is stale from
  // here on and the test works through masked.
  Sprite_FreeAll();
  // Columns 0 to 2 of each six-pixel row are opaque. The remainder gives the same pattern whether
  // x counts within a frame or along a strip of frames. The last two arguments are the origin,
  // read back as xoffset and yoffset.
  CSprite* masked = test_sprites::FromAlphaAt(0, 6, 4, 2, true, [](int32_t x, int32_t) { return x % 6 < 3 ? 255 : 0; },
                                              2, 1);
  ASSERT_NE(masked, nullptr);
  CNineSliceData* slices = new CNineSliceData();
  slices->left = 1;
  slices->enabled = true;
  masked->SetNineSlice(slices);
  RValue info = builtin_test::CallValue("sprite_get_info", {Number(0)});
  ASSERT_EQ(RValue_Kind(&info), uint32_t(KIND_STRUCT));
  auto member = [&](const char* name) { return info.obj->FindMemberByName(name); };
  // There is one mask per frame, hence two masks for two frames. The box edges are compared with
  // the sprite's own fields, so the test checks that they are passed on, not how they are
  // computed.
  const struct {
    const char* name;
    double value;
  } numbers[] = {{"width", 6},       {"height", 4},         {"xoffset", 2},        {"yoffset", 1},
                 {"type", 0},        {"num_subimages", 2},  {"frame_speed", -1},   {"frame_type", -1},
                 {"use_mask", 1},    {"num_masks", 2},      {"bbox_left", masked->bboxLeft},
                 {"bbox_right", masked->bboxRight}};
  for (const auto& n : numbers) {
    RValue* v = member(n.name);
    ASSERT_NE(v, nullptr) << n.name;
    EXPECT_EQ(RValue_ToReal(v), n.value) << n.name;
  }
  EXPECT_STREQ(RValue_AsStringOrEmpty(member("name")), masked->name);
  RValue* nine = member("nineslice");
  ASSERT_NE(nine, nullptr);
  ASSERT_EQ(RValue_Kind(nine), uint32_t(KIND_STRUCT));
  // The struct hands out the sprite's own nine-slice object and not a copy, so a change made
  // through it reaches the sprite.
  EXPECT_EQ(nine->obj, slices);
  RValue* frames = member("frames");
  ASSERT_NE(frames, nullptr);
  ASSERT_EQ(RValue_Kind(frames), uint32_t(KIND_ARRAY));
  ASSERT_EQ(frames->arr->Length(), 2);
  KVObjectBase* first = frames->arr->ElementAt(0)->obj;
  EXPECT_EQ(RValue_ToReal(first->FindMemberByName("original_width")), 6);
  EXPECT_EQ(RValue_ToReal(first->FindMemberByName("texture")), masked->GetFrameTexture(0).entry->textureIndex);
  // Releasing the struct ends the use of nine, frames and first, which all point to values reached
  // through it.
  RValue_FreeIfRef(&info);
  RValue missing = builtin_test::CallValue("sprite_get_info", {Number(5)});
  EXPECT_EQ(RValue_Kind(&missing), uint32_t(KIND_UNDEFINED));
}

// The separation belongs to the spacing between lines and must not leak into the width. A width
// limit of -1 keeps the text on one line, so the result also equals plain string_width.
TEST_F(SpriteFastPathTest, StringWidthExtIgnoresTheSeparation) {
  const double narrow = builtin_test::CallReleasing("string_width_ext", {builtin_test::Text("ab cd ef"), Number(2), Number(-1)});
  const double wide = builtin_test::CallReleasing("string_width_ext", {builtin_test::Text("ab cd ef"), Number(40), Number(-1)});
  EXPECT_GT(narrow, 0) << "measured in the default font";
  EXPECT_EQ(narrow, wide);
  EXPECT_EQ(narrow, builtin_test::CallReleasing("string_width", {builtin_test::Text("ab cd ef")}));
}

}  // namespace
