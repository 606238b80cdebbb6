// The header chunk, read twice: the pre-pass takes the names, the switches and (from format
// version 8) the window, then registers the built-ins; the chunk pass takes the ids, the window
// again and the room order.
#include "runtime/Files/Runner/DataFileHeader.h"

#include <cstring>

#include "runtime/Files/Code/CodeSource.h"
#include "runtime/Files/Code/VMStringConstants.h"
#include "runtime/Files/Run/FrameTick.h"
#include "runtime/Files/Runner/DataFileFormat.h"
#include "runtime/Files/Runner/DataFileImage.h"
#include "runtime/Files/Runner/DataFileReaders.h"
#include "runtime/Files/Runner/DataFileSeams.h"
#include "runtime/Files/Runner/WadCodeSeam.h"
#include "runtime/Platform/Console.h"
#include "runtime/Platform/MemoryManager.h"

bool LayoutGeneration2 = false;
bool CodeFormat15 = false;
uint64_t FeatureMask = ~uint64_t(0);
int32_t WindowWidth = 1024;
int32_t WindowHeight = 768;
uint32_t WindowFlags = 0;

WadHeaderInfo g_WadHeader;
WadDirectories g_WadDirectories;

namespace {

namespace F = WadHeaderField;

// The fixed part of the header and the room order must lie inside the payload.
bool CheckHeader(const WadChunk& chunk, uint32_t* roomCount) {
  // This minimum of 132 bytes covers every fixed field, which is what lets U32 and U64 below read
  // without checks of their own.
  if (chunk.length < WAD_HEADER_MIN_LENGTH) {
    return Wad_Fail(chunk.tag, "header of %u bytes is shorter than the %u the format needs",
                    chunk.length, WAD_HEADER_MIN_LENGTH);
  }
  if (!chunk.ReadU32(F::RoomOrder, roomCount, "room order count")) return false;
  return chunk.CheckPayloadRange(F::RoomOrder + 4, uint64_t(*roomCount) * 4, "room order");
}

// Does no range check; call it only after CheckHeader has accepted the chunk, and only for fixed
// fields.
uint32_t U32(const WadChunk& chunk, uint32_t at) { return Wad_LoadU32(chunk.Payload() + at); }

// Copied byte by byte because the address need not be aligned for a 64-bit read.
uint64_t U64(const WadChunk& chunk, uint32_t at) {
  uint64_t v;
  std::memcpy(&v, chunk.Payload() + at, 8);
  return v;
}

// The old copy is released only once the new text has been read, so a bad reference leaves the
// field intact. The fallback replaces a null text only; an empty name in the file is kept as
// empty.
bool KeepName(const WadChunk& chunk, uint32_t at, const char* fallback, char** field,
              const char* what) {
  const char* text = nullptr;
  if (!chunk.String(U32(chunk, at), &text, what)) return false;
  KV_FREE(*field);
  *field = Wad_CopyText(text ? text : fallback);
  return true;
}

// The window's sides go into sizes, positions and the application surface: a side outside
// 1 .. kWindowSideMax is a load error that names it.
constexpr int32_t kWindowSideMax = 16384;

bool ReadWindowSide(const WadChunk& chunk, uint32_t at, const char* what, int32_t* side) {
  const int32_t value = int32_t(U32(chunk, at));
  if (value < 1 || value > kWindowSideMax) {
    return Wad_Fail(chunk.tag, "window %s %d is outside 1 to %d", what, value, kWindowSideMax);
  }
  *side = value;
  return true;
}

bool ReadWindow(const WadChunk& chunk, uint32_t formatVersion) {
  // Older headers leave the window globals as they are, 1024 by 768 at program start.
  if (formatVersion < WAD_FV_WINDOW) return true;
  if (!ReadWindowSide(chunk, F::WindowWidth, "width", &WindowWidth) ||
      !ReadWindowSide(chunk, F::WindowHeight, "height", &WindowHeight)) {
    return false;
  }
  WindowFlags = U32(chunk, F::WindowFlags);
  // Both passes read the flags word anew, so the launch setting has to be applied here each time
  // or the chunk pass would bring fullscreen back.
  if (g_WadLaunchSettings.inAWindow) WindowFlags &= ~WAD_FLAG_FULLSCREEN;
  return true;
}

// The game speed after the room order, when the header is long enough to hold it; a rate of 0
// or less (or beyond one frame a microsecond) would leave the game unpaced, so it is refused.
bool ReadGameSpeed(const WadChunk& chunk, uint32_t roomCount, double* fps) {
  // With 3 rooms the speed lies at 128 + 4 + 12 = 144, so the payload must have at least 152 bytes
  // to hold it; a shorter one keeps the default and still succeeds.
  const uint64_t at = uint64_t(F::RoomOrder) + 4 + uint64_t(roomCount) * 4;
  *fps = WAD_DEFAULT_GAME_SPEED;
  if (at + 8 > chunk.length) return true;
  double value;
  std::memcpy(&value, chunk.Payload() + at, 8);
  // Written as a negated range so that NaN, which fails every comparison, is refused too.
  if (!(value > 0 && value <= WAD_GAME_SPEED_MAX)) {
    return Wad_Fail(chunk.tag, "game speed %g is not above 0 and at most %g frames a second", value,
                    WAD_GAME_SPEED_MAX);
  }
  *fps = value;
  return true;
}

}  // namespace

// CheckHeader must come first, since the field reads after it are unchecked. The built-ins are
// registered last, once the binder knows the code format and no header field can fail the pass any
// more.
bool Wad_PrePassHeader(const WadChunk& chunk) {
  uint32_t roomCount = 0;
  if (!CheckHeader(chunk, &roomCount)) return false;
  if (g_DebugConsole) g_DebugConsole->Output("Get Header Information\n");
  WadHeaderInfo& h = g_WadHeader;
  h.header = chunk.Payload();
  h.headerLength = chunk.length;
  h.debuggerOff = chunk.Payload()[F::DebuggerOff] != 0;
  h.formatVersion = chunk.Payload()[F::FormatVersion];
  if (!KeepName(chunk, F::ConfigName, "Default", &h.configName, "configuration name")) return false;
  if (!KeepName(chunk, F::GameName, "", &h.gameName, "game name")) return false;
  h.gameId = int32_t(U32(chunk, F::GameId));
  CodeFormat15 = h.formatVersion >= WAD_FV_CODE_FORMAT_15;
  g_WadCodeBinder.setCodeFormat15(CodeFormat15);
  // Taken from the raw word rather than from WindowFlags, which ReadWindow sets later and only
  // from format version 8.
  uint32_t flags = U32(chunk, F::WindowFlags);
  h.storeBuild = (flags & WAD_FLAG_STORE_BUILD) != 0;
  h.extensionYesNo = (flags & WAD_FLAG_EXTENSION_YES_NO) != 0;
  if (h.formatVersion >= WAD_FV_DISPLAY_NAME) {
    if (!KeepName(chunk, F::DisplayName, "Made with Kilnworks", &h.displayName, "display name")) {
      return false;
    }
  } else {
    KV_FREE(h.displayName);
    h.displayName = Wad_CopyText("Made with Kilnworks");
  }
  if (h.formatVersion >= WAD_FV_FIELD_68) h.field68 = U64(chunk, F::Field68);
  // Without a stored mask all bits are set, so a test of any feature bit succeeds for older files.
  FeatureMask = h.formatVersion >= WAD_FV_FEATURE_MASK ? U64(chunk, F::FeatureMask) : ~uint64_t(0);
  if (h.formatVersion >= WAD_FV_FIELD_78) h.field78 = U32(chunk, F::Field78);
  if (h.formatVersion >= WAD_FV_FIELD_7C) h.field7C = U32(chunk, F::Field7C);
  if (!ReadWindow(chunk, h.formatVersion)) return false;
  // Below format version 8 the surface size is not set here and keeps its previous value, 0 in a
  // fresh header.
  if (h.formatVersion >= WAD_FV_WINDOW) {
    h.appSurfaceWidth = WindowWidth;
    h.appSurfaceHeight = WindowHeight;
  }
  if (g_DebugConsole) g_DebugConsole->Output("InitKSLFunctions\n");
  h.layoutGeneration = U32(chunk, F::LayoutGeneration);
  LayoutGeneration2 = h.layoutGeneration >= 2;
  if (!ReadGameSpeed(chunk, roomCount, &h.gameSpeed)) return false;
  GameSpeed_SetFPS(&g_GameSpeed, h.gameSpeed);
  g_WadCodeBinder.registerBuiltins();
  return true;
}

// Repeats the header and window checks, as it takes its own chunk, but leaves names, switches and
// game speed as the pre-pass set them.
bool Wad_ReadHeader(const WadChunk& chunk) {
  uint32_t roomCount = 0;
  if (!CheckHeader(chunk, &roomCount)) return false;
  WadHeaderInfo& h = g_WadHeader;
  h.header = chunk.Payload();
  h.headerLength = chunk.length;
  h.formatVersion = chunk.Payload()[F::FormatVersion];
  if (!ReadWindow(chunk, h.formatVersion)) return false;
  h.gameId = int32_t(U32(chunk, F::GameId));
  std::memcpy(h.identifier, chunk.Payload() + F::Identifier, sizeof h.identifier);
  h.lastInstanceId = U32(chunk, F::LastInstanceId);
  h.lastTileId = U32(chunk, F::LastTileId);
  h.roomOrderCount = roomCount;
  // Points into the image and is not a copy, so the room order must not be read after the image is
  // released.
  h.roomOrder = chunk.Payload() + F::RoomOrder + 4;
  return true;
}

// The owned blocks are freed before each struct is reset, since the reset drops the only pointers
// kept here. For the features only the array is freed; the names it points to belong to the image.
void Wad_FreeHeader() {
  KV_FREE(g_WadHeader.configName);
  KV_FREE(g_WadHeader.gameName);
  KV_FREE(g_WadHeader.displayName);
  g_WadHeader = WadHeaderInfo{};
  KV_FREE(g_WadDirectories.features);
  g_WadDirectories = WadDirectories{};
  VM_ForgetStringConstants();
  g_DataStrings = DataStringTable{};
  LayoutGeneration2 = false;
  CodeFormat15 = false;
  FeatureMask = ~uint64_t(0);
}

// Usable only after Wad_ReadHeader has succeeded: until then the room order pointer is null.
int32_t Wad_RoomOrderEntry(uint32_t i) {
  return int32_t(Wad_LoadU32(g_WadHeader.roomOrder + i * 4));
}

// Decodes the entry from the image at each call, so it needs both the image and the directories
// that Wad_FreeHeader clears.
int32_t Wad_GameEndScript(uint32_t i) {
  return int32_t(Wad_LoadU32(g_WadDirectories.gameEndScripts + i * 4));
}
