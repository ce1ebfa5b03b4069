// Which skin, style and string tables the windows get: the channel's own unpacked ones,
// or the built-in ones.
#include <gtest/gtest.h>
#include <windows.h>

#include "dialogs/ui_tables.h"
#include "support/win_test_util.h"
#include "ui/vw_skin_pool.h"

namespace kbase {
namespace {

TEST(UiTables, ChannelTablesReplaceTheBuiltInOnesAndBack) {
  test::TempFolder folder;
  const std::wstring install_res = folder.path() + L"install_res";
  CreateDirectoryW(install_res.c_str(), nullptr);
  ASSERT_TRUE(test::WriteWholeFile(
      install_res + L"\\6001.xml", "<skins><png name=\"channel_only_skin\" src=\"100\"/></skins>"));

  LoadUiTables(install_res, true);
  EXPECT_TRUE(VwSkinPool::Instance().Peek("channel_only_skin") != nullptr);
  EXPECT_TRUE(VwSkinPool::Instance().Peek("close") == nullptr);

  LoadUiTables(install_res, false);
  EXPECT_TRUE(VwSkinPool::Instance().Peek("channel_only_skin") == nullptr);
  EXPECT_TRUE(VwSkinPool::Instance().Peek("close") != nullptr);
}

}  // namespace
}  // namespace kbase
