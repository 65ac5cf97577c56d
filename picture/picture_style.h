// How the preview draws a drawing, shared by the window and the SVG picture
// so that both show the same thing: the size of text against the height a
// drawing gives it, the spacing of its lines, and the colours of the
// picture's own (0xRRGGBB).
#ifndef DUMOL_PICTURE_PICTURE_STYLE_H_
#define DUMOL_PICTURE_PICTURE_STYLE_H_

#include <cstdint>

namespace dumol {

// A drawing's text height measures its capital letters; the em of a font,
// what a font size sets, is about 1.4 times that. A full-width character
// (CJK, kana) is about one em high.
constexpr double kFontPerHeight = 1.4;

// Lines of an MTEXT, and the columns of one drawn top to bottom, are 5/3 of
// the text height apart, as CAD programs space them.
constexpr double kLineSpacing = 5.0 / 3.0;

// The dark background of a CAD program, on which the drawing's colours
// (white for colour 7) are drawn.
constexpr std::uint32_t kBackgroundRgb = 0x1E1E1E;
// Where a request puts the text it changes.
constexpr std::uint32_t kHighlightRgb = 0xFFD400;

}  // namespace dumol

#endif  // DUMOL_PICTURE_PICTURE_STYLE_H_
