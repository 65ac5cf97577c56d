// Every message the picture gives the user (UTF-8, worded in Japanese), in
// one place beside those of the drawing-file library (dxf/messages.h): the
// notes on what a reading could not show, and the caption of a plan.
#ifndef DUMOL_PICTURE_MESSAGES_H_
#define DUMOL_PICTURE_MESSAGES_H_

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace dumol {

struct ChangesSeen;
struct DrawingGeometry;
struct TextPlan;

// The reading stopped because the user chose another file or closed the
// preview.
extern const char kMsgAbandoned[];  // "読み込みを中止しました。"

// Notes on a drawing that was read but could not be shown whole.
extern const char kMsgTooManyTexts[];     // "文字の図形が多すぎるため、一部は変更の強調を表示していません。"
extern const char kMsgThinnedOut[];       // "図形が多すぎるため、間引いて表示しています。"
extern const char kMsgUndefinedBlock[];   // "定義されていないブロックの参照があります（表示していません）。"
extern const char kMsgBlockInsertsItself[];  // "自分自身を挿入しているブロックがあります（その挿入は表示していません）。"
extern const char kMsgBlocksTooDeep[];    // "入れ子が深すぎるブロックがあります（その奥は表示していません）。"
extern const char kMsgTooManyInserts[];   // "ブロック参照の図形は多すぎるため一部のみ表示しています。"
extern const char kMsgEntityCut[];        // "点の数が多すぎる図形があるため、その図形は一部のみ表示しています。"
extern const char kMsgTextCut[];          // "長すぎる文字があるため、その文字は一部のみ表示しています。"
extern const char kMsgTooManyLinetypes[];  // "線種が多すぎるか名前が長すぎるため、一部の線種は実線で表示しています。"
extern const char kMsgTooManyLayers[];    // "画層が多すぎるため、一部の画層の色と表示状態は反映していません。"
extern const char kMsgPatternThinned[];   // "ハッチングの模様が細かすぎるため、模様の線を間引いて表示しています。"
extern const char kMsgBlocksTooLarge[];   // "ブロックの定義が大きすぎるため、一部のブロックを表示していません。"
extern const char kMsgTextsUncounted[];   // "画層名が多すぎるか長すぎるため、一部の文字の図形は変更するかどうかを数えていません（変更する数は「以上」で示します）。"
extern const char kMsgLayerListCut[];     // "画層が多すぎるため、画層の一覧には一部の画層のみ表示しています。"
extern const char kMsgTooManyLayouts[];   // "レイアウトが多すぎるため、一部のレイアウトを表示していません。"
extern const char kMsgLayoutsLeftOut[];   // "レイアウトが多すぎるため、作業中のレイアウトの名前は「Layout1」としていることがあります。"

// The kinds of entity a picture does not draw, with how many of each it
// met: "描画しない図形: 3DSOLID 4 個、REGION 1 個"; the entities of kinds
// beyond the first few are counted together ("、ほか 5 個").
std::string msg_undrawn(const std::vector<std::pair<std::string, std::size_t>>& kinds, std::size_t others);

// "<file> に ENTITIES セクションがありません。": a drawing the picture shows
// nothing of.
std::string msg_nothing_to_show(std::string_view file);

// The counts of the plan's types as the caption and the window's status
// line say them (see msg_would_change() of dxf/messages.h):
// "TEXT 12 個のうち 3 個を変更します。", or with MTEXT chosen too
// "TEXT 12 個のうち 3 個、MTEXT 2 個のうち 2 個を変更します。" When some
// entities of a kind could not be counted (TextPlan::uncounted), its
// changed count is a least one:
// "TEXT 12 個のうち 3 個以上（5 個は未確認）を変更します。" When the
// conversion would refuse the request (TextPlan::unwritable), that instead:
// "#12 の文字図形は変換後の数値が大きすぎて書き込めないため、この変換はできません。"
std::string msg_would_change(const TextPlan& plan);

// The name of a picture of the drawing, as the window and the SVG show it:
// "モデル" for the model space (an empty `layout`), else
// "レイアウト「Layout1」" (`layout` decoded).
std::string msg_picture_name(std::string_view layout);

// Where the changed texts are to be seen, after msg_would_change(): one
// sentence for each layout that holds some ("うち 505 個はレイアウト「Layout1」にあります。",
// `name` decoded), and for those on layers that are off or frozen, which
// are not drawn ("うち 92 個は非表示の画層にあります。").
std::vector<std::string> msg_changes_seen(const DrawingGeometry& geometry, const ChangesSeen& seen);

}  // namespace dumol

#endif  // DUMOL_PICTURE_MESSAGES_H_
