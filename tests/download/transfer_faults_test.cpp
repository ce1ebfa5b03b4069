// Server and network faults for every kind of transfer, in one table. The installer's
// transfers go through these doors: a GET into memory (the configuration, the update
// information), a POST (the city lookups), a download to a file (the package, the
// banner, the alternative package and its list, the update build) and the resumable
// download the package falls back to; telemetry has its own sender, whose faults are in
// tests/report/report_transport_test.cpp. Each fault ends every door with its code,
// within a bounded time, and leaves no file behind where the download deletes what it
// received.
#include <gtest/gtest.h>

#include <curl/curl.h>

#include <chrono>
#include <functional>
#include <future>
#include <string>
#include <vector>

#include "download/curl_downloader.h"
#include "download/download_file.h"
#include "download/http_request.h"
#include "support/http_test_server.h"
#include "support/win_test_util.h"

namespace kbase {
namespace {

using test::HttpResponse;

constexpr wchar_t kInstallerProxyKey[] = L"Software\\Vesmark\\Nebrel\\0";
constexpr size_t kBodySize = 200000;

// The installer's own proxy setting: an HTTP proxy on `port`, no sign-in.
class InstallerProxy {
 public:
  explicit InstallerProxy(unsigned short port) {
    SetDword(L"Proxy Mode", 2);
    SetDword(L"Proxy Port", port);
    SetDword(L"Proxy Authorization", 0);
    const std::wstring host = L"127.0.0.1";
    RegSetKeyValueW(HKEY_CURRENT_USER, kInstallerProxyKey, L"Proxy Host", REG_SZ, host.c_str(),
                    static_cast<DWORD>((host.size() + 1) * sizeof(wchar_t)));
  }
  ~InstallerProxy() { RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\Vesmark"); }
  InstallerProxy(const InstallerProxy&) = delete;
  InstallerProxy& operator=(const InstallerProxy&) = delete;

 private:
  static void SetDword(const wchar_t* name, DWORD value) {
    RegSetKeyValueW(HKEY_CURRENT_USER, kInstallerProxyKey, name, REG_DWORD, &value, sizeof value);
  }
};

// What each door gave for one fault.
struct Outcome {
  int get = -1;        // GetUrlContent's result
  int post = -1;       // PostData's result: the HTTP status, or 0 when the request did not complete
  int download = -1;   // DownloadToFile's error output (0 with kDownloadOk)
  int resumed = -1;    // KCurlDownloader::Download's result
  bool operator==(const Outcome& other) const {
    return get == other.get && post == other.post && download == other.download && resumed == other.resumed;
  }
};

std::ostream& operator<<(std::ostream& out, const Outcome& o) {
  return out << "{get " << o.get << ", post " << o.post << ", download " << o.download << ", resumed " << o.resumed
             << "}";
}

class TransferFaultsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\Vesmark");
    ASSERT_TRUE(server_.Start());
    ASSERT_TRUE(proxy_.Start());
  }

  // Every door once against `path` of the server, directly or through the proxy.
  Outcome RunAll(const std::string& path) {
    Outcome outcome;
    std::string body;
    outcome.get = GetUrlContent(server_.Url(path), &body);
    std::string reply;
    outcome.post = PostData(server_.Url(path), "report", 6, &reply);

    const std::wstring file = folder_.File(L"download.bin");
    test::WriteWholeFile(file, "an older file");
    int error = -1;
    const int result = DownloadToFile(server_.Url(path), file, &error, nullptr, 10);
    outcome.download = result == kDownloadOk ? 0 : error;
    // A failed download deletes the file; a finished one holds the whole body.
    if (result != kDownloadOk) EXPECT_FALSE(test::FileExists(file)) << path;
    DeleteFileW(file.c_str());

    KCurlDownloadSchedule schedule;
    schedule.attempts = 2;
    schedule.pause_ms = 100;
    schedule.attempt_timeout_s = 5;
    int resumed_error = 0;
    outcome.resumed = KCurlDownloader::Download(server_.Url(path), folder_.File(L"resumed.bin"), &resumed_error,
                                                nullptr, schedule);
    DeleteFileW(folder_.File(L"resumed.bin").c_str());
    return outcome;
  }

  test::HttpTestServer server_;
  test::HttpTestServer proxy_;
  test::TempFolder folder_;
};

std::string Body() {
  std::string body(kBodySize, '\0');
  for (size_t i = 0; i < body.size(); ++i) body[i] = static_cast<char>(i * 13 + i / 509);
  return body;
}

TEST_F(TransferFaultsTest, EveryDoorEndsEveryFaultWithItsCode) {
  HttpResponse whole;
  whole.body = Body();
  HttpResponse not_found;
  not_found.status = 404;
  not_found.body = "missing";
  HttpResponse server_error;
  server_error.status = 500;
  HttpResponse reset = whole;
  reset.drop_after = 50000;
  HttpResponse stall = whole;
  stall.stall_after = 1000;
  stall.stall_ms = 1500;
  HttpResponse declares_more = whole;
  declares_more.content_length = false;
  declares_more.headers = {{"Content-Length", std::to_string(kBodySize * 2)}};
  HttpResponse declares_less = whole;
  declares_less.content_length = false;
  declares_less.headers = {{"Content-Length", "1000"}};
  HttpResponse range_ignored = whole;
  range_ignored.ranges = false;

  const int kPartial = CURLE_PARTIAL_FILE;
  const int kExhausted = kCurlDownloadAttemptsExhausted;
  const struct {
    const char* name;
    HttpResponse response;
    Outcome expected;
  } kCases[] = {
      // The resumable download's length probe takes any status; its attempts then fail.
      {"404", not_found, {404, 404, 404, kExhausted}},
      {"500", server_error, {500, 500, 500, kExhausted}},
      // A POST reply cut short is no reply (0). Every resumed attempt is cut again after
      // as many bytes, so two attempts bring half the body.
      {"connection reset mid-body", reset, {kPartial, 0, kPartial, kExhausted}},
      {"a stall shorter than the time-outs", stall, {0, 200, 0, kCurlDownloadOk}},
      {"a Content-Length above the body", declares_more, {kPartial, 0, kPartial, kExhausted}},
      // The reply ends where its length says; the package's digest refuses such a file.
      {"a Content-Length below the body", declares_less, {0, 200, 0, kCurlDownloadOk}},
      {"Range ignored (nothing to resume)", range_ignored, {0, 200, 0, kCurlDownloadOk}},
  };
  int n = 0;
  for (const auto& c : kCases) {
    const std::string path = "/fault" + std::to_string(n++);
    server_.Serve(path, c.response);
    const DWORD start = GetTickCount();
    EXPECT_EQ(RunAll(path), c.expected) << c.name;
    EXPECT_LT(GetTickCount() - start, 60000u) << c.name;
  }
}

// A server that accepts and then sends nothing, for longer than any door may wait: each
// door ends at its stall limit, not at its total time-out (the city lookups' POSTs allow
// hours). The resumable download meets a server that answers its length probe and then
// stays silent; its attempts end at their own time-out, and the download ends once no
// byte has come for its stall limit instead of running through every attempt. The doors
// run side by side.
TEST_F(TransferFaultsTest, ASilentServerEndsEachDoorAtItsStallLimit) {
  HttpResponse silent;
  silent.body = Body();
  silent.silent_ms = 600000;
  server_.Serve("/silent", silent);
  HttpResponse whole;
  whole.body = Body();
  server_.Serve("/silent-after-probe", [whole, silent](const test::HttpRequest& request) {
    return request.method == "HEAD" ? whole : silent;
  });

  KCurlDownloadSchedule schedule;
  schedule.attempts = 40;
  schedule.pause_ms = 100;
  schedule.attempt_timeout_s = 1;
  schedule.stall_ms = 3000;
  const DWORD reply_limit_ms = (kReplyStallSeconds + 5) * 1000;
  const struct {
    const char* name;
    std::function<int()> door;
    int expected;
    DWORD limit_ms;
  } kCases[] = {
      {"POST with a body", [this] { std::string reply; return PostData(server_.Url("/silent"), "id", 2, &reply); },
       0, reply_limit_ms},
      {"POST without a body",
       [this] { std::string reply; return PostEmpty({"lnt: 0"}, server_.Url("/silent"), &reply); }, 0,
       reply_limit_ms},
      {"length probe",
       [this] {
         KCurlDownloader record(server_.Url("/silent"), folder_.File(L"probe.bin"), nullptr);
         int error = 0;
         const int result = GetDownloadFileLength(record, &error);
         return result == kCurlDownloadProbeFailed ? error : -result;
       },
       CURLE_OPERATION_TIMEDOUT, reply_limit_ms},
      {"resumable download",
       [this, schedule] {
         int error = 0;
         return KCurlDownloader::Download(server_.Url("/silent-after-probe"), folder_.File(L"resumed.bin"), &error,
                                          nullptr, schedule);
       },
       kCurlDownloadStalled, 10000},
  };
  std::vector<std::future<int>> results;
  // A door that still waits after a failed check is released by the server's stop
  // before its result is destroyed, which would wait for it.
  struct StopFirst {
    test::HttpTestServer* server;
    ~StopFirst() { server->Stop(); }
  } stop_first{&server_};
  const DWORD start = GetTickCount();
  for (const auto& c : kCases) results.push_back(std::async(std::launch::async, c.door));
  for (size_t i = 0; i < results.size(); ++i) {
    const DWORD waited = GetTickCount() - start;
    const DWORD left = waited < kCases[i].limit_ms ? kCases[i].limit_ms - waited : 0;
    if (results[i].wait_for(std::chrono::milliseconds(left)) != std::future_status::ready) {
      ADD_FAILURE() << kCases[i].name << " still waits";
      continue;
    }
    EXPECT_EQ(results[i].get(), kCases[i].expected) << kCases[i].name;
  }
}

// Through the installer's own HTTP proxy: one that refuses and one that drops the
// connection. The city lookups' POST and the resumable download take no proxy, so they
// reach the server directly and succeed.
TEST_F(TransferFaultsTest, AProxyThatRefusesOrDropsEndsTheDoorsThatUseIt) {
  HttpResponse whole;
  whole.body = Body();
  server_.Serve("/through", whole);
  HttpResponse refuses;
  refuses.status = 403;
  refuses.body = "denied";
  HttpResponse drops;
  drops.hang_up = true;

  const struct {
    const char* name;
    HttpResponse response;
    Outcome expected;
  } kCases[] = {
      {"refuses", refuses, {403, 200, 403, kCurlDownloadOk}},
      {"drops", drops, {CURLE_GOT_NOTHING, 200, CURLE_GOT_NOTHING, kCurlDownloadOk}},
  };
  const InstallerProxy setting(proxy_.port());
  for (const auto& c : kCases) {
    proxy_.Serve("/through", c.response);
    proxy_.ClearRequests();
    EXPECT_EQ(RunAll("/through"), c.expected) << c.name;
    // The GET and the download met the proxy, nothing else did.
    size_t gets = 0;
    for (const auto& request : proxy_.Requests()) gets += request.method == "GET" ? 1 : 0;
    EXPECT_EQ(gets, 2u) << c.name;
    EXPECT_EQ(proxy_.Requests().size(), 2u) << c.name;
  }
}

}  // namespace
}  // namespace kbase
