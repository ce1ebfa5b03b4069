// Start-up steps that touch the machine: the single-instance guard, the working folder
// choice and its removal.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "main/firewall_entry.h"
#include "main/run_work_folder.h"
#include "main/single_instance.h"
#include "main/work_folder_removal.h"
#include "support/win_test_util.h"

namespace kbase {
namespace {

TEST(SingleInstance, SecondHolderIsRefusedUntilTheFirstEnds) {
  // The helper program tries the guard from another process and exits 1 when refused.
  const std::wstring helper = test::BesideThisProgram(L"single_instance_probe.exe");
  EXPECT_EQ(test::RunProgram(helper, L""), 0);
  {
    KSingleInstance first;
    ASSERT_TRUE(first.Acquire());
    EXPECT_EQ(test::RunProgram(helper, L""), 1);
  }
  EXPECT_EQ(test::RunProgram(helper, L""), 0);
}

// Only administrators and SYSTEM may open the guard. One that an installer made (owned by
// Administrators, or by this process's default owner) holds the start; one of that name
// made first by another user is no installer's and holds nothing, or any user could keep
// the installer from starting.
TEST(SingleInstance, OnlyAGuardMadeByAnAdministratorHoldsTheStart) {
  const struct {
    const char* name;
    const wchar_t* planted;  // nullptr: none
    bool acquired;
  } kCases[] = {
      {"nothing there", nullptr, true},
      {"an administrators' guard", L"O:BAD:P(A;;GA;;;BA)(A;;GA;;;SY)", false},
      {"SYSTEM's guard", L"O:SYD:P(A;;GA;;;BA)(A;;GA;;;SY)", false},
      {"another user's object", L"O:S-1-5-21-1-2-3-1001D:(A;;GA;;;WD)", true},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    ScopedHandle planted;
    if (c.planted != nullptr) {
      planted = test::PlantNamedObject(test::PlantedKind::kMapping, kSingleInstanceMapping, c.planted);
      ASSERT_TRUE(planted.valid());
    }
    KSingleInstance guard;
    EXPECT_EQ(guard.Acquire(), c.acquired);
    if (c.planted == nullptr) {
      ScopedHandle made(OpenFileMappingW(READ_CONTROL, FALSE, kSingleInstanceMapping));
      ASSERT_TRUE(made.valid());
      EXPECT_TRUE(test::HasAdminOnlyDacl(made.get()));
    }
  }
}

TEST(RunWorkFolder, TemporaryFolderFirstThenKinsttempOnAFixedDrive) {
  wchar_t temp[MAX_PATH];
  GetTempPathW(MAX_PATH, temp);
  EXPECT_EQ(ChooseRunWorkFolder(L"C:\\dl\\setup.exe"), std::wstring(temp));

  // A temporary folder on a drive that is not there: the best fixed drive serves.
  test::EnvironmentValue missing(L"TEMP", L"Q:\\nowhere");
  const std::wstring folder = ChooseRunWorkFolder(L"C:\\dl\\setup.exe");
  EXPECT_EQ(folder.substr(1), L":\\kinsttemp\\");
  EXPECT_TRUE(test::FileExists(folder));
}

TEST(WorkFolderRemoval, RemovesKinsttempOrInstallRes) {
  test::TempFolder base;
  const std::wstring kinsttemp = base.path() + L"kinsttemp\\";
  CreateDirectoryW(kinsttemp.c_str(), nullptr);
  CreateDirectoryW((kinsttemp + L"install_res").c_str(), nullptr);
  ASSERT_TRUE(test::WriteWholeFile(kinsttemp + L"install_res\\6000.xml", "<x/>"));
  ASSERT_TRUE(test::WriteWholeFile(kinsttemp + L"other.txt", "x"));
  EXPECT_TRUE(RemoveWorkFolder(kinsttemp + L"install_res"));
  EXPECT_FALSE(test::FileExists(kinsttemp));  // the whole kinsttemp folder

  const std::wstring plain = base.path() + L"install_res";
  CreateDirectoryW(plain.c_str(), nullptr);
  ASSERT_TRUE(test::WriteWholeFile(base.path() + L"keep.txt", "x"));
  EXPECT_TRUE(RemoveWorkFolder(plain));
  EXPECT_FALSE(test::FileExists(plain));
  EXPECT_TRUE(test::FileExists(base.path() + L"keep.txt"));  // only install_res

  EXPECT_TRUE(RemoveWorkFolder(base.path() + L"never_made"));  // missing counts as removed
}

// The working folder is emptied elevated: read-only files and nested folders go, and a
// link, inside the tree or in its place, goes without anything of what it names. The
// links come from the "wine_links" fixture (tests/support/wine_links.sh).
TEST(WorkFolderRemoval, EmptiesEverythingButNeverWhatALinkNames) {
  test::TempFolder base;
  const std::wstring tree = base.path() + L"install_res";
  ASSERT_TRUE(CreateDirectoryW(tree.c_str(), nullptr));
  ASSERT_TRUE(CreateDirectoryW((tree + L"\\a").c_str(), nullptr));
  ASSERT_TRUE(CreateDirectoryW((tree + L"\\a\\b").c_str(), nullptr));
  ASSERT_TRUE(test::WriteWholeFile(tree + L"\\a\\b\\deep.txt", "x"));
  ASSERT_TRUE(test::WriteWholeFile(tree + L"\\installconfig.ini", "planted"));
  ASSERT_TRUE(SetFileAttributesW((tree + L"\\installconfig.ini").c_str(), FILE_ATTRIBUTE_READONLY));
  EXPECT_TRUE(DeleteFolderTree(tree));
  EXPECT_FALSE(test::FileExists(tree));

  const std::wstring links = L"C:\\kinst-links\\";
  const std::wstring precious = links + L"outside\\precious.txt";
  ASSERT_TRUE(test::FileExists(precious)) << "the wine_links fixture did not run";
  for (const wchar_t* folder : {L"tree", L"linked_res"}) {
    SCOPED_TRACE(std::string(folder, folder + wcslen(folder)));
    EXPECT_EQ(DeleteFolderTree(links + folder), !test::FileExists(links + folder));
    EXPECT_TRUE(test::FileExists(precious));
  }
}

TEST(FirewallEntry, AddsAndRemovesThroughTheFirewallObjects) {
  // This Wine's firewall objects accept an entry and keep none, so a second add adds
  // again and removal finds nothing; the calls must still go through silently.
  const std::wstring self = test::BesideThisProgram(L"startup_steps_test.exe");
  EXPECT_TRUE(AddFirewallEntry(self));
  EXPECT_FALSE(RemoveFirewallEntry(self));
}

}  // namespace
}  // namespace kbase
