// Files a user without rights can plant where the elevated installer looks, under Wine:
// each case plants one, lets the installer do what it does with it and checks that the
// planted file took no effect and that the refusal was logged. The pipeline's cases run
// against a local configuration server; the planted programs are the recording stand-in,
// which leaves "<its path>.cmdline" when it runs.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "common/codec/md5.h"
#include "common/win/protected_folder.h"
#include "common/win/registry_keys.h"
#include "common/win/scoped_handle.h"
#include "dialogs/support_link.h"
#include "dialogs/web_address.h"
#include "download/install_loader.h"
#include "main/kmain.h"
#include "main/resource_block.h"
#include "main/resource_block_layout.h"
#include "main/run_settings.h"
#include "report/report_endpoint.h"
#include "support/http_test_server.h"
#include "support/log_capture.h"
#include "support/win_test_util.h"
#include "test_keys.h"
#include "tools/sign/transport_signer.h"

namespace kbase {
namespace {

using test::TempFolder;

constexpr wchar_t kRecorder[] = L"..\\download\\record_args_exe.exe";
constexpr wchar_t kSignedBuild[] = L"update_build_own.exe";  // signed by the build

std::string ToUtf8(const std::wstring& text) {
  const int size = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr);
  std::string out(size > 0 ? size - 1 : 0, '\0');
  if (size > 1) WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, &out[0], size, nullptr, nullptr);
  return out;
}

uint32_t ReadU32(const std::string& bytes, size_t at) {
  uint32_t value = 0;
  std::memcpy(&value, &bytes[at], 4);
  return value;
}

void PutU32(std::string* bytes, size_t at, uint32_t value) { std::memcpy(&(*bytes)[at], &value, 4); }

// Waits a while for a file a started program writes; true when it appeared.
bool Appears(const std::wstring& path) {
  for (int i = 0; i < 40; ++i, Sleep(50)) {
    if (test::FileExists(path)) return true;
  }
  return false;
}

bool RunningUnderWine() {
  return GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr;
}

// Where the package was started from, recorded by a launch that starts nothing.
std::wstring g_started;
int RecordStart(const std::wstring& path, const std::wstring&, int, const KPinnedFile*) {
  g_started = path;
  return 1;
}
int NoStart(const std::wstring&, const std::wstring&, int, const KPinnedFile*) { return 0; }
int NoProcess(int, const std::wstring&, const std::wstring&, DWORD, const KPinnedFile*) { return 0; }
constexpr KLaunchMethods kRecordedLaunch = {&RecordStart, &NoStart, &NoProcess};

class PlantedFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(server_.Start());
    ASSERT_TRUE(telemetry_.Start());
    ASSERT_TRUE(test::ReadWholeFile(test::BesideThisProgram(kRecorder), &recorder_));
    test::HttpResponse package;
    package.body = recorder_;
    server_.Serve("/pkg/setup.exe", package);
    RegCreateKeyExW(HKEY_CLASSES_ROOT, kInstallerRecordsKey, 0, nullptr, 0, KEY_ALL_ACCESS,
                    nullptr, records_.receive(), nullptr);
  }
  void TearDown() override {
    records_.Reset();
    RegDeleteTreeW(HKEY_CLASSES_ROOT, kInstallerRecordsKey);
  }

  // A signed configuration for channel 186/336 with `entries` and a run list.
  void ServeConfiguration(const std::string& entries, const std::string& run) {
    const std::string xml = R"xml(<?xml version="1.0" encoding="utf-8"?>
<root>
  <check><item id="1" name="always" value="1"/></check>
  <install><company id="186" version="3"><tryno id="336" version="5" Interval="0" softname="Suite">
)xml" + entries + "\n</tryno></company></install>\n" + run + "\n</root>";
    std::string error;
    auto signer = TransportSigner::FromPem(kTestPrivateKeyPem, &error);
    ASSERT_NE(signer, nullptr) << error;
    test::HttpResponse document;
    document.body = signer->Sign(xml);
    server_.Serve("/seminstall/186/336.xml", document);
  }

  // `path` under the temporary folder, spelled through %TEMP% as configurations do.
  static std::string InTemp(const std::wstring& path) {
    wchar_t temp[MAX_PATH];
    const DWORD length = GetTempPathW(MAX_PATH, temp);
    EXPECT_EQ(path.compare(0, length, temp), 0);
    return "%TEMP%\\" + ToUtf8(path.substr(length));
  }

  // _Init, then the actions; the result of the last.
  int RunPipeline(std::initializer_list<int> actions) {
    KMain pipeline(1);
    pipeline.SetConfigHostForTesting(server_.Host());
    pipeline.set_launch_methods(kRecordedLaunch);
    int result = pipeline._Init(186, 336);
    for (const int action : actions) {
      if (result == 0) result = pipeline._RunDetector(action);
    }
    pipeline.Uninit();
    return result;
  }

  test::HttpTestServer server_;
  test::TelemetryEndpoint telemetry_;
  ScopedKey records_;
  std::string recorder_;

 public:
  // The cases. Each plants its file in a folder of its own, does what the installer does
  // with it and tells whether the planted file took effect.

  // A marker and a block around a 7z archive padded into the certificate table of a
  // signed build: the signature still verifies, as the table is not hashed.
  bool BlockInCertificateTable(const TempFolder& folder) {
    std::string image;
    EXPECT_TRUE(test::ReadWholeFile(test::BesideThisProgram(kSignedBuild), &image));
    std::string archive;
    EXPECT_TRUE(test::ReadWholeFile(test::BesideThisProgram(L"install_res.7z"), &archive));
    std::string block;
    EXPECT_TRUE(MakeBlock({archive}, &block));
    const size_t pe = ReadU32(image, kPeHeaderOffsetField);
    const size_t security = pe + 4 + 20 + 112 + 4 * 8;  // PE32+ data directory 4
    EXPECT_EQ(ReadU32(image, security) + ReadU32(image, security + 4), image.size())
        << "the signed build should end in its certificate table";
    const std::string padding = block + MakeMarkerTrailer(static_cast<uint32_t>(image.size()));
    image += padding;
    PutU32(&image, security + 4, ReadU32(image, security + 4) + static_cast<uint32_t>(padding.size()));
    const std::wstring program = folder.File(L"setup.exe");
    EXPECT_TRUE(test::WriteWholeFile(program, image));

    KResourceBlock resources;
    EXPECT_EQ(resources.LoadImageToMem(program), 1);
    return resources.LocateByHeader() || resources.LocateByMarker();
  }

  // The support file beside the program names a program instead of a web address.
  bool SupportFileNamingAProgram(const TempFolder& folder) {
    const std::wstring planted = folder.File(L"planted.exe");
    EXPECT_TRUE(test::WriteWholeFile(planted, recorder_));
    EXPECT_TRUE(CreateDirectoryW(folder.File(L"data").c_str(), nullptr));
    EXPECT_TRUE(test::WriteWholeFile(folder.File(L"data\\operation_contact.dat"),
                                     "[FeedBack]\r\nMarketQQLink=" + ToUtf8(planted) + "\r\n"));
    std::wstring program_folder = folder.path();
    program_folder.pop_back();
    OpenWebAddress(ReadSupportLink(program_folder, false));
    return Appears(planted + L".cmdline");
  }

  // A library beside the downloaded package, which the loader would take before the
  // system's own.
  bool LibraryBesideThePackage(const TempFolder& folder) {
    const std::wstring package = folder.File(L"setup.exe");
    EXPECT_TRUE(test::WriteWholeFile(folder.File(L"dwmapi.dll"), "planted"));
    ServeConfiguration("<dlfile url=\"http://" + server_.Host() + "/pkg/setup.exe\" md5=\"" +
                           Md5ToHex(Md5Of(recorder_.data(), recorder_.size())) +
                           "\" moduletype=\"exe\" path=\"" + InTemp(package) +
                           "\" downloadtype=\"1\" ndp=\"1\"/>",
                       "");
    EXPECT_EQ(RunPipeline({kActionCheckAndDownload | kActionVerify, kActionLoad}), 0);
    EXPECT_FALSE(g_started.empty());
    const std::wstring started_folder = g_started.substr(0, g_started.rfind(L'\\') + 1);
    // The recorded path stays the downloaded one.
    EXPECT_TRUE(test::FileExists(package));
    if (started_folder != folder.path()) {
      // Made for the run, with an access list that lets no user write.
      ScopedHandle handle(CreateFileW(started_folder.c_str(), READ_CONTROL, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
      EXPECT_TRUE(handle.valid());
      if (RunningUnderWine()) {
        // Wine keeps no access list on files; it answers with one made from the Unix mode.
        std::printf("note: Wine keeps no access lists; the folder's cannot be read back\n");
      } else {
        EXPECT_TRUE(IsProtectedFolderHandle(handle.get()));
      }
    }
    return started_folder == folder.path() || test::FileExists(started_folder + L"dwmapi.dll");
  }

  // A run item whose file is not the program its digest names.
  bool RunItemWithAnotherDigest(const TempFolder& folder) {
    const std::wstring planted = folder.File(L"tool.exe");
    EXPECT_TRUE(test::WriteWholeFile(planted, recorder_));
    ServeConfiguration("<dlfile url=\"http://" + server_.Host() +
                           "/pkg/setup.exe\" md5=\"0\" moduletype=\"exe\" path=\"" +
                           InTemp(folder.File(L"unused.exe")) + "\" downloadtype=\"1\"/>",
                       "<run><item path=\"" + ToUtf8(planted) + "\" condition=\"1\" md5=\"" +
                           std::string(32, 'a') + "\"/></run>");
    RunPipeline({kActionRunList});
    return Appears(planted + L".cmdline");
  }
};

TEST_F(PlantedFilesTest, APlantedFileTakesNoEffect) {
  const struct {
    const char* name;
    bool (PlantedFilesTest::*plant)(const TempFolder& folder);
    const char* refusal;  // the start of the line logged; nullptr when none is due
  } kCases[] = {
      {"block padded into the certificate table of a signed build",
       &PlantedFilesTest::BlockInCertificateTable,
       "resource block refused: its marker or block lies in the certificate table"},
      {"support file naming a program", &PlantedFilesTest::SupportFileNamingAProgram,
       "web address refused: not an http or https address"},
      {"library beside the package", &PlantedFilesTest::LibraryBesideThePackage, nullptr},
      {"run item whose file has another digest", &PlantedFilesTest::RunItemWithAnotherDigest,
       "run item refused: "},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    RunSettings() = KRunSettings();
    g_started.clear();
    TempFolder folder;
    test::LogCapture log;
    EXPECT_FALSE((this->*c.plant)(folder));
    if (c.refusal == nullptr) continue;
    bool logged = false;
    for (const std::string& line : log.Messages()) logged |= line.rfind(c.refusal, 0) == 0;
    EXPECT_TRUE(logged) << c.refusal;
  }
}

// What a support file or a link may name and still be opened.
TEST(PlantedWebAddress, OnlyHttpAndHttpsAddressesWithoutControlCharacters) {
  const struct {
    const wchar_t* address;
    bool web;
  } kCases[] = {
      {L"https://support.example/s/kf", true},
      {L"HTTP://support.example/?a=1&b=%20", true},
      {L"https://", false},
      {L"C:\\Users\\u\\Downloads\\planted.exe", false},
      {L"file:///C:/Windows/System32/cmd.exe", false},
      {L"\\\\server\\share\\x.exe", false},
      {L"javascript:alert(1)", false},
      {L"ms-settings:", false},
      {L" https://support.example/", false},
      {L"https://support.example/ C:\\x.exe", false},  // a second argument to the opener
      {L"https://support.example/\"x", false},
      {L"https://support.example/\r\n", false},
      {L"https://support.example/\x85", false},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(IsWebAddress(c.address), c.web) << ToUtf8(c.address);
  }
}

}  // namespace
}  // namespace kbase
