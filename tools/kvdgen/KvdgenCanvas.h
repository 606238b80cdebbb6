// Drawing on one frame of a placeholder strip: the frame is a window (left, width, height) into
// the strip's image, and every call clips to it, so a picture never spills into its neighbour.
#pragma once
#include <cstdint>
#include <string>

#include "tools/kvdgen/KvdgenImage.h"

namespace kvdgen {

struct Colour {
  uint8_t r, g, b;
};

// A colour of the given hue (0..360) at this saturation and lightness (0..1).
Colour Hsl(float hue, float saturation, float lightness);
// a and b mixed, t = 0 gives a, 1 gives b.
Colour Mix(Colour a, Colour b, float t);

class Canvas {
 public:
  Canvas(Image& image, int32_t left, int32_t width, int32_t height)
      : image_(image), left_(left), width_(width), height_(height) {}

  int32_t Width() const { return width_; }
  int32_t Height() const { return height_; }

  void Put(int32_t x, int32_t y, Colour c, uint8_t alpha = 255);
  void Fill(int32_t x, int32_t y, int32_t w, int32_t h, Colour c, uint8_t alpha = 255);
  // The outline of a rectangle, one pixel wide.
  void Frame(int32_t x, int32_t y, int32_t w, int32_t h, Colour c);
  // A filled disc of radius r around (cx, cy) (pixel centres).
  void Disc(float cx, float cy, float r, Colour c);
  // A filled ellipse with half-axes rx, ry, turned by `angle` radians around its centre.
  void Ellipse(float cx, float cy, float rx, float ry, float angle, Colour c);
  // A line `thickness` pixels wide from (x0, y0) to (x1, y1).
  void Line(float x0, float y0, float x1, float y1, float thickness, Colour c);
  // A filled rectangle with its corners cut by `cut` pixels (a rounded box at small sizes).
  void RoundBox(int32_t x, int32_t y, int32_t w, int32_t h, int32_t cut, Colour c);
  // A vertical gradient from `top` to `bottom` over the whole frame.
  void Gradient(Colour top, Colour bottom);

  // Text in the 3 x 5 pixel font (upper case, digits, a few signs), `scale` pixels a cell, with a
  // dark outline when `outline` is set. Answers the width drawn.
  int32_t Text(int32_t x, int32_t y, const std::string& text, int32_t scale, Colour c, bool outline);
  // The width that Text would draw.
  static int32_t TextWidth(const std::string& text, int32_t scale);
  // The text centred on cx, shortened (to its first letters) until it fits the frame's width.
  void CentredText(int32_t cx, int32_t y, const std::string& text, int32_t scale, Colour c, bool outline);

 private:
  Image& image_;
  int32_t left_, width_, height_;
};

}  // namespace kvdgen
