// Section 1 of the game save image: the version, the game id, the room and pending room change,
// and the game-wide built-ins (score, lives, health with their display switches and captions,
// cursor sprite), the frame counter and the draw switch. The header is applied by storing each
// field straight into its built-in's state: a setter could raise events (lives, health) while
// the game is being replaced.
#include <cstdarg>
#include <cstdio>
#include <initializer_list>

#include "runtime/Files/Buffer/IBuffer.h"
#include "runtime/Files/Code/RValue.h"
#include "runtime/Files/Room/RoomStateRecordIO.h"
#include "runtime/Files/Room/Room_Main.h"
#include "runtime/Files/Run/FrameTick.h"
#include "runtime/Files/Run/GameSave.h"
#include "runtime/Files/Run/GameSaveImage.h"
#include "runtime/Files/Run/RunGlobals.h"
#include "runtime/Files/Runner/DataFileHeader.h"
#include "runtime/Files/Variable/Variable_BuiltIn.h"
#include "runtime/Platform/Console.h"
#include "runtime/Platform/MemoryManager.h"

namespace {

// The pending room requests that are not room indices: end, restart, abort.
constexpr int32_t kRoomRequestCodes[] = {-1, -100, -200, -400};

// A missing caption and an empty one are written alike, so the image does not tell them apart.
const char* CaptionText(const CountedString* caption) {
  return caption != nullptr && caption->text != nullptr ? caption->text : "";
}

// The slot's reference to the old caption is given up before the slot is overwritten, or it would
// leak. Null text becomes an empty caption, not a null slot.
void StoreCaption(CountedString** slot, const char* text) {
  if (*slot != nullptr) CountedString_Release(*slot);
  *slot = CountedString_Create(text != nullptr ? text : "");
}

void WriteDouble(IBuffer* buffer, double value) { buffer->Write(buffer_f64, Buffer_EncodeReal(buffer_f64, value)); }

// The value is read straight from the buffer, between the StateReader's own reads, so an earlier
// failure of that reader must stop it and its own failure is recorded there. With 7 bytes left
// nothing is read and *out keeps its old value.
bool ReadDouble(StateReader& in, IBuffer* buffer, double* out) {
  if (in.Failed()) return false;
  BufferValue value;
  if (in.BytesLeft() < 8 || buffer->Read(buffer_f64, &value) != 0) return in.Fail("a 64-bit real past the end");
  *out = value.real;
  return true;
}

// The codes are tried first: -100 passes without a room lookup, while 3 passes only when
// Room_Exists(3) holds.
bool IsRoomRequest(int32_t pending) {
  for (int32_t code : kRoomRequestCodes) {
    if (pending == code) return true;
  }
  return Room_Exists(pending);
}

}  // namespace

void GameSave_Refuse(const char* format, ...) {
  char line[512];
  va_list arguments;
  va_start(arguments, format);
  // A longer message is cut to 511 characters and the terminator. The finished text is then passed
  // on as an argument, so a percent sign in it is not taken for a format.
  std::vsnprintf(line, sizeof line, format, arguments);
  va_end(arguments);
  if (g_ReleaseConsole) g_ReleaseConsole->Output("Game load refused: %s; the game goes on unchanged\n", line);
}

// The order of these calls is the format: GameSaveHeader_Read takes the fields in the same
// sequence, so a field added, dropped or moved here must change there too, along with
// GAME_SAVE_VERSION.
void GameSaveHeader_Write(IBuffer* buffer) {
  const VariableGameState& game = g_VariableGameState;
  StateWriter out{buffer};
  out.Int(GAME_SAVE_VERSION);
  out.Int(g_WadHeader.gameId);
  out.Int(g_CurrentRoomIndex);
  out.Int(g_PendingRoom);
  out.Int(game.transitionKind);
  out.Int(game.score);
  out.Flag(game.showScore);
  out.Flag(game.scoreDisplaySet);
  out.Text(CaptionText(game.captionScore));
  out.Int(game.lives);
  out.Flag(game.showLives);
  out.Text(CaptionText(game.captionLives));
  WriteDouble(buffer, game.health);
  out.Flag(game.showHealth);
  out.Text(CaptionText(game.captionHealth));
  out.Int(game.cursorSprite);
  out.Int(g_FrameCounter);
  // Only zero or non-zero survives; GameSaveHeader_Apply turns the flag back into 1 or 0.
  out.Flag(g_DrawEnabled != 0);
}

// Fields go into the record alone, never into the game. After a false return the record may
// already own captions, so GameSaveHeader_Free is needed either way.
bool GameSaveHeader_Read(IBuffer* buffer, GameSaveHeader* header) {
  StateReader in(buffer);
  if (!in.Int(&header->version)) {
    GameSave_Refuse("the image is too short to be a saved game");
    return false;
  }
  // The version is settled before the rest is read, since the field order below holds for this
  // version only.
  if (header->version != GAME_SAVE_VERSION) {
    GameSave_Refuse("the image is not a saved game of version %d (it starts with %d)", GAME_SAVE_VERSION,
                    header->version);
    return false;
  }
  // && runs left to right and stops at the first failure, which keeps the reads in the written
  // order and leaves the later fields at their defaults.
  const bool read = in.Int(&header->gameId) && in.Int(&header->room) && in.Int(&header->pendingRoom) &&
                    in.Int(&header->transitionKind) && in.Int(&header->score) && in.Flag(&header->showScore) &&
                    in.Flag(&header->scoreDisplaySet) && in.Text(&header->captionScore) && in.Int(&header->lives) &&
                    in.Flag(&header->showLives) && in.Text(&header->captionLives) &&
                    ReadDouble(in, buffer, &header->health) && in.Flag(&header->showHealth) &&
                    in.Text(&header->captionHealth) && in.Int(&header->cursorSprite) &&
                    in.Int(&header->frameCount) && in.Flag(&header->drawEnabled);
  if (!read) {
    GameSave_Refuse("the saved game's header is cut short or damaged");
    return false;
  }
  if (header->gameId != g_WadHeader.gameId) {
    GameSave_Refuse("the saved game belongs to another game (game id %d, this game's is %d)", header->gameId,
                    g_WadHeader.gameId);
    return false;
  }
  if (!IsRoomRequest(header->pendingRoom)) {
    GameSave_Refuse("the saved game's pending room change %d names no room", header->pendingRoom);
    return false;
  }
  return true;
}

// Nothing is checked here, so the header must have passed GameSaveHeader_Read. The room index is
// not stored at this point: ApplyRooms sets it once the saved rooms are in the table.
void GameSaveHeader_Apply(const GameSaveHeader& header) {
  VariableGameState& game = g_VariableGameState;
  g_PendingRoom = header.pendingRoom;
  game.transitionKind = header.transitionKind;
  game.score = header.score;
  game.showScore = header.showScore;
  game.scoreDisplaySet = header.scoreDisplaySet;
  StoreCaption(&game.captionScore, header.captionScore);
  game.lives = header.lives;
  game.showLives = header.showLives;
  StoreCaption(&game.captionLives, header.captionLives);
  game.health = header.health;
  game.showHealth = header.showHealth;
  StoreCaption(&game.captionHealth, header.captionHealth);
  game.cursorSprite = header.cursorSprite;
  g_FrameCounter = header.frameCount;
  g_DrawEnabled = header.drawEnabled ? 1 : 0;
}

void GameSaveHeader_Free(GameSaveHeader* header) {
  // The list holds the addresses of the fields, so the loop clears the record's own pointers and
  // not copies. A header cut at the health value arrives with two captions read and the third
  // still null.
  for (char** text : {&header->captionScore, &header->captionLives, &header->captionHealth}) {
    KV_FREE(*text);
    *text = nullptr;
  }
}
