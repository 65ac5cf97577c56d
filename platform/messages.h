// Every message the system layer gives the user (UTF-8, worded in
// Japanese): the failures of files and code pages. A message about a file
// names it and gives the system's reason.
#ifndef DUMOL_PLATFORM_MESSAGES_H_
#define DUMOL_PLATFORM_MESSAGES_H_

#include <string>
#include <string_view>

namespace dumol {

// The `what` of msg_file_error() for the input file.
extern const char kMsgCannotOpenInput[];  // "入力ファイルを開けません"
extern const char kMsgCannotReadInput[];  // "入力ファイルを読み込めません"

// The reason of msg_file_error() for an input name that is a folder, where
// the system has no words of its own for it (Windows says only that access
// is denied).
extern const char kMsgIsAFolder[];  // "フォルダーです"

// The `what` of msg_file_error() for the output file.
extern const char kMsgCannotCreateOutput[];  // "出力ファイルを作成できません"
extern const char kMsgCannotWriteOutput[];   // "出力ファイルに書き込めません"
// The `what` of msg_file_error() for the backup of a replaced output.
extern const char kMsgCannotKeepBackup[];    // "置き換える出力ファイルを控えにできません"

// An operating-system failure on a file: "<what>: <path>（<reason>）", the
// reason being strerror(error_number).
std::string msg_file_error(std::string_view what, const std::string& path, int error_number);
// The same with the reason as text: on Windows, the system's own sentence
// for its error code, in the user's language.
std::string msg_file_error(std::string_view what, const std::string& path, std::string_view reason);

// "出力ファイルを作成できません: <path>（通常のファイルではありません）": the
// output's name is a folder, a pipe, a device or anything else but a file.
std::string msg_output_not_a_file(const std::string& path);

// "文字コード「<name>」には対応していません。"
std::string msg_unknown_code_page(std::string_view name);

// The failures of regular expressions (see text_pattern.h). `reason` is
// the library's own name for its error ("U_REGEX_MISMATCHED_PAREN").
// "正規表現「<pattern>」を解釈できません（<reason>、<offset + 1> 文字目）。"
// (without the place when the library gives none)
std::string msg_bad_pattern(std::string_view pattern, std::string_view reason, int offset);
// "置換文字列「<replacement>」を解釈できません（<reason>）。"
std::string msg_bad_replacement(std::string_view replacement, std::string_view reason);
// "正規表現で置換できませんでした（<reason>）。"
std::string msg_pattern_failed(std::string_view reason);
// The system has no regular expressions (Windows before 10 1903, without icu.dll).
extern const char kMsgNoRegexLibrary[];

}  // namespace dumol

#endif  // DUMOL_PLATFORM_MESSAGES_H_
