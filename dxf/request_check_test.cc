/*
 * Tests check_request. It checks which message comes first when several checks fail, and that two
 * names count as one only when they are one existing file. It also checks that a passing request
 * carries the numbers as read under either decimal separator.
 */
#include "dxf/request_check.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "dxf/messages.h"

namespace dumol {
namespace {

// Decimal point '.', grouping ','; under it "1,000" reads as 1000.
const NumberFormat kJapanese{".", ","};

EnteredRequest valid() { return EnteredRequest{"a.dxf", "b.dxf", "WALL", "0", "0", "1", false}; }

// The message of the first check that fails, or "" when all pass.
std::string message_of(const EnteredRequest& request) {
  TrnParam param;
  return check_request(request, kJapanese, &param).message();
}

TEST(CheckRequest, FirstFailingCheckGivesItsMessage) {
  const struct {
    const char* name;
    EnteredRequest request;
    const char* message;
  } cases[] = {
      {"all empty", EnteredRequest{"", "", "", "", "", "", false}, kMsgNoInput},
      {"no output", EnteredRequest{"a.dxf", "", "", "", "", "", false}, kMsgNoOutput},
      {"same text", EnteredRequest{"a.dxf", "a.dxf", "", "x", "", "", false}, kMsgSameName},
      {"move x empty", EnteredRequest{"a.dxf", "b.dxf", "", "", "0", "1", false}, kMsgBadNumber},
      {"move y bad", EnteredRequest{"a.dxf", "b.dxf", "", "0", "1x", "1", false}, kMsgBadNumber},
      {"height blank", EnteredRequest{"a.dxf", "b.dxf", "", "0", "0", "  ", false}, kMsgBadNumber},
  };
  for (const auto& c : cases) EXPECT_EQ(message_of(c.request), c.message) << c.name;
}

TEST(CheckRequest, NamesThatDifferOnlyInCaseAreDifferentFiles) {
  EnteredRequest r = valid();
  // Neither name exists, so stat() fails in same_file() and only the texts are compared; they
  // differ.
  r.input = "C:\\DATA\\A.DXF";
  r.output = "c:\\data\\a.dxf";
  EXPECT_EQ(message_of(r), "");
}

TEST(CheckRequest, OneFileUnderTwoNamesIsTheSameName) {
  std::string file = ::testing::TempDir() + "request_check_same.dxf";
  std::ofstream(file) << "x";
  EnteredRequest r = valid();
  r.input = file;
  // This name differs from `file` as text but names the same inode, so only same_file() catches
  // it.
  r.output = ::testing::TempDir() + "./request_check_same.dxf";
  EXPECT_EQ(message_of(r), kMsgSameName);
}

TEST(CheckRequest, PassingRequestCarriesTheNumbersTheCheckRead) {
  // The layer's spaces are kept, and a height of 0 passes: the check reads numbers but sets no
  // range.
  EnteredRequest r{"in.dxf", "out.dxf", " wall ", "1,000", "-2.5", "0", true};
  TrnParam param;
  ASSERT_TRUE(check_request(r, kJapanese, &param).ok());
  EXPECT_EQ(param.Input, "in.dxf");
  EXPECT_EQ(param.Oname, "out.dxf");
  EXPECT_EQ(param.Layer, " wall ");
  EXPECT_EQ(param.MoveX, 1000);
  EXPECT_EQ(param.MoveY, -2.5);
  EXPECT_EQ(param.StrH, 0);
  EXPECT_TRUE(param.FixSize);
  r = EnteredRequest{"in.dxf", "out.dxf", "", "1,5", "1.000,25", "2", false};
  // Decimal ',' and grouping '.': "1,5" is 1.5 and "1.000,25" is 1000.25.
  ASSERT_TRUE(check_request(r, NumberFormat{",", "."}, &param).ok());
  EXPECT_EQ(param.MoveX, 1.5);
  EXPECT_EQ(param.MoveY, 1000.25);
}

}  // namespace
}  // namespace dumol
