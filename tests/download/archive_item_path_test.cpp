// Which archive item names may be joined to the extraction folder.
#include <gtest/gtest.h>

#include <string>

#include "download/archive_item_path.h"

namespace kbase {
namespace {

TEST(ArchiveItemPath, OnlyOrdinaryNamesBelowTheFolder) {
  const struct {
    const wchar_t* path;
    bool safe;
  } kCases[] = {
      {L"top.txt", true},
      {L"install_res\\6000.xml", true},
      {L"sub/deeper/note.txt", true},
      {L".hidden", true},
      {L"a..b", true},
      {L"", false},
      {L"..", false},
      {L"..\\x", false},
      {L"../x", false},
      {L"a\\..\\..\\x", false},
      {L"a\\..", false},
      {L".\\x", false},
      {L"...\\x", false},
      {L". .\\x", false},
      {L"a\\.. \\x", false},
      {L"\\x", false},
      {L"/x", false},
      {L"\\\\server\\share\\x", false},
      {L"C:x", false},
      {L"C:\\x", false},
      {L"x:stream", false},
      {L"a\\\\b", false},
      {L"a\\", false},
      // Windows drops trailing dots and spaces, so these would name another file.
      {L"a.", false},
      {L"a \\x", false},
      {L"dir.\\x", false},
      {L"x\\name.txt ", false},
      // Device names open the device whatever their extension or folder.
      {L"CON", false},
      {L"nul.txt", false},
      {L"sub\\COM1", false},
      {L"AUX.sys", false},
      {L"CONIN$", false},
      {L"conout$.log", false},
      {L"lpt9.x.y", false},
      {L"CON .txt", false},
      {L"CONSOLE.txt", true},
      {L"COM10", true},
      {L"nulx", true},
      {L"sub\\auxiliary.dat", true},
  };
  for (const auto& c : kCases) {
    const std::wstring path = c.path;
    EXPECT_EQ(IsSafeArchiveItemPath(path), c.safe) << std::string(path.begin(), path.end());
  }
}

}  // namespace
}  // namespace kbase
