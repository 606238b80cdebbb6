// What the runtime keeps from the data file's header chunk (GEN8) and the loader's other
// directories (string table, code directory, variable and function tables, game-end scripts,
// features). Set by the two passes; cleared by Wad_Free.
#pragma once
#include <cstdint>

#include "runtime/Files/Runner/DataFileFormat.h"

// Runtime-wide switches from the header.
extern bool LayoutGeneration2;  // layout generation 2 or more: layers, cameras, sequences
extern bool CodeFormat15;       // format version 15 or more: the newer FUNC, VARI, CODE layouts
extern uint64_t FeatureMask;    // all bits set below format version 12

// Window size and flags from the header (format version 8 and up), with their defaults.
extern int32_t WindowWidth;
extern int32_t WindowHeight;
extern uint32_t WindowFlags;

struct WadHeaderInfo {
  const uint8_t* header = nullptr;  // the GEN8 payload inside the image
  uint32_t headerLength = 0;
  uint32_t formatVersion = 0;
  bool debuggerOff = false;
  char* configName = nullptr;   // own copy; "Default" when the file names none
  char* gameName = nullptr;     // own copy; the save-area folder and game_project_name
  char* displayName = nullptr;  // own copy; "Made with Kilnworks" when the file names none
  int32_t gameId = 0;
  uint8_t identifier[16] = {};
  uint32_t lastInstanceId = 0;
  uint32_t lastTileId = 0;
  uint32_t layoutGeneration = 0;
  bool storeBuild = false;      // flag 0x1000
  bool extensionYesNo = false;  // flag 0x10000
  uint64_t field68 = 0;         // kept (FV 11+)
  uint32_t field78 = 0;         // kept (FV 13+)
  uint32_t field7C = 0;         // kept (FV 14+)
  int32_t appSurfaceWidth = 0;  // the application surface's starting size
  int32_t appSurfaceHeight = 0;
  uint32_t roomOrderCount = 0;  // the room order: count and room indices in the image
  const uint8_t* roomOrder = nullptr;
  // Frames per second of the game-speed clock (the target rate of version-2 data); the default
  // rate when the header carries none.
  double gameSpeed = WAD_DEFAULT_GAME_SPEED;
};
extern WadHeaderInfo g_WadHeader;

// The other directories the loader keeps.
struct WadDirectories {
  bool hasCodeChunk = false;               // CODE met in the pre-pass
  const uint8_t* variableTable = nullptr;  // VARI payload and its length in 32-bit words
  uint32_t variableTableWords = 0;
  int32_t variableGlobalCount = 0;  // VARI counts (format 15 and up)
  int32_t variableInstanceCount = 0;
  uint32_t gameEndCount = 0;  // KWEN: count and code indices inside the image
  const uint8_t* gameEndScripts = nullptr;
  uint32_t featureCount = 0;  // FEAT: the feature names (pointers into the image)
  const char** features = nullptr;
  bool hasCompiledGame = false;  // the program carries compiled game code
  int32_t codeCount = 0;         // its code entries
};
extern WadDirectories g_WadDirectories;

// The room order's room index i (the caller keeps i below roomOrderCount).
int32_t Wad_RoomOrderEntry(uint32_t i);
// The game-end script list's code index i (the caller keeps i below gameEndCount).
int32_t Wad_GameEndScript(uint32_t i);
