// How long the window tests wait. A wait in a test guards against a hang;
// it never measures speed (bench/ does): a busy machine, a sanitizer build
// or wine may take many times longer than a quiet optimised build, and the
// test must pass all the same. Every wait in the window tests uses this
// guard, the same in every build.
#ifndef DUMOL_UI_TEST_WAIT_H_
#define DUMOL_UI_TEST_WAIT_H_

#include <QtTest>

namespace dumol::testing {

// A minute: far beyond anything the tests wait for, short of a hang.
inline constexpr int kHangGuardMs = 60'000;

}  // namespace dumol::testing

// QTRY_VERIFY and its kin with the hang guard in place of Qt's five seconds.
#define DUMOL_TRY_VERIFY(expr) QTRY_VERIFY_WITH_TIMEOUT(expr, ::dumol::testing::kHangGuardMs)
#define DUMOL_TRY_VERIFY2(expr, message) QTRY_VERIFY2_WITH_TIMEOUT(expr, message, ::dumol::testing::kHangGuardMs)
#define DUMOL_TRY_COMPARE(actual, expected) \
  QTRY_COMPARE_WITH_TIMEOUT(actual, expected, ::dumol::testing::kHangGuardMs)

#endif  // DUMOL_UI_TEST_WAIT_H_
