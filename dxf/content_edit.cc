#include "dxf/content_edit.h"

#include <cstdio>

#include "dxf/messages.h"
#include "dxf/mtext_codes.h"

namespace dumol {
namespace {

// A stretch of content: a run of text that may be matched, `text` holding
// its characters (UTF-8), or bytes that stay as they are.
struct Stretch {
  std::string_view bytes;
  bool run = false;
  std::string text;
};

bool is_hex(char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'); }

// The length of the "\U+XXXX" form at the start of `bytes`, or 0.
std::size_t unicode_form_size(std::string_view bytes) {
  constexpr std::size_t kSize = 7;
  if (bytes.size() < kSize || bytes.compare(0, 3, "\\U+") != 0) return 0;
  for (std::size_t i = 3; i < kSize; ++i) {
    if (!is_hex(bytes[i])) return 0;
  }
  return kSize;
}

std::size_t character_size(std::string_view bytes, CodePage* page) {
  return page == nullptr ? 1 : page->character_size(bytes);
}

// Whether `bytes`, one character or more, read as `text` and written back
// give the same bytes, and `text` holds no backslash that decode() wrote
// (a doubled one, or one of an invalid byte's "\xNN").
bool reads_back(std::string_view bytes, const std::string& text, CodePage* page) {
  if (text != "\\" && text.find('\\') != std::string::npos) return false;
  return page->encode(text) == bytes;
}

void add(std::vector<Stretch>* out, std::string_view whole, std::size_t begin, std::size_t end, bool run,
         std::string text = std::string()) {
  if (!out->empty() && out->back().run == run &&
      out->back().bytes.data() + out->back().bytes.size() == whole.data() + begin) {
    Stretch& last = out->back();
    last.bytes = std::string_view(last.bytes.data(), last.bytes.size() + end - begin);
    last.text += text;
    return;
  }
  out->push_back(Stretch{whole.substr(begin, end - begin), run, std::move(text)});
}

// Adds content[begin, end), which holds no code, as runs: at once when it
// reads back as it is (nearly always), else a character at a time, the
// characters that do not (invalid bytes, the rare characters a code page
// writes otherwise than it reads) staying as they are.
void add_text(std::vector<Stretch>* out, std::string_view content, std::size_t begin, std::size_t end,
              CodePage* page) {
  if (begin == end) return;
  const std::string_view bytes = content.substr(begin, end - begin);
  std::string text = page->decode(bytes);
  if (reads_back(bytes, text, page)) {
    add(out, content, begin, end, true, std::move(text));
    return;
  }
  for (std::size_t at = begin; at < end;) {
    const std::size_t size = character_size(content.substr(at, end - at), page);
    const std::string_view character = content.substr(at, size);
    std::string one = page->decode(character);
    const bool run = reads_back(character, one, page);
    add(out, content, at, at + size, run, run ? std::move(one) : std::string());
    at += size;
  }
}

// `content` as runs and the stretches between them (see content_edit.h).
std::vector<Stretch> stretches(std::string_view content, bool mtext, CodePage* page) {
  std::vector<Stretch> out;
  const std::vector<MtextCode> codes = mtext ? mtext_codes(content, page) : std::vector<MtextCode>();
  std::size_t code = 0, text_from = 0, at = 0;
  while (at < content.size()) {
    std::size_t kept = 0;
    if (code < codes.size() && codes[code].begin == at) {
      kept = codes[code++].end - at;
    } else if (content[at] == '\\') {
      kept = unicode_form_size(content.substr(at));
      if (kept == 0 && mtext) kept = 1 + (at + 1 < content.size() ? character_size(content.substr(at + 1), page) : 0);
    }
    if (kept == 0) {
      at += character_size(content.substr(at), page);
      continue;
    }
    add_text(&out, content, text_from, at, page);
    add(&out, content, at, at + kept, false);
    at += kept;
    text_from = at;
  }
  add_text(&out, content, text_from, content.size(), page);
  return out;
}

// The text of a replaced MTEXT run as its content writes it.
std::string mtext_escaped(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '\n') {
      out += "\\P";
      continue;
    }
    if (c == '\\' || c == '{' || c == '}') out += '\\';
    out += c;
  }
  return out;
}

std::size_t utf8_size(unsigned char lead) { return lead < 0xC0 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4; }

// The first character of `text` (UTF-8) that `page` cannot write, or "":
// one it lacks, and a line end, which no value line can hold.
std::string_view unwritable_character(std::string_view text, CodePage* page) {
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t size = std::min(utf8_size(static_cast<unsigned char>(text[at])), text.size() - at);
    const std::string_view character = text.substr(at, size);
    if (character == "\r" || character == "\n") return character;
    if (size > 1 && page->decode(page->encode(character)) != character) return character;
    at += size;
  }
  return std::string_view();
}

}  // namespace

ContentEdit::ContentEdit(std::vector<Step> steps) : steps_(std::move(steps)) {}
ContentEdit::~ContentEdit() = default;

Status ContentEdit::compile(const std::vector<TextReplacement>& replacements, std::unique_ptr<ContentEdit>* edit) {
  std::vector<Step> steps;
  for (const TextReplacement& r : replacements) {
    if (r.find.empty()) continue;
    Step step{r, nullptr};
    if (r.regex) {
      Status status = TextPattern::compile(r.find, r.replacement, &step.pattern);
      if (!status.ok()) return status;
    }
    steps.push_back(std::move(step));
  }
  edit->reset(steps.empty() ? nullptr : new ContentEdit(std::move(steps)));
  return Status();
}

// Whether a replacement may match in `content`: false only when every one
// is literal text that the code page writes and whose bytes are nowhere in
// `content`. A literal that the code page cannot write can only match what
// an earlier replacement brought in.
bool ContentEdit::may_match(std::string_view content, CodePage* page) const {
  for (const Step& step : steps_) {
    if (step.pattern != nullptr) return true;
    const std::string bytes = page->encode(step.replacement.find);
    if (page->decode(bytes) == step.replacement.find && content.find(bytes) != std::string_view::npos) return true;
  }
  return false;
}

// Makes the replacements on `*text`, one after the other.
Status ContentEdit::replace(std::string* text, std::size_t* occurrences) {
  for (Step& step : steps_) {
    std::size_t count = 0;
    if (step.pattern != nullptr) {
      Status status = step.pattern->replace_all(text, &count);
      if (!status.ok()) return status;
    } else {
      const std::string& find = step.replacement.find;
      std::string out;
      std::size_t from = 0;
      for (std::size_t at; (at = text->find(find, from)) != std::string::npos; from = at + find.size(), ++count) {
        out.append(*text, from, at - from);
        out += step.replacement.replacement;
      }
      if (count > 0) *text = out + text->substr(from);
    }
    *occurrences += count;
  }
  return Status();
}

Status ContentEdit::edit(std::string_view content, bool mtext, CodePage* page, std::string* edited,
                         std::size_t* occurrences) {
  *occurrences = 0;
  edited->clear();
  if (!may_match(content, page)) return Status();
  std::vector<Stretch> parts = stretches(content, mtext, page);
  std::size_t replaced = 0;
  for (Stretch& part : parts) {
    if (!part.run) continue;
    std::size_t count = 0;
    Status status = replace(&part.text, &count);
    if (!status.ok()) return status;
    if (count == 0) part.run = false;  // written as it was
    replaced += count;
  }
  if (replaced == 0) return Status();
  std::string out;
  for (const Stretch& part : parts) {
    if (!part.run) {
      out += part.bytes;
      continue;
    }
    const std::string text = mtext ? mtext_escaped(part.text) : part.text;
    if (std::string_view bad = unwritable_character(text, page); !bad.empty()) {
      return Status::error(msg_unwritable_character(part.text, bad));
    }
    out += page->encode(text);
  }
  *edited = std::move(out);
  *occurrences = replaced;
  return Status();
}

Status ContentEdit::edit_string(std::string_view value, CodePage* page, std::string* edited,
                                std::size_t* occurrences) {
  return edit(value, false, page, edited, occurrences);
}

Status ContentEdit::edit_mtext(const std::vector<std::string_view>& pieces, CodePage* page,
                               std::vector<std::string>* edited, std::size_t* occurrences) {
  edited->clear();
  std::string content;
  for (std::string_view piece : pieces) content += piece;
  std::string out;
  Status status = edit(content, true, page, &out, occurrences);
  if (status.ok() && *occurrences > 0) *edited = content_pieces(out, page, kPieceBytes);
  return status;
}

std::vector<std::string> content_pieces(std::string_view content, CodePage* page, std::size_t limit) {
  std::vector<std::string> pieces;
  std::size_t begin = 0, at = 0;
  while (at < content.size()) {
    const std::size_t size = character_size(content.substr(at), page);
    if (at + size - begin > limit && at > begin) {
      pieces.emplace_back(content.substr(begin, at - begin));
      begin = at;
    }
    at += size;
  }
  pieces.emplace_back(content.substr(begin));
  return pieces;
}

}  // namespace dumol
