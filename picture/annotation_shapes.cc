/*
 * Turns an entity's numeric groups into annotation geometry in the entity's own coordinates.
 * Leaders and multileader lines share arrowed_line, which asks arrowhead for the triangle at the
 * first vertex. multileader_shape reads its groups in one pass, switching on the 300/301 and
 * 302/303 marks and sending each Y group to wherever the X group just before it pointed; its text
 * comes back as an MTEXT built by multileader_text. tolerance_rows splits a frame's text into
 * cells, which tolerance_cells lays out with measure_text widths.
 */
#include "picture/annotation_shapes.h"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <utility>

#include "picture/text_place.h"

namespace dumol {
namespace {

// The symbols of the GD&T font of a feature control frame, by its letters.
std::string gdt_symbol(char letter) {
  // Letters not listed, such as 'z', come back as themselves, so "{\Fgdt;z}A" gives the cell "zA".
  switch (letter) {
    case 'a': return "∠";
    case 'b': return "⊥";
    case 'c': return "⏥";
    case 'd': return "⌓";
    case 'e': return "○";
    case 'f': return "∥";
    case 'g': return "⌭";
    case 'h': return "↗";
    case 'i': return "⌯";
    case 'j': return "⌖";
    case 'k': return "⌒";
    case 'l': return "Ⓛ";
    case 'm': return "Ⓜ";
    case 'n': return "⌀";
    case 'p': return "Ⓟ";
    case 'r': return "◎";
    case 's': return "Ⓢ";
    case 't': return "⌰";
    case 'u': return "⏤";
    default: return std::string(1, letter);
  }
}

// A leader line from its arrowhead at the first of `vertices`.
LeaderShape arrowed_line(std::vector<Vec2> vertices, double arrow_size) {
  LeaderShape shape;
  // A lone vertex has nothing to point along; arrowhead can still give none when the first two
  // vertices coincide or the size is not above zero.
  if (vertices.size() > 1) shape.arrow = arrowhead(vertices[0], vertices[1], arrow_size);
  shape.line = std::move(vertices);
  return shape;
}

// The MTEXT a multileader's text draws like.
RawEntity multileader_text(const RawEntity& e, Vec2 at, Vec2 direction, double height, double width,
                           int attachment) {
  RawEntity mtext;
  mtext.type = "MTEXT";
  mtext.layer = e.layer;
  mtext.text = e.text;
  for (const auto& [code, value] : {std::pair<int, double>{10, at.x}, {20, at.y}, {40, height}, {41, width},
                                    {11, direction.x}, {21, direction.y}, {71, attachment}}) {
    mtext.add_number(code, value);
  }
  return mtext;
}

}  // namespace

std::optional<Triangle> arrowhead(Vec2 tip, Vec2 from, double size) {
  const Vec2 along = from - tip;
  const double distance = length(along);
  if (!(distance > 0) || !(size > 0) || !std::isfinite(size)) return std::nullopt;
  // back is `along` cut to `size`, and side is back turned a quarter left and cut to a sixth, so
  // the back edge is size / 3 wide: tip (0, 0), from (10, 0), size 3 give corners (3, 0.5) and (3,
  // -0.5).
  const Vec2 back = (size / distance) * along;
  const Vec2 side{-back.y / 6, back.x / 6};
  return Triangle{tip, tip + back + side, tip + back - side};
}

LeaderShape leader_shape(const RawEntity& e, double arrow_size, std::size_t max_points) {
  std::vector<Vec2> vertices = points_of(e, 10, max_points);
  // A missing 71 reads as 1, so only an explicit 0 drops the arrowhead.
  if (group_int(e.number(71, 1)) == 0) return LeaderShape{std::nullopt, std::move(vertices)};
  return arrowed_line(std::move(vertices), arrow_size);
}

MultileaderShape multileader_shape(const RawEntity& e, std::size_t max_points) {
  MultileaderShape shape;
  bool in_context = false, in_leader = false, has_last = false, has_text_height = false;
  double text_height = 0, arrow = 0, dogleg_length = 0, width = 0;
  int attachment = 1;
  Vec2 text_at, direction{1, 0}, last, dogleg;
  std::vector<Vec2> line;
  std::vector<std::vector<Vec2>> lines;
  // Where the next Y group (20 to 23) goes; any other group in between clears it, so a Y after a
  // dropped X is ignored.
  double* pending_y = nullptr;
  for (const auto& [code, value] : e.numbers) {
    if (code == 20 || code == 21 || code == 22 || code == 23) {
      if (pending_y != nullptr) *pending_y = value;
      pending_y = nullptr;
      continue;
    }
    pending_y = nullptr;
    if (code == 300) in_context = true;
    if (code == 301) in_context = false;
    if (code == 302) {
      in_leader = true;
      has_last = false;
      lines.clear();
      dogleg_length = 0;
    }
    if (code == 305 && in_leader) {
      lines.push_back(std::move(line));
      line.clear();
    }
    // Each line is finished only here, with the leader's last point added to its end: a line read
    // as (0, 0), (4, -3) with last point (10, 0) runs (0, 0), (4, -3), (10, 0). The arrow size is
    // the 140 of a context read before this mark, 0 without one, which gives no arrowhead.
    if (code == 303 && in_leader) {
      in_leader = false;
      for (std::vector<Vec2>& vertices : lines) {
        if (has_last) vertices.push_back(last);
        if (!vertices.empty()) shape.lines.push_back(arrowed_line(std::move(vertices), arrow));
      }
      // The dogleg runs from the last point along 11 cut to the length 40: last (10, 0), direction
      // (2, 0), length 5 end at (15, 0).
      if (has_last && dogleg_length > 0 && length(dogleg) > 0) {
        shape.lines.push_back({std::nullopt, {last, last + (dogleg_length / length(dogleg)) * dogleg}});
      }
    }
    if (in_leader) {
      // The first 10 of a leader is its last point, not a vertex.
      if (code == 10 && !has_last) {
        has_last = true;
        last.x = value;
        pending_y = &last.y;
      } else if (code == 10 && line.size() < max_points) {
        // A 10 past max_points falls through every branch, so pending_y stays null and its Y is
        // dropped too rather than landing on the last point kept.
        line.push_back({value, 0});
        pending_y = &line.back().y;
      } else if (code == 11) {
        dogleg.x = value;
        pending_y = &dogleg.y;
      } else if (code == 40) {
        dogleg_length = value;
      }
    } else if (in_context) {
      // Only the first 41 of the context is the height.
      if (code == 41 && !has_text_height) {
        has_text_height = true;
        text_height = value;
      } else if (code == 140) {
        arrow = value;
      } else if (code == 12) {
        text_at.x = value;
        pending_y = &text_at.y;
      } else if (code == 13) {
        direction.x = value;
        pending_y = &direction.y;
      } else if (code == 43) {
        width = value;
      } else if (code == 171) {
        attachment = std::clamp(group_int(value), 1, 3);
      }
    }
  }
  if (!e.text.empty() && text_height > 0) {
    shape.text = multileader_text(e, text_at, direction, text_height, width, attachment);
  }
  return shape;
}

std::vector<std::vector<Vec2>> mline_runs(const RawEntity& e, std::size_t max_points) {
  constexpr std::size_t kMaxElements = 64;
  const std::size_t elements =
      std::min(kMaxElements, static_cast<std::size_t>(std::max(0, group_int(e.number(73)))));
  std::vector<std::vector<Vec2>> runs(elements);
  Vec2 vertex, miter;
  std::size_t element = kMaxElements;  // the element whose parameters are read; none before a vertex
  bool expect_offset = false;
  for (const auto& [code, value] : e.numbers) {
    if (code == 11) vertex.x = value;
    if (code == 21) {
      vertex.y = value;
      element = 0;
    }
    if (code == 13) miter.x = value;
    if (code == 23) miter.y = value;
    if (element >= elements) continue;
    // 74 counts the element's parameters: with 0 the vertex itself joins the run and the next
    // element follows; with more, the first 41 is awaited as the offset.
    if (code == 74) {
      expect_offset = group_int(value) > 0;
      if (!expect_offset) runs[element++].push_back(vertex);
    } else if (code == 41 && expect_offset) {
      // Later 41s of the element find expect_offset false and are skipped. Vertex (0, 0), miter
      // (0, 1) and offset 0.5 give (0, 0.5).
      expect_offset = false;
      if (runs[element].size() < max_points) runs[element].push_back(vertex + value * miter);
      ++element;
    }
  }
  // Elements that got no point are dropped, so a run's index need not be its element's.
  runs.erase(std::remove_if(runs.begin(), runs.end(), [](const std::vector<Vec2>& run) { return run.empty(); }),
             runs.end());
  return runs;
}

std::vector<std::vector<std::string>> tolerance_rows(const std::string& text) {
  std::vector<std::vector<std::string>> rows(1, std::vector<std::string>(1));
  constexpr std::string_view kGdt = "{\\Fgdt;";
  for (std::size_t i = 0; i < text.size();) {
    const std::string_view rest = std::string_view(text).substr(i);
    if (rest.substr(0, 2) == "^J") {
      rows.emplace_back(1);
      i += 2;
    } else if (rest.substr(0, 3) == "%%v" || rest.substr(0, 3) == "%%V") {
      rows.back().emplace_back();
      i += 3;
    } else if (rest.substr(0, kGdt.size()) == kGdt) {
      // Without the closing brace, i steps past the end and the outer loop stops.
      i += kGdt.size();
      for (; i < text.size() && text[i] != '}'; ++i) rows.back().back() += gdt_symbol(text[i]);
      ++i;
    } else {
      rows.back().back() += text[i++];
    }
  }
  return rows;
}

std::vector<ToleranceCell> tolerance_cells(const std::string& text, double height) {
  std::vector<ToleranceCell> cells;
  const double row_height = 2 * height;
  double top = 0;
  for (std::vector<std::string>& row : tolerance_rows(text)) {
    double left = 0;
    for (std::string& cell : row) {
      // The measured width is in heights, raised to at least one: at height 2 a text measuring 2.4
      // makes a cell 2.4 × 2 + 2 = 6.8 wide, an empty one 4.
      const double width = std::max(1.0, measure_text(cell).width) * height + height;
      const double bottom = top - row_height;
      cells.push_back({{Vec2{left, top}, {left + width, top}, {left + width, bottom}, {left, bottom}},
                       {left + height / 2, top - row_height / 2 - height / 2},
                       std::move(cell)});
      left += width;
    }
    top -= row_height;
  }
  return cells;
}

}  // namespace dumol
