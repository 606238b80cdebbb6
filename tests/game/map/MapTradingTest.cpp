// The map's trades when an item leaves the trade slot: nothing outside a trade or for another
// container; a bubble with a confirm button gets its caption back (trader 13 his text too); a
// bubble without one closes, clearing the loose item taken, or reopens the geologist's trade
// while the hero still holds a geode; the slot shows the empty offer again.
#include "tests/game/map/MapInteractionSupport.h"

namespace {

int32_t g_geodes = 0;
KV_LAMBDA(GeodesHeld) { return ksl::Value(args[0] == ksl::Value(109) ? g_geodes : 0); }

}  // namespace

namespace floor_test {
namespace {

class MapTrading : public MapInteraction {
 protected:
  void SetUp() override {
    MapInteraction::SetUp();
    if (!run) return;
    run->LogInsteadOf<"toggle_geologist">();
    run->OverrideScript("ksl_Script_inv_count", GeodesHeld);
    room = Node(4, 4);
    SetHero(4, 4);
    run->SetGlobal("g_map_trading", true);
    Call("inv_init", {1});
    slot = Make(90, 0, 0);
    Set(slot, "alignment", 1);
  }
  // The bubble as show_tooltip left it: its text and first button (-1 none).
  void Bubble(int32_t text, const Value& button) const {
    const Value control = run->Instances(kObjControl).at(0)->id;
    CallBuiltin("variable_instance_set", {control, "speech_bubble_text", Call("gtxt", {text})});
    CallBuiltin("variable_instance_set", {control, "speech_bubble_button", button});
  }
  Value BubbleText() const { return Field(run->Instances(kObjControl).at(0)->id, "speech_bubble_text"); }
  void ItemLeaves() {
    Mark();
    CInstance* button = nullptr;
    for (CInstance* i : run->Instances(90)) button = i->id == slot.Int() ? i : button;
    Call("handle_map_trading", {}, AsObject(button));
  }
  Value room, slot;
};

TEST_F(MapTrading, NothingChangesOutsideATradeOrForAnotherContainer) {
  Bubble(936, -1);
  for (auto [trading, alignment] : {std::pair{false, 1}, {true, 0}, {true, 2}}) {
    run->SetGlobal("g_map_trading", trading);
    Set(slot, "alignment", alignment);
    ItemLeaves();
    EXPECT_TRUE(Logged({"tooltip_clear", "toggle_geologist"}).empty());
    EXPECT_EQ(TradeItems(), 0);
  }
}

TEST_F(MapTrading, AConfirmButtonGetsItsCaptionBackAndTraderThirteenItsText) {
  for (auto [type, text] : {std::pair{123, 903}, {136, 907}, {135, 906}}) {
    SCOPED_TRACE(type);
    const Value button = Make(84, 0, 0);
    Set(button, "type", type);
    Set(button, "text", "Give");
    Bubble(text, button);
    if (type == 136) CallBuiltin("variable_instance_set", {run->Instances(kObjControl).at(0)->id, "speech_bubble_text", "2 for 30"});
    Call("inv_init", {1});
    ItemLeaves();
    EXPECT_EQ(Get(button, "text"), Call("get_btn_text", {type})) << "its own caption, not the conversations' Skip";
    EXPECT_EQ(BubbleText(), Call("gtxt", {text}));
    EXPECT_TRUE(Logged({"tooltip_clear"}).empty());
    EXPECT_EQ(TradeItems(), 1);
    EXPECT_EQ(TradeSlot(), 74) << "the empty offer";
  }
}

TEST_F(MapTrading, TakingTheLooseItemClosesItsBubbleAndClearsIt) {
  const Value item = Structure(25, room);
  Set(item, "cleared", false);
  const Value clam = Structure(19, room);
  Set(clam, "open", false);
  Bubble(936, -1);
  ItemLeaves();
  EXPECT_EQ(Logged({"tooltip_clear"}).size(), 1u);
  EXPECT_TRUE(Get(item, "cleared").Truth());
  EXPECT_TRUE(Get(clam, "open").Truth()) << "a clam of the room shows itself shut";
  EXPECT_EQ(TradeSlot(), 74);
}

TEST_F(MapTrading, AGeodesFindReopensTheGeologistWhileAGeodeIsLeft) {
  for (auto [geodes, reopens] : {std::pair{2, true}, {0, false}}) {
    SCOPED_TRACE(geodes);
    g_geodes = geodes;
    Call("inv_init", {1});
    Bubble(935, -1);
    ItemLeaves();
    EXPECT_EQ(Logged({"tooltip_clear"}).size(), 1u);
    EXPECT_EQ(Logged({"toggle_geologist"}).size(), reopens ? 1u : 0u);
    EXPECT_EQ(TradeItems(), reopens ? 0 : 1) << "the geologist fills his slot himself";
  }
}

}  // namespace
}  // namespace floor_test
