// A writer of small vector sprite data (the ".kvs" form): shapes made of axis-aligned rectangles
// (solid or linear-gradient fills, with an optional anti-aliasing fringe), one frame placing them
// with depths, clip depths and offsets. Sizes are given in pixels and stored in twips.
#pragma once
#include <cstdint>
#include <cstring>
#include <vector>

namespace vector_test {

struct Rect {
  float x0, y0, x1, y1;  // pixels
};

struct Shape {
  std::vector<Rect> rects;
  uint32_t colour = 0xFFFFFFFF;  // solid fill (vertex-colour order: red in the low byte)
  bool gradient = false;         // linear, first colour at x0 to `colour2` at x1 of the first rect
  uint32_t colour2 = 0;
  bool fringe = false;
};

struct Placed {
  int32_t item = 0;
  int32_t depth = 1;
  int32_t clipDepth = 0;
  float dx = 0, dy = 0;  // pixels
};

class Writer {
 public:
  void U(uint32_t v) { words_.push_back(v); }
  void I(int32_t v) { words_.push_back(uint32_t(v)); }
  void F(float v) {
    uint32_t bits;
    std::memcpy(&bits, &v, 4);
    words_.push_back(bits);
  }
  std::vector<uint8_t> Bytes() const {
    std::vector<uint8_t> out(words_.size() * 4);
    std::memcpy(out.data(), words_.data(), out.size());
    return out;
  }
  size_t Size() const { return words_.size(); }

 private:
  std::vector<uint32_t> words_;
};

inline void WriteSubshape(Writer& w, const Rect& r, bool fringe) {
  const float t = 20.0f;  // twips per pixel
  const float xs[4] = {r.x0 * t, r.x1 * t, r.x1 * t, r.x0 * t}, ys[4] = {r.y0 * t, r.y0 * t, r.y1 * t, r.y1 * t};
  w.U(0);
  w.I(0);   // fill style 0
  w.I(-1);  // no outline
  w.U(4);   // fill vertices
  w.U(0);   // edges
  w.U(2);   // fill triangles
  w.U(0);
  w.U(0);
  w.U(fringe ? 4 : 0);  // fill fringe edges
  w.U(fringe ? 4 : 0);  // fill fringe offsets
  w.U(0);
  w.U(0);
  for (int i = 0; i < 4; ++i) {
    w.F(xs[i]);
    w.F(ys[i]);
  }
  for (uint32_t v : {0u, 1u, 2u, 0u, 2u, 3u}) w.U(v);
  if (!fringe) return;
  for (uint32_t v : {0u, 1u, 1u, 2u, 2u, 3u, 3u, 0u}) w.U(v);
  const float ox[4] = {-1, 1, 1, -1}, oy[4] = {-1, -1, 1, 1};
  for (int i = 0; i < 4; ++i) {
    w.F(ox[i]);
    w.F(oy[i]);
  }
}

// Vector data of `version` (6 or more, so fringes are stored) with one item per shape and one
// frame placing the objects; the bounds are (0, 0) .. (width, height) pixels.
inline std::vector<uint8_t> Build(const std::vector<Shape>& shapes, const std::vector<Placed>& objects, float width,
                                  float height, int32_t version = 6, int32_t frames = 1) {
  Writer w;
  w.U(0x80000000u);  // a version follows; no JPEG tables
  w.I(version);
  w.U(uint32_t(shapes.size()));
  for (size_t i = 0; i < shapes.size(); ++i) {
    const Shape& s = shapes[i];
    w.I(1);  // shape
    w.I(int32_t(i + 1));
    for (float b : {0.0f, width * 20, 0.0f, height * 20}) w.F(b);
    w.U(1);  // one group
    w.U(1);  // one fill style
    w.U(0);  // no line styles
    w.U(uint32_t(s.rects.size()));
    if (s.gradient) {
      const float x0 = s.rects[0].x0 * 20, x1 = s.rects[0].x1 * 20;
      const float scale = 32768.0f / (x1 - x0);
      w.I(2);  // gradient
      w.I(0);  // linear
      if (version >= 8) w.I(-1);
      for (float v : {scale, 0.0f, -16384.0f - x0 * scale, 0.0f, 0.0f, 0.0f}) w.F(v);
      w.U(0), w.U(0), w.U(0);
      w.U(2);
      w.I(0), w.U(s.colour);
      w.I(255), w.U(s.colour2);
    } else {
      w.I(1);
      w.U(s.colour);
    }
    for (const Rect& r : s.rects) WriteSubshape(w, r, s.fringe);
  }
  w.U(0);
  w.U(uint32_t(frames));
  for (float b : {0.0f, width * 20, 0.0f, height * 20}) w.F(b);
  w.U(0), w.U(0), w.U(0);  // no collision masks
  for (int32_t f = 0; f < frames; ++f) {
    w.U(uint32_t(objects.size()));
    for (float b : {0.0f, width * 20, 0.0f, height * 20}) w.F(b);
    for (const Placed& o : objects) {
      w.I(1);
      w.I(o.item);
      w.I(o.depth);
      w.I(o.clipDepth);
      for (int i = 0; i < 4; ++i) w.I(256);  // multiply 1.0
      for (int i = 0; i < 4; ++i) w.I(0);    // add nothing
      for (int i = 0; i < 4; ++i) w.F(0);
      for (float v : {1.0f, 0.0f, o.dx * 20, 0.0f, 1.0f, o.dy * 20}) w.F(v);
      w.U(0), w.U(0), w.U(0);
    }
  }
  return w.Bytes();
}

}  // namespace vector_test
