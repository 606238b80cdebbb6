// move_and_collide: moves `self` by (dx, dy) in equal steps, each tested with instance_place
// against the target. A blocked step tries to slide past at 45 degrees (both sides, or along a
// given offset), further sideways for each try; when no slide is free the move ends. The answer
// is an array of references to every instance met on the way, each once, in the order met.
#include <cmath>

#include "runtime/Files/Code/ArgumentReaders.h"
#include "runtime/Files/Code/ErrorReport.h"
#include "runtime/Files/Code/InstanceRef.h"
#include "runtime/Files/Function/FunctionGameSupport.h"
#include "runtime/Files/Function/FunctionMathArraySupport.h"
#include "runtime/Files/Function/FunctionMotionPlanning.h"
#include "runtime/Files/Object/Instance.h"
#include "runtime/Files/Run/RunCommandCollision.h"

namespace {

constexpr int32_t kDefaultIterations = 4;
constexpr double kNoMotion = 0.00001;  // below this on both axes nothing moves
constexpr double kHalfSqrt2 = 0.70710677;

bool Given(RValue* args, int32_t argc, int32_t index) {
  return index < argc && RValue_Kind(&args[index]) != KIND_UNDEFINED;
}

// The arguments after dx, dy and target; each counts only when given and not undefined.
struct MoveOptions {
  int32_t iterations = kDefaultIterations;
  double offsetX = 0, offsetY = 0;
  double maxMoveX = -1, maxMoveY = -1;  // 0 or less: no limit

  MoveOptions(RValue* args, int32_t argc) {
    if (argc >= 4 && Given(args, argc, 3)) iterations = KVGI32(args, 3);
    if (argc >= 6) {
      if (Given(args, argc, 4)) offsetX = KVGR(args, 4);
      if (Given(args, argc, 5)) offsetY = KVGR(args, 5);
    }
    if (argc >= 8) {
      if (Given(args, argc, 6)) maxMoveX = KVGR(args, 6);
      if (Given(args, argc, 7)) maxMoveY = KVGR(args, 7);
    }
  }
};

// Keeps a coordinate within `limit` of where the move started (a limit of 0 or less keeps all).
class AxisLimit {
 public:
  AxisLimit(double start, double limit) : low_(start - limit), high_(start + limit), active_(limit > 0) {}
  double Apply(double value) const {
    if (!active_) return value;
    return value < low_ ? low_ : (value > high_ ? high_ : value);
  }

 private:
  double low_, high_;
  bool active_;
};

// `self` on its way: candidate positions are clamped, tested, and taken when free; what blocks
// them is recorded in the result array.
class CollidingMove {
 public:
  CollidingMove(CInstance* instance, int32_t target, const MoveOptions& options, RefDynamicArrayOfRValue* met)
      : instance_(instance),
        target_(target),
        limitX_(instance->x, options.maxMoveX),
        limitY_(instance->y, options.maxMoveY),
        met_(met) {}

  double X() const { return instance_->x; }
  double Y() const { return instance_->y; }

  // Moves `self` to the (clamped) spot when no instance of the target is there; otherwise
  // records the instance found and stays.
  bool TryMoveTo(double x, double y) {
    const float toX = static_cast<float>(limitX_.Apply(x));
    const float toY = static_cast<float>(limitY_.Apply(y));
    if (CInstance* blocker = Command_InstancePlace(instance_, toX, toY, target_, nullptr)) {
      Record(blocker->id);
      return false;
    }
    instance_->SetPosition(toX, toY);
    return true;
  }

 private:
  void Record(int32_t id) {
    const int32_t count = met_->Length();
    for (int32_t i = 0; i < count; ++i) {
      if (met_->ElementAt(i)->i32 == id) return;
    }
    met_->Grow(count + 1);  // the new element is a number: nothing to release
    RValue_SetInstanceRef(met_->ElementAt(count), id);
  }

  CInstance* instance_;
  int32_t target_;
  AxisLimit limitX_, limitY_;
  RefDynamicArrayOfRValue* met_;
};

// -1 and -2 name `self` and `other` by id; other targets stay.
int32_t ResolveTarget(int32_t target, const CInstance* instance, KVObjectBase* other) {
  if (target == -1) return instance->id;
  if (target == -2) {
    if (const CInstance* otherInstance = Instance_FromObject(other)) return otherInstance->id;
  }
  return target;
}

// The steps of the move. A slide sideways by j takes j steps' worth of the remaining distance.
void RunMove(CollidingMove& move, double dx, double dy, const MoveOptions& options) {
  const int32_t iterations = options.iterations;
  if (iterations < 1) return;
  const double length = std::sqrt(dx * dx + dy * dy);
  const double ux = dx / length, uy = dy / length;
  const bool automaticSlide = options.offsetX == 0 && options.offsetY == 0;
  double px = 0, py = 0;
  if (!automaticSlide) {
    const double offsetLength = std::sqrt(options.offsetX * options.offsetX + options.offsetY * options.offsetY);
    px = options.offsetX / offsetLength;
    py = options.offsetY / offsetLength;
  }
  double step = length / iterations;
  double remaining = length;
  for (int32_t done = 0; done < iterations; ++done) {
    if (step > remaining) step = remaining;
    if (remaining <= 0) return;
    const double x = move.X(), y = move.Y();
    if (move.TryMoveTo(x + step * ux, y + step * uy)) {
      remaining -= step;
      continue;
    }
    const double side = kHalfSqrt2 * step;
    bool slid = false;
    for (int32_t j = 1; j <= iterations - done && !slid; ++j) {
      if (automaticSlide) {
        slid = move.TryMoveTo(x + side * (ux + j * uy), y + side * (uy - j * ux)) ||
               move.TryMoveTo(x + side * (ux - j * uy), y + side * (uy + j * ux));
      } else {
        slid = move.TryMoveTo(x + side * (ux + j * px), y + side * (uy + j * py));
      }
      if (slid) remaining -= j * step;
    }
    if (!slid) return;
  }
}

}  // namespace

namespace game_builtins {

KV_BUILTIN(F_MoveAndCollide) {
  CInstance* instance = Instance_FromObject(self);
  if (instance == nullptr) {
    Error_Report("Error:: move_and_collide::current self is not an instance");
    return;
  }
  const double dx = KVGR(args, 0), dy = KVGR(args, 1);
  const int32_t target = ResolveTarget(KVGI32(args, 2), instance, other);
  const MoveOptions options(args, argc);
  RefDynamicArrayOfRValue* met = math_arrays::Result_NewArray(result);
  if (target == -4) return;
  if (Command_InstancePlace(instance, instance->x, instance->y, target, nullptr) != nullptr) return;
  if (std::fabs(dx) < kNoMotion && std::fabs(dy) < kNoMotion) return;
  CollidingMove move(instance, target, options, met);
  RunMove(move, dx, dy, options);
}

}  // namespace game_builtins
