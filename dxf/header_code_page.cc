#include "dxf/header_code_page.h"

#include "platform/ascii.h"

namespace dumol {

void HeaderCodePage::see(std::string_view line) {
  // A header variable is three lines: "9", its name, then a group code line
  // and the value.
  switch (awaiting_) {
    case Awaiting::kVersionCode: awaiting_ = Awaiting::kVersion; return;
    case Awaiting::kPageCode: awaiting_ = Awaiting::kPage; return;
    case Awaiting::kVersion: version_ = ascii_capitals(trim_blanks(line)); awaiting_ = Awaiting::kNothing; return;
    case Awaiting::kPage: page_ = std::string(trim_blanks(line)); awaiting_ = Awaiting::kNothing; return;
    case Awaiting::kNothing: break;
  }
  if (line.empty() || line.front() != '$') return;
  const std::string_view name = trim_blanks(line);
  if (name == "$ACADVER") awaiting_ = Awaiting::kVersionCode;
  if (name == "$DWGCODEPAGE") awaiting_ = Awaiting::kPageCode;
}

std::string HeaderCodePage::code_page() const {
  // Version names are "AC1009", "AC1015", ... "AC1032": same length, so
  // they compare as texts.
  if (version_.size() == 6 && version_.compare(0, 2, "AC") == 0 && version_ >= "AC1021") return "UTF-8";
  if (!page_.empty()) return page_;
  return "ANSI_932";
}

Status open_drawing_code_page(std::string_view chosen, const HeaderCodePage& header,
                              std::unique_ptr<CodePage>* page) {
  if (!chosen.empty()) return CodePage::open(chosen, page);
  if (CodePage::open(header.code_page(), page).ok()) return Status();
  return CodePage::open("ANSI_932", page);
}

}  // namespace dumol
