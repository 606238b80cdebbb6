// The option and debug-selector captions, written on a button's first step: the value alone in
// the pause menu, the label, ": " and the value elsewhere (texts read "T<id>" here).
#include <gtest/gtest.h>

#include <string>

#include "tests/game/ui/ButtonTestSupport.h"

namespace game_test {
namespace {

// Stands in for the enemy name script with a fixed name holding underscores, so the type 191 row
// can show that the caption turns them into spaces: "big_bad_rat" must come out as "big bad rat".
RValue* EnemyWithUnderscores(KVObjectBase*, KVObjectBase*, RValue* result, int32_t, RValue**) {
  return ksl::Return(result, ksl::Value("big_bad_rat"));
}

// One row of the caption table: the globals to set first, then the text expected in each of the
// two places.
struct Caption {
  int32_t type;
  std::vector<std::pair<const char*, ksl::Value>> globals;
  const char* page;   // on the options page or the debug selector
  const char* pause;  // in the pause menu; null: the button gets no caption there
};

class ButtonCaptions : public ButtonRun {
 protected:
  // A button outside menu pages, or (in the pause menu) on the options page.
  std::string CaptionOf(int32_t type, double menu = -1) {
    CInstance* b = Make(kObjBtn, 100, 100);
    Set(b, "type", type);
    Set(b, "menu", menu);
    Set(b, "text", "none");
    // The caption is written during this single frame. The "none" set above is what remains when
    // the button writes nothing, which is how the rows with a null pause text are recognised.
    run->Frames(1);
    const std::string text = Get(b, "text").Text();
    // The step must mark the button as initialised even when it gave it no caption.
    EXPECT_TRUE(Truth(b, "init"));
    Destroy(b);
    return text;
  }
};

TEST_F(ButtonCaptions, OptionsShowTheirValueAloneInThePauseMenuAndAfterTheirLabelElsewhere) {
  run->OverrideScript("ksl_Script_get_enemy_name", EnemyWithUnderscores);
  const ksl::Value shardEnemy("\xE2\x91\xA3");
  // Globals set by one row stay set for the later rows and for the second pass, since nothing
  // resets them. A row that depends on a global has to set it itself, as the type 193 row does
  // with g_enemy_type after the type 191 row left 4 there.
  const Caption cases[] = {
      {112, {{"g_fullscreen", 0}}, "T92: T90", "T90"},
      {112, {{"g_fullscreen", 1}}, "T92: T91", "T91"},
      {113, {{"g_window_scale", 2}}, "T93: 2x", "2x"},
      {118, {{"g_show_stat_info", 1}}, "T94: T91", "T91"},
      {119, {{"g_pause_setting", 0}}, "T95: T90", "T90"},
      {199, {{"g_gamepad_auto", false}, {"g_gamepad_mode_enabled", false}}, "T95: T5516", "T5516"},
      {199, {{"g_gamepad_auto", true}}, "T95: TODO", "TODO"},
      {156, {{"g_difficulty", 1}}, "T156: ---", "---"},  // the difficulty cannot change now
      {197, {}, "T0", "T0"},
      {170, {{"g_color_scheme", 2}}, "T5541: T6566", "T6566"},
      {189, {{"g_autosave_enabled", 1}}, "T189: T91", "T91"},
      {182, {{"g_starting_chapter", 0}}, "chapter: prologue", nullptr},
      {182, {{"g_starting_chapter", 3}}, "chapter: 3", nullptr},
      {190, {{"g_character_class", 0}}, "character: T700", nullptr},
      {190, {{"g_character_class", 1}}, "character: T703", nullptr},
      {190, {{"g_character_class", 3}}, "character: T702", nullptr},
      {191, {{"g_enemy_type", 4}}, "enemy: big bad rat", nullptr},
      {193, {{"g__shard", 4}, {"g_enemy_type", shardEnemy}}, "fleet shard: nourishment + courage", nullptr},
  };
  for (const bool paused : {false, true}) {
    CInstance* menu = paused ? Make(kObjIngameMenu, -300, -300) : nullptr;
    if (menu != nullptr) {
      Set(menu, "anim_counter", 0);
      Set(menu, "anim_counter_max", 0);
      Set(menu, "y_offset", 0);
    }
    for (const Caption& c : cases) {
      for (const auto& [name, value] : c.globals) run->SetGlobal(name, value);
      // A null pause text becomes the untouched "none". Type 182 with chapter 3 is expected as
      // "chapter: 3" in the first pass and as "none" in the paused one.
      const std::string expected = paused ? (c.pause ? c.pause : "none") : c.page;
      EXPECT_EQ(CaptionOf(c.type, paused ? 211 : -1), expected) << "type " << c.type << (paused ? " in the pause menu" : "");
    }
    if (menu != nullptr) Destroy(menu);
  }
}

TEST_F(ButtonCaptions, TheDifficultyShowsItsValueWhileItCanChange) {
  // Without this answer the caption would end in "---", as in the type 156 row of the table above.
  run->OverrideScript("ksl_Script_diff_ok", Yes);
  run->SetGlobal("g_difficulty", 2);
  EXPECT_EQ(CaptionOf(156), "T156: T98");
}

TEST_F(ButtonCaptions, TheFleetShardShowsOnlyForItsEnemyAndTheSubButtonIsSilent) {
  CInstance* shard = Make(kObjBtn, 100, 100);
  Set(shard, "type", 193);
  run->SetGlobal("g_enemy_type", 4);
  // With shard 0 the button still gets a caption, ending in "none", but hides itself, so both the
  // text and the flag are checked.
  run->SetGlobal("g__shard", 0);
  run->Frames(1);
  EXPECT_FALSE(Truth(shard, "visible"));
  EXPECT_EQ(std::string(Get(shard, "text").Text()), "fleet shard: none");
  CInstance* sub = Make(kObjBtn, 200, 100);
  Set(sub, "type", 131);
  // The link to the parent is stored as an instance id, not as a pointer.
  Set(sub, "parent_btn", shard->id);
  run->Frames(1);
  EXPECT_EQ(Real(sub, "hover_sound"), -1);
}

TEST_F(ButtonCaptions, TheDebugSelectorWrapsPastTheChaptersListAndAsksForItsCaptionAgain) {
  // Builds the list [2, 3] and makes it the only entry of the per-chapter table, which chapter 0
  // then reads.
  ksl::Value characters = CallBuiltin("array_create", {2, 0});
  CallBuiltin("array_set", {characters, 0, 2});
  CallBuiltin("array_set", {characters, 1, 3});
  ksl::Value perChapter = CallBuiltin("array_create", {1, characters});
  run->SetGlobal("g_characters_per_chapter", perChapter);
  run->SetGlobal("g_starting_chapter", 0);
  // The list's last index is 1, so 2 is already past its end. The handler has to fall back to
  // index 0, whose entry makes the character class 2.
  run->SetGlobal("g__character", 2);
  CInstance* b = Button(190);
  // Calling the event directly, outside a frame, lets the test see init cleared before the next
  // step sets it again and rewrites the caption.
  ksl_Object_obj_btn_Other_13(b, b);
  EXPECT_EQ(run->Global("g__character").Real(), 0) << "past the list's end wraps to its first";
  EXPECT_EQ(run->Global("g_character_class").Real(), 2);
  EXPECT_FALSE(Truth(b, "init"));
  run->Frames(1);
  EXPECT_EQ(std::string(Get(b, "text").Text()), "character: T701");
}

}  // namespace
}  // namespace game_test
