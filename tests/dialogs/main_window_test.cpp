// The main installer window under Wine. Its worker runs the real pipeline against local
// servers: a signed configuration, a package whose download the test can hold back or
// refuse, and the telemetry endpoint that decodes every report. The tests drive the
// window with its own messages from inside its modal loop and check the pages, texts,
// tray tips, closing rules and the interface report it sends at its end; the progress
// receiver is checked on its own with a clock of the test's. Snapshots of every page and
// layout land in snapshots/ beside the program.
#include <gtest/gtest.h>
#include <windows.h>
#include <shlobj.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cwchar>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "box_driver.h"
#include "common/codec/md5.h"
#include "common/win/scoped_handle.h"
#include "dialogs/download_progress.h"
#include "dialogs/main_window.h"
#include "dialogs/main_window_tray.h"
#include "dialogs/web_address.h"
#include "main/kmain.h"
#include "main/run_settings.h"
#include "report/report_endpoint.h"
#include "report/report_identity.h"
#include "support/http_test_server.h"
#include "support/win_test_util.h"
#include "test_keys.h"
#include "tools/sign/transport_signer.h"
#include "ui/controls/vw_image_wnd.h"
#include "ui/controls/vw_progress.h"

namespace kbase {
namespace {

using test::ModalDriver;
using Step = ModalDriver::Step;
using Window = KDetectorMainDlg;

// ---------------------------------------------------------------- progress receiver

DWORD g_now = 0;
DWORD TestClock() { return g_now; }

// A message-only window that keeps what the receiver posts to it.
class PostSink {
 public:
  PostSink()
      : window_(::CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr)) {}
  ~PostSink() { ::DestroyWindow(window_); }
  HWND window() const { return window_; }
  std::vector<std::pair<WPARAM, LPARAM>> Take(UINT kind = Window::kMsgProgress) {
    std::vector<std::pair<WPARAM, LPARAM>> posts;
    MSG message;
    while (::PeekMessageW(&message, window_, kind, kind, PM_REMOVE)) {
      posts.emplace_back(message.wParam, message.lParam);
    }
    return posts;
  }

 private:
  HWND window_;
};

struct ProgressCall {
  DWORD at;  // clock, ms
  double fraction;
};
using Posts = std::vector<std::pair<WPARAM, LPARAM>>;

TEST(DownloadProgressReceiverTest, PostsTheShareOfTheBarAtMostEvery80MsAndAbortsAfterAClose) {
  // 200000 bytes in all; the receiver's last report starts at clock 0, so the first call
  // at 1000 ms sees 1000 ms elapsed (speed: bytes per ms since the last report).
  constexpr int kTotal = 200000;
  const struct {
    const char* name;
    int source;
    LONG cancel;
    bool muted;
    std::vector<ProgressCall> calls;
    int result;  // of every call
    Posts posts;
  } kCases[] = {
      {"half of a download is a tenth of the bar", 0, 0, false, {{1000, 0.5}}, 0, {{10, 100}}},
      {"the downloader layout gives the download the whole bar", 2, 0, false, {{1000, 0.5}}, 0, {{50, 100}}},
      {"a call 50 ms after a report posts nothing", 0, 0, false, {{1000, 0.25}, {1050, 0.5}}, 0, {{5, 50}}},
      {"80 ms are not enough, 81 are", 0, 0, false, {{1000, 0.25}, {1080, 0.5}, {1081, 0.5}}, 0,
       {{5, 50}, {10, 617}}},
      {"a fraction that did not grow posts nothing", 0, 0, false, {{1000, 0.5}, {1200, 0.5}, {1400, 0.4}}, 0,
       {{10, 100}}},
      {"the end fills the download's share at once, with the last speed", 0, 0, false, {{1000, 0.5}, {1010, 1.0}},
       0, {{10, 100}, {20, 100}}},
      {"an end after the interval reports and then fills the share", 0, 0, false, {{1000, 0.5}, {1100, 1.0}}, 0,
       {{10, 100}, {20, 1000}, {20, 1000}}},
      {"the downloader layout has no end report of its own", 2, 0, false, {{1000, 0.5}, {1010, 1.0}}, 0,
       {{50, 100}}},
      {"a fraction past the end shows no more than the share", 0, 0, false, {{1000, 1.5}}, 0,
       {{20, 200}, {20, 200}}},
      {"a confirmed close aborts the download", 0, 1, false, {{1000, 0.5}, {2000, 1.0}}, static_cast<int>(E_FAIL),
       {}},
      {"muted progress goes on without posting", 0, 0, true, {{1000, 0.5}, {2000, 1.0}}, 0, {}},
  };
  PostSink sink;
  ASSERT_NE(sink.window(), nullptr);
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    volatile LONG cancel = c.cancel;
    const bool muted = c.muted;
    KDowloadCallback receiver(sink.window(), Window::kMsgProgress, &cancel, &muted, c.source);
    receiver.set_clock(&TestClock);
    for (const ProgressCall& call : c.calls) {
      g_now = call.at;
      EXPECT_EQ(receiver.OnProgress(kTotal, call.fraction, 0), c.result) << call.at;
    }
    EXPECT_EQ(sink.Take(), c.posts);
  }
}

// A reply of unknown length: the bytes so far and the speed, no share of the bar, at the
// same pace and with the same abort.
TEST(DownloadProgressReceiverTest, BytesOfAReplyOfUnknownLength) {
  struct Call {
    DWORD at;
    int64_t received;
  };
  const struct {
    const char* name;
    LONG cancel;
    bool muted;
    UINT received_message;
    std::vector<Call> calls;
    int result;
    Posts posts;
  } kCases[] = {
      {"bytes and bytes per ms", 0, false, Window::kMsgReceived, {{1000, 300000}}, 0, {{300000, 300}}},
      {"at most every 80 ms, only when more arrived", 0, false, Window::kMsgReceived,
       {{1000, 100000}, {1050, 200000}, {1100, 200000}, {1200, 200000}, {1300, 300000}}, 0,
       {{100000, 100}, {200000, 1000}, {300000, 500}}},
      {"a confirmed close aborts", 1, false, Window::kMsgReceived, {{1000, 100000}}, static_cast<int>(E_FAIL), {}},
      {"muted", 0, true, Window::kMsgReceived, {{1000, 100000}}, 0, {}},
      {"a receiver without the message posts nothing", 0, false, 0, {{1000, 100000}}, 0, {}},
  };
  PostSink sink;
  ASSERT_NE(sink.window(), nullptr);
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    volatile LONG cancel = c.cancel;
    const bool muted = c.muted;
    KDowloadCallback receiver(sink.window(), Window::kMsgProgress, &cancel, &muted, 0, c.received_message);
    receiver.set_clock(&TestClock);
    for (const Call& call : c.calls) {
      g_now = call.at;
      EXPECT_EQ(receiver.OnBytesReceived(call.received), c.result) << call.at;
    }
    EXPECT_EQ(sink.Take(Window::kMsgReceived), c.posts);
    EXPECT_TRUE(sink.Take().empty());
  }
}

// ---------------------------------------------------------------- tray

TEST(MainTrayTest, AStatusNeverGivesWayToALowerOne) {
  // Without an icon in the shell the tip is still kept, as the window would show it.
  const struct {
    int status;
    int value;
    bool downloader;
    bool shown;
    const wchar_t* tip;
  } kSteps[] = {
      {KMainTray::kDownloading, 7, false, true, L"正在安装，已完成：7%"},
      {KMainTray::kDownloaded, 0, false, true, L"下载完成，准备安装"},
      {KMainTray::kDownloading, 20, false, false, L"下载完成，准备安装"},
      {KMainTray::kInstalling, 31, false, true, L"正在安装，已完成：31%"},
      {KMainTray::kInstalling, 32, false, true, L"正在安装，已完成：32%"},
      {KMainTray::kDownloadFailed, 0, false, false, L"正在安装，已完成：32%"},
      {KMainTray::kNoRoom, 0, true, true, L"安装失败"},
      {KMainTray::kNoRoom, 0, false, true, L"空间不足，软件安装失败"},
      {KMainTray::kInstalled, 0, false, false, L"空间不足，软件安装失败"},
      {8, 0, false, false, L"空间不足，软件安装失败"},
  };
  KMainTray tray;
  for (const auto& step : kSteps) {
    SCOPED_TRACE(step.status);
    EXPECT_EQ(tray.SetStatus(step.status, step.value, step.downloader), step.shown);
    EXPECT_EQ(tray.tip(), step.tip);
  }
  EXPECT_EQ(tray.stage(), KMainTray::kNoRoom);
}

// ---------------------------------------------------------------- the window

constexpr int kCompany = 186;
constexpr int kTryno = 336;
constexpr int kKid = 7;
constexpr char kContactLink[] = "https://support.example.test/kf-main-window";

// The package's start: its arguments kept, held until the test lets it go.
std::mutex g_launch_lock;
std::wstring g_launch_arguments;
HANDLE g_launch_gate = nullptr;
int HeldLaunch(const std::wstring&, const std::wstring& arguments, int, const KPinnedFile*) {
  {
    std::lock_guard<std::mutex> hold(g_launch_lock);
    g_launch_arguments = arguments;
  }
  ::WaitForSingleObject(g_launch_gate, 30000);
  return 1;
}
int NeverStarts(const std::wstring&, const std::wstring&, int, const KPinnedFile*) { return 0; }
int NeverStartsProcess(int, const std::wstring&, const std::wstring&, DWORD, const KPinnedFile*) { return 0; }
constexpr KLaunchMethods kHeldLaunch = {&HeldLaunch, &NeverStarts, &NeverStartsProcess};

// How the CDN answers the package's download.
enum class Package { kServe, kHold, kMissing };

bool HasStage(const Window& window, const std::string& stage) {
  const auto& stages = window.stages();
  return std::find(stages.begin(), stages.end(), stage) != stages.end();
}

std::string Stages(const Window& window) {
  std::string text = "stages:";
  for (const std::string& stage : window.stages()) text += " " + stage + ";";
  return text;
}

// The window is shown, nothing is over it, and it has passed `stage`.
Step Reached(Window& window, const char* stage) {
  return [&window, stage] {
    return window.hwnd() != nullptr && test::SettledModalHost() == window.hwnd() && HasStage(window, stage);
  };
}
// Waits, within the script's time, for a stage the window reaches without the test.
Step Watch(Window& window, const char* stage) {
  return [&window, stage] { return HasStage(window, stage); };
}
Step Act(std::function<void()> action) {
  return [action] {
    action();
    return true;
  };
}
Step Click(Window& window, int id) {
  return Act([&window, id] { test::ClickElement(window, window.hwnd(), id); });
}
// The close confirmation over the window is up and settled; clicks one of its buttons.
Step ClickConfirmation(Window& window, int id, DWORD* clicked_at = nullptr) {
  return [&window, id, clicked_at] {
    HWND box = test::SettledModalHost(window.hwnd());
    if (box == nullptr) return false;
    if (clicked_at != nullptr) *clicked_at = ::GetTickCount();
    test::NotifyClick(box, id);
    return true;
  };
}
constexpr int kConfirm = 108;
constexpr int kDecline = 110;

// After a close that must end the window at once: it never gets its turn unless a
// confirmation came up, which it then fails and answers so that the window ends.
Step NoConfirmation(Window& window) {
  return [&window] {
    HWND box = test::SettledModalHost(window.hwnd());
    if (box == nullptr) return false;
    ADD_FAILURE() << "closing asked for a confirmation";
    test::NotifyClick(box, kConfirm);
    return true;
  };
}

CVwWindow* Element(Window& window, int id) {
  CVwWindow* element = window.FindElement(id);
  EXPECT_NE(element, nullptr) << id;
  return element;
}
std::wstring Text(Window& window, int id) {
  CVwWindow* element = Element(window, id);
  return element != nullptr ? element->text() : L"<missing>";
}
std::string Skin(Window& window, int id) {
  auto* image = dynamic_cast<CVwImageWnd*>(window.FindElement(id));
  return image != nullptr ? image->skin() : "<not an image>";
}
bool Visible(Window& window, int id) {
  CVwWindow* element = Element(window, id);
  return element != nullptr && element->IsVisibleInTree();
}
std::array<int, 4> Rect(Window& window, int id) {
  CVwWindow* element = Element(window, id);
  if (element == nullptr) return {};
  const VwRect& r = element->rect();
  return {r.left, r.top, r.right, r.bottom};
}
int BarValue(Window& window) {
  auto* bar = dynamic_cast<CVwProgress*>(window.FindElement(206));
  return bar != nullptr ? bar->value() : -1;
}
SIZE WindowSize(HWND window) {
  RECT r{};
  ::GetWindowRect(window, &r);
  return {r.right - r.left, r.bottom - r.top};
}
void Snapshot(Window& window, const wchar_t* name) {
  window.RepaintAll();
  test::SaveSnapshot(window.back_buffer(), name);
}

std::wstring DefaultInstallPath() {
  wchar_t folder[MAX_PATH] = {};
  EXPECT_TRUE(::SHGetSpecialFolderPathW(nullptr, folder, CSIDL_PROGRAM_FILES, FALSE));
  return std::wstring(folder) + L"\\vesmark\\vesmark antivirus\\";
}

// A value of HKLM's RunOnce key for the life of the object: an uninstall that waits for
// a reboot.
class RebootValue {
 public:
  RebootValue() {
    HKEY key = nullptr;
    EXPECT_EQ(::RegCreateKeyExW(HKEY_LOCAL_MACHINE, Window::kRebootValueKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr,
                                &key, nullptr),
              ERROR_SUCCESS);
    if (key == nullptr) return;
    const wchar_t data[] = L"1";
    ::RegSetValueExW(key, Window::kRebootValueName, 0, REG_SZ, reinterpret_cast<const BYTE*>(data), sizeof data);
    ::RegCloseKey(key);
  }
  ~RebootValue() { ::RegDeleteKeyValueW(HKEY_LOCAL_MACHINE, Window::kRebootValueKey, Window::kRebootValueName); }
  RebootValue(const RebootValue&) = delete;
  RebootValue& operator=(const RebootValue&) = delete;
};

// The operators' contact file beside the program, for the life of the object.
class ContactFile {
 public:
  ContactFile() : folder_(test::BesideThisProgram(L"data")) {
    ::CreateDirectoryW(folder_.c_str(), nullptr);
    EXPECT_TRUE(test::WriteWholeFile(folder_ + L"\\operation_contact.dat",
                                     std::string("[FeedBack]\r\nMarketQQLink=") + kContactLink + "\r\n"));
  }
  ~ContactFile() {
    ::DeleteFileW((folder_ + L"\\operation_contact.dat").c_str());
    ::RemoveDirectoryW(folder_.c_str());
  }
  ContactFile(const ContactFile&) = delete;
  ContactFile& operator=(const ContactFile&) = delete;

 private:
  std::wstring folder_;
};

std::string Hex(const std::string& bytes) {
  static const char kDigits[] = "0123456789ABCDEF";
  std::string text;
  for (unsigned char c : bytes) {
    text += kDigits[c >> 4];
    text += kDigits[c & 15];
  }
  return text;
}

class MainWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::LoadBuiltInTables();
    RunSettings() = KRunSettings();
    download_gate_.Reset(::CreateEventW(nullptr, TRUE, TRUE, nullptr));
    launch_gate_.Reset(::CreateEventW(nullptr, TRUE, TRUE, nullptr));
    g_launch_gate = launch_gate_.get();
    g_launch_arguments.clear();
    for (int i = 0; i < 64 * 1024; ++i) package_ += static_cast<char>(i * 7 + i / 251);
    digest_ = Md5ToHex(Md5Of(package_.data(), package_.size()));
    folder_ = "kinst-main-window-" + std::to_string(::GetCurrentProcessId());
    ASSERT_TRUE(server_.Start());
    ASSERT_TRUE(telemetry_.Start());
    server_.Serve("/pkg/setup.exe", [this](const test::HttpRequest& request) {
      test::HttpResponse response;
      const Package answer = answer_;
      if (answer == Package::kMissing) {
        response.status = 404;
      } else if (request.method == "GET" && answer == Package::kHold) {
        ::WaitForSingleObject(download_gate_.get(), 60000);
        response.status = 404;
      } else {
        response.body = package_;
        // Slow enough for the window to show a few reports of the download.
        response.chunk = 8 * 1024;
        response.chunk_delay_ms = 60;
      }
      return response;
    });
    ServeConfiguration();
  }

  void TearDown() override {
    // Whatever a test held back goes on, so no worker waits past its window.
    ::SetEvent(download_gate_.get());
    ::SetEvent(launch_gate_.get());
    RunSettings() = KRunSettings();
    wchar_t temp[MAX_PATH] = {};
    ::GetTempPathW(MAX_PATH, temp);
    const std::wstring folder = temp + std::wstring(folder_.begin(), folder_.end());
    ::DeleteFileW((folder + L"\\setup.exe").c_str());
    ::RemoveDirectoryW(folder.c_str());
    EXPECT_FALSE(ModalDriver::TakeQuit()) << "a script timed out";
  }

  // The channel's configuration; `entry_extra` adds attributes to the package entry.
  void ServeConfiguration(const std::string& softname = "Suite", const std::string& entry_extra = "") {
    const std::string entry = "<dlfile url=\"http://" + server_.Host() + "/pkg/setup.exe\" md5=\"" + digest_ +
                              "\" moduletype=\"exe\" path=\"%TEMP%\\" + folder_ +
                              "\\setup.exe\" downloadtype=\"1\" param=\"x\" ndp=\"1\" " + entry_extra + "/>";
    const std::string xml = R"xml(<?xml version="1.0" encoding="utf-8"?>
<root>
  <check><item id="1" name="always" value="1"/><item id="2" name="never" value="1"><leaf mode="osversion" id="1" versionvalue="9999"/></item></check>
  <install>
    <company id="186" version="3">
      <tryno id="336" version="5" Interval="0" softname=")xml" +
                            softname + "\">\n" + entry + R"xml(
      </tryno>
    </company>
  </install>
</root>)xml";
    std::string error;
    auto signer = TransportSigner::FromPem(kTestPrivateKeyPem, &error);
    ASSERT_NE(signer, nullptr) << error;
    test::HttpResponse document;
    document.body = signer->Sign(xml);
    for (const char* path : kConfigurationPaths) server_.Serve(path, document);
  }
  void ServeNoConfiguration() {
    test::HttpResponse missing;
    missing.status = 404;
    for (const char* path : kConfigurationPaths) server_.Serve(path, missing);
  }
  // The document's name carries the scene when there is one.
  static constexpr const char* kConfigurationPaths[] = {"/seminstall/186/336.xml", "/seminstall/186/336_1.xml",
                                                        "/seminstall/186/336_2.xml"};
  void AnswerPackage(Package answer) {
    answer_ = answer;
    if (answer == Package::kHold) {
      ::ResetEvent(download_gate_.get());
    } else {
      ::SetEvent(download_gate_.get());
    }
  }

  std::unique_ptr<Window> NewWindow(const std::wstring& install_res = L"") {
    auto window = std::make_unique<Window>(kCompany, kTryno, kKid, install_res);
    window->set_pipeline_setup([this](KMain& pipeline) {
      pipeline.SetConfigHostForTesting(server_.Host());
      pipeline.set_launch_methods(kHeldLaunch);
    });
    window->set_address_opener([this](const std::wstring& address) { opened_.push_back(address); });
    return window;
  }

  // The reports of one table, in the order received.
  std::vector<KDirectVestat::DecodedMessage> Reports(uint16_t table) const {
    std::vector<KDirectVestat::DecodedMessage> reports;
    for (auto& message : telemetry_.Messages()) {
      if (test::TableBlock(message).table_id == table) reports.push_back(std::move(message));
    }
    return reports;
  }
  // Waits up to `ms` for `count` reports of a table.
  std::vector<KDirectVestat::DecodedMessage> AwaitReports(uint16_t table, size_t count, DWORD ms = 10000) const {
    const DWORD start = ::GetTickCount();
    std::vector<KDirectVestat::DecodedMessage> reports = Reports(table);
    while (reports.size() < count && ::GetTickCount() - start < ms) {
      ::Sleep(20);
      reports = Reports(table);
    }
    return reports;
  }
  // Download phases that ended in a failure (table 4679, event 31).
  size_t FailedDownloadPhases() const {
    size_t failed = 0;
    for (const auto& message : Reports(4679)) {
      const auto& block = test::TableBlock(message);
      failed += block.Number("event") == 31 && block.Number("result") != 0;
    }
    return failed;
  }
  bool AwaitFailedDownloadPhases(size_t count, DWORD ms) const {
    const DWORD start = ::GetTickCount();
    while (FailedDownloadPhases() < count) {
      if (::GetTickCount() - start > ms) return false;
      ::Sleep(20);
    }
    return true;
  }

  ScopedHandle download_gate_;
  ScopedHandle launch_gate_;
  std::atomic<Package> answer_{Package::kServe};
  std::string package_;
  std::string digest_;
  std::string folder_;
  std::vector<std::wstring> opened_;
  // Last: their threads end before what they use.
  test::HttpTestServer server_;
  test::TelemetryEndpoint telemetry_;
};

// The whole run: the package is downloaded and verified, the setup is started with the
// chosen path and the window's handle, the install animation runs meanwhile and stops
// at 99, and the worker ends the window when the setup has been started.
TEST_F(MainWindowTest, StartsTheSetupWithTheChosenPathWhileTheAnimationStopsAt99) {
  ::ResetEvent(launch_gate_.get());
  auto window = NewWindow();
  HWND shown = nullptr;
  std::vector<int> download_bar;  // the bar while the download reported
  ModalDriver driver({[&] {
                        Window& w = *window;
                        if (HasStage(w, "loading")) return true;
                        if (w.tray().stage() == KMainTray::kDownloading) download_bar.push_back(BarValue(w));
                        return false;
                      },
                      Reached(*window, "loading"), Act([&] {
                        Window& w = *window;
                        shown = w.hwnd();
                        // Runs from other seeds, so that some land on 100 exactly.
                        for (int run = 0; run < 16; ++run) {
                          SCOPED_TRACE(run);
                          if (run > 0) {
                            ::Sleep(20);  // the tick count seeds the animation
                            ::SendMessageW(w.hwnd(), Window::kMsgLoading, 0, 0);
                            EXPECT_EQ(w.progress(), 20);
                          }
                          std::vector<int> values{w.progress()};
                          for (int tick = 0; tick < 90; ++tick) {
                            ::SendMessageW(w.hwnd(), WM_TIMER, Window::kTimerAnimation, 0);
                            values.push_back(w.progress());
                          }
                          for (size_t i = 1; i < values.size(); ++i) {
                            ASSERT_LE(values[i], 99) << i;
                            if (values[i - 1] < 99) {
                              EXPECT_GT(values[i], values[i - 1]) << i;
                              EXPECT_LE(values[i], values[i - 1] + 5) << i;
                            } else {
                              EXPECT_EQ(values[i], 99) << i;
                            }
                          }
                          EXPECT_EQ(values.back(), 99);
                          // The timer ended with the animation.
                          EXPECT_FALSE(::KillTimer(w.hwnd(), Window::kTimerAnimation));
                        }
                        EXPECT_EQ(Text(w, 201), L"正在安装，已完成 99%");
                        EXPECT_EQ(BarValue(w), 99);
                        EXPECT_EQ(w.tray().tip(), L"正在安装，已完成：99%");
                        EXPECT_EQ(w.tray().stage(), KMainTray::kInstalling);
                        EXPECT_TRUE(Visible(w, 200));
                      }),
                      Act([&] { ::SetEvent(launch_gate_.get()); })});
  EXPECT_EQ(window->Show(), Window::kEndByWorker);
  EXPECT_TRUE(driver.finished());
  EXPECT_TRUE(window->loading_started());
  // The download fills the first fifth of the bar.
  ASSERT_FALSE(download_bar.empty());
  EXPECT_LE(*std::max_element(download_bar.begin(), download_bar.end()), 20);
  EXPECT_GT(download_bar.back(), 0);
  EXPECT_EQ(window->chosen_path(), DefaultInstallPath());
  wchar_t handle[32];
  std::swprintf(handle, 32, L"&hwnd=%x&", static_cast<unsigned>(reinterpret_cast<uintptr_t>(shown)));
  std::lock_guard<std::mutex> hold(g_launch_lock);
  EXPECT_NE(g_launch_arguments.find(L"/autoinstall ##silence=0&installpath=\"" + DefaultInstallPath() + L"\"" +
                                    handle),
            std::wstring::npos)
      << g_launch_arguments;
  EXPECT_EQ(window->stages().front(), "installing");
}

// Each failure page as each source shows it, reached the way the run reaches it: an
// uninstall waiting for a reboot, a configuration that cannot be fetched, no drive with
// room (the one cause a test cannot make, so its message is posted), a package that
// cannot be downloaded. Button 501 then acts by its label and ends the window.
TEST_F(MainWindowTest, EachFailurePageBySourceWithItsTextsTipAndButton) {
  ContactFile contact;
  const struct {
    const wchar_t* text;
    const wchar_t* label;
  } kPages[] = {
      {L"当前网络断开，请稍后重试", L"退出安装"},
      {L"卸载Tovel后尚未重启电脑，请重启后再安装", L"退出安装"},
      {L"安装过程出现异常，请联系客服处理", L"联系客服"},
      {L"硬盘空间不足，请先清理硬盘空间", L"查看教程"},
  };
  const char* const kSkins[] = {"mainbg_error", "mainbg_error_new", "downloader_error"};
  const wchar_t kDownloaderText[] = L"安装遇到问题，请重新到网站下载";
  const std::wstring contact_link(kContactLink, kContactLink + sizeof kContactLink - 1);

  enum class Cause { kRebootValue, kNoConfiguration, kNoRoom, kPackageMissing };
  const struct {
    Cause cause;
    int index;
    std::vector<std::wstring> opened;  // by button 501
  } kCauses[] = {
      {Cause::kNoConfiguration, Window::kFailNetwork, {}},
      {Cause::kRebootValue, Window::kFailReboot, {}},
      {Cause::kPackageMissing, Window::kFailPipeline, {contact_link}},
      {Cause::kNoRoom, Window::kFailNoRoom, {kDiskSpaceHelpUrl}},
  };
  auto tray_tip = [](int index, int source) -> std::wstring {
    switch (index) {
      case Window::kFailNetwork:
        return L"下载失败";
      case Window::kFailPipeline:
        return L"安装失败";
      case Window::kFailNoRoom:
        return source == 2 ? L"安装失败" : L"空间不足，软件安装失败";
      default:
        return L"Suite-极速安装包";  // the first tip stays
    }
  };

  for (int source : {0, 1, 2}) {
    for (const auto& c : kCauses) {
      SCOPED_TRACE("source " + std::to_string(source) + ", page " + std::to_string(c.index));
      RunSettings().source = source;
      ServeConfiguration();
      AnswerPackage(Package::kHold);
      std::unique_ptr<RebootValue> reboot;
      if (c.cause == Cause::kRebootValue) reboot = std::make_unique<RebootValue>();
      if (c.cause == Cause::kNoConfiguration) ServeNoConfiguration();
      if (c.cause == Cause::kPackageMissing) AnswerPackage(Package::kMissing);
      opened_.clear();

      auto window = NewWindow();
      Window& w = *window;
      const std::string failed = "failed " + std::to_string(c.index);
      std::vector<Step> steps;
      if (c.cause == Cause::kNoRoom) {
        steps.push_back(Reached(w, "installing"));
        steps.push_back(Act([&w] { ::PostMessageW(w.hwnd(), Window::kMsgInitFailed, kMainNoRoomForPackage, 0); }));
      }
      steps.push_back(Reached(w, failed.c_str()));
      steps.push_back(Act([&] {
        EXPECT_TRUE(Visible(w, 500));
        for (int page : {100, 200, 400}) EXPECT_FALSE(Visible(w, page)) << page;
        EXPECT_EQ(Skin(w, 3), kSkins[source]);
        EXPECT_EQ(Text(w, 507), source == 2 ? kDownloaderText : kPages[c.index].text);
        EXPECT_EQ(Text(w, 508), source == 2 ? L"退出安装" : kPages[c.index].label);
        EXPECT_FALSE(Visible(w, 509));
        EXPECT_FALSE(w.banner_shown());
        EXPECT_EQ(w.tray().tip(), tray_tip(c.index, source));
        EXPECT_EQ(WindowSize(w.hwnd()).cx, source == 0 ? 458 : 602);
        EXPECT_EQ(Element(w, 507)->style_name(), source == 0 ? "error_page_text_foot" : "error_page_text_foot_new");
        if (source == 0) {
          const std::wstring name = L"main_window_failed_" + std::to_wstring(c.index) + L".png";
          Snapshot(w, name.c_str());
        } else if (c.index == Window::kFailPipeline) {
          Snapshot(w, source == 1 ? L"main_window_large_failed.png" : L"main_window_downloader_failed.png");
        }
      }));
      steps.push_back(Click(w, 501));
      ModalDriver driver(std::move(steps));
      EXPECT_EQ(w.Show(), Window::kEndClosed) << Stages(w);
      EXPECT_FALSE(ModalDriver::TakeQuit()) << "the script timed out";
      EXPECT_TRUE(driver.finished());
      EXPECT_EQ(w.stages().back(), failed) << Stages(w);
      // The install never showed its page when the reboot was pending.
      if (c.cause == Cause::kRebootValue) {
        EXPECT_EQ(w.stages(), std::vector<std::string>{failed});
      }
      // The downloader page offers only "退出安装", which opens nothing.
      EXPECT_EQ(opened_, source == 2 ? std::vector<std::wstring>{} : c.opened);
      EXPECT_EQ(w.install_failed(), c.cause == Cause::kPackageMissing);
      ::SetEvent(download_gate_.get());
    }
  }
}

// The ways a window ends, each with its end code, whether it asked first, the cancel
// counter, and the interface report (table 5010) it sent at destruction, decoded.
TEST_F(MainWindowTest, EveryWayOutEndsAsItShouldAndIsReported) {
  struct Flags {
    bool close_confirmed, hidden, started, restored;
    uint32_t detail;
  };
  struct Case {
    const char* name;
    bool silent;
    int scene;
    bool configuration;
    Package package;
    std::string entry_extra;
    std::function<std::vector<Step>(Window&, DWORD*)> script;  // sets the close time
    int end_code;
    LONG cancel;
    bool ends_at_once;  // within a second of the user's last action
    bool unasked;       // the user's close ends it without a confirmation
    Flags report;
  };
  const Case kCases[] = {
      {"the worker ends it after the finished page when the condition does not hold", false, 2, true,
       Package::kServe, "condition=\"2\"", [](Window& w, DWORD*) { return std::vector<Step>{Watch(w, "finished")}; }, Window::kEndByWorker,
       0, false, false, {false, false, true, false, 0}},
      {"a silent run is ended by the worker and never counts as started", true, 0, true, Package::kServe,
       "condition=\"2\"", [](Window& w, DWORD*) { return std::vector<Step>{Watch(w, "finished")}; }, Window::kEndByWorker, 0, false,
       false, {false, false, false, false, 0}},
      {"a close confirmed during the download", false, 1, true, Package::kHold, "",
       [](Window& w, DWORD* closed) {
         return std::vector<Step>{Reached(w, "installing"),
                                  Act([&w] { ::PostMessageW(w.hwnd(), WM_CLOSE, 0, 0); }),
                                  ClickConfirmation(w, kConfirm, closed)};
       },
       Window::kEndClosed, 1, true, false, {true, false, true, false, 0}},
      {"declined, hidden to the tray, restored, then closed on the failure page", false, 0, true, Package::kHold, "",
       [](Window& w, DWORD* closed) {
         return std::vector<Step>{
             Reached(w, "installing"), Click(w, 1), ClickConfirmation(w, kDecline), Reached(w, "installing"),
             Act([&w] {
               EXPECT_TRUE(w.report_flags().close_declined);
               EXPECT_EQ(w.cancel_count(), 0);
               EXPECT_TRUE(Visible(w, 200));
             }),
             Click(w, 2), Act([&w] {
               HWND h = w.hwnd();
               EXPECT_FALSE(::IsWindowVisible(h));
               // Only the icon's own button presses bring it back.
               ::SendMessageW(h, KMainTray::kCallbackMessage, KMainTray::kIconId, WM_MOUSEMOVE);
               ::SendMessageW(h, KMainTray::kCallbackMessage, KMainTray::kIconId + 1, WM_LBUTTONDOWN);
               EXPECT_FALSE(::IsWindowVisible(h));
               ::SendMessageW(h, KMainTray::kCallbackMessage, KMainTray::kIconId, WM_RBUTTONDOWN);
               EXPECT_TRUE(::IsWindowVisible(h));
               ::PostMessageW(h, Window::kMsgFailed, 0, 0);
             }),
             Reached(w, "failed 2"), Act([&w, closed] {
               *closed = ::GetTickCount();
               ::PostMessageW(w.hwnd(), WM_CLOSE, 0, 0);
             })};
       },
       Window::kEndClosed, 0, true, true, {false, true, true, true, 1}},
      {"hidden to the tray, then the system close on the finished page", false, 0, true, Package::kHold, "",
       [](Window& w, DWORD* closed) {
         return std::vector<Step>{Reached(w, "installing"), Click(w, 2),
                                  Act([&w] { ::PostMessageW(w.hwnd(), Window::kMsgFinished, 0, 0); }),
                                  Watch(w, "finished"), Act([&w, closed] {
                                    EXPECT_FALSE(::IsWindowVisible(w.hwnd()));
                                    *closed = ::GetTickCount();
                                    ::PostMessageW(w.hwnd(), WM_SYSCOMMAND, SC_CLOSE, 0);
                                  })};
       },
       Window::kEndClosed, 0, true, true, {false, true, true, false, 0}},
      {"a tray click on the shown window, then the close button on the failure page of a failed start", false,
       0, false, Package::kServe, "",
       [](Window& w, DWORD* closed) {
         return std::vector<Step>{
             Reached(w, "failed 0"), Act([&w, closed] {
               ::SendMessageW(w.hwnd(), KMainTray::kCallbackMessage, KMainTray::kIconId, WM_LBUTTONDOWN);
               *closed = ::GetTickCount();
               test::ClickElement(w, w.hwnd(), 1);
             })};
       },
       Window::kEndClosed, 0, true, true, {false, false, true, true, 0}},
  };

  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    RunSettings().silent = c.silent;
    RunSettings().scene = c.scene;
    if (c.configuration) {
      ServeConfiguration("Suite", c.entry_extra);
    } else {
      ServeNoConfiguration();
    }
    AnswerPackage(c.package);
    const size_t reports_before = Reports(5010).size();
    const size_t failed_downloads_before = FailedDownloadPhases();
    {
      auto window = NewWindow();
      DWORD closed_at = 0;
      std::vector<Step> script = c.script(*window, &closed_at);
      const size_t scripted = script.size();
      if (c.unasked) script.push_back(NoConfirmation(*window));
      ModalDriver driver(std::move(script));
      EXPECT_EQ(window->Show(), c.end_code) << Stages(*window);
      const DWORD ended_at = ::GetTickCount();
      EXPECT_FALSE(ModalDriver::TakeQuit()) << "the script timed out";
      // The worker may end the window before a script's step had its turn.
      if (c.end_code != Window::kEndByWorker) {
        EXPECT_EQ(driver.steps_done(), scripted);
      }
      EXPECT_EQ(window->cancel_count(), c.cancel);
      if (c.ends_at_once) {
        EXPECT_NE(closed_at, 0u);
        EXPECT_LT(ended_at - closed_at, 1000u);
      }
      if (c.cancel != 0) {
        // The held download is aborted by the receiver, not by the server.
        EXPECT_TRUE(AwaitFailedDownloadPhases(failed_downloads_before + 1, 5000));
      }
      ::SetEvent(download_gate_.get());
      // The worker ends by itself within the window's wait; it is not ended by force.
      const DWORD destroying = ::GetTickCount();
      window.reset();
      EXPECT_LT(::GetTickCount() - destroying, Window::kWorkerWaitMs);
    }
    const auto reports = AwaitReports(5010, reports_before + 1);
    ASSERT_EQ(reports.size(), reports_before + 1);
    const auto& message = reports.back();
    const auto& identity_block = message.blocks.at(0);
    EXPECT_EQ(identity_block.Number("company_id"), static_cast<uint32_t>(kCompany));
    EXPECT_EQ(identity_block.Number("tryno_id"), static_cast<uint32_t>(kTryno));
    EXPECT_EQ(identity_block.Number("third_number"), static_cast<uint32_t>(kKid));
    const std::wstring install_id = KInstallTool::GetReportIdentity().install_id;
    EXPECT_EQ(Hex(identity_block.Text("install_id")), std::string(install_id.begin(), install_id.end()));
    const auto& block = test::TableBlock(message);
    EXPECT_EQ(block.Flag("flag1"), c.report.close_confirmed);
    EXPECT_EQ(block.Flag("flag2"), c.report.hidden);
    EXPECT_EQ(block.Flag("flag3"), c.report.started);
    EXPECT_EQ(block.Flag("flag4"), c.report.restored);
    EXPECT_EQ(block.Number("detail"), c.report.detail);
    EXPECT_EQ(block.Number("event"), 0u);
    EXPECT_EQ(block.Number("value"), static_cast<uint32_t>(c.scene));
    EXPECT_EQ(block.Number("kind"), 3u);
  }
}

// Source 0 keeps the 458 x 314 window; sources 1 and 2 grow it to 602 x 402 as soon as it
// shows, with their own banner, buttons and positions. The finished page by source, and
// its button ends the window.
TEST_F(MainWindowTest, LayoutBySourceRightAfterTheFirstShowingAndTheFinishedPage) {
  const struct {
    int source;
    SIZE size;
    const char* banner;
    const char* finished_banner;
    const char* close_skin;
    bool header_shown;
    bool caption_shown;
    const wchar_t* installing_picture;
    const wchar_t* finished_picture;
  } kCases[] = {
      {0, {458, 314}, "mainbg_banner0", "mainbg_banner0", "close", true, false, L"main_window_installing.png",
       L"main_window_finished.png"},
      {1, {602, 402}, "mainbg_new", "mainbg_new", "close_new", false, false, L"main_window_large.png",
       L"main_window_large_finished.png"},
      {2, {602, 402}, "downloader_progressbar", "mainbg_new", "close_new", false, true,
       L"main_window_downloader.png", L"main_window_downloader_finished.png"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.source);
    RunSettings().source = c.source;
    AnswerPackage(Package::kHold);
    auto window = NewWindow();
    Window& w = *window;
    SIZE first_size{};
    ModalDriver driver(
        {[&] {
           // The first moment the window is up.
           if (w.hwnd() == nullptr || !::IsWindowVisible(w.hwnd())) return false;
           first_size = WindowSize(w.hwnd());
           return true;
         },
         Reached(w, "installing"), Act([&] {
           const int width = c.size.cx;
           const int height = c.size.cy;
           RECT client{};
           ::GetClientRect(w.hwnd(), &client);
           EXPECT_EQ(client.right, width);
           EXPECT_EQ(client.bottom, height);
           EXPECT_EQ(Skin(w, 3), c.banner);
           EXPECT_EQ(Skin(w, 1), c.close_skin);
           for (int id : {1001, 1002, 1003}) EXPECT_EQ(Visible(w, id), c.header_shown) << id;
           EXPECT_EQ(Visible(w, 509), c.caption_shown);
           EXPECT_TRUE(Visible(w, 200));
           EXPECT_FALSE(Visible(w, 100));
           if (c.source == 0) {
             EXPECT_EQ(Rect(w, 1), (std::array<int, 4>{width - 32, 0, width, 32}));
             EXPECT_EQ(Rect(w, 3), (std::array<int, 4>{0, 0, width, 224}));
           } else {
             EXPECT_EQ(Skin(w, 2), "minimize_new");
             EXPECT_EQ(Rect(w, 1), (std::array<int, 4>{width - 24, 15, width - 12, 27}));
             EXPECT_EQ(Rect(w, 2), (std::array<int, 4>{width - 45, 15, width - 32, 27}));
             EXPECT_EQ(Rect(w, 3), (std::array<int, 4>{0, 0, width, height}));
             EXPECT_EQ(Rect(w, 501), (std::array<int, 4>{width - 371, height - 110, width - 231, height - 74}));
             EXPECT_EQ(Rect(w, 507), (std::array<int, 4>{0, 203, width, 235}));
           }
           if (c.source == 1) {
             EXPECT_EQ(Rect(w, 200), (std::array<int, 4>{0, height - 105, width, height - 15}));
           }
           if (c.source == 2) {
             EXPECT_EQ(Text(w, 509), L"软件正在下载安装....");
             EXPECT_EQ(Rect(w, 200), (std::array<int, 4>{0, height - 90, width, height}));
             EXPECT_EQ(Rect(w, 201), (std::array<int, 4>{20, height - 90 + 51, width - 20, height - 90 + 63}));
             EXPECT_EQ(Rect(w, 206), (std::array<int, 4>{20, height - 90 + 73, width - 20, height - 90 + 76}));
           }
           // A download of unknown length: the amount and the speed, and a bar that moves
           // within the download's share without reaching its end.
           ::SendMessageW(w.hwnd(), Window::kMsgReceived, 7 * 512 * 1024, 1500);
           EXPECT_EQ(Text(w, 201), L"正在下载，已下载 3.5 MB，1.4 MB/s");
           EXPECT_EQ(BarValue(w), c.source == 2 ? 30 : 6);
           ::SendMessageW(w.hwnd(), Window::kMsgReceived, 512 * 1024 * 1024, 1500);
           EXPECT_EQ(BarValue(w), c.source == 2 ? 98 : 19);
           ::SendMessageW(w.hwnd(), Window::kMsgReceived, 300 * 1024, 20);
           EXPECT_EQ(Text(w, 201), L"正在下载，已下载 300 KB，20 KB/s");
           // A download report as the receiver posts it.
           ::SendMessageW(w.hwnd(), Window::kMsgProgress, 12, 0);
           EXPECT_EQ(Text(w, 201), L"正在安装，已完成 12%");
           EXPECT_EQ(BarValue(w), 12);
           EXPECT_EQ(w.tray().tip(), L"正在安装，已完成：12%");
           Snapshot(w, c.installing_picture);
           EXPECT_EQ(w.back_buffer().width(), width);
           EXPECT_EQ(w.back_buffer().height(), height);

           ::SendMessageW(w.hwnd(), Window::kMsgFinished, 0, 0);
           EXPECT_TRUE(Visible(w, 400));
           for (int page : {100, 200, 500}) EXPECT_FALSE(Visible(w, page)) << page;
           EXPECT_EQ(Skin(w, 3), c.finished_banner);
           EXPECT_EQ(w.tray().tip(), L"安装成功");
           Snapshot(w, c.finished_picture);
         }),
         Click(w, 401)});
    EXPECT_EQ(w.Show(), Window::kEndClosed) << Stages(w);
    EXPECT_FALSE(ModalDriver::TakeQuit()) << "the script timed out";
    EXPECT_TRUE(driver.finished());
    EXPECT_EQ(first_size.cx, c.size.cx);
    EXPECT_EQ(first_size.cy, c.size.cy);
    ::SetEvent(download_gate_.get());
  }
}

// The tip follows the highest status the window's messages reached.
TEST_F(MainWindowTest, TrayTipFollowsTheHighestStatusOfTheMessages) {
  AnswerPackage(Package::kHold);
  const struct {
    UINT message;
    WPARAM wparam;
    const wchar_t* tip;
    int stage;
  } kMessages[] = {
      {Window::kMsgProgress, 8, L"正在安装，已完成：8%", KMainTray::kDownloading},
      {Window::kMsgProgress, 20, L"正在安装，已完成：20%", KMainTray::kDownloading},
      {Window::kMsgFinished, 0, L"安装成功", KMainTray::kInstalled},
      {Window::kMsgProgress, 30, L"安装成功", KMainTray::kInstalled},
      {Window::kMsgFailed, 0, L"安装失败", KMainTray::kInstallFailed},
      {Window::kMsgInitFailed, 50, L"安装失败", KMainTray::kInstallFailed},
      {Window::kMsgInitFailed, kMainNoRoomForPackage, L"空间不足，软件安装失败", KMainTray::kNoRoom},
      {Window::kMsgFinished, 0, L"空间不足，软件安装失败", KMainTray::kNoRoom},
  };
  auto window = NewWindow();
  Window& w = *window;
  ModalDriver driver({Reached(w, "installing"), Act([&] {
                        EXPECT_EQ(w.tray().tip(), L"Suite-极速安装包");
                        EXPECT_EQ(w.tray().stage(), 0);
                        for (const auto& m : kMessages) {
                          ::SendMessageW(w.hwnd(), m.message, m.wparam, 0);
                          EXPECT_EQ(w.tray().tip(), m.tip) << m.message << " " << m.wparam;
                          EXPECT_EQ(w.tray().stage(), m.stage) << m.message << " " << m.wparam;
                        }
                        ::PostMessageW(w.hwnd(), WM_CLOSE, 0, 0);
                      })});
  EXPECT_EQ(w.Show(), Window::kEndClosed);
  EXPECT_TRUE(driver.finished());
}

// The configuration's software name names the window and its tip when it has one to six
// characters.
TEST_F(MainWindowTest, TitleTakesASoftwareNameOfOneToSixCharacters) {
  const struct {
    const char* softname;  // UTF-8
    const wchar_t* title;
    const wchar_t* tip;
  } kCases[] = {
      {"Suite", L"Suite-极速安装包", L"Suite-极速安装包"},
      {"六个字的名字", L"六个字的名字-极速安装包", L"六个字的名字-极速安装包"},
      {"七个字的软件名", L"软件下载-极速安装包", L"软件-极速安装包"},
      {"", L"软件下载-极速安装包", L"软件-极速安装包"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.softname);
    ServeConfiguration(c.softname);
    AnswerPackage(Package::kHold);
    auto window = NewWindow();
    Window& w = *window;
    std::wstring title;
    ModalDriver driver({Reached(w, "installing"), Act([&] {
                          wchar_t text[128] = {};
                          ::GetWindowTextW(w.hwnd(), text, 128);
                          title = text;
                          EXPECT_EQ(w.tray().tip(), c.tip);
                          ::SendMessageW(w.hwnd(), Window::kMsgFailed, 0, 0);
                          ::PostMessageW(w.hwnd(), WM_CLOSE, 0, 0);
                        })});
    EXPECT_EQ(w.Show(), Window::kEndClosed) << Stages(w);
    EXPECT_FALSE(ModalDriver::TakeQuit()) << "the script timed out";
    EXPECT_EQ(title, c.title);
    ::SetEvent(download_gate_.get());
  }
}

// installconfig.ini from install_res: the banners rotate while the install runs and stop
// on a result page; autoclose hides the window after its delay.
TEST_F(MainWindowTest, BannersRotateUntilAResultPageAndAutocloseHidesTheWindow) {
  const struct {
    const char* name;
    const char* ini;
    std::vector<std::string> rotation;  // element 3's skin after each of three turns
    bool hides;
  } kCases[] = {
      {"one banner does not rotate", "[install]\r\nimagecounts=1\r\n", {"mainbg_banner0", "mainbg_banner0",
       "mainbg_banner0"}, false},
      {"three banners turn over", "[install]\r\nimagecounts=3\r\n", {"mainbg_banner1", "mainbg_banner2",
       "mainbg_banner0"}, false},
      {"two banners, hidden after a second", "[install]\r\nimagecounts=2\r\nautoclose=1\r\ndelaytime=1\r\n",
       {"mainbg_banner1", "mainbg_banner0", "mainbg_banner1"}, true},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    test::TempFolder folder;
    ASSERT_TRUE(test::WriteWholeFile(folder.File(L"installconfig.ini"), c.ini));
    AnswerPackage(Package::kHold);
    auto window = NewWindow(folder.path().substr(0, folder.path().size() - 1));
    Window& w = *window;
    std::vector<std::string> rotation;
    DWORD shown_at = 0;
    DWORD hidden_at = 0;
    std::vector<Step> steps{Reached(w, "installing"), Act([&] {
                              shown_at = ::GetTickCount();
                              for (int turn = 0; turn < 3; ++turn) {
                                ::SendMessageW(w.hwnd(), WM_TIMER, Window::kTimerBanner, 0);
                                rotation.push_back(Skin(w, 3));
                              }
                            })};
    if (c.hides) {
      steps.push_back([&] {
        if (!HasStage(w, "hidden")) return false;
        hidden_at = ::GetTickCount();
        EXPECT_FALSE(::IsWindowVisible(w.hwnd()));
        return true;
      });
    }
    steps.push_back(Act([&] {
      ::SendMessageW(w.hwnd(), Window::kMsgFailed, 0, 0);
      ::SendMessageW(w.hwnd(), WM_TIMER, Window::kTimerBanner, 0);
      EXPECT_EQ(Skin(w, 3), "mainbg_error");
      ::PostMessageW(w.hwnd(), WM_CLOSE, 0, 0);
    }));
    ModalDriver driver(std::move(steps));
    EXPECT_EQ(w.Show(), Window::kEndClosed) << Stages(w);
    EXPECT_FALSE(ModalDriver::TakeQuit()) << "the script timed out";
    EXPECT_TRUE(driver.finished());
    EXPECT_EQ(rotation, c.rotation);
    if (c.hides) {
      EXPECT_LT(hidden_at - shown_at, 2000u);
    }
    ::SetEvent(download_gate_.get());
  }
}

}  // namespace
}  // namespace kbase
