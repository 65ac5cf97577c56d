#include "picture/svg_writer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "dxf/layer_match.h"
#include "dxf/text_choice.h"
#include "picture/messages.h"
#include "picture/picture_style.h"
#include "picture/picture_view.h"
#include "picture/text_place.h"

namespace dumol {
namespace {

constexpr double kPictureWidth = 1200;  // pixels, the height follows the drawing's shape
constexpr double kLineHeight = 24;  // pixels, of the caption's lines and the pictures' labels
constexpr double kCaptionGap = 4;

std::string number(double value) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.10g", value);
  return buffer;
}

// Full precision, for the numbers a script compares.
std::string exact(double value) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.17g", value);
  return buffer;
}

// "#rrggbb", in small letters.
std::string colour(std::uint32_t rgb) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string text = "#000000";
  for (std::size_t i = 6; i > 0; --i, rgb >>= 4) text[i] = kDigits[rgb & 0xF];
  return text;
}

// `text` as XML character data or attribute value; control characters,
// which XML cannot hold, are left out.
std::string escaped(const std::string& text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default:
        if (static_cast<unsigned char>(c) >= 0x20 || c == '\n') out.push_back(c);
    }
  }
  return out;
}

std::string box_attribute(const Box& box) {
  if (box.empty()) return "";
  return exact(box.min_x) + " " + exact(box.min_y) + " " + exact(box.max_x) + " " + exact(box.max_y);
}

// " A" commands along `arc` from its start, where the path stands, to `to`:
// one for each half turn, so that no command has to choose between the
// long and the short way round. An arc of a flat ellipse, which an SVG
// reader would draw as a straight line, goes as lines through its points.
void arc_commands(std::string* out, const EllipseArc& arc, Vec2 to) {
  double rx = 0, ry = 0, rotation = 0;
  principal_axes(arc.u, arc.v, &rx, &ry, &rotation);
  const double sweep = arc.end - arc.start;
  if (!std::isfinite(rx) || !std::isfinite(rotation) || !(ry > 1e-9 * rx)) {
    std::vector<Vec2> points;
    add_arc_points(arc, arc_steps(arc, 1e-3 * rx, 64), &points);
    points.back() = to;
    for (Vec2 p : points) {
      if (finite(p)) *out += " L" + number(p.x) + " " + number(p.y);
    }
    return;
  }
  const std::size_t pieces = sweep > kPi ? 2 : 1;
  // Turning from u towards v is turning the positive way when u, v are.
  const char* flags = arc.u.x * arc.v.y - arc.u.y * arc.v.x > 0 ? " 0 1 " : " 0 0 ";
  const std::string radii = " A" + number(rx) + " " + number(ry) + " " + number(rotation * 180 / kPi) + flags;
  for (std::size_t i = 1; i <= pieces; ++i) {
    const Vec2 p = i == pieces ? to : arc.at(arc.start + sweep * static_cast<double>(i) / static_cast<double>(pieces));
    *out += radii + number(p.x) + " " + number(p.y);
  }
}

// A <path> through points [first, first + count) of `points`, bending
// along `bends` (see DrawPath); points that are not finite are left out,
// and so are the arcs from and to them.
// The attributes of a stroke dashed by `pattern` (drawing units) in a
// picture of `pixels` pixels to the drawing unit, empty for a solid one.
// A dashed stroke is measured in drawing units, as every SVG reader
// measures dashes alike there: 1 pixel wide, its dots as long as wide.
std::string dash_attributes(const LinePattern& pattern, double pixels) {
  constexpr double kFinestDashes = 4;  // pixels of one repeat, else solid
  double offset = 0;
  const std::vector<double> dashes = dash_lengths(pattern, 1, 0, kFinestDashes / pixels, &offset);
  if (dashes.empty()) return "";
  std::string text = " style=\"vector-effect: none; stroke-width: " + number(1 / pixels) + "\" stroke-dasharray=\"";
  for (std::size_t i = 0; i < dashes.size(); ++i) text += (i == 0 ? "" : " ") + number(dashes[i]);
  text += "\"";
  if (offset > 0) text += " stroke-dashoffset=\"" + number(offset) + "\"";
  return text;
}

void path_element(std::string* out, const std::vector<Vec2>& points, std::size_t first, std::size_t count,
                  const PathBend* bends, std::size_t bend_count, bool closed, bool filled, std::uint32_t rgb,
                  const std::string& dashes) {
  *out += "<path d=\"";
  bool started = false, arrived = false;  // arrived: an arc ended on this point
  const PathBend* const bends_end = bends + bend_count;
  for (std::size_t i = 0; i < count; ++i) {
    const Vec2& p = points[first + i];
    const bool bends_here = bends != bends_end && bends->after == i;
    const PathBend* bend = bends_here ? bends++ : nullptr;
    if (!finite(p)) continue;
    if (!arrived) *out += (started ? " L" : "M") + number(p.x) + " " + number(p.y);
    started = true;
    const bool closing = i + 1 == count;
    const Vec2 next = points[first + (closing ? 0 : i + 1)];
    arrived = bend != nullptr && (!closing || closed) && finite(next);
    if (arrived) arc_commands(out, bend->arc, next);
  }
  if (!started) *out += "M0 0";
  // A single point is drawn as a dot: a line of no length with round caps.
  if (count == 1) *out += " l0 0";
  if (closed) *out += " Z";
  *out += "\" stroke=\"" + colour(rgb) + "\" fill=\"" + (filled ? colour(rgb) : "none") + "\"" +
          (filled ? "" : dashes) + "/>\n";
}

const char* anchor(HAlign align) {
  return align == HAlign::kCentre ? "middle" : align == HAlign::kRight ? "end" : "start";
}

const char* baseline(VAlign align) {
  switch (align) {
    case VAlign::kBottom: return "text-after-edge";
    case VAlign::kMiddle: return "central";
    case VAlign::kTop: return "text-before-edge";
    default: return "alphabetic";
  }
}

// The characters of a vertical text at `place`, each centred in its cell
// (the frame's Y points down). A run of wide characters down a column is
// one <text> written top to bottom, whose glyphs stand a font size apart
// as the cells do; any other character, which a viewer would turn on its
// side there, is a <text> of its own.
void stacked_elements(std::string* out, const TextPlace& place, const std::string& text) {
  const std::vector<StackedCharacter> cells = stacked_characters(place, text);
  for (std::size_t i = 0; i < cells.size();) {
    const StackedCharacter& first = cells[i];
    const double x = first.centre.x * place.height, y = -first.centre.y * place.height;
    std::string run = first.text;
    std::size_t next = i + 1;
    if (wide_character(first.text, 0)) {
      for (; next < cells.size() && cells[next].centre.x == first.centre.x && wide_character(cells[next].text, 0);
           ++next) {
        run += cells[next].text;
      }
    }
    if (next - i > 1) {
      *out += "<text x=\"" + number(x) + "\" y=\"" + number(y - kStackedPitch * place.height / 2) +
              "\" writing-mode=\"tb\" text-anchor=\"start\">" + escaped(run) + "</text>";
    } else {
      *out += "<text x=\"" + number(x) + "\" y=\"" + number(y) + "\">" + escaped(run) + "</text>";
    }
    i = next;
  }
}

// A <text> of `text` at `place`. The picture's Y axis points up, so the
// glyphs are turned upright again (unless the text is mirrored).
void text_element(std::string* out, const TextPlace& place, const std::string& text, const std::string& fill,
                  const char* extra) {
  if (!drawable(place)) return;
  const std::string transform = "translate(" + number(place.at.x) + " " + number(place.at.y) + ") rotate(" +
                                number(place.rotation * 180 / kPi) + ") scale(" +
                                number(place.fit_width > 0 ? 1 : place.width_factor) +
                                (place.mirrored ? " 1" : " -1") + ")";
  const std::string look = "font-size=\"" + number(place.height * kFontPerHeight) + "\" fill=\"" + fill + "\"";
  if (place.vertical) {
    *out += "<g transform=\"" + transform + "\" " + look + " text-anchor=\"middle\" dominant-baseline=\"central\"" +
            extra + ">";
    stacked_elements(out, place, text);
    *out += "</g>\n";
    return;
  }
  *out += "<text transform=\"" + transform + "\" " + look + " text-anchor=\"" +
          (place.fit_width > 0 ? "start" : anchor(place.halign)) + "\" dominant-baseline=\"" + baseline(place.valign) +
          "\"" + extra;
  if (place.fit_width > 0) *out += " textLength=\"" + number(place.fit_width) + "\" lengthAdjust=\"spacingAndGlyphs\"";
  *out += ">";
  std::size_t start = 0, line = 0;
  do {
    std::size_t end = std::min(text.find('\n', start), text.size());
    std::string dy = line == 0 ? "0" : number(place.height * kLineSpacing);
    *out += "<tspan x=\"0\" dy=\"" + dy + "\">" + escaped(text.substr(start, end - start)) + "</tspan>";
    start = end + 1;
    ++line;
  } while (start <= text.size());
  *out += "</text>\n";
}

void arc_element(std::string* out, const DrawArc& arc, const std::string& dashes) {
  const std::vector<Vec2> ends = {arc.at(arc.start), arc.at(arc.end)};
  const PathBend bend{0, arc};
  path_element(out, ends, 0, 2, &bend, 1, false, false, arc.rgb, dashes);
}

// Whether the text entity of `text` is changed and has a place to be
// highlighted at: a place the conversion could not write (a number beyond
// a double) is left out.
bool highlighted(const DrawText& text, const TextPlan& plan) {
  const std::size_t i = static_cast<std::size_t>(text.entity);
  const Vec2 insert = plan.fields[i].insert;
  return plan.changed[i] && std::isfinite(insert.x) && std::isfinite(insert.y) && drawable(plan.moved[i]) &&
         drawable(text.place);
}

// An angle in degrees as CAD programs report it: from 0 up to 360.
double reported_angle(double degrees) {
  if (!std::isfinite(degrees)) return 0;
  const double angle = std::fmod(degrees, 360.0);
  return angle < 0 ? angle + 360 : angle;
}

// One text entity the request may change, where it is (faint when it is
// changed), with the numbers for scripts; it stands in the layout `layout`.
void text_entity(std::string* out, const DrawText& text, const TextEntity& entity, const TextPlan& plan,
                 const std::string& layout) {
  const std::size_t i = static_cast<std::size_t>(text.entity);
  const Vec2 insert = plan.fields[i].insert;
  const Vec2 before = entity.fields.insert;
  *out += "<g class=\"text-entity\" data-type=\"" + std::string(entity_type_name(entity.type)) + "\"";
  if (std::isfinite(before.x) && std::isfinite(before.y)) {
    *out += " data-insert=\"" + exact(before.x) + " " + exact(before.y) + "\"";
  }
  if (plan.changed[i] && std::isfinite(insert.x) && std::isfinite(insert.y)) {
    *out += " data-moved=\"" + exact(insert.x) + " " + exact(insert.y) + "\"";
  }
  *out += " data-angle=\"" + exact(reported_angle(entity.fields.rotation)) + "\" data-height=\"" +
          exact(entity.fields.height) + "\" data-layout=\"" + escaped(layout) + "\"";
  if (plan.replaced[i]) {
    *out += " data-text=\"" + escaped(text.text) + "\" data-new-text=\"" + escaped(plan.replaced_text[i]) + "\"";
  }
  *out += ">\n";
  const std::string faint = " opacity=\"" + number(kFaintOpacity) + "\"";
  text_element(out, text.place, text.text, colour(text.rgb), plan.changed[i] ? faint.c_str() : "");
  *out += "</g>\n";
}

// The dashed line from where a highlighted text is to where it goes.
void lead_element(std::string* out, const DrawText& text, const TextPlan& plan) {
  const TextPlace& place = plan.moved[static_cast<std::size_t>(text.entity)];
  *out += "<path d=\"M" + number(text.place.at.x) + " " + number(text.place.at.y) + " L" + number(place.at.x) + " " +
          number(place.at.y) + "\" stroke=\"" + colour(kHighlightRgb) + "\" stroke-dasharray=\"4 3\" opacity=\"" +
          number(kLeadOpacity) + "\"/>\n";
}

// A highlighted text where it goes, with its new content when replaced:
// its frame on a plate, and its glyphs.
void highlight_element(std::string* out, const DrawText& text, const TextPlan& plan) {
  const std::size_t i = static_cast<std::size_t>(text.entity);
  const TextPlace& place = plan.moved[i];
  const std::string& shown = plan.replaced[i] ? plan.replaced_text[i] : text.text;
  const TextFrame frame = text_frame(place, measure_text(shown), kHighlightMargin);
  *out += "<path class=\"frame\" d=\"M";
  for (std::size_t k = 0; k < frame.size(); ++k) {
    *out += (k == 0 ? "" : " L") + number(frame[k].x) + " " + number(frame[k].y);
  }
  *out += " Z\" stroke=\"" + colour(kHighlightRgb) + "\" fill=\"" + colour(kBackgroundRgb) + "\" fill-opacity=\"" +
          number(kPlateOpacity) + "\"/>\n";
  // The glyphs have a halo too, for where they outgrow the frame (the
  // frame's width is estimated, the font is the viewer's).
  const std::string halo = " font-weight=\"bold\" stroke=\"" + colour(kBackgroundRgb) + "\" stroke-width=\"" +
                           number(kHaloWidth * place.height) + "\" paint-order=\"stroke\"";
  text_element(out, place, shown, colour(kHighlightRgb), halo.c_str());
}

// The bytes a text element of `text` takes, about: its tag with its first
// line, a <tspan> for each further line, its characters escaped. Vertical
// text is counted as an element for each character, as text of narrow
// characters is written.
std::size_t text_size(const DrawText& text) {
  constexpr std::size_t kPerText = 300, kPerLine = 48, kPerVerticalByte = 40;
  const std::size_t breaks = static_cast<std::size_t>(std::count(text.text.begin(), text.text.end(), '\n'));
  return kPerText + kPerLine * breaks + (text.place.vertical ? kPerVerticalByte : 2) * text.text.size();
}

// The bytes that every keep-th primitive of each kind of `list` takes in a
// picture, about: a changed text's numbers, lead and highlight included.
std::size_t estimated_size(const DisplayList& list, const TextPlan& plan, std::size_t keep) {
  constexpr std::size_t kPerPoint = 24, kPerArc = 100, kPerElement = 80, kPerTextEntity = 200, kPerHighlight = 300;
  std::size_t size = 0;
  for (std::size_t i = 0; i < list.paths().size(); i += keep) {
    const DrawPath& path = list.paths()[i];
    size += kPerElement + path.count * kPerPoint + path.bend_count * kPerArc;
  }
  size += (list.arcs().size() + keep - 1) / keep * (kPerElement + kPerPoint + kPerArc);
  for (std::size_t i = 0; i < list.texts().size(); i += keep) {
    const DrawText& text = list.texts()[i];
    size += text_size(text);
    if (text.entity < 0 || static_cast<std::size_t>(text.entity) >= plan.changed.size()) continue;
    size += kPerTextEntity;
    if (highlighted(text, plan)) size += kPerHighlight + text_size(text);
  }
  return size;
}

// Every how many primitives of each kind are written, so that the
// pictures `shown` stay within `budget` bytes: the estimate is made of the
// primitives written, so that one long text among short ones counts as it is.
std::size_t kept_every(const DrawingGeometry& geometry, const TextPlan& plan, const std::vector<std::size_t>& shown,
                       std::size_t budget) {
  std::size_t most = 1;
  for (std::size_t i : shown) {
    const DisplayList& list = geometry.picture(i);
    most = std::max({most, list.paths().size(), list.arcs().size(), list.texts().size()});
  }
  auto size = [&](std::size_t keep) {
    std::size_t sum = 0;
    for (std::size_t i : shown) sum += estimated_size(geometry.picture(i), plan, keep);
    return sum;
  };
  const std::size_t whole = size(1);
  std::size_t keep = std::max<std::size_t>(1, (whole + budget - 1) / std::max<std::size_t>(budget, 1));
  // Every keep-th of n is n / keep rounded up: a step more may be needed.
  while (keep < most && size(keep) > budget) keep += std::max<std::size_t>(1, keep / 8);
  return keep;
}

// Gathers the document and hands it on in pieces.
class PieceWriter {
 public:
  explicit PieceWriter(const std::function<Status(std::string_view)>& write) : write_(write) {}
  std::string* out() { return &buffer_; }
  // Hands the buffer on once it holds a piece.
  void piece() {
    if (buffer_.size() >= kPiece) flush();
  }
  Status finish() {
    flush();
    return status_;
  }

 private:
  static constexpr std::size_t kPiece = std::size_t{64} << 10;
  void flush() {
    if (status_.ok() && !buffer_.empty()) status_ = write_(buffer_);
    buffer_.clear();
  }
  const std::function<Status(std::string_view)>& write_;
  std::string buffer_;
  Status status_;
};

// Where one picture (the model space or a layout) stands in the document:
// its label's line, then the drawing, its Y axis pointing up, showing `view`
// with a margin, in `pixels_high`.
struct PictureFrame {
  std::size_t picture = 0;
  double top = 0;
  Box view;
  double margin = 0;
  double pixels_high = 0;
  double bottom = 0;
};

// The request's area when it lies in picture `picture` (the model space or
// a layout), by the rule that decides which texts it chooses; else null.
const TextArea* area_in_picture(const DrawingGeometry& geometry, const TextPlan& plan, std::size_t picture) {
  if (!plan.choice.has_area()) return nullptr;
  return same_layout(geometry.picture_name(picture), plan.choice.area().layout) ? &plan.choice.area() : nullptr;
}

PictureFrame picture_frame(const DrawingGeometry& geometry, const TextPlan& plan, std::size_t picture, double top) {
  PictureFrame frame;
  frame.picture = picture;
  frame.top = top;
  Box view = first_view(geometry, picture, geometry.picture(picture).fit_extents(), &plan);
  // The request's area is framed in its picture.
  if (const TextArea* area = area_in_picture(geometry, plan, picture); area != nullptr) {
    view.add(Vec2{area->x1, area->y1});
    view.add(Vec2{area->x2, area->y2});
  }
  // Sizes of a view near the ends of a double would overflow to infinity.
  constexpr double kLimit = 1e300;
  frame.view = Box{std::clamp(view.min_x, -kLimit, kLimit), std::clamp(view.min_y, -kLimit, kLimit),
                   std::clamp(view.max_x, -kLimit, kLimit), std::clamp(view.max_y, -kLimit, kLimit)};
  frame.margin = 0.05 * std::max(frame.view.max_x - frame.view.min_x, frame.view.max_y - frame.view.min_y);
  const double width = frame.view.max_x - frame.view.min_x + 2 * frame.margin;
  const double height = frame.view.max_y - frame.view.min_y + 2 * frame.margin;
  frame.pixels_high = std::clamp(kPictureWidth * height / width, 200.0, 2400.0);
  frame.bottom = top + kLineHeight + frame.pixels_high;
  return frame;
}

// The picture of `frame`: its label, then every keep-th primitive of each
// kind of its list, and the highlights over a veil on everything else.
void write_picture(const DrawingGeometry& geometry, const TextPlan& plan, const PictureFrame& frame,
                   std::size_t keep, PieceWriter& writer) {
  std::string& out = *writer.out();
  const std::string name(geometry.picture_name(frame.picture));
  const std::string label = msg_picture_name(frame.picture == 0 ? "" : name);
  out += "<text x=\"8\" y=\"" + number(frame.top + 18) +
         "\" font-family=\"sans-serif\" font-size=\"16\" fill=\"#e0e0e0\">" + escaped(label) + "</text>\n";
  const Box& view = frame.view;
  const double margin = frame.margin;
  const double width = view.max_x - view.min_x + 2 * margin, height = view.max_y - view.min_y + 2 * margin;
  out += "<svg class=\"picture\" data-layout=\"" + escaped(name) + "\" y=\"" + number(frame.top + kLineHeight) +
         "\" width=\"" + number(kPictureWidth) + "\" height=\"" + number(frame.pixels_high) + "\" viewBox=\"" +
         number(view.min_x - margin) + " " + number(-view.max_y - margin) + " " + number(width) + " " +
         number(height) + "\" preserveAspectRatio=\"xMidYMid meet\">\n";
  out += "<style>path { vector-effect: non-scaling-stroke; stroke-width: 1px; stroke-linecap: round; }</style>\n";
  out += "<g transform=\"scale(1 -1)\" font-family=\"sans-serif\">\n";
  const DisplayList& list = geometry.picture(frame.picture);
  const double pixels = std::min(kPictureWidth / width, frame.pixels_high / height);
  std::vector<std::string> dashes;
  for (const LinePattern& pattern : list.patterns()) dashes.push_back(dash_attributes(pattern, pixels));
  for (std::size_t i = 0; i < list.paths().size(); i += keep) {
    const DrawPath& path = list.paths()[i];
    path_element(&out, list.points(), path.first, path.count, list.bends().data() + path.first_bend, path.bend_count,
                 path.closed, path.filled, path.rgb, dashes[path.pattern]);
    writer.piece();
  }
  for (std::size_t i = 0; i < list.arcs().size(); i += keep) {
    arc_element(&out, list.arcs()[i], dashes[list.arcs()[i].pattern]);
    writer.piece();
  }
  // The highlights go over a veil on everything else, once all of it is
  // written.
  std::vector<std::size_t> highlights;
  for (std::size_t i = 0; i < list.texts().size(); i += keep) {
    const DrawText& text = list.texts()[i];
    if (text.entity >= 0 && static_cast<std::size_t>(text.entity) < plan.changed.size()) {
      text_entity(&out, text, geometry.texts[static_cast<std::size_t>(text.entity)], plan, name);
      if (highlighted(text, plan)) highlights.push_back(i);
    } else {
      text_element(&out, text.place, text.text, colour(text.rgb), "");
    }
    writer.piece();
  }
  out += "</g>\n";
  if (!highlights.empty()) {
    out += "<rect class=\"veil\" x=\"" + number(view.min_x - margin) + "\" y=\"" + number(-view.max_y - margin) +
           "\" width=\"" + number(width) + "\" height=\"" + number(height) + "\" fill=\"" +
           colour(kBackgroundRgb) + "\" opacity=\"" + number(kVeilOpacity) + "\"/>\n";
    out += "<g transform=\"scale(1 -1)\" font-family=\"sans-serif\">\n<g class=\"leads\">\n";
    for (std::size_t i : highlights) {
      lead_element(&out, list.texts()[i], plan);
      writer.piece();
    }
    out += "</g>\n";
    for (std::size_t i : highlights) {
      highlight_element(&out, list.texts()[i], plan);
      writer.piece();
    }
    out += "</g>\n";
  }
  if (const TextArea* area = area_in_picture(geometry, plan, frame.picture); area != nullptr) {
    out += "<g transform=\"scale(1 -1)\"><rect class=\"area\" data-area=\"" + exact(area->x1) + " " + exact(area->y1) +
           " " + exact(area->x2) + " " + exact(area->y2) + "\" x=\"" + number(area->x1) + "\" y=\"" + number(area->y1) +
           "\" width=\"" + number(area->x2 - area->x1) + "\" height=\"" + number(area->y2 - area->y1) +
           "\" fill=\"none\" stroke=\"" + colour(kAreaRgb) +
           "\" stroke-dasharray=\"6 4\" vector-effect=\"non-scaling-stroke\"/></g>\n";
  }
  out += "</svg>\n";
}

}  // namespace

Status write_svg_picture(const DrawingGeometry& geometry, const TextPlan& plan, const std::string& title,
                         const std::function<Status(std::string_view)>& write, std::size_t budget) {
  // The model space, and each layout that holds changed text or the
  // request's area.
  const ChangesSeen seen = count_changes_seen(geometry, plan);
  std::vector<std::size_t> shown = {0};
  for (std::size_t i = 1; i < geometry.pictures(); ++i) {
    if (seen.by_picture[i] > 0 || area_in_picture(geometry, plan, i) != nullptr) shown.push_back(i);
  }
  // Every keep-th primitive of each kind is written.
  const std::size_t keep = kept_every(geometry, plan, shown, budget);
  std::vector<std::string> lines = {msg_would_change(plan)};
  const std::vector<std::string> where = msg_changes_seen(geometry, seen);
  lines.insert(lines.end(), where.begin(), where.end());
  lines.insert(lines.end(), geometry.notes.begin(), geometry.notes.end());
  if (keep > 1 && std::find(lines.begin(), lines.end(), kMsgThinnedOut) == lines.end()) lines.push_back(kMsgThinnedOut);
  std::vector<PictureFrame> frames;
  double height = kLineHeight * static_cast<double>(lines.size()) + kCaptionGap;
  for (std::size_t i : shown) {
    frames.push_back(picture_frame(geometry, plan, i, height));
    height = frames.back().bottom;
  }

  const DisplayList& list = geometry.list;
  PieceWriter writer(write);
  std::string& out = *writer.out();
  out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  out += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + number(kPictureWidth) + "\" height=\"" +
         number(height) + "\" data-extents=\"" + box_attribute(list.extents()) +
         "\" data-geometry-extents=\"" + box_attribute(list.geometry_extents()) + "\">\n";
  out += "<title>" + escaped(title) + "</title>\n";
  out += "<rect width=\"100%\" height=\"100%\" fill=\"" + colour(kBackgroundRgb) + "\"/>\n";
  out += "<g font-family=\"sans-serif\" font-size=\"16\" fill=\"#e0e0e0\">\n";
  for (std::size_t i = 0; i < lines.size(); ++i) {
    out += "<text x=\"8\" y=\"" + number(20 + kLineHeight * static_cast<double>(i)) + "\">" + escaped(lines[i]) +
           "</text>\n";
  }
  out += "</g>\n";
  for (const PictureFrame& frame : frames) write_picture(geometry, plan, frame, keep, writer);
  out += "</svg>\n";
  return writer.finish();
}

std::string svg_picture(const DrawingGeometry& geometry, const TextPlan& plan, const std::string& title,
                        std::size_t budget) {
  std::string document;
  write_svg_picture(
      geometry, plan, title,
      [&document](std::string_view piece) {
        document += piece;
        return Status();
      },
      budget);
  return document;
}

}  // namespace dumol
