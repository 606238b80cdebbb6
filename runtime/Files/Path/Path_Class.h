// CPath: a path's control points (x, y and a point speed in percent, 100 being normal speed) and
// the polyline computed from them: the points themselves (straight kind) or a curve smoothed
// through their midpoints (smooth kind), closed back to its start when asked. Each computed point
// carries its distance along the polyline, so a place can be asked for as a fraction of the length.
//
// Invariant: after every editing call but Clear, the computed points, their distances and the
// length match the control points, kind, closed flag and precision (the call ends by rebuilding).
// Main thread only.
#pragma once
#include <cstdint>

struct PathPoint {
  float x;
  float y;
  float speed;
};

// A computed point: a place, its speed and its distance from the first computed point.
struct PathSample {
  float x;
  float y;
  float speed;
  float distance;
};

constexpr int32_t PATH_KIND_STRAIGHT = 0;
constexpr int32_t PATH_KIND_SMOOTH = 1;

class CPath {
 public:
  // No points, straight, closed, precision 4.
  CPath() = default;
  ~CPath();
  CPath(const CPath&) = delete;
  CPath& operator=(const CPath&) = delete;

  // Adds a point at the end; answers its index.
  int32_t AddPoint(float x, float y, float speed);
  // 0 <= index <= point count: the later points move up one place; otherwise nothing.
  void InsertPoint(int32_t index, float x, float y, float speed);
  void ChangePoint(int32_t index, float x, float y, float speed);
  void DeletePoint(int32_t index);
  // Releases both point lists; kind, closed and precision stay; no rebuild.
  void Clear();
  // Adds the other path's points after this one's (null or empty: nothing; itself doubles it).
  void Append(const CPath* other);
  // Kind, closed, precision and points of the other path.
  void CopyFrom(const CPath& other);
  // 0 or 1; anything else is straight.
  void SetKind(int32_t kind);
  void SetClosed(bool closed);
  // Clamped to 0..8.
  void SetPrecision(int32_t precision);
  void Shift(float dx, float dy);
  // Degrees, counter-clockwise on a screen whose y points down, about GetCentre.
  void Rotate(float degrees);
  void Scale(float sx, float sy);
  void Mirror();
  void Flip();
  void Reverse();
  // The centre of the control points' bounding box; (0, 0) without points.
  void GetCentre(float* cx, float* cy) const;
  // Place and speed at a fraction of the length (clamped to 0..1); (0, 0, 100) without points.
  PathPoint GetPosition(float t) const;
  float GetX(float t) const { return GetPosition(t).x; }
  float GetY(float t) const { return GetPosition(t).y; }
  float GetSpeed(float t) const { return GetPosition(t).speed; }
  // Control point i; out of range a shared point (0, 0, speed 1).
  const PathPoint& GetPoint(int32_t i) const;
  // Draws the polyline as a line strip in the draw colour; not absolute: its start lands on (x, y).
  void Draw(float x, float y, bool absolute) const;
  // A record of the data file's path chunk: kind, closed, precision, point count and points; the
  // caller has checked that all of it lies in the image.
  void LoadFromData(const uint8_t* record);

  float GetLength() const { return length_; }
  int32_t GetPointCount() const { return count_; }
  int32_t GetKind() const { return kind_; }
  bool IsClosed() const { return closed_; }
  int32_t GetPrecision() const { return precision_; }
  int32_t GetComputedCount() const { return computedCount_; }
  const PathSample& GetComputed(int32_t i) const { return computed_[i]; }

 private:
  void Rebuild();
  void AppendStraight();
  // Distances of computed points `from` .. end (the earlier ones are right), and the length.
  void Accumulate(int32_t from);
  void BuildSmooth();
  void SmoothPiece(int32_t depth, PathPoint a, PathPoint b, PathPoint c);
  void Push(const PathPoint& p);
  void SetPointStorage(int32_t capacity);

  int32_t capacity_ = 0;
  PathPoint* points_ = nullptr;  // owned
  int32_t computedCapacity_ = 0;
  PathSample* computed_ = nullptr;  // owned
  int32_t count_ = 0;
  int32_t kind_ = PATH_KIND_STRAIGHT;
  bool closed_ = true;
  int32_t precision_ = 4;
  int32_t computedCount_ = 0;
  float length_ = 0;
};
