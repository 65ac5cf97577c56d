// The code page a drawing declares in its header, and the converter for its
// names.
#ifndef DUMOL_DXF_HEADER_CODE_PAGE_H_
#define DUMOL_DXF_HEADER_CODE_PAGE_H_

#include <memory>
#include <string>
#include <string_view>

#include "platform/code_page.h"
#include "platform/status.h"

namespace dumol {

// Watches the header as its lines go by and tells the code page the drawing
// declares: UTF-8 for $ACADVER AC1021 (2007) or later, which always write
// UTF-8; else the value of $DWGCODEPAGE; else "ANSI_932", Shift-JIS as
// Windows writes it, the code page of the offices this program is made for.
class HeaderCodePage {
 public:
  // Feed every line of the file, in order, up to the entities.
  void see(std::string_view line);
  std::string code_page() const;

 private:
  enum class Awaiting { kNothing, kVersionCode, kVersion, kPageCode, kPage };
  Awaiting awaiting_ = Awaiting::kNothing;
  std::string version_;
  std::string page_;
};

// Opens the code page for a drawing's names: `chosen` when it is not empty
// (the user's choice overrides the file; an unknown name fails), else the one
// `header` found, falling back to "ANSI_932" when it is unknown.
Status open_drawing_code_page(std::string_view chosen, const HeaderCodePage& header,
                              std::unique_ptr<CodePage>* page);

}  // namespace dumol

#endif  // DUMOL_DXF_HEADER_CODE_PAGE_H_
