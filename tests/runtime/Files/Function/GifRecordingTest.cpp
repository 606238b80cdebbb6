// GIF recording from surfaces on an off-screen device, read back with giflib's decoder: the
// fixed palette, the background border, handles, the loop block, quantised palettes.
#include <gtest/gtest.h>
#include <gif_lib.h>

#include <cstring>
#include <string>

#include "runtime/Files/Buffer/Buffer_Manager.h"
#include "runtime/Files/Buffer/IBuffer.h"
#include "runtime/Files/Code/CodeFunction.h"
#include "runtime/Files/Function/FunctionGif.h"
#include "runtime/Files/Graphics/DrawShapes.h"
#include "runtime/Files/Graphics/Surface.h"
#include "runtime/Files/Graphics_API/DrawState.h"
#include "runtime/Files/Graphics_API/RenderStateTestFixture.h"
#include "runtime/Files/Graphics_API/WinMetro/TextureTable.h"
#include "runtime/Files/Graphics_API/WinMetro/VertexBuilder.h"
#include "tests/support/BuiltinTestCall.h"

namespace {

using builtin_test::Call;
using builtin_test::Number;

// A read position over bytes owned elsewhere, handed to giflib as its user data. The bytes must
// stay alive and unmoved until decoding ends, and at runs from 0 up to size.
struct Reader {
  const uint8_t* data;
  size_t size, at;
};

// Input callback for giflib. It copies no more than what is left, so a request for 10 bytes with 4
// remaining returns 4, and at the end it returns 0, which giflib takes as a failed read.
int ReadBytes(GifFileType* gif, GifByteType* out, int length) {
  auto* r = static_cast<Reader*>(gif->UserData);
  const size_t n = std::min(size_t(length), r->size - r->at);
  std::memcpy(out, r->data + r->at, n);
  r->at += n;
  return int(n);
}

class GifRecordingTest : public GpuStateTest {
 protected:
  void SetUp() override {
    // The base setup runs first and its teardown last, so the vertex builder, surfaces and
    // textures live entirely within the device's lifetime.
    GpuStateTest::SetUp();
    VertexBuilder_InstallHooks();
    VertexBuilder_InitDevice();
    // With blending off the drawn colours replace what is on the surface, which lets the tests
    // expect exact palette indices.
    g_RenderStateManager.SetRenderState(kRenderStateBlendEnable, 0);
    Function_FreeAll();
    Gif_RegisterBuiltins();
  }
  void TearDown() override {
    while (Surface_StackDepth() > 0) Surface_ResetTarget();
    // The loop above has popped every target, so a test that stopped early cannot leave a surface
    // bound while it is freed.
    Surface_FreeAll();
    Buffer_DeleteAll();
    Function_FreeAll();
    VertexBuilder_Shutdown();
    Texture_FreeAll();
    GpuStateTest::TearDown();
  }
  // A surface: red on the left half, white on the right, (128, 64, 200) in the bottom row.
  int32_t Surface(int w, int h) {
    const int32_t s = Surface_Create(w, h, -1);
    EXPECT_TRUE(Surface_SetTarget(0, s));
    Draw_Clear(0xFF0000FF);
    Draw_SetAlpha(1);
    Draw_SetColour(0xFFFFFF);
    Draw_Rectangle(float(w / 2), 0, float(w), float(h), false);
    // Red is the low byte: 0x80 is 128, 0x40 is 64 and 0xC8 is 200. This row is drawn last because
    // it has to cover both the red and the white half.
    Draw_SetColour(0xC84080);
    Draw_Rectangle(0, float(h - 1), float(w), float(h), false);
    EXPECT_TRUE(Surface_ResetTarget());
    return s;
  }
  // The saved GIF of a handle, decoded (the caller closes it).
  GifFileType* Decode(double handle, std::string* bytes) {
    const int32_t buffer = int32_t(Call("gif_save_buffer", {Number(handle)}));
    IBuffer* b = Buffer_Get(buffer);
    EXPECT_NE(b, nullptr);
    // EXPECT_NE records the failure but does not return, so the null pointer has to be stopped
    // here.
    if (b == nullptr) return nullptr;
    // The bytes are copied into the caller's string and the reader points into that copy, so the
    // caller must not change the string while the GIF is being read.
    bytes->assign(reinterpret_cast<const char*>(b->Data()), size_t(b->UsedSize()));
    reader = Reader{reinterpret_cast<const uint8_t*>(bytes->data()), bytes->size(), 0};
    int error = 0;
    GifFileType* gif = DGifOpen(&reader, ReadBytes, &error);
    EXPECT_NE(gif, nullptr);
    if (gif != nullptr) {
      EXPECT_EQ(DGifSlurp(gif), GIF_OK);
    }
    return gif;
  }
  // A member and not a local of Decode, because the returned GIF keeps its address as user data.
  Reader reader{};
};

TEST_F(GifRecordingTest, FixedPaletteFramesBorderAndHandles) {
  // The expected indices fit three bits of red, three of green and two of blue. For (128, 64, 200)
  // that is 4 * 32 + 2 * 4 + 3 = 139, and full red is 7 * 32 = 224.
  EXPECT_EQ(Gif_FixedPaletteIndex(255, 0, 0), 224);
  EXPECT_EQ(Gif_FixedPaletteIndex(255, 255, 255), 255);
  EXPECT_EQ(Gif_FixedPaletteIndex(0, 0, 0), 0);
  EXPECT_EQ(Gif_FixedPaletteIndex(128, 64, 200), 139);
  const int32_t s = Surface(20, 10);
  EXPECT_EQ(Call("gif_open", {Number(20), Number(10), Number(0x0000FF)}), 0);
  EXPECT_EQ(Call("gif_open", {Number(4), Number(4)}), 1);
  EXPECT_EQ(Call("gif_add_surface", {Number(0), Number(s), Number(5), Number(0), Number(0), Number(0)}), 0);
  EXPECT_EQ(Call("gif_add_surface", {Number(0), Number(s), Number(7), Number(-10), Number(-10), Number(0)}), 0);
  // The refused frame must not be added, which is why the image count below is still 2.
  EXPECT_EQ(Call("gif_add_surface", {Number(0), Number(99), Number(5)}), -1) << "no such surface";
  std::string bytes;
  GifFileType* gif = Decode(0, &bytes);
  ASSERT_NE(gif, nullptr);
  EXPECT_EQ(bytes.substr(0, 6), "GIF89a");
  EXPECT_EQ(gif->SBackGroundColor, 224);
  ASSERT_EQ(gif->ImageCount, 2);
  const GifByteType* first = gif->SavedImages[0].RasterBits;
  EXPECT_EQ(first[0], 224) << "red";
  EXPECT_EQ(first[15], 255) << "white";
  EXPECT_EQ(first[9 * 20 + 2], 139) << "(128, 64, 200)";
  const GifByteType* shifted = gif->SavedImages[1].RasterBits;
  // Without the shift, pixel (9, 9) would lie in the bottom row and read 139. Moving a 10-row
  // surface by 10 rows leaves only border.
  EXPECT_EQ(shifted[9 * 20 + 9], 224) << "the border is the background index";
  EXPECT_EQ(shifted[0], 224);
  // Loop block and delay on every frame.
  GraphicsControlBlock control{};
  ASSERT_EQ(DGifSavedExtensionToGCB(gif, 1, &control), GIF_OK);
  EXPECT_EQ(control.DelayTime, 7);
  const SavedImage& frame = gif->SavedImages[0];
  ASSERT_GE(frame.ExtensionBlockCount, 2);
  EXPECT_EQ(frame.ExtensionBlocks[0].Function, APPLICATION_EXT_FUNC_CODE);
  // Extension bytes are a counted array with no promised terminator, so the length 11 is given
  // explicitly.
  EXPECT_EQ(std::string(reinterpret_cast<char*>(frame.ExtensionBlocks[0].Bytes), 11), "NETSCAPE2.0");
  EXPECT_EQ(frame.ExtensionBlocks[1].ByteCount, 3);
  EXPECT_EQ(frame.ExtensionBlocks[1].Bytes[0], 1);
  DGifCloseFile(gif, nullptr);
  // The freed slot is taken again.
  EXPECT_EQ(Call("gif_open", {Number(4), Number(4)}), 0);
  EXPECT_EQ(Call("gif_save_buffer", {Number(7)}), -1);
  // Saving frees the slot, even for a GIF without frames. Both must be freed here because the next
  // test expects its first gif_open to answer 0.
  EXPECT_GE(Call("gif_save_buffer", {Number(0)}), 0);
  EXPECT_GE(Call("gif_save_buffer", {Number(1)}), 0);
}

TEST_F(GifRecordingTest, QuantisedFramesKeepBlackAndWhite) {
  builtin_test::ErrorLog errors;
  const int32_t tiny = Surface(20, 20);
  EXPECT_EQ(Call("gif_open", {Number(20), Number(20)}), 0);
  // 400 pixels are too few for the quantiser. The error is reported, yet the call still answers 0,
  // so the return value alone does not show the failure.
  EXPECT_EQ(Call("gif_add_surface", {Number(0), Number(tiny), Number(5)}), 0);
  EXPECT_EQ(errors.Take(), "Gif too small|");
  const int32_t s = Surface(30, 20);  // 600 pixels: fewer than the schedule's 3,000
  EXPECT_EQ(Call("gif_open", {Number(30), Number(20)}), 1);
  EXPECT_EQ(Call("gif_add_surface", {Number(1), Number(s), Number(5)}), 0);
  std::string bytes;
  GifFileType* gif = Decode(1, &bytes);
  ASSERT_NE(gif, nullptr);
  ASSERT_EQ(gif->ImageCount, 1);
  // A quantised frame carries its own palette, so the colours are looked up in the image's map and
  // not in a global one.
  const ColorMapObject* palette = gif->SavedImages[0].ImageDesc.ColorMap;
  ASSERT_NE(palette, nullptr);
  bool black = false, white = false;
  for (int i = 0; i < palette->ColorCount; ++i) {
    const GifColorType c = palette->Colors[i];
    black |= c.Red == 0 && c.Green == 0 && c.Blue == 0;
    white |= c.Red == 255 && c.Green == 255 && c.Blue == 255;
  }
  EXPECT_TRUE(black);
  EXPECT_TRUE(white);
  const GifByteType* raster = gif->SavedImages[0].RasterBits;
  // The frame is 30 wide, so pixel 0 is in the red half and pixel 25 in the white half. Red may
  // shift slightly in quantising and gets a range, while white must be exact: 3 * 255 = 765.
  const GifColorType left = palette->Colors[raster[0]], right = palette->Colors[raster[25]];
  EXPECT_GT(left.Red, 200);
  EXPECT_LT(left.Blue, 60);
  EXPECT_EQ(right.Red + right.Green + right.Blue, 765) << "white stays white";
  DGifCloseFile(gif, nullptr);
  EXPECT_GE(Call("gif_save_buffer", {Number(0)}), 0);
}

}  // namespace
