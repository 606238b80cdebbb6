// The pointer box as a player sees it: the lesson's first battle hint (headline 3500) slid into
// place with its next button, in the frame as written and in a real window.
#include <filesystem>
#include <memory>
#include <set>

#include "tests/game/dialogue/DialogueTestSupport.h"
#include "tests/support/TestDisplay.h"
#include "tests/support/TestFolder.h"
#include "tests/support/TestPng.h"

namespace {

using namespace dialogue_test;

class PointerBoxFrame : public DialogueRun {
 protected:
  // Distinct colours in a rectangle of the 480 x 270 view (the picture may be a multiple of it).
  static size_t Colours(const std::vector<uint8_t>& rgba, int width, int height, int l, int t, int r, int b) {
    const int scale = std::max(1, width / 480);
    std::set<uint32_t> seen;
    for (int y = t * scale; y < b * scale && y < height; ++y) {
      for (int x = l * scale; x < r * scale && x < width; ++x) {
        const uint8_t* p = &rgba[(size_t(y) * width + x) * 4];
        seen.insert(uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2]);
      }
    }
    return seen.size();
  }
  void ShowTheFirstBattleHint() {
    const Value box = Open(1);
    run->Frames(1);
    AdvanceTo(box, 8);
    run->Frames(30);  // slid in, its button beside it
    ASSERT_EQ(Count(kObjDialogPointer), 1);
    const Value pointer = game_test::CallBuiltin("instance_find", {kObjDialogPointer, 0});
    const Value button = Field(pointer, "button");
    ASSERT_TRUE(Exists(button));
    EXPECT_NEAR(Field(button, "y").Real(), Field(button, "ystart").Real(), 1e-9) << "the button in place";

    const std::filesystem::path dir = test_folder::Fresh("kv_pointer_box");
    const std::filesystem::path png = dir / "first_battle_hint.png";
    ASSERT_TRUE(run->WriteFramePng(png.string()));
    int width = 0, height = 0;
    const std::vector<uint8_t> rgba = test_png::Read(png, &width, &height);
    ASSERT_FALSE(rgba.empty());
    const int x = Field(pointer, "x").Int(), y = Field(pointer, "y").Int();
    EXPECT_GT(Colours(rgba, width, height, x, y, x + 87, y + 40), 3u) << "the panel's frame, headline and text";
    const int bx = Field(button, "x").Int(), by = Field(button, "y").Int();
    EXPECT_GT(Colours(rgba, width, height, bx - 4, by - 4, bx + 40, by + 14), 2u) << "its next button";
    std::error_code ignored;
    if (!HasFailure()) std::filesystem::remove_all(dir, ignored);  // kept to look at after a failure
  }
};

TEST_F(PointerBoxFrame, TheFirstBattleHintShowsItsPanelAndButton) { ShowTheFirstBattleHint(); }

class PointerBoxWindow : public PointerBoxFrame {
 protected:
  void SetUp() override {
    display = std::make_unique<TestDisplay>();
    if (!display->Available()) GTEST_SKIP() << "no display";
    PointerBoxFrame::SetUp();
  }
  void TearDown() override {
    PointerBoxFrame::TearDown();
    run.reset();
    display.reset();
  }
  std::unique_ptr<TestDisplay> display;
};

TEST_F(PointerBoxWindow, TheFirstBattleHintShowsItsPanelAndButtonInAWindowOnADisplay) { ShowTheFirstBattleHint(); }

}  // namespace
