// The area of each target a look draws again, and the record run clipped to it
// (GpuFrameDamageInternal.h).
#include "host/gpu/GpuFrameDamageInternal.h"

#include <vector>

#include "host/gpu/GpuContext.h"
#include "host/gpu/GpuFrameTiles.h"
#include "host/gpu/GpuInternal.h"

namespace host::gpu::damage {

// An area is made on first asking, so a texture that no call changed gets an empty one, which
// clips its draws to nothing.
Damage::Area& Damage::AreaOf(const Texture2D* t) {
  for (Area& area : areas_) {
    if (area.texture == t) return area;
  }
  areas_.push_back({t, {}, {}, false});
  return areas_.back();
}

// Marks the rectangles on tiles of the finest size and doubles it until at most `kMostRuns` runs
// are left. Coarser tiles only widen the cover: no rectangle is lost.
void Damage::RunsOf(const Texture2D* t, const std::vector<Rect>& rects, std::vector<Rect>* runs) {
  FrameTiles tiles;
  for (int32_t size = FrameTiles::kFinest;; size *= 2) {
    tiles.Reset(t->desc.width, t->desc.height, size);
    for (const Rect& r : rects) tiles.Mark(r);
    runs->clear();
    tiles.Into(runs);
    if (runs->size() <= kMostRuns) return;
  }
}

void Damage::Add(const Texture2D* t, const Rect& r) {
  Of(t).Add(r);
  if (t == layer_.target) pre_.Add(r);
}

// `index` counts within the call's own record, so it is held against that record's split. Shares
// are kept for the next record's calls alone, cut to the target.
void Damage::Add(const Call& call, bool next, size_t index, const Rect& r) {
  Of(call.target).Add(r);
  if (next && shares_ && call.target == sharesOf_) {
    if (shares_->size() <= index) shares_->resize(index + 1);
    (*shares_)[index] += TexelsOf(Meet(r, WholeOf(call.target)));
  }
  if (call.target == layer_.target && index < (next ? layer_.split : layer_.keptSplit)) pre_.Add(r);
}

void Damage::Settle() {
  const auto coarsen = [](TexelRegion& r) {
    if (r.count < 2) return;
    const Rect b = r.Bounds();
    // Rectangles filling three quarters or more of their bounds become those bounds: in bounds of
    // 100 texels, 75 merge (300 is not below 300) and 74 stay apart.
    if (4 * r.Texels() < 3 * TexelsOf(b)) return;
    r = {};
    r.Add(b);
  };
  for (Area& area : areas_) coarsen(area.region);
  coarsen(pre_);
  if (!layer_.fromUnder) return;
  TexelRegion& all = Of(layer_.target);
  // Where calls under the split draw again, those above must too, or their texels would be missing
  // there. Added after `pre_` is coarsened, to cover its widened form.
  for (uint32_t i = 0; i < pre_.count; ++i) all.Add(pre_.rects[i]);
}

bool Damage::Draw(DeviceContext* c, RenderTargetView* const* targets, uint32_t) {
  for (uint32_t i = 0; i < kMaxTargets; ++i) {
    if (targets[i]) return Clip(c, targets[i]->texture);
  }
  // Counted though nothing is drawn, to keep `call_` in step with the indices of `calls_`.
  ++call_;
  return false;
}

uint64_t Damage::TexelsOf(const Rect& r) {
  return Empty(r) ? 0 : uint64_t(r.right - r.left) * uint64_t(r.bottom - r.top);
}

// A null `within` means the whole texture; an empty list marks nothing as written.
void Damage::CopyWithin(DeviceContext* c, Texture2D* onto, Texture2D* from, const Rects* within) {
  if (!within) {
    Wrote(onto, WholeOf(onto));
    SetDrawClip(c, nullptr);
    CopyWholeTexture(c, onto, from);
    return;
  }
  for (uint32_t i = 0; i < within->count; ++i) Wrote(onto, within->rects[i]);
  CopyTextureWithin(c, onto, from, within->rects, within->count);
}

void Damage::RestoreUnder(DeviceContext* c, const Rects& within) {
  std::vector<Rect> pieces(within.rects, within.rects + within.count), next;
  for (uint32_t i = 0; i < pre_.count; ++i) {
    const Rect& cut = pre_.rects[i];
    next.clear();
    for (const Rect& p : pieces) {
      // Each cut splits the pieces it meets: a 10 by 10 piece cut by 4..6 on both axes leaves 40 +
      // 40 + 8 + 8 = 96 texels.
      const Rect m = Meet(p, cut);
      if (Empty(m)) {
        next.push_back(p);
        continue;
      }
      // What lies above, below, left and right of the cut.
      const Rect sides[4] = {{p.left, p.top, p.right, m.top}, {p.left, m.bottom, p.right, p.bottom},
                             {p.left, m.top, m.left, m.bottom}, {m.right, m.top, p.right, m.bottom}};
      for (const Rect& s : sides) {
        if (!Empty(s)) next.push_back(s);
      }
    }
    pieces.swap(next);
  }
  const Rects outside = RectsOf(pieces);
  CopyWithin(c, layer_.target, layer_.under, &outside);
}

bool Damage::Clip(DeviceContext* c, const Texture2D* t) {
  const size_t index = call_++;
  const bool layered = t == layer_.target;
  const bool underSplit = layered && layer_.fromUnder && index < layer_.split;
  for (size_t i = 0; i < compared_; ++i) {
    // Runs before the area is read below, since a compare may replace its region with runs.
    if (compares_[i].target == t && !compares_[i].done && !underSplit) Refine(c, compares_[i]);
  }
  const Area& area = AreaOf(t);
  clipping_ = area.inRuns ? RectsOf(area.runs) : RectsOf(area.region);
  if (layered && index >= layer_.split) {
    if (!saved_) {
      // The target holds this record's picture up to the split: the next look's under texture.
      saved_ = true;
      // Outside `pre_` the under texture already holds this picture, so only `pre_` is copied when
      // it was drawn from.
      const Rects pre = RectsOf(pre_);
      CopyWithin(c, layer_.under, layer_.target, layer_.fromUnder ? &pre : nullptr);
    }
    if (layer_.fromUnder && !restored_) {
      // The kept record's picture up to its split, wherever the calls from the split draw again
      // but where those under it drew again (cleared first): nothing else was drawn on it yet.
      restored_ = true;
      RestoreUnder(c, clipping_);
    }
  }
  if (underSplit) clipping_ = RectsOf(pre_);
  clipped_ = t;
  bounds_ = WholeOf(t);
  // A call of unknown bounds keeps the whole target, so no rectangle is skipped for it.
  if (calls_ && index < calls_->size() && (*known_)[index]) bounds_ = (*calls_)[index].bounds;
  return Next(c, 0);
}

// Goes on from the rectangle `Next` stopped at; `at_` moves along, so a further call resumes after
// the last one given.
uint32_t Damage::Rest(DeviceContext*, Rect* rects, uint32_t most) {
  uint32_t n = 0;
  while (n < most && at_ + 1 < clipping_.count) {
    const Rect& r = clipping_.rects[++at_];
    if (Empty(Meet(r, bounds_))) continue;
    Wrote(clipped_, r);
    rects[n++] = r;
  }
  return n;
}

// False when the call meets no rectangle: `at_` then stands at the end and `Rest` gives none.
bool Damage::Next(DeviceContext* c, uint32_t from) {
  for (at_ = from; at_ < clipping_.count; ++at_) {
    if (Empty(Meet(clipping_.rects[at_], bounds_))) continue;
    Wrote(clipped_, clipping_.rects[at_]);
    SetDrawClip(c, &clipping_.rects[at_]);
    return true;
  }
  return false;
}

}  // namespace host::gpu::damage
