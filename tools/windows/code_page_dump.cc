// Writes to standard output what Windows makes of text in the code pages
// named on the command line, for tools/windows/code_page_compare to set
// beside ICU's results:
//
//   D PAGE BYTES TEXT  every single byte, and in the double-byte pages every
//                      two bytes whose first is 0x80 or above, decoded by
//                      MultiByteToWideChar(MB_ERR_INVALID_CHARS)
//   U CHAR TEXT        every character of the Basic Multilingual Plane (but
//                      the surrogates) in capitals by LCMapStringEx
//
// BYTES are hexadecimal; CHAR and TEXT are UTF-16 units in hexadecimal joined
// by '+', TEXT "-" where Windows refuses the bytes.
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

void print_units(const wchar_t* units, int size) {
  if (size <= 0) std::fputs(" -", stdout);
  for (int i = 0; i < size; ++i) std::printf("%c%04X", i == 0 ? ' ' : '+', static_cast<unsigned>(units[i]));
  std::fputc('\n', stdout);
}

void print_decoded(UINT page, const std::string& bytes) {
  wchar_t text[8];
  const int size = MultiByteToWideChar(page, MB_ERR_INVALID_CHARS, bytes.data(), static_cast<int>(bytes.size()),
                                       text, 8);
  std::printf("D %u ", page);
  for (char byte : bytes) std::printf("%02X", static_cast<unsigned char>(byte));
  print_units(text, size);
}

bool dump_page(UINT page) {
  CPINFO info;
  if (!GetCPInfo(page, &info)) return false;
  for (int first = 0; first < 0x100; ++first) print_decoded(page, std::string(1, static_cast<char>(first)));
  if (info.MaxCharSize < 2) return true;
  for (int first = 0x80; first < 0x100; ++first) {
    for (int second = 0; second < 0x100; ++second) {
      print_decoded(page, {static_cast<char>(first), static_cast<char>(second)});
    }
  }
  return true;
}

void dump_upper_case() {
  for (unsigned c = 0; c < 0x10000; ++c) {
    if (c >= 0xD800 && c < 0xE000) continue;
    const wchar_t source = static_cast<wchar_t>(c);
    wchar_t upper[8];
    const int size = LCMapStringEx(LOCALE_NAME_INVARIANT, LCMAP_UPPERCASE, &source, 1, upper, 8, nullptr, nullptr, 0);
    std::printf("U %04X", c);
    print_units(upper, size);
  }
}

}  // namespace

int main(int argc, char** argv) {
  _setmode(_fileno(stdout), _O_BINARY);  // lines end in LF, as on Linux
  for (int i = 1; i < argc; ++i) {
    if (!dump_page(static_cast<UINT>(std::strtoul(argv[i], nullptr, 10)))) {
      std::fprintf(stderr, "code page %s: not installed\n", argv[i]);
      return 1;
    }
  }
  dump_upper_case();
  return 0;
}
