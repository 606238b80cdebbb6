// The victory room's set-up on the default data: the first spoil rebuilt in place, the fixed
// spoils and attack unlocks of the tutorial steps, the bosses' spoils (under scripted choices
// and in a challenge run), the heroes' attack lines with their popups, and the spoils' row.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "tests/game/scenes/UnlockPopupSupport.h"

namespace game_test {
namespace {

using ksl::Value;

constexpr int32_t kRoomTown = 2;
constexpr int32_t kRoomVictory = 5;
constexpr int32_t kObjInvBtn = 90;
constexpr int32_t kObjTutorial = 6;
constexpr int32_t kSpoils = 1;
constexpr double kKeyItem = 73;

struct Item {
  double id;
  double field4;  // NAN: not checked
  bool operator==(const Item& o) const { return id == o.id && (std::isnan(field4) || std::isnan(o.field4) || field4 == o.field4); }
};
std::ostream& operator<<(std::ostream& out, const Item& i) { return out << i.id << "(" << i.field4 << ")"; }

class SpoilsRoom : public UnlockPopupRun {
 protected:
  void SetUp() override {
    UnlockPopupRun::SetUp();
    if (run == nullptr) return;
    run->EnterRoom(kRoomTown);
    Story(0, 1000, "weasel");
  }
  // A fight's state as the map leaves it, set in the town (whose start resets some of it), so the
  // room's set-up runs afresh on the next win.
  void Story(double hero, double tutorial, const char* enemy) {
    for (CInstance* p : run->Instances(kObjUnlockPopup)) CallBuiltin("instance_destroy", {p->id});
    if (run->Room() != kRoomTown) run->EnterRoom(kRoomTown);
    run->SetGlobal("g_character_class", hero);
    run->SetGlobal("g_tutorial_progression", tutorial);
    Value names = CallBuiltin("array_create", {2, ""});
    CallBuiltin("array_set", {names, 1, enemy});
    run->SetGlobal("g_character_name", names);
    run->SetGlobal("choice", false);
    run->SetGlobal("challenge", false);
    run->SetGlobal("g_challenge_mode", false);
  }
  void SetLevel(int32_t hero, double level) { CallBuiltin("array_set", {run->Global("g_attack_unlocks"), hero, level}); }
  double Level(int32_t hero) { return ArrayAt(run->Global("g_attack_unlocks"), hero).Real(); }
  // The battle's spoils, then the room entered.
  void Win(std::initializer_list<double> spoils) {
    CallScript(ScriptNamed("inv_init"), {kSpoils});
    for (double item : spoils) CallScript(ScriptNamed("inv_push"), {kSpoils, item});
    Mark();
    run->EnterRoom(kRoomVictory);
    ASSERT_EQ(run->Room(), kRoomVictory);
  }
  std::vector<Item> Spoils() const {
    std::vector<Item> found;
    const Value inv = run->Global("g_e_inv");
    for (int32_t i = 0; i < ArrayLength(inv); ++i) {
      const Value slot = ArrayAt(inv, i);
      if (std::string(ArrayAt(slot, 1).Text()).empty()) continue;
      found.push_back({ArrayAt(slot, 0).Real(), ArrayAt(slot, 4).Real()});
    }
    return found;
  }
  // The popups' texts, in the order they opened.
  std::vector<std::string> PopupTexts() const {
    std::vector<std::string> texts;
    for (CInstance* p : run->Instances(kObjUnlockPopup)) texts.push_back(Get(p, "txt").Text());
    return texts;
  }
  // The bottom-bar buttons the room asked for since the last win, by type.
  std::vector<double> ButtonsAskedFor() const {
    std::vector<double> types;
    const auto& calls = run->Calls();
    for (size_t i = Marked(); i < calls.size(); ++i) {
      if (calls[i].name == "create_bottom_bar_btn" && !calls[i].args.empty()) types.push_back(calls[i].args[0].Real());
    }
    return types;
  }
};

// The tutorial's steps: step 2 adds to the battle's spoils and brings the tutorial in, the
// others replace them, and some unlock one of the first hero's attacks with a popup.
TEST_F(SpoilsRoom, TheTutorialStepsHandOutTheirSpoilsAndUnlocks) {
  const double apple = CallBuiltin("ds_map_find_value", {run->Global("g_items_"), "apple"}).Real();
  struct Case {
    double step;
    std::vector<Item> spoils;
    double level;  // entry 0 of g_attack_unlocks after, 2 when unchanged
    double text;   // the popup's text id, 0 for none
    double attack;
  };
  const Case cases[] = {
      {2, {{5, NAN}, {12, NAN}, {kKeyItem, 10}}, 2, 0, 0},
      {8, {{kKeyItem, 3}}, 3, 5105, 9},
      {10, {{3, NAN}, {apple, NAN}, {kKeyItem, 3}}, 5, 5107, 37},
      {11, {{13, NAN}, {kKeyItem, 5}}, 6, 5108, 7},
      {14, {{83, NAN}, {kKeyItem, 4}}, 4, 5106, 4},
      {15, {{139, NAN}}, 2, 0, 0},
      {16, {{89, NAN}, {kKeyItem, 4}}, 2, 0, 0},
      {12, {{5, NAN}}, 7, 5109, 5},
  };
  for (const Case& c : cases) {
    Story(0, c.step, "weasel");
    SetLevel(0, 2);
    Win({5});
    EXPECT_EQ(Spoils(), c.spoils) << "step " << c.step;
    EXPECT_EQ(Level(0), c.level) << "step " << c.step;
    EXPECT_EQ(run->Instances(kObjTutorial).size(), c.step == 2 ? 1u : 0u) << "step " << c.step;
    if (c.text == 0) {
      EXPECT_TRUE(PopupTexts().empty()) << "step " << c.step;
      continue;
    }
    ASSERT_EQ(PopupTexts(), std::vector<std::string>{Text(c.text)}) << "step " << c.step;
    CInstance* p = Popup();
    EXPECT_STREQ(Get(p, "title").Text(), Text(5104).c_str());
    EXPECT_EQ(Real(p, "attack_enum"), c.attack) << "step " << c.step;
    EXPECT_TRUE(Truth(p, "ability_unlocked"));
  }
}

// The bosses' own spoils replace the battle's; their picks come from `choose`.
TEST_F(SpoilsRoom, TheBossesLeaveTheirOwnSpoils) {
  struct Case {
    const char* enemy;
    double hero;
    bool challengeRun;
    std::vector<double> picks;
    std::vector<double> spoils;  // the last is the key item with 10
  };
  const Case cases[] = {
      {"kohler", 0, false, {6}, {142, 6}},      {"kohler", 0, true, {}, {72}},
      {"fleet", 0, false, {4}, {4}},            {"fleet", 2, false, {7}, {129, 7}},
      {"fleet", 1, false, {0}, {130, 0}},       {"fleet", 3, false, {5}, {126, 5}},
      {"necromancer", 0, false, {94, 5}, {94, 5}}, {"necromancer", 0, true, {}, {72}},
  };
  for (const Case& c : cases) {
    Story(c.hero, 1000, c.enemy);
    run->SetGlobal("g_challenge_mode", c.challengeRun);
    for (int32_t h = 1; h < 4; ++h) SetLevel(h, 8);  // no attack line
    for (double pick : c.picks) run->Random().Choose(pick);
    Win({5, 6});
    std::vector<Item> expected;
    for (double id : c.spoils) expected.push_back({id, NAN});
    expected.push_back({kKeyItem, 10});
    EXPECT_EQ(Spoils(), expected) << c.enemy << " with hero " << c.hero;
    EXPECT_EQ(run->Random().Pending(), 0u) << c.enemy;
  }
  Story(0, 1000, "weasel");
  Win({5, 6});
  EXPECT_EQ(Spoils(), (std::vector<Item>{{5, NAN}, {6, NAN}})) << "any other enemy leaves the battle's spoils";
}

// Each hero but the first climbs an attack line: a popup per step, the attack by class and level;
// at 7 the next hero joins with no popup; at 8, or in a challenge fight, nothing happens.
TEST_F(SpoilsRoom, TheHeroesClimbTheirAttackLines) {
  struct Case {
    int32_t hero;
    double level;
    bool challengeFight;
    double text;  // 0: no popup
    double attack;
    int32_t joins;  // the hero unlocked, or -1
  };
  const Case cases[] = {
      {2, 3, false, 5109, 13, -1}, {2, 5, false, 5111, 12, -1}, {1, 2, false, 5111, 17, -1},
      {1, 5, false, 5114, 16, -1}, {3, 5, false, 5117, 19, -1}, {3, 0, false, 5112, 20, -1},
      {2, 7, false, 0, 0, 1},      {1, 7, false, 0, 0, 3},      {3, 7, false, 0, 0, 3},
      {2, 8, false, 0, 0, -1},     {2, 3, true, 0, 0, -1},      {0, 3, false, 0, 0, -1},
  };
  for (const Case& c : cases) {
    Story(c.hero, 1000, "weasel");
    run->SetGlobal("challenge", c.challengeFight);
    SetLevel(c.hero, c.level);
    const Value unlocked = CallBuiltin("array_create", {4, false});
    run->SetGlobal("g_character_unlocked", unlocked);
    Win({5});
    const std::string what = "hero " + std::to_string(c.hero) + " at " + std::to_string(int(c.level));
    const bool climbs = c.text != 0;
    EXPECT_EQ(Level(c.hero), climbs ? c.level + 1 : c.level) << what;
    if (climbs) {
      ASSERT_EQ(PopupTexts(), std::vector<std::string>{Text(c.text)}) << what;
      EXPECT_EQ(Real(Popup(), "attack_enum"), c.attack) << what;
    } else {
      EXPECT_TRUE(PopupTexts().empty()) << what;
    }
    for (int32_t h = 0; h < 4; ++h) {
      EXPECT_EQ(ArrayAt(run->Global("g_character_unlocked"), h).Truth(), h == c.joins) << what << ", hero " << h;
    }
  }
}

// A tutorial unlock and a line step together open two popups; Space closes both.
TEST_F(SpoilsRoom, TwoUnlocksAtOnceOpenTwoPopupsThatSpaceCloses) {
  Story(2, 12, "weasel");
  SetLevel(2, 3);
  Win({5});
  EXPECT_EQ(PopupTexts(), (std::vector<std::string>{Text(5109), Text(5109)}));
  EXPECT_EQ(Buttons(162).size(), 2u);
  Press(kKeySpace);
  EXPECT_TRUE(PopupTexts().empty());
  EXPECT_TRUE(Buttons(162).empty());
}

// Continue and the door always; take-all unless the fight was a choice or the tutorial's first.
TEST_F(SpoilsRoom, TheRoomAsksForItsButtons) {
  Win({5});
  EXPECT_EQ(ButtonsAskedFor(), (std::vector<double>{116, 185, 178}));
  Story(0, 2, "weasel");
  Win({5});
  EXPECT_EQ(ButtonsAskedFor(), (std::vector<double>{116, 185}));
  Story(0, 1000, "weasel");
  run->SetGlobal("choice", true);
  Win({5});
  EXPECT_EQ(ButtonsAskedFor(), (std::vector<double>{116, 185}));
  EXPECT_FALSE(run->Global("g_paused").Truth());
}

// With a gamepad the cursor's take-all mark is set by the room and cleared by the popup after it.
TEST_F(SpoilsRoom, WithAGamepadThePopupClearsTheTakeAllMark) {
  Story(2, 1000, "weasel");
  SetLevel(2, 3);
  run->SetGlobal("g_gamepad_mode_enabled", true);
  Win({5});
  ASSERT_EQ(PopupTexts().size(), 1u);
  CInstance* control = run->Instances(76).front();
  EXPECT_EQ(Real(control, "gp_loot_all_selected"), -1);
  run->SetGlobal("g_gamepad_mode_enabled", false);
}

// The spoils stand in one row at y 136; a choice's slots stand 14 px further apart per slot.
// The first spoil, when it is of kind 1, is rebuilt from the item table with its stored values.
TEST_F(SpoilsRoom, TheSpoilsStandInOneRow) {
  for (bool choice : {false, true}) {
    Story(0, 1000, "weasel");
    run->SetGlobal("choice", choice);
    Win({5, 6});
    const double step = run->Global("g_inv_xstep").Real();
    size_t seen = 0;
    for (CInstance* b : run->Instances(kObjInvBtn)) {
      if (Real(b, "alignment") != kSpoils) {
        if (Real(b, "alignment") != 0) { EXPECT_EQ(Real(b, "y"), Real(b, "ystart")); }
        continue;
      }
      const double type = Real(b, "type");
      EXPECT_EQ(Real(b, "x"), 160 + type * step + (choice ? type * 14 : 0)) << "slot " << type;
      EXPECT_EQ(Real(b, "y"), 136);
      ++seen;
    }
    EXPECT_GT(seen, 2u);
  }
}

TEST_F(SpoilsRoom, AFirstSpoilOfKindOneIsRebuiltInPlace) {
  // An item of kind 1 in the item table.
  const Value data = run->Global("g_data");
  double kindOne = -1, otherKind = -1;
  for (int32_t i = 0; i < ArrayLength(data); ++i) {
    const bool one = ArrayAt(ArrayAt(data, i), 7).Real() == 1;
    if (one && kindOne < 0) kindOne = i;
    if (!one && otherKind < 0) otherKind = i;
  }
  ASSERT_GE(kindOne, 0);
  ASSERT_GE(otherKind, 0);
  for (double first : {kindOne, otherKind}) {
    Story(0, 1000, "weasel");
    CallScript(ScriptNamed("inv_init"), {kSpoils});
    CallScript(ScriptNamed("inv_push"), {kSpoils, first, 4});
    CallScript(ScriptNamed("inv_push"), {kSpoils, 6});
    const Value slot0 = ArrayAt(run->Global("g_e_inv"), 0);
    CallBuiltin("array_set", {slot0, 1, "worn name"});
    Mark();
    run->EnterRoom(kRoomVictory);
    const Value after = ArrayAt(run->Global("g_e_inv"), 0);
    const bool rebuilt = first == kindOne;
    EXPECT_EQ(std::string(ArrayAt(after, 1).Text()) != "worn name", rebuilt) << "item " << first;
    EXPECT_EQ(ArrayAt(after, 4).Real(), 4) << "its stored value stays";
    EXPECT_EQ(Spoils().size(), 2u) << "no second copy";
  }
}

}  // namespace
}  // namespace game_test
