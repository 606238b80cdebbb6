// The objects of the data file the game's code names by number, each named once: when the data's order
// moves, only this list moves. tests/game/setup/AssetIndicesTest.cpp checks each against the name the
// data file gives it.
#pragma once
#include <cstdint>

namespace assets {

// The game's controllers: they live through the whole run (obj_control, obj_music, obj_gp, obj_save and
// obj_save_bak are persistent).
constexpr int32_t kObjControl = 76;        // obj_control: the game controller
constexpr int32_t kObjMusic = 56;          // obj_music: the music player
constexpr int32_t kObjGp = 89;             // obj_gp: the gamepad reticle
constexpr int32_t kObjSave = 58;           // obj_save: the save writer
constexpr int32_t kObjSaveBak = 71;        // obj_save_bak: the save backup writer
constexpr int32_t kObjBg = 93;             // obj_bg: the scene background
constexpr int32_t kObjFx = 96;             // obj_fx: the screen effects
constexpr int32_t kObjFxController = 30;   // FX_CONTROLLER: the battle particle controller
constexpr int32_t kObjOfx = 34;            // ofx: a one-shot visual effect
constexpr int32_t kObjPixelPart = 59;      // obj_pixelpart: a pixel particle

// Title, menus and screens.
constexpr int32_t kObjMenuIntro = 13;        // obj_menu_intro: the title sequence
constexpr int32_t kObjMenu = 97;             // obj_menu: the main menu
constexpr int32_t kObjIngameMenu = 91;       // obj_ingame_menu: the pause menu
constexpr int32_t kObjMenuSlider = 87;       // obj_menu_slider: a pause menu slider
constexpr int32_t kObjMenuOverlay = 18;      // obj_menu_overlay: the menu overlay
constexpr int32_t kObjCogOverlay = 72;       // obj_cog_overlay: the options cog overlay
constexpr int32_t kObjLeaderboardTab = 35;   // obj_leaderboard_tab: a leaderboard tab
constexpr int32_t kObjSoundTest = 67;        // obj_soundtest: the sound test
constexpr int32_t kObjCredits = 92;          // obj_credits: the credits
constexpr int32_t kObjGameover = 15;         // obj_gameover: the run-end summary
constexpr int32_t kObjNewUnlock = 0;         // obj_new_unlock: the unlock pop-up
constexpr int32_t kObjAbilityTest = 47;      // obj_ability_test: the ability test screen

// Buttons, dice and the cursor.
constexpr int32_t kObjBtn = 84;                    // obj_btn: a button; the parent of the battle buttons
constexpr int32_t kObjHearts = 83;                 // obj_hearts: a combatant's hearts
constexpr int32_t kObjStaminaBtn = 85;             // obj_stamina_btn: the stamina button
constexpr int32_t kObjWoundBtn = 88;               // obj_wound_btn: a wound button
constexpr int32_t kObjWoundBtnOverlay = 44;        // obj_wound_btn_overlay: the wound button overlay
constexpr int32_t kObjInvBtn = 90;                 // obj_inv_btn: an inventory slot
constexpr int32_t kObjSelectable = 80;             // obj_selectable: a gamepad target
constexpr int32_t kObjDie = 81;                    // obj_die: a die
constexpr int32_t kObjGreedPointer = 86;           // obj_greed_pointer: Greed's pointer
constexpr int32_t kObjTooltip = 26;                // obj_tooltip: a tooltip
constexpr int32_t kObjInventoryInfoOverlay = 24;   // obj_inventory_info_overlay: the inventory info overlay
constexpr int32_t kObjFlyingIcon = 64;             // obj_flying_icon: an icon flying to its slot
constexpr int32_t kObjStatusEffect = 20;           // obj_status_effect: a status effect icon

// Dialogue, journal and tutorial.
constexpr int32_t kObjDialog = 46;              // obj_dialog: a dialogue box
constexpr int32_t kObjDialogPointer = 12;       // obj_dialog_pointer: the dialogue pointer
constexpr int32_t kObjSpeechBubble = 10;        // obj_speech_bubble: a speech bubble
constexpr int32_t kObjStartTalk = 107;          // obj_start_talk: a talk starter
constexpr int32_t kObjJournalNew = 22;          // obj_journal_new: the journal screen
constexpr int32_t kObjJournal = 38;             // obj_journal: the single-page journal
constexpr int32_t kObjJournalBtn = 31;          // obj_journal_btn: a journal button
constexpr int32_t kObjTutorial = 6;             // obj_tutorial: the tutorial
constexpr int32_t kObjTutorialHighlight = 95;   // obj_tutorial_highlight: the tutorial highlight

// The town.
constexpr int32_t kObjTown = 1;            // obj_town: the town
constexpr int32_t kObjTownBuilding = 79;   // obj_town_building: a town building

// The battle.
constexpr int32_t kObjBattle = 77;          // obj_battle: the battle
constexpr int32_t kObjBattleOverlay = 14;   // obj_battle_overlay: the battle overlay
constexpr int32_t kObjKohlerBgPart = 33;    // obj_kohler_bg_part: a piece of Kohler's parallax background
constexpr int32_t kObjKohlerRemains = 43;   // Kohler's remains (no name in the data file)
constexpr int32_t kObjLightning = 7;        // obj_lightning: a lightning strike

// The map and its floor.
constexpr int32_t kObjMap = 78;               // obj_map: the map
constexpr int32_t kObjMapUi = 75;             // obj_mapUI: the map overview panel
constexpr int32_t kObjRoom = 66;              // obj_room: a map room
constexpr int32_t kObjCell = 94;              // obj_cell: a floor cell
constexpr int32_t kObjMapObject = 57;         // obj_map_object: the parent of the map objects
constexpr int32_t kObjMapInteractable = 54;   // obj_map_interactable: a map structure
constexpr int32_t kObjMapInteractable39 = 39; // the older slot of that name: none is ever made, a window's close clears it
constexpr int32_t kObjMapNonSolid = 41;       // obj_map_non_solid: a non-solid map prop
constexpr int32_t kObjMapDecoration = 51;     // obj_map_decoration: a map decoration
constexpr int32_t kObjDoor = 55;              // obj_door: a door
constexpr int32_t kObjBunkerDisplay = 21;     // obj_bunker_display: the bunker's word lock
constexpr int32_t kObjBunkerArrow = 50;       // obj_bunker_arrow: the bunker lock's arrow
constexpr int32_t kObjWeb = 36;               // obj_web: a web
constexpr int32_t kObjBridge = 37;            // obj_bridge: a bridge
constexpr int32_t kObjNest = 82;              // obj_nest: a nest
constexpr int32_t kObjLight = 40;             // obj_light: a light
constexpr int32_t kObjWhirlpoolSpin = 28;     // obj_whirpool_spin: a whirlpool spin
constexpr int32_t kObjCoral = 11;             // obj_coral: a coral
constexpr int32_t kObjWater = 9;              // obj_water: water
constexpr int32_t kObjLava = 25;              // obj_lava: lava
constexpr int32_t kObjAbyss = 27;             // obj_abyss: an abyss
constexpr int32_t kObjDeepAbyss = 49;         // obj_deep_abyss: a deep abyss
constexpr int32_t kObjDeepFloor = 48;         // obj_deep_floor: a deep floor tile
constexpr int32_t kObjDeepFloorCorner = 70;   // obj_deep_floor_corner: a deep floor corner
constexpr int32_t kObjFloor = 61;             // obj_floor: a floor tile
constexpr int32_t kObjFloorCorner = 73;       // obj_floor_corner: a floor corner
constexpr int32_t kObjWall = 68;              // obj_wall: a wall
constexpr int32_t kObjWallCorner = 8;         // obj_wall_corner: a wall corner
constexpr int32_t kObjBackWall = 2;           // obj_back_wall: a back wall

// Particle bursts.
constexpr int32_t kObjBurstTemplate = 16;   // oPart_Template1: the burst template
constexpr int32_t kObjBurstSmash = 19;      // oPart_Smash: smash
constexpr int32_t kObjBurstSlow = 23;       // oPart_Slow: slow
constexpr int32_t kObjBurstStun = 45;       // oPart_Stun: stun
constexpr int32_t kObjBurstPierce = 52;     // oPart_Pierce: pierce
constexpr int32_t kObjBurstDrain = 53;      // oPart_Drain: drain
constexpr int32_t kObjBurstDazed = 65;      // oPart_Dazed: dazed
constexpr int32_t kObjBurstKnockOut = 74;   // oPart_KO: knock-out

}  // namespace assets
