// Which install paths the product setup can be given: the path is quoted inside the
// setup's argument line and created by the setup, so anything Windows refuses is out.
#include <gtest/gtest.h>

#include <string>

#include "main/install_path_rule.h"

namespace kbase {
namespace {

TEST(InstallPathRule, DriveRootedPathsWithValidNames) {
  const struct {
    std::wstring path;
    bool usable;
  } cases[] = {
      {L"c:\\program files\\vesmark\\vesmark antivirus\\", true},
      {L"D:\\Tovel", true},
      {L"C:\\", true},
      {L"C:\\软件\\安装", true},
      {L"C:\\a.b\\c d\\e", true},
      // the quote would close the argument it travels in
      {L"C:\\a\"&hwnd=0", false},
      {L"C:\\a<b", false},
      {L"C:\\a|b", false},
      {L"C:\\a?", false},
      {L"C:\\a*", false},
      {L"C:\\a:b", false},
      {L"C:\\a/b", false},
      {L"C:\\a\tb", false},
      {std::wstring(L"C:\\a\0b", 6), false},
      // not rooted on a drive
      {L"", false},
      {L"C:", false},
      {L"C:a\\b", false},
      {L"\\\\server\\share\\x", false},
      {L"tovel", false},
      {L"1:\\x", false},
      // names Windows trims or cannot hold
      {L"C:\\a.\\b", false},
      {L"C:\\a \\b", false},
      {L"C:\\a\\b.", false},
      {L"C:\\a\\\\b", false},
      {L"C:\\" + std::wstring(255, L'x'), true},
      {L"C:\\" + std::wstring(257, L'x'), false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsUsableInstallPath(c.path), c.usable) << c.path.size();
}

}  // namespace
}  // namespace kbase
