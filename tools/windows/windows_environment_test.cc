// Checks that the Windows programs built here run as they will on a user's
// machine: started under wine by ctest, with Windows' own code-page tables
// and case mapping, which differ from ICU's in places (Shift-JIS 81 60 is
// FULLWIDTH TILDE in Windows' table, WAVE DASH in the JIS one).
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

namespace {

// `bytes` decoded by Windows in `code_page`; empty when it refuses them.
std::wstring decode(UINT code_page, const std::string& bytes) {
  const int length = static_cast<int>(bytes.size());
  const int size = MultiByteToWideChar(code_page, MB_ERR_INVALID_CHARS, bytes.data(), length, nullptr, 0);
  std::wstring text(static_cast<std::size_t>(size), L'\0');
  MultiByteToWideChar(code_page, MB_ERR_INVALID_CHARS, bytes.data(), length, text.data(), size);
  return text;
}

std::wstring upper(const std::wstring& text) {
  std::wstring out(text.size() * 2, L'\0');
  const int size = LCMapStringEx(LOCALE_NAME_INVARIANT, LCMAP_UPPERCASE, text.data(), static_cast<int>(text.size()),
                                 out.data(), static_cast<int>(out.size()), nullptr, nullptr, 0);
  out.resize(static_cast<std::size_t>(size));
  return out;
}

TEST(WindowsEnvironment, ShiftJisDecodesByWindowsTable) {
  struct Case {
    std::string bytes;
    std::wstring text;
  } cases[] = {
      {"\x83\x61", L"\u30C2"},                // ヂ
      {"\x90\x7D\x96\xCA", L"\u56F3\u9762"},  // 図面
      {"\x5C", L"\\"},                        // a backslash, not a yen sign
      {"\x81\x60", L"\uFF5E"},                // FULLWIDTH TILDE (JIS: WAVE DASH)
      {"\x87\x40", L"\u2460"},                // ①, from NEC's rows in Windows' table
  };
  for (const Case& c : cases) EXPECT_EQ(decode(932, c.bytes), c.text) << c.bytes;
}

TEST(WindowsEnvironment, ShiftJisRefusesACutCharacter) {
  EXPECT_EQ(decode(932, "\x81\x0A"), L"");
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_UNICODE_TRANSLATION));
  EXPECT_EQ(decode(932, "\x83"), L"");
}

TEST(WindowsEnvironment, UpperCaseLeavesKanaAlone) {
  EXPECT_EQ(upper(L"wall \u30C2 \uFF41"), L"WALL \u30C2 \uFF21");  // ａ -> Ａ
}

}  // namespace
