/*
 * Builds the Japanese UTF-8 messages declared in messages.h: fixed texts for file failures, and
 * functions that join a description, a file name and a reason in full-width brackets. The errno
 * overload of msg_file_error() turns the number into text with strerror() and hands it to the text
 * overload, so both give one layout.
 */
#include "platform/messages.h"

#include <cstring>

namespace dumol {

const char kMsgCannotOpenInput[] = "入力ファイルを開けません";
const char kMsgCannotReadInput[] = "入力ファイルを読み込めません";
const char kMsgIsAFolder[] = "フォルダーです";
const char kMsgCannotCreateOutput[] = "出力ファイルを作成できません";
const char kMsgCannotWriteOutput[] = "出力ファイルに書き込めません";
const char kMsgCannotKeepBackup[] = "置き換える出力ファイルを控えにできません";

std::string msg_file_error(std::string_view what, const std::string& path, int error_number) {
  // The text strerror() returns is copied into the message before returning, so a later call that
  // reuses its buffer does not change the message.
  return msg_file_error(what, path, std::string_view(std::strerror(error_number)));
}

std::string msg_file_error(std::string_view what, const std::string& path, std::string_view reason) {
  std::string message(what);
  message += ": ";
  message += path;
  message += "（";
  message += reason;
  message += "）";
  return message;
}

std::string msg_output_not_a_file(const std::string& path) {
  return std::string(kMsgCannotCreateOutput) + ": " + path + "（通常のファイルではありません）";
}

std::string msg_unknown_code_page(std::string_view name) {
  return "文字コード「" + std::string(name) + "」には対応していません。";
}

const char kMsgNoRegexLibrary[] =
    "この Windows には正規表現の機能（icu.dll、Windows 10 バージョン 1903 以降）がありません。"
    "文字列そのものの置換は使えます。";

std::string msg_bad_pattern(std::string_view pattern, std::string_view reason, int offset) {
  std::string message = "正規表現「" + std::string(pattern) + "」を解釈できません（" + std::string(reason);
  // The offset comes zero-based and is shown one-based, so 4 reads "5 文字目". A negative offset
  // leaves the place out.
  if (offset >= 0) message += "、" + std::to_string(offset + 1) + " 文字目";
  return message + "）。";
}

std::string msg_bad_replacement(std::string_view replacement, std::string_view reason) {
  return "置換文字列「" + std::string(replacement) + "」を解釈できません（" + std::string(reason) + "）。";
}

std::string msg_pattern_failed(std::string_view reason) {
  return "正規表現で置換できませんでした（" + std::string(reason) + "）。";
}

}  // namespace dumol
