/*
 * Raises mouse events by walking the instances listed for an event and testing each against the
 * pointer's room position. Button events are tested and raised in one walk. Enter and Leave take
 * four walks under one stamp: two bring every state word up to date, then two raise events from
 * the stored words alone, so event code that moves instances cannot alter the states already
 * worked out.
 */
#include "runtime/Files/IO/PointerEvents.h"

#include "runtime/Files/IO/InputEvents.h"
#include "runtime/Files/Object/Event.h"
#include "runtime/Files/Run/EventPassWalk.h"

namespace {

constexpr int16_t kOver = 1;
constexpr int16_t kNotOver = 2;

bool UnderPointer(CInstance* instance) {
  return instance->CollidesWithPoint(float(g_MouseRoomX), float(g_MouseRoomY), true);
}

void UpdateOverState(CInstance* instance) {
  const int16_t old = instance->stateWord & 3;
  const int16_t now = UnderPointer(instance) ? kOver : kNotOver;
  // Going from not over (2) to over (1) gives XOR 3, so the word is 1 | 12 = 13: over, with the
  // Enter bit 2 set. An unchanged state has XOR 0 and raises nothing.
  instance->stateWord = int16_t(now | ((old ^ now) << 2));
}

}  // namespace

void Mouse_PerformEventUnderPointer(int32_t number) {
  EventPass_ForEachListedInstance(EVENT_MOUSE, number, EventPass_TakeStamp(), [=](CInstance* instance) {
    if (UnderPointer(instance)) Event_PerformOnInstance(instance, instance, EVENT_MOUSE, number);
  });
}

void Mouse_PerformEnterLeave() {
  const int64_t stamp = EventPass_TakeStamp();
  // An object listed for both events is updated once, with the Enter list.
  EventPass_ForEachListedInstance(EVENT_MOUSE, MOUSE_ENTER, stamp, UpdateOverState);
  EventPass_ForEachListedInstance(EVENT_MOUSE, MOUSE_LEAVE, stamp, [](CInstance* instance) {
    // A second update would compare the new state with itself and wipe the change bits before they
    // are read.
    if (!Object_HasEvent(instance->object, EVENT_MOUSE, MOUSE_ENTER)) UpdateOverState(instance);
  });
  EventPass_ForEachListedInstance(EVENT_MOUSE, MOUSE_ENTER, stamp, [](CInstance* instance) {
    const int16_t word = instance->stateWord;
    if ((word & 3) == kOver && (word & (1 << 2)) != 0) {
      Event_PerformOnInstance(instance, instance, EVENT_MOUSE, MOUSE_ENTER);
    }
  });
  EventPass_ForEachListedInstance(EVENT_MOUSE, MOUSE_LEAVE, stamp, [](CInstance* instance) {
    const int16_t word = instance->stateWord;
    if ((word & 3) == kNotOver && (word & (2 << 2)) != 0) {
      Event_PerformOnInstance(instance, instance, EVENT_MOUSE, MOUSE_LEAVE);
    }
  });
}
