// The other assets of the data file the game's code names by number in more than one place: rooms,
// fonts, shaders, sprites and sounds, each named once. tests/game/setup/AssetIndicesTest.cpp checks
// each against the data file (the name it gives, where it gives one).
#pragma once
#include <cstdint>

namespace assets {

// Rooms.
constexpr int32_t kRoomIntro = 0;     // rm_0: the boot and title sequence
constexpr int32_t kRoomMenu = 1;      // rm_1: the title and main menu
constexpr int32_t kRoomTown = 2;      // rm_town: the town
constexpr int32_t kRoomMap = 3;       // rm_map: the dungeon map (persistent)
constexpr int32_t kRoomBattle = 4;    // rm_battle: the battle
constexpr int32_t kRoomSpoils = 5;    // rm_victory: the spoils after a won battle
constexpr int32_t kRoomRunEnd = 6;    // rm_6: the run-end summary
constexpr int32_t kRoomCredits = 8;   // rm_8: the credits

// Fonts.
constexpr int32_t kFontJapanese = 1;   // fnt_main_jp: the Japanese main font
constexpr int32_t kFontDialog = 3;     // fnt_dialog: the dialogue font: body texts, small captions
constexpr int32_t kFontCutscene = 5;   // fnt_cutscene: the cutscene font: titles, buttons, banners

// Shaders (the data file names none).
constexpr int32_t kTextShader = 1;          // the standard text shader
constexpr int32_t kMsdfShader = 2;          // the distance-field text shader
constexpr int32_t kDicePaletteShader = 3;   // the dice palette
constexpr int32_t kItemShader = 5;          // the item tint

// Sprites.
constexpr int32_t kSprBlock = 25;              // as tile mask
constexpr int32_t kSprIcons = 54;              // as card icons, icon
constexpr int32_t kSprItems = 146;             // as item icons, item sheet
constexpr int32_t kSprItemBreak = 152;         // removes its item when it ends; as break
constexpr int32_t kSprBoardCorner = 153;       // as challenge header
constexpr int32_t kSprSail = 201;
constexpr int32_t kSprShine = 229;             // spr_credits_shine
constexpr int32_t kSprShard = 289;             // as rollback
constexpr int32_t kSprSpinner = 309;           // spr_loading_spinner: as save icon
constexpr int32_t kSprLogo = 314;              // spr_logo: as logo intro
constexpr int32_t kSprBuffArrow = 328;         // as arrow
constexpr int32_t kSprAttackIcons = 346;       // as icon, wound icons
constexpr int32_t kSprTown = 355;              // spr_intro_town: as layers
constexpr int32_t kSprShards = 363;            // a frame per shard
constexpr int32_t kSprBorderMarked = 412;      // as highlight border
constexpr int32_t kSprAttackBanner = 418;      // as banner
constexpr int32_t kSprHeroIcon = 453;          // as icons
constexpr int32_t kSprCountIcon = 485;         // as lock
constexpr int32_t kSprAttackFrame = 539;       // as border, frame, icon frame
constexpr int32_t kSprSkipFrame = 544;
constexpr int32_t kSprPicked = 603;            // as smith badge
constexpr int32_t kSprHalfAttackFrame = 630;   // as border half, half frame
constexpr int32_t kSprLogoA = 657;             // spr_boot_logo_a: as logo line
constexpr int32_t kSprStepping = 742;          // speaker 7: one emote steps aside; as portrait alt
constexpr int32_t kSprDamageIcon = 855;        // as heart
// the defeated map enemy: loops until destroyed; as persistent fx
constexpr int32_t kSprLeftover = 889;
// the greed's trade opens on its 13th image; as temptation, tempting
constexpr int32_t kSprTradeOffer = 914;
constexpr int32_t kSprTrayShadow = 933;        // as shadow
constexpr int32_t kSprConnectSign = 943;       // as connect
constexpr int32_t kSprOptionsKnob = 992;
// spr_fill: a plain block the draws stretch and tint; as block, pixel
constexpr int32_t kSprFill = 1074;

// Sounds.
constexpr int32_t kSoundPanel = 6;           // as close
constexpr int32_t kSoundDiggerDeath = 14;    // as blast, chosen, collision, thud
constexpr int32_t kSoundBuff = 18;           // as upgrade
// as back, bottom bar, close, confirm, menu, second click, skip, switch, toggle
constexpr int32_t kSoundClick = 19;
constexpr int32_t kSoundGather = 39;         // as shutters
constexpr int32_t kSoundSwitch = 53;         // as buff, card, hero change
constexpr int32_t kSoundStep = 56;           // as sell
constexpr int32_t kSoundSmack = 61;          // as break, default hit
constexpr int32_t kSoundRoll = 66;           // as dev on
constexpr int32_t kSoundGrab = 67;           // as follow, press, scroll off
constexpr int32_t kSoundHover = 69;          // as arrow hover, back hover
// as back, click, dev off, error, lock hit, no checkpoint, refusal
constexpr int32_t kSoundRefused = 71;
// as arm, dev toggle, leave follow, menu, mute, pick, scroll on, skip prompt
constexpr int32_t kSoundSkip = 72;
constexpr int32_t kSoundMove = 73;           // as drop, swap off, toggle mode
constexpr int32_t kSoundTick = 74;           // as hover
// as auto toggle, hover, hurry, legend, portrait, refused, reveal skipped
constexpr int32_t kSoundPage = 75;
constexpr int32_t kSoundReroll = 77;
constexpr int32_t kSoundRaise = 78;          // as orb
constexpr int32_t kSoundEndReached = 79;     // as bump
constexpr int32_t kSoundRowHover = 80;       // as hover, quiet target
constexpr int32_t kSoundOrb = 82;            // as use
constexpr int32_t kSoundBubble = 83;         // as building, locked, warning
constexpr int32_t kSoundPickUp = 88;         // as spawn
constexpr int32_t kSoundWarning = 101;       // as shine
constexpr int32_t kSoundKohlerTheme = 110;   // as battle loop, boss loop
constexpr int32_t kSoundLastStep = 126;      // as theft
constexpr int32_t kSoundGate = 144;          // as finale flash, sail
constexpr int32_t kSoundTurn = 145;          // as board, page
constexpr int32_t kSoundOpenJournal = 154;   // as close
constexpr int32_t kSoundHeal = 155;
constexpr int32_t kSoundFinaleFlash = 157;
constexpr int32_t kSoundTakeAll = 158;       // as coins gained
constexpr int32_t kSoundLock = 163;          // as equip, lock broken, swap on
constexpr int32_t kSoundChange = 165;        // as debuff
constexpr int32_t kSoundDoorOpens = 169;     // as unlock
constexpr int32_t kSoundDodge = 174;         // as coins spent, coins taken, not chosen
constexpr int32_t kMusicRest = 180;          // mus_jingle_rest_loop: as talk
constexpr int32_t kSoundDespawn = 195;       // as deleted
constexpr int32_t kSoundClosing = 205;       // as shutters

}  // namespace assets
