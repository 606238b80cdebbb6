// The parts of a game save image shared by the writer, the staging reader and the apply step.
#pragma once
#include <cstdint>

class IBuffer;
struct CRoom;

// Section 1: the header, as read and not yet applied.
struct GameSaveHeader {
  int32_t version = 0;
  int32_t gameId = 0;
  int32_t room = -1;
  int32_t pendingRoom = -1;
  int32_t transitionKind = 0;
  int32_t score = 0;
  bool showScore = false;
  bool scoreDisplaySet = false;
  char* captionScore = nullptr;  // memory-manager copies, null for none
  int32_t lives = 0;
  bool showLives = false;
  char* captionLives = nullptr;
  double health = 0;
  bool showHealth = false;
  char* captionHealth = nullptr;
  int32_t cursorSprite = -1;
  int32_t frameCount = 0;
  bool drawEnabled = true;
};

// A whole image read and checked, waiting to be applied: the header, the offsets of the sections
// whose owners read them straight into the game (checked already, so they cannot fail), and the
// rooms, built outside the room table.
struct GameSaveStaged {
  GameSaveHeader header;
  int32_t globalsAt = -1;
  int32_t camerasAt = -1;  // -1: the image has no camera section (data before version 2)
  int32_t lastInstanceId = 0;
  int32_t lastTileId = 0;
  int32_t roomCount = 0;
  CRoom** rooms = nullptr;  // roomCount slots, null for an empty one
  int32_t virtualKeysAt = -1;
  bool formatChanged = false;  // another number of globals: "Save game format has changed"
};

void GameSaveHeader_Write(IBuffer* buffer);
// False, with a message, when the header is cut short, of another version or of another game.
bool GameSaveHeader_Read(IBuffer* buffer, GameSaveHeader* header);
void GameSaveHeader_Apply(const GameSaveHeader& header);
void GameSaveHeader_Free(GameSaveHeader* header);

// Reads and checks the image from the buffer's position into `staged`; false, with a message and
// nothing of the game changed, when it is refused. The staged form must be freed either way.
bool GameSave_Stage(IBuffer* buffer, GameSaveStaged* staged);
// Frees what a refused or applied staged form still holds (rooms not taken into the table are
// freed without any event).
void GameSave_FreeStaged(GameSaveStaged* staged);
// Applies a staged image to the game; the staged rooms move into the room table.
void GameSave_Apply(IBuffer* buffer, GameSaveStaged* staged);

// The instance record writer and reader for the room records (installed on first use).
void GameSave_InstallRecordHooks();
// The line every refusal writes to the release console.
void GameSave_Refuse(const char* format, ...) __attribute__((format(printf, 1, 2)));
