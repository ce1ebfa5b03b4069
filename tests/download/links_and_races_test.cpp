// Links and races under Wine, against what the elevated installer deletes, writes and
// empties where users may write: a folder of its own replaced by a link to a folder
// outside, an item swapped for such a link between the walk's listing and its entry
// (made certain by the walk's test hook), and a hard link to an outside file in the
// place of a file it overwrites, appends to or reuses. Links are Unix symbolic links, which Wine shows as
// reparse points and follows. Nothing outside may be deleted or written, and the log
// says why.
#include <gtest/gtest.h>
#include <windows.h>

#include <map>
#include <string>
#include <vector>

#include "common/log/install_log.h"
#include "common/win/pinned_file.h"
#include "download/curl_downloader.h"
#include "download/download_file.h"
#include "download/seven_zip_extract.h"
#include "main/work_folder_removal.h"
#include "support/http_test_server.h"
#include "support/log_capture.h"
#include "support/win_test_util.h"

namespace kbase {
namespace {

using test::ReadWholeFile;
using test::WriteWholeFile;

// What lies outside the working folder before each case; all of it must stay as it is.
const std::map<std::wstring, std::string> kOutside = {
    {L"100.png", "keep banner"}, {L"pkg.exe", "keep package"}, {L"top.txt", "keep top"}, {L"deep.txt", "keep deep"}};

struct Paths {
  std::wstring work;     // "...\work\", the installer's
  std::wstring outside;  // "...\outside\", someone else's
  std::wstring url;      // a served file
};

std::wstring g_swap_item;     // the item the walk finds swapped for a link
std::wstring g_swap_target;   // what that link names

void SwapOnEntry(const std::wstring& folder, const std::wstring& name) {
  if (name == g_swap_item) EXPECT_TRUE(test::PlaceUnixLink(folder + L"\\" + name, g_swap_target));
}

HRESULT Extract(const std::wstring& folder, bool via_memory) {
  std::string archive;
  EXPECT_TRUE(ReadWholeFile(test::BesideThisProgram(L"items.7z"), &archive)) << "missing fixture";
  Scoped7zExtract extract = C7zExtractImpl::Create();
  const auto size = static_cast<UInt32>(archive.size());
  if (!via_memory) return extract->ExtractToFolder(archive.data(), size, folder.c_str());
  const HRESULT result = extract->ExtractToMemory(archive.data(), size);
  return result != S_OK ? result : extract->ExtractMemoryFiles(folder.c_str());
}

struct Case {
  const char* name;
  bool (*arrange)(const Paths&);
  int (*act)(const Paths&);
  int expected;            // the result code
  const char* logged;      // part of a log line that says why, or null
  const wchar_t* written;  // a file under work that must hold the archive's top.txt, or null
};

const Case kCases[] = {
    {"banner download into an install_res that is a link",
     [](const Paths& p) { return test::PlaceUnixLink(p.work + L"install_res", p.outside); },
     [](const Paths& p) {
       int error = 0;
       const int result = DownloadToFile(p.url, p.work + L"install_res\\100.png", &error, nullptr, 10);
       EXPECT_EQ(error, 23);
       return result;
     },
     kDownloadFailed, "download refused: ", nullptr},
    {"banner download onto a link to a missing outside file",
     [](const Paths& p) {
       return CreateDirectoryW((p.work + L"install_res").c_str(), nullptr) &&
              test::PlaceUnixLink(p.work + L"install_res\\100.png", p.outside + L"new.png");
     },
     [](const Paths& p) {
       int error = 0;
       return DownloadToFile(p.url, p.work + L"install_res\\100.png", &error, nullptr, 10);
     },
     kDownloadFailed, "download refused: ", nullptr},
    {"resumable package download into a folder that is a link",
     [](const Paths& p) { return test::PlaceUnixLink(p.work + L"package", p.outside); },
     [](const Paths& p) {
       int error = 0;
       return KCurlDownloader::Download(p.url, p.work + L"package\\pkg.exe", &error, nullptr, {2, 10, 5});
     },
     kCurlDownloadCreateFileFailed, "download refused: ", nullptr},
    {"walk: a folder swapped for a link between listing and entry",
     [](const Paths& p) {
       g_swap_item = L"sub";
       g_swap_target = p.outside;
       SetFolderWalkHookForTesting(&SwapOnEntry);
       return CreateDirectoryW((p.work + L"tree").c_str(), nullptr) &&
              CreateDirectoryW((p.work + L"tree\\sub").c_str(), nullptr) &&
              WriteWholeFile(p.work + L"tree\\sub\\deep.txt", "ours");
     },
     [](const Paths& p) { return DeleteFolderTree(p.work + L"tree") ? 1 : 0; },
     0, "is a link that cannot be removed without following it", nullptr},
    {"walk: a file swapped for a link to an outside file",
     [](const Paths& p) {
       g_swap_item = L"deep.txt";
       g_swap_target = p.outside + L"deep.txt";
       SetFolderWalkHookForTesting(&SwapOnEntry);
       return CreateDirectoryW((p.work + L"tree").c_str(), nullptr) &&
              WriteWholeFile(p.work + L"tree\\deep.txt", "ours");
     },
     [](const Paths& p) { return DeleteFolderTree(p.work + L"tree") ? 1 : 0; },
     0, "is a link that cannot be removed without following it", nullptr},
    {"extraction onto a hard link to an outside file",
     [](const Paths& p) {
       return CreateDirectoryW((p.work + L"app").c_str(), nullptr) &&
              CreateHardLinkW((p.work + L"app\\top.txt").c_str(), (p.outside + L"top.txt").c_str(), nullptr);
     },
     [](const Paths& p) { return static_cast<int>(Extract(p.work + L"app", false)); },
     S_OK, "with other names (hard link)", L"app\\top.txt"},
    {"extraction through memory onto a hard link to an outside file",
     [](const Paths& p) {
       return CreateDirectoryW((p.work + L"app").c_str(), nullptr) &&
              CreateHardLinkW((p.work + L"app\\top.txt").c_str(), (p.outside + L"top.txt").c_str(), nullptr);
     },
     [](const Paths& p) { return static_cast<int>(Extract(p.work + L"app", true)); },
     S_OK, "with other names (hard link)", L"app\\top.txt"},
    {"a package that is a hard link to an outside file is not reused",
     [](const Paths& p) {
       return CreateHardLinkW((p.work + L"pkg.exe").c_str(), (p.outside + L"pkg.exe").c_str(), nullptr) != 0;
     },
     [](const Paths& p) {
       KPinnedFile package;
       return package.Open(p.work + L"pkg.exe") ? 1 : 0;
     },
     0, nullptr, nullptr},
    {"the log appended to a hard link to an outside file",
     [](const Paths& p) {
       return CreateHardLinkW((p.work + L"kinst.log").c_str(), (p.outside + L"top.txt").c_str(), nullptr) != 0;
     },
     [](const Paths& p) {
       KInstallLog log;
       const int opened = log.Open(p.work + L"kinst.log");
       log.Write("elevated line");
       log.Close();
       return opened;
     },
     1, nullptr, nullptr},
};

TEST(LinksAndRaces, NothingOutsideIsDeletedOrWritten) {
  test::HttpTestServer server;
  ASSERT_TRUE(server.Start());
  test::HttpResponse served;
  served.body = "served";
  server.Serve("/file", served);
  std::string archive_top;
  {
    test::TempFolder probe;
    ASSERT_EQ(Extract(probe.path(), false), S_OK);
    ASSERT_TRUE(ReadWholeFile(probe.File(L"top.txt"), &archive_top));
  }

  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    test::TempFolder base;
    const Paths paths = {base.File(L"work\\"), base.File(L"outside\\"), server.Url("/file")};
    ASSERT_TRUE(CreateDirectoryW(paths.work.c_str(), nullptr));
    ASSERT_TRUE(CreateDirectoryW(paths.outside.c_str(), nullptr));
    for (const auto& [name, bytes] : kOutside) ASSERT_TRUE(WriteWholeFile(paths.outside + name, bytes));

    test::LogCapture log;
    const bool arranged = c.arrange(paths);
    const int result = arranged ? c.act(paths) : -1;
    SetFolderWalkHookForTesting(nullptr);
    g_swap_item.clear();
    ASSERT_TRUE(arranged) << "the trap could not be set";
    EXPECT_EQ(result, c.expected);

    std::vector<std::wstring> left;
    WIN32_FIND_DATAW found;
    HANDLE find = FindFirstFileW((paths.outside + L"*").c_str(), &found);
    if (find != INVALID_HANDLE_VALUE) {
      do {
        if (found.cFileName[0] != L'.') left.push_back(found.cFileName);
      } while (FindNextFileW(find, &found));
      FindClose(find);
    }
    EXPECT_EQ(left.size(), kOutside.size()) << "something was added outside or deleted there";
    for (const auto& [name, bytes] : kOutside) {
      std::string now;
      EXPECT_TRUE(ReadWholeFile(paths.outside + name, &now) && now == bytes)
          << std::string(name.begin(), name.end()) << " outside changed";
    }
    if (c.written != nullptr) {
      std::string now;
      EXPECT_TRUE(ReadWholeFile(paths.work + c.written, &now) && now == archive_top) << "the item was not written";
    }
    if (c.logged != nullptr) {
      bool said = false;
      for (const std::string& line : log.Messages()) said = said || line.find(c.logged) != std::string::npos;
      EXPECT_TRUE(said) << "no log line with \"" << c.logged << "\"";
    }
  }
}

}  // namespace
}  // namespace kbase
