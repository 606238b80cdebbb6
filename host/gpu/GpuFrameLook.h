// A record as a look at a changed frame reads it (GpuFrameDamage.h): its clears, draws and copies
// with what each depends on, writes and reads, and what it does with each texture.
#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "host/gpu/GpuInternal.h"

namespace host::gpu {

struct DeviceContext;
struct FrameRecord;

namespace look {

inline constexpr Rect kNoRect{0, 0, 0, 0};

inline bool Empty(const Rect& r) { return r.right <= r.left || r.bottom <= r.top; }

inline Rect Meet(const Rect& a, const Rect& b) {
  return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
          std::min(a.bottom, b.bottom)};
}

inline Rect Join(const Rect& a, const Rect& b) {
  if (Empty(a)) return b;
  if (Empty(b)) return a;
  return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
          std::max(a.bottom, b.bottom)};
}

inline Rect WholeOf(const Texture2D* t) {
  return {0, 0, int32_t(t->desc.width), int32_t(t->desc.height)};
}

// One clear, draw or copy of a record: what it writes, what it reads, and where it can write.
struct Call {
  enum class Kind : uint8_t { Clear, Draw, Copy };
  Kind kind;
  uint64_t hash;            // the call with all the state and data it depends on
  Texture2D* target;        // the one texture it writes
  Texture2D* reads[kMaxStages] = {};  // by stage (a copy's source at 0)
  uint32_t readCount = 0;   // stages up to the last one bound
  uint32_t captured = 0;    // vertices it gives to the capture (0: none)
  uint32_t floats = 0;      // floats of each (Program::captured)
  bool texCoord = false;    // the textured pair: floats 4 and 5 are where it samples
  bool allOutputs = false;  // every output the pixel stage reads is captured
  uint32_t start = 0;       // the float where they start in the capture
  GLenum mode = GL_POINTS;  // the capture's primitive
  GLenum topologyGl = GL_POINTS;
  Viewport viewport{};
  Rect limit{};             // viewport, scissor box and target: all it can write
  Rect bounds{};            // what it writes, once known
  bool wanted = false;      // its positions are captured
  bool remembered = false;  // wanted, and captured by the last look (LookMemo), or its partner was
  int partner = -1;         // the matching call of the other record
  // A draw of vertices sent with it: where they lie in the record, how many, and the hash of all
  // the draw depends on but them.
  const uint8_t* vertexBytes = nullptr;
  uint32_t vertexCount = 0, stride = 0;
  uint64_t stateHash = 0;
  // A draw of vertices sent with it through the pairs' own vertex stage, whose layout and two
  // vertex blocks the record tells (CapturedOutputs::builtin): its outputs can be computed on the
  // processor from these. `onProcessor`: they were, by the look that gave its outputs.
  bool computable = false;
  bool onProcessor = false;
  const InputLayout* layout = nullptr;
  const uint8_t* transforms = nullptr;
  const uint8_t* material = nullptr;
  // The hash of all the draw depends on but what feeds only its vertex stage (its vertices and
  // the vertex stage's globals): with all its outputs captured, where they are equal it draws the
  // same texels.
  uint64_t pixelHash = 0;
  // A clear, or a draw of vertices sent with it whose program has no globals and whose constant
  // buffers the record names whole: run again later from the record alone, it draws the same.
  bool replayable = false;
  int substitute = -1;  // the draw of the other record in its place, over the same state
  bool substituted = false;  // its bounds are only where it differs from its substitute
  TexelRegion parts;         // substituted: the rectangles where it differs (changes far apart kept apart)
};

// Where a copy writes what it reads within `area` of its source: that area, or where a stretch
// over a target of another size takes from there (each pixel reads the texel under its centre).
inline Rect CopiedArea(const Call& copy, const Rect& area) {
  const Texture2D* from = copy.reads[0];
  const Texture2D* to = copy.target;
  const int64_t sw = from->desc.width, sh = from->desc.height, dw = to->desc.width, dh = to->desc.height;
  if (sw == dw && sh == dh) return area;
  const auto low = [](int64_t at, int64_t s, int64_t d) { return int32_t(std::max<int64_t>(at, 0) * d / s); };
  const auto high = [](int64_t at, int64_t s, int64_t d) {
    return int32_t((std::min(at, s) * d + s - 1) / s);
  };
  return {low(area.left, sw, dw), low(area.top, sh, dh), high(area.right, sw, dw), high(area.bottom, sh, dh)};
}

// What a record does with a texture.
struct TextureUse {
  Texture2D* texture;
  bool read, written;
  // Cleared whole after it was read, at call `clearAt`: a scratch surface drawn on, shown, and
  // cleared for the next frame. Nothing writes it after that clear but another.
  bool cleared = false;
  size_t clearAt = 0;
};

// A target drawn on over what it held holds what the kept record left only where that record
// leaves it as it finds it (GpuCarriedTargets.h): true when the record draws on one not settled.
bool CarriesUnsettled(const DeviceContext* c, const FrameRecord& f);
// The record's calls and textures; false when its picture cannot be drawn in part (`unsettled`:
// only a target drawn over what it held, not yet found settled, stood in the way).
bool ReadRecord(const DeviceContext* c, const FrameRecord& f, std::vector<Call>* calls,
                std::vector<TextureUse>* textures, bool* unsettled);

}  // namespace look

// What the last look learnt of the record it drew in part (GpuFrameDamage.h), valid while that
// record is the kept one and ran nothing since.
struct LookMemo {
  bool valid = false;
  const uint8_t* bytes = nullptr;  // the record it tells of: its calls' storage and size
  size_t size = 0;
  std::vector<look::Call> calls;   // as read
  std::vector<look::TextureUse> textures;
  std::vector<float> captured;     // the outputs of the calls it captured
  std::vector<uint32_t> start;     // each call's first float there (kNotCaptured: none)
  static constexpr uint32_t kNotCaptured = UINT32_MAX;
  // Where each call writes, where known (`known`): captured, or like a call whose bounds were.
  std::vector<Rect> bounds;
  std::vector<uint8_t> known;
  // The picture under a draw that changes most of the largest target every frame (a darkness laid
  // over the view): that target as the record left it just before its call `underSplit`, while
  // `underValid` and that record (`underBytes`, `underSize`) is the kept one. The next look draws
  // the calls under it again only where they changed and takes the rest from here.
  bool underValid = false;
  Texture2D* under = nullptr;  // owned (one reference)
  const Texture2D* underOf = nullptr;
  const uint8_t* underBytes = nullptr;
  size_t underSize = 0;
  size_t underSplit = 0;
  // Each texture read by a target that changes only where it does (Damage::Compare): its texels
  // as the last look left them, while it holds them (its serial and writes then). Two: the lights
  // the view reads, and the view the window's picture reads.
  struct Picture {
    const Texture2D* of = nullptr;
    std::vector<uint8_t> texels;
    uint64_t serial = 0, writes = 0;
    bool Holds(const Texture2D* t) const {
      return of == t && !texels.empty() && serial == t->serial && writes == t->writes;
    }
  };
  static constexpr size_t kPictures = 2;
  Picture pictures[kPictures];
  std::vector<uint8_t> scratch;
  // Targets a look drew again whole though it captured where their changed draws lie (the rims of
  // many lights that breathe over a layer): the next looks take those draws' bounds as all they
  // can reach, captured again only every kLooksTakenBroad-th look, in case the picture settled.
  static constexpr int kLooksTakenBroad = 30;
  std::vector<const Texture2D*> broad;
  int looksTakenBroad = 0;
  int64_t captures = 0;  // looks that found outputs anew (captured or computed)
};

}  // namespace host::gpu
