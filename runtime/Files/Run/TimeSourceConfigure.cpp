// A configurable source's settings and its callback: Configure with its checks, and Fire.
#include <cmath>

#include "runtime/Files/Code/Array.h"
#include "runtime/Files/Code/CodeMain.h"
#include "runtime/Files/Code/ErrorReport.h"
#include "runtime/Files/Code/KVObjectBase.h"
#include "runtime/Files/Code/MethodValue.h"
#include "runtime/Files/Code/ObjectContainer.h"
#include "runtime/Files/Code/RValue.h"
#include "runtime/Files/Run/TimeSource.h"
#include "runtime/Files/Run/TimeSourceCallback.h"
#include "runtime/Platform/Console.h"
#include "runtime/Platform/MemoryManager.h"

namespace {

constexpr double kMinSeconds = 1e-6;
constexpr double kMicrosPerSecond = 1000000.0;
// Periods beyond this do not fit the count; they become the largest double below 2^63.
constexpr double kLargestPeriod = 9.223372036854775e18;
constexpr int64_t kClampedPeriod = 0x7FFFFFFFFFFFFC00;

void DebugOutput(const char* text) {
  if (g_DebugConsole) g_DebugConsole->Output("%s", text);
}

// The period as a count: at least `minimum` (NaN too), truncated, and clamped where a count
// cannot hold it.
int64_t PeriodCount(double value, double minimum, double scale) {
  double clipped = value > minimum ? value : minimum;
  clipped *= scale;
  if (clipped > kLargestPeriod) return kClampedPeriod;
  return static_cast<int64_t>(clipped);
}

void ReleaseCallback(TimeSourceCallback* callback) {
  TSCallback_Release(callback->keeper);
  KV_FREE(callback->argumentPointers);
  if (RefDynamicArrayOfRValue* array = callback->arguments) {
    GC_RemoveFromObjectContainer(array);
    array->DecRef();
  }
  RValue_FreeIfRef(&callback->function);
  *callback = TimeSourceCallback{};
}

// The new callback data: a keeper for a method's object, and a private, kept copy of the
// argument array with a pointer to each element.
TimeSourceCallback MakeCallback(const RValue* function, RefDynamicArrayOfRValue* args) {
  TimeSourceCallback made;
  if (function != nullptr && RValue_Kind(function) == KIND_STRUCT && function->obj != nullptr) {
    made.keeper = new TSCallback_GCProxy(function->obj);
    RValue_FromObject(&made.function, function->obj);
  } else if (function != nullptr) {
    RValue_CopyConstruct(&made.function, function);
  }
  if (args != nullptr) {
    args->IncRef();  // the copy takes one count from its source
    made.arguments = Array_CopyRange(args, 0, 0, 0x7FFFFFFF);
    GC_AddToObjectContainer(made.arguments);
    made.argc = made.arguments->Length();
    if (made.argc > 0) {
      made.argumentPointers =
          static_cast<RValue**>(KV_ALLOC(sizeof(RValue*) * static_cast<uint64_t>(made.argc)));
      for (int32_t i = 0; i < made.argc; ++i) made.argumentPointers[i] = made.arguments->ElementAt(i);
    }
  }
  return made;
}

}  // namespace

CConfigurableTimeSource::CConfigurableTimeSource(CTimeSource* parent, int32_t id, int32_t kind)
    : CStatefulTimeSource(kind, id, TIME_SOURCE_STATE_INITIAL), parent(parent) {}

CConfigurableTimeSource::~CConfigurableTimeSource() {
  ReleaseCallback(&callback);
  if (hasRetired_) ReleaseCallback(&retired_);
  children.DeleteAll();
}

void CConfigurableTimeSource::Configure(double periodValue, int32_t unitsValue,
                                        const RValue* callbackValue, const RValue* args,
                                        int64_t repetitionsValue, int32_t expiry) {
  // Every check only reports; nothing has changed yet when a report unwinds.
  const bool seconds = unitsValue == TIME_SOURCE_UNITS_SECONDS;
  if (unitsValue != TIME_SOURCE_UNITS_SECONDS && unitsValue != TIME_SOURCE_UNITS_FRAMES) {
    Error_Report("Illegal time source unit type: %d", unitsValue);
    DebugOutput("Error: Time source units were invalid and so the period could not be validated.\n");
    Error_Report("Illegal time source unit type: %d", unitsValue);
  } else if (!seconds && periodValue < 1) {
    DebugOutput("Warning: Frame-based time source period was too low and will be clipped (min: 1).\n");
  } else if (!seconds && periodValue != std::trunc(periodValue)) {
    DebugOutput(
        "Warning: Non-integral period for a frame-based time source will be converted to an integer.\n");
  } else if (seconds && periodValue < kMinSeconds) {
    DebugOutput(
        "Warning: Second-based time source period was too low and will be clipped (min: 1e-6).\n");
  }
  if (callbackValue == nullptr || !Value_IsFunction(callbackValue)) {
    Error_Report("Time source callback must be a method or function");
  }
  RefDynamicArrayOfRValue* argumentArray = nullptr;
  if (args != nullptr) {
    if (RValue_Kind(args) == KIND_ARRAY && args->arr != nullptr) {
      argumentArray = args->arr;
    } else {
      Error_Report("Time source callback arguments must be an array");
    }
  }
  if (repetitionsValue == 0 || repetitionsValue < -1) {
    Error_Report("Illegal time source repetition value: %lld", static_cast<long long>(repetitionsValue));
  }
  if (expiry != 0 && expiry != 1) Error_Report("Illegal time source expiry type: %d", expiry);

  period =
      seconds ? PeriodCount(periodValue, kMinSeconds, kMicrosPerSecond) : PeriodCount(periodValue, 1, 1);
  units = unitsValue;
  repetitions = repetitionsValue;
  expiryType = expiry;

  TimeSourceCallback made = MakeCallback(callbackValue, argumentArray);
  if (callbackRunning && !hasRetired_) {
    retired_ = callback;  // the running call still reads it
    hasRetired_ = true;
  } else {
    ReleaseCallback(&callback);
  }
  callback = made;

  SetStateRecursive(TIME_SOURCE_STATE_INITIAL);
  elapsed = 0;
  remaining = repetitions;
  completed = 0;
}

void CConfigurableTimeSource::Fire() {
  completed += 1;
  if (remaining > 0) remaining -= 1;
  if (remaining == 0) {
    if (kind == TIME_SOURCE_KIND_SELF_DESTRUCTING) {
      markedForDestruction = 1;
    } else {
      state = TIME_SOURCE_STATE_STOPPED;
    }
    elapsed = period;
  } else if (elapsed < period) {
    elapsed -= period;  // an early (nearest) expiry carries the time it took in advance
  } else {
    elapsed %= period;  // missed periods fire once; the remainder is kept
  }

  // Clears the running flag and lets go of callback data replaced during the call, also when
  // the callback raises a script error.
  struct RunningScope {
    CConfigurableTimeSource* source;
    explicit RunningScope(CConfigurableTimeSource* s) : source(s) { source->callbackRunning = 1; }
    ~RunningScope() {
      source->callbackRunning = 0;
      if (source->hasRetired_) {
        ReleaseCallback(&source->retired_);
        source->hasRetired_ = false;
      }
    }
  };
  const RValue function = callback.function;  // Configure retires, never frees, what runs
  RValue** arguments = callback.argumentPointers;
  const int32_t argc = callback.argc;
  RunningScope running(this);
  RValue result;
  result.flags = 0;
  RValue_InitUndefined(&result);
  KVC_CallMethod(g_GlobalObject, g_GlobalObject, &result, argc, &function, arguments);
  RValue_FreeIfRef(&result);
}

double CConfigurableTimeSource::PeriodInUnits() const {
  if (units == TIME_SOURCE_UNITS_SECONDS) return static_cast<double>(period) / kMicrosPerSecond;
  return static_cast<double>(period);
}

double CConfigurableTimeSource::TimeRemainingInUnits() const {
  const int64_t left = period > elapsed ? period - elapsed : 0;
  if (units == TIME_SOURCE_UNITS_SECONDS) return static_cast<double>(left) / kMicrosPerSecond;
  return static_cast<double>(left);
}
