// What drawing surfaces hold, as the draw recorder sees them drawn: per surface, the draws made
// into it since it was last cleared (draw_clear and its kin), in order, over every frame watched.
// A surface that keeps its drawing from frame to frame (the battle's name surfaces) is read here,
// not in the last frame's draws.
//
//   SurfaceDraws held(*run);            // watches the run's draws from now on, until it goes
//   ... frames ...
//   for (const auto& d : held.Of(surface)) ...
#pragma once
#include <cstdint>
#include <map>
#include <string_view>
#include <vector>

#include "runtime/Files/Graphics/DrawRecorder.h"
#include "tests/game/harness/GameRun.h"

namespace battle_test {

class SurfaceDraws : public DrawRecordSink {
 public:
  explicit SurfaceDraws(game_test::GameRun& run) : run_(run) { run_.AddDrawWatcher(this); }
  ~SurfaceDraws() override { run_.RemoveDrawWatcher(this); }
  SurfaceDraws(const SurfaceDraws&) = delete;
  SurfaceDraws& operator=(const SurfaceDraws&) = delete;

  void Drew(const DrawRecord& record) override {
    if (record.target < 0) return;
    std::vector<game_test::RecordedDraw>& held = held_[record.target];
    if (std::string_view(record.call).starts_with("draw_clear")) held.clear();
    held.emplace_back(run_.FrameCount(), record);
    if (record.text != nullptr) held.back().text = record.text;
    held.back().record.text = nullptr;
  }
  // The draws the surface holds, its clear first; none when nothing was drawn into it.
  const std::vector<game_test::RecordedDraw>& Of(int32_t surface) const {
    static const std::vector<game_test::RecordedDraw> kNone;
    const auto found = held_.find(surface);
    return found != held_.end() ? found->second : kNone;
  }

 private:
  game_test::GameRun& run_;
  std::map<int32_t, std::vector<game_test::RecordedDraw>> held_;
};

}  // namespace battle_test
