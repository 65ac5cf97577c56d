#include "dxf/content_edit.h"

#include <algorithm>
#include <map>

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

std::string utf8_of(unsigned value) {
  std::string out;
  if (value < 0x800) {
    out += static_cast<char>(0xC0 | (value >> 6));
  } else {
    out += static_cast<char>(0xE0 | (value >> 12));
    out += static_cast<char>(0x80 | ((value >> 6) & 0x3F));
  }
  out += static_cast<char>(0x80 | (value & 0x3F));
  return out;
}

// The character (UTF-8) that the "\U+XXXX" form at the start of `bytes`
// names, when it is one beyond ASCII (and no half of a surrogate pair);
// else "". An ASCII one stays as written: its character would read as a
// code.
std::string unicode_form_character(std::string_view bytes) {
  if (unicode_form_size(bytes) == 0) return std::string();
  unsigned value = 0;
  for (char c : bytes.substr(3, 4)) value = value * 16 + static_cast<unsigned>(c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10);
  if (value < 0x80 || (value >= 0xD800 && value <= 0xDFFF)) return std::string();
  return utf8_of(value);
}

// The characters that stood as "\U+XXXX" forms, each with the first form
// it was read from: a changed run writes them so again.
using Forms = std::map<std::string, std::string, std::less<>>;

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

// `content` as runs and the stretches between them (see content_edit.h);
// the "\U+XXXX" forms read into runs are noted in `*forms`.
std::vector<Stretch> stretches(std::string_view content, bool mtext, CodePage* page, Forms* forms) {
  std::vector<Stretch> out;
  const std::vector<MtextCode> codes = mtext ? mtext_codes(content, page) : std::vector<MtextCode>();
  std::size_t code = 0, text_from = 0, at = 0;
  while (at < content.size()) {
    std::size_t kept = 0;
    if (code < codes.size() && codes[code].begin == at) {
      kept = codes[code++].end - at;
    } else if (content[at] == '\\') {
      kept = unicode_form_size(content.substr(at));
      if (std::string character = unicode_form_character(content.substr(at)); !character.empty()) {
        add_text(&out, content, text_from, at, page);
        forms->emplace(character, content.substr(at, kept));
        add(&out, content, at, at + kept, true, character);
        at += kept;
        text_from = at;
        continue;
      }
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

// Calls `see` with each character of `text` (UTF-8).
template <typename See>
void for_each_character(std::string_view text, See see) {
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t size = std::min(utf8_size(static_cast<unsigned char>(text[at])), text.size() - at);
    see(text.substr(at, size));
    at += size;
  }
}

// The first character of `text` (UTF-8) that `page` cannot write, or "":
// one it lacks and that no form of `forms` writes, and a line end, which
// no value line can hold.
std::string_view unwritable_character(std::string_view text, CodePage* page, const Forms& forms) {
  std::string_view bad;
  for_each_character(text, [&](std::string_view character) {
    if (!bad.empty() || forms.count(character) != 0) return;
    if (character == "\r" || character == "\n" ||
        (character.size() > 1 && page->decode(page->encode(character)) != character)) {
      bad = character;
    }
  });
  return bad;
}

// `text` (UTF-8) in the bytes of `page`, each character of `forms` as the
// "\U+XXXX" form it was read from.
std::string encoded(const std::string& text, CodePage* page, const Forms& forms) {
  if (forms.empty()) return page->encode(text);
  std::string out, native;
  for_each_character(text, [&](std::string_view character) {
    auto form = forms.find(character);
    if (form == forms.end()) {
      native += character;
      return;
    }
    out += page->encode(native) + form->second;
    native.clear();
  });
  return out + page->encode(native);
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

// Whether a replacement may match in `content`: false only when it holds
// no "\U+" form and every one is literal text that the code page writes
// and whose bytes are nowhere in `content`. A literal that the code page
// cannot write can only match such a form or what an earlier replacement
// brought in.
bool ContentEdit::may_match(std::string_view content, CodePage* page) const {
  if (content.find("\\U+") != std::string_view::npos) return true;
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
  Forms forms;
  std::vector<Stretch> parts = stretches(content, mtext, page, &forms);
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
    if (std::string_view bad = unwritable_character(text, page, forms); !bad.empty()) {
      return Status::error(msg_unwritable_character(part.text, bad));
    }
    out += encoded(text, page, forms);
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
