// The sprite built-ins against the sprite table: adding from the save area and from a server on
// 127.0.0.1, never reusing indices, decode failures, saving frames and strips, collision masks and
// the texture prefetch lines.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "runtime/Files/Code/Array.h"
#include "runtime/Files/Code/VariableAccess.h"
#include "runtime/Files/Code/VariableNameSeam.h"
#include "runtime/Files/Function/FunctionResource.h"
#include "runtime/Files/Graphics_API/ImagePNG.h"
#include "runtime/Files/Graphics_API/ImagePNGWrite.h"
#include "runtime/Files/IO/AsyncTestSupport.h"
#include "runtime/Files/IO/LoadSaveDirectories.h"
#include "runtime/Files/Option/Options.h"
#include "runtime/Files/Sprite/NineSlice.h"
#include "runtime/Files/Sprite/Sprite.h"
#include "runtime/Platform/Console.h"
#include "runtime/Platform/MemoryManager.h"
#include "support/LocalHttpServer.h"
#include "tests/support/FileBytes.h"

namespace {

namespace fs = std::filesystem;
using test_http::LocalHttpServer;
using test_http::Request;
using test_http::Response;
using value_test::Number;
using value_test::String;

// PNG bytes of a w x h picture whose left half is opaque.
std::string HalfOpaquePng(int w, int h) {
  std::vector<uint32_t> pixels(size_t(w) * size_t(h));
  for (int y = 0; y < h; ++y) {
    // The half is rounded down: for w = 10, columns 0 to 4 are opaque and 5 to 9 are clear. The
    // bounding box and mask checks rely on that edge.
    for (int x = 0; x < w; ++x) pixels[size_t(y) * w + x] = x < w / 2 ? 0xFF0000FFu : 0x00000000u;
  }
  int32_t size = 0;
  uint8_t* bytes = PNG_Encode(reinterpret_cast<const uint8_t*>(pixels.data()), w, h, &size);
  // The string takes the bytes with an explicit size, since a PNG contains zero bytes, and it
  // copies them before the encoder's block is freed.
  std::string png(reinterpret_cast<const char*>(bytes), size_t(size));
  KV_FREE(bytes);
  return png;
}

// Gives each test an empty sprite table and a save area and bundle folder of its own. Tests write
// pictures with WriteSave, add them by name or URL through Add, and then check the table, the
// delivered events or the debug text.
class SpriteBuiltinsTest : public async_test::AsyncTest {
 protected:
  void SetUp() override {
    AsyncTest::SetUp();
    ResourceBuiltins_Register();
    // Both spellings are set so that a proxy configured on the machine does not catch the requests
    // to the local server.
    setenv("no_proxy", "127.0.0.1", 1);
    setenv("NO_PROXY", "127.0.0.1", 1);
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // The test's name makes the folder its own, and clearing it first drops what an interrupted
    // run left behind.
    root_ = fs::weakly_canonical(fs::temp_directory_path()) / (std::string("kv_sprites_") + info->name());
    fs::remove_all(root_);
    fs::create_directories(root_ / "save");
    fs::create_directories(root_ / "bundle");
    LoadSave_OverrideSaveArea((root_ / "save").string().append("/").c_str());
    LoadSave_OverrideBundleDirectory((root_ / "bundle").string().append("/").c_str());
    g_Options.SandboxOff = false;
    // The tests expect their first sprite at index 0, so the table has to be emptied before each
    // one.
    Sprite_FreeAll();
  }
  // The overrides are withdrawn before the folder they point to is deleted.
  void TearDown() override {
    Sprite_FreeAll();
    LoadSave_OverrideSaveArea(nullptr);
    LoadSave_OverrideBundleDirectory(nullptr);
    AsyncTest::TearDown();
    fs::remove_all(root_);
  }
  // Binary mode keeps the picture bytes as they are on every platform.
  void WriteSave(const char* name, const std::string& bytes) {
    std::ofstream(root_ / "save" / name, std::ios::binary) << bytes;
  }
  // The size of a PNG in the save area; -1 x -1 when there is none.
  std::pair<int, int> SavedPngSize(const char* name) {
    const std::string bytes = test_files::ReadFile(root_ / "save" / name);
    int w = -1, h = -1;
    PNG_GetSize(reinterpret_cast<const uint8_t*>(bytes.data()), uint32_t(bytes.size()), &w, &h);
    return {w, h};
  }
  // The name may be a file in the save area or a URL. The result is the new index, or -1 when a
  // file cannot be loaded; a URL gets its index before anything has arrived.
  double Add(const std::string& name, int frames = 1) {
    return AsNumber(Call("sprite_add", {String(name.c_str()), Number(frames), Number(0), Number(0), Number(0),
                                        Number(0)}));
  }
  // The event-60 map delivered for sprite `id`, or null.
  const async_test::Delivered* ImageEvent(double id) const {
    // Returns the first match. The pointer leads into delivered, so read it before another pass
    // adds events.
    for (const auto& event : delivered) {
      if (event.number == 60 && event.map.count("id") && event.map.at("id").number == id) return &event;
    }
    return nullptr;
  }

  // What went to the debug console (the fixture's capture), as one text.
  std::string DebugText() const {
    std::string text;
    // The lines are joined without a separator because they carry their own line ends.
    for (const std::string& line : debug.lines) text += line;
    return text;
  }
  fs::path root_;
};

TEST_F(SpriteBuiltinsTest, AddedSpritesTakeNewIndicesAndFailuresLeaveTheTableAlone) {
  WriteSave("strip.png", HalfOpaquePng(100, 8));
  // The right eight-byte PNG signature followed by junk: this gets past a check of the signature
  // and fails in the decoding, while text.png has no signature at all.
  WriteSave("broken.png", std::string("\x89PNG\r\n\x1a\n", 8) + std::string(40, 'x'));
  WriteSave("text.png", "not a picture at all");
  EXPECT_EQ(Add("missing.png"), -1);
  EXPECT_EQ(Add("broken.png"), -1);
  EXPECT_EQ(Add("text.png"), -1);
  // The failures also use up no index, as the next add still gets 0.
  EXPECT_EQ(Sprite_Count(), 0);
  // 100 columns over 3 frames give 33 each, which covers 99 columns.
  ASSERT_EQ(Add("strip.png", 3), 0);
  EXPECT_EQ(AsNumber(Call("sprite_get_number", {Number(0)})), 3);
  EXPECT_EQ(AsNumber(Call("sprite_get_width", {Number(0)})), 33);  // the last column is no frame's
  // An image count beyond the columns gives one-pixel frames, not frames of no width.
  EXPECT_EQ(Add("strip.png", 1 << 30), 1);
  EXPECT_EQ(AsNumber(Call("sprite_get_number", {Number(1)})), 100);
  EXPECT_EQ(AsNumber(Call("sprite_delete", {Number(1)})), 1);
  EXPECT_EQ(AsText(Call("sprite_get_name", {Number(0)})), "__newsprite0");
  // The first delete answers 1. Repeating it on the now empty index answers -1.
  EXPECT_EQ(AsNumber(Call("sprite_delete", {Number(0)})), 1);
  EXPECT_EQ(AsNumber(Call("sprite_delete", {Number(0)})), -1);
  // Indices 0 and 1 are both free by now, yet the next sprite gets 2, so an old index held by a
  // script cannot come to mean a new sprite.
  EXPECT_EQ(Add("strip.png", 3), 2);
  EXPECT_EQ(Sprite_Find("__newsprite0"), -1);  // the name went with the sprite
  EXPECT_EQ(Sprite_Find("__newsprite2"), 2);
  EXPECT_EQ(AsNumber(Call("sprite_exists", {Number(0)})), 0);
  // From here on the built-ins get a deleted index and must answer with their failure values.
  EXPECT_EQ(AsText(Call("sprite_get_name", {Number(0)})), "<undefined>");
  EXPECT_EQ(AsNumber(Call("sprite_get_width", {Number(0)})), -1);
  EXPECT_EQ(AsNumber(Call("sprite_replace", {Number(0), String("strip.png"), Number(1), Number(0), Number(0),
                                             Number(0), Number(0)})),
            -1);
}

TEST_F(SpriteBuiltinsTest, SavedFramesAndStripsHaveTheBitmapsSize) {
  WriteSave("strip.png", HalfOpaquePng(48, 16));
  ASSERT_EQ(Add("strip.png", 3), 0);
  Call("sprite_save_strip", {Number(0), String("out_strip.png")});
  EXPECT_EQ(SavedPngSize("out_strip.png"), std::make_pair(48, 16));
  // Frame 2 is the last of three, and 48 / 3 makes it 16 wide.
  Call("sprite_save", {Number(0), Number(2), String("frame.png")});
  EXPECT_EQ(SavedPngSize("frame.png"), std::make_pair(16, 16));
  // Frame 3 is one past the last, so only a debug line comes out.
  Call("sprite_save", {Number(0), Number(3), String("none.png")});
  EXPECT_NE(DebugText().find("sprite_save() failed - no bitmap data available\n"), std::string::npos);
  // A copy has bitmaps of its own: merging appends the frames.
  const double copy = AsNumber(Call("sprite_duplicate", {Number(0)}));
  ASSERT_EQ(copy, 1);
  Call("sprite_merge", {Number(copy), Number(0)});
  // The copy's own 3 frames and the 3 merged in make 6.
  EXPECT_EQ(AsNumber(Call("sprite_get_number", {Number(copy)})), 6);
}

TEST_F(SpriteBuiltinsTest, CollisionMaskKindsSetThePreciseFlagAndTheBox) {
  WriteSave("half.png", HalfOpaquePng(10, 10));
  ASSERT_EQ(Add("half.png"), 0);
  // A new sprite's box already follows the opaque pixels, and its right edge is inclusive: column
  // 4 of 0 to 9.
  EXPECT_EQ(AsNumber(Call("sprite_get_bbox_right", {Number(0)})), 4);
  // Only the box mode (third argument) and the mask kind (second to last) vary.
  auto mask = [&](int kind, int mode) {
    Call("sprite_collision_mask",
         {Number(0), Number(1), Number(mode), Number(0), Number(0), Number(0), Number(0), Number(kind), Number(0)});
  };
  // With mode 1 the box covers the whole picture, so the right edge moves from 4 to 9. A rectangle
  // needs no bits per pixel, hence the null mask.
  mask(SPRITE_MASK_RECTANGLE, 1);
  EXPECT_FALSE(Sprite_Get(0)->preciseMask);
  EXPECT_EQ(Sprite_Get(0)->GetMaskBits(0), nullptr);
  EXPECT_EQ(AsNumber(Call("sprite_get_bbox_right", {Number(0)})), 9);
  // Mode 0 brings the box back to the opaque pixels, and the precise kind builds a mask again.
  mask(SPRITE_MASK_PRECISE, 0);
  EXPECT_TRUE(Sprite_Get(0)->preciseMask);
  EXPECT_EQ(AsNumber(Call("sprite_get_bbox_right", {Number(0)})), 4);
  const CSprite* s = Sprite_Get(0);
  // Columns 4 and 5 lie on either side of the opaque edge, so a mask shifted by one column would
  // fail one of the two checks.
  EXPECT_TRUE(s->MaskBitSet(4, 0, s->GetMaskBits(0)));
  EXPECT_FALSE(s->MaskBitSet(5, 0, s->GetMaskBits(0)));
}

TEST_F(SpriteBuiltinsTest, UrlSpritesFillWhenEventSixtyArrives) {
  const std::string png = HalfOpaquePng(8, 4);
  // The handler refers to png, which is declared before the server and so outlives it.
  LocalHttpServer server([&](const Request& request, LocalHttpServer&) {
    Response response;
    if (request.path == "/pic.png") {
      response.body = png;
    } else if (request.path == "/junk.png") {
      // The start of a JPEG followed by junk. The space after the last escape matters: b is a hex
      // digit and would otherwise be read as part of it.
      response.body = "\xFF\xD8\xFF broken";
    } else {
      response.status = 404;
      response.reason = "Not Found";
      response.body = png;  // bytes that would decode: the status still refuses them
    }
    return response;
  });
  struct Case {
    const char* path;
    double httpStatus, status, frames;
  };
  // Three outcomes: a good picture, a refused status, and a good status with bytes that do not
  // decode. http_status reports the server's answer, while status is 0 only if the sprite was
  // filled.
  for (const Case& c : {Case{"/pic.png", 200, 0, 1}, Case{"/gone.png", 404, -1, 0}, Case{"/junk.png", 200, -1, 0}}) {
    const double id = Add(server.Url(c.path));
    ASSERT_GE(id, 0) << c.path;
    // The index is valid at once, but the sprite has no frames until its event is delivered.
    EXPECT_EQ(AsNumber(Call("sprite_get_number", {Number(id)})), 0) << c.path;
    ASSERT_TRUE(PassUntil([&] { return ImageEvent(id) != nullptr; })) << c.path;
    const auto& map = ImageEvent(id)->map;
    EXPECT_EQ(map.at("filename").text, server.Url(c.path));
    EXPECT_EQ(map.at("http_status").number, c.httpStatus) << c.path;
    EXPECT_EQ(map.at("status").number, c.status) << c.path;
    // A failed download leaves the sprite in place with 0 frames.
    EXPECT_EQ(AsNumber(Call("sprite_get_number", {Number(id)})), c.frames) << c.path;
  }
  EXPECT_NE(DebugText().find("Failed to decode data in Sprite_Add " + server.Url("/junk.png")), std::string::npos);
}

TEST_F(SpriteBuiltinsTest, PrefetchAndFlushOfAMissingSpriteLogAndAnswerZero) {
  EXPECT_EQ(AsNumber(Call("sprite_prefetch", {Number(5)})), 0);
  EXPECT_EQ(AsNumber(Call("sprite_flush", {Number(5)})), 0);
  // This one wants an array, so a plain number is refused with -1 before any sprite is looked up.
  EXPECT_EQ(AsNumber(Call("sprite_prefetch_multi", {Number(5)})), -1);
  // Comparing the whole text also proves that nothing else was logged.
  EXPECT_EQ(DebugText(),
            "sprite_prefetch: Sprite id 5 not found\nsprite_flush: Sprite id 5 not found\n"
            "sprite_prefetch_multi: parameter should be array of sprite indices\n");
}

// Property writes and reads on a script object, as a script does them.
void Write(KVObjectBase* object, const char* name, const RValue& value, int32_t index = ARRAY_NO_INDEX) {
  Variable_SetOnObject(object, Variable_GetSlotForName(name), index, &value);
}
double ReadNumber(KVObjectBase* object, const char* name, int32_t index = ARRAY_NO_INDEX) {
  RValue out{};
  out.flags = 0;
  RValue_InitUndefined(&out);
  Variable_GetOnObject(object, Variable_GetSlotForName(name), index, &out, false, false);
  // -999 stands for a result that is not a number, a value none of the checks expect.
  const double number = RValue_Kind(&out) == KIND_NUMBER ? out.real : -999;
  // The number has been taken out by now, so a reference the read may have returned can be
  // released.
  RValue_FreeIfRef(&out);
  return number;
}

TEST_F(SpriteBuiltinsTest, NineSliceSettingsAreASpritesOwnScriptObject) {
  WriteSave("half.png", HalfOpaquePng(10, 10));
  ASSERT_EQ(Add("half.png"), 0);
  value_test::Value settings = Call("sprite_get_nineslice", {Number(0)});
  ASSERT_EQ(KindOf(settings), uint32_t(KIND_STRUCT));
  auto* n = static_cast<CNineSliceData*>(settings.v.obj);
  // The built-in hands out the sprite's own object and not a copy, so writes through n show up in
  // the sprite.
  EXPECT_EQ(n, Sprite_Get(0)->nineSlice);
  EXPECT_EQ(n->objectKind, OBJECT_KIND_NINESLICE);
  RValue v{};
  v.flags = 0;
  RValue_FromReal(&v, 3);
  Write(n, "left", v);
  EXPECT_EQ(Sprite_Get(0)->nineSlice->left, 3);
  EXPECT_EQ(ReadNumber(n, "left"), 3);
  // left is a plain number, so reading it even at index 0 raises a script error.
  ReadNumber(n, "left", 0);
  EXPECT_EQ(errors.Last(), "trying to index a property which is not an array");
  // The write to left came before, so the flag is cleared by hand to show whether the next write
  // sets it. v still holds 3, which counts as true.
  n->dirty = false;
  Write(n, "enabled", v);
  EXPECT_TRUE(n->enabled);
  EXPECT_FALSE(n->dirty);  // the layout does not depend on the flag
  // Whole writes and indexed writes both turn a mode outside 0..4 into stretch.
  value_test::Value modes = value_test::NewArray();
  modes.v.arr->Grow(5);
  const double written[5] = {1, 2, 9, -1, 0};
  for (int i = 0; i < 5; ++i) RValue_FromReal(modes.v.arr->ElementAt(i), written[i]);
  // Dropping earlier lines makes the count below cover the tilemode writes alone.
  debug.lines.clear();
  // 1 and 2 are kept, while 9 and -1 become 0 with one message each.
  Write(n, "tilemode", modes.v);
  EXPECT_EQ(n->tileModes[0], 1);
  EXPECT_EQ(n->tileModes[1], 2);
  EXPECT_EQ(n->tileModes[2], 0);
  EXPECT_EQ(n->tileModes[3], 0);
  RValue_FromReal(&v, 7);
  // Element 1 held 2, so reading 0 afterwards shows that the bad value replaced it and was not
  // just ignored.
  Write(n, "tilemode", v, 1);
  EXPECT_EQ(n->tileModes[1], 0);
  EXPECT_EQ(ReadNumber(n, "tilemode", 1), 0);
  const std::string invalid = "Invalid mode (";
  size_t found = 0;
  const std::string text = DebugText();
  for (size_t at = text.find(invalid); at != std::string::npos; at = text.find(invalid, at + 1)) ++found;
  // One message each for 9, -1 and 7.
  EXPECT_EQ(found, 3u);
  // Five elements end at index 4, so 5 is the first one out of range.
  Write(n, "tilemode", v, 5);
  EXPECT_EQ(errors.Last(), "trying to access index 5 from an array with 5 elements");
  // -1 detaches; a plain struct is refused with a line; a settings object is attached as it is.
  EXPECT_EQ(AsNumber(Call("sprite_set_nineslice", {Number(0), Number(-1)})), -1);
  EXPECT_EQ(Sprite_Get(0)->nineSlice, nullptr);
  value_test::Value plain;
  RValue_FromObject(&plain.v, Struct_Create());
  Call("sprite_set_nineslice", {Number(0), plain});
  EXPECT_NE(DebugText().find("should be a nineslice object"), std::string::npos);
  value_test::Value made = Call("sprite_nineslice_create");
  Call("sprite_set_nineslice", {Number(0), made});
  EXPECT_EQ(Sprite_Get(0)->nineSlice, made.v.obj);
  // No sprite has index 9, so the answer is the number -1 and not an object.
  EXPECT_EQ(AsNumber(Call("sprite_get_nineslice", {Number(9)})), -1);
}

}  // namespace
