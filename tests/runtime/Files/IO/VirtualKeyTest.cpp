// Virtual keys: contacts in the frame's pointer table turned into key and button flags, the
// overlay's rectangles, and the saved-game block.
#include <gtest/gtest.h>

#include <vector>

#include "runtime/Files/Buffer/IBuffer.h"
#include "runtime/Files/Graphics/WindowViews.h"
#include "runtime/Files/Graphics_API/WinMetro/Graphics_Display.h"
#include "runtime/Files/IO/InputSeams.h"
#include "runtime/Files/IO/InputState.h"
#include "runtime/Files/IO/InputStep.h"
#include "runtime/Files/IO/VirtualKeyTable.h"
#include "runtime/Win32/Window.h"

namespace {

// With its top bit set, this is negative as an int32_t. The tests store it as a contact's state; 0
// is the state of an empty or used entry.
constexpr int32_t kContactDown = int32_t(0x80000003u);

class VirtualKeyTest : public ::testing::Test {
 protected:
  // The hooks go back to their defaults before IO_Init, and one IO_Update runs with no contact
  // set, so a test's first frame is never the first update after the init. The tests also count on
  // an empty key table here: DeletingAndClearingFreeSlots expects its first Add to return slot 0.
  void SetUp() override {
    g_GameWindow = GameWindowState{};
    g_Display = DisplayState{};
    g_VirtualKeyHooks = VirtualKeyHooks{};
    IO_Init();
    IO_Update();
  }
  void TearDown() override {
    IO_End();
    g_VirtualKeyHooks = VirtualKeyHooks{};
  }

  // Writes a key straight into the lowest free slot and returns the slot's index. The right and
  // bottom edges are derived, so left 10 and width 20 give right 30. The index is read from the
  // old record before the assignment replaces it. Only the in-use flag is set, so a test that
  // needs a visible key or a mouse button sets that afterwards.
  static int32_t Add(int32_t left, int32_t top, int32_t width, int32_t height, int32_t key) {
    VirtualKeyRecord* r = VirtualKey_FindFree();
    EXPECT_NE(r, nullptr);
    *r = VirtualKeyRecord{VIRTUAL_KEY_IN_USE, r->index, left, top, left + width, top + height,
                          width, height, {0, 0}, key, 0};
    return r->index;
  }

  // One frame with touch contacts at these points (pointer entries 1 and up).
  static void FrameWithContacts(const std::vector<std::pair<int32_t, int32_t>>& points) {
    // Every entry is emptied first, so a contact missing from the points counts as lifted, and an
    // empty list is a frame with no touch at all. Entry 0 is skipped because the left mouse button
    // uses it.
    for (TouchPointer& p : g_GameWindow.touch) p = TouchPointer{};
    for (size_t i = 0; i < points.size(); ++i)
      g_GameWindow.touch[i + 1] = TouchPointer{kContactDown, points[i].first, points[i].second,
                                               int32_t(i + 1)};
    // The copy must come before the update: IO_Update works on the copied pointers and uses up
    // each contact, so every frame needs a fresh copy.
    IO_CopyTouchPointers();
    IO_Update();
  }
};

// The key covers 10 up to, but not including, 30 on both axes. (15, 15) presses it, (29, 29) is
// still inside and holds it although the finger moved, and (30, 15) lies on the right edge, which
// ends the touch. The released flag then lasts a single frame.
TEST_F(VirtualKeyTest, ATouchPressesThenHoldsThenReleases) {
  Add(10, 10, 20, 20, 'J');
  FrameWithContacts({{15, 15}});
  EXPECT_EQ(IO_KeyPressed('J'), 1);
  EXPECT_EQ(IO_KeyDown('J'), 0) << "the first frame of a touch presses without holding";
  FrameWithContacts({{29, 29}});
  EXPECT_EQ(IO_KeyPressed('J'), 0);
  EXPECT_EQ(IO_KeyDown('J'), 1);
  FrameWithContacts({{30, 15}});  // right and bottom edges are outside
  EXPECT_EQ(IO_KeyDown('J'), 0);
  EXPECT_EQ(IO_KeyReleased('J'), 1);
  FrameWithContacts({});
  EXPECT_EQ(IO_KeyReleased('J'), 0);
}

TEST_F(VirtualKeyTest, TheLeftMouseButtonIsAContactToo) {
  Add(0, 0, 50, 50, 'M');
  g_GameWindow.mouseX = g_GameWindow.mouseY = 20;
  // Filled by hand, since FrameWithContacts starts at entry 1.
  g_GameWindow.touch[0] = TouchPointer{kContactDown, 20, 20, 0};
  IO_CopyTouchPointers();
  IO_Update();
  EXPECT_EQ(IO_KeyPressed('M'), 1);
  EXPECT_EQ(g_InputFramePointers[0].state, 0) << "each contact is used once per copy";
}

// The second frame shows that the extra contact neither repeats the press nor breaks the hold.
TEST_F(VirtualKeyTest, TwoContactsOnOneKeyAreOneHit) {
  Add(0, 0, 100, 100, 'T');
  FrameWithContacts({{10, 10}, {90, 90}});
  EXPECT_EQ(IO_KeyPressed('T'), 1);
  FrameWithContacts({{10, 10}, {90, 90}});
  EXPECT_EQ(IO_KeyPressed('T'), 0);
  EXPECT_EQ(IO_KeyDown('T'), 1);
}

TEST_F(VirtualKeyTest, OnlyTheFirstThirtyTwoSlotsCanBeHit) {
  // These 32 keys fill slots 0 to 31 far from the contact at (5, 5), so the next key lands in slot
  // 32 and only its slot number can keep it from being hit.
  for (int32_t i = 0; i < 32; ++i) Add(1000 + i, 0, 1, 1, 'A');
  EXPECT_EQ(Add(0, 0, 100, 100, 'G'), 32);
  FrameWithContacts({{5, 5}});
  // A reachable key would be held, not pressed, by this second frame, so the key-down check below
  // is the telling one.
  FrameWithContacts({{5, 5}});
  EXPECT_EQ(IO_KeyPressed('G'), 0);
  EXPECT_EQ(IO_KeyDown('G'), 0);
}

TEST_F(VirtualKeyTest, ButtonKeysDriveDeviceZeroAndBadTargetsDriveNothing) {
  int32_t button = Add(0, 0, 10, 10, 0);
  // Set after Add, which writes button 0. With key 0 and button 2 the record drives a mouse button
  // instead of a key.
  g_VirtualKeys.records[button].button = 2;
  Add(20, 0, 10, 10, 0);     // button 0, as the built-in leaves it
  Add(40, 0, 10, 10, 4000);  // no such key
  // One contact on each of the three keys; the loop below checks that the two bad targets did not
  // spill into another button.
  FrameWithContacts({{5, 5}, {25, 5}, {45, 5}});
  EXPECT_EQ(IO_MouseButtonPressed(2, 0), 1);
  for (int32_t b = 1; b <= IO_BUTTON_COUNT; ++b) {
    if (b != 2) {
      EXPECT_EQ(IO_MouseButtonPressed(b, 0), 0) << b;
    }
  }
}

TEST_F(VirtualKeyTest, ContactsGoThroughTheGuiTransform) {
  // Elements 0 and 5 scale and element 12 shifts x: 100 * 0.5 - 10 = 40 and 90 * 0.5 = 45. The
  // untransformed point would miss the key, and x = 40 also shows that the left edge is inside.
  // The array is static so the pointer the hook returns stays valid.
  static const float kHalf[16] = {0.5f, 0, 0, 0, 0, 0.5f, 0, 0, 0, 0, 1, 0, -10, 0, 0, 1};
  g_VirtualKeyHooks.guiMatrix = [] { return kHalf; };
  Add(40, 40, 10, 10, 'U');
  FrameWithContacts({{100, 90}});  // GUI (40, 45)
  EXPECT_EQ(IO_KeyPressed('U'), 1);
}

TEST_F(VirtualKeyTest, DeletingAndClearingFreeSlots) {
  EXPECT_EQ(Add(0, 0, 1, 1, 'A'), 0);
  EXPECT_EQ(Add(0, 0, 1, 1, 'B'), 1);
  VirtualKey_Delete(0);
  // Indexes outside the table are ignored, on either side.
  VirtualKey_Delete(500);
  VirtualKey_Delete(-1);
  // The lowest free slot is found first. Finding it does not claim it: a slot is taken only once
  // its in-use flag is written, which is why the loop below can still fill the whole table from
  // slot 0.
  EXPECT_EQ(VirtualKey_FindFree()->index, 0);
  VirtualKey_ClearAll();
  EXPECT_EQ(g_VirtualKeys.records[1].flags, 0);
  for (int32_t i = 0; i < VIRTUAL_KEY_CAPACITY; ++i) Add(0, 0, 1, 1, 'C');
  EXPECT_EQ(VirtualKey_FindFree(), nullptr);
}

TEST_F(VirtualKeyTest, TheOverlayCoversTheKeysOnTheBackBuffer) {
  // Static, so that the hooks can reach them without a capture; they outlive the test, hence the
  // clear.
  static std::vector<VirtualKeyQuad> drawn;
  static int32_t guiWidth;
  drawn.clear();
  g_VirtualKeyHooks.drawWhiteQuads = [](const VirtualKeyQuad* quads, int32_t count) {
    drawn.assign(quads, quads + count);
  };
  g_Display.windowWidth = 640;
  g_Display.windowHeight = 480;
  int32_t shown = Add(10, 20, 30, 40, 'A');
  Add(0, 0, 5, 5, 'B');  // in use but not visible
  VirtualKey_Draw();
  EXPECT_TRUE(drawn.empty()) << "no visible key, nothing drawn";

  // Or-ed in, because the key must stay in use to be drawn.
  g_VirtualKeys.records[shown].flags |= VIRTUAL_KEY_VISIBLE;
  VirtualKey_Draw();
  ASSERT_EQ(drawn.size(), 1u);
  EXPECT_FLOAT_EQ(drawn[0].x1, 10);
  EXPECT_FLOAT_EQ(drawn[0].y1, 20);
  EXPECT_FLOAT_EQ(drawn[0].x2, 40);
  EXPECT_FLOAT_EQ(drawn[0].y2, 60);

  // The window is 640 wide, so x is scaled by 640 / 320 = 2 and the left edge 10 becomes 20. The
  // height of -1 leaves y unscaled, so the bottom stays at 20 + 40 = 60.
  guiWidth = 320;
  g_VirtualKeyHooks.guiSize = [](int32_t* w, int32_t* h) {
    *w = guiWidth;
    *h = -1;
  };
  VirtualKey_Draw();
  EXPECT_FLOAT_EQ(drawn[0].x1, 20) << "a GUI half as wide doubles the key";
  EXPECT_FLOAT_EQ(drawn[0].y2, 60);
}

TEST_F(VirtualKeyTest, TheSavedBlockRoundTrips) {
  Add(1, 2, 3, 4, 'R');
  g_VirtualKeys.records[0].flags |= VIRTUAL_KEY_VISIBLE;
  IBuffer buffer(64, buffer_grow, 1);
  VirtualKey_SaveState(&buffer);
  // Two 4-byte header words, then for each slot, free or not, two 16-bit and ten 32-bit values: 4
  // + 40 = 44 bytes.
  EXPECT_EQ(buffer.UsedSize(), 8 + VIRTUAL_KEY_CAPACITY * 44);
  VirtualKey_ClearAll();
  buffer.Seek(0, 0);
  ASSERT_TRUE(VirtualKey_LoadState(&buffer));
  const VirtualKeyRecord& r = g_VirtualKeys.records[0];
  EXPECT_EQ(r.flags, VIRTUAL_KEY_IN_USE | VIRTUAL_KEY_VISIBLE);
  EXPECT_EQ(r.right, 4);
  EXPECT_EQ(r.bottom, 6);
  EXPECT_EQ(r.key, 'R');
  EXPECT_EQ(g_VirtualKeys.count, VIRTUAL_KEY_CAPACITY);
}

TEST_F(VirtualKeyTest, ABadBlockFailsTheLoadAndChangesNothing) {
  struct Case {
    const char* what;
    int32_t magic, count, records;
  };
  const Case cases[] = {{"another magic", 851, 1, 1},
                        {"a count the table cannot hold", VIRTUAL_KEY_SAVE_MAGIC, 129, 129},
                        {"a negative count", VIRTUAL_KEY_SAVE_MAGIC, -1, 0},
                        {"a block that ends early", VIRTUAL_KEY_SAVE_MAGIC, 3, 2}};
  for (const Case& c : cases) {
    // Clearing first puts the 'K' key in slot 0 each time, the slot that the first record of a bad
    // block would overwrite with key 0.
    VirtualKey_ClearAll();
    Add(7, 7, 7, 7, 'K');
    IBuffer buffer(16, buffer_grow, 1);
    buffer.Write(buffer_s32, Buffer_EncodeInteger(buffer_s32, c.magic));
    buffer.Write(buffer_s32, Buffer_EncodeInteger(buffer_s32, c.count));
    for (int32_t i = 0; i < c.records; ++i) {
      buffer.Write(buffer_s16, Buffer_EncodeInteger(buffer_s16, 1));
      buffer.Write(buffer_s16, Buffer_EncodeInteger(buffer_s16, int16_t(i)));
      for (int32_t w = 0; w < 10; ++w) buffer.Write(buffer_s32, Buffer_EncodeInteger(buffer_s32, 0));
    }
    buffer.Seek(0, 0);
    // A fixed buffer of exactly the bytes written, so that reading a third record in the last case
    // runs out of data. Its header and first two records are well formed, so the load has to see
    // the whole block before it changes the table.
    IBuffer fixed;
    fixed.InitOverMemory(buffer.Data(), buffer.UsedSize(), buffer_fixed, 1, false);
    EXPECT_FALSE(VirtualKey_LoadState(&fixed)) << c.what;
    EXPECT_EQ(g_VirtualKeys.records[0].key, 'K') << c.what;
    EXPECT_EQ(g_VirtualKeys.count, VIRTUAL_KEY_CAPACITY) << c.what;
  }
}

}  // namespace
