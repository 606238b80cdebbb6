// The prompts of the input actions: labels per device and platform, key caps, pad buttons and
// the mouse, drawn or as the text engine's markup.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "runtime/Files/Function/OsFacts.h"
#include "tests/game/ui/UiTextSupport.h"

namespace game_test {
namespace {

// Asks the prompt scripts for labels, markup and drawn icons, and compares them across keyboard,
// pad and mouse play. The fixture's Device() sets the state the scripts read, on the globals and
// on the pad controller, and the tests then change single switches such as the layout override.
// Text comes back as return values, while drawing is read from the records made since Mark(). The
// platform facts and the language are shared by the whole process, so what a test changes there
// has to be put back.
constexpr int32_t kObjGp = 89;

// Each test starts with a pad in use, no layout override and no Steam Deck; gp is the pad
// controller whose fields decide the device.
class Prompts : public UiTextRun {
 protected:
  void SetUp() override {
    UiTextRun::SetUp();
    if (run == nullptr) return;
    // An existing controller is used if the run has one, since a second would leave it open which
    // of the two the scripts read.
    gp = run->Instances(kObjGp).empty() ? Make(kObjGp) : run->Instances(kObjGp).front();
    Device(true, false);
    run->SetGlobal("gp_ab_override", false);
    run->SetGlobal("g_on_steamdeck", false);
  }
  void TearDown() override {
    // g_OsFacts is a global that outlives the run, so a platform type set by one test would reach
    // the next without this.
    g_OsFacts = OsFacts{};
    UiTextRun::TearDown();
  }
  // Gamepad mode on or off, and whether the keyboard drives it.
  void Device(bool gamepad, bool keyboard) {
    run->SetGlobal("g_gamepad_mode_enabled", gamepad);
    Set(gp, "keyboard_active_check", true);
    Set(gp, "keyboard_active", keyboard);
    Set(gp, "gp_icons_visible", true);
    Set(gp, "swap_ab", false);
  }
  std::string Label(double action) { return Text("get_cont_text", {action}); }
  std::string Name(int32_t sprite) { return CallBuiltin("sprite_get_name", {sprite}).Text(); }
  // Builds the markup expected for a pad button: the sprite by name with its frame, in white, and
  // the colour closed again.
  std::string Pad(int32_t sprite, int32_t frame) {
    return "[c_white][" + Name(sprite) + "," + std::to_string(frame) + "][/c]";
  }
  CInstance* gp = nullptr;
};

TEST_F(Prompts, LabelsFollowTheDeviceAndTheLayout) {
  const struct {
    double action;
    const char *keyboard, *pad, *nintendo;
  } kLabels[] = {
      {0, "(?)", "(?)", "(?)"},   {2, "<", "(?)", "(?)"},          {4, "Z", "A", "A"},    {4.0000001, "Z", "A", "A"},
      {6, "Z", "A", "B"},         {7, "X", "B", "A"},              {9, "V", "Y", "X"},    {10, "A", "LB", "L"},
      {12, "Bksp", "[VIEW]", "(-)"}, {13, "Enter", "[MENU]", "(+)"},
      {14, "Arrows", "Left stick", "Left stick"}, {15, "A", "Right stick", "Right stick"},
      {17, "W", "RT", "ZR"},      {18, "(?)", "(?)", "(?)"},
  };
  for (const auto& l : kLabels) {
    Device(true, true);
    EXPECT_EQ(Label(l.action), l.keyboard) << l.action;
    Device(false, false);
    EXPECT_EQ(Label(l.action), l.keyboard) << "mouse play names keys, " << l.action;
    Device(true, false);
    EXPECT_EQ(Label(l.action), l.pad) << l.action;
    run->SetGlobal("gp_ab_override", true);
    EXPECT_EQ(Label(l.action), l.nintendo) << l.action;
    Device(true, true);
    EXPECT_EQ(Label(l.action), l.keyboard) << "the keyboard ignores the override, " << l.action;
    run->SetGlobal("gp_ab_override", false);
    // A key cap shows six letters at most: every key's name of the game's texts fits it whole.
    Mark();
    Call("draw_cont_icon", {100, 50, l.action});
    ASSERT_FALSE(Drawn().empty()) << l.action;
    EXPECT_EQ(Drawn().back().text, l.keyboard) << "the cap of action " << l.action;
  }
  EXPECT_EQ(Text("get_cont_text", {"4"}), "(?)") << "a value that is no number";
  EXPECT_EQ(Text("get_cont_text", {}), "(?)");
}

TEST_F(Prompts, TheLinuxDesktopTakesTheDesktopPathAndTwoConsolesHaveNoLabels) {
  EXPECT_EQ(g_OsFacts.type, 6);
  EXPECT_EQ(Label(10), "LB");
  // Type 14 has no labels for pad or keyboard. Type 21 gives the L label and sprite 670 by itself,
  // without gp_ab_override.
  g_OsFacts.type = 14;
  EXPECT_EQ(Label(10), "(?)");
  Device(true, true);
  EXPECT_EQ(Label(4), "(?)");
  EXPECT_EQ(Text("get_cont_typeset", {4}), "[[(?)]");
  g_OsFacts.type = 21;
  Device(true, false);
  EXPECT_EQ(Label(10), "L");
  EXPECT_EQ(Text("get_cont_typeset", {10}), Pad(670, 4));
}

TEST_F(Prompts, MarkupNamesTheKeyCapOrThePadSpriteOfTheLayout) {
  Device(true, true);
  // A doubled bracket is the markup's way to write a plain one, so this text shows as [Z].
  EXPECT_EQ(Text("get_cont_typeset", {4}), "[[Z]");
  Device(true, false);
  EXPECT_EQ(Text("get_cont_typeset", {4, 1}), Pad(171, 0));
  EXPECT_EQ(Text("get_cont_typeset", {4, 1}), "[c_white][spr_gp_prompts_alt,0][/c]");
  EXPECT_EQ(Text("get_cont_typeset", {10}), Pad(978, 4));
  EXPECT_EQ(Text("get_cont_typeset", {17, 0}), Pad(978, 11));
  EXPECT_EQ(Text("get_cont_typeset", {1}), Pad(978, 0)) << "an action without a button shows frame 0";
  // swap_ab exchanges frames 0 and 1 for actions 4 and 5 only; action 6 keeps frame 0.
  Set(gp, "swap_ab", true);
  EXPECT_EQ(Text("get_cont_typeset", {4}), Pad(978, 1));
  EXPECT_EQ(Text("get_cont_typeset", {5}), Pad(978, 0));
  EXPECT_EQ(Text("get_cont_typeset", {6}), Pad(978, 0)) << "6 and 7 never swap";
  run->SetGlobal("gp_ab_override", true);
  EXPECT_EQ(Text("get_cont_typeset", {10, 1}), Pad(602, 4));
  // The override is still on here, so the sprites 17 and 402 show that the Steam Deck setting
  // comes before it.
  run->SetGlobal("g_on_steamdeck", true);
  EXPECT_EQ(Text("get_cont_typeset", {10}), Pad(17, 4));
  EXPECT_EQ(Text("get_cont_typeset", {10, 1}), Pad(402, 4));
  // The keyboard argument asks for key caps while a pad drives: its labels come from the pad.
  run->SetGlobal("g_on_steamdeck", false);
  run->SetGlobal("gp_ab_override", false);
  // The pad's label already has its brackets, so only the opening one is doubled and no second
  // pair is put round it.
  EXPECT_EQ(Text("draw_cont_icon", {0, 0, 12, 0, false, true, 0, true}), "[[VIEW]");
  EXPECT_EQ(Text("draw_cont_icon", {0, 0, 13, 0, false, true, 0, true}), "[[MENU]");
  // Mouse play has no markup; hidden prompts still give theirs.
  Set(gp, "swap_ab", false);
  // Hiding the prompts stops the drawing script but not the markup. Mouse play is what makes the
  // markup empty.
  Set(gp, "gp_icons_visible", false);
  EXPECT_EQ(Text("get_cont_typeset", {4}), Pad(978, 0));
  Device(false, false);
  EXPECT_EQ(Text("get_cont_typeset", {4}), "");
}

TEST_F(Prompts, NothingBeforeTheGameIsSetUpNorWhilePromptsAreHidden) {
  Set(gp, "gp_icons_visible", false);
  Mark();
  EXPECT_EQ(Text("draw_cont_icon", {10, 10, 4}), "");
  EXPECT_TRUE(Drawn().empty());
  // The icons are shown again first, so the empty results that follow come from game_init_done
  // alone.
  Set(gp, "gp_icons_visible", true);
  run->SetGlobal("game_init_done", false);
  EXPECT_EQ(Text("draw_cont_icon", {10, 10, 4}), "");
  EXPECT_EQ(Text("get_cont_text", {4}), "");
  EXPECT_TRUE(Drawn().empty());
  run->SetGlobal("game_init_done", true);
}

TEST_F(Prompts, PadAndMouseIconsAreDrawnWithTheColourAndTheCurrentAlpha) {
  CallBuiltin("draw_set_alpha", {0.5});
  Mark();
  EXPECT_TRUE(Call("draw_cont_icon", {20, 30, 10, 255}).IsUndefined());
  Device(false, false);
  Call("draw_cont_icon", {40, 50, 4});
  Call("draw_cont_icon", {40, 50, 5});
  CallBuiltin("draw_set_alpha", {1});
  auto drawn = Drawn();
  // The pad button is told to the text check as a panel of its own, where it is drawn.
  ASSERT_EQ(drawn.size(), 4u);
  EXPECT_STREQ(drawn[1].record.call, "pad button");
  EXPECT_EQ(drawn[1].record.left, 20 - 5);
  EXPECT_EQ(drawn[1].record.bottom, 30 + 6);
  // With the panel's record taken out, the entries are the pad icon and then the two mouse icons,
  // for actions 4 and 5.
  drawn.erase(drawn.begin() + 1);
  EXPECT_EQ(drawn[0].record.sprite, 978);
  EXPECT_EQ(drawn[0].record.frame, 4);
  EXPECT_EQ(drawn[0].record.x, 20);
  EXPECT_EQ(drawn[0].record.y, 30);
  EXPECT_EQ(drawn[0].record.colour, 255u);
  EXPECT_NEAR(drawn[0].record.alpha, 0.5, 0.01);
  EXPECT_EQ(drawn[1].record.sprite, 758);
  EXPECT_EQ(drawn[1].record.frame, 0);
  // No colour was given for the mouse icons, so they are drawn in white, 16777215.
  EXPECT_EQ(drawn[1].record.colour, 16777215u);
  EXPECT_EQ(drawn[2].record.frame, 1);
}

TEST_F(Prompts, AKeyCapFitsItsLabelAndLeavesTheDrawStateAsItWas) {
  Device(true, true);
  CallBuiltin("draw_set_font", {5});
  CallBuiltin("draw_set_halign", {1});
  CallBuiltin("draw_set_valign", {2});
  CallBuiltin("draw_set_colour", {12345});
  run->SetGlobal("g_language", 1);  // the cap keeps font 3 even in Japanese
  // The label is measured in font 3, the one the cap uses. Font 5 is then set again, so that the
  // check at the end can tell a restored font from one left behind.
  CallBuiltin("draw_set_font", {3});
  const double z = CallBuiltin("string_width", {"Z"}).Real();
  CallBuiltin("draw_set_font", {5});
  Mark();
  Call("draw_cont_icon", {100, 50, 4, 255, false, false, 0});
  auto drawn = Drawn();
  ASSERT_EQ(drawn.size(), 5u);
  // The cap's inside is the label plus 1 but at least 6 wide, and it grows to both sides. A label
  // of 7 gives w = 8 and x = 98 - floor(2 / 2) = 97.
  const double w = std::max(6.0, z + 1);
  const double x = 98 - std::floor((w - 6) / 2);
  EXPECT_EQ(drawn[0].record.sprite, 29);
  EXPECT_EQ(drawn[0].record.frame, 0);
  EXPECT_EQ(drawn[0].record.x, x - 3);
  EXPECT_EQ(drawn[0].record.y, 45);
  EXPECT_EQ(drawn[1].record.frame, 1);
  EXPECT_EQ(drawn[1].record.x, x - 1);
  // The middle frame is stretched to the inner width, so its scale times the sprite's own width
  // has to give w.
  EXPECT_FLOAT_EQ(drawn[1].record.xScale * CallBuiltin("sprite_get_width", {29}).Real(), w);
  EXPECT_EQ(drawn[2].record.frame, 2);
  EXPECT_EQ(drawn[2].record.x, x + w - 1);
  // The cap is told to the draw recorder as a panel round its label.
  EXPECT_TRUE(drawn[3].record.boxed && drawn[3].record.text == nullptr);
  EXPECT_EQ(drawn[3].record.left, x - 3);
  EXPECT_EQ(drawn[3].record.top, 45);
  EXPECT_EQ(drawn[3].record.right, x + w + 2);
  EXPECT_EQ(drawn[3].record.bottom, 56);
  EXPECT_EQ(drawn[4].text, "Z");
  EXPECT_EQ(drawn[4].record.x, x);
  EXPECT_EQ(drawn[4].record.y, 48);
  EXPECT_EQ(drawn[4].record.colour, 255u);
  EXPECT_EQ(drawn[4].record.font, 3);
  EXPECT_EQ(CallBuiltin("draw_get_font", {}).Real(), 5);
  EXPECT_EQ(CallBuiltin("draw_get_halign", {}).Real(), 1);
  EXPECT_EQ(CallBuiltin("draw_get_valign", {}).Real(), 2);
  EXPECT_EQ(CallBuiltin("draw_get_color", {}).Real(), 12345);
  run->SetGlobal("g_language", 0);
}

TEST_F(Prompts, WideCapsShiftByAlignmentAndLongLabelsAreCut) {
  Device(true, true);
  // The texts have to be written before gtxt_init reads them. Entry 5890 is the key name for
  // action 12 and 5891 the one for action 13.
  WriteSaveFile("LOC_EN.txt", "5890 = \"Backspace\"\n5891 = \"WWWW\"\n");
  run->SetGlobal("g_language", 0);
  Call("gtxt_init", {});
  CallBuiltin("draw_set_font", {3});
  const double wide = CallBuiltin("string_width", {"WWWW"}).Real();
  // With a narrow label the cap would stay at 6, every shift would be 0, and the alignments could
  // not be told apart.
  ASSERT_GE(wide, 9) << "a label wider than the narrowest cap";
  const double w = wide + 1;
  const struct {
    double align;
    double shift;
  } kAligns[] = {{0, std::floor((w - 6) / 2)}, {1, w - 6}, {-1, 0}, {2, 0}};
  // For a label 9 wide, w is 10: alignment 0 shifts by 2, alignment 1 by the full 4. Both -1 and 2
  // leave the cap where it is.
  for (const auto& a : kAligns) {
    Mark();
    Call("draw_cont_icon", {100, 50, 13, 255, false, false, a.align});
    const auto drawn = Drawn();
    ASSERT_EQ(drawn.size(), 5u);
    EXPECT_EQ(drawn[4].record.x, 98 - a.shift) << "align " << a.align;
    EXPECT_EQ(drawn[4].text, "WWWW");
  }
  Mark();
  Call("draw_cont_icon", {100, 50, 12});
  EXPECT_EQ(Drawn().back().text, "Backsp") << "six characters at most";
}

}  // namespace
}  // namespace game_test
