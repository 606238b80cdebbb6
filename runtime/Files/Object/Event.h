// Events: the identity of an object event, the CEvent record that object definitions share, and
// the dispatcher through which the runtime and the built-ins run an event on an instance.
//
// Invariants: an event key is (type << 32) | number. The dispatch state names the handler now
// running and is restored when that handler returns or unwinds (a script exception included);
// the depth is the number of nested dispatches now running, 0 at rest, never above 33.
#pragma once
#include <cstdint>

class KVObjectBase;
struct CCode;

// Event types.
enum EventType : int32_t {
  EVENT_CREATE = 0,
  EVENT_DESTROY = 1,
  EVENT_ALARM = 2,
  EVENT_STEP = 3,
  EVENT_COLLISION = 4,
  EVENT_KEYBOARD = 5,
  EVENT_MOUSE = 6,
  EVENT_OTHER = 7,
  EVENT_DRAW = 8,
  EVENT_KEYPRESS = 9,
  EVENT_KEYRELEASE = 10,
  EVENT_CLEANUP = 12,
  EVENT_GESTURE = 13,
  EVENT_PRECREATE = 14,
};
constexpr int32_t EVENT_TYPE_COUNT = 15;
// The event type reported while a timeline moment runs.
constexpr int32_t EVENT_TIMELINE_MOMENT = 100000;

// Step numbers.
constexpr int32_t EVENT_STEP_NORMAL = 0;
constexpr int32_t EVENT_STEP_BEGIN = 1;
constexpr int32_t EVENT_STEP_END = 2;

// Other numbers.
enum EventOther : int32_t {
  EVENT_OTHER_OUTSIDE = 0,
  EVENT_OTHER_BOUNDARY = 1,
  EVENT_OTHER_GAME_START = 2,
  EVENT_OTHER_GAME_END = 3,
  EVENT_OTHER_ROOM_START = 4,
  EVENT_OTHER_ROOM_END = 5,
  EVENT_OTHER_NO_MORE_LIVES = 6,
  EVENT_OTHER_ANIMATION_END = 7,
  EVENT_OTHER_END_OF_PATH = 8,
  EVENT_OTHER_NO_MORE_HEALTH = 9,
  EVENT_OTHER_USER0 = 10,  // user events 0..15 are 10..25
  EVENT_OTHER_CLOSE_BUTTON = 30,
  EVENT_OTHER_OUTSIDE_VIEW0 = 40,
  EVENT_OTHER_BOUNDARY_VIEW0 = 50,
  EVENT_OTHER_ANIMATION_UPDATE = 58,
  EVENT_OTHER_ANIMATION_EVENT = 59,
  EVENT_OTHER_ASYNC_FIRST = 60,  // asynchronous events 60..75
  EVENT_OTHER_BROADCAST = 76,
  EVENT_OTHER_ROLLBACK_FIRST = 77,
};

// Draw numbers.
constexpr int32_t EVENT_DRAW_NORMAL = 0;
constexpr int32_t EVENT_DRAW_GUI = 64;
constexpr int32_t EVENT_DRAW_RESIZE = 65;
constexpr int32_t EVENT_DRAW_BEGIN = 72;
constexpr int32_t EVENT_DRAW_END = 73;
constexpr int32_t EVENT_DRAW_GUI_BEGIN = 74;
constexpr int32_t EVENT_DRAW_GUI_END = 75;
constexpr int32_t EVENT_DRAW_PRE = 76;
constexpr int32_t EVENT_DRAW_POST = 77;

inline constexpr int64_t Event_Key(int32_t type, int32_t number) {
  return static_cast<int64_t>((static_cast<uint64_t>(static_cast<uint32_t>(type)) << 32) |
                              static_cast<uint32_t>(number));
}
inline constexpr int32_t Event_KeyType(int64_t key) {
  return static_cast<int32_t>(static_cast<uint64_t>(key) >> 32);
}
inline constexpr int32_t Event_KeyNumber(int64_t key) { return static_cast<int32_t>(key & 0xFFFFFFFF); }

// The key form of the object definitions' event maps.
struct HashMapEventKey {
  using Key = int64_t;
  static uint32_t Hash(int64_t key) {
    uint64_t mixed = static_cast<uint64_t>(key) * 0x9E3779B97F4A7C55ull;
    uint32_t hash = (static_cast<uint32_t>(mixed >> 32) + 1u) & 0x7FFFFFFFu;
    return hash != 0 ? hash : 1u;
  }
  static bool Equal(int64_t a, int64_t b) { return a == b; }
};

// One handler, shared by every object map that inherits it.
struct CEvent {
  CEvent() = default;
  ~CEvent();
  CEvent(const CEvent&) = delete;
  CEvent& operator=(const CEvent&) = delete;

  // Makes the code entry from a code index, when the game carries code (else the event runs as
  // nothing). A later call replaces the entry.
  void Load(int32_t codeIndex);
  // Runs the code on (self, other) with `argument_relative` cleared for the duration.
  void Execute(KVObjectBase* self, KVObjectBase* other);

  CCode* code = nullptr;  // null: the event has no code
  int32_t owner = -1;     // object index of the object that defines the handler
};

// The dispatch state (main thread): the handler now running and the nesting depth.
struct EventDispatchState {
  int32_t object = -1;  // owner of the running handler; the timeline index for a moment
  int32_t type = -1;    // EVENT_TIMELINE_MOMENT while a timeline moment runs
  int32_t number = -1;  // the moment's time for a timeline moment
  int32_t depth = 0;
};
extern EventDispatchState g_EventState;

constexpr int32_t EVENT_MAX_DEPTH = 32;

// Makes (object, type, number) the current event for its lifetime and restores the outer one.
class EventStateScope {
 public:
  // Field by field: under AddressSanitizer a copy of the whole struct is a call of its memcpy,
  // made on every event (RValue_CopyWhole).
  EventStateScope(int32_t object, int32_t type, int32_t number)
      : savedObject_(g_EventState.object), savedType_(g_EventState.type), savedNumber_(g_EventState.number) {
    g_EventState.object = object;
    g_EventState.type = type;
    g_EventState.number = number;
  }
  ~EventStateScope() {
    g_EventState.object = savedObject_;
    g_EventState.type = savedType_;
    g_EventState.number = savedNumber_;
  }
  EventStateScope(const EventStateScope&) = delete;
  EventStateScope& operator=(const EventStateScope&) = delete;

 private:
  int32_t savedObject_, savedType_, savedNumber_;
};

// The `argument_relative` built-in flag (1 or 0); cleared while an event runs.
extern int32_t g_ArgumentRelative;

// Runs event (type, number) of object `objectIndex` on the instance, behind the room gate and
// the depth limit (32 nested dispatches).
void PerformEvent(KVObjectBase* instance, KVObjectBase* other, int32_t objectIndex, int32_t type, int32_t number);
// PerformEvent on self's own object; an uncaught script exception passes on to the caller (the
// frame's handler shows the error and ends the game in order).
void Event_PerformOnInstance(KVObjectBase* self, KVObjectBase* other, int32_t type, int32_t number);
// PerformEvent on every alive instance of the current room's active list.
void Event_PerformAll(int32_t type, int32_t number);
// The object's handler under the depth limit, with no instance check, room check or gate.
void Event_PerformUnchecked(KVObjectBase* self, KVObjectBase* other, int32_t objectIndex, int32_t type,
                            int32_t number);
// Runs moment `moment` of a timeline (its event, or the script it names) with the current event
// set to (timeline, EVENT_TIMELINE_MOMENT, the moment's time); the depth is not counted.
void Event_PerformTimelineMoment(KVObjectBase* self, KVObjectBase* other, int32_t timeline, int32_t moment);
