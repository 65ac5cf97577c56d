// Reads what tools/windows/code_page_dump wrote under Windows (or wine) and
// prints, as Markdown, where ICU - which dumol uses on Linux, with the names
// dxf/code_page.cc gives the drawings' code pages - reads the same bytes
// otherwise, and where it writes their characters' capitals otherwise.
//
// Two bytes are compared only when both sides refuse the first byte alone,
// that is when it starts a double-byte character (or is invalid) on both:
// any other pair is two characters, each already compared alone.
#include <unicode/locid.h>
#include <unicode/ucnv.h>
#include <unicode/unistr.h>

#include <cstdio>
#include <iostream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Text = std::optional<std::u16string>;  // nullopt: refused

// The DOS pages (437 to 869) are IBM's, the others Windows' own.
std::string icu_name(unsigned page) {
  // 932 is matched first because, being 874 or more, it would otherwise be named windows-932; for
  // example 850 gives ibm-850 and 1252 gives windows-1252.
  if (page == 932) return "windows-31j";
  if (page < 874) return "ibm-" + std::to_string(page);
  return "windows-" + std::to_string(page);
}

// The reset clears state left by the previous sequence, so each sequence is read on its own. With
// the stop callback, a byte that cannot be mapped fails the call, and so does a result longer than
// eight units; either way the result is nullopt.
Text icu_decode(UConverter* converter, const std::string& bytes) {
  UErrorCode error = U_ZERO_ERROR;
  char16_t out[8];
  ucnv_reset(converter);
  int32_t size = ucnv_toUChars(converter, out, 8, bytes.data(), static_cast<int32_t>(bytes.size()), &error);
  if (U_FAILURE(error)) return std::nullopt;
  return std::u16string(out, static_cast<std::size_t>(size));
}

// The root locale is used so that no language's own casing rules apply.
std::u16string icu_upper(const std::u16string& text) {
  icu::UnicodeString unicode(text.data(), static_cast<int32_t>(text.size()));
  unicode.toUpper(icu::Locale::getRoot());
  return std::u16string(unicode.getBuffer(), static_cast<std::size_t>(unicode.length()));
}

// "-" means Windows refused the bytes; otherwise the field holds hex UTF-16 units joined by '+',
// so "D842+DF9F" gives two units.
Text parse_units(const std::string& field) {
  if (field == "-") return std::nullopt;
  std::u16string units;
  std::istringstream in(field);
  std::string unit;
  while (std::getline(in, unit, '+')) units += static_cast<char16_t>(std::stoul(unit, nullptr, 16));
  return units;
}

// Gives "U+0041 U+0042" style text; an empty but accepted result prints as "nothing". Eight bytes
// hold " U+FFFF" and its terminator.
std::string shown(const Text& text) {
  if (!text) return "refused";
  std::string out;
  for (char16_t unit : *text) {
    char hex[8];
    std::snprintf(hex, sizeof hex, "%sU+%04X", out.empty() ? "" : " ", static_cast<unsigned>(unit));
    out += hex;
  }
  return out.empty() ? "nothing" : out;
}

// One line of the report: consecutive byte sequences that differ in the same
// way (both read, or only one side) are shown as one range.
struct Run {
  // These are the hex strings of the range's first and last sequences, with both sides' readings
  // at each end and the number of sequences in between.
  std::string first, last;
  Text windows_first, icu_first, windows_last, icu_last;
  int count = 0;
};

// The kinds are 0 when both refuse, 1 when only Windows reads, 2 when only ICU reads, and 3 when
// both read.
int kind(const Text& windows, const Text& icu) { return (windows ? 1 : 0) + (icu ? 2 : 0); }

class PageReport {
 public:
  explicit PageReport(unsigned page) : page_(page) {
    UErrorCode error = U_ZERO_ERROR;
    converter_ = ucnv_open(icu_name(page).c_str(), &error);
    if (U_FAILURE(error)) throw std::runtime_error("ICU has no " + icu_name(page));
    error = U_ZERO_ERROR;
    ucnv_setToUCallBack(converter_, UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &error);
  }
  PageReport(const PageReport&) = delete;
  ~PageReport() { ucnv_close(converter_); }

  // A single byte records whether both sides refuse it. A pair is compared only if its first byte
  // was recorded as refused, so a pair whose first byte has not yet been seen alone is skipped.
  void see(const std::string& hex, const Text& windows) {
    std::string bytes;
    for (std::size_t i = 0; i < hex.size(); i += 2) bytes += static_cast<char>(std::stoul(hex.substr(i, 2), nullptr, 16));
    Text icu = icu_decode(converter_, bytes);
    const auto first = static_cast<unsigned char>(bytes[0]);
    if (bytes.size() == 1) {
      refused_alone_[first] = !windows && !icu;
    } else if (!refused_alone_[first]) {
      return;
    }
    ++compared_;
    // Every one-unit reading from either side is kept, so that see_upper checks only characters
    // this page can produce.
    for (const Text& text : {windows, icu}) {
      if (text && text->size() == 1) characters_.insert((*text)[0]);
    }
    // Agreement, including both refusing, ends the current run.
    if (windows == icu) {
      last_differed_ = false;
      return;
    }
    // A run is extended only while consecutive sequences differ in the same kind; for example, 81
    // and then 82 both read only by Windows give one run of count 2.
    if (!last_differed_ || kind(windows, icu) != kind_) {
      runs_.push_back({hex, hex, windows, icu, windows, icu, 0});
      kind_ = kind(windows, icu);
      last_differed_ = true;
    }
    Run& run = runs_.back();
    run.last = hex;
    run.windows_last = windows;
    run.icu_last = icu;
    ++run.count;
  }

  // A Windows refusal (nullopt) never equals ICU's string, so it is always listed.
  void see_upper(char16_t c, const Text& windows) {
    if (!characters_.count(c)) return;
    std::u16string icu = icu_upper(std::u16string(1, c));
    if (windows != icu) upper_differences_.push_back({c, windows, icu});
  }

  void print() const {
    std::printf("\n#### %u (ICU: %s)\n\n", page_, icu_name(page_).c_str());
    int differing = 0;
    // The differing total sums run counts, which equals every compared sequence that differed.
    for (const Run& run : runs_) differing += run.count;
    std::printf("%d of %d byte sequences read otherwise", differing, compared_);
    std::printf(runs_.empty() ? ".\n" : ":\n\n");
    for (const Run& run : runs_) {
      if (run.count == 1) {
        std::printf("- `%s`: Windows %s, ICU %s\n", run.first.c_str(), shown(run.windows_first).c_str(),
                    shown(run.icu_first).c_str());
      } else {
        std::printf("- `%s`..`%s` (%d): Windows %s .. %s, ICU %s .. %s\n", run.first.c_str(), run.last.c_str(),
                    run.count, shown(run.windows_first).c_str(), shown(run.windows_last).c_str(),
                    shown(run.icu_first).c_str(), shown(run.icu_last).c_str());
      }
    }
    std::printf("\n%zu of its %zu characters in capitals otherwise", upper_differences_.size(), characters_.size());
    std::printf(upper_differences_.empty() ? ".\n" : ":\n\n");
    for (const auto& [c, windows, icu] : upper_differences_) {
      std::printf("- U+%04X: Windows %s, ICU %s\n", static_cast<unsigned>(c), shown(windows).c_str(),
                  shown(icu).c_str());
    }
  }

 private:
  struct UpperDifference {
    char16_t c;
    Text windows;
    std::u16string icu;
  };
  unsigned page_;
  UConverter* converter_ = nullptr;
  bool refused_alone_[256] = {};
  int compared_ = 0;
  std::vector<Run> runs_;
  int kind_ = 0;
  bool last_differed_ = false;
  std::set<char16_t> characters_;
  std::vector<UpperDifference> upper_differences_;
};

}  // namespace

// Input lines are "D page hex units" and "U character capitals". A U line reaches only pages
// already created by earlier D lines. The map prints pages in ascending order.
int main() {
  std::map<unsigned, PageReport> pages;
  std::string line;
  while (std::getline(std::cin, line)) {
    std::istringstream fields(line);
    std::string type, a, b, c;
    fields >> type >> a >> b;
    if (type == "D") {
      fields >> c;
      const unsigned page = static_cast<unsigned>(std::stoul(a));
      // The report is built in place because PageReport cannot be copied; a page that ICU lacks
      // throws here.
      PageReport& report = pages.try_emplace(page, page).first->second;
      report.see(b, parse_units(c));
    } else if (type == "U") {
      const char16_t character = static_cast<char16_t>(std::stoul(a, nullptr, 16));
      for (auto& [page, report] : pages) report.see_upper(character, parse_units(b));
    }
  }
  for (const auto& [page, report] : pages) report.print();
  return 0;
}
