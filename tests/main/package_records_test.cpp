// Recorded package paths are the machine's: a value planted in the user's own classes,
// which HKEY_CLASSES_ROOT would prefer, is never read.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "common/win/registry_keys.h"
#include "main/package_records.h"

namespace kbase {
namespace {

const std::wstring kUserRecordsKey = std::wstring(L"Software\\Classes\\") + kInstallerRecordsKey;
constexpr KChannelId kChannel = {186, 336, 1};

void SetValue(HKEY root, const std::wstring& key, const wchar_t* value) {
  HKEY opened = nullptr;
  ASSERT_EQ(RegCreateKeyExW(root, key.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &opened,
                            nullptr),
            ERROR_SUCCESS);
  if (value != nullptr) {
    RegSetValueExW(opened, L"PacketPath_186_336_1", 0, REG_SZ,
                   reinterpret_cast<const BYTE*>(value),
                   static_cast<DWORD>((wcslen(value) + 1) * sizeof(wchar_t)));
  }
  RegCloseKey(opened);
}

class PackageRecordsTest : public ::testing::Test {
 protected:
  void TearDown() override {
    RegDeleteTreeW(HKEY_LOCAL_MACHINE, kInstallerRecordsMachineKey);
    RegDeleteKeyW(HKEY_LOCAL_MACHINE, kInstallerRecordsMachineKey);
    RegDeleteTreeW(HKEY_CURRENT_USER, kUserRecordsKey.c_str());
    RegDeleteKeyW(HKEY_CURRENT_USER, kUserRecordsKey.c_str());
  }
};

TEST_F(PackageRecordsTest, OnlyTheMachinesRecordIsRead) {
  const struct {
    const char* name;
    const wchar_t* machine;  // nullptr: no key
    const wchar_t* user;     // nullptr: no key
    const wchar_t* read;
  } kCases[] = {
      {"machine record", L"C:\\pkg\\setup.exe", nullptr, L"C:\\pkg\\setup.exe"},
      {"planted by the user only", nullptr, L"C:\\Users\\x\\evil.exe", L""},
      {"planted over the machine's", L"C:\\pkg\\setup.exe", L"C:\\Users\\x\\evil.exe",
       L"C:\\pkg\\setup.exe"},
  };
  for (const auto& c : kCases) {
    TearDown();
    if (c.machine != nullptr) SetValue(HKEY_LOCAL_MACHINE, kInstallerRecordsMachineKey, c.machine);
    if (c.user != nullptr) SetValue(HKEY_CURRENT_USER, kUserRecordsKey, c.user);
    EXPECT_EQ(ReadPackagePath(kChannel, 1), c.read) << c.name;
  }
}

TEST_F(PackageRecordsTest, RecordsGoToTheMachineEvenWhenTheUserHasTheKey) {
  SetValue(HKEY_CURRENT_USER, kUserRecordsKey, nullptr);
  EXPECT_FALSE(RecordPackagePath(kChannel, 1, L"C:\\pkg\\a.exe"));  // never created
  SetValue(HKEY_LOCAL_MACHINE, kInstallerRecordsMachineKey, nullptr);
  ASSERT_TRUE(RecordPackagePath(kChannel, 1, L"C:\\pkg\\a.exe"));
  EXPECT_EQ(ReadPackagePath(kChannel, 1), L"C:\\pkg\\a.exe");
  HKEY user = nullptr;
  ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, kUserRecordsKey.c_str(), 0, KEY_QUERY_VALUE, &user),
            ERROR_SUCCESS);
  EXPECT_NE(RegQueryValueExW(user, L"PacketPath_186_336_1", nullptr, nullptr, nullptr, nullptr),
            ERROR_SUCCESS);
  RegCloseKey(user);
}

}  // namespace
}  // namespace kbase
