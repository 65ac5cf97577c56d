#include "picture/entity_text.h"

#include <cmath>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "picture/test_util.h"
#include "platform/code_page.h"

namespace dumol {
namespace {

using namespace testing;  // test_util.h

// The direction an MTEXT is drawn in: its direction vector, else the one of
// its embedded columns, else 50 in degrees; never its insertion point, nor
// the insertion point its embedded columns repeat in their 11/21.
TEST(MtextDirectionTest, AsCadProgramsReadIt) {
  struct Case {
    const char* name;
    Lines groups;
    double degrees;
    bool mirrored;
  } cases[] = {
      {"insertion point far from the origin", {}, 0, false},
      {"11/21 only", {" 11", "0", " 21", "1", " 31", "0"}, 90, false},
      {"50 only", {" 50", "30"}, 30, false},
      {"11/21 before 50", {" 50", "10", " 11", "1", " 21", "1"}, 45, false},
      {"embedded columns", {" 50", "0", "101", "Embedded Object", " 70", "1", " 10", "1", " 20", "0", " 11", "40.45",
                            " 21", "115", " 40", "0"}, 0, false},
      {"11/21 before the embedded columns'", {" 11", "0", " 21", "-1", "101", "Embedded Object", " 10", "1", " 20", "0",
                                               " 11", "40.45", " 21", "115"}, -90, false},
      {"embedded direction", {"101", "Embedded Object", " 10", "0", " 20", "1", " 11", "40.45", " 21", "115"}, 90,
       false},
      {"seen from below, 50", {"210", "0", "220", "0", "230", "-1", " 50", "30"}, 150, true},
      {"seen from below, 11/21", {"210", "0", "220", "0", "230", "-1", " 11", "1", " 21", "0"}, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Lines mtext = Lines{"  0", "MTEXT", "  8", "0", " 10", "40.45", " 20", "115", " 40", "2.5", " 71", "1"} +
                        c.groups + Lines{"  1", "AB"};
    const DrawingGeometry g = geometry_of(lf(kEntities + mtext + kEnd));
    ASSERT_EQ(g.list.texts().size(), 1u);
    const TextPlace& place = g.list.texts()[0].place;
    EXPECT_NEAR(std::remainder(place.rotation - c.degrees * kDegree, 2 * kPi), 0, 1e-9);
    EXPECT_EQ(place.mirrored, c.mirrored);
    expect_point(place.at, 40.45, 115);
    EXPECT_NEAR(g.texts[0].fields.rotation, c.degrees, 1e-9);
  }
  // An MTEXT without its own insertion point takes its columns'.
  const Lines bare = {"  0", "MTEXT", "  8", "0", " 40", "2.5", "101", "Embedded Object", " 10", "1", " 20", "0",
                      " 11", "7", " 21", "8", "  1", "AB"};
  expect_point(geometry_of(lf(kEntities + bare + kEnd)).list.texts()[0].place.at, 7, 8);
}

}  // namespace
}  // namespace dumol
