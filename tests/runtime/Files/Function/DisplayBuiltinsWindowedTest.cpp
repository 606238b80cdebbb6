// The display built-ins in a real window on a display (an X server such as Xvfb): the display
// size, its one output, the desktop cursor and the saved screen against the shown pixels.
// Skipped without a display (KV_TEST_DISPLAY or DISPLAY).
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "host/gpu/GpuSwapChain.h"
#include "host/window/HostWindow.h"
#include "runtime/Files/Code/CodeFunction.h"
#include "runtime/Files/Function/FunctionGraphics.h"
#include "runtime/Files/Graphics/WindowBuiltins.h"
#include "runtime/Files/Graphics_API/ImagePNG.h"
#include "runtime/Files/Graphics_API/WinMetro/FrameTiming.h"
#include "runtime/Files/Graphics_API/WinMetro/Graphics_Display.h"
#include "runtime/Files/Graphics_API/WinMetro/Graphics_Functions.h"
#include "runtime/Files/Graphics_API/WinMetro/TexturePage.h"
#include "runtime/Files/IO/LoadSaveDirectories.h"
#include "runtime/Files/Shell/WindowHooks.h"
#include "runtime/Platform/MemoryManager.h"
#include "runtime/Win32/Window.h"
#include "support/BuiltinTestCall.h"
#include "tests/support/FileBytes.h"
#include "tests/support/TestDisplay.h"

namespace {

namespace fs = std::filesystem;
using builtin_test::Call;
using builtin_test::CallValue;
using builtin_test::Number;
using builtin_test::Text;

// One long case, because the window, device and swap chain are set up once and the checks build on
// them. Cleanup sits at the end of the body, so a failed ASSERT leaves it undone.
TEST(DisplayBuiltinsWindowed, SizeOutputsCursorAndScreenSaveOnADisplay) {
  TestDisplay display;
  // A non-null result is the reason for skipping; nothing else has been set up by then.
  if (const char* skip = StartTestVideo(display)) GTEST_SKIP() << skip;
  const fs::path root =
      fs::temp_directory_path() / ("kv_display_windowed_" + std::to_string(std::random_device{}()));
  fs::create_directories(root);
  LoadSave_OverrideSaveArea((root.string() + "/").c_str());
  const int w = 64, h = 48;
  // Window and display state are globals, so they are reset before use. The window comes before
  // the device, whose initialisation takes its handle.
  g_WindowSettings = WindowSettings{};
  g_WindowSettings.windowWidth = w;
  g_WindowSettings.windowHeight = h;
  g_GameWindow = GameWindowState{};
  Window_Create(w, h);
  ASSERT_NE(g_GameWindow.handle, nullptr);
  g_Display = DisplayState{};
  std::memset(g_TargetLevels, 0, sizeof g_TargetLevels);
  g_CurrentTargetLevel = 0;
  // Selects sleep timing for the run; the last line of the case puts it back to 0.
  g_SleepTimingForced = 1;
  ASSERT_TRUE(GR_D3D_Init(g_GameWindow.handle, w, h, 0));
  Function_FreeAll();
  Graphics_RegisterBuiltins();

  // The size is that of the test display, 1280 by 720, not of the 64 by 48 window.
  EXPECT_EQ(Call("display_get_width"), 1280);
  EXPECT_EQ(Call("display_get_height"), 720);
  RValue rects = CallValue("window_get_visible_rects", {Number(0), Number(0), Number(10), Number(10)});
  ASSERT_EQ(RValue_Kind(&rects), KIND_ARRAY);
  // Eight numbers describe the single output. Index 6 holds 1280, the display's width, although
  // the rectangle asked for is just 10 by 10.
  EXPECT_EQ(rects.arr->Length(), 8);
  EXPECT_EQ(rects.arr->ElementAt(6)->real, 1280);
  RValue_FreeIfRef(&rects);

  g_GameWindow.hasFocus = true;  // the cursor moves only for the window with the focus
  // The point lies beyond the window's 64 by 48 size, which suits desktop coordinates.
  Call("display_mouse_set", {Number(300), Number(200)});
  EXPECT_EQ(Call("display_mouse_get_x"), 300);
  EXPECT_EQ(Call("display_mouse_get_y"), 200);

  ASSERT_TRUE(GR_D3D_StartFrame());
  GR_SetViewport(0, 0, w, h);
  GR_D3D_Clear(0xFF00FF00u, 1.0f, 0, 1);
  // The second clear uses a smaller viewport and an alpha of 0x80, so the picture is not uniform
  // and has alpha that the file must not keep.
  GR_SetViewport(0, 0, 20, 10);
  GR_D3D_Clear(0x80FF0000u, 1.0f, 0, 1);
  // The frame must be presented before the window's pixels are read back.
  ASSERT_TRUE(GR_D3D_Present(true));
  std::vector<uint32_t> shown(size_t(w) * h);
  // Reads the window through the host layer rather than the built-in, which gives the saved file
  // an independent reference.
  ASSERT_EQ(host::gpu::ReadWindowPixels(g_Display.swapChain, 0, 0, w, h, shown.data()), host::gpu::S_OK);
  for (uint32_t& p : shown) p |= 0xFF000000u;  // the file is opaque
  RValue name = Text("shown.png");
  CallValue("screen_save", {name});
  RValue_FreeIfRef(&name);
  const std::string fileRead = test_files::ReadFile(root / "shown.png");
  std::vector<uint8_t> file(fileRead.begin(), fileRead.end());
  int fw = 0, fh = 0;
  // An empty file gives null, so the ASSERT stops the case before the comparison.
  uint8_t* pixels = file.empty() ? nullptr : PNG_DecodeOwned(file.data(), uint32_t(file.size()), &fw, &fh, false);
  ASSERT_NE(pixels, nullptr);
  ASSERT_EQ(fw, w);
  ASSERT_EQ(fh, h);
  // Compares 64 * 48 * 4 = 12288 bytes; the size checks above ensure that the decoded block is
  // that long.
  EXPECT_EQ(std::memcmp(pixels, shown.data(), shown.size() * 4), 0);
  KV_FREE(pixels);

  Function_FreeAll();
  LoadSave_OverrideSaveArea(nullptr);
  fs::remove_all(root);
  // The device is released while its window still exists; the window is destroyed next, and the
  // video system is shut down after both.
  GR_D3D_Release();
  std::memset(g_TargetLevels, 0, sizeof g_TargetLevels);
  while (g_TexturePages) TexturePage_Free(g_TexturePages);
  Window_Destroy(g_GameWindow.handle);
  host::VideoQuit();
  g_SleepTimingForced = 0;
}

}  // namespace
