// The recogniser's own records: the touch trackers that keep the recent samples of each pressed
// device, the gestures in their kinds, and the queue of events they emit. Only the gesture code
// includes this header.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

// One sample of a pressed device: window pixels, inches, and the velocity since the sample
// before it (inches per second; 0 for the first).
struct TouchSample {
  int64_t time;
  int32_t rawX, rawY;
  float x, y;
  float velocityX, velocityY;
};

// The history of one device while its button 1 is down, and for one frame after its release.
struct CTouchTracker {
  static constexpr int32_t kRing = 64;  // keeps the last 63 samples

  void AddSample(int64_t now, int32_t rawX, int32_t rawY);
  int32_t Count() const { return (write - oldest + kRing) % kRing; }
  // The sample `back` steps before the latest (0 the latest); Count() > back.
  const TouchSample& Back(int32_t back) const { return ring[(write - 1 - back + 2 * kRing) % kRing]; }
  const TouchSample& Latest() const { return Back(0); }

  int32_t device = 0;
  int32_t id = 0;
  TouchSample first{};
  TouchSample ring[kRing];
  int32_t write = 0;
  int32_t oldest = 0;
  bool released = false;
  int64_t releaseTime = -1;
};

enum GestureKind : int32_t {
  GESTURE_KIND_NONE = -1,
  GESTURE_KIND_UNKNOWN = 0,
  GESTURE_KIND_TAP = 1,
  GESTURE_KIND_DOUBLE_TAP = 2,
  GESTURE_KIND_DRAG = 3,
  GESTURE_KIND_PINCH = 4,
  GESTURE_KIND_ROTATE = 5,
};

enum GestureState : int32_t {
  GESTURE_STATE_FINISHED = -1,
  GESTURE_STATE_NEW = -2,
  GESTURE_STATE_FIRST = 0,
};

struct CGesture {
  explicit CGesture(int32_t kind);
  virtual ~CGesture() = default;
  virtual void Update(int64_t now) = 0;
  virtual bool UsesDevice(int32_t device) const = 0;
  virtual bool UsesTouch(int32_t trackerId) const = 0;
  virtual int32_t FingerCount() const = 0;

  // Appends the ids of the instances at the window point whose objects have Gesture event
  // `number`; without `add` the list is emptied first, with it ids already there are skipped.
  void CollectInstances(int32_t number, float x, float y, bool add);
  void Finish() { state = GESTURE_STATE_FINISHED; }

  int32_t id;
  int32_t kind;
  std::vector<int32_t> instances;
  int32_t state = GESTURE_STATE_NEW;
  int64_t startTime = 0;
  int64_t lastUpdateTime = 0;
};

struct CSingleFingerGesture : CGesture {
  CSingleFingerGesture(int32_t kind, int32_t device, int64_t now, int32_t startX, int32_t startY,
                       int32_t currentX, int32_t currentY);
  bool UsesDevice(int32_t d) const override { return d == device; }
  bool UsesTouch(int32_t) const override { return false; }
  int32_t FingerCount() const override { return 1; }
  // Follows the device while its button is down (the start of every Update).
  void Move(int64_t now);
  // A new map of a single-finger event at (x, y) moved from (px, py).
  int32_t MakeEventMap(int32_t x, int32_t y, int32_t px, int32_t py) const;
  bool ButtonDown() const;
  // The press has been held past the drag time, or moved past the drag distance this frame.
  bool StartsDrag(int64_t now) const;

  int32_t device;
  int32_t view = -1;
  int32_t currentX, currentY;
  int32_t previousX, previousY;
  int32_t startX, startY;
  int32_t moveX = 0, moveY = 0;
  float speed = 0;
};

struct CGestureUnknown : CSingleFingerGesture {
  CGestureUnknown(int32_t device, int64_t now, int32_t x, int32_t y);
  void Update(int64_t now) override;
};

struct CGestureTap : CSingleFingerGesture {
  CGestureTap(int32_t device, int64_t now, int32_t startX, int32_t startY, int32_t currentX,
              int32_t currentY, int32_t kind = 1);
  void Update(int64_t now) override;
  // Collects the tap's instances at (x, y) and emits tap with this "tapcount".
  void EmitTap(int32_t x, int32_t y, int32_t count);

  int32_t tapCount = 0;

 private:
  void UpdateCounting(int64_t now);
  void UpdateSingle(int64_t now);
};

struct CGestureDoubleTap : CGestureTap {
  CGestureDoubleTap(int32_t device, int64_t now, int32_t x, int32_t y);
  void Update(int64_t now) override;
};

struct CGestureDrag : CSingleFingerGesture {
  CGestureDrag(int32_t device, int64_t now, int32_t x, int32_t y);
  void Update(int64_t now) override;
};

// The pinch and the rotate: two trackers.
struct CTwoFingerGesture : CGesture {
  CTwoFingerGesture(int32_t kind, int32_t first, int32_t second, int64_t now);
  bool UsesDevice(int32_t device) const override;
  bool UsesTouch(int32_t trackerId) const override {
    return trackerId == firstTracker || trackerId == secondTracker;
  }
  int32_t FingerCount() const override { return 2; }
  // Finds both trackers and keeps their latest samples; false (the gesture counts as released)
  // when one is gone or released. The kept samples stay those of the last frame they were found.
  bool FindTrackers();
  // A new map with the keys both two-finger gestures share, from the kept samples.
  int32_t MakeFingerMap() const;

  int32_t firstTracker, secondTracker;
  float centreX = 0, centreY = 0;  // the midpoint (pinch) or the pivot (rotate), window pixels
  int32_t view = -1;
  TouchSample first{}, second{};   // the latest samples found
  int32_t firstDevice = -1, secondDevice = -1;
  bool moved = false;              // a finger's latest sample differs from the one before it
};

struct CGesturePinch : CTwoFingerGesture {
  CGesturePinch(int32_t first, int32_t second, int64_t now)
      : CTwoFingerGesture(GESTURE_KIND_PINCH, first, second, now) {}
  void Update(int64_t now) override;
  void Emit(int32_t kind, float relative, float absolute);

  float startDistance = 0, previousDistance = 0;
};

struct CGestureRotate : CTwoFingerGesture {
  CGestureRotate(int32_t first, int32_t second, int64_t now)
      : CTwoFingerGesture(GESTURE_KIND_ROTATE, first, second, now) {}
  void Update(int64_t now) override;
  // Angles in radians; the map holds degrees.
  void Emit(int32_t kind, float relative, float absolute);

  float startAngle = 0, previousAngle = 0, accumulated = 0;  // radians
};

// --- The recogniser's state (GestureRecognizer.cpp) ---------------------------------------------

struct GestureEvent {
  int32_t kind;
  int32_t map;
  std::vector<int32_t> instances;
};

struct GestureRecognizer {
  std::vector<std::unique_ptr<CTouchTracker>> trackers;  // creation order
  std::vector<std::unique_ptr<CGesture>> gestures;       // creation order
  std::vector<GestureEvent> events;                      // this frame's, freed next frame
  int32_t nextGestureId = 0;
  int32_t nextTrackerId = 0;
  int32_t gestureEventObjects = -1;  // objects with a gesture event; -1 not counted yet
  float dpiX = 96, dpiY = 96;
};
extern GestureRecognizer g_Gestures;

// Queues an event of the gesture with a copy of its instance list; the map goes with it.
void Gesture_Emit(const CGesture* gesture, int32_t kind, int32_t map);
// Appends a gesture to the active list (it is updated in this frame's walk when that is running).
void Gesture_Add(std::unique_ptr<CGesture> gesture);
const CTouchTracker* Gesture_FindTracker(int32_t id);

// Window pixels to inches, the distance of a window-pixel vector in inches.
float Gesture_InchesX(float pixels);
float Gesture_InchesY(float pixels);
float Gesture_Inches(float dx, float dy);
// A window point in room coordinates through a view (-1 or a view that cannot convert: the
// view under the point), and in GUI coordinates.
void Gesture_ToRoom(int32_t view, float x, float y, float* rx, float* ry);
void Gesture_ToGui(float x, float y, float* gx, float* gy);
// Adds number keys to a map the caller holds (under "DsMutex").
void Gesture_MapPut(int32_t map, const char* key, double value);
int32_t Gesture_NewMap();

// Pinch, then rotate detection over the pairs of unreleased trackers.
void Gesture_DetectPinches(int64_t now);
void Gesture_DetectRotations(int64_t now);
// The angle of the pair, 0 to 2 pi; false when the fingers coincide.
bool Gesture_PairAngle(const TouchSample& a, const TouchSample& b, float* angle);
float Gesture_AngleDifference(float to, float from);
