// The room and game requests that scripts make. None changes the room itself: each stores a
// request in g_PendingRoom (FrameTick.h), which the tick hands to the room change after the
// present. Values: -1 none, a room index, -100 end the game, -200 restart, -400 abort.
#pragma once
#include <cstdint>

constexpr int32_t kRoomChangeGameEnd = -100;
constexpr int32_t kRoomChangeRestart = -200;
constexpr int32_t kRoomChangeAbort = -400;

// Asks for the room of that index. Refused with "Unable to change room when exiting the game\n"
// on the debug console while an end or abort is pending; a room index without a room reports
// "Unexisting room number: <index>" and aborts the game.
void Command_RoomGoto(int32_t index);
// The next (previous) room of the room order; past the last (before the first) room the game
// aborts with "Moving to next room after the last room." ("Moving to previous room before the
// first room.").
void Command_RoomGotoNext();
void Command_RoomGotoPrevious();
// Asks for a restart; in version-2 data the remote debugger hears "Game restarted".
void Command_GameRestart();
// Asks for the game's end: the data file's game-end code runs first (once per load, with the
// global object as self and other), then the request is stored. Nothing while the remote debugger
// holds the game or while the game-end code runs.
void Command_GameEnd();
// An error ends the game: the abort request, and a quit message so the main loop stops after
// the current frame.
void Command_GameAbort();
// True while the game-end code runs or the end request is pending.
bool Run_IsGameEnding();
