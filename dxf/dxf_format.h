// Small facts of the ASCII drawing exchange format shared by the conversion
// and the layer scan.
#ifndef DUMOL_DXF_DXF_FORMAT_H_
#define DUMOL_DXF_DXF_FORMAT_H_

#include <string_view>

#include "dxf/line_reader.h"
#include "dxf/status.h"

namespace dumol {

// The group codes that the conversion and the layer scan read.
constexpr int kGroupEntityStart = 0;  // "  0": the type of the entity or table entry that begins here
constexpr int kGroupText = 1;         // a text's string; the last piece of an MTEXT's content
constexpr int kGroupName = 2;         // the name of a section, table or layer
constexpr int kGroupTextMore = 3;     // a piece of an MTEXT's content, before the last one (group 1)
constexpr int kGroupLayer = 8;
constexpr int kGroupX = 10;           // the insertion point
constexpr int kGroupAlignX = 11;      // the alignment point of justified text
constexpr int kGroupY = 20;
constexpr int kGroupAlignY = 21;
constexpr int kGroupHeight = 40;
constexpr int kGroupWidth = 41;          // an MTEXT's reference width
constexpr int kGroupDefinedHeight = 46;  // an MTEXT's defined height (the height of its columns)
// "Embedded Object": what follows belongs to an object inside the entity,
// whose groups mean other things than the entity's own.
constexpr int kGroupEmbeddedObject = 101;

// The number on a group code line, or -1 when the line holds none. Blanks
// around the number do not count: most programs write codes three wide and
// right-aligned ("  0", " 10"), but some write them bare ("0", "10") or four
// wide ("  70").
int group_code(std::string_view line);

// Finds the line "ENTITIES" that opens the entity section among the lines
// of a file's head, fed to it one by one: the value of a pair of group
// code 2 right behind the pair 0 / SECTION. A TEXT inside a block whose
// string is "ENTITIES", or a block of that name, stands before the entity
// section too, and taking it for the marker would convert the blocks.
class EntitiesMarker {
 public:
  // Takes the next line; true when it is the marker.
  bool see(std::string_view line) {
    bool marker = step_ == kSectionName && line == "ENTITIES";
    step_ = next_step(line);
    return marker;
  }

 private:
  // How much of "0", "SECTION", "2" the lines seen last are.
  enum Step { kNothing, kCodeZero, kSection, kSectionName };
  Step next_step(std::string_view line) const;

  Step step_ = kNothing;
};

// Fails, naming the file, when `first_line` is the start of a binary drawing
// exchange file ("AutoCAD Binary DXF" followed by CR LF, SUB, NUL), which
// this program cannot read.
Status refuse_binary(std::string_view first_line, const LineReader& reader);

}  // namespace dumol

#endif  // DUMOL_DXF_DXF_FORMAT_H_
