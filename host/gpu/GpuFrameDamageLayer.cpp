// The picture kept under a call that covers most of a target every frame, and when it stands
// (GpuFrameDamageInternal.h).
#include "host/gpu/GpuFrameDamageInternal.h"

#include <algorithm>
#include <vector>

#include "host/gpu/GpuContext.h"
#include "host/gpu/GpuInternal.h"

namespace host::gpu::damage {

namespace {

bool ReadsBefore(const std::vector<Call>& calls, size_t end, const Texture2D* t) {
  for (size_t i = 0; i < end && i < calls.size(); ++i) {
    if (std::find(calls[i].reads, calls[i].reads + calls[i].readCount, t) != calls[i].reads + calls[i].readCount)
      return true;
  }
  return false;
}

// The calls before `split` give the target a picture of their own (it starts with a clear that
// the last frame made too, has a few draws, and nothing reads it before the split).
bool UnderStands(const std::vector<Call>& calls, size_t split, const Texture2D* t) {
  constexpr int kFewestDraws = 4;
  bool cleared = false;
  int draws = 0;
  for (size_t i = 0; i < split && i < calls.size(); ++i) {
    if (calls[i].target != t) continue;
    if (!cleared && (calls[i].kind != Call::Kind::Clear || calls[i].partner < 0)) return false;
    cleared = true;
    draws += calls[i].kind == Call::Kind::Draw;
  }
  return draws >= kFewestDraws && !ReadsBefore(calls, split, t);
}

}  // namespace

Layer LayerFromMemo(const FrameRecord& kept, const std::vector<Call>& old, const std::vector<Call>& now,
                    Texture2D* target, const LookMemo* memo) {
  if (!memo || !memo->underValid || !target || memo->underOf != target || !memo->under ||
      memo->underBytes != kept.bytes.data() || memo->underSize != kept.bytes.size())
    return {};
  const size_t keptSplit = memo->underSplit;
  if (keptSplit >= old.size() || old[keptSplit].target != target || old[keptSplit].partner < 0) return {};
  const size_t split = size_t(old[keptSplit].partner);
  if (now[split].target != target || ReadsBefore(old, keptSplit, target) || !UnderStands(now, split, target))
    return {};
  return {target, memo->under, split, keptSplit, true};
}

Layer LayerToStart(const std::vector<Call>& now, Texture2D* target, uint64_t drawn,
                   const std::vector<uint64_t>& shares) {
  const uint64_t whole = uint64_t(target->desc.width) * target->desc.height;
  if (2 * drawn < whole) return {};
  for (size_t i = 0; i < shares.size() && i < now.size(); ++i) {
    if (now[i].target != target || 2 * shares[i] < whole) continue;
    if (now[i].partner < 0 || !UnderStands(now, i, target)) return {};
    return {target, nullptr, i, 0, false};
  }
  return {};
}

Texture2D* UnderTexture(DeviceContext* c, LookMemo* memo, const Texture2D* target) {
  Texture2D* under = memo->under;
  if (under && under->desc.width == target->desc.width && under->desc.height == target->desc.height &&
      under->desc.format == target->desc.format)
    return under;
  if (under) ReleaseObject(under);
  memo->under = nullptr;
  memo->underValid = false;
  Texture2D* made = nullptr;
  if (CreateTextureOnCore(c->core, target->desc, &made) < 0) return nullptr;
  memo->under = made;
  return made;
}

}  // namespace host::gpu::damage
