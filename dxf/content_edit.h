// Rewriting what text entities say: the request's replacements made on
// the decoded characters of a TEXT's or attribute's group 1, or on the
// visible text of an MTEXT's content (its groups 3 and 1 read together).
//
// What is matched is the text as shown, a run at a time: an MTEXT's
// formatting codes ("\H2;", "\P", "{", "}", "\S1/2;", the escaped "\\",
// "\{", "\}" among them, as mtext_codes() finds them), any other backslash
// and the character it takes, and bytes the code page cannot read end a
// run and stay as they are. A match never spans them, and they are never
// changed. A chunk boundary ends no run: a word may span two groups 3. A
// "\U+XXXX" form of a character beyond ASCII is that character in its run.
//
// A changed run is written back in the drawing's code page; its
// characters that were not replaced come out as the bytes they were read
// from, and a character that stood in the run as a "\U+XXXX" form comes
// out as that form wherever it stands in the changed run. In an MTEXT, a backslash or brace that a replacement brings in is
// escaped ("\\", "\{", "\}") and a line feed becomes "\P", so that the
// text shows as written. A changed MTEXT content is cut again into pieces
// of at most kPieceBytes bytes, never inside a double-byte character.
#ifndef DUMOL_DXF_CONTENT_EDIT_H_
#define DUMOL_DXF_CONTENT_EDIT_H_

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "dxf/request.h"
#include "platform/code_page.h"
#include "platform/status.h"
#include "platform/text_pattern.h"

namespace dumol {

class ContentEdit {
 public:
  static constexpr std::size_t kPieceBytes = 250;

  // The edit of `replacements`, or null in `*edit` when they replace
  // nothing (each `find` is empty). Fails with the library's reason when a
  // pattern does not compile (see TextPattern::compile()).
  static Status compile(const std::vector<TextReplacement>& replacements, std::unique_ptr<ContentEdit>* edit);
  ~ContentEdit();

  // A TEXT's or attribute's group 1, `value` in the bytes of `page`: fills
  // `*edited` with its new value and `*occurrences` with the number of
  // matches replaced, 0 when nothing matched (and `*edited` is then
  // cleared).
  Status edit_string(std::string_view value, CodePage* page, std::string* edited, std::size_t* occurrences);
  // An MTEXT's content, its `pieces` the values of its groups 3 and 1 in
  // file order: fills `*edited` with the new pieces, or clears it when
  // nothing matched, and `*occurrences` likewise.
  //
  // Both fail, with nothing filled, when a replaced run holds a character
  // that `page` cannot write: the message names the run as replaced and
  // the character.
  Status edit_mtext(const std::vector<std::string_view>& pieces, CodePage* page, std::vector<std::string>* edited,
                    std::size_t* occurrences);

 private:
  struct Step {
    TextReplacement replacement;
    std::unique_ptr<TextPattern> pattern;  // null: literal
  };
  explicit ContentEdit(std::vector<Step> steps);
  bool may_match(std::string_view content, CodePage* page) const;
  Status replace(std::string* text, std::size_t* occurrences);
  Status edit(std::string_view content, bool mtext, CodePage* page, std::string* edited, std::size_t* occurrences);

  std::vector<Step> steps_;
};

// `content` cut into pieces of at most `limit` bytes, each ending on a
// character of `page`; a single character longer than `limit` (never, in
// a drawing's code page) is a piece of its own.
std::vector<std::string> content_pieces(std::string_view content, CodePage* page, std::size_t limit);

}  // namespace dumol

#endif  // DUMOL_DXF_CONTENT_EDIT_H_
