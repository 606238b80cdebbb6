// The single-finger gestures: a press not yet known, the tap (with its count), the double tap
// and the drag with its flick.
#include "runtime/Files/Function/VexoFunctions.h"
#include "runtime/Files/Graphics/WindowViews.h"
#include "runtime/Files/IO/Gesture.h"
#include "runtime/Files/IO/GestureTypes.h"
#include "runtime/Files/IO/InputState.h"
#include "runtime/Files/Support/DSTables.h"

namespace {

// Follows one device from its press to a tap, a double tap or a drag. A press starts as
// CGestureUnknown; once it is decided, it adds its successor with Gesture_Add and finishes, and
// the successor is updated in the same walk. A tap can in turn lead to a double tap or a drag.
// Each Update calls Move first, since the decisions rest on the positions it stores, and the
// events carry a map from MakeEventMap, which the event queue later frees.
float Seconds(int64_t microseconds) { return float(microseconds) / 1e6f; }

// The press is close enough to the first one to make a double tap.
bool NearFirstPress(const CSingleFingerGesture& g) {
  return Gesture_Inches(float(g.currentX - g.startX), float(g.currentY - g.startY)) <
         g_GestureSettings.doubleTapDistance;
}

}  // namespace

// The previous position starts equal to the current one, so a map made before the first move has
// zero differences.
CSingleFingerGesture::CSingleFingerGesture(int32_t kind, int32_t device, int64_t now, int32_t startX,
                                           int32_t startY, int32_t currentX, int32_t currentY)
    : CGesture(kind),
      device(device),
      currentX(currentX),
      currentY(currentY),
      previousX(currentX),
      previousY(currentY),
      startX(startX),
      startY(startY) {
  state = GESTURE_STATE_FIRST;
  startTime = lastUpdateTime = now;
}

bool CSingleFingerGesture::ButtonDown() const { return IO_MouseButtonDown(1, device) != 0; }

// While the button is up the positions and the last move stay as they were, so a release is
// reported where the finger was last seen pressed.
void CSingleFingerGesture::Move(int64_t now) {
  if (ButtonDown()) {
    previousX = currentX;
    previousY = currentY;
    currentX = Input_DeviceRawX(device);
    currentY = Input_DeviceRawY(device);
    moveX = currentX - previousX;
    moveY = currentY - previousY;
    // A gesture made in this walk has lastUpdateTime equal to now; the test avoids a division by
    // zero and keeps the old speed.
    if (now > lastUpdateTime) speed = Gesture_Inches(float(moveX), float(moveY)) / Seconds(now - lastUpdateTime);
  }
  // Looked up only while it is -1. Once found, the view stays, so all later positions are
  // converted through the same view even if the finger leaves it.
  if (view == -1) view = Window_ViewUnderPoint(currentX, currentY);
}

// The distance is that of the last step, not the whole way from the start. With the defaults, a
// step of 0.12 inch starts a drag at once, while a slide of 0.02 inch per step starts one only
// after 160000 microseconds.
bool CSingleFingerGesture::StartsDrag(int64_t now) const {
  return now - startTime > g_GestureSettings.dragTime ||
         Gesture_Inches(float(moveX), float(moveY)) > g_GestureSettings.dragDistance;
}

// The pair px, py is the position the diff keys are measured from. All three points go through the
// same view, so room differences stay comparable.
int32_t CSingleFingerGesture::MakeEventMap(int32_t x, int32_t y, int32_t px, int32_t py) const {
  float rx, ry, rpx, rpy, gx, gy, gpx, gpy, rsx, rsy, gsx, gsy;
  Gesture_ToRoom(view, float(x), float(y), &rx, &ry);
  Gesture_ToRoom(view, float(px), float(py), &rpx, &rpy);
  Gesture_ToRoom(view, float(startX), float(startY), &rsx, &rsy);
  Gesture_ToGui(float(x), float(y), &gx, &gy);
  Gesture_ToGui(float(px), float(py), &gpx, &gpy);
  Gesture_ToGui(float(startX), float(startY), &gsx, &gsy);
  DsMutexLock lock;
  const int32_t map = Gesture_NewMap();
  const struct {
    const char* key;
    double value;
  } keys[] = {
      {"gesture", double(id)},       {"touch", double(device)},     {"posX", rx},
      {"posY", ry},                  {"rawposX", double(x)},        {"rawposY", double(y)},
      {"guiposX", gx},               {"guiposY", gy},               {"diffX", rx - rpx},
      {"diffY", ry - rpy},           {"rawdiffX", double(x - px)},  {"rawdiffY", double(y - py)},
      {"guidiffX", gx - gpx},        {"guidiffY", gy - gpy},        {"rawstartposX", double(startX)},
      {"rawstartposY", double(startY)}, {"guistartposX", gsx},      {"guistartposY", gsy},
      {"viewstartposX", rsx},        {"viewstartposY", rsy},
  };
  for (const auto& k : keys) Gesture_MapPut(map, k.key, k.value);
  return map;
}

// --- A press not yet known ----------------------------------------------------------------------

CGestureUnknown::CGestureUnknown(int32_t device, int64_t now, int32_t x, int32_t y)
    : CSingleFingerGesture(GESTURE_KIND_UNKNOWN, device, now, x, y, x, y) {}

void CGestureUnknown::Update(int64_t now) {
  Move(now);
  if (ButtonDown()) {
    // Neither long nor far enough yet: the press stays unknown and is judged again in the next
    // step.
    if (!StartsDrag(now)) return;
    // The drag begins at the original press, not where the finger is now, so it picks the
    // instances that were pressed.
    Gesture_Add(std::make_unique<CGestureDrag>(device, now, startX, startY));
  } else {
    Gesture_Add(std::make_unique<CGestureTap>(device, now, startX, startY, currentX, currentY));
  }
  Finish();
}

// --- Tap ----------------------------------------------------------------------------------------

CGestureTap::CGestureTap(int32_t device, int64_t now, int32_t startX, int32_t startY, int32_t currentX,
                         int32_t currentY, int32_t kind)
    : CSingleFingerGesture(kind, device, now, startX, startY, currentX, currentY) {}

void CGestureTap::EmitTap(int32_t x, int32_t y, int32_t count) {
  CollectInstances(GESTURE_TAP, float(x), float(y), false);
  const int32_t map = MakeEventMap(x, y, previousX, previousY);
  Gesture_MapPut(map, "tapcount", count);
  Gesture_Emit(this, GESTURE_TAP, map);
}

void CGestureTap::Update(int64_t now) {
  Move(now);
  if (g_GestureSettings.tapCount) {
    UpdateCounting(now);
  } else {
    UpdateSingle(now);
  }
}

// The first tap is sent at once with count 1. State 1 waits for another press, state 2 for its
// release, so quick taps report 1, 2, 3 and so on until the wait runs out.
void CGestureTap::UpdateCounting(int64_t now) {
  switch (state) {
    case GESTURE_STATE_FIRST:
      tapCount = 1;
      EmitTap(currentX, currentY, tapCount);
      startTime = now;
      state = 1;
      return;
    case 1:
      if (now - startTime > g_GestureSettings.doubleTapTime) return Finish();
      if (!ButtonDown()) return;
      // A press too far away ends the count. If no other gesture holds the device, the same step
      // starts a new unknown press for it, which counts from 1 again.
      if (!NearFirstPress(*this)) return Finish();
      state = 2;
      // Restarted so that StartsDrag times this press and not the pause before it.
      startTime = now;
      // Only the second press can make a double tap; the third and later ones just raise the
      // count.
      if (tapCount == 1) Gesture_Add(std::make_unique<CGestureDoubleTap>(device, now, currentX, currentY));
      return;
    case 2:
      if (ButtonDown()) {
        if (!StartsDrag(now)) return;
        Gesture_Add(std::make_unique<CGestureDrag>(device, now, startX, startY));
        return Finish();
      }
      ++tapCount;
      EmitTap(currentX, currentY, tapCount);
      startTime = now;
      state = 1;
      return;
    default:
      return;
  }
}

void CGestureTap::UpdateSingle(int64_t now) {
  // Without counting, the tap is held back until no second press can follow: by default it is sent
  // in the first step more than 100000 microseconds after the release.
  if (now - startTime > g_GestureSettings.doubleTapTime) {
    EmitTap(currentX, currentY, 1);
    return Finish();
  }
  if (!ButtonDown()) return;
  if (NearFirstPress(*this)) {
    // The double tap replaces the tap, which is not sent here; CGestureDoubleTap sends it if the
    // second press turns into a drag.
    Gesture_Add(std::make_unique<CGestureDoubleTap>(device, now, currentX, currentY));
  } else {
    // A far press belongs to something else, so the waiting tap is sent now and the press is left
    // for a new gesture.
    EmitTap(currentX, currentY, 1);
  }
  Finish();
}

// --- Double tap ---------------------------------------------------------------------------------

CGestureDoubleTap::CGestureDoubleTap(int32_t device, int64_t now, int32_t x, int32_t y)
    : CGestureTap(device, now, x, y, x, y, GESTURE_KIND_DOUBLE_TAP) {}

void CGestureDoubleTap::Update(int64_t now) {
  Move(now);
  if (ButtonDown()) {
    if (!StartsDrag(now)) return;
    // With counting on, CGestureTap has already sent its tap and starts the drag itself, so doing
    // either here would double it.
    if (!g_GestureSettings.tapCount) {
      Gesture_Add(std::make_unique<CGestureDrag>(device, now, startX, startY));
      EmitTap(startX, startY, 1);
    }
    return Finish();
  }
  CollectInstances(GESTURE_DOUBLE_TAP, float(currentX), float(currentY), false);
  Gesture_Emit(this, GESTURE_DOUBLE_TAP, MakeEventMap(currentX, currentY, previousX, previousY));
  Finish();
}

// --- Drag ---------------------------------------------------------------------------------------

CGestureDrag::CGestureDrag(int32_t device, int64_t now, int32_t x, int32_t y)
    : CSingleFingerGesture(GESTURE_KIND_DRAG, device, now, x, y, x, y) {}

void CGestureDrag::Update(int64_t now) {
  Move(now);
  if (state == GESTURE_STATE_FIRST) {
    CollectInstances(GESTURE_DRAG_START, float(startX), float(startY), false);
    // The union over all drag kinds is taken at the start point, so these instances keep getting
    // drag events after the finger has left them. Dispatch later skips those without the event in
    // question.
    for (int32_t kind : {GESTURE_DRAGGING, GESTURE_DRAG_END, GESTURE_FLICK}) {
      CollectInstances(kind, float(startX), float(startY), true);
    }
    // The start point is passed twice, so the diff keys of the start event are zero.
    Gesture_Emit(this, GESTURE_DRAG_START, MakeEventMap(startX, startY, startX, startY));
    state = 1;
    return;
  }
  if (ButtonDown()) {
    // A finger held still sends no dragging events.
    if (moveX != 0 || moveY != 0) {
      Gesture_Emit(this, GESTURE_DRAGGING, MakeEventMap(currentX, currentY, previousX, previousY));
    }
    return;
  }
  const float seconds = Seconds(now - lastUpdateTime);
  // The move is that of the last pressed step, divided by the time from that step to this one. For
  // 0.05 inch in 0.016 seconds this is about 3.1 inches per second, above the default flick speed
  // of 2.
  const float velocity = seconds > 0 ? Gesture_Inches(float(currentX - previousX), float(currentY - previousY)) / seconds : 0;
  const bool flick = velocity > g_GestureSettings.flickSpeed;
  const int32_t map = MakeEventMap(currentX, currentY, previousX, previousY);
  Gesture_MapPut(map, "isflick", flick ? 1 : 0);
  Gesture_Emit(this, GESTURE_DRAG_END, map);
  if (flick) {
    // Adds the instances under the release point to those from the start, so both get the flick.
    CollectInstances(GESTURE_FLICK, float(currentX), float(currentY), true);
    Gesture_Emit(this, GESTURE_FLICK, MakeEventMap(currentX, currentY, previousX, previousY));
  }
  Finish();
}
