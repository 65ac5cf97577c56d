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
// Every colour drawn stands out from the background at least this much, by
// the contrast ratio of their luminances (3:1, as asked of lines and shapes
// on a screen): a darker one is lifted towards white, keeping its hue, as
// CAD programs lift dark colours (see drawn_rgb()).
constexpr double kLeastContrast = 3;
// The text a request changes stays where it is, at this opacity, under the
// veil below: faint, yet to be seen.
constexpr double kFaintOpacity = 0.6;
// The text a request changes is shown where it goes so that no colour of
// the drawing can hide it:
//  - the rest of the drawing is dimmed, under a veil of the background's
//    colour of this opacity, so that the changed text is the only thing
//    drawn at full strength;
//  - the text is drawn in the highlight colour, a rose that is none of the
//    drawing's indexed colours (the nearest, by red, green and blue, is
//    some 60 steps away; the yellow of colour 2 and the other common
//    colours far more), on a plate of the background's colour of this
//    opacity, in a frame of the highlight colour with this margin (in
//    text heights) around the text;
//  - the glyphs have a halo of the background's colour this wide (in text
//    heights) around them, and text too small to read is a stroke of the
//    highlight colour with such a halo.
// The lines from the texts' places to where they go are of the highlight
// colour at this opacity.
constexpr double kVeilOpacity = 0.6;
constexpr std::uint32_t kHighlightRgb = 0xFF3EC8;
constexpr double kPlateOpacity = 0.75;
constexpr double kHighlightMargin = 0.3;
constexpr double kHaloWidth = 0.25;
constexpr double kLeadOpacity = 0.55;
// The frame of the area a request chooses its text in.
constexpr std::uint32_t kAreaRgb = 0x3CC8FF;

}  // namespace dumol

#endif  // DUMOL_PICTURE_PICTURE_STYLE_H_
