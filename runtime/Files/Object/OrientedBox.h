// OrientedBox: an instance's mask rectangle after scaling, rotation and placement, and the
// separating-axis tests that rotated-rectangle masks are judged by. Every test treats intervals
// that only touch as separate, so a shape touching the box's edge does not meet it.
#pragma once

struct OrientedBox {
  // Corners in order around the box: top-left, top-right, bottom-right, bottom-left of the
  // unrotated box.
  float x[4];
  float y[4];

  // The box with corners (left, top) to (right, bottom), not rotated.
  static OrientedBox FromRectangle(float left, float top, float right, float bottom);

  bool IntersectsBox(const OrientedBox& other) const;
  // The ellipse with centre (cx, cy) and radii rx, ry.
  bool IntersectsEllipse(float cx, float cy, float rx, float ry) const;
  bool IntersectsSegment(float x1, float y1, float x2, float y2) const;
  // Strictly inside on both of the box's axes.
  bool ContainsPoint(float px, float py) const;
};
