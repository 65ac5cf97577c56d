/*
 * Builds a box from another box's corners, composes and builds affine maps, and turns an extrusion
 * into a plan-view map by the arbitrary axis rule, working on a unit normal.
 */
#include "picture/plane.h"

#include <algorithm>
#include <cmath>

namespace dumol {
namespace {

Vec3 unit(Vec3 a) {
  double length = std::sqrt(a.x * a.x + a.y * a.y + a.z * a.z);
  return {a.x / length, a.y / length, a.z / length};
}

}  // namespace

void Box::add(const Box& other) {
  if (other.empty()) return;
  add(Vec2{other.min_x, other.min_y});
  add(Vec2{other.max_x, other.max_y});
}

// The product of the two linear parts, with `first`'s offset carried through this map, so apply()
// of the result equals this map applied after `first`.
Affine Affine::after(const Affine& first) const {
  return {a * first.a + b * first.c, a * first.b + b * first.d, c * first.a + d * first.c,
          c * first.b + d * first.d, a * first.e + b * first.f + e, c * first.e + d * first.f + f};
}

Affine Affine::rotate_scale(double radians, double sx, double sy) {
  double cs = std::cos(radians), sn = std::sin(radians);
  return {cs * sx, -sn * sy, sn * sx, cs * sy, 0, 0};
}

Affine ocs_to_plan(double nx, double ny, double nz, double elevation) {
  Vec3 n{nx, ny, nz};
  double size = std::sqrt(nx * nx + ny * ny + nz * nz);
  if (!(size > 1e-12) || !std::isfinite(size)) n = {0, 0, 1};
  n = unit(n);
  // A normal straight up is the plan itself, so elevation adds no offset.
  if (n.x == 0 && n.y == 0 && n.z > 0) return Affine::translate({0, 0});
  // The arbitrary axis rule: X is the world's Y (or, near the poles, Z)
  // crossed with the extrusion.
  bool polar = std::fabs(n.x) < 1.0 / 64 && std::fabs(n.y) < 1.0 / 64;
  Vec3 ax = unit(cross(polar ? Vec3{0, 1, 0} : Vec3{0, 0, 1}, n));
  Vec3 ay = unit(cross(n, ax));
  double z = std::isfinite(elevation) ? elevation : 0;
  // The columns are the OCS axes' plan components; the offset is the elevation point z·n seen from
  // above.
  return {ax.x, ay.x, ax.y, ay.y, z * n.x, z * n.y};
}

}  // namespace dumol
