/*
 * Builds the user-facing messages declared in the header. Fixed texts are constants, and the rest
 * join the Japanese wording around file names, line numbers, entity types and counts. Most
 * messages about a place in a file start from file_line(). The conversion report is assembled from
 * msg_counts(), msg_replaced() and msg_picks_missing(), in that order.
 */
#include "dxf/messages.h"

#include <cstdio>

namespace dumol {

const char kMsgNoInput[] = "入力ファイル名がありません";
const char kMsgNoOutput[] = "出力ファイル名がありませんん";
const char kMsgSameName[] = "入力ファイル名と出力ファイル名が同じです。";
const char kMsgBadNumber[] = "入力された数値が不正です。";
const char kMsgInputIsBackup[] = "入力ファイルは出力ファイルの控え（.bak）です。別の名前にしてください。";

std::string msg_backup_kept(std::string_view backup) {
  return "置き換えた出力ファイルを " + std::string(backup) + " に残しました。";
}


const char kMsgNothingAfterEntities[] = "ENTITIES の後に図形のデータがありません。";
const char kMsgCodeWithoutValue[] = "グループコードの後に値の行がありません。";
const char kMsgLayerCutOff[] = "画層の定義が終わらないうちにファイルが終わっています。";
const char kMsgEmptyFile[] = "ファイルが空です。";

namespace {

// "<file> の <line> 行目"
std::string file_line(std::string_view file, std::size_t line) {
  // Callers append their text right after 行目 with no separator, as the Japanese wording needs;
  // msg_at_line() adds its own ": ".
  std::string text(file);
  text += " の ";
  text += std::to_string(line);
  text += " 行目";
  return text;
}

}  // namespace

std::string msg_ended_after_line(std::string_view file, std::size_t line, std::string_view what) {
  // `what` comes last, for example kMsgCodeWithoutValue or msg_entity_cut_off(), so the sentence
  // on where the file ends is followed by what was missing.
  std::string message = file_line(file, line) + "の後でファイルが終わっています。";
  message += what;
  return message;
}

std::string msg_line_too_long(std::string_view file, std::size_t line) {
  return file_line(file, line) + "が長すぎます（256 MB を超えています）。DXF ファイルではないようです。";
}

std::string msg_binary_drawing(std::string_view file) {
  return std::string(file) + " はバイナリ形式の DXF ファイルです。テキスト形式（ASCII）の DXF ファイルを指定してください。";
}

std::string msg_no_entities(std::string_view file) {
  return std::string(file) + " に ENTITIES セクションがありません。DXF ファイルではないか、途中で切れています。";
}

std::string msg_entity_cut_off(std::string_view type) {
  return std::string(type) + " 図形が終わらないうちにファイルが終わっています。";
}

std::string msg_entity_too_large(std::string_view file, std::size_t first_line, std::string_view type) {
  return file_line(file, first_line) + "からの " + std::string(type) + " 図形が大きすぎます（256 MB を超えています）。";
}

std::string msg_number_too_large(std::string_view file, std::size_t line) {
  return file_line(file, line) + ": 変換後の数値が大きすぎて書き込めません。";
}

std::string msg_unwritable_character(std::string_view text, std::string_view character) {
  char32_t value = 0;
  // Decodes the UTF-8 bytes of `character` into one code point: the lead byte's mask drops its
  // length bits, then each later byte adds its low six bits. For é (C3 A9): 0xC3 & 0x1F = 0x03,
  // then (0x03 << 6) | 0x29 = 0xE9, shown as U+00E9. `character` must hold at least one byte.
  const unsigned char lead = static_cast<unsigned char>(character[0]);
  value = lead < 0x80 ? lead : lead < 0xE0 ? lead & 0x1F : lead < 0xF0 ? lead & 0x0F : lead & 0x07;
  for (std::size_t i = 1; i < character.size(); ++i) value = (value << 6) | (static_cast<unsigned char>(character[i]) & 0x3F);
  char code[16];
  // %04X pads to four hex digits, so 0x41 shows as U+0041; a code point above FFFF shows five or
  // six.
  std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(value));
  // A CR or LF would break the message's line, so it is named 改行 rather than quoted.
  const bool line_end = character == "\r" || character == "\n";
  return "置換後の文字列「" + std::string(text) + "」の" + (line_end ? std::string("改行") : "「" + std::string(character) + "」") +
         "（" + code + "）は、図面の文字コードでは書けません。";
}

std::string msg_at_line(std::string_view file, std::size_t line, std::string_view message) {
  return file_line(file, line) + ": " + std::string(message);
}

std::string msg_content_too_large(std::string_view file, std::size_t first_line, std::string_view type,
                                  std::size_t megabytes) {
  return file_line(file, first_line) + "からの " + std::string(type) + " 図形の文字列が大きすぎて置換できません（" +
         std::to_string(megabytes) + " MB を超えています）。";
}

std::string msg_unknown_entity_type(std::string_view name) {
  return "図形の種類「" + std::string(name) + "」は使えません。TEXT、MTEXT、ATTRIB をコンマで区切って指定してください。";
}

std::string msg_bad_pick(std::string_view item) {
  return "「" + std::string(item) + "」はハンドル（16 進数）でも #番号でもありません。";
}

std::string msg_bad_area(std::string_view text) {
  return "範囲「" + std::string(text) + "」は X1,Y1,X2,Y2 の 4 つの数値で指定してください。";
}

std::string msg_picks_missing(const std::vector<std::string>& names) {
  std::string joined;
  for (const std::string& name : names) {
    // Names are joined with 、. An empty list gives an empty join, so msg_converted() and
    // msg_would_change() call this only when some pick is missing.
    if (!joined.empty()) joined += "、";
    joined += name;
  }
  return "指定した文字図形 " + joined + " は見つかりませんでした。";
}

std::string msg_counts(const ConversionCounts& counts, EntityTypes types) {
  std::string text;
  // Types follow the fixed order of kEntityTypes, not the order they were asked for, and
  // unselected types are skipped. With none selected the result is empty.
  for (EntityType type : kEntityTypes) {
    if (!types.has(type)) continue;
    if (!text.empty()) text += "、";
    text += std::string(entity_type_name(type)) + " " + std::to_string(counts.total(type)) + " 個のうち " +
            std::to_string(counts.changed(type)) + " 個";
  }
  return text;
}

std::string msg_replaced(const ConversionCounts& counts) {
  return "文字図形 " + std::to_string(counts.content_changed) + " 個の文字列の " + std::to_string(counts.occurrences) +
         " 箇所";
}

std::string msg_converted(const ConversionCounts& counts, EntityTypes types) {
  // Without an entity section this message stands alone: counts, replacements and missing picks
  // are not reported.
  if (!counts.entities_found) return "ENTITIES セクションが見つかりませんでした。図形を変換せずにコピーしました。";
  std::string text = msg_counts(counts, types) + "を変換しました。";
  if (counts.replacing) text += msg_replaced(counts) + "を置換しました。";
  if (!counts.picks_missing.empty()) text += msg_picks_missing(counts.picks_missing);
  return text;
}

std::string msg_would_change(const ConversionCounts& counts, EntityTypes types) {
  // Unlike msg_converted(), this has no entities_found case and always starts with the counts.
  std::string text = msg_counts(counts, types) + "を変更します。";
  if (counts.replacing) text += msg_replaced(counts) + "を置換します。";
  if (!counts.picks_missing.empty()) text += msg_picks_missing(counts.picks_missing);
  return text;
}

}  // namespace dumol
