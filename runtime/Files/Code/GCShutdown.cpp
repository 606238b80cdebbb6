// Full collections and the end of the run. At the end of a run of the main loop: the end-of-game
// collection (GC_Collect (4)), then GC_Shutdown, GC_CollectAll and GC_Reset; the final cleanup
// runs GC_CollectAll again, GC_StopThread and GC_FreeObjectPools.
#include "runtime/Files/Code/GCState.h"

#include "runtime/Files/Code/MethodValue.h"
#include "runtime/Files/Code/NativeClass.h"
#include "runtime/Files/Code/ObjectContainer.h"
#include "runtime/Files/Code/Struct.h"

void GC_CollectAll() {
  if (g_GC.headless) return;
  const bool wasEnabled = g_GC.enabled;
  g_GC.enabled = true;
  GC_Collect(GC_LOAD_GENERATION);
  if (g_GC.threadedThisCycle) GC_MergeThreadResults();  // waits for the batch first
  g_GC.enabled = wasEnabled;
}

void GC_Shutdown() {
  if (g_GC.threadedThisCycle) GC_MergeThreadResults();
  if (g_GlobalObject != nullptr) GC_ForgetObject(g_GlobalObject);
  g_GlobalObject = nullptr;
  g_GCObjectContainer = nullptr;
  // The shared prototypes live in the container: they go with it.
  Method_ForgetSharedPrototype();
  Struct_ForgetSharedPrototype();
  if (g_ObjectContainerForget != nullptr) g_ObjectContainerForget();
  NativeClass_ForgetPrototypes();
  Method_ForgetCachedIds();
}

void GC_Reset() {
  GCThread_Settle();  // nothing of the last batch waits any more
  g_GC.nextGeneration = 0;
  g_GC.gcFrame = 0;
  // A collection under way is abandoned with the records it works on.
  g_GC.markingState = 0;
  g_GC.rangeStart = 0;
  g_GC.rangeEnd = 0;
  GCMark_AbandonStack();
  for (GCGeneration& generation : g_GCGenerations) generation.Reset();
}
