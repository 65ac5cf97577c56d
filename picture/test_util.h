// Helpers shared by the picture's tests: comparing points and boxes.
#ifndef DUMOL_PICTURE_TEST_UTIL_H_
#define DUMOL_PICTURE_TEST_UTIL_H_

#include <gtest/gtest.h>

#include "picture/plane.h"

namespace dumol::testing {

inline void expect_point(Vec2 p, double x, double y) {
  EXPECT_NEAR(p.x, x, 1e-9);
  EXPECT_NEAR(p.y, y, 1e-9);
}

inline void expect_box(const Box& box, double min_x, double min_y, double max_x, double max_y) {
  EXPECT_NEAR(box.min_x, min_x, 1e-9);
  EXPECT_NEAR(box.min_y, min_y, 1e-9);
  EXPECT_NEAR(box.max_x, max_x, 1e-9);
  EXPECT_NEAR(box.max_y, max_y, 1e-9);
}

}  // namespace dumol::testing

#endif  // DUMOL_PICTURE_TEST_UTIL_H_
