/*
 * Holds the text of every fixed message declared in the header and builds the composed ones by
 * joining pieces with std::string concatenation. msg_would_change() either refuses, hands over to
 * the library's wording of dxf/messages.h, or builds its own caption when some texts went
 * uncounted. msg_changes_seen() adds sentences that follow that caption and may return none.
 */
#include "picture/messages.h"

#include "dxf/entity_types.h"
#include "dxf/messages.h"
#include "picture/text_plan.h"

namespace dumol {

const char kMsgAbandoned[] = "読み込みを中止しました。";

const char kMsgTooManyTexts[] = "文字の図形が多すぎるため、一部は変更の強調を表示していません。";
const char kMsgThinnedOut[] = "図形が多すぎるため、間引いて表示しています。";
const char kMsgUndefinedBlock[] = "定義されていないブロックの参照があります（表示していません）。";
const char kMsgBlockInsertsItself[] = "自分自身を挿入しているブロックがあります（その挿入は表示していません）。";
const char kMsgBlocksTooDeep[] = "入れ子が深すぎるブロックがあります（その奥は表示していません）。";
const char kMsgTooManyInserts[] = "ブロック参照の図形は多すぎるため一部のみ表示しています。";
const char kMsgEntityCut[] = "点の数が多すぎる図形があるため、その図形は一部のみ表示しています。";
const char kMsgTextCut[] = "長すぎる文字があるため、その文字は一部のみ表示しています。";
const char kMsgTooManyLinetypes[] = "線種が多すぎるか名前が長すぎるため、一部の線種は実線で表示しています。";
const char kMsgTooManyLayers[] = "画層が多すぎるため、一部の画層の色と表示状態は反映していません。";
const char kMsgPatternThinned[] = "ハッチングの模様が細かすぎるため、模様の線を間引いて表示しています。";
const char kMsgBlocksTooLarge[] = "ブロックの定義が大きすぎるため、一部のブロックを表示していません。";
const char kMsgTextsUncounted[] =
    "画層名が多すぎるか長すぎるため、一部の文字の図形は変更するかどうかを数えていません（変更する数は「以上」で示します）。";
const char kMsgLayerListCut[] = "画層が多すぎるため、画層の一覧には一部の画層のみ表示しています。";
const char kMsgTooManyLayouts[] = "レイアウトが多すぎるため、一部のレイアウトを表示していません。";
const char kMsgLayoutsLeftOut[] = "レイアウトが多すぎるため、作業中のレイアウトの名前は「Layout1」としていることがあります。";

std::string msg_nothing_to_show(std::string_view file) { return std::string(file) + " に ENTITIES セクションがありません。"; }

// Each kind reads as its name, a space and its count, and kinds after the first are joined with
// "、". For example, {{"REGION", 1}} with others 0 gives "描画しない図形: REGION 1 個", and the "ほか" tail
// appears only when others is above 0.
std::string msg_undrawn(const std::vector<std::pair<std::string, std::size_t>>& kinds, std::size_t others) {
  std::string text = "描画しない図形: ";
  for (std::size_t i = 0; i < kinds.size(); ++i) {
    if (i > 0) text += "、";
    text += kinds[i].first + " " + std::to_string(kinds[i].second) + " 個";
  }
  if (others > 0) text += "、ほか " + std::to_string(others) + " 個";
  return text;
}

std::string msg_would_change(const TextPlan& plan) {
  // An unwritable entity ends the caption here, so the counts are never said alongside the
  // refusal.
  if (plan.unwritable > 0) {
    return "#" + std::to_string(plan.unwritable) + " の文字図形は変換後の数値が大きすぎて書き込めないため、この変換はできません。";
  }
  // When no TEXT, MTEXT or ATTRIB was left uncounted, the caption is the library's own wording for
  // the same counts and types.
  if (plan.uncounted.total(EntityType::kText) + plan.uncounted.total(EntityType::kMtext) +
          plan.uncounted.total(EntityType::kAttrib) == 0) {
    return msg_would_change(plan.counts, plan.types);
  }
  std::string text;
  // Kinds appear in the order of kEntityTypes, and any type the plan did not choose is skipped.
  for (EntityType type : kEntityTypes) {
    if (!plan.types.has(type)) continue;
    if (!text.empty()) text += "、";
    text += std::string(entity_type_name(type)) + " " + std::to_string(plan.counts.total(type)) + " 個のうち " +
            std::to_string(plan.counts.changed(type)) + " 個";
    const std::size_t uncounted = plan.uncounted.total(type);
    // Only a kind with uncounted entities says "以上" and how many remain unchecked.
    if (uncounted > 0) text += "以上（" + std::to_string(uncounted) + " 個は未確認）";
  }
  return text + "を変更します。";
}

std::string msg_picture_name(std::string_view layout) {
  return layout.empty() ? std::string("モデル") : "レイアウト「" + std::string(layout) + "」";
}

std::vector<std::string> msg_changes_seen(const DrawingGeometry& geometry, const ChangesSeen& seen) {
  std::vector<std::string> sentences;
  // Entry 0 of by_picture never gets a sentence, and later pictures get one only when their count
  // is above 0.
  for (std::size_t i = 1; i < seen.by_picture.size(); ++i) {
    if (seen.by_picture[i] == 0) continue;
    sentences.push_back("うち " + std::to_string(seen.by_picture[i]) + " 個は" +
                        msg_picture_name(geometry.picture_name(i)) + "にあります。");
  }
  // The hidden-layer sentence comes last and is added only when the count is nonzero.
  if (seen.on_hidden_layers > 0) {
    sentences.push_back("うち " + std::to_string(seen.on_hidden_layers) + " 個は非表示の画層にあります。");
  }
  return sentences;
}

}  // namespace dumol
