// What the window says in its preview's status line beyond the messages of
// the libraries: which entry is wrong, what the request will do to the
// output, and what the kinds of text to change are. Texts are UTF-8.
#ifndef DUMOL_UI_MESSAGES_H_
#define DUMOL_UI_MESSAGES_H_

#include <QString>
#include <QStringList>
#include <cstddef>
#include <optional>
#include <string>

#include "dxf/entity_types.h"
#include "dxf/request.h"
#include "dxf/text_choice.h"
#include "picture/plane.h"

namespace dumol {

// Said while a drawing is being read.
inline constexpr char kMsgReading[] = "図面を読み込んでいます…";

// The entry under `caption` is not a number.
QString msg_not_a_number(const QString& caption, const QString& text);

// Said over the picture while an entry is wrong: the picture is of the last
// request that was right.
inline constexpr char kMsgLastValidPicture[] = "前の正しい入力での表示です";

// The height value `value` (a new height or a factor) is 0 or below.
QString msg_height_not_positive(const QString& value, bool fixed_size);

// Where 変換開始 writes: a new file, or one that it replaces, keeping the
// replaced one as `backup`.
QString msg_new_output(const QString& output);
QString msg_replaces_output(const QString& output, const QString& backup);

// The question 変換開始 asks before it replaces `output`, an existing file
// that this window did not write last from the same input; the replaced
// file is kept as `backup`, which replaces an earlier one when
// `backup_exists`.
QString msg_confirm_replace(const QString& output, const QString& backup, bool backup_exists);
// The answers to it.
inline constexpr char kMsgReplace[] = "置き換える";
inline constexpr char kMsgCancel[] = "キャンセル";

// Why the request `param` on the entities of `types` changes no text: it
// neither moves nor resizes (the texts it would change counted when
// `counts` is not null), or `counts` finds none of them to change. Empty
// when it changes some, or may (`counts` null: not known).
std::string msg_changes_nothing(const TrnParam& param, const ConversionCounts* counts, EntityTypes types);
// The question 変換開始 asks before it writes a copy in which no text
// changes, `why` being msg_changes_nothing(); and its answer to go on.
QString msg_confirm_unchanged(const QString& why);
inline constexpr char kMsgWriteCopy[] = "そのまま出力する";

// After a conversion: the file it wrote.
QString msg_written(const QString& output);

// 変換開始 was pressed while the preview, where `kinds` (such as MTEXT and
// ATTRIB, said "MTEXT、ATTRIB") are chosen besides or instead of TEXT, was
// not in view: it is shown, and nothing is converted.
QString msg_confirm_kinds(const QStringList& kinds);

// The layer typed in 画層名 is not in the drawing.
QString msg_no_such_layer(const QString& layer);

// A count that may be more (some entities could not be counted): "12 以上".
QString msg_at_least(const QString& count);

// The drawing point under the cursor, beside the status line:
// "X 12.35  Y -4.10", with `decimals` digits behind the point.
QString msg_cursor_at(Vec2 at, int decimals);

// What a text entity pointed at in the picture is: its kind and layer, its
// insertion point and height as they are and, when the request changes
// it, as the conversion writes them:
//   "TEXT　画層 WALL\n挿入点 (50, 30) → (50, 10)\n高さ 5 → 7.5"
//   "TEXT　画層 壁（変更しません）\n挿入点 (10, 10)\n高さ 5"
struct TextNumbers {
  Vec2 insert;
  double height = 0;
};
QString msg_text_info(const QString& type, const QString& layer, const TextNumbers& now,
                      const std::optional<TextNumbers>& after);
// The line msg_text_info() gains for a text whose content the request
// replaces: "\n文字列 <before> → <after>", each line break of the texts
// shown as "↵".
QString msg_text_replaced(const QString& before, const QString& after);
// An entry of the choice of what the preview shows: the model space
// (`layout` empty) or a layout, with the number of texts the request
// changes there: "モデル（変更 143 個）", "レイアウト「Layout1」（変更 505 個）".
QString msg_picture_choice(const QString& layout, std::size_t changed);


// The digits behind the point that tell apart the points of a drawing whose
// extents are `extents` as far as a picture of it can (a thousandth of its
// size), from 0 to 6.
int decimals_for(const Box& extents);

// The choice of text the preview holds, in the status line: its area (of
// the model space, or of the layout `layout`, decoded), its corners with
// `decimals` digits at most behind the point, and how many texts were
// picked by clicking:
//   "選択: 範囲 (0, 0)～(100, 50.5)、クリックで選んだ文字 3 個。"
//   "選択: 範囲 (0, 0)～(40, 30)（レイアウト「Layout1」）。"
QString msg_choice(const TextChoice& choice, const QString& layout, int decimals);
// Said after msg_choice() while the choice stands.
inline constexpr char kMsgOnlyChosen[] =
    "選んだ文字だけを変更します（Esc または 選択解除 で画層全体に戻ります）。";
// `count` of the texts picked by clicking are not on the layer entered, so
// the conversion leaves them as they are.
std::string msg_picks_not_on_layer(std::size_t count);
// 変換開始 was pressed while the preview, which holds a choice of text, was
// not in view (see msg_confirm_kinds()).
inline constexpr char kMsgConfirmChoice[] =
    "プレビューで変換する文字が選ばれています。プレビューで確かめてから、もう一度 変換開始 を押してください。";

// The last line of the status area, standing for the `count` lines it has
// no room for.
QString msg_more_lines(qsizetype count);

// What the layer panel says of a layer that is off, frozen, both or neither.
QString msg_layer_state(bool off, bool frozen);

// Form1's captions, and the file types of its dialog as the program has
// always listed them: display texts and patterns, separated by vertical bars.
inline constexpr char kMsgInputCaption[] = "入力ファイル名";
inline constexpr char kMsgOutputCaption[] = "出力ファイル名";
inline constexpr char kMsgBrowse[] = "参照";
inline constexpr char kMsgLayerCaption[] = "画層名";
inline constexpr char kMsgMoveXCaption[] = "移動距離Ｘ";
inline constexpr char kMsgMoveYCaption[] = "移動距離Y";
inline constexpr char kMsgHeightCaption[] = "大きさ";
inline constexpr char kMsgFixedSize[] = "指定サイズ";
inline constexpr char kMsgConvert[] = "変換開始";
inline constexpr char kMsgFileTypes[] = "DXFファイル(*.dxf)|*.dxf|すべてのファイル(*.*)|*.*";

// Said on standard error when the program is interrupted.
inline constexpr char kMsgInterrupted[] = "dumol: 中断しました";

// The preview's title, controls and tooltips.
inline constexpr char kMsgPreviewTitle[] = "プレビュー";
inline constexpr char kMsgFit[] = "全体表示";
inline constexpr char kMsgFitTip[] = "図面全体を表示します（F キー）";
inline constexpr char kMsgPictureChoiceTip[] = "表示する空間（モデルまたはレイアウト）と、そこで変更する文字の数";
inline constexpr char kMsgKindsCaption[] = "変換する図形:";
inline constexpr char kMsgKindTip[] = "変換開始で変更する図形の種類（少なくとも一つ）";
inline constexpr char kMsgLeads[] = "移動線";
inline constexpr char kMsgLeadsTip[] = "変更する文字の元の位置から移動先への線を表示します";
inline constexpr char kMsgArea[] = "範囲選択";
inline constexpr char kMsgAreaTip[] =
    "ドラッグした範囲の文字だけを変換します（Shift を押しながらのドラッグでも選べます）。"
    "文字をクリックすると、その文字を選択に加えるか外します";
inline constexpr char kMsgClearChoice[] = "選択解除";
inline constexpr char kMsgClearChoiceTip[] = "範囲とクリックで選んだ文字の選択を解除し、画層全体に戻します（Esc キー）";
inline constexpr char kMsgFind[] = "検索";
inline constexpr char kMsgFindTip[] =
    "変換する文字図形の文字列でこの文字列を探し、置換の文字列に置き換えます（空なら置き換えません）";
inline constexpr char kMsgReplaceWith[] = "置換";
inline constexpr char kMsgReplaceWithTip[] = "検索の文字列の代わりに書く文字列";

// The layer panel's columns before the counts of each kind, and its tooltip.
inline constexpr char kMsgLayerColumn[] = "画層";
inline constexpr char kMsgColourColumn[] = "色";
inline constexpr char kMsgStateColumn[] = "状態";
inline constexpr char kMsgLayerPanelTip[] = "クリックした画層を画層名に入れます";

}  // namespace dumol

#endif  // DUMOL_UI_MESSAGES_H_
