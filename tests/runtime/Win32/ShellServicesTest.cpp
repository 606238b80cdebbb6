// The shell services of the window module and the splash layout.
#include <gtest/gtest.h>

#include <string>

#include "host/HostEnv.h"
#include "runtime/Files/Shell/ShellServices.h"
#include "runtime/Files/Shell/WindowHooks.h"
#include "runtime/Win32/Splash.h"

namespace {

TEST(ShellServices, DepthIsClampedToTheLayerRange) {
  EXPECT_EQ(Depth_Clamp(20000), 16000);
  EXPECT_EQ(Depth_Clamp(-20000), -16000);
  EXPECT_EQ(Depth_Clamp(-5.5f), -5.5f);
  Depth_SetCurrent(99999);
  EXPECT_EQ(g_CurrentDepth, 16000);
}

TEST(ShellServices, SavePrefixWaitsForTheHeaderThenNamesTheSaveFolder) {
  g_WindowSettings = WindowSettings{};
  ResetSavePrePend();
  EXPECT_STREQ(GetSavePrePend(), "") << "before the header is read";
  const char* data = host::GetEnv("XDG_DATA_HOME");
  const char* home = host::GetEnv("HOME");
  if ((!data || *data != '/') && (!home || !*home))
    GTEST_SKIP() << "no data folder in this environment";
  g_WindowSettings.saveFolderName = "DiceGame";
  std::string prefix = GetSavePrePend();
  std::string base =
      (data && *data == '/') ? std::string(data) : std::string(home) + "/.local/share";
  EXPECT_EQ(prefix, base + "/DiceGame/");
  g_WindowSettings.saveFolderName = "Other";
  EXPECT_EQ(std::string(GetSavePrePend()), prefix) << "cached";
  ResetSavePrePend();
  g_WindowSettings = WindowSettings{};
}

// Asked before the data file is named (the current folder then), the folder still follows the
// data file once it is known; it stays for the run, and a new run (a restart with -game, a
// second run in the same process) brings its own.
TEST(ShellServices, BundleDirectoryIsTheDataFilesFolder) {
  ResetBundleDirectory();
  g_WindowSettings = WindowSettings{};
  EXPECT_STREQ(GetBundleDirectory(), "./") << "asked before the data file is named";
  g_WindowSettings.dataFileName = "/games/dice/data.kvd";
  EXPECT_STREQ(GetBundleDirectory(), "/games/dice/");
  g_WindowSettings.dataFileName = "/elsewhere/data.kvd";
  EXPECT_STREQ(GetBundleDirectory(), "/games/dice/") << "kept for the run";
  ResetBundleDirectory();
  EXPECT_STREQ(GetBundleDirectory(), "/elsewhere/");
  g_WindowSettings = WindowSettings{};
  ResetBundleDirectory();
}

TEST(ShellServices, LetterboxKeepsTheImageAspect) {
  struct Case {
    int w, h, iw, ih;
    float left, top;
  };
  const Case cases[] = {{800, 400, 400, 400, 0.25f, 0.0f},
                        {400, 800, 400, 400, 0.0f, 0.25f},
                        {640, 480, 320, 240, 0.0f, 0.0f}};
  for (const Case& c : cases) {
    SplashMargins m = Splash_Letterbox(c.w, c.h, c.iw, c.ih);
    EXPECT_FLOAT_EQ(m.left, c.left) << c.w << "x" << c.h;
    EXPECT_FLOAT_EQ(m.top, c.top) << c.w << "x" << c.h;
  }
  EXPECT_FALSE(Splash_IsWanted()) << "no read rules yet: no splash";
}

}  // namespace
