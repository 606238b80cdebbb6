// What the miscellaneous module reads of subsystems that are built later: the resource counts
// of surfaces, fonts, timelines, audio emitters, particles and motion-planning grids, and the
// debug overlay's flags. Each count is a hook (null: the subsystem is not there, and the family
// counts 0 with highest index -1 and table size 0); the flags word is a plain setting that the
// overlay takes over when it lands.
#pragma once
#include <cstdint>

// A family's live count; the highest index in use (-1 when none) and the allocated table size
// through the outs.
using ResourceCountHook = int32_t (*)(int32_t* highestIndex, int32_t* allocatedSize);
using ResourceTotalHook = int32_t (*)();

struct MiscServices {
  ResourceTotalHook surfaceCount = nullptr;        // Surface_Count
  ResourceCountHook audioEmitterCounts = nullptr;  // AudioEmitter_Counts
  ResourceCountHook particleSystemCounts = nullptr;  // ParticleSystem_Counts
  ResourceTotalHook particleEmitterCount = nullptr;  // ParticleEmitter_Count
  ResourceCountHook particleTypeCounts = nullptr;  // ParticleType_Counts
  ResourceCountHook mpGridCounts = nullptr;        // Grid_Count
  ResourceTotalHook fontCount = nullptr;           // Font_Count
  ResourceTotalHook timelineCount = nullptr;       // TimeLine_CountLive
};
extern MiscServices g_MiscServices;

// The debug overlay's flags word (kept by the overlay); bit value 2 shows the frame-rate line
// (show_debug_overlay).
extern int32_t DebugOverlay_Flags;
constexpr int32_t DEBUG_OVERLAY_VISIBLE = 2;
