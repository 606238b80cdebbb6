// Three turns against the weasel, frame by frame: each draft is taken by the test pump one entry
// at a time, closes with "END", and rolls six new dice (scripted); each new turn clears the last
// one's dice and stats back to the nests' base dice.
#include <string>
#include <vector>

#include "tests/game/battle/TurnsSupport.h"

namespace battle_test {
namespace {

using namespace battle;

class TurnsAgainstTheWeasel : public TurnsRun {
 protected:
  // The six colours drawn from the bag (by their place in it) and the six faces.
  void ScriptDraft(const int32_t (&faces)[6]) {
    for (int32_t k = 0; k < 6; ++k) run->Random().Irandom(0);
    for (int32_t face : faces) run->Random().Irandom(face);
  }
  std::vector<double> TrayFaces() const {
    std::vector<double> out;
    for (CInstance* die : run->Instances(kObjDie)) {
      if (run->Variable(die, "from_draft").Truth()) out.push_back(run->Variable(die, "value").Real());
    }
    return out;
  }
};

TEST_F(TurnsAgainstTheWeasel, EachTurnEndsItsDraftAndRollsSixNewDice) {
  run->SetGlobal("g_character_name", Array({"fleet", "weasel"}));
  run->SetGlobal("g_die_xstep", 17);
  for (int32_t stat = 0; stat < 4; ++stat) {
    SetCell("g_base_value", stat, kHero, 2);
    SetCell("g_base_value", stat, kEnemy, 1);
  }
  SetCell("g_stat_value", kSta, kHero, 5);
  // The hero's stamina drain fires from the second turn on (never in the first draft). Its icon
  // fades at each turn's end, as every passing status's does: the test lays it on again.
  Value drain;
  auto layDrain = [&] {
    if (!drain.IsUndefined() && Exists(drain)) return;
    drain = Make(kObjStatusEffect);
    SetField(drain, "index", 22);
    SetField(drain, "alignment", kHero);
    SetField(drain, "x", 16);
  };

  const int32_t kFaces[3][6] = {{1, 2, 3, 4, 5, 6}, {6, 6, 6, 1, 1, 1}, {2, 4, 2, 4, 2, 4}};
  const std::vector<std::vector<std::string>> kDrafts = {
      {"END"}, {"FX false 22 0", "STA_DRAIN", "END"}, {"FX false 22 0", "STA_DRAIN", "END"}};
  const int32_t kFrames[] = {1, 210, 210};  // 70 steps between entries, 1 before the last value
  for (int32_t turn = 0; turn < 3; ++turn) {
    SCOPED_TRACE(turn);
    // The turn's play: a tray die was placed and the hero put stamina on a stat.
    if (turn > 0) {
      SetCell("g_stamina", kAtk, kHero, 1);
      SetCell("g_stat_value", kAtk, kHero, 9);
    }
    layDrain();
    taken.clear();
    ScriptDraft(kFaces[turn]);
    Battle("new_draft", {turn == 0});
    EXPECT_EQ(TrayFaces().size(), 0u);  // the last turn's dice are gone
    EXPECT_EQ(PumpTurn(), kFrames[turn]);
    ASSERT_TRUE(rolled);
    EXPECT_EQ(taken, kDrafts[turn]);
    EXPECT_EQ(taken.back(), "END");
    EXPECT_EQ(QueueSize(), 0);
    EXPECT_EQ(run->Random().Pending(), 0u);
    const std::vector<double> faces = TrayFaces();
    EXPECT_EQ(faces, std::vector<double>(std::begin(kFaces[turn]), std::end(kFaces[turn])));
    for (int32_t side = 0; side < 2; ++side) {
      for (int32_t stat = 0; stat < 4; ++stat) {
        EXPECT_EQ(Nest(stat, side).size(), 1u);
        EXPECT_EQ(Cell("g_stat_value", stat, side).Real(), side == kHero ? 2 : 1);
        EXPECT_EQ(Cell("g_stamina", stat, side).Real(), 0);
      }
    }
    EXPECT_TRUE(battle::At(Field(battleId, "used_sta_this_turn"), kHero).Truth() == (turn > 0));
    run->Frames(5);  // the dice play their spawn on the tray
  }
  EXPECT_EQ(Count(kObjDie, "from_draft", true), 6);
}

}  // namespace
}  // namespace battle_test
