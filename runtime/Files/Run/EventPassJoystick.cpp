// The legacy joystick events: for each of two joysticks, the four directions and buttons 1..8 as
// mouse events (joystick 1: 16..19 and 21..28, joystick 2: 31..34 and 36..43). The pass runs only
// when some object has one of these events, which it decides once per run.
#include "runtime/Files/Object/Event.h"
#include "runtime/Files/Object/Object_Lists.h"
#include "runtime/Files/Run/EventPasses.h"
#include "runtime/Files/Shell/WindowHooks.h"

JoystickQuery g_JoystickQuery;
uint32_t g_JoystickPresence = JOYSTICK_DETECT_REQUEST;

namespace {

constexpr int32_t kJoystickCount = 2;
constexpr int32_t kButtonCount = 8;
// The first event number of each joystick: left, right, up, down, then button b at base + 4 + b.
constexpr int32_t kEventBase[kJoystickCount] = {16, 31};
constexpr uint32_t kAxisLow = 20000;
constexpr uint32_t kAxisHigh = 44000;

bool g_WantedDecided = false;
bool g_Wanted = false;

int32_t CountListed(int32_t first, int32_t last) {
  int32_t sum = 0;
  for (int32_t n = first; n <= last; ++n) sum += ObjectLists_Count(EVENT_MOUSE, n);
  return sum;
}

bool JoystickEventsWanted() {
  if (!g_WantedDecided) {
    g_WantedDecided = true;
    g_Wanted = CountListed(16, 19) + CountListed(21, 28) + CountListed(31, 34) + CountListed(36, 43) > 0;
  }
  return g_Wanted;
}

bool ReadPosition(int32_t joystick, JoystickPosition* position) {
  return g_JoystickQuery.readPosition != nullptr && g_JoystickQuery.readPosition(joystick, position);
}

void DetectJoysticks() {
  JoystickPosition position;
  uint32_t presence = 0;
  for (int32_t j = 0; j < kJoystickCount; ++j) {
    if (ReadPosition(j, &position)) presence |= 1u << j;
  }
  g_JoystickPresence = presence;
}

void RaiseJoystickEvents(int32_t joystick, const JoystickPosition& position) {
  const int32_t base = kEventBase[joystick];
  if (position.x < kAxisLow) EventPass_PerformForListed(EVENT_MOUSE, base);
  if (position.x > kAxisHigh) EventPass_PerformForListed(EVENT_MOUSE, base + 1);
  if (position.y < kAxisLow) EventPass_PerformForListed(EVENT_MOUSE, base + 2);
  if (position.y > kAxisHigh) EventPass_PerformForListed(EVENT_MOUSE, base + 3);
  for (int32_t b = 1; b <= kButtonCount; ++b) {
    if ((position.buttons & (1u << (b - 1))) != 0) EventPass_PerformForListed(EVENT_MOUSE, base + 4 + b);
  }
}

}  // namespace

void HandleJoystick() {
  if (g_WindowSettings.noDirectInput || !JoystickEventsWanted()) return;
  if ((g_JoystickPresence & JOYSTICK_DETECT_REQUEST) != 0) DetectJoysticks();
  for (int32_t j = 0; j < kJoystickCount; ++j) {
    if ((g_JoystickPresence & (1u << j)) == 0) continue;
    JoystickPosition position;
    if (ReadPosition(j, &position)) RaiseJoystickEvents(j, position);
  }
}

void Joystick_Detect() {
  if (!g_WantedDecided) {
    g_JoystickPresence |= JOYSTICK_DETECT_REQUEST;
    return;
  }
  if (g_Wanted) DetectJoysticks();
}

void Joystick_Reset() {
  g_JoystickPresence = JOYSTICK_DETECT_REQUEST;
  g_WantedDecided = false;
  g_Wanted = false;
}
