/*
 * Tests status_lines against a table of fact sets and plan_lines against a drawing of three texts.
 * The status rows start from one full passing request and pass it through small helpers that add
 * reading, refusal or a conversion. Each row's expected lines fix both the order of the facts and
 * which facts a state leaves out. The plan rows vary the move, the picks off the layer, the
 * replacement error and whether counts are passed, and compare the exact worded lines.
 */
#include "ui/preview_status.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "picture/test_util.h"

namespace dumol {
namespace {

using namespace testing;  // test_util.h
using Texts = std::vector<std::string>;

// Every fact of a request that passes its checks, each a line of its own.
StatusFacts passed_request() {
  // Every fact except reading, the errors and the conversion is set, so each row shows which of
  // them its change of state drops.
  StatusFacts facts;
  facts.to_check = {"check"};
  facts.chosen = true;
  facts.choice = "選択: 範囲 (0, 0)～(1, 1)。";
  facts.plan = {"plan", "seen"};
  facts.missing_layer = "missing";
  facts.height = "height";
  facts.output = "output";
  facts.drawing_notes = {"note"};
  return facts;
}

struct StatusRow {
  const char* name;
  StatusFacts facts;
  Texts lines;
};

class StatusLinesTest : public ::testing::TestWithParam<StatusRow> {};

TEST_P(StatusLinesTest, SaysTheFactsInTheirOrder) { EXPECT_EQ(status_lines(GetParam().facts), GetParam().lines); }

// Moves the facts and lines into the row, so a row name stays the only pointer kept.
StatusRow row(const char* name, StatusFacts facts, Texts lines) { return {name, std::move(facts), std::move(lines)}; }

StatusFacts reading_with(StatusFacts facts) {
  facts.reading = true;
  facts.load_error = "failed";
  return facts;
}

// Kept on top of passed_request's facts, so the refused rows prove that those facts are dropped
// rather than merely absent.
StatusFacts refused(StatusFacts facts, Texts wrong) {
  facts.request_error = "refused";
  facts.wrong_numbers = std::move(wrong);
  return facts;
}

StatusFacts converted(StatusFacts facts) {
  facts.conversion = {"converted", "written"};
  return facts;
}

// No choice text is set: the choice line is the empty text followed by kMsgOnlyChosen, as the last
// row expects.
StatusFacts chosen_without_note() {
  StatusFacts facts;
  facts.chosen = true;
  return facts;
}

// Row names become the test names through the lambda at the end. In "Passed", the choice and
// kMsgOnlyChosen join into one line with nothing between them.
INSTANTIATE_TEST_SUITE_P(
    Preview, StatusLinesTest,
    ::testing::Values(
        row("Nothing", StatusFacts(), {}),
        row("Passed", passed_request(),
            {"check", "選択: 範囲 (0, 0)～(1, 1)。選んだ文字だけを変更します（Esc または 選択解除 で画層全体に戻ります）。",
             "plan", "seen", "missing", "height", "output", "note"}),
        row("ReadingComesFirst", reading_with(StatusFacts()), {"図面を読み込んでいます…", "failed"}),
        // A refused request says only why: the wrong entries in place of the check's message.
        row("RefusedForWrongNumbers", reading_with(refused(passed_request(), {"x", "y"})),
            {"図面を読み込んでいます…", "failed", "x", "y"}),
        row("RefusedByTheCheck", refused(converted(passed_request()), {}), {"refused"}),
        // The last conversion's report stands in place of the plan and the output.
        row("AfterAConversion", converted(passed_request()),
            {"check", "選択: 範囲 (0, 0)～(1, 1)。選んだ文字だけを変更します（Esc または 選択解除 で画層全体に戻ります）。",
             "converted", "written", "missing", "height", "note"}),
        row("ChoiceWithoutItsNote", chosen_without_note(),
            {"選んだ文字だけを変更します（Esc または 選択解除 で画層全体に戻ります）。"})),
    [](const ::testing::TestParamInfo<StatusRow>& row_info) { return std::string(row_info.param.name); });

// Two TEXTs on the layer WALL and one on DOOR.
DrawingGeometry three_texts() {
  // Three identical TEXTs that differ only in layer, so a request on WALL changes 2 of 3.
  Lines entities;
  for (const char* layer : {"WALL", "WALL", "DOOR"}) {
    entities = entities + Lines{"  0", "TEXT", "  8", layer, " 10", "1", " 20", "2", " 40", "2.5", "  1", "t"};
  }
  return geometry_of(lf(kEntities + entities + kEnd));
}

struct PlanRow {
  const char* name;
  double move_x;
  std::size_t picks_off_layer;
  const char* replace_error;
  bool planned;  // the counts are exact
  Texts lines;
};

class PlanLinesTest : public ::testing::TestWithParam<PlanRow> {};

TEST_P(PlanLinesTest, SaysWhatTheRequestDoes) {
  const PlanRow& row = GetParam();
  const DrawingGeometry geometry = three_texts();
  TrnParam param;
  param.Layer = "WALL";
  param.MoveX = row.move_x;
  const EntityTypes types;  // TEXT
  TextPlan plan;
  ASSERT_TRUE(plan_text_changes(geometry, param, types, "", &plan).ok());
  const ChangesSeen seen = count_changes_seen(geometry, plan);
  // A null `planned` picks the uncounted wording, with no "3 個のうち 2 個" in it.
  EXPECT_EQ(plan_lines(geometry, plan, seen, param, types, row.planned ? &plan.counts : nullptr, row.picks_off_layer,
                       row.replace_error),
            row.lines);
}

// A move of 0 with no replacement takes the changes-nothing branch. With 5, the counts line comes
// first, then the off-layer picks (2), then the replace error.
INSTANTIATE_TEST_SUITE_P(
    Preview, PlanLinesTest,
    ::testing::Values(
        PlanRow{"Moves", 5, 0, "", true, {"TEXT 3 個のうち 2 個を変更します。"}},
        PlanRow{"MovesNothingCounted", 0, 0, "", true,
                {"移動 0・大きさ 1 倍では対象の文字（TEXT 3 個のうち 2 個）は変わりません。"}},
        PlanRow{"MovesNothingUncounted", 0, 0, "", false, {"移動 0・大きさ 1 倍では対象の文字は変わりません。"}},
        PlanRow{"PicksOffTheLayerAndAStoppedReplacing", 5, 2, "stopped", true,
                {"TEXT 3 個のうち 2 個を変更します。",
                 "クリックで選んだ文字のうち 2 個は 画層名 の画層にないため変更しません。", "stopped"}}),
    [](const ::testing::TestParamInfo<PlanRow>& row_info) { return std::string(row_info.param.name); });

}  // namespace
}  // namespace dumol
