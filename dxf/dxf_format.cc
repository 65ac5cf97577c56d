#include "dxf/dxf_format.h"

#include <charconv>

namespace dumol {

int group_code(std::string_view line) {
  while (!line.empty() && line.front() == ' ') line.remove_prefix(1);
  while (!line.empty() && line.back() == ' ') line.remove_suffix(1);
  int code = -1;
  auto [end, error] = std::from_chars(line.data(), line.data() + line.size(), code);
  if (error != std::errc() || end != line.data() + line.size() || code < 0) return -1;
  return code;
}

EntitiesMarker::Step EntitiesMarker::next_step(std::string_view line) const {
  if (step_ == kCodeZero && line == "SECTION") return kSection;
  int code = group_code(line);
  if (step_ == kSection && code == kGroupName) return kSectionName;
  return code == kGroupEntityStart ? kCodeZero : kNothing;
}

Status refuse_binary(std::string_view first_line, const LineReader& reader) {
  if (first_line != "AutoCAD Binary DXF") return Status();
  return Status::error(reader.name() + " はバイナリ形式の DXF ファイルです。テキスト形式（ASCII）の DXF ファイルを指定してください。");
}

}  // namespace dumol
