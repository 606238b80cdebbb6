// The three root time sources and the two steps that feed them time.
#include <initializer_list>

#include "runtime/Files/Run/RunGlobals.h"
#include "runtime/Files/Run/TimeSource.h"

CTimeSource g_TimeSourceGlobal(TIME_SOURCE_KIND_ROOT, TIME_SOURCE_ID_GLOBAL);
CStatefulTimeSource g_TimeSourceGame(TIME_SOURCE_KIND_STATEFUL_ROOT, TIME_SOURCE_ID_GAME,
                                     TIME_SOURCE_STATE_ACTIVE);
CTimeSource g_TimeSourceCallLater(TIME_SOURCE_KIND_ROOT, TIME_SOURCE_ID_CALL_LATER);
// TimeSources_DestroyAll leaves this counter alone, so a new source never takes the id of one
// destroyed there.
int32_t g_TimeSourceNextId = TIME_SOURCE_ID_CALL_LATER + 1;

void TimeSources_AddRealTime(int64_t micros) {
  g_TimeSourceGlobal.AddTime(micros);
  g_TimeSourceCallLater.AddTime(micros);
}

void TimeSources_Step() {
  g_TimeSourceGlobal.PropagateTime();
  g_TimeSourceCallLater.PropagateTime();
  g_TimeSourceGame.AddTime(g_DeltaTime);
  g_TimeSourceGame.PropagateTime();
  // All three trees have received their time before the first callback runs, so a source that a
  // callback creates gets none of this step's time.
  g_TimeSourceGlobal.DispatchExpiries();
  g_TimeSourceCallLater.DispatchExpiries();
  g_TimeSourceGame.DispatchExpiries();
}

void TimeSources_DestroyAll() {
  for (CTimeSource* root : {static_cast<CTimeSource*>(&g_TimeSourceGlobal),
                            static_cast<CTimeSource*>(&g_TimeSourceGame), &g_TimeSourceCallLater}) {
    // While a callback runs, the dispatch that called it still uses its source. The tree is then
    // only marked, and DispatchExpiries deletes the marked sources as it reaches them.
    if (root->FindRunningCallback() != nullptr) {
      root->MarkForDestruction(true);
    } else {
      root->DestroyChild(root);
    }
    root->pending = 0;
  }
  g_TimeSourceGame.state = TIME_SOURCE_STATE_ACTIVE;
}
