// CPath, as far as path following needs it: a path's points (x, y and a point speed, 100 being
// normal speed), whether it is closed, its length and the place at a fraction of it. The path
// code (its chunk, built-ins and smooth curves) fills in the rest; until then the table is filled
// through Path_Define.
//
// Invariants: the length is the sum of the straight segments between consecutive points, plus the
// segment back to the first point when the path is closed; it is recomputed whenever the points
// change. A smooth path is followed along the same straight segments for now.
#pragma once
#include <cstdint>

struct PathPoint {
  float x;
  float y;
  float speed;
};

class CPath {
 public:
  CPath() = default;
  CPath(const CPath& other);
  CPath& operator=(const CPath& other);
  ~CPath();

  // Replaces the points with a copy of `count` points and recomputes the length.
  void SetPoints(const PathPoint* points, int32_t count);
  void SetClosed(bool closed);
  void SetSmooth(bool smooth) { smooth_ = smooth; }

  float GetLength() const { return length_; }
  // The place and point speed at fraction (clamped to 0..1) of the length; (0, 0, 100) when the
  // path has no points.
  PathPoint GetPosition(float fraction) const;
  float GetX(float fraction) const { return GetPosition(fraction).x; }
  float GetY(float fraction) const { return GetPosition(fraction).y; }
  // Point i, or a shared all-zero point when out of range.
  const PathPoint& GetPoint(int32_t i) const;
  int32_t GetPointCount() const { return count_; }
  bool IsClosed() const { return closed_; }
  bool IsSmooth() const { return smooth_; }

 private:
  void ComputeLength();

  PathPoint* points_ = nullptr;  // owned
  float* distances_ = nullptr;   // owned: distance along the path at each point, count_ entries
  int32_t count_ = 0;
  float length_ = 0;
  bool closed_ = false;
  bool smooth_ = false;
};

// The path with that index, or null.
CPath* Path_Get(int32_t index);
bool Path_Exists(int32_t index);
// The number of path slots.
int32_t Path_Count();
// Stores a copy of `path` at `index`, growing the table as needed.
void Path_Define(int32_t index, const CPath& path);
// Forgets every path.
void Path_ClearAll();
