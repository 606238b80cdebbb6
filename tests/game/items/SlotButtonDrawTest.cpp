// The slot buttons' painting through the draw recorder: the shop line's price, the hover frames by
// slot, the menu captions, the greed merchant's pips, the blacksmith's stats popup, and nothing at
// all while the battle interface is hidden.
#include <optional>

#include "tests/game/items/SlotButtonSupport.h"
#include "tests/game/harness/BattleInterface.h"

namespace items_test {
namespace {

using ksl::Value;
using namespace items;

constexpr int32_t kObjCompPopup = 98;
constexpr uint32_t kWhite = 0xFFFFFF;
// Colours here keep red in the low byte, then green, then blue, so this one is red 202, green 60,
// blue 38.
constexpr uint32_t kTooDear = 202 + 60 * 256 + 38 * 65536;

// Each test puts the buttons in a state, runs a frame and then searches what that frame recorded.
// The helpers look at the newest frame only, so a changed variable or global shows up in them
// after another run->Frames call, not before.
class SlotButtonDraws : public SlotButtonRun {
 protected:
  std::vector<game_test::RecordedDraw> LastFrame() const { return run->DrawsOfFrame(run->FrameCount()); }
  // The sprite draws of the last frame at (x, y).
  std::vector<DrawRecord> SpritesAt(double x, double y) const {
    // Positions are compared exactly, after narrowing to float, so an expected coordinate has to
    // match the painted one to the last bit. Draws with a negative sprite index are left out; the
    // matches keep the order in which they were recorded.
    std::vector<DrawRecord> found;
    for (const auto& d : LastFrame()) {
      if (d.record.sprite >= 0 && d.record.x == float(x) && d.record.y == float(y)) found.push_back(d.record);
    }
    return found;
  }
  // The last frame's draw of the text.
  std::optional<game_test::RecordedDraw> TextDrawn(const char* text) const {
    // The whole string has to match, so "7" does not find "007". With several equal texts the
    // first one recorded is returned, as a copy that stays valid when later frames run.
    for (const auto& d : LastFrame()) {
      if (d.text == text) return d;
    }
    return std::nullopt;
  }
  // Within the fixture this name hides items::At, which is why the tests here write items::At in
  // full when they index an array.
  CInstance* At(const Value& button) const { return Instance_FindById(button.Int()); }
};

TEST_F(SlotButtonDraws, AShopPriceIsPaddedAndRedWhenTheGoldFallsShort) {
  run->EnterRoom(2);
  run->SetGlobal("g_town_window", 3);
  // The buy-back offers start at slot 1, so slot 0 is regular stock and shows its full price of 7.
  run->SetGlobal("g_buyback_index", Array({1, 0, 0, 0}));
  Offer(9, 7);
  run->SetGlobal("g_gold", 10);
  run->Frames(1);
  const auto price = TextDrawn("007");
  ASSERT_TRUE(price.has_value());
  EXPECT_EQ(price->record.colour, kWhite);
  const CInstance* row = At(SetButton(1, 0));
  EXPECT_FLOAT_EQ(price->record.x, row->x + 103 + 17);
  // The limit is tried from both sides: gold 10 and 7 can pay the price of 7 and keep it white,
  // gold 6 cannot.
  run->SetGlobal("g_gold", 7);
  run->Frames(1);
  ASSERT_TRUE(TextDrawn("007").has_value());
  EXPECT_EQ(TextDrawn("007")->record.colour, kWhite) << "a price equal to the gold";
  run->SetGlobal("g_gold", 6);
  run->Frames(1);
  ASSERT_TRUE(TextDrawn("007").has_value());
  EXPECT_EQ(TextDrawn("007")->record.colour, kTooDear);
}

TEST_F(SlotButtonDraws, EachSlotHasItsHoverFrame) {
  // Slot 0 of the bag is the gem slot, so the six items fill slots 1 to 6, and the case for slot 6
  // has an item to point at.
  FillBag({9, 9, 9, 9, 9, 9});
  Push({6, 54});
  struct Case {
    int32_t alignment, type;
    int32_t sprite;
    float xscale;
  };
  // An xscale of -1 means that the frame is painted mirrored.
  const Case cases[] = {{2, 0, 202, 1}, {2, 1, 780, -1}, {2, 3, 1073, 1}, {2, 6, 290, -1}, {6, 0, 384, 1}};
  for (const Case& c : cases) {
    const Value b = SetButton(c.alignment, c.type);
    Set(b, "mouseover_time", 0);  // the pointer has just come over it
    run->Frames(1);
    const CInstance* i = At(b);
    bool found = false;
    // Other sprites may land on the same point, so they are passed over. The found flag is what
    // makes the test fail when the frame is not painted at all, since the checks in the loop would
    // then never run.
    for (const DrawRecord& r : SpritesAt(i->x + 11, i->y - 8)) {
      if (r.sprite != c.sprite) continue;
      found = true;
      EXPECT_EQ(r.xScale, c.xscale) << c.sprite;
      // Bag slots other than the gem slot use the darker grey: slot 3 of container 2 expects
      // 0x666666, while the gem slot and slot 0 of container 6 expect 0x999999.
      EXPECT_EQ(r.colour, uint32_t(c.type != 0 && c.alignment == 2 ? 0x666666 : 0x999999)) << c.sprite;
    }
    EXPECT_TRUE(found) << "slot " << c.type << " of container " << c.alignment;
  }
}

TEST_F(SlotButtonDraws, ThePointerOverTheGemSlotLiftsItAndShowsTheCursor) {
  FillBag({});
  const Value b = SetButton(2, 0);
  const CInstance* i = At(b);
  run->Frames(1);
  run->MouseMove(int32_t(i->x) + 4, int32_t(i->y) + 4);
  // The pointer rests on the slot for several frames, which gives the lift time to rise and shows
  // that the hover sound belongs to the arrival and is not repeated on each frame.
  run->Frames(6);
  EXPECT_TRUE(Get(b, "mouseover").Truth());
  EXPECT_EQ(Sounds(68), 1) << "the hover sound, once";
  // Lifted by floor(4 / 2): the frame at lift - 1, the slot 3 pixels up, the cursor at lift.
  bool frame = false, cursor = false;
  for (const auto& d : LastFrame()) {
    if (d.record.sprite == 202 && d.record.frame == 1) frame = true;
    if (d.record.sprite == 832 && d.record.frame == 2 && d.record.y == i->y + 13) cursor = true;
  }
  EXPECT_TRUE(frame);
  EXPECT_TRUE(cursor);
  EXPECT_FALSE(SpritesAt(i->x, i->y - 3).empty()) << "the border, lifted";
}

TEST_F(SlotButtonDraws, NothingIsDrawnNorCountedWhileTheBattleInterfaceIsHidden) {
  FillBag({9});
  const Value b = SetButton(2, 1);
  // The shake's countdown runs with the painting: 10 is still 10 after the hidden frame and
  // becomes 9 after one visible frame.
  Set(b, "shake_time", 10);
  game_test::HideTheBattleInterfaceWithTheControllerStill(*run);
  run->Frames(1);
  EXPECT_EQ(Get(b, "shake_time").Real(), 10);
  EXPECT_TRUE(SpritesAt(At(b)->x, At(b)->y).empty());
  game_test::ShowTheBattleInterfaceWithTheControllerBack(*run);
  run->Frames(1);
  EXPECT_EQ(Get(b, "shake_time").Real(), 9);
}

TEST_F(SlotButtonDraws, AMissingEffectSpriteIsSkipped) {
  // An item of no gem row in the gem slot, pinging and breaking: it has no effect sprites.
  Push({2, 9});
  // The bag was not filled first, so the pushed item took slot 0, the gem slot.
  const Value b = SetButton(2, 0);
  Set(b, "gem_break_time", 0);
  Set(b, "gem_break_id", 9);
  run->Frames(3);
  EXPECT_TRUE(run->Running());
  EXPECT_TRUE(run->ScriptErrors().empty());
  // A gem of the data's rows breaks with its own animation.
  SetSlot(2, 0, kItemId, 3);
  Set(b, "gem_break_time", 6);
  Set(b, "gem_break_id", 3);
  run->Frames(1);
  const int32_t breaking = game_test::CallBuiltin("asset_get_index", {"spr_gem_break_3"}).Int();
  // asset_get_index answers -1 for an unknown name. Stopping here keeps the search below from
  // comparing draws with that -1.
  ASSERT_GE(breaking, 0);
  bool drawn = false;
  for (const auto& d : LastFrame()) drawn = drawn || (d.record.sprite == breaking && d.record.frame == 2);
  EXPECT_TRUE(drawn);
}

TEST_F(SlotButtonDraws, TheMenuCaptionNamesTheAction) {
  // The caption is read from the call log instead of the recorded draws; the text is the fifth
  // argument of the call.
  run->LogInsteadOf<"draw_text_outline">();
  FillBag({54});
  Push({6, 54});
  struct Case {
    int32_t alignment, type;
    bool left;
    int32_t room, window;
    const char* caption;
  };
  const Case cases[] = {{2, 1, true, 2, -1, "T5523"}, {6, 0, true, 2, -1, "T5522"}, {2, 1, false, 2, -1, "T5525"},
                        {2, 1, true, 2, 3, "T5524"}};
  for (const Case& c : cases) {
    run->EnterRoom(c.room);
    run->SetGlobal("g_town_window", c.window);
    run->SetGlobal("g_bottom_bar_visible", true);
    const Value b = SetButton(c.alignment, c.type);
    Set(b, c.left ? "pc_item_LMB_menu" : "pc_item_RMB_menu", true);
    // The log grows over all cases. Reading from its present end keeps a caption of an earlier
    // case from passing for this one.
    const size_t before = run->Calls().size();
    run->Frames(1);
    std::string said;
    for (size_t k = before; k < run->Calls().size(); ++k) {
      const game_test::LoggedCall& call = run->Calls()[k];
      if (call.name == "draw_text_outline" && call.args.size() == 5) said = call.args[4].Text();
    }
    EXPECT_EQ(said, c.caption);
    // Three of the cases use the same bag slot, so both menus are closed again and the next case
    // starts with its own menu alone.
    Set(b, "pc_item_LMB_menu", false);
    Set(b, "pc_item_RMB_menu", false);
  }
}

TEST_F(SlotButtonDraws, TheGreedMerchantsWaresShowTheirRarity) {
  run->EnterRoom(4);
  run->SetGlobal("g_character_name", game_test::CallBuiltin("array_create", {2, "greed"}));
  // Two offers are needed: the last offered slot gets no pips whatever its rarity, so a single
  // offer would show none.
  Offer(9, 3);
  Offer(9, 3);
  SetSlot(1, 0, kItemRarity, 3);
  SetSlot(1, 1, kItemRarity, 3);
  run->Frames(1);
  int32_t first = 0, last = 0;
  const CInstance* a = At(SetButton(1, 0));
  const CInstance* z = At(SetButton(1, 1));
  for (const auto& d : LastFrame()) {
    if (d.record.sprite != 254) continue;
    // The pips stand in two columns, 5 and 13 pixels from the button's left; two rows of them make
    // the four expected. Only x is checked, not the height of the rows.
    if (d.record.x == a->x + 5 || d.record.x == a->x + 13) ++first;
    if (d.record.x == z->x + 5 || d.record.x == z->x + 13) ++last;
  }
  EXPECT_EQ(first, 4) << "rarity 3: four pips in two rows";
  EXPECT_EQ(last, 0) << "the last offered slot gets none";
}

TEST_F(SlotButtonDraws, TheBlacksmithsPopupShowsTheStatsAndItsBadges) {
  run->EnterRoom(2);
  run->Frames(1);
  ASSERT_EQ(run->Instances(kObjCompPopup).size(), 1u) << "the town holds the popup";
  // The popup takes its rows from the dice row's globals. They are set by hand because the weapon
  // preview, which sets the start position, is not run here.
  run->SetGlobal("g_die_row_xstart", 28);
  run->SetGlobal("g_die_row_ystart", 100);
  run->SetGlobal("g_die_row_ystep", 23);
  run->SetGlobal("g_stat_names", game_test::CallBuiltin("array_create", {5, "stat"}));
  run->SetGlobal("g_c_custom", game_test::CallBuiltin("array_create", {5, 255}));
  game_test::CallBuiltin("array_set", {items::At(run->Global("g_base_value"), 1), 0, -2});
  game_test::CallBuiltin("array_set", {items::At(run->Global("g_base_value"), 2), 0, 3});
  // This raises stat 2 alone, so its row is the one that gets a badge.
  game_test::CallBuiltin("array_set", {items::At(run->Global("g_smith_buff"), 0), 2, 1});
  // The shop's window comes first, to show that being in the town is not enough for the popup to
  // paint.
  run->SetGlobal("g_town_window", 3);
  run->Frames(1);
  EXPECT_TRUE(SpritesAt(15, 69).empty()) << "only in the blacksmith's window";
  run->SetGlobal("g_town_window", 4);
  run->Frames(1);
  const auto panel = SpritesAt(15, 69);
  ASSERT_EQ(panel.size(), 1u);
  EXPECT_EQ(panel[0].sprite, 651);
  EXPECT_EQ(panel[0].frame, 1);
  // The badge on the raised stat only.
  EXPECT_FALSE(SpritesAt(40, 100 + 2 * 23).empty());
  // A row's height is the start plus the stat's index times the step: stat 2 has its badge at 100
  // + 46 = 146, and stat 1, at 123, has none.
  EXPECT_TRUE(SpritesAt(40, 100 + 1 * 23).empty());
  // A negative value stands 3 pixels further left.
  const auto minus = TextDrawn("-2");
  const auto plus = TextDrawn("3");
  ASSERT_TRUE(minus.has_value());
  ASSERT_TRUE(plus.has_value());
  EXPECT_FLOAT_EQ(minus->record.x, 15 + 67 - 3);
  EXPECT_FLOAT_EQ(plus->record.x, 15 + 67);
}

}  // namespace
}  // namespace items_test

namespace items_test {
namespace {

// The gem's durability bar: a dark 2 x 18 back, filled from the bottom in red below 3, else
// white; an unbreakable gem shows the back only.
TEST_F(SlotButtonDraws, TheGemsDurabilityBarFillsFromTheBottom) {
  FillBag({});
  // The fill is the durability's share of the 18 pixels, rounded down: 2 of 5 gives 7.2, so 7, and
  // 3 of 5 gives 10.8, so 10.
  run->SetGlobal("g_max_dur", 5);
  run->SetGlobal("g_cc_red", 0x0000FF);
  const CInstance* slot = At(SetButton(2, 0));
  const struct {
    double durability;
    int32_t fill;
    uint32_t colour;
  } cases[] = {{10000000000.0, -1, 0}, {2, 7, 0x0000FF}, {3, 10, kWhite}};
  for (const auto& c : cases) {
    SetSlot(2, 0, kItemDur, c.durability);
    run->Frames(1);
    std::vector<DrawRecord> bars;
    for (const auto& d : LastFrame()) {
      if (d.record.sprite == 25 && d.record.x == slot->x - 3) bars.push_back(d.record);
    }
    // The count is asserted before bars[1] is read, as the unbreakable case, marked by a fill of
    // -1, has no second bar.
    ASSERT_EQ(bars.size(), c.fill < 0 ? 1u : 2u) << c.durability;
    EXPECT_EQ(bars[0].colour, uint32_t(39 + 39 * 256 + 48 * 65536));
    EXPECT_FLOAT_EQ(bars[0].yScale, 18.0f / 16);
    if (c.fill < 0) continue;
    // The bar's sprite is stretched from 16 pixels, so a height of 7 is a scale of 7 / 16. Its top
    // moves down by the unfilled part, 18 - 7 = 11 pixels, which keeps the bottom edges level.
    EXPECT_FLOAT_EQ(bars[1].yScale, float(c.fill) / 16) << c.durability;
    EXPECT_FLOAT_EQ(bars[1].y, bars[0].y + float(18 - c.fill)) << c.durability;
    EXPECT_EQ(bars[1].colour, c.colour) << c.durability;
  }
}

// A map object's loot row paints into the object's surface, and its last button shows the
// surface growing open.
TEST_F(SlotButtonDraws, ALootRowGrowsOpenFromItsOwnersSurface) {
  run->EnterRoom(3);
  const Value owner = MakeInstance(14);
  game_test::CallBuiltin("variable_instance_set", {owner, "x", 200});
  // The owner starts without a surface; the buttons have to create it while painting.
  Set(owner, "items_surf", -1);
  Set(owner, "items_surf_appear_time", 0.5);
  Set(owner, "items_surf_appear_speed", 0.1);
  Set(owner, "items_surf_appear_dir", 1);
  Push({0, 9});
  Push({0, 9});
  std::vector<Value> row;
  for (int32_t k = 0; k < 2; ++k) {
    const Value b = MakeInstance(kObjInvBtn);
    game_test::CallBuiltin("variable_instance_set", {b, "x", 190 + k * 17});
    game_test::CallBuiltin("variable_instance_set", {b, "y", 100});
    // Each button knows its place in the row (l_type) and the row's length (l_size), which is how
    // the first one and the last one can take on their extra work.
    for (const auto& [name, value] : {std::pair<const char*, Value>{"alignment", 0}, {"type", k}, {"l_type", k},
                                      {"l_size", 2}, {"owner", owner}}) {
      Set(b, name, value);
    }
    row.push_back(b);
  }
  run->Frames(2);
  EXPECT_TRUE(Get(row[0], "visible").Truth());
  EXPECT_TRUE(game_test::CallBuiltin("surface_exists", {ButtonVariable(owner, "items_surf")}).Truth());
  // Two frames at 0.1 each take 0.5 to 0.7. If both buttons advanced the time, it would be 0.9.
  EXPECT_NEAR(ButtonVariable(owner, "items_surf_appear_time").Real(), 0.7, 1e-9) << "opened by the last button";
  // The first button paints the whole row's frame into the surface (its coordinates), the slots
  // stand side by side there.
  const auto frame = SpritesAt(5, 5);
  ASSERT_EQ(frame.size(), 1u);
  EXPECT_EQ(frame[0].sprite, 616);
  // The frame is stretched over the whole row, two slots of g_inv_xstep each.
  EXPECT_FLOAT_EQ(frame[0].xScale, float(2 * run->Global("g_inv_xstep").Real()));
  EXPECT_FALSE(SpritesAt(5 + run->Global("g_inv_xstep").Real(), 10).empty()) << "the second slot's border";
  // A closed panel hides the row.
  Set(owner, "items_surf_appear_time", 0);
  run->Frames(1);
  EXPECT_FALSE(Get(row[1], "visible").Truth());
}

}  // namespace
}  // namespace items_test
