// Links where the elevated installer writes. Windows code under Wine cannot make links,
// so the "wine_links" fixture makes them (tests/support/wine_links.sh): Unix symbolic
// links, which Wine shows as reparse points and follows.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "common/log/install_log.h"
#include "common/win/link_check.h"
#include "support/win_test_util.h"

namespace kbase {
namespace {

const std::wstring kLinks = L"C:\\kinst-links\\";

TEST(PathHasLink, FindsALinkOnTheWayAndStopsAtTheFirstMissingPart) {
  ASSERT_TRUE(test::FileExists(kLinks + L"target")) << "the wine_links fixture did not run";
  const struct {
    std::wstring path;
    bool link;
  } cases[] = {
      {kLinks + L"target", false},
      {kLinks + L"target\\missing\\deeper\\file.txt", false},
      {kLinks + L"missing\\file.txt", false},
      {L"\\\\?\\" + kLinks + L"target", false},
      {kLinks + L"link", true},
      {kLinks + L"link\\file.txt", true},
      {L"\\\\?\\" + kLinks + L"link\\file.txt", true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(PathHasLink(c.path), c.link) << std::string(c.path.begin(), c.path.end());
  }
}

TEST(CreateFileWithoutLinks, CreatesNothingThroughALink) {
  ASSERT_TRUE(test::FileExists(kLinks + L"target")) << "the wine_links fixture did not run";
  EXPECT_FALSE(CreateFileWithoutLinks(kLinks + L"link\\planted.txt", GENERIC_WRITE, 0).valid());
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CANT_ACCESS_FILE));
  EXPECT_FALSE(test::FileExists(kLinks + L"target\\planted.txt"));

  // A plain path is created, and an existing file truncated, as CREATE_ALWAYS does.
  const std::wstring plain = kLinks + L"target\\file.txt";
  ASSERT_TRUE(test::WriteWholeFile(plain, "old"));
  EXPECT_TRUE(CreateFileWithoutLinks(plain, GENERIC_WRITE, 0).valid());
  std::string bytes;
  ASSERT_TRUE(test::ReadWholeFile(plain, &bytes));
  EXPECT_EQ(bytes, "");
}

// The install log is appended to elevated in the user's temporary folder: through a link
// in its place nothing is written.
TEST(InstallLog, WritesNothingThroughALink) {
  ASSERT_TRUE(test::FileExists(kLinks + L"target")) << "the wine_links fixture did not run";
  KInstallLog log;
  ASSERT_EQ(log.Open(kLinks + L"link\\kinst.log"), 1);
  log.Write("a line for the link");
  log.Close();
  EXPECT_FALSE(test::FileExists(kLinks + L"target\\kinst.log"));
}

}  // namespace
}  // namespace kbase
