// Shared by the textured-quad drawers: the four corners of an axis-aligned rectangle given as
// offsets from a pivot, turned by an angle about the pivot.
#pragma once
#include <cmath>

struct QuadCorners {
  float x[4], y[4];  // top-left, top-right, bottom-right, bottom-left
};

// Corners of the offsets (left, top) .. (right, bottom) from the pivot (px, py); unrotated when
// |angle| is below `threshold`, else a corner at offset (ox, oy) goes to
// (px + c ox + s oy, py - s ox + c oy).
inline QuadCorners Quad_Corners(float px, float py, float left, float top, float right,
                                float bottom, float angle, float threshold) {
  QuadCorners q;
  const float ox[4] = {left, right, right, left};
  const float oy[4] = {top, top, bottom, bottom};
  if (std::fabs(angle) < threshold) {
    for (int i = 0; i < 4; ++i) {
      q.x[i] = px + ox[i];
      q.y[i] = py + oy[i];
    }
    return q;
  }
  const float s = std::sin(angle), c = std::cos(angle);
  for (int i = 0; i < 4; ++i) {
    q.x[i] = px + c * ox[i] + s * oy[i];
    q.y[i] = py - s * ox[i] + c * oy[i];
  }
  return q;
}

inline constexpr float kQuadAngleThreshold = 0.001f;         // Ext and Part routines
inline constexpr float kQuadAngleThresholdGeneral = 0.0001f;  // General routines
