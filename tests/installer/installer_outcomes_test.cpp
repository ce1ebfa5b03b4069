// The installer end to end: the real program, with a channel's resource block appended,
// run as its own process under Wine against one local server that plays every host the
// test build names (configuration server, CDN, city id service, self-update server and
// telemetry endpoint). Each run is judged by what it leaves behind: its exit code, the
// pictures its main window saved at each stage, the install log, the requests and the
// telemetry the server received, the command line the package was started with and the
// removal of the working folder.
#include <gtest/gtest.h>
#include <windows.h>
#include <shlobj.h>

#include <algorithm>
#include <cctype>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "build_settings.h"
#include "common/codec/base64.h"
#include "common/codec/md5.h"
#include "common/codec/png_encoder.h"
#include "common/win/ansi_text.h"
#include "common/win/registry_keys.h"
#include "common/win/scoped_handle.h"
#include "config/work_folder.h"
#include "installer/installer_run.h"
#include "report/report_decoder.h"
#include "support/http_test_server.h"
#include "support/test_proxies.h"
#include "support/win_test_util.h"
#include "test_keys.h"
#include "tools/sign/transport_signer.h"

namespace kbase {
namespace {

using test::Interaction;
using Phase = std::pair<int, int>;  // (event, result) of the phase reports

// The channel of every run: _186_f336_k0001_ch1, from the block's installconfig.ini or the
// file name. Its scene (1) names the document.
constexpr char kDocumentPath[] = "/seminstall/186/336_1.xml";
constexpr char kPackagePath[] = "/pkg/setup.exe";
constexpr char kBannerPath[] = "/sem/installer/336.png";
constexpr wchar_t kPackageFolder[] = L"kinst-e2e";
// The main window's banner and its colour when the channel's banner is used.
constexpr POINT kBannerPoint = {229, 100};
constexpr uint32_t kBannerColour = 0xD02040;
constexpr wchar_t kDefaultTitle[] = L"软件下载-极速安装包";

const std::vector<Phase> kAllPhasesPassed = {{0, 0},  {11, 0}, {20, 0}, {21, 0}, {30, 0},
                                             {31, 0}, {40, 0}, {41, 0}, {50, 0}, {51, 0}};

std::string Replace(std::string text, const std::string& from, const std::string& to) {
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
  return text;
}

// Waits for a file the started package writes: a new Wine process on a busy machine may
// take seconds to start, and the wait ends as soon as the file is there.
std::string AwaitFile(const std::wstring& path, int tries = 600) {
  std::string text;
  for (int i = 0; i < tries && !test::ReadWholeFile(path, &text); ++i) Sleep(50);
  return text;
}

std::wstring ProgramFiles() {
  wchar_t folder[MAX_PATH] = {};
  SHGetSpecialFolderPathW(nullptr, folder, CSIDL_PROGRAM_FILES, FALSE);
  return folder;
}

// A registry key or value present for the life of the object.
class RegistryMark {
 public:
  RegistryMark(const wchar_t* key, const wchar_t* value) : key_(key), value_(value != nullptr ? value : L"") {
    ScopedKey handle;
    EXPECT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, key, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, handle.receive(),
                              nullptr),
              ERROR_SUCCESS);
    if (!value_.empty()) {
      const wchar_t data[] = L"1";
      RegSetValueExW(handle.get(), value, 0, REG_SZ, reinterpret_cast<const BYTE*>(data), sizeof data);
    }
  }
  ~RegistryMark() {
    if (value_.empty()) {
      RegDeleteKeyW(HKEY_LOCAL_MACHINE, key_);
      return;
    }
    ScopedKey handle;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, key_, 0, KEY_SET_VALUE, handle.receive()) == ERROR_SUCCESS) {
      RegDeleteValueW(handle.get(), value_.c_str());
    }
  }

 private:
  const wchar_t* key_;
  std::wstring value_;
};

// Removes a deletion at the next reboot of `path` from the machine's pending file
// operations (pairs of source and target; an empty target deletes); false when none.
bool ForgetPendingDeletion(const std::wstring& path) {
  constexpr wchar_t kSessionManager[] = L"SYSTEM\\CurrentControlSet\\Control\\Session Manager";
  constexpr wchar_t kPending[] = L"PendingFileRenameOperations";
  ScopedKey key;
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, kSessionManager, 0, KEY_QUERY_VALUE | KEY_SET_VALUE, key.receive()) !=
      ERROR_SUCCESS) {
    return false;
  }
  DWORD size = 0;
  if (RegQueryValueExW(key.get(), kPending, nullptr, nullptr, nullptr, &size) != ERROR_SUCCESS) return false;
  std::wstring text(size / sizeof(wchar_t) + 2, L'\0');
  if (RegQueryValueExW(key.get(), kPending, nullptr, nullptr, reinterpret_cast<BYTE*>(&text[0]), &size) !=
      ERROR_SUCCESS) {
    return false;
  }
  std::vector<std::wstring> items;
  for (size_t at = 0; at < size / sizeof(wchar_t);) {
    const size_t end = text.find(L'\0', at);
    items.push_back(text.substr(at, end - at));
    at = end + 1;
  }
  while (!items.empty() && items.back().empty()) items.pop_back();
  if (items.size() % 2 != 0) items.emplace_back();
  std::wstring kept;
  bool found = false;
  for (size_t i = 0; i < items.size(); i += 2) {
    if (items[i + 1].empty() && _wcsicmp(items[i].c_str(), (L"\\??\\" + path).c_str()) == 0) {
      found = true;
      continue;
    }
    kept += items[i] + L'\0' + items[i + 1] + L'\0';
  }
  if (kept.empty()) {
    RegDeleteValueW(key.get(), kPending);
  } else {
    kept += L'\0';
    RegSetValueExW(key.get(), kPending, 0, REG_MULTI_SZ, reinterpret_cast<const BYTE*>(kept.data()),
                   static_cast<DWORD>(kept.size() * sizeof(wchar_t)));
  }
  return found;
}

class InstallerOutcomesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The test build names one loopback address for every host it talks to.
    const std::string host = kConfigHost;
    for (const char* other : {kCdnHost, kReportHost, kCityIdHost, kUpdateHost}) ASSERT_EQ(host, other);
    const size_t colon = host.rfind(':');
    ASSERT_EQ(host.substr(0, colon), "127.0.0.1");
    ASSERT_TRUE(server_.Start(static_cast<unsigned short>(std::stoi(host.substr(colon + 1)))));

    test::HttpResponse reply;
    reply.body = KDirectVestat::EncodeReply("[common]\r\nresult=1\r\n");
    server_.Serve("/c/", reply);
    ASSERT_TRUE(test::ReadWholeFile(test::BesideThisProgram(L"..\\download\\record_args_exe.exe"), &package_));
    package_digest_ = Md5ToHex(Md5Of(package_.data(), package_.size()));
    ServeBytes(kPackagePath, package_);
  }

  void ServeBytes(const std::string& path, const std::string& bytes, int status = 200) {
    test::HttpResponse response;
    response.status = status;
    response.body = bytes;
    server_.Serve(path, response);
  }
  // The channel document, signed with the test key the build trusts, or with another.
  void ServeDocument(const std::string& xml, bool trusted_key = true) {
    std::string error;
    std::unique_ptr<TransportSigner> signer =
        trusted_key ? TransportSigner::FromPem(kTestPrivateKeyPem, &error) : TransportSigner::Generate(&error);
    ASSERT_NE(signer, nullptr) << error;
    ServeBytes(kDocumentPath, signer->Sign(xml));
  }
  // Blocks of `a` and `b` in turn (both signed with the trusted key and cut into as many
  // blocks), followed by the whole-document signature of `a`.
  static std::string SplicedDocument(const std::string& a, const std::string& b) {
    std::string error;
    auto signer = TransportSigner::FromPem(kTestPrivateKeyPem, &error);
    auto seal = TransportSigner::FromPem(kTestSealPrivateKeyPem, &error, KeyUse::kSeal);
    if (signer == nullptr || seal == nullptr) return {};
    const std::string blocks_a = signer->SignBlocks(a), blocks_b = signer->SignBlocks(b);
    EXPECT_EQ(blocks_a.size(), blocks_b.size());
    std::string spliced;
    for (size_t at = 0; at < blocks_a.size(); at += kRsaBlockSize) {
      spliced += (at / kRsaBlockSize % 2 == 0 ? blocks_a : blocks_b).substr(at, kRsaBlockSize);
    }
    return Base64Encode(spliced + seal->SealBlocks(a));
  }
  // A banner of one colour, the main window's size.
  void ServeBanner(const std::string& path) {
    ServeBytes(path, EncodePng(458, 224, std::vector<uint32_t>(458 * 224, 0xFF000000u | kBannerColour)));
  }

  // The package entry; `extra` adds attributes. The document is UTF-8.
  std::string PackageEntry(const std::string& extra = "") const {
    return "<dlfile url=\"http://" + std::string(kConfigHost) + kPackagePath + "\" md5=\"" + package_digest_ +
           "\" moduletype=\"exe\" path=\"%TEMP%\\" + ToUtf8(kPackageFolder) +
           "\\setup.exe\" downloadtype=\"1\" param=\"x\" ndp=\"1\" " + extra + "/>";
  }
  // Check item 2 never holds (an OS version no machine has).
  std::string Document(const std::string& tryno_extra = "", const std::string& entries = "") const {
    return R"xml(<?xml version="1.0" encoding="utf-8"?>
<root>
  <check><item id="1" name="always" value="1"/><item id="2" name="never" value="1"><leaf mode="osversion" id="1" versionvalue="9999"/></item></check>
  <install>
    <company id="186" version="3">
      <tryno id="336" version="5" Interval="0" softname="Tovel安全" )xml" +
           tryno_extra + ">\n" + (entries.empty() ? PackageEntry() : entries) + R"xml(
      </tryno>
    </company>
  </install>
</root>)xml";
  }

  // The good channel with its banner, from a plain block (source 0), nobody at the window.
  test::InstallerRun RunPlainChannel(test::InstallerRunner& runner) {
    ServeDocument(Document());
    ServeBanner(kBannerPath);
    return runner.Run(MakeInstaller(L"kinstaller.exe", L"blocks\\source0.7z"), L"", Interaction::kNone);
  }

  std::wstring MakeInstaller(const wchar_t* name, const wchar_t* archive) {
    const std::wstring path = folder_.path() + name;
    EXPECT_TRUE(test::MakeChannelInstaller(path, archive));
    return path;
  }

  size_t Gets(const std::string& path) const {
    size_t gets = 0;
    for (const auto& request : server_.RequestsFor(path)) gets += request.method == "GET";
    return gets;
  }

  // Telemetry of one table, in the order received.
  std::vector<KDirectVestat::DecodedBlock> Reports(uint16_t table) const {
    // The installer has ended; its last reports may still wait in the server's queue.
    EXPECT_TRUE(server_.AwaitIdle());
    std::vector<KDirectVestat::DecodedBlock> blocks;
    for (const auto& request : server_.RequestsFor("/c/")) {
      KDirectVestat::DecodedMessage message;
      std::string error;
      EXPECT_TRUE(KDirectVestat::DecodeMessage(request.body, &message, &error)) << error;
      if (message.blocks.size() == 2 && message.blocks[1].table_id == table) blocks.push_back(message.blocks[1]);
    }
    return blocks;
  }
  std::vector<Phase> Phases() const {
    std::vector<Phase> phases;
    for (const auto& block : Reports(4679)) {
      phases.emplace_back(static_cast<int>(block.Number("event")), static_cast<int>(block.Number("result")));
    }
    return phases;
  }

  // The pipeline's phase lines of the install log, in order.
  static std::vector<std::string> PhaseLines(const std::vector<std::string>& messages) {
    static const wchar_t* const kPhaseLines[] = {
        L"加载配置结束 nRet = ", L"匹配渠道配置结束  nRet = ", L" 检测安装环境结束 nRet = ",
        L" 下载安装包结束 nRet = ", L" 校验安装包md5结束 nRet = ", L" 加载安装包结束 nRet = "};
    std::vector<std::string> lines;
    for (const std::string& message : messages) {
      for (const wchar_t* line : kPhaseLines) {
        if (message.rfind(ToAnsi(line), 0) == 0) lines.push_back(message);
      }
    }
    return lines;
  }
  static std::vector<std::string> Ansi(std::initializer_list<const wchar_t*> lines) {
    std::vector<std::string> ansi;
    for (const wchar_t* line : lines) ansi.push_back(ToAnsi(line));
    return ansi;
  }

  std::wstring PackageFile(const test::InstallerRunner& runner, const wchar_t* name) const {
    return runner.temp() + kPackageFolder + L"\\" + name;
  }
  // A file beside the package as started: in the folder the run made beside the
  // downloaded package (`folder` ends in a backslash); beside the package when there is none.
  static std::wstring StartedIn(const std::wstring& folder, const wchar_t* name) {
    return test::StartedCopy(folder + name);
  }
  std::wstring StartedFile(const test::InstallerRunner& runner, const wchar_t* name) const {
    return StartedIn(runner.temp() + kPackageFolder + L"\\", name);
  }

  test::TempFolder folder_;
  test::HttpTestServer server_;
  std::string package_, package_digest_;
};

TEST_F(InstallerOutcomesTest, AGoodChannelDownloadsChecksAndStartsThePackage) {
  test::InstallerRunner runner(folder_.path());
  const test::InstallerRun run = RunPlainChannel(runner);
  ASSERT_TRUE(run.ended);
  EXPECT_EQ(run.exit_code, 0u);
  // The install page, then the install animation; the worker ends the window itself.
  EXPECT_EQ(run.stages, (std::vector<std::string>{"installing", "loading"}));
  EXPECT_EQ(run.first_picture.cx, 458);
  EXPECT_EQ(run.first_picture.cy, 314);

  // The package came once, matched its digest and was started with the setup arguments:
  // the default install folder and the main window's handle.
  const auto documents = server_.RequestsFor(kDocumentPath);
  ASSERT_EQ(documents.size(), 1u);
  EXPECT_EQ(documents[0].target.rfind(std::string(kDocumentPath) + "?time=", 0), 0u) << documents[0].target;
  EXPECT_EQ(Gets(kPackagePath), 1u);
  std::string file;
  ASSERT_TRUE(test::ReadWholeFile(PackageFile(runner, L"setup.exe"), &file));
  EXPECT_EQ(file, package_);
  const std::string command_line = AwaitFile(StartedFile(runner, L"setup.exe.cmdline"));
  const std::string expected_start = "\"" + ToUtf8(StartedFile(runner, L"setup.exe")) +
                                     "\" /autoinstall ##silence=0&installpath=\"" +
                                     ToUtf8(ProgramFiles()) + "\\vesmark\\vesmark antivirus\\\"&hwnd=";
  ASSERT_EQ(command_line.rfind(expected_start, 0), 0u) << command_line;
  const std::string rest = command_line.substr(expected_start.size());
  const size_t handle_end = rest.find('&');
  ASSERT_NE(handle_end, std::string::npos) << command_line;
  const std::string handle = rest.substr(0, handle_end);
  EXPECT_FALSE(handle.empty());
  EXPECT_EQ(handle.find_first_not_of("0123456789abcdef"), std::string::npos) << handle;
  EXPECT_NE(handle, "0");
  EXPECT_EQ(rest.substr(handle_end), "&x tod1=336 tod2=1");

  // Every phase logged its end with 0 and reported both ends with 0.
  EXPECT_EQ(PhaseLines(runner.LogMessages()),
            Ansi({L"加载配置结束 nRet = 0", L"匹配渠道配置结束  nRet = 0", L" 检测安装环境结束 nRet = 0",
                  L" 下载安装包结束 nRet = 0", L" 校验安装包md5结束 nRet = 0", L" 加载安装包结束 nRet = 0"}));
  EXPECT_EQ(Phases(), kAllPhasesPassed);
  for (const auto& block : Reports(4679)) {
    if (block.Number("event") >= 20) {
      EXPECT_EQ(block.Number("channel_version"), 5u);
    }
  }
  // The window's own report: the install started, nothing else happened; scene 1.
  const auto window_report = Reports(5010);
  ASSERT_EQ(window_report.size(), 1u);
  EXPECT_TRUE(window_report[0].Flag("flag3"));
  EXPECT_FALSE(window_report[0].Flag("flag1"));
  EXPECT_FALSE(window_report[0].Flag("flag2"));
  EXPECT_FALSE(window_report[0].Flag("flag4"));
  EXPECT_EQ(window_report[0].Number("value"), 1u);
  EXPECT_EQ(window_report[0].Number("kind"), 3u);

  // The channel's tables with the fresh banner painted the window; the working folder
  // went with the run.
  uint32_t banner = 0;
  ASSERT_TRUE(runner.PicturePixel("installing", kBannerPoint.x, kBannerPoint.y, &banner));
  EXPECT_EQ(banner, kBannerColour);
  EXPECT_FALSE(test::FileExists(runner.temp() + L"install_res"));
  EXPECT_TRUE(test::FileExists(runner.temp() + L"kinst.log"));
}

// Every way the pipeline can stop short, each on its page: the finished page when the
// channel's condition does not hold (the window ends itself), the failure page 0 when
// the pipeline cannot start, 2 when it fails on the way (both stay until closed, and
// close without a confirmation).
// The picture library is not a KnownDLL before Windows 10, so it is loaded at run time
// from the system folder only. A copy planted beside the installer under its name (the
// user's downloads folder) is never loaded, and the run goes as usual. Wine prefers its
// own builtin libraries to any file of the same name; told to prefer files, as Windows
// does for a library that is not a KnownDLL, it searches the program's folder first.
// (Other names are left out: with files preferred, Wine's own builtins load some of
// them, version.dll among them, as their imports from the program's folder at start.)
TEST_F(InstallerOutcomesTest, APictureLibraryPlantedBesideTheInstallerIsNotLoaded) {
  const wchar_t* kPlanted[] = {L"gdiplus.dll"};
  const std::wstring library = test::BesideThisProgram(L"planted_library.dll");
  // The installer's own load order under Wine, for these names only.
  constexpr wchar_t kLoadOrderKey[] = L"Software\\Wine\\AppDefaults\\kinstaller.exe\\DllOverrides";
  struct LoadOrder {
    ~LoadOrder() { RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\Wine\\AppDefaults\\kinstaller.exe"); }
  } restore;
  constexpr wchar_t kFilesFirst[] = L"native,builtin";
  for (const wchar_t* name : kPlanted) {
    const std::wstring base(name, wcslen(name) - 4);
    ASSERT_EQ(RegSetKeyValueW(HKEY_CURRENT_USER, kLoadOrderKey, base.c_str(), REG_SZ, kFilesFirst, sizeof kFilesFirst),
              ERROR_SUCCESS);
  }
  for (const wchar_t* name : kPlanted) {
    ASSERT_TRUE(CopyFileW(library.c_str(), (folder_.path() + name).c_str(), FALSE)) << ToUtf8(name);
  }
  test::InstallerRunner runner(folder_.path());
  const test::InstallerRun run = RunPlainChannel(runner);
  ASSERT_TRUE(run.ended);
  EXPECT_EQ(run.stages, (std::vector<std::string>{"installing", "loading"}));
  for (const wchar_t* name : kPlanted) {
    EXPECT_FALSE(test::FileExists(folder_.path() + name + L".loaded")) << ToUtf8(name);
  }
}

TEST_F(InstallerOutcomesTest, EachOutcomeEndsOnItsPage) {
  const struct {
    const char* name;
    std::string document;  // empty: not served
    bool trusted_key;
    bool package_served;
    Interaction interaction;
    std::vector<std::string> stages;
    std::vector<Phase> phases;
    size_t package_gets;
    bool package_left;  // the downloaded file stays
    std::vector<std::vector<uint32_t>> download_steps;  // detail reports 40: step, value, entry
    const wchar_t* last_phase_line;
    std::string served_body = {};      // served as it stands in place of the signed document
    const char* refusal_line = nullptr;  // a further line of the install log
  } kCases[] = {
      {"the channel's install condition does not hold", Document("condition=\"2\""), true, true,
       Interaction::kNone, {"installing", "finished"}, {{0, 0}, {11, 0}, {20, 0}, {21, 200}}, 0, false, {},
       L"安装条件不符!"},
      {"the configuration is signed by another key", Document(), false, true, Interaction::kCloseOnFailure,
       {"installing", "failed_0"}, {{0, 0}, {11, 101}}, 0, false, {}, L"加载配置失败!"},
      {"no configuration for the channel", "", true, true, Interaction::kCloseOnFailure,
       {"installing", "failed_0"}, {{0, 0}, {11, 50}}, 0, false, {}, L"加载配置失败!"},
      {"the package's digest differs", Document("", Replace(PackageEntry(), package_digest_, std::string(32, '0'))),
       true, true, Interaction::kCloseOnFailure, {"installing", "failed_2"},
       {{0, 0}, {11, 0}, {20, 0}, {21, 0}, {30, 0}, {31, 0}, {40, 0}, {41, 251}}, 1, true, {}, L"校验安装包失败"},
      {"the package's SHA-256 digest differs while its MD5 matches",
       Document("", PackageEntry("sha256=\"" + std::string(64, 'A') + "\"")), true, true,
       Interaction::kCloseOnFailure, {"installing", "failed_2"},
       {{0, 0}, {11, 0}, {20, 0}, {21, 0}, {30, 0}, {31, 0}, {40, 0}, {41, 251}}, 1, true, {}, L"校验安装包失败"},
      {"blocks of two documents spliced, with the whole-document signature of one", "x", true, true,
       Interaction::kCloseOnFailure, {"installing", "failed_0"}, {{0, 0}, {11, 103}}, 0, false, {},
       L"加载配置失败!", SplicedDocument(Document("condition=\"2\" note=\"" + std::string(400, 'a') + "\""),
                                         Document("condition=\"1\" note=\"" + std::string(400, 'b') + "\"")),
       "LoadConfig -- document refused: its whole-document signature does not match it, result = 103"},
      {"the package is missing", Document(), true, false, Interaction::kCloseOnFailure,
       {"installing", "failed_2"}, {{0, 0}, {11, 0}, {20, 0}, {21, 0}, {30, 0}, {31, 250}}, 1, false,
       {{2, 404, 1}}, L"下载安装包失败!"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    server_.ClearRequests();
    if (!c.served_body.empty()) {
      ServeBytes(kDocumentPath, c.served_body);
    } else if (c.document.empty()) {
      ServeBytes(kDocumentPath, "", 404);
    } else {
      ServeDocument(c.document, c.trusted_key);
    }
    ServeBytes(kPackagePath, c.package_served ? package_ : "", c.package_served ? 200 : 404);
    test::TempFolder folder;
    test::InstallerRunner runner(folder.path());
    const test::InstallerRun run =
        runner.Run(MakeInstaller(L"kinstaller.exe", L"blocks\\source0.7z"), L"", c.interaction);
    ASSERT_TRUE(run.ended);
    EXPECT_EQ(run.exit_code, 0u);
    EXPECT_EQ(run.stages, c.stages);
    if (c.interaction == Interaction::kCloseOnFailure) {
      // A name of 7 characters is not taken: the title keeps the default name.
      EXPECT_EQ(run.title, kDefaultTitle);
    }
    EXPECT_EQ(Phases(), c.phases);
    EXPECT_EQ(Gets(kPackagePath), c.package_gets);
    EXPECT_EQ(test::FileExists(PackageFile(runner, L"setup.exe")), c.package_left);
    std::vector<std::vector<uint32_t>> steps;
    for (const auto& block : Reports(4680)) {
      if (block.Number("event") == 40) {
        steps.push_back({block.Number("step"), block.Number("value"), block.Number("code")});
      }
    }
    EXPECT_EQ(steps, c.download_steps);
    const std::vector<std::string> log = runner.LogMessages();
    EXPECT_NE(std::find(log.begin(), log.end(), ToAnsi(c.last_phase_line)), log.end());
    if (c.refusal_line != nullptr) {
      EXPECT_NE(std::find(log.begin(), log.end(), c.refusal_line), log.end());
    }

    // Nothing was started; the window's report says the install was started and the close
    // needed no confirmation.
    EXPECT_FALSE(test::FileExists(StartedFile(runner, L"setup.exe.cmdline")));
    const auto window_report = Reports(5010);
    ASSERT_EQ(window_report.size(), 1u);
    EXPECT_TRUE(window_report[0].Flag("flag3"));
    EXPECT_FALSE(window_report[0].Flag("flag1"));
    EXPECT_EQ(window_report[0].Number("detail"), 0u);
    EXPECT_FALSE(test::FileExists(runner.temp() + L"install_res"));
  }
}

// Two marks of a reboot the product waits for. The product's key stops the run before any
// window of the installer (with a notice unless silent) and keeps the working folder for
// the next run; an uninstall's RunOnce value shows failure page 1 and never starts.
TEST_F(InstallerOutcomesTest, APendingRebootStopsTheRun) {
  ServeDocument(Document());
  const struct {
    const char* name;
    const wchar_t* key;
    const wchar_t* value;  // null: the key's presence is the mark
    const wchar_t* program;
    Interaction interaction;
    std::vector<std::string> stages;
    bool working_folder_left;
    size_t document_gets;
  } kCases[] = {
      {"the product's key: a notice", kNeedRebootKey, nullptr, L"kinstaller.exe", Interaction::kDismissNotice, {},
       true, 0},
      {"the product's key, silent: no notice", kNeedRebootKey, nullptr, L"kinstaller_silent.exe",
       Interaction::kNone, {}, true, 0},
      {"an uninstall's RunOnce value", L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\RunOnce", L"ZPR7NEEDREBOOT",
       L"kinstaller.exe", Interaction::kCloseOnFailure, {"failed_1"}, false, 1},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    server_.ClearRequests();
    RegistryMark mark(c.key, c.value);
    test::TempFolder folder;
    test::InstallerRunner runner(folder.path());
    const test::InstallerRun run =
        runner.Run(MakeInstaller(c.program, L"blocks\\source0.7z"), L"", c.interaction);
    ASSERT_TRUE(run.ended);
    EXPECT_EQ(run.exit_code, 0u);
    EXPECT_EQ(run.notice_dismissed, c.interaction == Interaction::kDismissNotice);
    EXPECT_EQ(run.stages, c.stages);
    EXPECT_EQ(test::FileExists(runner.temp() + L"install_res\\installconfig.ini"), c.working_folder_left);
    // The pipeline may start (the window loads the configuration), but nothing installs.
    EXPECT_EQ(Gets(kDocumentPath), c.document_gets);
    EXPECT_EQ(Gets(kPackagePath), 0u);
    for (const Phase& phase : Phases()) EXPECT_LT(phase.first, 20) << phase.first;
    if (c.interaction == Interaction::kCloseOnFailure) {
      const auto window_report = Reports(5010);
      ASSERT_EQ(window_report.size(), 1u);
      EXPECT_FALSE(window_report[0].Flag("flag3"));  // the install never started
    }
  }
}

// A block whose archive has no installconfig.ini: the channel then comes from the file
// name alone, and the run takes the plain start (source 0); without it there is no
// channel at all and the pipeline cannot start.
TEST_F(InstallerOutcomesTest, ABlockWithoutInstallConfig) {
  ServeDocument(Document());
  const struct {
    const char* name;
    const wchar_t* program;
    Interaction interaction;
    std::vector<std::string> stages;
    const char* document;
    const char* banner;
    bool package_started;
  } kCases[] = {
      {"the channel in the file name", L"setup_186_f336_k0001_ch1.exe", Interaction::kNone,
       {"installing", "loading"}, kDocumentPath, kBannerPath, true},
      {"no channel anywhere", L"kinstaller.exe", Interaction::kCloseOnFailure, {"installing", "failed_0"},
       "/seminstall/0/0.xml", "/sem/installer/0.png", false},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    server_.ClearRequests();
    test::TempFolder folder;
    test::InstallerRunner runner(folder.path());
    const test::InstallerRun run = runner.Run(MakeInstaller(c.program, L"blocks\\no_ini.7z"), L"", c.interaction);
    ASSERT_TRUE(run.ended);
    EXPECT_EQ(run.exit_code, 0u);
    EXPECT_EQ(run.stages, c.stages);
    EXPECT_EQ(Gets(c.document), 1u);
    // Source 0: the plain banner, no area list, the small layout.
    EXPECT_EQ(Gets(c.banner), 1u);
    EXPECT_EQ(Gets("/aldconfig/area.dat"), 0u);
    EXPECT_EQ(run.first_picture.cx, 458);
    EXPECT_EQ(!AwaitFile(StartedFile(runner, L"setup.exe.cmdline"), c.package_started ? 600 : 1).empty(),
              c.package_started);
    EXPECT_FALSE(test::FileExists(runner.temp() + L"install_res"));
  }
}

// The channel's tables are taken only together with a fresh banner: when the banner
// cannot be fetched, the built-in tables and images paint the window, although the block
// brought the channel's tables.
TEST_F(InstallerOutcomesTest, AFailedBannerDownloadFallsBackToTheBuiltInImages) {
  ServeDocument(Document("condition=\"2\""));
  for (bool served : {true, false}) {
    SCOPED_TRACE(served ? "banner served" : "banner missing");
    if (served) {
      ServeBanner(kBannerPath);
    } else {
      ServeBytes(kBannerPath, "", 404);
    }
    test::TempFolder folder;
    test::InstallerRunner runner(folder.path());
    const test::InstallerRun run =
        runner.Run(MakeInstaller(L"kinstaller.exe", L"blocks\\source0.7z"), L"", Interaction::kNone);
    ASSERT_TRUE(run.ended);
    ASSERT_EQ(run.stages, (std::vector<std::string>{"installing", "finished"}));
    uint32_t banner = 0;
    ASSERT_TRUE(runner.PicturePixel("installing", kBannerPoint.x, kBannerPoint.y, &banner));
    if (served) {
      EXPECT_EQ(banner, kBannerColour);
    } else {
      EXPECT_NE(banner, kBannerColour);
      EXPECT_NE(banner, 0u);  // a built-in picture, not an empty banner
    }
  }
}

// Source 2 (the downloader layout) fetches the area list and asks the city id service;
// the machine counts as inside the area when its city is listed, or when the lookup
// fails, and the banner differs by that. A list that is not JSON leaves the area empty.
// A city service that accepts and then stays silent fails the lookup at the stall limit,
// and the window still comes up: the lookup holds the start-up before any window.
TEST_F(InstallerOutcomesTest, TheAreaListAndTheCityLookupChooseTheBanner) {
  ServeDocument(Document("condition=\"2\""));
  const struct {
    const char* name;
    std::string area_list;
    std::string city;  // empty: the lookup fails
    bool silent;       // the city service sends nothing, for longer than the run's limit
    const char* banner;
  } kCases[] = {
      {"city listed", "{\"popstyle\":2,\"area\":\"101,303\"}", "303", false, "/sem/installer/ald_336.png"},
      {"city not listed", "{\"popstyle\":2,\"area\":\"101,202\"}", "303", false, "/sem/installer/ald2_336.png"},
      {"area list not JSON", "popstyle=2\r\narea=303\r\n", "303", false, "/sem/installer/ald2_336.png"},
      {"city lookup fails", "{\"popstyle\":2,\"area\":\"101\"}", "", false, "/sem/installer/ald_336.png"},
      {"city service stalls", "{\"popstyle\":2,\"area\":\"101\"}", "303", true, "/sem/installer/ald_336.png"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    server_.ClearRequests();
    ServeBytes("/aldconfig/area.dat", c.area_list);
    if (c.city.empty()) {
      ServeBytes("/ip/cityid", "", 404);
    } else {
      test::HttpResponse city;
      city.body = "{\"data\":\"" + c.city + "\"}";
      city.silent_ms = c.silent ? 120000 : 0;
      server_.Serve("/ip/cityid", city);
    }
    test::TempFolder folder;
    test::InstallerRunner runner(folder.path());
    const test::InstallerRun run =
        runner.Run(MakeInstaller(L"kinstaller.exe", L"blocks\\source2.7z"), L"", Interaction::kNone);
    ASSERT_TRUE(run.ended);
    EXPECT_EQ(run.exit_code, 0u);
    EXPECT_EQ(run.stages, (std::vector<std::string>{"installing", "finished"}));
    EXPECT_EQ(Gets("/aldconfig/area.dat"), 1u);
    EXPECT_EQ(server_.RequestsFor("/ip/cityid").size(), 1u);
    // Every source but 0 keeps the list as evade.dat; it goes with the working folder.
    EXPECT_FALSE(test::FileExists(runner.temp() + L"install_res\\evade.dat"));
    size_t banners = 0;
    for (const auto& request : server_.Requests()) {
      if (request.method != "GET" || request.path.rfind("/sem/installer/", 0) != 0) continue;
      ++banners;
      EXPECT_EQ(request.path, c.banner);
    }
    EXPECT_EQ(banners, 1u);
    // The downloader layout: the window grew before its first picture.
    EXPECT_EQ(run.first_picture.cx, 602);
    EXPECT_EQ(run.first_picture.cy, 402);
  }
}

// The channel's software name names the window only when it has 1 to 6 characters.
TEST_F(InstallerOutcomesTest, OnlyAShortSoftwareNameTitlesTheWindow) {
  ServeBytes(kPackagePath, "", 404);  // a failure keeps the window up to be read
  const struct {
    const char* softname;
    const wchar_t* title;
  } kCases[] = {
      {"Tovel安", L"Tovel安-极速安装包"},
      {"Tovel安全", kDefaultTitle},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.softname);
    ServeDocument(Replace(Document(), "softname=\"Tovel安全\"", std::string("softname=\"") + c.softname + "\""));
    test::TempFolder folder;
    test::InstallerRunner runner(folder.path());
    const test::InstallerRun run =
        runner.Run(MakeInstaller(L"kinstaller.exe", L"blocks\\source0.7z"), L"", Interaction::kCloseOnFailure);
    ASSERT_TRUE(run.ended);
    EXPECT_EQ(run.stages, (std::vector<std::string>{"installing", "failed_2"}));
    EXPECT_EQ(run.title, c.title);
  }
}

// A package path on a drive without 1024 MB free moves to the "kinsttemp" folder of the
// best drive; only when no drive has that room does the pipeline not start (261, failure
// page 3). Which of the two a machine reaches depends on its drives: under Wine every
// fixed drive reports the host's free space.
TEST_F(InstallerOutcomesTest, APackageOnADriveWithoutRoomMovesOrEndsOnPage3) {
  ServeDocument(Document("", Replace(PackageEntry(), "path=\"%TEMP%\\", "path=\"Q:\\%TEMP%\\")));
  const std::wstring offered = ChooseWorkFolder(1024);
  test::InstallerRunner runner(folder_.path());
  const test::InstallerRun run = runner.Run(MakeInstaller(L"kinstaller.exe", L"blocks\\source0.7z"), L"",
                                            offered.empty() ? Interaction::kCloseOnFailure : Interaction::kNone);
  ASSERT_TRUE(run.ended);
  EXPECT_EQ(run.exit_code, 0u);
  if (offered.empty()) {
    EXPECT_EQ(run.stages, (std::vector<std::string>{"installing", "failed_3"}));
    EXPECT_EQ(Phases(), (std::vector<Phase>{{0, 0}, {11, 261}}));
    EXPECT_EQ(Gets(kPackagePath), 0u);
  } else {
    EXPECT_EQ(run.stages, (std::vector<std::string>{"installing", "loading"}));
    EXPECT_EQ(Phases(), kAllPhasesPassed);
    EXPECT_EQ(Gets(kPackagePath), 1u);
    // The package was started from the folder the run made in the offered folder. The
    // offered folder goes with the run: at once, or at the next reboot while the started
    // package still holds it.
    const std::wstring moved = StartedIn(offered, L"setup.exe");
    if (test::FileExists(offered)) {
      // Started by its resolved path, which spells the drive letter in capitals.
      auto lower = [](std::string text) {
        for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return text;
      };
      EXPECT_EQ(lower(AwaitFile(moved + L".cmdline")).rfind(lower("\"" + ToUtf8(moved) + "\" /autoinstall "), 0), 0u);
      EXPECT_TRUE(ForgetPendingDeletion(offered.substr(0, offered.size() - 1)));
      for (const wchar_t* name : {L"setup.exe", L"setup.exe.cmdline", L"setup.exe.state"}) {
        DeleteFileW((offered + name).c_str());
        DeleteFileW(StartedIn(offered, name).c_str());
      }
      RemoveDirectoryW(moved.substr(0, moved.rfind(L'\\')).c_str());
      RemoveDirectoryW(offered.c_str());
    }
  }
}

// A silent run of a source-1 channel ("_silent" in the file name) needs no one: the
// install-mode choice counts as a confirmed normal install, the window takes the large
// layout and ends by itself after success and failure alike. With source 1 the package's
// argument line is left as the channel configured it.
TEST_F(InstallerOutcomesTest, ASilentRunNeedsNoOne) {
  ServeDocument(Document());
  ServeBytes("/aldconfig/area.dat", "{\"popstyle\":2,\"area\":\"303\"}");
  ServeBytes("/ip/cityid", "{\"data\":\"303\"}");
  const struct {
    const char* name;
    bool package_served;
    std::vector<std::string> stages;
    std::vector<Phase> phases;
  } kCases[] = {
      {"a good channel", true, {"installing", "loading"}, kAllPhasesPassed},
      {"the package is missing", false, {"installing", "failed_2"},
       {{0, 0}, {11, 0}, {20, 0}, {21, 0}, {30, 0}, {31, 250}}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    server_.ClearRequests();
    ServeBytes(kPackagePath, c.package_served ? package_ : "", c.package_served ? 200 : 404);
    test::TempFolder folder;
    test::InstallerRunner runner(folder.path());
    const test::InstallerRun run =
        runner.Run(MakeInstaller(L"kinstaller_silent.exe", L"blocks\\source1.7z"), L"", Interaction::kNone);
    ASSERT_TRUE(run.ended);
    EXPECT_EQ(run.exit_code, 0u);
    EXPECT_EQ(run.stages, c.stages);
    EXPECT_EQ(run.first_picture.cx, 602);
    EXPECT_EQ(run.first_picture.cy, 402);
    EXPECT_EQ(Phases(), c.phases);
    // The start of source 1: area list, city, the in-area banner, the alternative-package list.
    EXPECT_EQ(Gets("/aldconfig/area.dat"), 1u);
    EXPECT_EQ(Gets("/sem/installer/ald_336.png"), 1u);
    EXPECT_EQ(Gets("/aldconfig/qqpcmgr.dat"), 1u);
    if (c.package_served) {
      const std::wstring package = StartedFile(runner, L"setup.exe");
      EXPECT_EQ(AwaitFile(package + L".cmdline"), "\"" + ToUtf8(package) + "\" x");
    }
    // Nothing was started by a user.
    const auto window_report = Reports(5010);
    ASSERT_EQ(window_report.size(), 1u);
    EXPECT_FALSE(window_report[0].Flag("flag3"));
    EXPECT_EQ(window_report[0].Number("value"), 1u);
    EXPECT_FALSE(test::FileExists(runner.temp() + L"install_res"));
  }
}

// Behind a proxy the user's system settings name (no setting of the installer's own) and
// that lets only signed-in users through (NTLM, checked to the password): the
// configuration, the package and the telemetry all go through it as the current Windows
// user, and the run ends as on an open network.
TEST_F(InstallerOutcomesTest, BehindTheUsersSystemProxy) {
  const test::ProxyPorts ports = test::ReadProxyPorts(test::BesideThisProgram(L"..\\download\\proxy_ports.txt"));
  ASSERT_NE(ports.ntlm, 0) << "the proxies fixture did not run";
  if (!ports.signin) GTEST_SKIP() << "no credentials of the current user: " << ports.signin_missing;
  // A fixed proxy (flags 1 and 2), no bypass list.
  ASSERT_TRUE(test::SetUserConnectionSettings(3, "127.0.0.1:" + std::to_string(ports.ntlm), "", ""));
  struct Restore {
    ~Restore() { test::ClearUserConnectionSettings(); }
  } restore;

  test::InstallerRunner runner(folder_.path());
  const test::InstallerRun run = RunPlainChannel(runner);
  ASSERT_TRUE(run.ended);
  EXPECT_EQ(run.exit_code, 0u);
  EXPECT_EQ(Phases(), kAllPhasesPassed);
  EXPECT_FALSE(AwaitFile(StartedFile(runner, L"setup.exe.cmdline")).empty());

  for (const char* path : {kDocumentPath, kPackagePath, "/c/"}) {
    bool any_get_or_post = false;
    for (const auto& request : server_.RequestsFor(path)) {
      if (request.method == "HEAD") continue;  // the length probe goes without a proxy
      any_get_or_post = true;
      EXPECT_TRUE(test::ViaTestProxy(request)) << path << " " << request.method;
    }
    EXPECT_TRUE(any_get_or_post) << path;
  }
}

}  // namespace
}  // namespace kbase
