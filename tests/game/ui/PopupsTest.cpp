// The gem hint over the bag slot that holds the gem, and the unlock popup with its defaults.
#include <gtest/gtest.h>

#include "tests/game/ui/PanelTestSupport.h"

namespace game_test {
namespace {

// Runs the scripts that show the gem hint and the unlock popup, and checks the instances they
// make. The hint tests place slot buttons over a bag filled in SetUp, so the match between a
// slot's number and the bag's records decides where the bubble stands. The popup tests vary the
// arguments and read the fields left on the new instance. Both scripts return the id of what they
// made, which ties the result to the instance found.
constexpr double kGem = 3;
constexpr double kBubbleSound = 83;

class Popups : public PanelRun {
 protected:
  void SetUp() override {
    PanelRun::SetUp();
    if (run == nullptr) return;
    run->LogInsteadOf<"pause_resume">();  // what the popup asks of an open pause menu
    run->Frames(1);
    // The gem lies in entries 0, 2 and 3 and an axe in entry 1, so a test picks a matching or a
    // wrong slot by its index alone.
    run->SetGlobal("g_inv_0", ArrayOf({ItemRecord(kGem, "Gem", ""), ItemRecord(5, "Axe", ""),
                                       ItemRecord(kGem, "Gem", ""), ItemRecord(kGem, "Gem", "")}));
  }
  ksl::Value Tip() { return CallScript(ScriptNamed("show_gem_equip_tip"), {}); }
  // A field that was never set counts as off, so undefined is ruled out before the truth is read.
  bool On(CInstance* i, const char* name) const {
    const ksl::Value v = Get(i, name);
    return !v.IsUndefined() && v.Truth();
  }
  ksl::Value Unlock(std::initializer_list<ksl::Value> arguments) {
    return CallScript(ScriptNamed("show_unlocked_popup"), arguments);
  }
};

TEST_F(Popups, TheGemHintStandsOverTheBagSlotThatHoldsTheGem) {
  // Three slots that must not be chosen come first, so taking simply the first slot found would
  // fail. Only the slot of bag 2, entry 2 qualifies.
  Slot(2, 0, 20, 200);  // slot 0 never gets the hint
  Slot(3, 2, 40, 200);  // another class's bag
  Slot(2, 1, 60, 200);  // an axe
  CInstance* gem = Slot(2, 2, 80, 200);
  Mark();
  const ksl::Value bubble = Tip();
  ASSERT_EQ(run->Instances(kObjSpeechBubble).size(), 1u);
  CInstance* shown = run->Instances(kObjSpeechBubble).front();
  EXPECT_EQ(bubble.Int(), shown->id);
  // The slot stands at 80, 200, and the bubble 10 to its right and 34 above it: 90 and 166.
  EXPECT_EQ(Real(shown, "x"), 90);
  EXPECT_EQ(Real(shown, "y"), 166);
  EXPECT_STREQ(Get(shown, "text").Text(), "T1000");
  EXPECT_EQ(Real(shown, "parent_btn"), gem->id);
  EXPECT_EQ(SoundsPlayed(kBubbleSound), 1u);
}

TEST_F(Popups, TwoGemSlotsGetOneHintAndAgainReplacesIt) {
  CInstance* first = Slot(2, 2, 80, 200);
  CInstance* second = Slot(2, 3, 100, 200);
  Mark();
  Tip();
  ASSERT_EQ(run->Instances(kObjSpeechBubble).size(), 1u);
  const double owner = Real(run->Instances(kObjSpeechBubble).front(), "parent_btn");
  // Either slot may be found first, so the test accepts both, but the second call has to settle on
  // the same one.
  EXPECT_TRUE(owner == first->id || owner == second->id);
  EXPECT_EQ(SoundsPlayed(kBubbleSound), 1u) << "one slot only";
  const ksl::Value again = Tip();
  ASSERT_EQ(run->Instances(kObjSpeechBubble).size(), 1u) << "the old bubble goes first";
  EXPECT_EQ(run->Instances(kObjSpeechBubble).front()->id, again.Int());
  EXPECT_EQ(Real(run->Instances(kObjSpeechBubble).front(), "parent_btn"), owner) << "the same slot again";
}

// The old bubble is removed only once a gem slot has been found. Without one the script returns -1
// and an unrelated bubble stays.
TEST_F(Popups, NoGemSlotMeansNoHintAndNoSound) {
  Slot(2, 0);
  Slot(4, 2);
  CInstance* other = Make(kObjSpeechBubble, 5, 5);
  Mark();
  EXPECT_EQ(Tip().Real(), -1);
  EXPECT_EQ(SoundsPlayed(kBubbleSound), 0u);
  ASSERT_EQ(run->Instances(kObjSpeechBubble).size(), 1u) << "a bubble that shows stays";
  EXPECT_EQ(run->Instances(kObjSpeechBubble).front(), other);
}

TEST_F(Popups, AnUnlockPopupTakesItsDefaultsAndStandsInFront) {
  const ksl::Value popup = Unlock({"New!", "A text"});
  ASSERT_EQ(run->Instances(kObjUnlockPopup).size(), 1u);
  CInstance* p = run->Instances(kObjUnlockPopup).front();
  EXPECT_EQ(popup.Int(), p->id);
  EXPECT_EQ(Real(p, "depth"), -9990);
  EXPECT_STREQ(Get(p, "title").Text(), "New!");
  EXPECT_STREQ(Get(p, "txt").Text(), "A text");
  EXPECT_FALSE(On(p, "char_unlocked"));
  EXPECT_EQ(Real(p, "building_unlocked"), -1);
  EXPECT_EQ(Real(p, "shard_unlocked"), -1);
  EXPECT_FALSE(On(p, "ability_unlocked")) << "no attack";
  // No attack was given, so the script leaves attack_enum at the value the popup starts with.
  EXPECT_EQ(Real(p, "attack_enum"), 7) << "the popup's own default";
  EXPECT_FALSE(CallsOf("pause_resume").empty()) << "an open pause menu closes";
}

TEST_F(Popups, EachUnlockMakesItsOwnPopup) {
  struct Case {
    std::initializer_list<ksl::Value> arguments;
    bool ability;
    double character, building, shard;
    const char* what;
  };
  const Case cases[] = {
      {{"A", "a", 35}, true, 0, -1, -1, "an attack"},
      {{"B", "b", 0}, false, 0, -1, -1, "attack 0 is no attack"},
      {{"C", "c", false, 2, ksl::Value(), ksl::Value()}, false, 2, -1, -1, "a character; undefined takes the default"},
      {{"D", "d", false, false, -1, 4}, false, 0, -1, 4, "a shard"},
  };
  size_t made = 0;
  for (const Case& c : cases) {
    const ksl::Value popup = Unlock(c.arguments);
    EXPECT_EQ(run->Instances(kObjUnlockPopup).size(), ++made) << c.what;
    CInstance* p = nullptr;
    // Earlier popups stay open, so the new one is looked up by the id returned and the count grows
    // by one with each case.
    for (CInstance* i : run->Instances(kObjUnlockPopup)) p = i->id == popup.Int() ? i : p;
    ASSERT_NE(p, nullptr) << c.what;
    EXPECT_EQ(On(p, "ability_unlocked"), c.ability) << c.what;
    if (c.ability) { EXPECT_EQ(Real(p, "attack_enum"), 35) << c.what; }
    EXPECT_EQ(Get(p, "char_unlocked").Real(), c.character) << c.what;
    EXPECT_EQ(Real(p, "building_unlocked"), c.building) << c.what;
    EXPECT_EQ(Real(p, "shard_unlocked"), c.shard) << c.what;
  }
}

}  // namespace
}  // namespace game_test
