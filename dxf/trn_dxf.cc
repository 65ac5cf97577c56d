#include "dxf/trn_dxf.h"

#include <cmath>
#include <memory>
#include <vector>

#include "dxf/code_page.h"
#include "dxf/dxf_format.h"
#include "dxf/layer_match.h"
#include "dxf/numeric_text.h"
#include "dxf/output_file.h"
#include "dxf/request_check.h"

namespace dumol {
namespace {

constexpr int kEntityStart = 0;
constexpr int kLayer = 8;
constexpr int kX = 10;
constexpr int kAlignX = 11;
constexpr int kY = 20;
constexpr int kAlignY = 21;
constexpr int kHeight = 40;
// A TEXT entity is a few hundred bytes; one larger than this is damage, and
// holding it would let the memory grow with the file.
constexpr std::size_t kMaxEntitySize = std::size_t{256} << 20;

// The lines of one TEXT entity while it is read: its head ("0" / "TEXT"),
// its own pairs, and the pair that ends it. The memory is kept from one
// entity to the next, so a run allocates only while its largest entity
// grows; an entity may hold any number of pairs.
class EntityBuffer {
 public:
  void clear() {
    bytes_.clear();
    ends_.clear();
  }
  void push(std::string_view line) {
    bytes_.append(line.data(), line.size());
    ends_.push_back(bytes_.size());
  }
  std::size_t size() const { return ends_.size(); }
  std::size_t byte_size() const { return bytes_.size(); }
  std::string_view operator[](std::size_t i) const {
    std::size_t begin = i == 0 ? 0 : ends_[i - 1];
    return std::string_view(bytes_.data() + begin, ends_[i] - begin);
  }

 private:
  std::string bytes_;
  std::vector<std::size_t> ends_;
};

// One pass of the conversion over the lines behind the head of the file.
class EntityPass {
 public:
  EntityPass(LineReader& in, LineWriter& out, const TrnParam& param, const TrnOptions& options,
             CodePage* page)
      : in_(in), out_(out), param_(param), options_(options), page_(page), layer_(param.Layer, page) {}

  Status run(TrnCounts* counts);

 private:
  Status read_Pair(std::string_view* value, std::string_view what);
  Status read_Text_Entity();
  Status write_Text_Entity();
  Status write_Number(double value, std::size_t line_number);
  void write_Stamp();

  LineReader& in_;
  LineWriter& out_;
  const TrnParam& param_;
  const TrnOptions& options_;
  CodePage* page_;
  LayerMatch layer_;

  std::string code_line_;  // the code line of the pair in hand
  int code_ = -1;
  bool held_ = false;      // the pair in hand ended the last TEXT entity
  std::string held_value_;
  bool on_layer_ = false;  // the TEXT entity being read is on the chosen layer
  EntityBuffer ent_Buf;
  std::size_t entity_first_line_ = 0;
  std::string stamp_time_;  // the clock's last text and its stamp in the file's code page
  std::string stamp_line_;
  TrnCounts counts_;
};

// Reads a code line into code_line_ / code_ and its value line into `*value`.
// `what` ends the message when the input ends before the value line.
Status EntityPass::read_Pair(std::string_view* value, std::string_view what) {
  std::string_view line;
  Status status = in_.read_line(&line);
  if (!status.ok()) return status;
  code_line_.assign(line.data(), line.size());
  code_ = group_Code(line);
  if (in_.at_end()) return end_Of_Input(in_, what);
  return in_.read_line(value);
}

Status EntityPass::run(TrnCounts* counts) {
  // The test for the end comes after each round, so a file that ends right
  // behind "ENTITIES" is reported, not taken for an empty drawing.
  do {
    std::string_view value;
    if (held_) {
      value = held_value_;
      held_ = false;
    } else {
      if (in_.at_end()) return end_Of_Input(in_, "ENTITIES の後に図形のデータがありません。");
      Status status = read_Pair(&value, "グループコードの後に値の行がありません。");
      if (!status.ok()) return status;
    }
    if (code_ != kEntityStart || value != "TEXT") {
      out_.write_line(code_line_);
      out_.write_line(value);
      continue;
    }
    Status status = read_Text_Entity();
    if (status.ok()) status = write_Text_Entity();
    if (!status.ok()) return status;
  } while ((!in_.at_end() || held_) && out_.ok());
  if (counts != nullptr) *counts = counts_;
  return out_.status();
}

// Reads the TEXT entity whose head is the pair in hand, up to and including
// the pair that ends it, which is then held for the next round. The whole
// entity is read before anything of it is written, since its layer may stand
// behind its coordinates.
Status EntityPass::read_Text_Entity() {
  ent_Buf.clear();
  ent_Buf.push(code_line_);
  ent_Buf.push("TEXT");
  entity_first_line_ = in_.line_number() - 1;
  on_layer_ = false;
  ++counts_.text_total;
  do {
    if (in_.at_end()) return end_Of_Input(in_, "TEXT 図形が終わらないうちにファイルが終わっています。");
    std::string_view value;
    Status status = read_Pair(&value, "TEXT 図形が終わらないうちにファイルが終わっています。");
    if (!status.ok()) return status;
    ent_Buf.push(code_line_);
    ent_Buf.push(value);
    if (ent_Buf.byte_size() > kMaxEntitySize) {
      return Status::Error(in_.name() + " の " + std::to_string(entity_first_line_) +
                           " 行目からの TEXT 図形が大きすぎます（256 MB を超えています）。");
    }
    if (code_ == kLayer && !on_layer_) on_layer_ = layer_.matches(value);
  } while (code_ != kEntityStart);
  held_ = true;
  held_value_.assign(ent_Buf[ent_Buf.size() - 1].data(), ent_Buf[ent_Buf.size() - 1].size());
  if (on_layer_) ++counts_.text_changed;
  return Status();
}

Status EntityPass::write_Number(double value, std::size_t line_number) {
  if (!std::isfinite(value)) {
    return Status::Error(in_.name() + " の " + std::to_string(line_number) +
                         " 行目: 変換後の数値が大きすぎて書き込めません。");
  }
  out_.write_line(num_Text(value).view());
  return Status();
}

void EntityPass::write_Stamp() {
  std::string time = options_.stamp_clock ? options_.stamp_clock() : std::string();
  if (time != stamp_time_ || stamp_line_.empty()) {
    stamp_time_ = time;
    stamp_line_ = page_->encode(stamp_Text(time));
  }
  out_.write_line("999");
  out_.write_line(stamp_line_);
}

// Writes the entity from ent_Buf, all but the pair that ended it (written in
// the next round). Coordinates and heights of every TEXT entity are rewritten
// as numbers; only the entity on the chosen layer is moved, resized and
// stamped.
Status EntityPass::write_Text_Entity() {
  out_.write_line(ent_Buf[0]);
  out_.write_line(ent_Buf[1]);
  for (std::size_t i = 2; i + 1 < ent_Buf.size(); i += 2) {
    std::string_view code_line = ent_Buf[i];
    std::string_view value = ent_Buf[i + 1];
    std::size_t value_line = entity_first_line_ + i + 1;
    int code = group_Code(code_line);
    if (code == kEntityStart) break;
    Status status;
    switch (code) {
      case kX:
      case kY: {
        out_.write_line(code_line);
        double move = !on_layer_ ? 0 : code == kX ? param_.MoveX : param_.MoveY;
        status = write_Number(val_Of(value) + move, value_line);
        break;
      }
      case kAlignX:
      case kAlignY:
        // Text that is not left/baseline justified is placed by this point;
        // moving only the insertion point would leave it where it was.
        out_.write_line(code_line);
        if (on_layer_) {
          status = write_Number(val_Of(value) + (code == kAlignX ? param_.MoveX : param_.MoveY), value_line);
        } else {
          out_.write_line(value);
        }
        break;
      case kHeight:
        out_.write_line(code_line);
        if (on_layer_) {
          status = write_Number(param_.FixSize ? param_.StrH : param_.StrH * val_Of(value), value_line);
          write_Stamp();
        } else {
          status = write_Number(val_Of(value), value_line);
        }
        break;
      default:
        out_.write_line(code_line);
        out_.write_line(value);
    }
    if (!status.ok()) return status;
  }
  return Status();
}

// Copies the head of the file, up to and including the line "ENTITIES",
// watching the header for the drawing's code page on the way.
Status copy_Head(LineReader& in, LineWriter& out, HeaderCodePage* header) {
  std::string_view line;
  do {
    if (in.at_end()) {
      return Status::Error(in.name() + " に ENTITIES セクションがありません。DXF ファイルではないか、途中で切れています。");
    }
    Status status = in.read_line(&line);
    if (status.ok() && in.line_number() == 1) status = refuse_Binary(line, in);
    if (!status.ok()) return status;
    header->see(line);
    out.write_line(line);
  } while (line != "ENTITIES");
  return Status();
}

}  // namespace

std::string stamp_Text(std::string_view date_time) {
  std::string text = "Change by dumol ";
  text += date_time;
  return text;
}

Status convert_Lines(LineReader& in, LineWriter& out, const TrnParam& param, const TrnOptions& options,
                     TrnCounts* counts) {
  HeaderCodePage header;
  Status status = copy_Head(in, out, &header);
  if (!status.ok()) return status;
  std::unique_ptr<CodePage> page;
  status = open_Drawing_Code_Page(options.encoding, header, &page);
  if (!status.ok()) return status;
  EntityPass pass(in, out, param, options, page.get());
  return pass.run(counts);
}

Status trn_Dxf(const TrnParam& param, const TrnOptions& options, TrnCounts* counts) {
  if (param.Input == param.Oname || same_File(param.Input, param.Oname)) {
    return Status::Error(kMsgSameName);
  }
  std::unique_ptr<LineReader> in;
  Status status = LineReader::open(param.Input, &in);
  if (!status.ok()) return status;
  OutputFile file;
  status = file.create(param.Oname);
  if (!status.ok()) return status;
  LineWriter out(&file);
  TrnCounts done;
  status = convert_Lines(*in, out, param, options, &done);
  if (status.ok()) status = out.flush();
  if (status.ok()) status = file.commit();
  if (status.ok() && counts != nullptr) *counts = done;
  return status;
}

}  // namespace dumol
