// The surface management built-ins on an off-screen device: creation and its refusals, resizes
// (the application surface's only recorded), freeing a bound surface, pixels read back with and
// without alpha, copies that replace alpha, PNG saves, the debug lines of newer data files, and
// the texture scale.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <tuple>
#include <string>
#include <vector>

#include "runtime/Files/Code/CodeFunction.h"
#include "runtime/Files/Function/FunctionGraphics.h"
#include "runtime/Files/Graphics/DrawShapes.h"
#include "runtime/Files/Graphics/RoomDrawState.h"
#include "runtime/Files/Graphics/Surface.h"
#include "runtime/Files/Graphics_API/ImagePNG.h"
#include "runtime/Files/Graphics_API/RenderStateTestFixture.h"
#include "runtime/Files/Graphics_API/WinMetro/TextureTable.h"
#include "runtime/Files/Graphics_API/WinMetro/VertexBuilder.h"
#include "runtime/Files/IO/LoadSaveDirectories.h"
#include "runtime/Files/Runner/DataFileHeader.h"
#include "runtime/Files/Variable/VariableSeams.h"
#include "runtime/Platform/MemoryManager.h"
#include "tests/support/BuiltinTestCall.h"
#include "tests/support/FileBytes.h"

namespace {

// Every call releases its arguments.
double Call(const char* name, std::vector<RValue> args = {}) {
  return builtin_test::CallReleasing(name, std::move(args));
}
using builtin_test::Number;
using builtin_test::Text;

// Gives each test a device, the surface hooks and a freshly filled function registry, then undoes
// every global the tests change. Most checks go through the built-ins by name, so they cover
// argument handling and return values as well as the surface code.
class SurfaceBuiltinsTest : public GpuStateTest {
 protected:
  void SetUp() override {
    GpuStateTest::SetUp();
    VertexBuilder_InstallHooks();
    VertexBuilder_InitDevice();
    Surface_InstallHooks();
    Function_FreeAll();
    Graphics_RegisterBuiltins();
  }
  // Targets are popped before the surfaces are freed, so no surface is still bound when it goes
  // away.
  void TearDown() override {
    while (Surface_StackDepth() > 0) Surface_ResetTarget();
    Surface_FreeAll();
    Surface_SetAppSurfaceSize(-1, -1);
    g_RoomDraw.appSurfaceId = APP_SURFACE_NONE;
    g_RoomDraw = RoomDrawState{};
    LayoutGeneration2 = false;
    g_SurfaceDepthBuffers = true;
    g_TextureGlobalScale = 1;
    Function_FreeAll();
    VertexBuilder_Shutdown();
    Texture_FreeAll();
    GpuStateTest::TearDown();
  }
  // A new w x h surface cleared to `colour` with `alpha` (0..255).
  int32_t Filled(int32_t w, int32_t h, uint32_t colour, int32_t alpha) {
    const int32_t id = int32_t(Call("surface_create", {Number(w), Number(h)}));
    EXPECT_GE(id, 0);
    EXPECT_EQ(Call("surface_set_target", {Number(id)}), 1);
    // The clear takes alpha as a fraction: 128 becomes 128 / 255, which reads back as 128 from an
    // eight-bit channel.
    Draw_ClearAlpha(colour, float(alpha) / 255.0f);
    EXPECT_EQ(Call("surface_reset_target"), 1);
    return id;
  }
  builtin_test::ErrorLog errors;
};

// A refused creation returns 0 together with a message. The surface count is checked as well, to
// show that the 0 does not stand for a new record.
TEST_F(SurfaceBuiltinsTest, CreationRefusesEmptySizesWithZero) {
  for (const auto& size : {std::pair{0, 4}, std::pair{4, -1}, std::pair{0, 0}}) {
    EXPECT_EQ(Call("surface_create", {Number(size.first), Number(size.second)}), 0);
    EXPECT_EQ(errors.Take(),
              "Can't create a surface with either a width or height with a value less than or equal "
              "to zero|");
  }
  EXPECT_EQ(Surface_Count(), 0) << "no record was made";
  EXPECT_EQ(Call("surface_create_ext", {Text("x"), Number(4), Number(4)}), -1);
  EXPECT_EQ(errors.Take(), "surface_create_ext() not supported|");
  const double id = Call("surface_create", {Number(6), Number(3)});
  EXPECT_EQ(Call("surface_exists", {Number(id)}), 1);
  EXPECT_EQ(Call("surface_get_width", {Number(id)}), 6);
  EXPECT_EQ(Call("surface_get_height", {Number(id)}), 3);
  // Asking for the size of an unknown surface gives -1 quietly; the empty log at the end confirms
  // that no message came with it.
  EXPECT_EQ(Call("surface_get_width", {Number(id + 9)}), -1);
  EXPECT_EQ(errors.Take(), "");
}

TEST_F(SurfaceBuiltinsTest, ResizesStayWithinTheLimitsAndTheApplicationSurfaceOnlyRecordsIt) {
  // Setting this id makes the surface the application surface, and surface_resize treats that one
  // differently from the rest.
  g_RoomDraw.appSurfaceId = int32_t(Call("surface_create", {Number(8), Number(8)}));
  // 8192 is the largest accepted side. 8193 returns -999 and leaves no pending resize behind.
  EXPECT_EQ(Call("surface_resize", {Number(g_RoomDraw.appSurfaceId), Number(8193), Number(10)}), -999);
  EXPECT_EQ(errors.Take(), "Invalid surface dimensions|");
  EXPECT_FALSE(g_RoomDraw.pendingResize);
  EXPECT_EQ(Call("surface_resize", {Number(g_RoomDraw.appSurfaceId), Number(8192), Number(10)}), 1);
  EXPECT_TRUE(g_RoomDraw.pendingResize);
  EXPECT_EQ(g_RoomDraw.pendingWidth, 8192);
  EXPECT_EQ(g_RoomDraw.pendingHeight, 10);
  // The call only stores the wanted size, so the surface is still 8 wide here.
  EXPECT_EQ(Surface_Find(g_RoomDraw.appSurfaceId)->width, 8) << "the frame applies it";

  const double other = Call("surface_create", {Number(4), Number(4)});
  // Any other surface is resized at once, so its new width can be read straight away.
  EXPECT_EQ(Call("surface_resize", {Number(other), Number(12), Number(5)}), 1);
  EXPECT_EQ(Call("surface_get_width", {Number(other)}), 12);
  EXPECT_EQ(Call("surface_resize", {Number(other), Number(0), Number(5)}), -999);
  EXPECT_EQ(Call("surface_resize", {Number(77), Number(4), Number(4)}), -999);
  // The log keeps the order of the calls: first the zero width, then the surface that was never
  // created.
  EXPECT_EQ(errors.Take(), "Invalid surface dimensions|Surface does not exist|");
}

TEST_F(SurfaceBuiltinsTest, ABoundSurfaceIsNotFreedAndTheTargetSlotsAnswer) {
  const double id = Call("surface_create", {Number(4), Number(4)});
  // Freeing a negative id is silently ignored, which the single message expected further down
  // confirms.
  Call("surface_free", {Number(-3)});
  EXPECT_EQ(Call("surface_set_target", {Number(id)}), 1);
  EXPECT_EQ(Call("surface_get_target"), id);
  EXPECT_EQ(Call("surface_get_target_ext", {Number(0)}), id);
  // Slot 0 holds the bound surface, while slot 4 has nothing to report and gives -1.
  EXPECT_EQ(Call("surface_get_target_ext", {Number(4)}), -1);
  // A bound surface outlives the attempt to free it. The same call works once the target has been
  // reset.
  Call("surface_free", {Number(id)});
  EXPECT_EQ(errors.Take(),
            "Surface in use via surface_set_target(). It can not be freed until it has been removed "
            "from the surface stack.|");
  EXPECT_EQ(Call("surface_exists", {Number(id)}), 1);
  EXPECT_EQ(Call("surface_reset_target"), 1);
  Call("surface_free", {Number(id)});
  EXPECT_EQ(Call("surface_exists", {Number(id)}), 0);
  EXPECT_EQ(Call("surface_set_target", {Number(id)}), 0) << "a freed surface is no target";

  EXPECT_EQ(Call("surface_get_depth_disable"), 0);
  Call("surface_depth_disable", {Number(1)});
  EXPECT_EQ(Call("surface_get_depth_disable"), 1);
  // The built-in speaks of disabling while the global says whether depth buffers are made, so the
  // two are opposites.
  EXPECT_FALSE(g_SurfaceDepthBuffers);
}

TEST_F(SurfaceBuiltinsTest, PixelsReadBackWithAndWithoutAlphaAndCopiesReplaceAlpha) {
  const double half = Filled(4, 4, 0x3366CC, 128);
  const double pixel = Call("surface_getpixel", {Number(half), Number(1), Number(1)});
  // The plain call returns only the 24 colour bits, while the extended one puts alpha in the top
  // byte.
  const double full = Call("surface_getpixel_ext", {Number(half), Number(1), Number(1)});
  EXPECT_EQ(pixel, 0x3366CC);
  // The shift is unsigned, so a set top bit gives the positive number 0x803366CC and not a
  // negative one.
  EXPECT_EQ(full, double(0x3366CCu | 128u << 24));
  Call("surface_getpixel", {Number(99), Number(0), Number(0)});
  EXPECT_EQ(errors.Take(), "Trying to use non-existing surface.|");

  // Opaque red under a 2 x 2 fully transparent blue copied to (1, 1): the copied pixels are the
  // source's, alpha included; the others stay.
  const double dest = Filled(4, 4, 0x0000FF, 255);
  const double source = Filled(2, 2, 0xFF0000, 0);
  // The 2 x 2 source lands on (1, 1) to (2, 2). Blending a source of alpha 0 would have left the
  // red alone, so reading transparent blue shows that the copy replaces pixels.
  Call("surface_copy", {Number(dest), Number(1), Number(1), Number(source)});
  EXPECT_EQ(Call("surface_getpixel_ext", {Number(dest), Number(1), Number(1)}), double(0x00FF0000u));
  EXPECT_EQ(Call("surface_getpixel_ext", {Number(dest), Number(2), Number(2)}), double(0x00FF0000u));
  // The corners (0, 0) and (3, 3) lie just outside the copied square on both sides and must stay
  // opaque red.
  EXPECT_EQ(Call("surface_getpixel_ext", {Number(dest), Number(0), Number(0)}), double(0xFF0000FFu));
  EXPECT_EQ(Call("surface_getpixel_ext", {Number(dest), Number(3), Number(3)}), double(0xFF0000FFu));
  // Copying must leave the target stack as it found it, or later draws would go to the wrong
  // surface.
  EXPECT_EQ(Surface_StackDepth(), 0);
  // Only the source's rectangle (1, 0, 1, 1) to (0, 0).
  const double other = Filled(2, 2, 0x00FF00, 255);
  Call("surface_copy_part", {Number(dest), Number(0), Number(0), Number(other), Number(1), Number(0),
                             Number(1), Number(1)});
  EXPECT_EQ(Call("surface_getpixel_ext", {Number(dest), Number(0), Number(0)}), double(0xFF00FF00u));
  // The copied part is one pixel wide, so the neighbour at x = 1 keeps its red.
  EXPECT_EQ(Call("surface_getpixel_ext", {Number(dest), Number(1), Number(0)}), double(0xFF0000FFu));
  Call("surface_copy", {Number(dest), Number(0), Number(0), Number(42)});
  EXPECT_EQ(errors.Take(), "Trying to use non-existing surface.|");
}

TEST_F(SurfaceBuiltinsTest, SavesAWholeSurfaceOrAPartAsPng) {
  // A save area of its own per run: ctest runs the cases in parallel processes.
  const std::filesystem::path root = std::filesystem::temp_directory_path() /
                                     ("kv_surface_save_" + std::to_string(std::random_device{}()));
  std::filesystem::create_directories(root);
  // Saves go to this directory until the override is lifted. The path is passed with a slash at
  // its end.
  LoadSave_OverrideSaveArea((root.string() + "/").c_str());
  const double id = Filled(5, 3, 0x00FF00, 255);
  Call("surface_save", {Number(id), Text("whole.png")});
  // The numbers after the name are x, y, width and height, so the part is a 2 x 2 square starting
  // at (1, 1).
  Call("surface_save_part", {Number(id), Text("part.png"), Number(1), Number(1), Number(2), Number(2)});
  for (const auto& [file, w, h] : {std::tuple{"whole.png", 5, 3}, std::tuple{"part.png", 2, 2}}) {
    const std::string bytesRead = test_files::ReadFile(root / file);
    std::vector<uint8_t> bytes(bytesRead.begin(), bytesRead.end());
    ASSERT_FALSE(bytes.empty()) << file;
    int width = 0, height = 0;
    // The decoded pixels belong to the caller and are released with KV_FREE at the end of each
    // round.
    uint8_t* pixels = PNG_DecodeOwned(bytes.data(), uint32_t(bytes.size()), &width, &height, false);
    ASSERT_NE(pixels, nullptr) << file;
    EXPECT_EQ(width, w);
    EXPECT_EQ(height, h);
    // The bytes run red, green, blue, alpha, so opaque green starts with 0, then 255, and has 255
    // in its fourth byte.
    EXPECT_EQ(pixels[0], 0);
    EXPECT_EQ(pixels[1], 255);
    EXPECT_EQ(pixels[3], 255);
    KV_FREE(pixels);
  }
  Call("surface_save", {Number(9), Text("none.png")});
  EXPECT_EQ(errors.Take(), "Trying to use non-existing surface.|");
  // The missing surface is noticed before anything is written, so no empty file is left behind.
  EXPECT_FALSE(std::filesystem::exists(root / "none.png"));
  // The override is lifted before the directory is deleted, so later saves are not sent to a path
  // that no longer exists.
  LoadSave_OverrideSaveArea(nullptr);
  std::filesystem::remove_all(root);
}

// The same three calls run under both settings: older files must stay silent, and newer ones write
// one line per call with the surface's id.
TEST_F(SurfaceBuiltinsTest, NewerDataFilesWriteTheSurfaceDebugLines) {
  for (const bool newer : {false, true}) {
    LayoutGeneration2 = newer;
    // Moving the mark to the end of the output so far makes DebugText return only this round's
    // lines.
    debugMark = debug.length;
    const double id = Call("surface_create", {Number(3), Number(2)});
    Call("surface_resize", {Number(id), Number(4), Number(5)});
    Call("surface_free", {Number(id)});
    const std::string expected = newer ? "Create 3x2 surface (id " + std::to_string(int(id)) +
                                             ")\nResize surface to 4x5 (id " + std::to_string(int(id)) +
                                             ")\nFree surface (id " + std::to_string(int(id)) + ")\n"
                                       : "";
    EXPECT_EQ(DebugText(), expected);
  }
}

// 0, 3 and -2 cover zero, a number that is no power of two and a negative one. Each must leave the
// scale at 1, and 1 itself is accepted as the smallest power.
TEST_F(SurfaceBuiltinsTest, TheTextureScaleTakesOnlyPositivePowersOfTwo) {
  for (const int32_t refused : {0, 3, -2}) {
    Call("texture_global_scale", {Number(refused)});
    EXPECT_EQ(errors.Take(),
              "texture global scale needs to be a positive power of 2 integer (i.e. 1, 2, 4, 8....)|")
        << refused;
    EXPECT_EQ(g_TextureGlobalScale, 1);
  }
  for (const int32_t accepted : {1, 2, 4}) {
    Call("texture_global_scale", {Number(accepted)});
    EXPECT_EQ(g_TextureGlobalScale, accepted);
  }
  EXPECT_EQ(errors.Take(), "");
}

TEST_F(SurfaceBuiltinsTest, ASurfaceTextureIsAPlainIndexAndUnknownHandlesAreRefused) {
  const double id = Call("surface_create", {Number(4), Number(4)});
  // CallValue is used because the kind of the result matters here: a texture is a pointer value,
  // not a real number.
  RValue texture = builtin_test::CallValue("surface_get_texture", {Number(id)});
  EXPECT_EQ(RValue_Kind(&texture), uint32_t(KIND_PTR));
  EXPECT_EQ(texture.i64, Surface_GetTexture(int32_t(id)));
  EXPECT_EQ(builtin_test::Call("texture_get_width", {texture}), 1) << "a plain texture is its page";
  // A number above every texture that no entry was registered under reads nothing.
  RValue forged{};
  RValue_FromPointer(&forged, nullptr);
  // The pointer kind is kept and only its number is replaced, so the value passes as a texture
  // handle that nobody registered.
  forged.i64 = 0x40000000 + 12345;
  // An unknown handle gets the answers of a plain texture: size 1 and the whole page as its area.
  EXPECT_EQ(builtin_test::Call("texture_get_height", {forged}), 1);
  RValue uvs = builtin_test::CallValue("texture_get_uvs", {forged});
  ASSERT_EQ(RValue_Kind(&uvs), uint32_t(KIND_ARRAY));
  const double whole[8] = {0, 0, 1, 1, 0, 0, 1, 1};
  for (int32_t i = 0; i < 8; ++i) EXPECT_EQ(uvs.arr->ElementAt(i)->real, whole[i]) << i;
  // The returned array is owned by the test and has to be released, unlike the plain numbers.
  RValue_FreeIfRef(&uvs);
  // Preloading an unknown handle does nothing and reports nothing, as the empty log shows.
  Call("texture_preload", {forged});
  EXPECT_EQ(errors.Take(), "");
}

}  // namespace
