#include "batch/batch_options.h"

#include <filesystem>
#include <map>

namespace dumol {

const char kBatchUsage[] =
    "使い方:\n"
    "  dumol-batch [オプション] INPUT OUTPUT\n"
    "  dumol-batch [オプション] --output-dir DIR INPUT...\n"
    "  dumol-batch --list-layers INPUT\n"
    "  dumol-batch [オプション] --preview PICTURE.svg INPUT\n"
    "  dumol-batch --help | --version\n"
    "\n"
    "DXF ファイルの TEXT 図形を移動し、高さを変えて、別のファイルに書き出します。\n"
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
    "  --output-dir DIR   各 INPUT を DIR に同じファイル名で書き出す\n"
    "  --backup           置き換える出力ファイルを 出力ファイル名.bak として残す\n"
    "  --list-layers      画層テーブルの画層名を 1 行に 1 つ表示する\n"
    "  --preview FILE     図面は書き出さず、変換で TEXT がどこへ動くかを SVG の絵にする\n"
    "\n"
    "終了コード: 0 成功、1 変換の失敗、2 入力の誤りや使い方の誤り\n";

Status parse_batch_options(const std::vector<std::string>& args, BatchOptions* options) {
  const std::map<std::string, std::string BatchOptions::*> with_value = {
      {"--layer", &BatchOptions::layer},       {"--move-x", &BatchOptions::move_x},
      {"--move-y", &BatchOptions::move_y},     {"--height", &BatchOptions::height},
      {"--encoding", &BatchOptions::encoding}, {"--output-dir", &BatchOptions::output_dir},
      {"--entity-types", &BatchOptions::entity_type_list},
      {"--preview", &BatchOptions::preview},
  };
  bool list_layers = false, only_files = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (only_files || arg.size() < 2 || arg.compare(0, 2, "--") != 0) {
      options->files.push_back(arg);
      continue;
    }
    std::string name = arg, value;
    bool has_value = false;
    if (std::size_t equals = arg.find('='); equals != std::string::npos) {
      name = arg.substr(0, equals);
      value = arg.substr(equals + 1);
      has_value = true;
    }
    if (name == "--") {
      only_files = true;
    } else if (auto field = with_value.find(name); field != with_value.end()) {
      if (!has_value) {
        if (i + 1 == args.size()) {
          return Status::error(name + " には値が必要です。");
        }
        value = args[++i];
      }
      options->*(field->second) = value;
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
  if (Status types = parse_entity_types(options->entity_type_list, &options->entity_types); !types.ok()) {
    return Status::error("--entity-types: " + types.message());
  }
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

EnteredRequest batch_request(const BatchOptions& options, const std::string& input, const std::string& output) {
  return EnteredRequest{input, output, options.layer, options.move_x, options.move_y, options.height,
                        options.fixed_size};
}

std::string file_name_of(const std::string& path) {
  return std::filesystem::u8path(path).filename().u8string();
}

std::string output_in_folder(const std::string& folder, const std::string& input) {
  std::string name = file_name_of(input);
  if (folder.empty() || folder.back() == '/') return folder + name;
  return folder + "/" + name;
}

}  // namespace dumol
