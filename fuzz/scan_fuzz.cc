// The layer scan on arbitrary input finds exactly the names a plain
// line-by-line reading of the layer entries finds, or fails naming the file
// where that reading runs out of lines. Every name it gives decodes to valid
// UTF-8, and a name chosen from the list matches its own layer again.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "dxf/header_code_page.h"
#include "dxf/layer_match.h"
#include "dxf/scan_layer.h"
#include "fuzz/fuzz_util.h"
#include "platform/code_page.h"

namespace dumol {
namespace {

constexpr char kName[] = "fuzz.dxf";

// The names of the layer entries, read the plain way; nothing when the
// lines run out inside an entry, the file is empty or it is a binary drawing.
std::optional<std::vector<std::string_view>> expected_names(const std::vector<std::string_view>& lines) {
  if (lines.empty() || lines[0] == "AutoCAD Binary DXF") return std::nullopt;
  std::vector<std::string_view> names;
  std::size_t i = 0;
  auto next = [&](std::string_view* line) {
    if (i == lines.size()) return false;
    *line = lines[i++];
    return true;
  };
  std::string_view line;
  do {
    if (!next(&line)) return std::nullopt;
    if (line != "  0") continue;
    if (!next(&line)) return std::nullopt;
    if (line != "LAYER") continue;
    do {
      if (!next(&line)) return std::nullopt;
    } while (line != "  2");
    if (!next(&line)) return std::nullopt;
    names.push_back(line);
  } while (i < lines.size());
  return names;
}

void check_names_decode(const std::vector<std::string>& names, const HeaderCodePage& header) {
  std::unique_ptr<CodePage> page;
  FUZZ_CHECK(open_drawing_code_page("", header, &page).ok());
  for (const std::string& raw : names) {
    std::string name = page->decode(raw);
    FUZZ_CHECK(fuzz::is_utf8(name));
    FUZZ_CHECK(fuzz::is_utf8(upper_case(name)));
    // A decoded name that still holds an escape would be decoded once more as
    // the user's choice.
    if (name.empty() || name.find("\\U+") != std::string::npos) continue;
    LayerMatch chosen(name, page.get());
    FUZZ_CHECK(chosen.matches(raw));
  }
}

}  // namespace
}  // namespace dumol

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace dumol;
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  auto expected = expected_names(fuzz::split_lines(bytes));

  LineReader in(std::make_unique<MemorySource>(std::string(bytes)), kName, 1 + size % 16);
  std::vector<std::string> names = {"kept"};
  HeaderCodePage header;
  Status status = scan_lines(in, &names, &header);
  FUZZ_CHECK(status.ok() == expected.has_value());
  if (!status.ok()) {
    FUZZ_CHECK(status.message().find(kName) != std::string::npos);
    FUZZ_CHECK(names == std::vector<std::string>{"kept"});
    return 0;
  }
  FUZZ_CHECK(names.size() == expected->size());
  for (std::size_t i = 0; i < names.size(); ++i) FUZZ_CHECK(names[i] == (*expected)[i]);
  check_names_decode(names, header);
  return 0;
}
