// Making and captioning buttons: the rounded place, the default box and colour, the sliders, the
// back button's page, the character box and the town quest button's blanks.
#include "tests/game/menus/MenuTestSupport.h"

namespace menus_test {
namespace {

class ButtonCreation : public MenuRun {
 protected:
  void SetUp() override {
    MenuRun::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    EnterMenu();
  }
  Value Make(double x, double y, int32_t type) { return Call("create_btn", {x, y, type}); }
  static double Object(const Value& b) { return Field(b, "object_index").Real(); }
  static bool Has(const Value& b, const char* name) {
    return game_test::CallBuiltin("variable_instance_exists", {b, name}).Truth();
  }
};

TEST_F(ButtonCreation, APlainButtonIsRoundedCaptionedAndFittedToItsCaption) {
  const Value b = Make(100.4, 50.6, 102);
  EXPECT_EQ(Object(b), kObjBtn);
  EXPECT_EQ(Field(b, "x").Real(), 100);
  EXPECT_EQ(Field(b, "y").Real(), 51);
  EXPECT_EQ(Field(b, "type").Real(), 102);
  EXPECT_STREQ(Field(b, "text").Text(), Call("gtxt", {102}).Text());
  EXPECT_EQ(Field(b, "text_xoffset").Real(), 6);
  const double width = Field(b, "width").Real();
  EXPECT_GT(width, 0);
  EXPECT_DOUBLE_EQ(Field(b, "image_xscale").Real(), (width + 12) / 16);
  EXPECT_FLOAT_EQ(Field(b, "image_yscale").Real(), 1.2f);
  EXPECT_EQ(Field(b, "color").Real(), game_test::CallBuiltin("make_colour_rgb", {87, 87, 120}).Real());
  EXPECT_FALSE(Has(b, "menu_back"));
  EXPECT_EQ(Field(b, "menu").Real(), -1) << "a button of no page";

  // Its own caption again: the box stays, the height is 1.2 units again.
  SetField(b, "image_yscale", 3);
  As(b, "change_btn_text", {Field(b, "text")});
  EXPECT_EQ(Field(b, "width").Real(), width);
  EXPECT_DOUBLE_EQ(Field(b, "image_xscale").Real(), (width + 12) / 16);
  EXPECT_FLOAT_EQ(Field(b, "image_yscale").Real(), 1.2f);

  const Value tinted = Call("create_btn", {0, 0, 102, 0x123456});
  EXPECT_EQ(Field(tinted, "color").Real(), 0x123456);
}

TEST_F(ButtonCreation, VolumeButtonsAreSlidersLowerWithTheVolumeAndOutOfViewInTown) {
  run->SetGlobal("g_music_volume", 0.25);
  run->SetGlobal("g_sfx_volume", 0.75);
  const struct {
    int32_t type;
    double value;
  } cases[] = {{110, 0.25}, {111, 0.75}};
  for (const auto& c : cases) {
    const Value b = Make(40, 50, c.type);
    EXPECT_EQ(Object(b), kObjMenuSlider) << c.type;
    EXPECT_EQ(Field(b, "x").Real(), 40) << c.type;
    EXPECT_EQ(Field(b, "y").Real(), 56) << c.type;
    EXPECT_EQ(Field(b, "value").Real(), c.value) << c.type;
  }
  run->EnterRoom(kRoomTown);
  const Value inTown = Make(40, 50, 110);
  EXPECT_EQ(Field(inTown, "x").Real(), -1000);
  EXPECT_EQ(Field(inTown, "y").Real(), 56);
  EXPECT_EQ(Object(Make(40, 50, 112)), kObjBtn) << "only the volumes slide";
}

TEST_F(ButtonCreation, ABackButtonReturnsToThePageLeftOrToTheTopFromTheNewGamePage) {
  const struct {
    int32_t current, previous, back;
  } cases[] = {{204, 203, 203}, {202, 201, 201}, {208, 202, 201}};
  for (const auto& c : cases) {
    run->SetGlobal("g_menu_current", c.current);
    run->SetGlobal("g_menu_previous", c.previous);
    EXPECT_EQ(Field(Make(0, 0, kTypeBack), "menu_back").Real(), c.back) << c.current;
  }
}

TEST_F(ButtonCreation, ACharacterButtonTakesThePortraitsBox) {
  const double w = game_test::CallBuiltin("sprite_get_width", {563}).Real();
  const double h = game_test::CallBuiltin("sprite_get_height", {563}).Real();
  const Value b = Make(0, 0, kTypeCharacter);
  EXPECT_EQ(Field(b, "text_xoffset").Real(), 0);
  EXPECT_EQ(Field(b, "width").Real(), w + 9);
  EXPECT_EQ(Field(b, "height").Real(), h + 8);
  EXPECT_DOUBLE_EQ(Field(b, "image_xscale").Real(), (w + 9) / 16);
  EXPECT_DOUBLE_EQ(Field(b, "image_yscale").Real(), (h + 8) / 16);
}

TEST_F(ButtonCreation, AListRowsHoverFrameKeepsRoomForTheRowsIconExceptInTheWindowWithoutOne) {
  const std::string caption = Call("gtxt", {131}).Text();
  const struct {
    int32_t window;
    std::string text;
  } cases[] = {{0, caption + "       "}, {3, caption}};
  for (const auto& c : cases) {
    run->SetGlobal("g_town_window", c.window);
    const Value b = Make(0, 0, 131);
    EXPECT_EQ(Field(b, "text").Text(), c.text) << c.window;
    Call("font_set", {5});
    const double width = game_test::CallBuiltin("string_width", {c.text.c_str()}).Real();
    EXPECT_EQ(Field(b, "width").Real(), width) << "the blanks count: " << c.window;
  }
}

}  // namespace
}  // namespace menus_test
