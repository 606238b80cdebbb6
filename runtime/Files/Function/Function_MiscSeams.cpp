/*
 * Creates the shared table of count hooks, with the motion-planning grid and timeline counters
 * already installed.
 */
#include "runtime/Files/Function/Function_MiscSeams.h"

#include "runtime/Files/Motion/Motion_Grid.h"
#include "runtime/Files/TimeLine/TimeLine_Main.h"

// Hooks not set here stay null, and so count as 0, until something assigns them.
MiscServices g_MiscServices = [] {
  MiscServices services;
  services.mpGridCounts = Grid_Count;
  services.timelineCount = TimeLine_CountLive;
  return services;
}();
