// The preview as a standalone SVG picture: the model space on a dark
// background in the drawing's colours, the text entities a request changes
// drawn faintly where they are and highlighted where they go (over a veil
// on the rest, as picture_style.h says; the lines from where they are to
// where they go in a <g class="leads">), and a caption with the counts
// (msg_would_change() of messages.h), where the changed texts are
// (msg_changes_seen()) and the notes of the reading. Below the model space,
// each layout that holds changed text has a picture of its own, so that
// every changed text the caption counts is in one of them.
//
// For scripts and tests, the picture carries the numbers it was drawn from:
// the root element has data-extents and data-geometry-extents of the model
// space ("min_x min_y max_x max_y" in drawing units, see DisplayList); each
// picture is an <svg class="picture"> with data-layout (kModelLayout or the
// layout's name); each text entity a request may change is a
// <g class="text-entity"> with data-type (TEXT, MTEXT or ATTRIB),
// data-insert (its insertion point as read), when the request changes it
// data-moved (the insertion point the conversion writes), data-angle (its
// direction in degrees from 0 up to 360, TextFields::rotation), data-height
// (as read) and data-layout. An area of the model space that the request
// chooses its text in is framed there by a <rect class="area"> with
// data-area ("x1 y1 x2 y2").
#ifndef DUMOL_PICTURE_SVG_WRITER_H_
#define DUMOL_PICTURE_SVG_WRITER_H_

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "picture/drawing_geometry.h"
#include "picture/text_plan.h"
#include "platform/status.h"

namespace dumol {

// The size an SVG picture aims to stay within, roughly: beyond it, every
// second (fourth, ...) primitive of each kind is written and the caption
// says the picture is thinned out.
constexpr std::size_t kSvgBudget = std::size_t{64} << 20;

// Writes the SVG document (UTF-8) of `geometry` under `plan`, titled
// `title`, to `write` in pieces of some 64 KB; stops at the first piece
// `write` fails and returns its status.
Status write_svg_picture(const DrawingGeometry& geometry, const TextPlan& plan, const std::string& title,
                         const std::function<Status(std::string_view)>& write, std::size_t budget = kSvgBudget);

// The same document as one string.
std::string svg_picture(const DrawingGeometry& geometry, const TextPlan& plan, const std::string& title,
                        std::size_t budget = kSvgBudget);

}  // namespace dumol

#endif  // DUMOL_PICTURE_SVG_WRITER_H_
