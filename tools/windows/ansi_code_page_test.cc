// Linked into every GoogleTest program of the Windows build (see
// ansi_code_page.h).
#include "tools/windows/ansi_code_page.h"

#include <gtest/gtest.h>

namespace dumol {
namespace {

TEST(WineRun, HasTheAnsiCodePageItIsMeantFor) { EXPECT_EQ(ansi_code_page_mismatch(), ""); }

}  // namespace
}  // namespace dumol
