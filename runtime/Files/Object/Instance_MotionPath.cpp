// Following a path: starting one (path_start, path_end) and the per-frame step along it. The
// path state keeps the position as a fraction of the path in [0, 1], the speed in pixels per step
// (its sign the direction), and the offset that places the path's first point in the room.
#include <cmath>

#include "runtime/Files/Object/Instance.h"
#include "runtime/Files/Path/Path_Main.h"

namespace {

constexpr float kPi = 3.1415927f;

// path_endaction values.
constexpr int32_t kEndStop = 0;
constexpr int32_t kEndRestart = 1;
constexpr int32_t kEndContinue = 2;
constexpr int32_t kEndReverse = 3;

// The path the state follows, when it has a length to follow.
const CPath* FollowedPath(const InstancePathState* state) {
  if (state == nullptr) return nullptr;
  const CPath* path = Path_Get(state->path_index);
  return path != nullptr && path->GetLength() > 0 ? path : nullptr;
}

}  // namespace

bool CInstance::StepPath() {
  const CPath* path = FollowedPath(pathState);
  if (path == nullptr) return false;
  InstancePathState& state = *pathState;
  const float o = state.path_orientation * kPi / 180.0f;
  const float sinO = std::sin(o), cosO = std::cos(o);
  const float pointSpeed = path->GetPosition(state.path_position).speed;

  // A standing path (speed 0) never moves and never reaches an end; this also keeps a scale of 0
  // from turning the step into NaN.
  bool reachedEnd = false;
  if (state.path_speed != 0) {
    const float advance = (pointSpeed / (state.path_scale * 100.0f)) * state.path_speed / path->GetLength();
    SetPathPosition(state.path_position + advance);
    const float position = state.path_position;
    if (position >= 1.0f || position <= 0.0f) {
      reachedEnd = true;
      const bool atStart = position == 0.0f && state.path_speed < 0;
      const bool atEnd = position == 1.0f && state.path_speed > 0;
      switch (state.path_endaction) {
        case kEndStop:
          if (atStart || atEnd) {
            SetPathPosition(atStart ? 0.0f : 1.0f);
            state.path_index = -1;
          }
          break;
        case kEndRestart:
          if (atStart) SetPathPosition(position + 1.0f);
          else if (atEnd) SetPathPosition(position - 1.0f);
          break;
        case kEndContinue:
          if (atStart || atEnd) {
            const PathPoint& first = path->GetPoint(0);
            const PathPoint& last = path->GetPoint(path->GetPointCount() - 1);
            const float dx = last.x - first.x, dy = last.y - first.y;
            const float offsetX = (sinO * dy + cosO * dx) * state.path_scale;
            const float offsetY = (cosO * dy - sinO * dx) * state.path_scale;
            const float sign = atStart ? -1.0f : 1.0f;
            state.pathXStart += sign * offsetX;
            state.pathYStart += sign * offsetY;
            SetPathPosition(atStart ? position + 1.0f : position - 1.0f);
          }
          break;
        case kEndReverse:
          if (atStart) {
            SetPathPosition(-position);
            state.path_speed = std::fabs(state.path_speed);
          } else if (atEnd) {
            state.path_speed = -std::fabs(state.path_speed);
            SetPathPosition(2.0f - position);
          }
          break;
        default:
          SetPathPosition(1.0f);
          state.path_index = -1;
          break;
      }
    }
  }

  const PathPoint at = path->GetPosition(state.path_position);
  const PathPoint& first = path->GetPoint(0);
  const float px = at.x - first.x, py = at.y - first.y;
  const float newX = (py * sinO + px * cosO) * state.path_scale + state.pathXStart;
  const float newY = (py * cosO - px * sinO) * state.path_scale + state.pathYStart;
  // The step's motion sets the heading; speed is then 0, as the path, not the speed, moves it.
  SetHSpeed(newX - x);
  SetVSpeed(newY - y);
  if (speed != 0) SetSpeed(0);
  SetPosition(newX, newY);
  return reachedEnd;
}

void CInstance::StartPath(int32_t path, float pathSpeed, float scale, float orientationDegrees, bool relative,
                          int32_t endAction) {
  InstancePathState* state = SetPathIndex(path);
  if (path < 0) return;
  const CPath* followed = FollowedPath(state);
  if (followed == nullptr) {
    state->path_index = -1;
    return;
  }
  state->path_speed = pathSpeed;
  SetPathPosition(pathSpeed >= 0 ? 0.0f : 1.0f);
  SetPathPositionPrevious(state->path_position);
  state->path_scale = scale;
  if (scale < 0) {
    state->path_index = -1;
    return;
  }
  state->path_orientation = orientationDegrees;
  state->path_endaction = endAction;
  if (relative) {
    state->pathXStart = x;
    state->pathYStart = y;
    return;
  }
  const PathPoint start = followed->GetPosition(pathSpeed < 0 ? 1.0f : 0.0f);
  SetPosition(start.x, start.y);
  const PathPoint& first = followed->GetPoint(0);
  state->pathXStart = first.x;
  state->pathYStart = first.y;
}
