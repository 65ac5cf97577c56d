/*
 * Turns dumol-batch's arguments into a BatchOptions. parse_batch_options walks the arguments once,
 * storing each option's text in the field that a member-pointer table names. It then reads the
 * entity types, the text choice and the replacements from those texts, and finally picks the mode
 * from the options seen and checks the count of files for that mode. batch_request copies the
 * entries unread into an EnteredRequest for one input and output pair. file_name_of and
 * output_in_folder build each output path for --output-dir.
 */
#include "batch/batch_options.h"

#include <filesystem>
#include <map>
#include <memory>

#include "dxf/content_edit.h"

namespace dumol {

const char kBatchInterrupted[] = "dumol-batch: 中断しました";

// The exit codes listed at its end are the values run() in batch_main returns: kOk, kFailed and
// kRefused.
const char kBatchUsage[] =
    "使い方:\n"
    "  dumol-batch [オプション] INPUT OUTPUT\n"
    "  dumol-batch [オプション] --output-dir DIR INPUT...\n"
    "  dumol-batch --list-layers INPUT\n"
    "  dumol-batch [オプション] --preview PICTURE.svg INPUT\n"
    "  dumol-batch --help | --version\n"
    "\n"
    "DXF ファイルの TEXT 図形を移動し、高さを変えて、別のファイルに書き出します。\n"
    "ほかの行はそのまま写します。ただし TEXT 図形の 10、20、40 の値は数値として\n"
    "書き直し、行末はすべて CR LF にします。\n"
    "\n"
    "オプション:\n"
    "  --layer NAME       変換する画層（省略するとすべての画層）\n"
    "  --move-x N         X 方向の移動距離（既定 0）\n"
    "  --move-y N         Y 方向の移動距離（既定 0）\n"
    "  --height N         高さの値（既定 1）。--fixed-size がなければ倍率\n"
    "  --fixed-size       高さを N にする（指定サイズ）\n"
    "  --encoding NAME    画層名の文字コード（既定はファイルのヘッダーによる）\n"
    "  --entity-types T   変換する図形の種類: TEXT、MTEXT、ATTRIB をコンマで区切って\n"
    "                     並べる（既定 TEXT）\n"
    "  --area X1,Y1,X2,Y2 挿入点がこの矩形の中（辺の上を含む）にある文字図形だけを\n"
    "                     変換する（数値は 1.5 のように書く。角はどの順でもよい）\n"
    "  --layout NAME      --area をモデル空間ではなくレイアウト NAME の矩形にする\n"
    "  --handles H,...    ハンドル（16 進数）か #番号（ENTITIES の中の文字図形の\n"
    "                     順番、1 から）で指定した文字図形だけを変換する。\n"
    "                     --area と両方あれば、どちらかに当たるものを変換する\n"
    "  --output-dir DIR   各 INPUT を DIR に同じファイル名で書き出す\n"
    "  --backup           置き換える出力ファイルを 出力ファイル名.bak として残す\n"
    "  --list-layers      画層テーブルの画層名を 1 行に 1 つ表示する\n"
    "  --replace OLD NEW  選んだ文字図形の文字列の OLD をすべて NEW に置き換える。\n"
  "                     何度でも指定でき、指定した順に置き換える。MTEXT の書式コード\n"
  "                     （\\P、\\H2; など）は置き換えない\n"
  "  --replace-regex PATTERN REPLACEMENT\n"
  "                     --replace と同じく、正規表現（ICU）PATTERN に合う部分を\n"
  "                     REPLACEMENT に置き換える。$1 などでグループを使える\n"
  "  --preview FILE     図面は書き出さず、変換で文字図形がどこへ動くかを SVG の絵にする\n"
    "\n"
    "終了コード: 0 成功、1 変換の失敗、2 入力の誤りや使い方の誤り\n";

namespace {

// The choice that --area, --layout and --handles make, when given.
Status read_choice(const BatchOptions& options, bool area_given, bool layout_given, bool handles_given,
                   TextChoice* choice) {
  // The empty-layout check comes first, so "--area 0,0,1,1 --layout=" reports the empty name. A
  // layout only qualifies the area's rectangle, so it is refused without --area.
  if (layout_given && options.layout.empty()) return Status::error("--layout にはレイアウト名を指定してください。");
  if (layout_given && !area_given) return Status::error("--layout は --area と一緒に指定してください。");
  if (area_given) {
    TextArea area;
    // The layout name goes to parse_area with the corners, so the rectangle belongs to that
    // layout; a reader's message is prefixed with the option's name.
    if (Status read = parse_area(options.area, options.layout, &area); !read.ok()) {
      return Status::error("--area: " + read.message());
    }
    choice->set_area(area);
  }
  // Handles may be given with or without --area; when both are given, `choice` holds both.
  if (handles_given) {
    if (Status read = parse_picks(options.handles, choice); !read.ok()) return Status::error("--handles: " + read.message());
  }
  return Status();
}

}  // namespace

Status parse_batch_options(const std::vector<std::string>& args, BatchOptions* options) {
  // Each option that takes one value maps to the string field it fills, so such an option needs
  // only a field and an entry here. Given twice, the later value wins.
  const std::map<std::string, std::string BatchOptions::*> with_value = {
      {"--layer", &BatchOptions::layer},       {"--move-x", &BatchOptions::move_x},
      {"--move-y", &BatchOptions::move_y},     {"--height", &BatchOptions::height},
      {"--encoding", &BatchOptions::encoding}, {"--output-dir", &BatchOptions::output_dir},
      {"--entity-types", &BatchOptions::entity_type_list},
      {"--preview", &BatchOptions::preview},   {"--area", &BatchOptions::area},
      {"--layout", &BatchOptions::layout},     {"--handles", &BatchOptions::handles},
  };
  // These record that an option was seen, not that its value is non-empty, so "--area=" still
  // reaches parse_area and is refused there.
  bool area_given = false, handles_given = false, layout_given = false;
  bool list_layers = false, only_files = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // An argument not starting with "--" is a file, "-x" included. After a bare "--", every
    // argument is a file, even "--b.dxf". The bare "--" itself passes this test and sets
    // only_files below.
    if (only_files || arg.size() < 2 || arg.compare(0, 2, "--") != 0) {
      options->files.push_back(arg);
      continue;
    }
    std::string name = arg, value;
    bool has_value = false;
    // The value is split at the first '=': "--move-x=-5" gives name "--move-x" and value "-5".
    // "--entity-types=" gives an empty value with has_value set.
    if (std::size_t equals = arg.find('='); equals != std::string::npos) {
      name = arg.substr(0, equals);
      value = arg.substr(equals + 1);
      has_value = true;
    }
    if (name == "--") {
      only_files = true;
    } else if (name == "--replace" || name == "--replace-regex") {
      // --replace takes the next two arguments verbatim, so the "=" form cannot carry both. i + 2
      // >= size means fewer than two arguments follow.
      if (has_value) return Status::error(name + " には 2 つの値を空白で区切って指定してください。");
      if (i + 2 >= args.size()) return Status::error(name + " には値が 2 つ必要です。");
      options->replacements.push_back(TextReplacement{args[i + 1], args[i + 2], name == "--replace-regex"});
      i += 2;
    } else if (auto field = with_value.find(name); field != with_value.end()) {
      // The spaced form takes the next argument whatever it is, so in "--layer --fixed-size" the
      // layer is named "--fixed-size".
      if (!has_value) {
        if (i + 1 == args.size()) {
          return Status::error(name + " には値が必要です。");
        }
        value = args[++i];
      }
      options->*(field->second) = value;
      area_given = area_given || name == "--area";
      handles_given = handles_given || name == "--handles";
      layout_given = layout_given || name == "--layout";
    } else if (has_value) {
      return Status::error(name + " は値をとりません。");
    } else if (name == "--fixed-size") {
      options->fixed_size = true;
    } else if (name == "--backup") {
      options->backup = true;
    } else if (name == "--list-layers") {
      list_layers = true;
    } else if (name == "--help") {
      options->mode = BatchOptions::Mode::kHelp;
      return Status();
    } else if (name == "--version") {
      options->mode = BatchOptions::Mode::kVersion;
      return Status();
    } else {
      return Status::error("不明なオプションです: " + arg);
    }
  }
  // This runs after the loop, so the default "TEXT" is read when --entity-types is absent.
  if (Status types = parse_entity_types(options->entity_type_list, &options->entity_types); !types.ok()) {
    return Status::error("--entity-types: " + types.message());
  }
  if (Status choice = read_choice(*options, area_given, layout_given, handles_given, &options->choice); !choice.ok()) {
    return choice;
  }
  std::unique_ptr<ContentEdit> content;
  // The replacements are compiled here only so that a bad pattern is refused as bad usage before
  // any file is read. The compiled result is then dropped.
  if (Status compiled = ContentEdit::compile(options->replacements, &content); !compiled.ok()) {
    return Status::error("--replace-regex: " + compiled.message());
  }
  // The mode is chosen in this order: --list-layers, then --preview, then --output-dir, then a
  // plain conversion. So "--list-layers --preview p.svg a" lists layers.
  if (list_layers) {
    options->mode = BatchOptions::Mode::kListLayers;
    if (options->files.size() != 1) return Status::error("--list-layers には入力ファイルを 1 つ指定してください。");
  } else if (!options->preview.empty()) {
    options->mode = BatchOptions::Mode::kPreview;
    if (options->files.size() != 1) return Status::error("--preview には入力ファイルを 1 つ指定してください。");
  } else if (!options->output_dir.empty()) {
    options->mode = BatchOptions::Mode::kConvertToFolder;
    if (options->files.empty()) return Status::error("--output-dir には入力ファイルを 1 つ以上指定してください。");
  } else {
    options->mode = BatchOptions::Mode::kConvert;
    if (options->files.size() != 2) return Status::error("入力ファイルと出力ファイルを指定してください。");
  }
  return Status();
}

// The entries stay text; check_request reads and checks the numbers later.
EnteredRequest batch_request(const BatchOptions& options, const std::string& input, const std::string& output) {
  return EnteredRequest{input, output, options.layer, options.move_x, options.move_y, options.height,
                        options.fixed_size};
}

std::string file_name_of(const std::string& path) {
  // u8path makes the UTF-8 bytes name the path on every system; filename() splits at the
  // platform's own separators.
  return std::filesystem::u8path(path).filename().u8string();
}

std::string output_in_folder(const std::string& folder, const std::string& input) {
  std::string name = file_name_of(input);
  // An empty folder yields the bare name. A trailing '/' is not doubled: "out/" and "a.dxf" give
  // "out/a.dxf".
  if (folder.empty() || folder.back() == '/') return folder + name;
  return folder + "/" + name;
}

}  // namespace dumol
