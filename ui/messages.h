// What the window says in its preview's status line beyond the messages of
// the libraries: which entry is wrong, what the request will do to the
// output, and what the kinds of text to change are. Texts are UTF-8.
#ifndef DUMOL_UI_MESSAGES_H_
#define DUMOL_UI_MESSAGES_H_

#include <QString>
#include <cstddef>
#include <optional>

#include "dxf/text_choice.h"
#include "picture/plane.h"

namespace dumol {

// The entry under `caption` is not a number; `full_width` when it holds
// full-width digits, which the input method types and no number reading
// takes.
QString msg_not_a_number(const QString& caption, const QString& text, bool full_width);

// Said over the picture while an entry is wrong: the picture is of the last
// request that was right.
inline constexpr char kMsgLastValidPicture[] = "前の正しい入力での表示です";

// The height value `value` (a new height or a factor) is 0 or below.
QString msg_height_not_positive(const QString& value, bool fixed_size);

// Where 変換開始 writes: a new file, or one that it replaces, keeping the
// replaced one as `backup`.
QString msg_new_output(const QString& output);
QString msg_replaces_output(const QString& output, const QString& backup);

// 変換開始 was pressed while the preview, where `kinds` (such as "MTEXT,
// ATTRIB") are chosen besides or instead of TEXT, was not in view: it is
// shown, and nothing is converted.
QString msg_confirm_kinds(const QString& kinds);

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
// An entry of the choice of what the preview shows: the model space
// (`layout` empty) or a layout, with the number of texts the request
// changes there: "モデル（変更 143 個）", "レイアウト「Layout1」（変更 505 個）".
QString msg_picture_choice(const QString& layout, std::size_t changed);


// The choice of text the preview holds, in the status line and the
// conversion's report: its area (of the model space, or of the layout
// `layout`, decoded) and how many texts were picked by clicking:
//   "選択: 範囲 (0, 0)～(100, 50)、クリックで選んだ文字 3 個。"
//   "選択: 範囲 (0, 0)～(40, 30)（レイアウト「Layout1」）。"
QString msg_choice(const TextChoice& choice, const QString& layout);
// Said after msg_choice() while the choice stands.
inline constexpr char kMsgOnlyChosen[] =
    "選んだ文字だけを変更します（Esc または 選択解除 で画層全体に戻ります）。";
// `count` of the texts picked by clicking are not on the layer entered, so
// the conversion leaves them as they are.
QString msg_picks_not_on_layer(std::size_t count);
// 変換開始 was pressed while the preview, which holds a choice of text, was
// not in view (see msg_confirm_kinds()).
inline constexpr char kMsgConfirmChoice[] =
    "プレビューで変換する文字が選ばれています。プレビューで確かめてから、もう一度 変換開始 を押してください。";

}  // namespace dumol

#endif  // DUMOL_UI_MESSAGES_H_
