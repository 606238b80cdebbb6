// The frame profiler's sections around the event passes (category 6), opened only while
// profiling is on.
#pragma once
#include <cstdint>

#include "runtime/Files/Run/FrameTick.h"

constexpr int32_t PROFILE_CATEGORY_PASSES = 6;
constexpr int32_t PROFILE_HANDLE_COLLISION = 0;
constexpr int32_t PROFILE_HANDLE_STEP = 4;
constexpr int32_t PROFILE_HANDLE_ALARM = 8;
constexpr int32_t PROFILE_HANDLE_OTHER = 10;

class EventPassProfileScope {
 public:
  explicit EventPassProfileScope(int32_t section) {
    const FrameTickHooks& hooks = g_FrameTickHooks;
    open_ = hooks.profiling != nullptr && hooks.profiling() && hooks.profilerBeginMarker != nullptr;
    if (open_) hooks.profilerBeginMarker(PROFILE_CATEGORY_PASSES, section);
  }
  ~EventPassProfileScope() {
    if (open_ && g_FrameTickHooks.profilerEndMarker != nullptr) g_FrameTickHooks.profilerEndMarker();
  }
  EventPassProfileScope(const EventPassProfileScope&) = delete;
  EventPassProfileScope& operator=(const EventPassProfileScope&) = delete;

 private:
  bool open_;
};
