// Each number the game's code names an asset by (game/setup/ObjectIndices.h, AssetIndices.h) is the
// asset of that name in the default data file, so the two headers cannot drift from the data.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "game/setup/AssetIndices.h"
#include "game/setup/ObjectIndices.h"
#include "tests/game/setup/SetupTestSupport.h"

namespace {

using game_test::CallBuiltin;

// Two tables drive the tests: kNamed pairs a constant with the exact name the data must report,
// and kUnnamed holds constants whose slots have no name, so they can only be checked for
// existence. A row's Kind chooses the builtin that NameOf or Exists calls, because a bare number
// does not say whether it means an object, a room, a font, a sprite or a sound. The lookups go
// through CallBuiltin, so the tests see what the game's own scripts would be told. The last test
// follows a parent link instead, since two objects share one name and a name cannot tell them
// apart.
enum class Kind { kObject, kRoom, kFont, kSprite, kSound };

// One row of either table. KV_NAMED fills it by position, so the order of the fields must stay in
// step with the braces in that macro.
struct Named {
  Kind kind;
  // Filled inside braces, which forbid narrowing: a constant that does not fit in int32_t stops
  // the build instead of being cut short.
  int32_t number;
  // Used in failure messages alone and never compared, so that a failing row can be found by its
  // constant and not just by a number.
  const char* header;  // the header's name for it
  // The expected result of NameOf in the first test. Rows of kUnnamed carry an empty string here,
  // and their test does not read it.
  const char* data;    // the name the data file gives it
};

// Writes the constant once and uses it twice, as a value and, through #, as text, so the name in a
// failure message cannot differ from the constant tested. KV_NAMED(kObject, kObjSave, "obj_save")
// becomes {Kind::kObject, assets::kObjSave, "kObjSave", "obj_save"}. A constant that is renamed or
// removed in the headers breaks the build here.
#define KV_NAMED(kind, constant, data) {Kind::kind, assets::constant, #constant, data}

// Names are compared letter for letter, case included, so each must be copied as the data spells
// it, even where the constant is spelled otherwise (kObjMapUi is "obj_mapUI", kRoomSpoils is
// "rm_victory"). A constant is covered only once it has a row. The text "obj_map_interactable"
// stands in two rows, which would both still pass if their two numbers were swapped.
constexpr Named kNamed[] = {
    KV_NAMED(kObject, kObjControl, "obj_control"),
    KV_NAMED(kObject, kObjMusic, "obj_music"),
    KV_NAMED(kObject, kObjGp, "obj_gp"),
    KV_NAMED(kObject, kObjSave, "obj_save"),
    KV_NAMED(kObject, kObjSaveBak, "obj_save_bak"),
    KV_NAMED(kObject, kObjBg, "obj_bg"),
    KV_NAMED(kObject, kObjFx, "obj_fx"),
    KV_NAMED(kObject, kObjFxController, "FX_CONTROLLER"),
    KV_NAMED(kObject, kObjOfx, "ofx"),
    KV_NAMED(kObject, kObjPixelPart, "obj_pixelpart"),
    KV_NAMED(kObject, kObjMenuIntro, "obj_menu_intro"),
    KV_NAMED(kObject, kObjMenu, "obj_menu"),
    KV_NAMED(kObject, kObjIngameMenu, "obj_ingame_menu"),
    KV_NAMED(kObject, kObjMenuSlider, "obj_menu_slider"),
    KV_NAMED(kObject, kObjMenuOverlay, "obj_menu_overlay"),
    KV_NAMED(kObject, kObjCogOverlay, "obj_cog_overlay"),
    KV_NAMED(kObject, kObjLeaderboardTab, "obj_leaderboard_tab"),
    KV_NAMED(kObject, kObjSoundTest, "obj_soundtest"),
    KV_NAMED(kObject, kObjCredits, "obj_credits"),
    KV_NAMED(kObject, kObjGameover, "obj_gameover"),
    KV_NAMED(kObject, kObjNewUnlock, "obj_new_unlock"),
    KV_NAMED(kObject, kObjAbilityTest, "obj_ability_test"),
    KV_NAMED(kObject, kObjBtn, "obj_btn"),
    KV_NAMED(kObject, kObjHearts, "obj_hearts"),
    KV_NAMED(kObject, kObjStaminaBtn, "obj_stamina_btn"),
    KV_NAMED(kObject, kObjWoundBtn, "obj_wound_btn"),
    KV_NAMED(kObject, kObjWoundBtnOverlay, "obj_wound_btn_overlay"),
    KV_NAMED(kObject, kObjInvBtn, "obj_inv_btn"),
    KV_NAMED(kObject, kObjSelectable, "obj_selectable"),
    KV_NAMED(kObject, kObjDie, "obj_die"),
    KV_NAMED(kObject, kObjGreedPointer, "obj_greed_pointer"),
    KV_NAMED(kObject, kObjTooltip, "obj_tooltip"),
    KV_NAMED(kObject, kObjInventoryInfoOverlay, "obj_inventory_info_overlay"),
    KV_NAMED(kObject, kObjFlyingIcon, "obj_flying_icon"),
    KV_NAMED(kObject, kObjStatusEffect, "obj_status_effect"),
    KV_NAMED(kObject, kObjDialog, "obj_dialog"),
    KV_NAMED(kObject, kObjDialogPointer, "obj_dialog_pointer"),
    KV_NAMED(kObject, kObjSpeechBubble, "obj_speech_bubble"),
    KV_NAMED(kObject, kObjStartTalk, "obj_start_talk"),
    KV_NAMED(kObject, kObjJournalNew, "obj_journal_new"),
    KV_NAMED(kObject, kObjJournal, "obj_journal"),
    KV_NAMED(kObject, kObjJournalBtn, "obj_journal_btn"),
    KV_NAMED(kObject, kObjTutorial, "obj_tutorial"),
    KV_NAMED(kObject, kObjTutorialHighlight, "obj_tutorial_highlight"),
    KV_NAMED(kObject, kObjTown, "obj_town"),
    KV_NAMED(kObject, kObjTownBuilding, "obj_town_building"),
    KV_NAMED(kObject, kObjBattle, "obj_battle"),
    KV_NAMED(kObject, kObjBattleOverlay, "obj_battle_overlay"),
    KV_NAMED(kObject, kObjKohlerBgPart, "obj_kohler_bg_part"),
    KV_NAMED(kObject, kObjLightning, "obj_lightning"),
    KV_NAMED(kObject, kObjMap, "obj_map"),
    KV_NAMED(kObject, kObjMapUi, "obj_mapUI"),
    KV_NAMED(kObject, kObjRoom, "obj_room"),
    KV_NAMED(kObject, kObjCell, "obj_cell"),
    KV_NAMED(kObject, kObjMapObject, "obj_map_object"),
    KV_NAMED(kObject, kObjMapInteractable, "obj_map_interactable"),
    KV_NAMED(kObject, kObjMapInteractable39, "obj_map_interactable"),
    KV_NAMED(kObject, kObjMapNonSolid, "obj_map_non_solid"),
    KV_NAMED(kObject, kObjMapDecoration, "obj_map_decoration"),
    KV_NAMED(kObject, kObjDoor, "obj_door"),
    KV_NAMED(kObject, kObjBunkerDisplay, "obj_bunker_display"),
    KV_NAMED(kObject, kObjBunkerArrow, "obj_bunker_arrow"),
    KV_NAMED(kObject, kObjWeb, "obj_web"),
    KV_NAMED(kObject, kObjBridge, "obj_bridge"),
    KV_NAMED(kObject, kObjNest, "obj_nest"),
    KV_NAMED(kObject, kObjLight, "obj_light"),
    KV_NAMED(kObject, kObjWhirlpoolSpin, "obj_whirpool_spin"),
    KV_NAMED(kObject, kObjCoral, "obj_coral"),
    KV_NAMED(kObject, kObjWater, "obj_water"),
    KV_NAMED(kObject, kObjLava, "obj_lava"),
    KV_NAMED(kObject, kObjAbyss, "obj_abyss"),
    KV_NAMED(kObject, kObjDeepAbyss, "obj_deep_abyss"),
    KV_NAMED(kObject, kObjDeepFloor, "obj_deep_floor"),
    KV_NAMED(kObject, kObjDeepFloorCorner, "obj_deep_floor_corner"),
    KV_NAMED(kObject, kObjFloor, "obj_floor"),
    KV_NAMED(kObject, kObjFloorCorner, "obj_floor_corner"),
    KV_NAMED(kObject, kObjWall, "obj_wall"),
    KV_NAMED(kObject, kObjWallCorner, "obj_wall_corner"),
    KV_NAMED(kObject, kObjBackWall, "obj_back_wall"),
    KV_NAMED(kObject, kObjBurstTemplate, "oPart_Template1"),
    KV_NAMED(kObject, kObjBurstSmash, "oPart_Smash"),
    KV_NAMED(kObject, kObjBurstSlow, "oPart_Slow"),
    KV_NAMED(kObject, kObjBurstStun, "oPart_Stun"),
    KV_NAMED(kObject, kObjBurstPierce, "oPart_Pierce"),
    KV_NAMED(kObject, kObjBurstDrain, "oPart_Drain"),
    KV_NAMED(kObject, kObjBurstDazed, "oPart_Dazed"),
    KV_NAMED(kObject, kObjBurstKnockOut, "oPart_KO"),
    KV_NAMED(kRoom, kRoomIntro, "rm_0"),
    KV_NAMED(kRoom, kRoomMenu, "rm_1"),
    KV_NAMED(kRoom, kRoomTown, "rm_town"),
    KV_NAMED(kRoom, kRoomMap, "rm_map"),
    KV_NAMED(kRoom, kRoomBattle, "rm_battle"),
    KV_NAMED(kRoom, kRoomSpoils, "rm_victory"),
    KV_NAMED(kRoom, kRoomRunEnd, "rm_6"),
    KV_NAMED(kRoom, kRoomCredits, "rm_8"),
    KV_NAMED(kFont, kFontJapanese, "fnt_main_jp"),
    KV_NAMED(kFont, kFontDialog, "fnt_dialog"),
    KV_NAMED(kFont, kFontCutscene, "fnt_cutscene"),
    KV_NAMED(kSprite, kSprShine, "spr_credits_shine"),
    KV_NAMED(kSprite, kSprSpinner, "spr_loading_spinner"),
    KV_NAMED(kSprite, kSprLogo, "spr_logo"),
    KV_NAMED(kSprite, kSprTown, "spr_intro_town"),
    KV_NAMED(kSprite, kSprLogoA, "spr_boot_logo_a"),
    KV_NAMED(kSprite, kSprFill, "spr_fill"),
    KV_NAMED(kSound, kMusicRest, "mus_jingle_rest_loop"),
};

// The slots the data file leaves unnamed: each is still an asset of the file.
constexpr Named kUnnamed[] = {
    KV_NAMED(kObject, kObjKohlerRemains, ""),
    KV_NAMED(kSprite, kSprBlock, ""),
    KV_NAMED(kSprite, kSprIcons, ""),
    KV_NAMED(kSprite, kSprItems, ""),
    KV_NAMED(kSprite, kSprItemBreak, ""),
    KV_NAMED(kSprite, kSprBoardCorner, ""),
    KV_NAMED(kSprite, kSprSail, ""),
    KV_NAMED(kSprite, kSprShard, ""),
    KV_NAMED(kSprite, kSprBuffArrow, ""),
    KV_NAMED(kSprite, kSprAttackIcons, ""),
    KV_NAMED(kSprite, kSprShards, ""),
    KV_NAMED(kSprite, kSprBorderMarked, ""),
    KV_NAMED(kSprite, kSprAttackBanner, ""),
    KV_NAMED(kSprite, kSprHeroIcon, ""),
    KV_NAMED(kSprite, kSprCountIcon, ""),
    KV_NAMED(kSprite, kSprAttackFrame, ""),
    KV_NAMED(kSprite, kSprSkipFrame, ""),
    KV_NAMED(kSprite, kSprPicked, ""),
    KV_NAMED(kSprite, kSprHalfAttackFrame, ""),
    KV_NAMED(kSprite, kSprStepping, ""),
    KV_NAMED(kSprite, kSprDamageIcon, ""),
    KV_NAMED(kSprite, kSprLeftover, ""),
    KV_NAMED(kSprite, kSprTradeOffer, ""),
    KV_NAMED(kSprite, kSprTrayShadow, ""),
    KV_NAMED(kSprite, kSprConnectSign, ""),
    KV_NAMED(kSprite, kSprOptionsKnob, ""),
    KV_NAMED(kSound, kSoundPanel, ""),
    KV_NAMED(kSound, kSoundDiggerDeath, ""),
    KV_NAMED(kSound, kSoundBuff, ""),
    KV_NAMED(kSound, kSoundClick, ""),
    KV_NAMED(kSound, kSoundGather, ""),
    KV_NAMED(kSound, kSoundSwitch, ""),
    KV_NAMED(kSound, kSoundStep, ""),
    KV_NAMED(kSound, kSoundSmack, ""),
    KV_NAMED(kSound, kSoundRoll, ""),
    KV_NAMED(kSound, kSoundGrab, ""),
    KV_NAMED(kSound, kSoundHover, ""),
    KV_NAMED(kSound, kSoundRefused, ""),
    KV_NAMED(kSound, kSoundSkip, ""),
    KV_NAMED(kSound, kSoundMove, ""),
    KV_NAMED(kSound, kSoundTick, ""),
    KV_NAMED(kSound, kSoundPage, ""),
    KV_NAMED(kSound, kSoundReroll, ""),
    KV_NAMED(kSound, kSoundRaise, ""),
    KV_NAMED(kSound, kSoundEndReached, ""),
    KV_NAMED(kSound, kSoundRowHover, ""),
    KV_NAMED(kSound, kSoundOrb, ""),
    KV_NAMED(kSound, kSoundBubble, ""),
    KV_NAMED(kSound, kSoundPickUp, ""),
    KV_NAMED(kSound, kSoundWarning, ""),
    KV_NAMED(kSound, kSoundKohlerTheme, ""),
    KV_NAMED(kSound, kSoundLastStep, ""),
    KV_NAMED(kSound, kSoundGate, ""),
    KV_NAMED(kSound, kSoundTurn, ""),
    KV_NAMED(kSound, kSoundOpenJournal, ""),
    KV_NAMED(kSound, kSoundHeal, ""),
    KV_NAMED(kSound, kSoundFinaleFlash, ""),
    KV_NAMED(kSound, kSoundTakeAll, ""),
    KV_NAMED(kSound, kSoundLock, ""),
    KV_NAMED(kSound, kSoundChange, ""),
    KV_NAMED(kSound, kSoundDoorOpens, ""),
    KV_NAMED(kSound, kSoundDodge, ""),
    KV_NAMED(kSound, kSoundDespawn, ""),
    KV_NAMED(kSound, kSoundClosing, ""),
};

#undef KV_NAMED

// Asks the runtime for the name of an asset and returns it as an owned string, or a fixed
// placeholder when the answer is not a string.
std::string NameOf(Kind kind, int32_t number) {
  // The last branch has no test of its own: whatever is not one of the four kinds before it counts
  // as a sound. A new Kind needs its own branch here and in Exists, or it would be looked up among
  // the sounds.
  const char* getter = kind == Kind::kObject ? "object_get_name"
                       : kind == Kind::kRoom ? "room_get_name"
                       : kind == Kind::kFont ? "font_get_name"
                       : kind == Kind::kSprite ? "sprite_get_name"
                                               : "audio_get_name";
  const ksl::Value name = CallBuiltin(getter, {number});
  // Kind() here is the type tag of the returned value, not the enum above. Text() is read only
  // once the tag says string. The placeholder equals no name in kNamed, so an answer of another
  // type fails the comparison and shows up in the message.
  return name.Kind() == uint32_t(KIND_STRING) ? std::string(name.Text()) : std::string("(not a name)");
}

// The yes-or-no counterpart of NameOf, for slots where a name would prove nothing.
bool Exists(Kind kind, int32_t number) {
  // Branches in the same order as in NameOf, with sound again as the fallback.
  const char* check = kind == Kind::kObject ? "object_exists"
                      : kind == Kind::kRoom ? "room_exists"
                      : kind == Kind::kFont ? "font_exists"
                      : kind == Kind::kSprite ? "sprite_exists"
                                              : "audio_exists";
  return CallBuiltin(check, {number}).Truth();
}

using AssetIndices = game_test::DefaultDataRunTest;

// EXPECT rather than ASSERT lets the loop go on after a mismatch, so one run lists every constant
// that has drifted.
TEST_F(AssetIndices, EachNumberNamesTheAssetOfItsNameInTheDataFile) {
  // NameOf returns a std::string, so this compares the characters and not two pointers.
  for (const Named& a : kNamed) EXPECT_EQ(NameOf(a.kind, a.number), a.data) << a.header << " = " << a.number;
}

// This shows that a number is a slot in use for its kind, not which asset sits there: a constant
// moved to another existing slot of the same kind still passes.
TEST_F(AssetIndices, EachNumberOfAnUnnamedSlotIsAnAssetOfTheDataFile) {
  for (const Named& a : kUnnamed) EXPECT_TRUE(Exists(a.kind, a.number)) << a.header << " = " << a.number;
  // The check tells a slot past the data file's end from one in it.
  for (Kind kind : {Kind::kObject, Kind::kRoom, Kind::kFont, Kind::kSprite, Kind::kSound}) {
    // Without this, a check that answered true to everything would pass the loop above. It covers
    // all five kinds, though kUnnamed has no rooms or fonts. The number must stay above the count
    // of assets of each kind. A scoped enum does not print by itself, hence the cast: 0 is kObject
    // and 4 is kSound.
    EXPECT_FALSE(Exists(kind, 100000)) << int(kind);
  }
}

// Two objects bear the name obj_map_interactable; the map structure is the one under obj_map_object,
// whose events the game runs (the other slot has none).
TEST_F(AssetIndices, TheMapStructureIsTheInteractableUnderTheMapObject) {
  // Settles what the name test cannot, as both interactable rows expect the same text. It leans on
  // kObjMapObject being right, which its own row in kNamed checks.
  EXPECT_EQ(CallBuiltin("object_get_parent", {assets::kObjMapInteractable}).Real(), assets::kObjMapObject);
}

}  // namespace
