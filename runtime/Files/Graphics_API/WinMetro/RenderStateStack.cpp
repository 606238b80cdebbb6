// The state stack of the render-state cache (gpu_push_state, gpu_pop_state and code that changes
// states for a while) and the debugger's copy of the states.
#include "runtime/Files/Buffer/IBuffer.h"
#include "runtime/Files/Graphics_API/WinMetro/RenderStateManager.h"
#include "runtime/Platform/Console.h"

namespace {

constexpr int32_t kTopEntry = kStateStackSize - 1;

void Report(const char* text) {
  if (g_DebugConsole) g_DebugConsole->Output("%s", text);
}

}  // namespace

void RenderStateManager::PushState() {
  StackEntry& entry = stack_[depth_];
  std::memcpy(entry.render, pendingRender_, sizeof entry.render);
  std::memcpy(entry.sampler, pendingSampler_, sizeof entry.sampler);
  if (depth_ < kTopEntry) {
    ++depth_;
  } else {
    // The top entry is overwritten by every further push.
    Report("GPU state stack has run out of space\n");
  }
}

void RenderStateManager::PopState() {
  if (depth_ < 1) {
    Report("Attempting to drop below bottom of GPU state stack\n");
  } else {
    --depth_;
  }
  const StackEntry& entry = stack_[depth_];
  for (int32_t id = 0; id < kRenderStateCount; ++id) {
    if (entry.render[id] != pendingRender_[id]) SetRenderState(id, entry.render[id]);
  }
  for (int32_t stage = 0; stage < kSamplerStageCount; ++stage) {
    for (int32_t id = 0; id < kSamplerStateCount; ++id) {
      if (entry.sampler[stage][id] != pendingSampler_[stage][id])
        SetSamplerState(stage, id, entry.sampler[stage][id]);
    }
  }
}

int32_t RenderStateManager::PeekPrevState(int32_t id) const {
  if (depth_ < 1) {
    Report("RenderStateManager::PeekPrevState() - state stack is empty so nothing to read\n");
    return 0;
  }
  if (static_cast<uint32_t>(id) >= kRenderStateCount) return 0;
  return stack_[depth_ - 1].render[id];
}

void RenderStateManager::WriteStates(IBuffer* buffer) const {
  if (buffer) buffer->WriteBytes(&pendingRender_[1], kRenderStateCount - 1, 4);
}
