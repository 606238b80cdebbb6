// The drop draws: rarity tiers from weights, item rows by drop weight among the rows the filter,
// rarity and chapter allow, and gem tags that avoid the socketed gem's own tag.
#include <map>
#include <string>
#include <vector>

#include "game/items/ItemTable.h"
#include "tests/game/items/ItemRulesSupport.h"

namespace items_test {
namespace {

using ksl::Value;
using namespace items;

class Drops : public RulesRun {
 protected:
  void SetUp() override {
    RulesRun::SetUp();
    // A fatal failure in the base set-up only returns from that function, so it has to be checked
    // here before run is used.
    if (!run || HasFatalFailure()) return;
    FillBag({});
  }
  static bool Droppable(int32_t row, const Value& filter, const Value& rarity, const Value& chapter) {
    return Call("item_can_be_dropped", {row, filter, rarity, chapter}).Truth();
  }
  double Weight(int32_t row) const { return Cell("g_data", row, kItemWeight).Real(); }
  // Every row a draw with these arguments hands out for r = 0 .. total - 1, counted by row.
  std::map<int32_t, int32_t> Sweep(const Value& filter, const Value& rarity, const Value& chapter) {
    // The summed weight of the eligible rows is the number of different draws. Trying each r once
    // should hand out a row exactly as often as its weight: weights 3 and 2 give r = 0 to 4, three
    // draws of the first and two of the second.
    double total = 0;
    for (int32_t row = 0; row < kItemCount; ++row) total += Droppable(row, filter, rarity, chapter) ? Weight(row) : 0;
    std::map<int32_t, int32_t> drawn;
    for (int32_t r = 0; r < int32_t(total); ++r) {
      // Queues the value the script's next random draw will receive.
      run->Random().Irandom(r);
      const Value row = Call("generate_item_drop", {filter, rarity, chapter});
      EXPECT_FALSE(row.IsUndefined()) << r;
      drawn[row.Int()] += 1;
    }
    return drawn;
  }
  std::map<int32_t, int32_t> Weights(const Value& filter, const Value& rarity, const Value& chapter) const {
    std::map<int32_t, int32_t> weights;
    for (int32_t row = 0; row < kItemCount; ++row) {
      // Uses the same eligibility script as Sweep, so comparing the two tests the draw alone.
      // Eligibility itself is checked against the literal table of cases below.
      if (Droppable(row, filter, rarity, chapter)) weights[row] = int32_t(Weight(row));
    }
    return weights;
  }
};

TEST_F(Drops, RarityFallsInTheWeightItsDrawReaches) {
  const struct {
    double r;
    Value expected;
  } kCases[] = {{0, 0}, {59, 0}, {60, 1}, {89, 1}, {90, 2}, {99, 2}};
  for (const auto& c : kCases) {
    run->Random().Irandom(c.r);
    EXPECT_EQ(Call("define_rarity", {60, 30, 10}), c.expected) << c.r;
  }
  run->Random().Irandom(49);
  EXPECT_EQ(Call("define_rarity", {50}).Real(), 0);
  // The weights need not cover every draw. Past the single bound of 50 the answer is undefined,
  // not the last tier.
  run->Random().Irandom(50);
  EXPECT_TRUE(Call("define_rarity", {50}).IsUndefined());
}

// A filter of 100 accepts any kind and a rarity of -1 any rarity. Filters from 0 up to the kinds
// name one kind, while the negative ones stand for groups of kinds, which the rows probe from both
// sides.
TEST_F(Drops, WhatARowMayDropAsByWeightRarityChapterExclusionsAndKindFilter) {
  const struct {
    const char* what;
    int32_t row;
    Value filter, rarity, chapter;
    bool challenge;
    int32_t quest;
    bool expected;
  } kCases[] = {
      {"any row", 53, 100, -1, 1, false, 2, true},
      {"no drop weight", 8, 100, -1, 1, false, 2, false},
      {"the asked rarity", 53, 100, 2, 1, false, 2, true},
      {"another rarity", 53, 100, 1, 1, false, 2, false},
      {"before its chapters", 13, 100, -1, 1, false, 2, false},
      {"in its chapters", 13, 100, -1, 2, false, 2, true},
      {"after its chapters", 14, 100, -1, 4, false, 2, false},
      {"after its chapters in a challenge", 14, 100, -1, 4, true, 2, true},
      {"row 72 in chapter 1", 72, 100, -1, 1, false, 2, false},
      {"row 72 in a challenge", 72, 100, -1, 1, true, 2, true},
      {"row 12 in quest 1", 12, 100, -1, 1, false, 1, false},
      {"row 12 in quest 1 of a challenge", 12, 100, -1, 1, true, 1, false},
      {"equipment for -5", 54, -5, -1, 1, false, 2, true},
      {"a bag item for -5", 53, -5, -1, 1, false, 2, false},
      {"no gems for -2", 3, -2, -1, 1, false, 2, false},
      {"row 94's exclusion for -2 (and its weight)", 94, -2, -1, 1, false, 2, false},
      {"kind 7 for -2", 9, -2, -1, 1, false, 2, true},
      {"no gems for -3", 3, -3, -1, 1, false, 2, false},
      {"kind 3 for -3", 14, -3, -1, 1, false, 2, true},
      {"gems for -6", 3, -6, -1, 1, false, 2, true},
      {"equipment for -6", 54, -6, -1, 1, false, 2, true},
      {"kind 3 for -6", 14, -6, -1, 1, false, 2, false},
      {"kind 4 for -4", 34, -4, -1, 1, false, 2, true},
      {"kind 3 for -4", 14, -4, -1, 1, false, 2, true},
      {"equipment for -4", 54, -4, -1, 1, false, 2, false},
      {"its own kind", 34, 4, -1, 1, false, 2, true},
      {"another kind", 34, 3, -1, 1, false, 2, false},
      {"a gem for kind 1", 3, 1, -1, 1, false, 2, true},
  };
  for (const auto& c : kCases) {
    // Globals persist from one case to the next, so each case sets all the state it depends on.
    run->SetGlobal("g_challenge_mode", c.challenge);
    run->SetGlobal("g_current_quest", c.quest);
    g_chapter = c.chapter.Int();
    EXPECT_EQ(Droppable(c.row, c.filter, c.rarity, c.chapter), c.expected) << c.what;
  }
  run->SetGlobal("g_challenge_mode", false);
  run->SetGlobal("g_current_quest", 2);
  // The arguments are container, item, tag, durability and slot; slot 0 of the bag is the gem
  // slot. Gem 4 below shows that only the socketed row is shut out, not its whole kind.
  Push({2, 3, 1, 3, 0});  // gem 3 socketed: never drawn for kind 1
  EXPECT_FALSE(Droppable(3, 1, -1, 1));
  EXPECT_TRUE(Droppable(4, 1, -1, 1));
}

TEST_F(Drops, EachAllowedRowIsDrawnAsOftenAsItsWeight) {
  const struct {
    Value filter, rarity, chapter;
  } kCases[] = {{-5, -1, 1}, {1, -1, 1}, {-4, 3, 1}, {11, 2, 3}};
  // Socketed before either side is computed, so row 3 is missing from both the expected weights
  // and the sweep.
  Push({2, 3, 1, 3, 0});
  for (const auto& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.filter.Real() << " " << c.rarity.Real() << " " << c.chapter.Real());
    const auto weights = Weights(c.filter, c.rarity, c.chapter);
    // Without this, a case that allows no row would pass by comparing two empty maps.
    ASSERT_FALSE(weights.empty());
    EXPECT_EQ(Sweep(c.filter, c.rarity, c.chapter), weights);
    EXPECT_EQ(run->Global("g_current_rarity"), c.rarity);
  }
  EXPECT_EQ(Weights(1, -1, 1).count(3), 0u);  // the socketed gem
}

TEST_F(Drops, TheDefaultsDrawFromEveryRowOfTheCurrentChapter) {
  g_chapter = 2;
  // A draw of 0 lands on the first eligible row, whatever the weights add up to.
  run->Random().Irandom(0);
  const Value row = Call("generate_item_drop", {});
  ASSERT_FALSE(row.IsUndefined());
  EXPECT_TRUE(Droppable(row.Int(), 100, -1, 2));
  EXPECT_EQ(run->Global("g_current_rarity").Real(), -1);
  const auto& messages = run->DebugMessages();
  // Has to be fatal: with fewer than two messages, size() - 2 would wrap around and index far
  // outside the list.
  ASSERT_GE(messages.size(), 2u);
  // The prefix ends in three dashes and the fourth is the minus sign of -1, as the type line with
  // its 100 shows.
  EXPECT_EQ(messages[messages.size() - 2], "CURRENT RARITY----1");
  EXPECT_EQ(messages.back(), "CURRENT TYPE---100");
}

TEST_F(Drops, NothingEligibleIsUndefinedAndStillLogged) {
  // No row passes filter 99, so the result is undefined, yet both log lines must still come out.
  EXPECT_TRUE(Call("generate_item_drop", {99, -1, 1}).IsUndefined());
  const auto& messages = run->DebugMessages();
  ASSERT_GE(messages.size(), 2u);
  EXPECT_EQ(messages[messages.size() - 2], "CURRENT RARITY----1");
  EXPECT_EQ(messages.back(), "CURRENT TYPE---99");
}

TEST_F(Drops, ChallengeModeRaisesTheLowestRarityOfGemsGearAndKindFour) {
  run->SetGlobal("g_challenge_mode", true);
  for (int32_t r = 0; r < 20; ++r) {
    run->Random().Irandom(r);
    const Value row = Call("generate_item_drop", {11, 0, 1});
    ASSERT_FALSE(row.IsUndefined());
    // Rarity 0 was asked for, but the row handed out has rarity 1. The raise applies to the choice
    // of row only, since the global checked after the loop still holds 0.
    EXPECT_EQ(Cell("g_data", row.Int(), kItemRarity).Real(), 1) << row.Real();
  }
  EXPECT_EQ(run->Global("g_current_rarity").Real(), 0);  // the rarity asked for
}

class Tags : public Drops {
 protected:
  // Tag weights in column 6 (the others 0), every tag of type 0.
  void Weigh(std::initializer_list<std::pair<int32_t, double>> weights) {
    const Value table = run->Global("g_tag");
    const int32_t n = int32_t(game_test::CallBuiltin("ds_map_size", {run->Global("g_tags_")}).Real());
    // Every tag is reset first, so a second Weigh in the same test leaves nothing of the earlier
    // weights.
    for (int32_t i = 0; i < n; ++i) {
      game_test::CallBuiltin("array_set", {items::At(table, i), 6, 0});
      game_test::CallBuiltin("array_set", {items::At(table, i), 8, 0});
    }
    for (const auto& [tag, weight] : weights) game_test::CallBuiltin("array_set", {items::At(table, tag), 6, weight});
  }
  void SocketGemWithTag(int32_t tag) { Push({2, 3, tag, 3, 0}); }
};

TEST_F(Tags, ATagIsDrawnByWeightAmongTheCandidates) {
  Weigh({{2, 3}, {5, 0.4}, {7, 0.6}, {9, 2}});  // 0.4 is no candidate
  SocketGemWithTag(-1);
  const struct {
    double r;
    int32_t tag;
  } kCases[] = {{0, 2}, {2, 2}, {3, 7}, {4, 9}, {5, 9}};
  for (const auto& c : kCases) {
    run->Random().Irandom(c.r);
    EXPECT_EQ(Call("generate_tag", {-1}).Real(), c.tag) << c.r;
  }
  EXPECT_EQ(Call("generate_tag", {}).Real(), -1);  // no filter matches no tag type: no tag
}

TEST_F(Tags, TheSocketedGemsTagIsDrawnAgainAndTheRedrawsEnd) {
  Weigh({{2, 3}, {9, 2}});
  SocketGemWithTag(2);
  // Tag 2 covers draws 0 to 2 and tag 9 covers 3 and 4. The first two values hit the socketed
  // gem's tag and are thrown away; the third gives tag 9. The empty queue afterwards proves that
  // both redraws took place.
  run->Random().Irandom(0).Irandom(1).Irandom(4);
  EXPECT_EQ(Call("generate_tag", {-1}).Real(), 9);
  EXPECT_EQ(run->Random().Pending(), 0u);

  Weigh({{2, 3}});  // the only candidate is the socketed gem's tag
  // Every redraw hits the socketed tag again, so the script has to give up at some point and
  // return it. A redraw without a limit would hang here.
  EXPECT_EQ(Call("generate_tag", {-1}).Real(), 2);
  Weigh({});
  EXPECT_EQ(Call("generate_tag", {-1}).Real(), -1);
}

}  // namespace
}  // namespace items_test
