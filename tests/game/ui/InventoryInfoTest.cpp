// The hovered item's info panel: where it stands by container, hover and screen, its texts with
// the use prompt and the shop's price; and the keyword colouring of item texts.
#include <gtest/gtest.h>

#include "tests/game/ui/PanelTestSupport.h"

namespace game_test {
namespace {

// Answers 12 whatever item is asked about, which is where the "$12" in the expected bodies comes
// from.
RValue* Price(KVObjectBase*, KVObjectBase*, RValue* result, int32_t, RValue**) {
  return ksl::Return(result, ksl::Value(12));
}

class InventoryInfo : public PanelRun {
 protected:
  void SetUp() override {
    PanelRun::SetUp();
    if (run == nullptr) return;
    // With draw_tooltip logged and not drawn, the tests read the arguments a panel would get: x,
    // y, title, body and type.
    run->LogInsteadOf<"draw_tooltip">();
    run->OverrideScript("ksl_Script_get_shop_price", Price);
    run->Frames(1);
    run->SetGlobal("g_town_window", -1);
    run->SetGlobal("g_gamepad_mode_enabled", false);
    run->SetGlobal("g_e_inv", ArrayOf({ItemRecord(5, "Iron attack axe", "Cuts."), ItemRecord(1, "Apple", "Tasty.")}));
    // The shop test walks these slots by index: a plain description, a single blank, an empty one,
    // and item 8.
    run->SetGlobal("g_inv_0", ArrayOf({ItemRecord(5, "Axe", "Cuts."), ItemRecord(9, "Rope", " "),
                                       ItemRecord(9, "Rope", ""), ItemRecord(8, "Key", "Opens.")}));
  }
  // Expects exactly one panel since the mark. Without one it still hands back five values, so a
  // test that reads p[4] fails on its comparison and not on the index.
  std::vector<ksl::Value> Info() {
    Mark();
    CallScript(ScriptNamed("draw_inventory_info"), {});
    const auto panels = Panels();
    EXPECT_EQ(panels.size(), 1u);
    return panels.empty() ? std::vector<ksl::Value>(5) : panels[0];
  }
  // An undefined result becomes the word "undefined", so the empty text can sit in the same table
  // as the others.
  std::string Tags(const char* text) {
    const ksl::Value v = CallScript(ScriptNamed("insert_text_tags"), {text});
    return v.IsUndefined() ? "undefined" : v.Text();
  }
};

// Both slots stand at 100, 100. The offer's panel starts 37 below that, at 137, and the bag's 55
// above it, at 45.
TEST_F(InventoryInfo, ThePanelHangsBelowAnOfferAndStandsAboveABag) {
  CInstance* offer = Slot(1, 0, 100, 100);
  auto p = Info();
  EXPECT_EQ(p[0].Real(), 111);
  EXPECT_EQ(p[1].Real(), 137);
  EXPECT_STREQ(p[2].Text(), "Iron [c_red]attack[/c] axe") << "the name's keywords coloured";
  EXPECT_STREQ(p[3].Text(), "Cuts.");
  EXPECT_EQ(p[4].Real(), 1);
  Destroy(offer);
  CInstance* bag = Slot(2, 0, 100, 100);
  p = Info();
  EXPECT_EQ(p[1].Real(), 45);
  EXPECT_EQ(p[4].Real(), 2);
  Set(bag, "mouseover_time", 7);
  EXPECT_EQ(Info()[1].Real(), 42) << "the panel rises with the hover";
  Set(bag, "mouseover", false);
  // Info() expects one panel, so the empty case has to mark, call and look for itself.
  Mark();
  CallScript(ScriptNamed("draw_inventory_info"), {});
  EXPECT_TRUE(Panels().empty()) << "only a hovered slot shows its panel";
}

TEST_F(InventoryInfo, AUsableItemLeadsWithItsPrompt) {
  Slot(1, 1);
  EXPECT_STREQ(Info()[3].Text(), "T3118Tasty.");
}

TEST_F(InventoryInfo, TheShopAddsItsPriceToBagItems) {
  run->SetGlobal("g_town_window", 3);
  struct Case {
    double index;
    const char* body;
  };
  const Case cases[] = {
      {0, "Cuts. [c_yellow](T3009 $12)"},
      {1, "[c_yellow](T3009 $12)"},  // a description of one blank is the price alone
      {2, ""},                       // an empty description stays empty
      {3, "Opens."},                 // item 8 is never priced
  };
  for (const Case& c : cases) {
    CInstance* slot = Slot(2, c.index);
    EXPECT_STREQ(Info()[3].Text(), c.body) << c.index;
    // The slot goes before the next one is made, so that Info() again finds a single panel.
    Destroy(slot);
  }
  Slot(1, 0, 100, 100);
  const auto p = Info();
  // The same slot position gave 111, 137 and type 1 while g_town_window was -1.
  EXPECT_EQ(p[0].Real(), 126) << "an offer in the shop stands at the shop's panel";
  EXPECT_EQ(p[1].Real(), 178);
  EXPECT_EQ(p[4].Real(), 0);
}

TEST_F(InventoryInfo, AnOtherTownWindowHidesTheOffersPanel) {
  run->SetGlobal("g_town_window", 2);
  Slot(1, 0);
  Mark();
  CallScript(ScriptNamed("draw_inventory_info"), {});
  EXPECT_TRUE(Panels().empty());
}

// A keyword is coloured at its first match alone. For "rage" the match takes in the blank before
// it, so one that opens the text or ends "storage" stays plain.
TEST_F(InventoryInfo, KeywordsTakeTheirColourTagsOnce) {
  struct Case {
    const char* text;
    const char* tagged;
  };
  const Case cases[] = {
      {"attack speed", "[c_red]attack[/c] [c_blue]speed[/c]"},
      {"water and water", "[c_water]water[/c] and water"},
      {"rage and more rage", "rage and more[c_yellow] rage[/c]"},
      {"storage", "storage"},
      {"frost bite", "[c_frost]frost[/c] bite"},
      {"Plain", "Plain"},
      {"", "undefined"},
  };
  for (const Case& c : cases) EXPECT_EQ(Tags(c.text), c.tagged) << c.text;
}

}  // namespace
}  // namespace game_test
