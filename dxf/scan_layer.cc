#include "dxf/scan_layer.h"

#include <memory>

#include "dxf/code_page.h"
#include "dxf/dxf_format.h"

namespace dumol {
namespace {

constexpr char kCutOff[] = "画層の定義が終わらないうちにファイルが終わっています。";

}  // namespace

Status scan_Lines(LineReader& in, std::vector<std::string>* names, HeaderCodePage* header) {
  std::vector<std::string> found;
  std::string_view line;
  // Reads the next line, watching the header on the way.
  auto next = [&](std::string_view* out) {
    if (in.at_end()) return end_Of_Input(in, in.line_number() == 0 ? "ファイルが空です。" : kCutOff);
    Status status = in.read_line(out);
    if (status.ok() && in.line_number() == 1) status = refuse_Binary(*out, in);
    if (status.ok()) header->see(*out);
    return status;
  };
  do {
    Status status = next(&line);
    if (!status.ok()) return status;
    if (line != "  0") continue;
    if (!(status = next(&line)).ok()) return status;
    if (line != "LAYER") continue;
    do {
      if (!(status = next(&line)).ok()) return status;
    } while (line != "  2");
    if (!(status = next(&line)).ok()) return status;
    found.emplace_back(line);
  } while (!in.at_end());
  *names = std::move(found);
  return Status();
}

Status scan_Layer(const std::string& path, std::vector<std::string>* names, const std::string& encoding) {
  std::unique_ptr<LineReader> in;
  Status status = LineReader::open(path, &in);
  if (!status.ok()) return status;
  std::vector<std::string> raw;
  HeaderCodePage header;
  status = scan_Lines(*in, &raw, &header);
  if (!status.ok()) return status;
  std::unique_ptr<CodePage> page;
  status = open_Drawing_Code_Page(encoding, header, &page);
  if (!status.ok()) return status;
  for (std::string& name : raw) name = page->decode(name);
  *names = std::move(raw);
  return Status();
}

}  // namespace dumol
