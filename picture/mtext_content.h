// MTEXT content as CAD programs show it: the characters it shows, its
// lines, and the height most of them are drawn at.
#ifndef DUMOL_PICTURE_MTEXT_CONTENT_H_
#define DUMOL_PICTURE_MTEXT_CONTENT_H_

#include <string>
#include <string_view>

#include "platform/code_page.h"

namespace dumol {

// An MTEXT's content, its bytes in the drawing's code page `page` (none:
// each byte a character, shown as it is), as CAD programs show it: its
// codes read by character as mtext_codes() finds them, the text between
// them decoded by CodePage::decode(). Paragraphs ("\P", "^J") and column breaks ("\N") start a new line,
// the special characters of plain_text() are shown, formatting codes
// ("\f…;", "\C…;", "\H…;", "\W…;", "\Q…;", "\T…;", "\A…;", "\p…;", "\L",
// "\l", "\O", "\o", "\K", "\k") and braces are read and not shown, "\~" is a
// space that does not break, "\\", "\{", "\}" are the characters, and a
// stack "\Sa^b;" (or "a/b", "a#b") reads "a/b".
struct MtextContent {
  std::string text;  // UTF-8, lines separated by '\n'
  // The height most characters have, over the entity's height (1 when it
  // has no inline height).
  double scale = 1;
};
// Lines longer than `reference_width` (0: none) are wrapped, as CAD
// programs wrap them: after a space or beside a wide character, each
// character as wide as its own inline height makes it; `height` is the
// entity's, against which absolute inline heights count.
MtextContent mtext_content(std::string_view content, CodePage* page, double height, double reference_width = 0);

}  // namespace dumol

#endif  // DUMOL_PICTURE_MTEXT_CONTENT_H_
