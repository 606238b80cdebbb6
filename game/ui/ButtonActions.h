// The click actions of the button types, one function per action, named after the lowest type
// number that shares it. The action runs with the clicked button as `self`; it answers
// kStop to end the click at once (no click sound), kGoOn to let the click's common tail run.
#pragma once

#include "runtime/Files/Code/KSL.h"

namespace button_actions {

enum class Flow { kGoOn, kStop };
using Action = Flow (*)(ksl::Context& ksl);

Flow Type120(ksl::Context& ksl);  // 120: Show or hide the bottom bar
Flow Type121(ksl::Context& ksl);  // 121: Pause: user event 1 of obj_control
Flow Type173(ksl::Context& ksl);  // 173: Open the map overview, or start closing it
Flow Type155(ksl::Context& ksl);  // 155: Pan the map camera back to its target
Flow Type100(ksl::Context& ksl);  // 100: Battle: announce the chosen attack, or hurry the announcement; remove the button
Flow Type162(ksl::Context& ksl);  // 162: Close the unlock popup
Flow Type123(ksl::Context& ksl);  // 123, 148, 149, 150, 135: Accept the offer of a map structure
Flow Type122(ksl::Context& ksl);  // 122, 151, 152: Decline the offer of a map structure
Flow Type126(ksl::Context& ksl);  // 126: Regenerate the floor at the next multiple of three
Flow Type138(ksl::Context& ksl);  // 138: Take the dungeon elevator back to town
Flow Type147(ksl::Context& ksl);  // 147: Start fishing
Flow Type136(ksl::Context& ksl);  // 136: Buy two of the offered item for half its price
Flow Type124(ksl::Context& ksl);  // 124: Try the bunker word lock
Flow Type180(ksl::Context& ksl);  // 180: Open the bunker word lock, or close the prompt of a cleared bunker
Flow Type178(ksl::Context& ksl);  // 178: Take everything from the loot container
Flow Type125(ksl::Context& ksl);  // 137, 125, 127, 146, 164, 496: Close the prompt and remove the button
Flow Type495(ksl::Context& ksl);  // 495: Descend one floor
Flow Type116(ksl::Context& ksl);  // 116: Leave the spoils (with warnings, the challenge boss return and the fight-simulator exit), then as 128
Flow Type128(ksl::Context& ksl);  // 128: Leave the battle or spoils room for the map
Flow Type114(ksl::Context& ksl);  // 114: Challenge mode: reroll the dice that are not in a nest
Flow Type102(ksl::Context& ksl);  // 102: Open the story save-slot page and list the saves
Flow Type103(ksl::Context& ksl);  // 103: Open the leaderboard page
Flow Type2009(ksl::Context& ksl);  // 2009: Continue the saved challenge run
Flow Type154(ksl::Context& ksl);  // 154: Town: choose the character; title menu: start a challenge run with that class
Flow Type2012(ksl::Context& ksl);  // 2012: Confirm a new challenge run over the saved one, then as 2013
Flow Type2013(ksl::Context& ksl);  // 2013: Cancel the challenge-run question
Flow Type109(ksl::Context& ksl);  // 109: Back
Flow Type112(ksl::Context& ksl);  // 112: Switch full screen
Flow Type113(ksl::Context& ksl);  // 113: Next window scale (1 to 3)
Flow Type170(ksl::Context& ksl);  // 170: Next colour scheme (0 to 4)
Flow Type156(ksl::Context& ksl);  // 156: Next difficulty (0 to 2)
Flow Type182(ksl::Context& ksl);  // 182: Debug start selector: next starting chapter (0 to 6)
Flow Type190(ksl::Context& ksl);  // 190: Debug start selector: next character
Flow Type191(ksl::Context& ksl);  // 191: Debug start selector: next enemy
Flow Type193(ksl::Context& ksl);  // 193: Debug start selector: next shard (0 to 6)
Flow Type192(ksl::Context& ksl);  // 192: Start the debug fight simulator with the debug start selector's choices
Flow Type119(ksl::Context& ksl);  // 119: Switch the pause option
Flow Type118(ksl::Context& ksl);  // 118: Switch the statistics information option
Flow Type199(ksl::Context& ksl);  // 199: Switch gamepad mode
Flow Type104(ksl::Context& ksl);  // 104: Open the in-game menu from the journal
Flow Type108(ksl::Context& ksl);  // 108: Load the save slot shown by the button
Flow Type176(ksl::Context& ksl);  // 176: Take the elevator from town into the dungeon
Flow Type177(ksl::Context& ksl);  // 177: Open the elevator prompt (answers 494 and 194)
Flow Type497(ksl::Context& ksl);  // 497: Open the smith reset prompt (answers 499 and 498)
Flow Type499(ksl::Context& ksl);  // 499, 2008: Cancel a prompt and unpause
Flow Type2007(ksl::Context& ksl);  // 2007: Confirm the item prompt: use the offered item
Flow Type498(ksl::Context& ksl);  // 498: Reset the current character's smith upgrades
Flow Type494(ksl::Context& ksl);  // 494: Cancel the elevator prompt
Flow Type194(ksl::Context& ksl);  // 194: Continue to the elevator
Flow Type157(ksl::Context& ksl);  // 157: Start the campaign at the chosen starting chapter
Flow Type187(ksl::Context& ksl);  // 187: Greed's offer: pay 8 gold for a dodge
Flow Type188(ksl::Context& ksl);  // 188: Greed's offer: refuse
Flow Type101(ksl::Context& ksl);  // 101, 142: Leave: run-end screen or back to town
Flow Type115(ksl::Context& ksl);  // 115: Ask to delete the save slot shown by the button
Flow Type172(ksl::Context& ksl);  // 172: Confirm the deletion of a save slot
Flow Type106(ksl::Context& ksl);  // 106: Resume the game
Flow Type107(ksl::Context& ksl);  // 107: Turn the in-game menu to page 213
Flow Type175(ksl::Context& ksl);  // 175, 184: Save and quit to room 1
Flow Type105(ksl::Context& ksl);  // 105: Quit the game from the title menu
Flow Type117(ksl::Context& ksl);  // 117: Battle information icon: sound 71 instead of the click
Flow Type129(ksl::Context& ksl);  // 129: Close a window (town building windows, the victory room and others)
Flow Type131(ksl::Context& ksl);  // 131: No action and no click sound
Flow Type132(ksl::Context& ksl);  // 132: Talk to the keeper of the open building
Flow Type163(ksl::Context& ksl);  // 163: Upgrade the open building with an amsidian
Flow Type161(ksl::Context& ksl);  // 161: Advance the dialogue
Flow Type2010(ksl::Context& ksl);  // 2010: Two-step next button of a tutorial hint box
Flow Type133(ksl::Context& ksl);  // 133: Click on the dialogue box: finish the line or skip its reveal
Flow Type179(ksl::Context& ksl);  // 179: Skip the conversation lines that are ready (at most 100); end the credits; jump the final Greed fight to its last stage
Flow Type134(ksl::Context& ksl);  // 134: Open the journal, or start closing it
Flow Type144(ksl::Context& ksl);  // 144: Choose a quest: make its hero, zone and quest current; play its introduction or show its description with the embark button
Flow Type145(ksl::Context& ksl);  // 145: Embark on the chosen quest (warn once while amsidian is carried)
Flow Type139(ksl::Context& ksl);  // 139: Move from the leaderboard page 207 to page 205 (leaderboard animation state 2)
Flow Type140(ksl::Context& ksl);  // 140: End relocation mode; then offer Greed's voracity or close the tooltip
Flow Type141(ksl::Context& ksl);  // 141: Open menu page 206
Flow Type143(ksl::Context& ksl);  // 143: Open menu page 203
Flow Type153(ksl::Context& ksl);  // 153: Skip the tutorial: end it and give the starting inventory, gold and attacks
Flow Type159(ksl::Context& ksl);  // 159: Show the current quest in the journal text window obj_journal
Flow Type160(ksl::Context& ksl);  // 160: Show a journal or tutorial entry in the journal's text pane
Flow Type165(ksl::Context& ksl);  // 165: Change the playable character during a battle
Flow Type166(ksl::Context& ksl);  // 166: Open the first options sub-page
Flow Type167(ksl::Context& ksl);  // 167: Back: save the options when an options page is shown; return to the pause menu's main page, close the menu in the title rooms, or close the journal to its cover
Flow Type168(ksl::Context& ksl);  // 168: Previous options sub-page or journal page
Flow Type169(ksl::Context& ksl);  // 169: Next options sub-page or journal page
Flow Type174(ksl::Context& ksl);  // 174: Close the journal through its toggle button
Flow Type198(ksl::Context& ksl);  // 198: Hide the pause menu and open the sound test
Flow Type181(ksl::Context& ksl);  // 181: Start the credits from the title menu
Flow Type183(ksl::Context& ksl);  // 183: Close Greed's trading menu
Flow Type185(ksl::Context& ksl);  // 185: Open the locked doors of the hero's room with one key
Flow Type197(ksl::Context& ksl);  // 197: Switch to the next offered language
Flow Type196(ksl::Context& ksl);  // 196: Continue the current save slot from its checkpoint
Flow Type195(ksl::Context& ksl);  // 195: Switch to the next hero allowed in this chapter, keeping each hero's shop stock
Flow Type186(ksl::Context& ksl);  // 186: Accept Greed's voracity once per battle
Flow Type189(ksl::Context& ksl);  // 189: Switch autosaving on or off

// The action of a button type; null for a type without one.
Action Find(int32_t type);

}  // namespace button_actions
