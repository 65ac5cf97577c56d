// Helpers shared by the picture's tests: drawings written line by line and
// read, points and boxes compared.
#ifndef DUMOL_PICTURE_TEST_UTIL_H_
#define DUMOL_PICTURE_TEST_UTIL_H_

#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "dxf/test_util.h"
#include "picture/drawing_geometry.h"
#include "picture/entity_data.h"
#include "picture/plane.h"

namespace dumol::testing {

// The lines of a drawing, without their line ends.
using Lines = std::vector<std::string>;

inline Lines operator+(Lines a, const Lines& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// The drawing of `lines`, each ended by a line feed.
inline std::string lf(const Lines& lines) {
  std::string out;
  for (const std::string& line : lines) out += line + "\n";
  return out;
}

const Lines kEntities = {"  0", "SECTION", "  2", "ENTITIES"};
const Lines kEnd = {"  0", "ENDSEC", "  0", "EOF"};

// Numeric groups of an entity in file order: code, value.
using Groups = std::vector<std::pair<int, double>>;

inline Groups operator+(Groups a, const Groups& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// An entity of `type` with the numeric groups `groups`.
inline RawEntity entity_of(const std::string& type, const Groups& groups) {
  RawEntity e;
  e.type = type;
  for (const auto& [code, value] : groups) e.add_number(code, value);
  return e;
}

// The picture of the drawing `bytes`, which reads without a failure.
inline DrawingGeometry geometry_of(const std::string& bytes, GeometryOptions options = {}) {
  auto in = memory_reader(bytes);
  DrawingGeometry geometry;
  Status status = read_geometry(*in, options, &geometry);
  EXPECT_TRUE(status.ok()) << status.message();
  return geometry;
}

inline void expect_point(Vec2 p, double x, double y) {
  EXPECT_NEAR(p.x, x, 1e-9);
  EXPECT_NEAR(p.y, y, 1e-9);
}

inline void expect_points(const std::vector<Vec2>& points, const std::vector<Vec2>& expected) {
  ASSERT_EQ(points.size(), expected.size());
  for (std::size_t i = 0; i < points.size(); ++i) {
    SCOPED_TRACE(i);
    expect_point(points[i], expected[i].x, expected[i].y);
  }
}

inline void expect_box(const Box& box, double min_x, double min_y, double max_x, double max_y) {
  EXPECT_NEAR(box.min_x, min_x, 1e-9);
  EXPECT_NEAR(box.min_y, min_y, 1e-9);
  EXPECT_NEAR(box.max_x, max_x, 1e-9);
  EXPECT_NEAR(box.max_y, max_y, 1e-9);
}

}  // namespace dumol::testing

#endif  // DUMOL_PICTURE_TEST_UTIL_H_
