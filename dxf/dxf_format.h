// Small facts of the ASCII drawing exchange format shared by the conversion,
// the layer scan and the picture.
#ifndef DUMOL_DXF_DXF_FORMAT_H_
#define DUMOL_DXF_DXF_FORMAT_H_

#include <string_view>

#include "dxf/header_code_page.h"
#include "dxf/line_reader.h"
#include "platform/code_page.h"
#include "platform/status.h"

namespace dumol {

// The group codes the program reads: the conversion, the layer scan and
// the picture.
constexpr int kGroupEntityStart = 0;  // "  0": the type of the entity or table entry that begins here
constexpr int kGroupText = 1;         // a text's string; the last piece of an MTEXT's content
constexpr int kGroupName = 2;         // the name of a section, table or layer
constexpr int kGroupTextMore = 3;     // a piece of an MTEXT's content, before the last one (group 1)
constexpr int kGroupHandle = 5;       // the entity's handle, a hexadecimal number
constexpr int kGroupLinetype = 6;     // the name of the entity's or layer's linetype
constexpr int kGroupLayer = 8;
constexpr int kGroupVariable = 9;     // a header variable's name
constexpr int kGroupX = 10;           // the insertion point
constexpr int kGroupAlignX = 11;      // the alignment point of justified text
constexpr int kGroupY = 20;
constexpr int kGroupAlignY = 21;
constexpr int kGroupHeight = 40;
constexpr int kGroupWidth = 41;          // an MTEXT's reference width
constexpr int kGroupDefinedHeight = 46;  // an MTEXT's defined height (the height of its columns)
constexpr int kGroupLinetypeScale = 48;  // the entity's own scale of its linetype
constexpr int kGroupDashLength = 49;     // an element of a linetype's pattern
constexpr int kGroupInvisible = 60;      // 1: the entity is not shown
constexpr int kGroupColourIndex = 62;    // ACI, see picture/drawing_colours.h
constexpr int kGroupPaperSpace = 67;     // paper space or not, see in_paper_space() in entity_layout.h
constexpr int kGroupViewportId = 69;     // a VIEWPORT's number in its layout
constexpr int kGroupFlags = 70;          // the entity's or table entry's bit flags
constexpr int kGroupSubclass = 100;      // the name of the subclass whose groups follow
// "Embedded Object": what follows belongs to an object inside the entity,
// whose groups mean other things than the entity's own.
constexpr int kGroupEmbeddedObject = 101;
constexpr int kGroupOwner = 330;         // the handle of the object that owns this one
constexpr int kGroupLayoutObject = 340;  // a BLOCK_RECORD's LAYOUT, by its handle
constexpr int kGroupLayoutName = 410;    // the name of the layout of a paper-space entity
constexpr int kGroupTrueColour = 420;    // 0xRRGGBB, before the colour index

// The code lines of groups 0 and 2 as nearly every program writes them:
// three wide, right-aligned. The layer scan compares lines whole with them.
constexpr std::string_view kEntityStartLine = "  0";
constexpr std::string_view kNameLine = "  2";
// The code line of a comment pair; the conversion's stamp is one.
constexpr std::string_view kCommentLine = "999";

// The number on a group code line, or -1 when the line holds none. Blanks
// around the number do not count: most programs write codes three wide and
// right-aligned ("  0", " 10"), but some write them bare ("0", "10") or four
// wide ("  70").
int group_code(std::string_view line);

// Reads the head of a drawing line by line: the lines before its entities,
// which both passes read whole. The head ends at the line "ENTITIES" that
// opens the entity section: the value of a pair of group code 2 right after
// the pair 0 / SECTION (a TEXT inside a block whose string is "ENTITIES", or
// a block of that name, stands before the entity section too, and taking it
// for the marker would convert the blocks). A drawing without an entity
// section (a block library, a template) ends in the head, at the value line
// "EOF" right after a line of group code 0.
class HeadReader {
 public:
  enum class End {
    kNotYet,      // the line last read is within the head
    kEntities,    // it is the line "ENTITIES" that opens the entity section
    kDrawingEnd,  // it is the "EOF" of the pair that ends a drawing without one
  };

  // `in` must outlive this object.
  explicit HeadReader(LineReader& in) : in_(in) {}

  // LineReader::read_line(), with the view valid as long; also fails,
  // naming the file, when the first line is the start of a binary drawing
  // exchange file ("AutoCAD Binary DXF" followed by CR LF, SUB, NUL), which
  // this program cannot read. Reading on after the end of the head is
  // allowed; end() then tells nothing more.
  Status read_line(std::string_view* line);
  // The same with LineReader::read_line_cut(): a line longer than `cap`
  // is looked at by its first `cap` bytes.
  Status read_line_cut(std::size_t cap, std::string_view* line, bool* cut);

  // Whether, and how, the line last read ends the head.
  End end() const { return end_; }

  // The code page the header lines read so far declare.
  const HeaderCodePage& header() const { return header_; }

 private:
  // How much of "0", "SECTION", "2" the lines read last are.
  enum class Step { kNothing, kCodeZero, kSection, kSectionName };
  Step next_step(std::string_view line) const;
  // Takes in the line just read.
  Status see(std::string_view line);

  LineReader& in_;
  HeaderCodePage header_;
  Step step_ = Step::kNothing;
  End end_ = End::kNotYet;
};

}  // namespace dumol

#endif  // DUMOL_DXF_DXF_FORMAT_H_
