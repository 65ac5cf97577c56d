// The command line and the console on Windows.
#include <windows.h>
#include <shellapi.h>

#include <iostream>
#include <streambuf>

#include "batch/console.h"
#include "platform/windows_text.h"

namespace dumol {
namespace {

// The length of `text` without a UTF-8 character cut at its end.
std::size_t whole_characters(const char* text, std::size_t size) {
  std::size_t start = size;  // just after the last character's first byte
  while (start > 0 && size - start < 3 && (static_cast<unsigned char>(text[start - 1]) & 0xC0) == 0x80) --start;
  if (start == 0) return size;
  const unsigned char first = static_cast<unsigned char>(text[start - 1]);
  const std::size_t needed = first >= 0xF0 ? 4 : first >= 0xE0 ? 3 : first >= 0xC0 ? 2 : 1;
  return size - (start - 1) < needed ? start - 1 : size;
}

// A stream buffer that hands its text to write_text() when it is flushed
// and when it is full, then keeping back a character cut at its end: a
// console write never splits a character.
class WindowsTextBuffer : public std::streambuf {
 public:
  explicit WindowsTextBuffer(DWORD which) : handle_(GetStdHandle(which)) { setp(buffer_, buffer_ + kSize); }

 protected:
  int_type overflow(int_type c) override {
    if (!write_out(whole_characters(buffer_, pending()))) return traits_type::eof();
    if (!traits_type::eq_int_type(c, traits_type::eof())) {
      *pptr() = traits_type::to_char_type(c);
      pbump(1);
    }
    return traits_type::not_eof(c);
  }
  int sync() override { return write_out(pending()) ? 0 : -1; }

 private:
  std::size_t pending() const { return static_cast<std::size_t>(pptr() - pbase()); }

  // Writes the first `size` bytes and keeps the rest.
  bool write_out(std::size_t size) {
    const std::size_t kept = pending() - size;
    const bool written = write_text(handle_, std::string_view(buffer_, size));
    traits_type::move(buffer_, buffer_ + size, kept);
    setp(buffer_, buffer_ + kSize);
    pbump(static_cast<int>(kept));
    return written;
  }

  static constexpr std::size_t kSize = 4096;
  const HANDLE handle_;
  char buffer_[kSize];
};

}  // namespace

std::vector<std::string> command_line_arguments(int, char**) {
  int count = 0;
  wchar_t** arguments = CommandLineToArgvW(GetCommandLineW(), &count);
  std::vector<std::string> utf8;
  for (int i = 1; i < count; ++i) utf8.push_back(utf8_from_wide(arguments[i]));
  LocalFree(arguments);
  return utf8;
}

void use_utf8_console() {
  // Never destroyed: the streams are flushed after the program's own
  // objects are gone.
  std::cout.rdbuf(new WindowsTextBuffer(STD_OUTPUT_HANDLE));
  std::cerr.rdbuf(new WindowsTextBuffer(STD_ERROR_HANDLE));
  std::cerr.setf(std::ios::unitbuf);
}

}  // namespace dumol
