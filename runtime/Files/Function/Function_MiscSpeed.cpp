// The game-speed built-ins over the game-speed record (FrameTick.h), in frames per second
// (type 0) or microseconds per frame (type 1).
#include "runtime/Files/Code/ArgumentReaders.h"
#include "runtime/Files/Code/ErrorReport.h"
#include "runtime/Files/Code/RValue.h"
#include "runtime/Files/Function/Function_Misc.h"
#include "runtime/Files/Run/FrameTick.h"

namespace {

constexpr int32_t kSpeedFramesPerSecond = 0;
constexpr int32_t kSpeedMicroseconds = 1;
constexpr double kMicrosecondsPerSecond = 1000000.0;

}  // namespace

namespace misc_builtins {

KV_BUILTIN(F_GameSetSpeed) {
  const double value = KVGR(args, 0);
  const int32_t type = KVGI32(args, 1);
  // A negative value is reported and the current speed is left alone.
  if (value < 0) {
    Error_Report("game_set_speed() - game time can't run backwards");
    return;
  }
  // Zero is handled before the type is looked at, which keeps it out of the division and makes it
  // mean 0 fps in either unit. With type 1, 20000 microseconds becomes 1000000 / 20000 = 50 fps.
  // An unknown type with a positive value changes nothing.
  double fps;
  if (value == 0) fps = 0;
  else if (type == kSpeedFramesPerSecond) fps = value;
  else if (type == kSpeedMicroseconds) fps = kMicrosecondsPerSecond / value;
  else return;
  GameSpeed_SetFPS(&g_GameSpeed, fps);
}

KV_BUILTIN(F_GameGetSpeed) {
  const int32_t type = argc > 0 ? KVGI32(args, 0) : kSpeedFramesPerSecond;
  double speed = 0;
  // Guards the division: a speed of 0 answers 0 in both units. At 50 fps, type 1 answers 20000.
  if (g_GameSpeed.fps > 0) {
    const double rate = GameSpeed_GetFPS(&g_GameSpeed);
    speed = type == kSpeedFramesPerSecond ? rate : kMicrosecondsPerSecond / rate;
  }
  RValue_FromReal(result, speed);
}

}  // namespace misc_builtins
