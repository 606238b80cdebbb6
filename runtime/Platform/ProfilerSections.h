// What code that is timed by the frame profiler needs: the marker categories, the engine section
// ids with their names, the flag that says the current frame is profiled, and a scope that opens
// a marker and closes it on every way out. With profiling off a scope costs one flag test.
#pragma once
#include <cstdint>

// True while the current frame is profiled; every marker is opened and closed only while it is.
extern bool g_ProfilerActive;

namespace Profiler {
// Opens a marker under the current node of the call tree; the next EndMarker closes it.
void BeginMarker(int32_t category, int32_t id);
void EndMarker();
}  // namespace Profiler

// Marker categories: the id is a built-in's registry index, a code entry's index, or a section.
constexpr int32_t PROFILER_CATEGORY_BUILTIN = 0;
constexpr int32_t PROFILER_CATEGORY_CODE = 1;
constexpr int32_t PROFILER_CATEGORY_SECTION = 6;

// The engine sections (category 6). Some have a name but nothing opens them.
enum ProfilerSectionId : int32_t {
  PROFILER_HANDLE_COLLISION = 0,
  PROFILER_COLLISION_INSTANCE = 1,
  PROFILER_COMPUTE_BOUNDING_BOX = 2,
  PROFILER_PRECISE_COLLISION = 3,
  PROFILER_HANDLE_STEP = 4,
  PROFILER_HANDLE_INSTANCE_MOVEMENT = 5,
  PROFILER_PHYSICS_WORLD_UPDATE = 6,
  PROFILER_UPDATE_ACTIVE_LISTS = 7,
  PROFILER_HANDLE_ALARM = 8,
  PROFILER_HANDLE_MOUSE = 9,
  PROFILER_HANDLE_OTHER = 10,
  PROFILER_PARTICLE_UPDATE_ALL = 11,
  PROFILER_DRAW_ROOM = 12,
  PROFILER_DRAW_THE_ROOM = 13,
  PROFILER_GRAPHICS_FLUSH = 14,
  PROFILER_SPRITE_DRAW = 15,
  PROFILER_SPRITE_DRAW_SIMPLE = 16,
  PROFILER_SOUND_TICK = 17,
  PROFILER_PROCESS_MESSAGES = 18,
  PROFILER_MAINLOOP_PROCESS = 19,
  PROFILER_ROOM_SPEED_SYNC = 20,
  PROFILER_REZ_STEP = 21,
  PROFILER_ROUND_TRIP = 22,
  PROFILER_PROFILE_CODE = 23,
  PROFILER_TICK_DEBUGGER = 24,
  PROFILER_START_FRAME = 25,
  PROFILER_END_FRAME = 26,
  PROFILER_SECTION_COUNT = 27,
};

// The dump's name of each section, by id.
extern const char* const kProfilerSectionNames[PROFILER_SECTION_COUNT];

// Opens a marker when the frame is profiled and closes it when the scope ends, unless profiling
// stopped in between (the next frame then discards it).
class ProfilerMarkerScope {
 public:
  ProfilerMarkerScope(int32_t category, int32_t id) : open_(g_ProfilerActive) {
    if (open_) Profiler::BeginMarker(category, id);
  }
  explicit ProfilerMarkerScope(ProfilerSectionId section)
      : ProfilerMarkerScope(PROFILER_CATEGORY_SECTION, section) {}
  ~ProfilerMarkerScope() {
    if (open_ && g_ProfilerActive) Profiler::EndMarker();
  }
  ProfilerMarkerScope(const ProfilerMarkerScope&) = delete;
  ProfilerMarkerScope& operator=(const ProfilerMarkerScope&) = delete;

 private:
  bool open_;
};
