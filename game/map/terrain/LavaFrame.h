// The lava's animation, one draw at a time: which row of the lava sheet a cell shows and how its
// two counters move on. The stage loops (1 and 3) advance `time`, stage 2 holds one row, and a
// running eruption (`trigger` non-zero) shows its rows over them and, when it ends, restarts
// both counters. A stage outside 1-3 with no eruption running shows nothing (row -1).
#pragma once
#include <cstdint>

namespace map_terrain {

struct LavaFrame {
  int32_t row;      // row of the lava sheet; -1: draw nothing
  int32_t time;     // `time` after the draw
  int32_t trigger;  // `trigger_time` after the draw
};

constexpr LavaFrame NextLavaFrame(int32_t stage, int32_t time, int32_t trigger, int32_t speed, int32_t maxTrigger) {
  constexpr int32_t kStageOneRows = 9, kStageThreeRows = 17, kStageTwoRow = 25, kLoopRows = 8;
  LavaFrame f{-1, time, trigger};
  if (stage == 1 || stage == 3) {
    f.row = (stage == 1 ? kStageOneRows : kStageThreeRows) + (time / speed) % kLoopRows;
    f.time = time + 1;
  } else if (stage == 2) {
    f.row = kStageTwoRow;
  }
  if (trigger != 0) {
    f.row = trigger / speed;
    f.trigger = trigger + 1;
    if (f.trigger == maxTrigger) f.trigger = f.time = 0;
  }
  return f;
}

}  // namespace map_terrain
