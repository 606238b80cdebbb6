// Saving and loading the whole game state: game_save, game_save_buffer, game_load and
// game_load_buffer. Saving writes the image at once; loading only queues a buffer, and the frame
// applies it at its start (Game_ApplyQueuedLoad), so that no event runs while the rooms and
// instances are replaced.
//
// The image, at alignment 1 and little-endian: the header (version 852, game id, room, the
// game-wide built-ins), the global variables, the cameras (version-2 data), the run-time room
// table with every room and its instances, and the virtual keys.
//
// Invariant: a load is all or nothing. The whole image is read and checked (every count and
// length against the bytes left) into a staged form before anything is applied; a damaged or
// foreign image is refused with a message and the running game stays exactly as it was.
// Main thread only.
#pragma once
#include <cstdint>

class IBuffer;

constexpr int32_t GAME_SAVE_VERSION = 852;

// Writes the image to the file, resolved into the save area.
void Game_SaveToFile(const char* name);
// Appends the image at the buffer's position; false when the buffer does not exist.
bool Game_SaveToBuffer(int32_t buffer);
// Reads the file (save area first, then the program's own files) and queues it for the next frame.
void Game_LoadFromFile(const char* name);
// Queues the buffer itself (the game keeps it); false when it does not exist or the load is
// refused because a load from a file is waiting.
bool Game_LoadFromBuffer(int32_t buffer);
// Called by the frame before input: applies the queued image, if any. True when an image was
// queued and applied whole.
bool Game_ApplyQueuedLoad();

// The image itself, at the buffer's position.
void Game_WriteImage(IBuffer* buffer);
// Reads and applies the image from the buffer's position; false, with the game unchanged, when it
// is refused.
bool Game_ReadImage(IBuffer* buffer);
// Forgets a waiting load (deleting a buffer read from a file): game end and tests.
void Game_ClearLoadQueue();
