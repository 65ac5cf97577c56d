#include "dxf/request_check.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "dxf/messages.h"

namespace dumol {
namespace {

const NumberFormat kJapanese{".", ","};

TrnRequest valid() { return TrnRequest{"a.dxf", "b.dxf", "WALL", "0", "0", "1", false}; }

TEST(CheckRequest, FirstFailingCheckGivesItsMessage) {
  const struct {
    const char* name;
    TrnRequest request;
    const char* message;
  } cases[] = {
      {"all empty", TrnRequest{"", "", "", "", "", "", false}, kMsgNoInput},
      {"no output", TrnRequest{"a.dxf", "", "", "", "", "", false}, kMsgNoOutput},
      {"same text", TrnRequest{"a.dxf", "a.dxf", "", "x", "", "", false}, kMsgSameName},
      {"move x empty", TrnRequest{"a.dxf", "b.dxf", "", "", "0", "1", false}, kMsgBadNumber},
      {"move y bad", TrnRequest{"a.dxf", "b.dxf", "", "0", "1x", "1", false}, kMsgBadNumber},
      {"height blank", TrnRequest{"a.dxf", "b.dxf", "", "0", "0", "  ", false}, kMsgBadNumber},
  };
  for (const auto& c : cases) EXPECT_EQ(check_request(c.request, kJapanese).message, c.message) << c.name;
}

TEST(CheckRequest, NamesThatDifferOnlyInCaseAreDifferentFiles) {
  TrnRequest r = valid();
  r.Input = "C:\\DATA\\A.DXF";
  r.Oname = "c:\\data\\a.dxf";
  EXPECT_TRUE(check_request(r, kJapanese).ok());
}

TEST(CheckRequest, OneFileUnderTwoNamesIsTheSameName) {
  std::string file = ::testing::TempDir() + "request_check_same.dxf";
  std::ofstream(file) << "x";
  TrnRequest r = valid();
  r.Input = file;
  r.Oname = ::testing::TempDir() + "./request_check_same.dxf";
  EXPECT_EQ(check_request(r, kJapanese).message, kMsgSameName);
}

TEST(CheckRequest, PassingRequestCarriesTheNumbersTheCheckRead) {
  TrnRequest r{"in.dxf", "out.dxf", " wall ", "1,000", "-2.5", "0", true};
  CheckResult result = check_request(r, kJapanese);
  ASSERT_TRUE(result.ok());
  EXPECT_EQ(result.param.Input, "in.dxf");
  EXPECT_EQ(result.param.Oname, "out.dxf");
  EXPECT_EQ(result.param.Layer, " wall ");
  EXPECT_EQ(result.param.MoveX, 1000);
  EXPECT_EQ(result.param.MoveY, -2.5);
  EXPECT_EQ(result.param.StrH, 0);
  EXPECT_TRUE(result.param.FixSize);
  r = TrnRequest{"in.dxf", "out.dxf", "", "1,5", "1.000,25", "2", false};
  result = check_request(r, NumberFormat{",", "."});
  ASSERT_TRUE(result.ok());
  EXPECT_EQ(result.param.MoveX, 1.5);
  EXPECT_EQ(result.param.MoveY, 1000.25);
}

}  // namespace
}  // namespace dumol
