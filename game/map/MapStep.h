// The map controller's step, section by section: what one frame shares between the sections (the
// pointer and the input lock), the sections built here, and the sections that the map's hover,
// hero timers, fishing, journal, boss transit and floor build fill (MapStepSeams.cpp holds them
// until those are built).
#pragma once
#include <cstdint>

#include "game/setup/AssetIndices.h"
#include "runtime/Files/Code/KSL.h"

namespace map_screen {

constexpr int32_t kViewWidth = 480;
constexpr int32_t kViewHeight = 270;
using assets::kRoomMap;

// Recomputed at the start of every step.
struct MapFrame {
  ksl::Value mx, my;    // the pointer in room pixels (the reticle in gamepad mode)
  bool locked = false;  // the player may not act on the map this frame
};

// The controller's view position, read afresh: a section sees the moves of those before it.
double ViewX(ksl::Context& ksl);
double ViewY(ksl::Context& ksl);

// The camera: input (lock off), the look-ahead's reset (lock on), and the pan's easing; the
// easing answers true on the frame a pan ends.
void CameraInput(ksl::Context& ksl, const MapFrame& frame);
void CameraResetLook(ksl::Context& ksl, const MapFrame& frame);
bool CameraEase(ksl::Context& ksl);

// The bottom bar shown or hidden by Space or the pad (lock off only).
void BottomBarToggle(ksl::Context& ksl);

// The texture groups that the map and what follows it need, once per controller.
void PrefetchTextures(ksl::Context& ksl);
// Shift+W (development switch on): the floor's room layout into "layout.txt".
void LayoutDumpKey(ksl::Context& ksl);

// --- Sections that other parts of the map fill ---
void HoverAndClick(ksl::Context& ksl, const MapFrame& frame);
void HoverAnimation(ksl::Context& ksl);
void TeleportTimer(ksl::Context& ksl);
void HeroReactionTimers(ksl::Context& ksl);
void Fishing(ksl::Context& ksl);
void OpenJournalAfterPan(ksl::Context& ksl);
// One step of the floor build while a generation phase runs; false ends the step here.
bool BuildFloorStep(ksl::Context& ksl);
void BossTransitCountdowns(ksl::Context& ksl);

}  // namespace map_screen
