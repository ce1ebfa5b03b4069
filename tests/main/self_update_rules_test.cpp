// The self-update's text rules: the update information's address from the build's host
// setting, and the name a newer build is stored under.
#include <gtest/gtest.h>

#include "main/self_update_rules.h"

namespace kbase {
namespace {

TEST(SelfUpdateRules, InformationUrlFromBareHostsAndFullAddresses) {
  const struct {
    const char* host;
    const char* url;
  } cases[] = {
      {"update.vesmark.com", "http://update.vesmark.com/defend/o1/jcqgx.ini"},
      {"127.0.0.1:18080", "http://127.0.0.1:18080/defend/o1/jcqgx.ini"},
      {"https://update.vesmark.com", "https://update.vesmark.com/defend/o1/jcqgx.ini"},
      {"HTTPS://update.vesmark.com:8443/", "HTTPS://update.vesmark.com:8443/defend/o1/jcqgx.ini"},
      {"http://10.0.0.1//", "http://10.0.0.1/defend/o1/jcqgx.ini"},
      // A scheme-like host name without "://" is a host name.
      {"https.example", "http://https.example/defend/o1/jcqgx.ini"},
      {"", ""},
      {"/", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(UpdateInformationUrl(c.host), c.url) << c.host;
}

TEST(SelfUpdateRules, BackupNameInsertsBeforeTheLastDot) {
  const struct {
    const wchar_t* name;
    const wchar_t* backup;
  } cases[] = {
      {L"setup.exe", L"setup.bak.exe"},
      {L"kinst_186_f336_k0001.1.exe", L"kinst_186_f336_k0001.1.bak.exe"},
      {L"setup", L""},
      {L".exe", L".bak.exe"},
      {L"setup.", L"setup.bak."},
      {L"", L""},
  };
  for (const auto& c : cases) EXPECT_EQ(BackupProgramName(c.name), c.backup);
}

TEST(SelfUpdateRules, BuildsAreStoredOnlyInLocalFolders) {
  const struct {
    const wchar_t* folder;
    bool local;
  } cases[] = {
      {L"C:\\Program Files\\vesmark\\", true},
      {L"c:\\users\\x\\AppData\\Local\\Temp", true},
      {L"D:/kinst/", true},
      {L"C:\\", true},
      {L"\\\\127.0.0.1\\share\\", false},  // a network share would get the user's credentials
      {L"//server/share/", false},
      {L"\\\\?\\C:\\x\\", false},
      {L"\\\\.\\PhysicalDrive0\\", false},
      {L"\\temp\\", false},
      {L"temp\\", false},
      {L"C:temp\\", false},
      {L"C:\\a\\..\\..\\x\\", false},
      {L"C:\\a\\.\\x", false},
      {L"C:\\a\\\\b", false},
      {L"C:\\a:stream\\", false},
      {L"1:\\x\\", false},
      {L"%TEMP%\\", false},  // a variable left unexpanded
      {L"", false},
  };
  for (size_t i = 0; i < sizeof cases / sizeof cases[0]; ++i) {
    EXPECT_EQ(IsLocalFolderPath(cases[i].folder), cases[i].local) << "case " << i;
  }
}

TEST(SelfUpdateRules, BackupNamesArePlainFileNames) {
  const struct {
    std::wstring name;
    bool plain;
  } cases[] = {
      {L"setup.bak.exe", true},
      {L"安装 (1).bak.exe", true},
      {std::wstring(kBackupNameMaxChars, L'a'), true},
      {std::wstring(kBackupNameMaxChars + 1, L'a'), false},
      {L"", false},  // a program name without a dot
      {L"..", false},
      {L".", false},
      {L"a\\b.exe", false},
      {L"a/b.exe", false},
      {L"setup.bak.exe:stream", false},
      {L"C:x.exe", false},
      {L"x?.exe", false},
      {L"x\".exe", false},
      {L"x\n.exe", false},
      {L"setup.bak.exe.", false},  // Windows drops the dot: another name for setup.bak.exe
      {L"setup.bak.exe ", false},
  };
  for (size_t i = 0; i < sizeof cases / sizeof cases[0]; ++i) {
    EXPECT_EQ(IsPlainFileName(cases[i].name), cases[i].plain) << "case " << i;
  }
}

TEST(SelfUpdateRules, FileNameAfterTheLastSeparator) {
  EXPECT_EQ(PathFileName(L"C:\\a b\\setup.exe"), L"setup.exe");
  EXPECT_EQ(PathFileName(L"C:/x\\y/setup.exe"), L"setup.exe");
  EXPECT_EQ(PathFileName(L"setup.exe"), L"setup.exe");
  EXPECT_EQ(PathFileName(L"C:\\folder\\"), L"");
}

}  // namespace
}  // namespace kbase
