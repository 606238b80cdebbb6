// A changed frame drawn again only where it differs from the last one (GpuFrameDamage.h).
#include "host/gpu/GpuFrameDamage.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "host/gpu/GpuContext.h"
#include "host/gpu/GpuFrameDamageInternal.h"
#include "host/gpu/GpuFrameLook.h"
#include "host/gpu/GpuFrameRecord.h"
#include "host/gpu/GpuInternal.h"
#include "host/gpu/GpuSurfaceDebt.h"

namespace host::gpu {

LookMemo* NewLookMemo() { return new LookMemo; }
void FreeLookMemo(LookMemo* memo) {
  if (memo && memo->under) ReleaseObject(memo->under);
  delete memo;
}
void ForgetLook(LookMemo* memo) {
  if (!memo) return;
  memo->valid = memo->underValid = false;
  memo->broad.clear();
}

namespace {

using damage::CaptureBounds;
using damage::Damage;
using damage::FindCompared;
using damage::Layer;
using damage::LayerFromMemo;
using damage::LayerToStart;
using damage::Match;
using damage::Reads;
using damage::ShownArea;
using damage::UnderTexture;
using look::Call;
using look::Empty;
using look::Meet;
using look::TextureUse;
using look::WholeOf;

// The targets drawn again whole though the outlines of their draws with no partner were captured,
// each of those draws one of the last frame's with its vertices moved (the rims that breathe). A
// look that took them broad and so saved little (the frames after it would run whole) saved only
// what a look that captures saves: the next one captures again.
void NoteBroadTargets(const std::vector<Call>& now, Damage& damage, bool tookBroad, LookMemo* memo,
                      bool* worth) {
  if (tookBroad) {
    ++memo->looksTakenBroad;
    if (!*worth) memo->broad.clear();
    *worth = true;
    return;
  }
  memo->broad.clear();
  memo->looksTakenBroad = 0;
  if (!*worth) return;
  for (const Call& call : now) {
    if (!call.wanted || call.partner >= 0 || call.kind != Call::Kind::Draw ||
        std::find(memo->broad.begin(), memo->broad.end(), call.target) != memo->broad.end())
      continue;
    const uint64_t whole = uint64_t(call.target->desc.width) * call.target->desc.height;
    const bool moved = std::all_of(now.begin(), now.end(), [&](const Call& other) {
      return other.target != call.target || !other.wanted || other.partner >= 0 || other.substituted;
    });
    if (moved && damage.Of(call.target).Texels() == whole) memo->broad.push_back(call.target);
  }
}

}  // namespace

bool RedrawChanged(DeviceContext* c, const FrameRecord& kept, const FrameRecord& next, LookMemo* memo,
                   bool* worth) {
  *worth = false;
  std::vector<Call> old, now;
  std::vector<TextureUse> oldTextures, textures;
  // The memo tells of the kept record when the last look drew it in part and it ran nothing since.
  const bool remembers = memo && memo->valid && memo->bytes == kept.bytes.data() && memo->size == kept.bytes.size();
  if (remembers) {
    if (look::CarriesUnsettled(c, kept)) {
      *worth = true;
      return false;
    }
    old = memo->calls;
    oldTextures = memo->textures;
  }
  bool keptUnsettled = false, nextUnsettled = false;
  if (!(remembers || look::ReadRecord(c, kept, &old, &oldTextures, &keptUnsettled)) ||
      !look::ReadRecord(c, next, &now, &textures, &nextUnsettled)) {
    // Run whole, the frame may settle its carried targets: the next one is looked at again.
    *worth = keptUnsettled || nextUnsettled;
    return false;
  }
  if (memo) {
    memo->valid = false;
    memo->calls = now;
    memo->textures = textures;
  }
  Match(old, now);
  // Most calls changed: the picture would be drawn again nearly whole, after the capture.
  const size_t changed = size_t(std::count_if(now.begin(), now.end(), [](const Call& call) {
    return call.partner < 0 && call.substitute < 0;
  }));
  if (2 * changed > now.size()) return false;
  *worth = true;
  // Where each of the kept record's calls writes, where the last look knew it.
  const bool boundsKnown = remembers && memo->known.size() == old.size();
  const auto oldKnown = [&](size_t i) { return old[i].wanted || (boundsKnown && memo->known[i]); };
  // A draw with no partner on a target the last looks drew again whole is not captured: its
  // outline would not narrow that area; it may write all it can reach.
  const bool takesBroad = memo && !memo->broad.empty() && memo->looksTakenBroad < LookMemo::kLooksTakenBroad;
  const auto broad = [&](Call& call) {
    if (!takesBroad || call.partner >= 0 || call.kind != Call::Kind::Draw || call.captured == 0 ||
        std::find(memo->broad.begin(), memo->broad.end(), call.target) == memo->broad.end())
      return false;
    call.bounds = call.limit;
    return true;
  };
  for (Call& call : old) call.wanted = call.partner < 0 && call.captured > 0 && !broad(call);
  // Once the last frame too was drawn in part, each draw's bounds are captured once, so that later
  // looks leave out the draws that do not meet the area drawn again; after that only those that
  // changed or read what changed are.
  for (Call& call : now) {
    call.wanted = call.captured > 0 && (call.partner < 0 || Reads(call, textures) ||
                                        (remembers && !oldKnown(size_t(call.partner)))) &&
                  !broad(call);
  }
  std::vector<float> captured;
  if (CaptureBounds(c, kept, old, next, now, remembers ? memo : nullptr, &captured) && memo) ++memo->captures;
  // A call the same as one of the kept record's writes where that one did.
  std::vector<uint8_t> known(now.size(), 0);
  for (size_t i = 0; i < now.size(); ++i) {
    Call& call = now[i];
    // A substituted draw's bounds are only where it differs; one with no partner not captured
    // writes all it can reach.
    if (call.kind != Call::Kind::Draw || call.substituted) continue;
    if (call.wanted || call.captured == 0 || call.partner < 0) {
      known[i] = 1;
    } else if (call.partner >= 0 && oldKnown(size_t(call.partner))) {
      const size_t j = size_t(call.partner);
      call.bounds = old[j].wanted ? old[j].bounds : memo->bounds[j];
      known[i] = 1;
    }
  }
  // What this look captured of the next record, for the next look.
  if (memo) {
    memo->start.assign(now.size(), LookMemo::kNotCaptured);
    memo->captured.clear();
    for (size_t i = 0; i < now.size(); ++i) {
      if (!now[i].wanted) continue;
      memo->start[i] = uint32_t(memo->captured.size());
      const float* from = captured.data() + now[i].start;
      memo->captured.insert(memo->captured.end(), from, from + now[i].captured * now[i].floats);
    }
    memo->bytes = next.bytes.data();
    memo->size = next.bytes.size();
    memo->valid = true;
  }
  // The area of each target to draw again; `whole`: textures drawn again whole besides.
  const auto build = [&](Damage& damage, const std::vector<const Texture2D*>& whole) {
    for (const TextureUse& x : textures) {
      if (!x.written) continue;
      const bool before = std::any_of(oldTextures.begin(), oldTextures.end(),
                                      [&](const TextureUse& o) { return o.texture == x.texture && o.written; });
      if (!before || std::find(whole.begin(), whole.end(), x.texture) != whole.end())
        damage.Add(x.texture, WholeOf(x.texture));
    }
    const auto writes = [&](const Texture2D* t) {
      return std::any_of(textures.begin(), textures.end(),
                         [&](const TextureUse& x) { return x.texture == t && x.written; });
    };
    const auto addCall = [&](const Call& call, bool inNext) {
      const size_t index = size_t(&call - (inNext ? now : old).data());
      if (!call.substituted) return damage.Add(call, inNext, index, call.bounds);
      for (uint32_t i = 0; i < call.parts.count; ++i) damage.Add(call, inNext, index, call.parts.rects[i]);
    };
    // What the kept record drew where the next one draws nothing is left as it is.
    for (const Call& call : old) {
      if (call.partner < 0 && writes(call.target)) addCall(call, false);
    }
    for (const Call& call : now) {
      const size_t index = size_t(&call - now.data());
      if (call.partner < 0) {
        addCall(call, true);
        if (!call.substituted) continue;
      }
      // A call like the last frame's changes where what it reads changed.
      for (uint32_t k = 0; k < call.readCount; ++k) {
        if (!call.reads[k] || damage.Of(call.reads[k]).Empty()) continue;
        const TexelRegion areas = damage.Of(call.reads[k]);
        for (uint32_t i = 0; i < areas.count; ++i) {
          const Rect& area = areas.rects[i];
          if (call.kind == Call::Kind::Copy) {
            damage.Add(call, true, index, CopiedArea(call, area));
          } else if (call.texCoord) {
            // The textured pair samples stage 0 alone.
            if (k == 0)
              damage.Add(call, true, index,
                         call.wanted ? ShownArea(call, captured.data() + call.start, area, call.reads[0],
                                                 c->core->clipControl)
                                     : call.bounds);
          } else {
            damage.Add(call, true, index, call.bounds);
          }
        }
      }
    }
  };
  // The largest target: where a look saves the most, and the one a layer may lie under.
  const TextureUse* largest = nullptr;
  const auto area = [](const Texture2D* t) { return uint64_t(t->desc.width) * t->desc.height; };
  for (const TextureUse& x : textures) {
    if (x.written && (!largest || area(x.texture) > area(largest->texture))) largest = &x;
  }
  // The target most calls draw on: the one a layer may lie under.
  Texture2D* busiest = nullptr;
  size_t busiestCalls = 0;
  for (const TextureUse& x : textures) {
    if (!x.written) continue;
    const size_t n = size_t(std::count_if(now.begin(), now.end(), [&](const Call& call) { return call.target == x.texture; }));
    if (n > busiestCalls) busiest = x.texture, busiestCalls = n;
  }
  Layer layer = LayerFromMemo(kept, old, now, busiest, memo);
  const auto damageOf = [&](std::vector<const Texture2D*> whole, std::vector<uint64_t>* shares) {
    Damage damage(layer);
    damage.CountShares(busiest, shares);
    build(damage, whole);
    // A surface cleared after it was read holds, where it is not drawn again, the clear, not what
    // the reads before the clear took from it: where such a read runs again, it runs again whole.
    const size_t forced = whole.size();
    for (const TextureUse& x : textures) {
      if (!x.cleared || damage.Of(x.texture).Texels() == area(x.texture)) continue;
      for (size_t i = 0; i < x.clearAt && i < now.size(); ++i) {
        const Call& call = now[i];
        const bool reads = std::find(call.reads, call.reads + call.readCount, x.texture) != call.reads + call.readCount;
        const TexelRegion& there = damage.Of(call.target);
        bool meets = false;
        for (uint32_t k = 0; reads && k < there.count && !meets; ++k) meets = !Empty(Meet(there.rects[k], call.bounds));
        if (meets) {
          whole.push_back(x.texture);
          break;
        }
      }
    }
    if (whole.size() > forced) {
      damage = Damage(layer);
      damage.CountShares(busiest, shares);
      build(damage, whole);
    }
    return damage;
  };
  std::vector<uint64_t> shares;
  Damage damage = damageOf({}, layer.target ? nullptr : &shares);
  if (!layer.target && busiest && memo) {
    // Most of the busiest target drawn again from a call on: the calls under it run once whole and
    // leave their picture for the next look.
    layer = LayerToStart(now, busiest, damage.Of(busiest).Texels(), shares);
    if (layer.target) {
      layer.under = UnderTexture(c, memo, busiest);
      if (layer.under) {
        damage = damageOf({busiest}, nullptr);
      } else {
        layer = {};
      }
    }
  }
  // The largest target drawn again over most of it: little was saved.
  if (largest) {
    const uint64_t drawn = damage.Of(largest->texture).Texels();
    *worth = layer.target || 5 * drawn < 4 * area(largest->texture);
  }
  // Drawn again over a carried target, the frame leaves there a picture no run has yet found as
  // it leaves it; but one cleared after it was read, as the last frame cleared it, starts the next
  // frame as it did.
  std::vector<const Texture2D*> recleared;
  for (const FrameRecord::Touch& t : next.touches) {
    const auto* texture = t.carried && t.written ? AsTexture(t.object) : nullptr;
    if (!texture || damage.Of(texture).Empty()) continue;
    const auto use = std::find_if(textures.begin(), textures.end(), [&](const TextureUse& x) { return x.texture == texture; });
    if (use != textures.end() && use->cleared && now[use->clearAt].partner >= 0) {
      recleared.push_back(texture);
    } else {
      UnsettleCarried(c, texture);
    }
  }
  damage.Settle();
  damage.LeaveOutUnmet(&now, &known);
  if (memo) NoteBroadTargets(now, damage, takesBroad, memo, worth);
  // A target that changes only where what it reads does, read from a texture drawn again over
  // most of it: drawn again only where that texture's picture differs from its last.
  std::vector<const Texture2D*> besides{layer.target};
  if (memo) {
    damage::ComparedPair pairs[Damage::kMostCompared];
    const size_t count = FindCompared(old, now, oldTextures, textures, damage, layer, pairs);
    // Each read texture keeps its picture in the memo's slot for it, else in one no pair takes.
    LookMemo::Picture* slots[Damage::kMostCompared] = {};
    bool taken[LookMemo::kPictures] = {};
    for (size_t i = 0; i < count; ++i) {
      for (size_t k = 0; k < LookMemo::kPictures && !slots[i]; ++k) {
        if (!taken[k] && memo->pictures[k].of == pairs[i].read) slots[i] = &memo->pictures[k], taken[k] = true;
      }
    }
    for (size_t i = 0; i < count; ++i) {
      for (size_t k = 0; k < LookMemo::kPictures && !slots[i]; ++k) {
        if (!taken[k]) slots[i] = &memo->pictures[k], taken[k] = true;
      }
      damage.Compare(pairs[i].target, pairs[i].read, slots[i]->Holds(pairs[i].read), slots[i]);
      besides.push_back(pairs[i].target);
      besides.push_back(pairs[i].read);
    }
    damage.CompareWith(memo, captured.data(), c->core->clipControl);
  }
  SettleDebts(c, now, damage);
  std::vector<damage::Owed> owed;
  DrawOnlyWhereRead(now, textures, damage, captured.data(), c->core->clipControl, besides, &owed);
  damage.Start();
  RunRecordFiltered(c, next, &damage);
  SetDrawClip(c, nullptr);
  for (damage::Owed& o : owed) OweSurface(c, next, o.target, std::move(o.readers), o.sources);
  if (memo) {
    memo->bounds.resize(now.size());
    for (size_t i = 0; i < now.size(); ++i) memo->bounds[i] = now[i].bounds;
    memo->known = std::move(known);
  }
  if (memo) {
    memo->underValid = layer.target != nullptr;
    memo->underOf = layer.target;
    memo->underBytes = next.bytes.data();
    memo->underSize = next.bytes.size();
    memo->underSplit = layer.split;
  }
  for (const Texture2D* texture : recleared) KeepCarriedSettled(c, texture);
  return true;
}

}  // namespace host::gpu
