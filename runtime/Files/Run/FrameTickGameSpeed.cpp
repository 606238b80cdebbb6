// The game-speed record: in version-2 data it replaces the room speed as the target rate. With a
// rate set, its clock advances by a fixed step per tick, independent of the real clock.
#include "runtime/Files/Run/FrameTick.h"

GameSpeed g_GameSpeed;

void GameSpeed_SetFPS(GameSpeed* record, double fps) {
  record->fps = fps;
  GameSpeed_Reset(record);
}

void GameSpeed_Reset(GameSpeed* record) {
  record->accumulated = 0;
  record->paused = 0;
  record->lastDelta = 0;
  record->lastStamp = record->fps > 0 ? g_TickClock.now() : 0;
}

void GameSpeed_Update(GameSpeed* record) {
  int64_t stamp = record->fps > 0 ? record->lastStamp + int64_t(1000000.0 / record->fps)
                                  : g_TickClock.now();
  record->lastDelta = stamp - record->lastStamp;
  if (!record->paused) record->accumulated += record->lastDelta;
  record->lastStamp = stamp;
}

double GameSpeed_GetFPS(const GameSpeed* record) {
  if (record->fps > 0) return record->fps;
  if (record->lastDelta > 0) return 1000000.0 / double(record->lastDelta);
  return 30.0;
}
