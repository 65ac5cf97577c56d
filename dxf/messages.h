// Every message the drawing-file library gives the user (UTF-8, worded in
// Japanese), in one place, so that the wording can be checked, and one day
// translated, together. A message about a file names it; those are built by
// the functions below, the rest are constants.
#ifndef DUMOL_DXF_MESSAGES_H_
#define DUMOL_DXF_MESSAGES_H_

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "dxf/request.h"

namespace dumol {

// The request checks, in their order. The doubled ん of the second is the
// program's own wording, kept as users know it.
extern const char kMsgNoInput[];    // "入力ファイル名がありません"
extern const char kMsgNoOutput[];   // "出力ファイル名がありませんん"
extern const char kMsgSameName[];   // "入力ファイル名と出力ファイル名が同じです。"
extern const char kMsgBadNumber[];  // "入力された数値が不正です。"

// A conversion that keeps a backup, whose input is the output's backup
// (which the backup step would replace).
extern const char kMsgInputIsBackup[];  // "入力ファイルは出力ファイルの控え（.bak）です。別の名前にしてください。"

// After a conversion that kept the replaced output:
// "置き換えた出力ファイルを <backup> に残しました。"
std::string msg_backup_kept(std::string_view backup);

// What is missing where a file ends too early; the `what` of
// msg_ended_after_line().
extern const char kMsgNothingAfterEntities[];  // "ENTITIES の後に図形のデータがありません。"
extern const char kMsgCodeWithoutValue[];      // "グループコードの後に値の行がありません。"
extern const char kMsgLayerCutOff[];           // "画層の定義が終わらないうちにファイルが終わっています。"
extern const char kMsgEmptyFile[];             // "ファイルが空です。"

// "<file> の <line> 行目の後でファイルが終わっています。<what>"
std::string msg_ended_after_line(std::string_view file, std::size_t line, std::string_view what);

// "<file> の <line> 行目が長すぎます（256 MB を超えています）。DXF ファイルではないようです。"
std::string msg_line_too_long(std::string_view file, std::size_t line);

// "<file> はバイナリ形式の DXF ファイルです。テキスト形式（ASCII）の DXF ファイルを指定してください。"
std::string msg_binary_drawing(std::string_view file);

// "<file> に ENTITIES セクションがありません。DXF ファイルではないか、途中で切れています。"
std::string msg_no_entities(std::string_view file);

// "<type> 図形が終わらないうちにファイルが終わっています。", the `what` of
// msg_ended_after_line() for an entity of `type` ("TEXT", "MTEXT", "ATTRIB")
// that the file cuts off.
std::string msg_entity_cut_off(std::string_view type);

// "<file> の <line> 行目からの <type> 図形が大きすぎます（256 MB を超えています）。"
std::string msg_entity_too_large(std::string_view file, std::size_t first_line, std::string_view type);

// A replaced text (UTF-8) holding a character the drawing's code page
// cannot write, or a line end:
// "置換後の文字列「<text>」の「<character>」（U+XXXX）は、図面の文字コードでは書けません。"
std::string msg_unwritable_character(std::string_view text, std::string_view character);
// "<file> の <line> 行目: <message>"
std::string msg_at_line(std::string_view file, std::size_t line, std::string_view message);
// "<file> の <line> 行目からの <type> 図形の文字列が大きすぎて置換できません（<n> MB を超えています）。"
std::string msg_content_too_large(std::string_view file, std::size_t first_line, std::string_view type,
                                  std::size_t megabytes);

// "<file> の <line> 行目: 変換後の数値が大きすぎて書き込めません。"
std::string msg_number_too_large(std::string_view file, std::size_t line);

// "図形の種類「<name>」は使えません。TEXT、MTEXT、ATTRIB をコンマで区切って指定してください。"
std::string msg_unknown_entity_type(std::string_view name);

// "「<item>」はハンドル（16 進数）でも #番号でもありません。", for a pick.
std::string msg_bad_pick(std::string_view item);

// "範囲「<text>」は X1,Y1,X2,Y2 の 4 つの数値で指定してください。"
std::string msg_bad_area(std::string_view text);

// "指定した文字図形 <names joined with 、> は見つかりませんでした。"
std::string msg_picks_missing(const std::vector<std::string>& names);

// The counts of the types in `types`, in the order of kEntityTypes:
// "TEXT 3 個のうち 2 個、MTEXT 1 個のうち 1 個".
std::string msg_counts(const ConversionCounts& counts, EntityTypes types);

// Of a request that replaces text: "文字図形 <n> 個の文字列の <m> 箇所",
// the entities whose content changed and the occurrences replaced, which
// msg_converted() and msg_would_change() follow with "を置換しました。" and
// "を置換します。".
std::string msg_replaced(const ConversionCounts& counts);

// What a conversion of the entities of `types` did, as its report says:
// "<msg_counts()>を変換しました。", followed by "<msg_replaced()>を置換しました。"
// when it replaced text and msg_picks_missing() when picks were not found, or for a drawing without an entity section
// "ENTITIES セクションが見つかりませんでした。図形を変換せずにコピーしました。"
std::string msg_converted(const ConversionCounts& counts, EntityTypes types);

// What a conversion would do, as the preview says: "<msg_counts()>を変更します。"
std::string msg_would_change(const ConversionCounts& counts, EntityTypes types);

}  // namespace dumol

#endif  // DUMOL_DXF_MESSAGES_H_
