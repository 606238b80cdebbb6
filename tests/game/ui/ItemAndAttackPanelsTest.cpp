// The item, attack and stat panels of the panel drawer, drawn for real: an item's rarity line,
// notes, corner icon, separator, ornaments and action menu; an attack's frame colours, sign and
// warning banner; a stat's warning line; the offered item in a bubble.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/Files/Code/CompiledCode.h"
#include "tests/game/ui/PanelTestSupport.h"

namespace game_test {
namespace {

constexpr int32_t kSprCornerIcons = 110;
constexpr int32_t kSprOrnament = 414;
constexpr int32_t kSprAttackFrame = 539;
constexpr int32_t kSprHalfFrame = 630;
constexpr int32_t kSprConnectSign = 943;
constexpr int32_t kSprBanner = 249;
constexpr int32_t kSprItems = 146;
// Given to the control as its glow colour in SetUp, so a menu frame drawn in this colour must have
// taken it from there.
constexpr uint32_t kGlow = 0x00FF00;

// The texts laid out since the test began, and the stats the battle would answer.
std::vector<std::string> g_Typeset;
// Indexed by stat, then by side: 0 for the hero, 1 for the enemy.
double g_Stats[5][2] = {};

// Notes the text, then lays it out as the program does (its override lifted for the call).
RValue* RecordTypeset(KVObjectBase* self, KVObjectBase* other, RValue* result, int32_t argc, RValue** args);
// The override has to be lifted first, or the call to typeset would come back to RecordTypeset and
// never end. It is set again afterwards so that the next text is noted too.
RValue* LayOut(KVObjectBase* self, KVObjectBase* other, RValue* result, int32_t argc, RValue** args) {
  CompiledGame_OverrideScript("ksl_Script_typeset", nullptr);
  ScriptNamed("typeset")(self, other, result, argc, args);
  CompiledGame_OverrideScript("ksl_Script_typeset", RecordTypeset);
  return result;
}
// The text is kept as a string of its own and noted before the layout runs, so g_Typeset holds the
// texts in the order the drawer asked for them. A call without arguments is passed on unnoted.
RValue* RecordTypeset(KVObjectBase* self, KVObjectBase* other, RValue* result, int32_t argc, RValue** args) {
  if (argc > 0) g_Typeset.push_back(ksl::Value(args[0]).Text());
  return LayOut(self, other, result, argc, args);
}
// Reads g_Stats without a range check, so the program may ask here for stats 0 to 4 and sides 0
// and 1 alone.
RValue* Stat(KVObjectBase*, KVObjectBase*, RValue* result, int32_t, RValue** args) {
  return ksl::Return(result, ksl::Value(g_Stats[ksl::Value(args[0]).Int()][ksl::Value(args[1]).Int()]));
}

class Panels : public PanelRun {
 protected:
  void SetUp() override {
    // The two tables are globals and outlive a test, so both are put back here. With 5 everywhere,
    // hero and enemy start out equal in every stat.
    g_Typeset.clear();
    for (auto& s : g_Stats) s[0] = s[1] = 5;
    PanelRun::SetUp();
    if (run == nullptr) return;
    run->OverrideScript("ksl_Script_typeset", RecordTypeset);
    run->OverrideScript("ksl_Script_get_stat_value", Stat);
    // The tooltip itself runs for real here. Its rectangles are logged instead, because
    // Separator() needs their arguments.
    run->LogInsteadOf<"draw_rect_ext">();
    run->Frames(1);
    run->SetGlobal("g_character_class", 0);
    run->SetGlobal("g_town_window", -1);
    run->SetGlobal("g_gamepad_mode_enabled", false);
    run->SetGlobal("g_map_trading", false);
    run->SetGlobal("g_greed_trading", false);
    Set(Control(), "gp_glow_color", double(kGlow));
    // The last number of a record is the rarity: 0 common, 1 rare, 2 epic, 3 legendary. The Bow's
    // description is one blank on purpose, to show what is left of such a body.
    run->SetGlobal("g_inv_0", ArrayOf({ItemRecord(5, "Axe", "Cuts.", 4, 0), ItemRecord(20, "Gem", "Shines.", 11, 2),
                                       ItemRecord(21, "Bow", " ", 4, 1), ItemRecord(22, "Salve", "Heals.", 12, 0),
                                       ItemRecord(23, "Crown", "Old.", 4, 3)}));
  }
  // The run's list of draws keeps growing, so remembering its length is enough to tell the next
  // panel's draws from earlier ones.
  void MarkDraws() { drawMark_ = run->Draws().size(); }
  // Hands back copies in the order drawn, so of a mirrored pair the left one is [0] and the right
  // one [1].
  std::vector<RecordedDraw> Of(int32_t sprite) const {
    std::vector<RecordedDraw> found;
    for (size_t i = drawMark_; i < run->Draws().size(); ++i) {
      if (run->Draws()[i].record.sprite == sprite) found.push_back(run->Draws()[i]);
    }
    return found;
  }
  // Starts all three records afresh (logged calls, sprite draws, texts) before it calls the
  // drawer, so a test sees one panel at a time. The result is what the tests read as the panel's
  // height.
  ksl::Value Draw(CInstance* self, double type, const char* body = "Body", double x = 200, double y = 100) {
    Mark();
    MarkDraws();
    g_Typeset.clear();
    return CallScript(ScriptNamed("draw_tooltip"), {x, y, "Title", body, type}, self);
  }
  // The body as the drawer laid it out: the second text after the title.
  std::string Body() const { return g_Typeset.size() > 1 ? g_Typeset[1] : ""; }
  // The separator is the last rectangle the drawer puts down. Its argument 3 is the thickness and
  // argument 4 the colour. With no rectangle at all, six values are returned so that both can
  // still be read.
  std::vector<ksl::Value> Separator() const {
    const auto rects = CallsOf("draw_rect_ext");
    return rects.empty() ? std::vector<ksl::Value>(6) : rects.back().args;
  }

 private:
  size_t drawMark_ = 0;
};

TEST_F(Panels, AnItemPanelCarriesItsRarityNotesIconAndSeparator) {
  struct Case {
    double slot;
    const char* body;
    int32_t icon;
    // Colours are written as red + 256 * green + 65536 * blue. The epic one, 158 + 256 * 93 +
    // 65536 * 186, comes to 12213662.
    uint32_t separator;
    double thickness;
    size_t ornaments;
    const char* what;
  };
  const Case cases[] = {
      {0, "Cuts.", 1, 87 + 256 * 87 + 65536 * 120, 1, 0, "a common item has no header"},
      {1, "[c_epic](T3204)[/c]\n[c_warning](T3117)[/c]\nShines.", 2, 158 + 256 * 93 + 65536 * 186, 2, 2,
       "an epic gem in the bag: rarity line, the one-equipped note, the body"},
      {2, "[c_rare](T3201)[/c]\n", 1, 59 + 256 * 87 + 65536 * 196, 2, 0, "a rare item whose body is one blank"},
      {3, "Heals.(T3206)\n", 6, 87 + 256 * 87 + 65536 * 120, 1, 0, "a consumable's note at the end"},
      {4, "[c_legd](T3203)[/c]\nOld.", 1, 247 + 256 * 136 + 65536 * 8, 2, 2, "a legendary item"},
  };
  for (const Case& c : cases) {
    CInstance* slot = Slot(2, c.slot);
    // The drawer takes the body as an argument, so the description is read from the slot's own
    // record (entry 3) and the panel's text and item agree.
    const ksl::Value desc = ArrayAt(ArrayAt(run->Global("g_inv_0"), int32_t(c.slot)), 3);
    Draw(slot, 2, desc.Text());
    // The drawer builds on the body it was given. For the Bow the blank is dropped, and what
    // remains is the rarity line with its line break.
    EXPECT_EQ(Body(), c.body) << c.what;
    const auto icons = Of(kSprCornerIcons);
    ASSERT_EQ(icons.size(), 1u) << c.what;
    EXPECT_EQ(icons[0].record.frame, c.icon) << c.what;
    const auto line = Separator();
    EXPECT_EQ(uint32_t(line[4].Real()), c.separator) << c.what;
    EXPECT_EQ(line[3].Real(), c.thickness) << c.what;
    const auto ornaments = Of(kSprOrnament);
    ASSERT_EQ(ornaments.size(), c.ornaments) << c.what;
    if (c.ornaments == 2) { EXPECT_EQ(ornaments[1].record.xScale, -1) << c.what << ": the right one mirrored"; }
    Destroy(slot);
  }
}

TEST_F(Panels, TheActionMenuShowsWhileTheSlotsMenuIsOpen) {
  CInstance* slot = Slot(2, 0);
  // Both fields are at 1 before the first draw as well, so the two draws differ in
  // pc_item_RMB_menu alone.
  Set(slot, "gp_text_alpha", 1);
  Set(slot, "gp_text_y_lerp", 1);
  Draw(slot, 2);
  EXPECT_TRUE(Outlined().empty()) << "no menu open";
  Set(slot, "pc_item_RMB_menu", true);
  Draw(slot, 2);
  ASSERT_EQ(Outlined().size(), 2u);
  EXPECT_EQ(Outlined()[0], "T5502") << "a right-click menu's first row";
  EXPECT_EQ(Outlined()[1], "T5501");
  for (const RecordedDraw& d : Of(76)) EXPECT_EQ(d.record.colour, kGlow) << "the frame glows";
  run->EnterRoom(6);
  Set(Control(), "gp_glow_color", double(kGlow));
  // The slot's menu flag is still set, so it is the room that keeps the rows away.
  Draw(slot, 2);
  EXPECT_TRUE(Outlined().empty()) << "never after a challenge's won battle";
}

class AttackPanels : public Panels {
 protected:
  void SetUp() override {
    Panels::SetUp();
    if (run == nullptr) return;
    SetStartStatTable();
    run->SetGlobal("g_gold", 100);
    run->SetGlobal("g_gold_robbed", 0);
    run->SetGlobal("g_challenge_mode", false);
    attack_ = Make(2);
    // Alignment 0 and type 1 point the panel at row 0, entry 1 of the g_wound tables, which is the
    // entry Slot1 fills.
    Set(attack_, "alignment", 0);
    Set(attack_, "type", 1);
  }
  // The hero's slot 1 holds the attack.
  void Slot1(double id, bool connects, bool trap, bool tech) {
    // The tables are built anew on each call, two rows of 8 zeros, so nothing set for an earlier
    // case is left in them.
    for (const char* table : {"g_wound_id", "g_wound_should_connect", "g_wound_is_a_trap", "g_wound_is_a_tech"}) {
      run->SetGlobal(table, ArrayOf({CallBuiltin("array_create", {8, 0}), CallBuiltin("array_create", {8, 0})}));
    }
    CallBuiltin("array_set", {ArrayAt(run->Global("g_wound_id"), 0), 1, id});
    CallBuiltin("array_set", {ArrayAt(run->Global("g_wound_should_connect"), 0), 1, connects});
    CallBuiltin("array_set", {ArrayAt(run->Global("g_wound_is_a_trap"), 0), 1, trap});
    CallBuiltin("array_set", {ArrayAt(run->Global("g_wound_is_a_tech"), 0), 1, tech});
  }
  CInstance* attack_ = nullptr;
};

// Attack 5 against defence 5 warns with T997 and 6 against 5 does not. The same 5 against 5 is
// fine for attack 1, which does not connect. Attack 12 warns with T995 at 4 gold, while attack 13
// is content with 10.
TEST_F(AttackPanels, TheFirstWarningThatHoldsShowsUnderThePanel) {
  struct Case {
    double id;
    bool connects;
    double atk, enemy_def, gold;
    const char* warning;  // "" for none
  };
  const Case cases[] = {
      {3, true, 5, 5, 100, "T997"},  // attack equal to the enemy's defence cannot hurt
      {3, true, 6, 5, 100, ""},     {12, false, 5, 5, 4, "T995"}, {13, false, 5, 5, 10, ""}, {1, false, 5, 5, 100, ""},
  };
  for (const Case& c : cases) {
    Slot1(c.id, c.connects, false, false);
    // The comparison is the hero's stat 0 against the enemy's stat 1, hence the two different
    // rows.
    g_Stats[0][0] = c.atk;
    g_Stats[1][1] = c.enemy_def;
    run->SetGlobal("g_gold", c.gold);
    const double height = Draw(attack_, 12, "").Real();
    const auto banner = Of(kSprBanner);
    if (*c.warning == 0) {
      EXPECT_TRUE(banner.empty()) << c.id;
      EXPECT_EQ(height, 41) << c.id;
      continue;
    }
    ASSERT_EQ(banner.size(), 1u) << c.id;
    EXPECT_EQ(height, 45) << c.id << ": 4 taller";
    // The banner's text is laid out after the title and body, so it is the last one noted.
    EXPECT_EQ(g_Typeset.back(), c.warning) << c.id;
  }
}

TEST_F(AttackPanels, TheFrameTakesTheColoursOfTheAttacksNature) {
  // The expected colours are read from the program's own globals, so a changed palette does not
  // break the test.
  const uint32_t connect = uint32_t(run->Global("g_cc_connect_lt").Real());
  const uint32_t tech = uint32_t(run->Global("g_cc_tech_lt").Real());
  const uint32_t trap = uint32_t(run->Global("g_cc_trap_lt").Real());
  g_Stats[0][0] = 9;  // no warning
  Slot1(3, true, false, false);
  Draw(attack_, 12, "");
  ASSERT_EQ(Of(kSprAttackFrame).size(), 1u);
  EXPECT_EQ(Of(kSprAttackFrame)[0].record.colour, connect);
  EXPECT_EQ(Of(kSprConnectSign).size(), 1u) << "a connecting attack's sign";
  // An attack with two natures gets no single tinted frame but two half frames, the second
  // mirrored by an xScale of -1.
  Slot1(3, false, true, true);
  Draw(attack_, 12, "");
  const auto halves = Of(kSprHalfFrame);
  ASSERT_EQ(halves.size(), 2u);
  EXPECT_EQ(halves[0].record.colour, tech) << "a technique and trap: tech on the left";
  EXPECT_EQ(halves[1].record.colour, trap);
  EXPECT_EQ(halves[1].record.xScale, -1);
  EXPECT_TRUE(Of(kSprConnectSign).empty());
}

// Attack 12 without gold would bring the T995 banner in battle. With skip_battle_data set the
// panel keeps its plain height of 41, and the attack comes from attack_enum, since Slot1 is not
// called here.
TEST_F(AttackPanels, AnUnlockedAttackNeverWarns) {
  Set(attack_, "skip_battle_data", true);
  Set(attack_, "attack_enum", 12);
  run->SetGlobal("g_gold", 0);
  EXPECT_EQ(Draw(attack_, 12, "").Real(), 41);
  EXPECT_TRUE(Of(kSprBanner).empty());
  const auto icons = Of(346);
  ASSERT_EQ(icons.size(), 1u);
  EXPECT_EQ(icons[0].record.frame, 12) << "the icon of the popup's attack";
}

// At pos 1 the hero's stat 1 must be lower than the enemy's stat 0 to warn, so 4 against 5 warns
// and 5 against 5 does not. At pos 0 a tie of stat 0 with the enemy's stat 1 is enough. Pos 2
// stays quiet even at 0 against 9.
TEST_F(Panels, AStatPanelWarnsWhenTheHerosStatComparesBadly) {
  CInstance* stat = Make(2);
  struct Case {
    double pos, hero, enemy;
    int32_t hero_stat, enemy_stat;
    bool warns;
  };
  const Case cases[] = {{1, 5, 5, 1, 0, false}, {1, 4, 5, 1, 0, true}, {0, 5, 5, 0, 1, true}, {2, 0, 9, 2, 2, false}};
  for (const Case& c : cases) {
    // Back to 5 everywhere, or a number from the case before would still count.
    for (auto& s : g_Stats) s[0] = s[1] = 5;
    g_Stats[c.hero_stat][0] = c.hero;
    g_Stats[c.enemy_stat][1] = c.enemy;
    Set(stat, "pos", c.pos);
    const double height = Draw(stat, 117, "Line").Real();
    EXPECT_EQ(height, c.warns ? 53 : 41) << c.pos;
    bool line = false;
    // rfind from position 0 matches at the start of the text alone, so a line counts when it
    // begins with ": T312", whatever follows.
    for (size_t i = 0; i < run->Draws().size(); ++i) line |= run->Draws()[i].text.rfind(": T312", 0) == 0;
    if (c.warns) { EXPECT_TRUE(line) << c.pos; }
  }
}

TEST_F(Panels, AnOfferedItemSitsInItsBubblesSlot) {
  // The last number, 17, is the item's frame, which the icon drawn in the bubble must show.
  run->SetGlobal("g_e_inv", ArrayOf({ItemRecord(30, "Ring", "Round.", 4, 1, 17)}));
  CInstance* control = Control();
  CallScript(ScriptNamed("show_tooltip"), {"Yours?", true, false, 3, 0, 33, 6});
  const ksl::Value item = Get(control, "speech_bubble_item");
  ASSERT_TRUE(item.Truth());
  CInstance* slot = nullptr;
  // speech_bubble_item holds an instance id, so the slot is looked up among the inventory buttons.
  // Without a match it stays null and the test stops below.
  for (CInstance* i : run->Instances(kObjInvBtn)) slot = i->id == item.Int() ? i : slot;
  ASSERT_NE(slot, nullptr);
  Set(slot, "dragged", false);
  Set(slot, "mouseover", false);
  Set(slot, "mouseover_time", 4);
  Set(control, "speech_bubble_time", 0);
  Draw(control, 6, "Yours?", 170, 120);
  const auto icons = Of(kSprItems);
  ASSERT_EQ(icons.size(), 1u);
  EXPECT_EQ(icons[0].record.frame, 17) << "the offer shows";
  // Drawing the bubble moves the slot along with it: it ends up 3 to the left of the icon and 2
  // above it.
  EXPECT_EQ(Real(slot, "x"), icons[0].record.x - 3);
  EXPECT_EQ(Real(slot, "y"), icons[0].record.y - 2);
  Set(slot, "mouseover_time", 0);
  Draw(control, 6, "Yours?", 170, 120);
  ASSERT_EQ(Of(kSprItems).size(), 1u);
  EXPECT_EQ(Of(kSprItems)[0].record.frame, 54) << "a slot drawn lower than its item shows empty";
}

}  // namespace
}  // namespace game_test

namespace game_test {
namespace {

RValue* ChapterSix(KVObjectBase*, KVObjectBase*, RValue* result, int32_t, RValue**) {
  return ksl::Return(result, ksl::Value(6));
}

// Owner 14 brings the badge T7956, and a body holding T7958 and T7959 brings T7957. With both,
// T7956 comes first.
TEST_F(Panels, StoryBubblesCarryTheirNameBadges) {
  run->OverrideScript("ksl_Script_get_chapter", ChapterSix);
  run->SetGlobal("g_challenge_mode", false);
  run->SetGlobal("g_language", 0);
  CInstance* speaker = Make(2);
  Set(speaker, "speech_bubble_width", 109);
  Set(speaker, "speech_bubble_button", -1);
  struct Case {
    double owner;
    const char* body;
    std::vector<std::string> names;
  };
  const Case cases[] = {
      {33, "Plain words", {}},
      {14, "Warden words", {"[c_yellow]T7956"}},
      {33, "T7958 a T7959 deal", {"[c_yellow]T7957"}},
      {14, "T7958 both T7959", {"[c_yellow]T7956", "[c_yellow]T7957"}},
  };
  for (const Case& c : cases) {
    Set(speaker, "speech_bubble_owner", c.owner);
    Draw(speaker, 3, c.body, 170, 120);
    const auto plates = Of(192), ends = Of(782);
    ASSERT_EQ(plates.size(), c.names.size()) << c.body;
    ASSERT_EQ(ends.size(), c.names.size()) << c.body;
    std::vector<std::string> names;
    // The body is noted in g_Typeset as well, so the badges are picked out by the colour tag they
    // begin with.
    for (const std::string& t : g_Typeset) {
      if (t.rfind("[c_yellow]", 0) == 0) names.push_back(t);
    }
    EXPECT_EQ(names, c.names) << c.body;
    for (size_t i = 0; i < plates.size(); ++i) {
      EXPECT_EQ(plates[i].record.x - ends[i].record.x, 6) << c.body;
      EXPECT_EQ(plates[i].record.y - ends[i].record.y, 1) << c.body;
      // The bubble is centred on 170 and 109 wide, so its left edge is at 170 - 54 = 116. The end
      // piece stands 6 further left, at 110, and the plate on the edge itself.
      EXPECT_EQ(ends[i].record.x, 170 - 54 - 6) << c.body << ": beside the bubble's left edge";
    }
  }
}

}  // namespace
}  // namespace game_test
