// The plan view's geometry: points and vectors of the plane, boxes, and the
// affine maps that take an entity's own coordinates to world coordinates.
#ifndef DUMOL_PICTURE_PLANE_H_
#define DUMOL_PICTURE_PLANE_H_

#include <algorithm>
#include <cmath>
#include <limits>

namespace dumol {

constexpr double kPi = 3.14159265358979323846;
constexpr double kDegree = kPi / 180;  // one degree in radians

struct Vec2 {
  double x = 0;
  double y = 0;
};

inline Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
inline Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
inline Vec2 operator*(double s, Vec2 a) { return {s * a.x, s * a.y}; }

inline double length(Vec2 a) { return std::hypot(a.x, a.y); }
// Whether both coordinates are finite.
inline bool finite(Vec2 p) { return std::isfinite(p.x) && std::isfinite(p.y); }

struct Vec3 {
  double x, y, z;
};
inline Vec3 cross(Vec3 a, Vec3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }

// An axis-aligned box; empty until something is added.
struct Box {
  double min_x = std::numeric_limits<double>::infinity();
  double min_y = std::numeric_limits<double>::infinity();
  double max_x = -std::numeric_limits<double>::infinity();
  double max_y = -std::numeric_limits<double>::infinity();

  bool empty() const { return !(min_x <= max_x && min_y <= max_y); }
  // Adds `p` unless a coordinate is infinite or NaN.
  void add(Vec2 p) {
    if (!finite(p)) return;
    min_x = std::min(min_x, p.x);
    min_y = std::min(min_y, p.y);
    max_x = std::max(max_x, p.x);
    max_y = std::max(max_y, p.y);
  }
  void add(const Box& other);
  bool intersects(const Box& other) const {
    return min_x <= other.max_x && other.min_x <= max_x && min_y <= other.max_y && other.min_y <= max_y;
  }
};

// An affine map of the plane: (x, y) -> (a x + b y + e, c x + d y + f).
struct Affine {
  double a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;

  Vec2 apply(Vec2 p) const { return {a * p.x + b * p.y + e, c * p.x + d * p.y + f}; }
  Vec2 linear(Vec2 p) const { return {a * p.x + b * p.y, c * p.x + d * p.y}; }
  // This map after `first`.
  Affine after(const Affine& first) const;
  static Affine translate(Vec2 by) { return {1, 0, 0, 1, by.x, by.y}; }
  static Affine rotate_scale(double radians, double sx, double sy);
};

// The plan view of an object coordinate system with extrusion (nx, ny, nz)
// and elevation z: the arbitrary axis rule, then the Z coordinate dropped.
// (0, 0, -1) mirrors X; a zero or non-finite extrusion counts as (0, 0, 1).
Affine ocs_to_plan(double nx, double ny, double nz, double elevation);

}  // namespace dumol

#endif  // DUMOL_PICTURE_PLANE_H_
