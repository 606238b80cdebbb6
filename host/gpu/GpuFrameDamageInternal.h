// What the files of a look at a changed frame share (GpuFrameDamage.h): matching the calls of two
// records, the bounds their captured outputs give, the layer kept under a call that covers a
// target, and the area drawn again.
#pragma once
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "host/gpu/GpuFrameLook.h"
#include "host/gpu/GpuFrameRecord.h"

namespace host::gpu {

struct DeviceContext;
struct FrameRecord;
struct LookMemo;

namespace damage {

using look::Call;
using look::CopiedArea;
using look::Empty;
using look::Join;
using look::kNoRect;
using look::Meet;
using look::TextureUse;
using look::WholeOf;

// Pairs the calls of both records in order: a call matches the next one of the other record that
// is the same, within a few calls; what lies between matches has no partner.
void Match(std::vector<Call>& old, std::vector<Call>& now);

bool Reads(const Call& call, const std::vector<TextureUse>& textures);

// How CaptureBounds finds the outputs of draws through the pairs' own vertex stage: computed on
// the processor where the record tells all they read (Call::computable), as a look does; or
// captured like any other's (for checking one way against the other).
enum class OutputsBy { ProcessorWherePossible, CaptureAlone };

// Finds the wanted draws' outputs of both records and sets their bounds; those of the kept
// record the last look found come from the memo, and so do those of the next record's calls
// that match one of them. The draws left that the processor cannot compute are captured, run
// through the vertex stage with rasterising off; none left, nothing runs. False when no outputs
// were to be found anew.
bool CaptureBounds(DeviceContext* c, const FrameRecord& kept, std::vector<Call>& old,
                   const FrameRecord& next, std::vector<Call>& now, const LookMemo* memo,
                   std::vector<float>* captured, OutputsBy by = OutputsBy::ProcessorWherePossible);

// Where a draw of the textured pair shows `area` of the texture it samples (a texel beyond each
// side, for filtering): through each of its triangles, flat on the target, the texture
// coordinates map straight onto the target, and the area's corners mapped so bound what shows
// of it. The draw's whole bounds where that does not hold.
Rect ShownArea(const Call& call, const float* captured, const Rect& area, const Texture2D* sampled,
               bool clipControl);

// The texels of `sampled` a draw of the textured pair can read anywhere it can write (its limit),
// a texel beyond each side for filtering; all of the texture where that cannot be told.
Rect SampledArea(const Call& call, const float* captured, const Texture2D* sampled, bool clipControl);

// The largest target's layer under a draw that changes most of it (LookMemo::under): `split` and
// `keptSplit`, that draw's call in each record. `fromUnder`: the under texture holds the kept
// record's picture up to its split, so the calls before it are drawn again only where they changed
// (`pre`), the under texture giving the rest of the area the calls from the split draw again;
// else the target is drawn again whole and the under texture takes its picture at the split.
struct Layer {
  Texture2D* target = nullptr;  // null: none
  Texture2D* under = nullptr;
  size_t split = 0, keptSplit = 0;
  bool fromUnder = false;
};

// The layer the memo keeps under the largest target's split, when the next record has it too.
Layer LayerFromMemo(const FrameRecord& kept, const std::vector<Call>& old, const std::vector<Call>& now,
                    Texture2D* target, const LookMemo* memo);

// A layer to start when most of the target is drawn again (`drawn` texels) from one call on that
// was the last frame's too (it changes where what it reads does): its first call on the target
// that adds half the target (`shares`, by call) and has such calls under it.
Layer LayerToStart(const std::vector<Call>& now, Texture2D* target, uint64_t drawn,
                   const std::vector<uint64_t>& shares);

// The memo's under texture, made (again) of the target's size and format.
Texture2D* UnderTexture(DeviceContext* c, LookMemo* memo, const Texture2D* target);

// The area of each texture the next record writes that it must draw again: each call on it is
// run once within each of its rectangles (or, for the target Compare names, within each run of
// the tiles where what it reads changed).
class Damage final : public RecordFilter {
 public:
  explicit Damage(const Layer& layer = {}) : layer_(layer) {}
  TexelRegion& Of(const Texture2D* t) { return AreaOf(t).region; }
  void Add(const Texture2D* t, const Rect& r);
  // What call `index` of the next record (else of the kept one) changes.
  void Add(const Call& call, bool next, size_t index, const Rect& r);
  // The texels each call of the next record on `t` adds, by call.
  void CountShares(const Texture2D* t, std::vector<uint64_t>* shares) {
    sharesOf_ = t;
    shares_ = shares;
  }
  // Before the run: a region that fills most of its bounds becomes its bounds (each call runs
  // once, not once a rectangle), and the calls from the layer's split draw again wherever those
  // before it do.
  void Settle();
  bool Clear(DeviceContext* c, Texture2D* target) override { return Clip(c, target); }
  bool Draw(DeviceContext* c, RenderTargetView* const* targets, uint32_t) override;
  void Drawn(DeviceContext*) override {}
  bool Copy(DeviceContext* c, Texture2D* dest) override { return Clip(c, dest); }
  bool Again(DeviceContext* c) override { return clipping_.count && Next(c, at_ + 1); }
  uint32_t Rest(DeviceContext* c, Rect* rects, uint32_t most) override;
  // Each call of the next record on `target` (LeaveOutUnmet's calls) matches the last frame's and
  // reads `read` alone of what changes, drawn again over most of it: once `read` is finished, its
  // picture is compared with the one the memo kept (`picture`; `kept`: that one is what it held),
  // and `target` is drawn again only within the runs of tiles where they differ. The memo then
  // keeps this picture. On the layer's target (from its under texture) the calls under the split
  // draw again where they changed, so the compare waits for the split. At most kMostCompared.
  static constexpr size_t kMostCompared = 2;
  void Compare(Texture2D* target, Texture2D* read, bool kept, LookMemo::Picture* picture) {
    if (compared_ == kMostCompared) return;
    Compared& k = compares_[compared_++];
    k.target = target;
    k.read = read;
    k.kept = kept;
    k.picture = picture;
  }
  void CompareWith(LookMemo* memo, const float* captured, bool clipControl) {
    memo_ = memo;
    captured_ = captured;
    clipControl_ = clipControl;
  }
  // Just before the run: what each compared texture holds as it starts.
  void Start() {
    for (size_t i = 0; i < compared_; ++i) compares_[i].startWrites = compares_[i].read->writes;
  }
  // Draws of `calls` whose bounds are known (`known`) run only within the rectangles they meet.
  void LeaveOutUnmet(const std::vector<Call>* calls, const std::vector<uint8_t>* known) {
    calls_ = calls;
    known_ = known;
  }

 private:
  struct Rects {
    const Rect* rects = nullptr;
    uint32_t count = 0;
  };
  struct Area {
    const Texture2D* texture;
    TexelRegion region;      // all it draws again
    std::vector<Rect> runs;  // Refine: the runs of tiles its calls run within instead, if `inRuns`
    bool inRuns = false;
  };
  Area& AreaOf(const Texture2D* t);
  // The runs of tiles of `t` that `rects` meet: the finest tiles whose runs are at most
  // kMostRuns (each call runs once a run, each run is shown on its own: the calls cost the main
  // thread more than the texels they leave to the rasteriser's threads).
  static constexpr size_t kMostRuns = 16;
  static void RunsOf(const Texture2D* t, const std::vector<Rect>& rects, std::vector<Rect>* runs);
  static uint64_t TexelsOf(const Rect& r);
  template <typename Region>
  static Rects RectsOf(const Region& r) { return {r.rects, r.count}; }
  static Rects RectsOf(const std::vector<Rect>& r) { return {r.data(), uint32_t(r.size())}; }
  // Copies `from` onto `onto` within each rectangle (null: whole).
  void CopyWithin(DeviceContext* c, Texture2D* onto, Texture2D* from, const Rects* within);
  bool Clip(DeviceContext* c, const Texture2D* t);
  struct Compared {
    Texture2D* target = nullptr;
    Texture2D* read = nullptr;
    bool kept = false;
    LookMemo::Picture* picture = nullptr;
    bool done = false;
    uint64_t startWrites = 0;  // `read`'s writes as the run started
    TexelRegion written;       // where the run wrote `read` (at most)
  };
  // Notes a write of `t` within `r` where a compare reads `t`.
  void Wrote(const Texture2D* t, const Rect& r) {
    for (size_t i = 0; i < compared_; ++i) {
      if (compares_[i].read == t) compares_[i].written.Add(r);
    }
  }
  // Compare's target: drawn again where what it reads differs from the memo's picture.
  void Refine(DeviceContext* c, Compared& compare);
  // The layer's under texture copied onto its target within the rectangles but where the calls
  // under the split drew again (they start with a clear).
  void RestoreUnder(DeviceContext* c, const Rects& within);
  // Clips to the first rectangle from `from` on that the call can reach.
  bool Next(DeviceContext* c, uint32_t from);
  std::vector<Area> areas_;
  Rects clipping_;  // the rectangles of the call's target, while it runs
  const Texture2D* clipped_ = nullptr;  // that target
  uint32_t at_ = 0;
  size_t call_ = 0;  // the next record's call that runs next
  const std::vector<Call>* calls_ = nullptr;
  const std::vector<uint8_t>* known_ = nullptr;
  Rect bounds_{};  // where the call that runs writes
  Layer layer_;
  TexelRegion pre_;  // the layer's target's area that the calls before the split draw again
  const Texture2D* sharesOf_ = nullptr;
  std::vector<uint64_t>* shares_ = nullptr;
  bool restored_ = false, saved_ = false;
  Compared compares_[kMostCompared];
  size_t compared_ = 0;
  LookMemo* memo_ = nullptr;
  const float* captured_ = nullptr;
  bool clipControl_ = false;
};

// Before the run: each debt on a surface the next record touches stands (only calls that read it
// then read it), is dropped (cleared first and drawn again whole) or is paid (GpuSurfaceDebt.h).
void SettleDebts(DeviceContext* c, const std::vector<Call>& now, Damage& damage);

// A surface the next record clears and draws again whole, then reads only in part.
struct Owed {
  Texture2D* target;
  std::vector<uint64_t> readers;   // the hashes of the calls that read it
  std::vector<Texture2D*> sources; // the textures its calls read
};
// Narrows the area of each surface drawn again whole, cleared first, whose calls can run again
// from the record alone and which draws of the textured pair read, to the texels those draws can
// sample (`captured`: the outputs of the look's capture); those left owed, into `owed`. `besides`:
// textures the look draws otherwise (a layer's target, a compared one).
void DrawOnlyWhereRead(const std::vector<Call>& now, const std::vector<TextureUse>& textures, Damage& damage,
                       const float* captured, bool clipControl, const std::vector<const Texture2D*>& besides,
                       std::vector<Owed>* owed);

// The targets a look may draw again where what they read differs from that texture's last
// picture (Damage::Compare), each with the texture: a target each of whose calls is the last
// frame's and reads at its first stage, of all that changes, only that texture, drawn again over
// most of it and finished before the target is first drawn on (on the layer's target, before its
// split). At most Damage::kMostCompared, in `found`; returns how many.
struct ComparedPair {
  Texture2D* target;
  Texture2D* read;
};
size_t FindCompared(const std::vector<Call>& old, const std::vector<Call>& now,
                    const std::vector<TextureUse>& oldTextures, const std::vector<TextureUse>& textures,
                    Damage& damage, const Layer& layer, ComparedPair* found);

}  // namespace damage
}  // namespace host::gpu
