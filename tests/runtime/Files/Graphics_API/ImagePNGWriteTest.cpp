// PNG files written into the save area read back with the same pixels.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "runtime/Files/Graphics_API/ImagePNG.h"
#include "runtime/Files/Graphics_API/ImagePNGWrite.h"
#include "runtime/Files/IO/LoadSaveDirectories.h"
#include "runtime/Platform/MemoryManager.h"
#include "tests/support/FileBytes.h"

namespace {

namespace fs = std::filesystem;

// Points the save area at a temporary folder, so the writer's relative names can be checked on
// disk.
class ImagePNGWriteTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A folder of its own per run: ctest runs the cases of this file in parallel processes.
    root_ = fs::temp_directory_path() /
            ("kv_png_write_test_" + std::to_string(std::random_device{}()));
    fs::remove_all(root_);
    fs::create_directories(root_);
    LoadSave_OverrideSaveArea((root_.string() + "/").c_str());
  }
  void TearDown() override {
    // The override is lifted before the folder it names is deleted.
    LoadSave_OverrideSaveArea(nullptr);
    fs::remove_all(root_);
  }
  fs::path root_;
};

TEST_F(ImagePNGWriteTest, WrittenFileReadsBack) {
  std::vector<uint8_t> rgba(3 * 2 * 4);
  for (size_t i = 0; i < rgba.size(); ++i) rgba[i] = uint8_t(i * 11);
  // Nothing here creates the folder "shots", so the write has to make it. The name is relative to
  // the save area.
  ASSERT_EQ(1, write_png_file("shots/a.png", rgba.data(), 3, 2));
  const std::string fileRead = test_files::ReadFile(root_ / "shots" / "a.png");
  std::vector<uint8_t> file(fileRead.begin(), fileRead.end());
  ASSERT_FALSE(file.empty());
  int w = 0, h = 0;
  uint8_t* pixels = PNG_DecodeOwned(file.data(), uint32_t(file.size()), &w, &h, false);
  ASSERT_NE(nullptr, pixels);
  EXPECT_EQ(3, w);
  EXPECT_EQ(2, h);
  // PNG is lossless, so all 24 bytes must match, including those of pixels with low alpha.
  EXPECT_EQ(rgba, std::vector<uint8_t>(pixels, pixels + rgba.size()));
  KV_FREE(pixels);
}

// An empty name, missing pixels and a zero width each return 0. The last one has a usable name, so
// the folder is also checked for a leftover file.
TEST_F(ImagePNGWriteTest, RefusedNamesAndBadImagesWriteNothing) {
  const uint8_t pixel[4] = {1, 2, 3, 4};
  EXPECT_EQ(0, write_png_file("", pixel, 1, 1));
  EXPECT_EQ(0, write_png_file("b.png", nullptr, 1, 1));
  EXPECT_EQ(0, write_png_file("c.png", pixel, 0, 1));
  EXPECT_FALSE(fs::exists(root_ / "c.png"));
}

}  // namespace
