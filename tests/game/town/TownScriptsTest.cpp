// The town's small scripts: the short names of the list, the slider's slide after a trade, the
// texture prefetch by zone, the quest banner's closing, the journal's current-quest block and the
// first conversation's talk button.
#include <string>
#include <utility>
#include <vector>

#include "tests/game/town/TownTestSupport.h"

// Each test calls one town script or event on instances and globals it has set itself, then reads
// the result from fields, recorded draws or the call log. The fixture has built the item tables
// and campaign globals beforehand, and its teardown fails a test when a script reported an error.
// The cases of a table share one run, so each pass sets again the state its script reads, and the
// log is marked anew before a call whose log lines are compared.
void ksl_Object_obj_start_talk_Other_10(KVObjectBase* self, KVObjectBase* other);

namespace town_test {
namespace {

constexpr int32_t kObjMenuSlider = 87, kObjStartTalk = 107, kPlainObject = 14;

class TownScripts : public TownRun {};

TEST_F(TownScripts, TheListNamesAnItemWholeWhereItFitsElseByItsFirstWordOrAShortNameOfItsOwn) {
  const struct {
    int32_t item;
    double language;
    std::string name;  // empty: the item's whole name
    int32_t text;      // the short name's text of a name in several words, 0 none
  } kCases[] = {
      {27, 0, "", 852},  {86, 0, "", 850},  {98, 0, "", 860}, {72, 0, "", 0},  // 72: the orb, whole
      {112, 0, "", 0},   {27, 1, "", 0},    // in Japanese the whole name
  };
  for (const auto& c : kCases) {
    // The language is set before the texts are looked up, so the expected short name and the
    // listed one come from the same language. Item 27 shows the effect: text 852 in language 0,
    // its whole name in language 1.
    run->SetGlobal("g_language", c.language);
    Call("inv_init", {kTradeContainer});
    Call("inv_push", {kTradeContainer, c.item});
    // Entry 0 of a slot is the item's number and entry 1 its name. The container is emptied first,
    // so the pushed item is in slot 0, the row get_shop_name is asked for.
    const std::string whole = At(At(Global("g_e_inv"), 0), 1).Text();
    const std::string expected = c.text != 0 ? Call("gtxt", {c.text}).Text() : whole;
    EXPECT_EQ(Call("get_shop_name", {0}).Text(), expected) << c.item;
  }
  // An unlisted item is listed whole where its name fits the row before the price, else by its
  // first word and the space after it; a one-word name whole.
  run->SetGlobal("g_language", 0);
  for (const auto& [name, listed] : {std::pair{"Copper Ring", "Copper Ring"}, std::pair{"Boots", "Boots"},
                                     std::pair{"Very Old Boots of the Long Road Home", "Very "}}) {
    Call("inv_init", {kTradeContainer});
    Call("inv_push", {kTradeContainer, 1});
    // Item 1 only lends its slot: the name in it is overwritten, so the length rule is tested
    // without depending on a real item's name.
    game_test::CallBuiltin("array_set", {At(Global("g_e_inv"), 0), 1, name});
    EXPECT_EQ(Call("get_shop_name", {0}).Text(), std::string(listed)) << name;
  }
}

// At the track's end, y 141, the slide starts 20 off the target: 141 - 20 = 121 for a sale, 141 +
// 20 = 161 for a purchase. At y 100 it starts where the slider stands, whichever the trade.
TEST_F(TownScripts, ATradeSendsTheSliderToTheEndOfItsTrack) {
  const Value slider = Make(kObjMenuSlider, 280, 84);
  SetField(slider, "y2", 141);
  SetField(slider, "scroll_speed", 0.1);
  const Value sale = Make(kPlainObject), purchase = Make(kPlainObject);
  SetField(sale, "alignment", 2);
  SetField(purchase, "alignment", 1);
  const struct {
    double y;
    Value slot;
    double start;
  } kCases[] = {{141, sale, 121}, {141, purchase, 161}, {100, sale, 100}, {100, purchase, 100}};
  for (const auto& c : kCases) {
    SetField(slider, "y", c.y);
    // The slot is the script's self and the slider is not passed, so shop_update has to find the
    // slider instance on its own.
    As(c.slot, "shop_update");
    EXPECT_EQ(Field(slider, "start_y").Real(), c.start) << c.y;
    EXPECT_EQ(Field(slider, "target_y").Real(), 141);
    EXPECT_EQ(Field(slider, "scroll_time").Real(), 0.1);
  }
}

TEST_F(TownScripts, TheBackgroundGroupIsTheZonesAndEachFetchIsTraced) {
  run->LogInsteadOf<"trace">();
  const struct {
    double zone;
    const char* group;
  } kCases[] = {{0, "bg_caves"}, {3, "bg_mineral"}, {5, "bg_corruption"}, {7, "_BG"}};
  // The argument stays "_BG" in all passes; only the zone changes the group. Zone 7 gets the
  // argument back unchanged.
  for (const auto& c : kCases) {
    run->SetGlobal("g_current_zone", c.zone);
    Mark();
    Call("texture_load", {"_BG"});
    const std::vector<std::string> traced = Logged({"trace"});
    // With fewer than two lines the first and last could not be told apart. The number of lines
    // between them is left open.
    ASSERT_GE(traced.size(), 2u);
    EXPECT_EQ(traced.front(), std::string("trace(\"! TEXTURE PREFETCH:\",\"") + c.group + "\")");
    EXPECT_EQ(traced.back(), "trace(\"! ----\")");
  }
}

// With an animation speed of 1, a time of 10 steps to 10 - 1 = 9 and the direction turns to -1. A
// time of 0.5 is still on its way in, so time and direction stay.
TEST_F(TownScripts, TheQuestBannerSlidesAwayOnlyFromFullView) {
  CInstance* control = First(kObjControl);
  ASSERT_NE(control, nullptr);
  const Value id = double(control->id);
  SetField(id, "quest_anim_speed", 1);
  const struct {
    double time, after, inc;
  } kCases[] = {{10, 9, -1}, {0.5, 0.5, 1}};
  for (const auto& c : kCases) {
    SetField(id, "quest_time", c.time);
    SetField(id, "quest_inc", 1);
    Call("hide_quest_notification", {});
    EXPECT_EQ(Field(id, "quest_time").Real(), c.after) << c.time;
    EXPECT_EQ(Field(id, "quest_inc").Real(), c.inc) << c.time;
  }
}

TEST_F(TownScripts, TheJournalsQuestBlockSitsAtItsPlaceWithItsShift) {
  const Value journal = Make(kPlainObject, 10, 20);
  SetField(journal, "xshift", 5);
  SetField(journal, "current_quest_headline", "THE CAVES");
  SetField(journal, "current_quest_text", "Find the way down.");
  // No surface exists yet, so the first draw has to make one; the second pass finds it already
  // there.
  SetField(journal, "text_current_quest_surf", -1);
  SetField(journal, "text_current_quest_width", 120);
  SetField(journal, "text_current_quest_height", 60);
  const std::string title = Call("get_btn_text", {159}).Text();
  double titleX[2] = {0, 0};
  for (const double offset : {0.0, 20.0}) {
    // Earlier draws stay in the record, so the search starts at the count taken before the call.
    const size_t from = run->Draws().size();
    As(journal, "draw_current_quest", {offset});
    bool headline = false;
    for (size_t i = from; i < run->Draws().size(); ++i) {
      const game_test::RecordedDraw& d = run->Draws()[i];
      // The headline leaves xshift out: it is at 10 + 226 = 236 without an offset and at 256 with
      // an offset of 20.
      if (d.text == "THE CAVES") headline = d.record.x == 10 + 226 + offset && d.record.y == 20 + 84;
      if (d.text == title && d.record.y == 20 + 51) titleX[offset == 0 ? 0 : 1] = d.record.x;
    }
    EXPECT_TRUE(headline) << offset;
    EXPECT_TRUE(game_test::CallBuiltin("surface_exists", {Field(journal, "text_current_quest_surf")}).Truth())
        << "the text's surface is made at the journal's size";
  }
  EXPECT_NE(titleX[0], 0);
  // Without an offset the title moves by xshift, 5; with one it moves by the offset alone, 20. The
  // difference is therefore 15.
  EXPECT_EQ(titleX[1] - titleX[0], 20 - 5) << "the journal's shift applies without an offset only";
}

TEST_F(TownScripts, TheTalkButtonIsLiveOnlyAtItsThreeSteps) {
  const Value talk = Make(kObjStartTalk, 240, 226);
  const struct {
    double progression;
    bool paused, active;
  } kCases[] = {{0, false, true}, {3, false, true}, {6, false, true}, {1, false, false}, {7, false, false}, {0, true, false}};
  for (const auto& c : kCases) {
    run->SetGlobal("g_quest_progression", c.progression);
    run->SetGlobal("g_paused", c.paused);
    // The button's own events set active, so a frame must run after the globals change. The paused
    // case uses progression 0, a live step, to show that the pause wins.
    run->Frames(1);
    EXPECT_EQ(Field(talk, "active").Truth(), c.active) << c.progression << (c.paused ? " paused" : "");
  }
  // Its click opens the first conversation.
  run->SetGlobal("g_paused", false);
  // The last case left progression at 0, so with the pause lifted the click comes at a live step.
  Mark();
  ksl_Object_obj_start_talk_Other_10(AsObject(talk), AsObject(talk));
  EXPECT_EQ(Logged({"dialog_create"}), std::vector<std::string>{"dialog_create(5)"});
}

}  // namespace
}  // namespace town_test
