// SetupProxy from the registry, proven by sending requests through real proxies:
// tinyproxy (HTTP, basic authentication) and microsocks (SOCKS5), started by the
// "proxies" fixture on the ports it writes beside this program.
#include <gtest/gtest.h>
#include <windows.h>

#include <curl/curl.h>

#include <string>

#include "common/win/scoped_handle.h"
#include "download/curl_handle.h"
#include "download/download_file.h"
#include "download/http_request.h"
#include "download/proxy_settings.h"
#include "download/system_proxy.h"
#include "support/http_test_server.h"
#include "support/log_capture.h"
#include "support/test_proxies.h"
#include "support/win_test_util.h"

namespace kbase {
namespace {

constexpr wchar_t kInstallerKey[] = L"Software\\Vesmark\\Nebrel\\0";
constexpr wchar_t kSystemKey[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Internet Settings";
void SetDword(const wchar_t* key, const wchar_t* name, DWORD value) {
  RegSetKeyValueW(HKEY_CURRENT_USER, key, name, REG_DWORD, &value, sizeof value);
}

void SetText(const wchar_t* key, const wchar_t* name, const std::wstring& value) {
  RegSetKeyValueW(HKEY_CURRENT_USER, key, name, REG_SZ, value.c_str(),
                  static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
}

// A proxy that asks for NTLM, then hangs up once the handshake's first message arrives.
test::HttpResponse AskForNtlmThenHangUp(const test::HttpRequest& request) {
  test::HttpResponse response;
  if (request.Header("Proxy-Authorization").empty()) {
    response.status = 407;
    response.headers = {{"Proxy-Authenticate", "NTLM"}};
  } else {
    response.hang_up = true;
  }
  return response;
}

class ProxySettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The run without winbind names its own fixture's ports file.
    wchar_t name[64] = L"proxy_ports.txt";
    GetEnvironmentVariableW(L"KINST_PROXY_PORTS", name, 64);
    ports_ = test::ReadProxyPorts(test::BesideThisProgram(name));
    ASSERT_NE(ports_.http, 0) << "the proxies fixture did not run";
    ASSERT_TRUE(server_.Start());
    test::HttpResponse ok;
    ok.body = "through";
    server_.Serve("/doc", ok);
    Clear();
  }
  void TearDown() override { Clear(); }

  static void Clear() {
    RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\Vesmark");
    RegDeleteKeyValueW(HKEY_CURRENT_USER, kSystemKey, L"ProxyEnable");
    RegDeleteKeyValueW(HKEY_CURRENT_USER, kSystemKey, L"ProxyServer");
    test::ClearUserConnectionSettings();
  }

  void UseRegistryProxy(DWORD mode, int port, bool authorize, const wchar_t* password) {
    SetDword(kInstallerKey, L"Proxy Mode", mode);
    SetText(kInstallerKey, L"Proxy Host", L"127.0.0.1");
    SetDword(kInstallerKey, L"Proxy Port", static_cast<DWORD>(port));
    SetDword(kInstallerKey, L"Proxy Authorization", authorize ? 1 : 0);
    SetText(kInstallerKey, L"Proxy User", L"tester");
    SetText(kInstallerKey, L"Proxy Password", password);
  }

  // The request the server saw last, or an empty one.
  test::HttpRequest LastSeen() {
    const auto requests = server_.RequestsFor("/doc");
    return requests.empty() ? test::HttpRequest() : requests.back();
  }

  test::ProxyPorts ports_;
  test::HttpTestServer server_;
};


TEST_F(ProxySettingsTest, NoModeOrDisabledSystemProxyGoesDirect) {
  std::string body;
  EXPECT_EQ(GetUrlContent(server_.Url("/doc"), &body), 0);
  EXPECT_FALSE(test::ViaTestProxy(LastSeen()));

  SetDword(kInstallerKey, L"Proxy Mode", 1);
  SetDword(kSystemKey, L"ProxyEnable", 0);
  SetText(kSystemKey, L"ProxyServer", L"http=127.0.0.1:" + std::to_wstring(ports_.http));
  EXPECT_EQ(GetUrlContent(server_.Url("/doc"), &body), 0);
  EXPECT_FALSE(test::ViaTestProxy(LastSeen()));
}

TEST_F(ProxySettingsTest, HttpProxyWithBasicAuthentication) {
  for (DWORD mode : {2u, 4u}) {  // 4 leaves the type to the library: HTTP
    server_.ClearRequests();
    UseRegistryProxy(mode, ports_.http, true, L"secret");
    std::string body;
    EXPECT_EQ(GetUrlContent(server_.Url("/doc"), &body), 0) << mode;
    EXPECT_EQ(body, "through") << mode;
    EXPECT_TRUE(test::ViaTestProxy(LastSeen())) << mode;

    server_.ClearRequests();
    // The proxy refuses: 407 without credentials, and this proxy answers 401 to wrong ones.
    UseRegistryProxy(mode, ports_.http, true, L"wrong");
    EXPECT_EQ(GetUrlContent(server_.Url("/doc"), &body), 401) << mode;
    UseRegistryProxy(mode, ports_.http, false, L"");
    EXPECT_EQ(GetUrlContent(server_.Url("/doc"), &body), 407) << mode;
    EXPECT_TRUE(server_.RequestsFor("/doc").empty()) << mode;
  }
}

TEST_F(ProxySettingsTest, Socks5ProxyWithUserAndPassword) {
  UseRegistryProxy(3, ports_.socks, true, L"secret");
  std::string body;
  EXPECT_EQ(GetUrlContent(server_.Url("/doc"), &body), 0);
  EXPECT_EQ(body, "through");
  EXPECT_FALSE(test::ViaTestProxy(LastSeen()));

  server_.ClearRequests();
  UseRegistryProxy(3, ports_.socks, true, L"wrong");
  EXPECT_NE(GetUrlContent(server_.Url("/doc"), &body), 0);
  EXPECT_TRUE(server_.RequestsFor("/doc").empty());

  // DownloadToFile takes the same proxy.
  test::TempFolder folder;
  UseRegistryProxy(3, ports_.socks, true, L"secret");
  int error = 0;
  EXPECT_EQ(DownloadToFile(server_.Url("/doc"), folder.File(L"doc"), &error, nullptr, 10),
            kDownloadOk);
  UseRegistryProxy(3, ports_.socks, true, L"wrong");
  EXPECT_EQ(DownloadToFile(server_.Url("/doc"), folder.File(L"doc"), &error, nullptr, 10),
            kDownloadFailed);
}

TEST_F(ProxySettingsTest, SystemSettingsPickSocksFirstThenHttp) {
  SetDword(kInstallerKey, L"Proxy Mode", 1);
  SetDword(kInstallerKey, L"Proxy Authorization", 1);
  SetText(kInstallerKey, L"Proxy User", L"tester");
  SetText(kInstallerKey, L"Proxy Password", L"secret");
  SetDword(kSystemKey, L"ProxyEnable", 1);
  std::string body;

  SetText(kSystemKey, L"ProxyServer",
          L"SOCKS=127.0.0.1:" + std::to_wstring(ports_.socks) + L";http=127.0.0.1:" +
              std::to_wstring(ports_.http));
  EXPECT_EQ(GetUrlContent(server_.Url("/doc"), &body), 0);
  EXPECT_FALSE(test::ViaTestProxy(LastSeen()));

  SetText(kSystemKey, L"ProxyServer",
          L"http=127.0.0.1:" + std::to_wstring(ports_.http) + L";https=127.0.0.1:1");
  EXPECT_EQ(GetUrlContent(server_.Url("/doc"), &body), 0);
  EXPECT_TRUE(test::ViaTestProxy(LastSeen()));

  // A dead proxy proves the setting is used at all.
  SetText(kSystemKey, L"ProxyServer", L"127.0.0.1:1");
  EXPECT_EQ(GetUrlContent(server_.Url("/doc"), &body), CURLE_COULDNT_CONNECT);
}

// Without a setting of the installer's own, the user's system settings decide, per address.
TEST_F(ProxySettingsTest, UserSystemSettingsWithoutAnInstallerSetting) {
  const std::string proxy = "127.0.0.1:" + std::to_string(ports_.open);
  // Only addresses under /doc go through the proxy; the rest connect directly.
  test::HttpResponse script;
  script.body = "function FindProxyForURL(url, host) {\n"
                "  if (shExpMatch(url, \"*/doc*\")) return \"PROXY " + proxy + "\";\n"
                "  return \"DIRECT\";\n"
                "}\n";
  server_.Serve("/proxy.pac", script);
  test::HttpResponse throwing;
  throwing.body = "function FindProxyForURL(url, host) { throw new Error(\"broken\"); }\n";
  server_.Serve("/throws.pac", throwing);
  test::HttpResponse direct;
  direct.body = "direct";
  server_.Serve("/direct", direct);
  const std::string pac = "http://" + server_.Host() + "/proxy.pac";

  const struct {
    const char* name;
    DWORD flags;
    std::string proxy, bypass, script;
    const char* path;
    bool via_proxy;
  } cases[] = {
      {"fixed proxy", 3, proxy, "", "", "/doc", true},
      {"fixed proxy, host bypassed", 3, proxy, "<local>;127.0.0.*", "", "/doc", false},
      {"fixed proxy, other hosts bypassed", 3, proxy, "*.corp.example", "", "/doc", true},
      {"script sends through the proxy", 5, "", "", pac, "/doc", true},
      {"script answers direct", 5, "", "", pac, "/direct", false},
      {"script that throws", 5, "", "", "http://" + server_.Host() + "/throws.pac", "/doc", false},
      {"script that cannot be fetched", 5, "", "", "http://" + server_.Host() + "/missing.pac", "/doc", false},
      {"no answer from the script: the fixed proxy", 7, proxy, "", "http://" + server_.Host() + "/missing.pac",
       "/doc", true},
      {"direct", 1, "", "", "", "/doc", false},
      // Discovery (DNS only under Wine) finds no script on a closed network: the fixed
      // proxy, else direct.
      {"discovery finds nothing", 9, "", "", "", "/doc", false},
      {"discovery finds nothing: the fixed proxy", 11, proxy, "", "", "/doc", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(test::SetUserConnectionSettings(c.flags, c.proxy, c.bypass, c.script));
    server_.ClearRequests();
    std::string body;
    EXPECT_EQ(GetUrlContent(server_.Url(c.path), &body), 0);
    const auto requests = server_.RequestsFor(c.path);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(test::ViaTestProxy(requests[0]), c.via_proxy);

    // Downloads and the installer's own setting: the download takes the same way, and a
    // setting of the installer's own still wins over the system's.
    test::TempFolder folder;
    int error = 0;
    server_.ClearRequests();
    EXPECT_EQ(DownloadToFile(server_.Url(c.path), folder.File(L"file"), &error, nullptr, 10), kDownloadOk);
    const auto downloads = server_.RequestsFor(c.path);
    ASSERT_FALSE(downloads.empty());
    EXPECT_EQ(test::ViaTestProxy(downloads.back()), c.via_proxy);
  }

  // A system proxy that asks for a sign-in the user cannot give (basic only) refuses the
  // transfer once, with its status.
  ASSERT_TRUE(test::SetUserConnectionSettings(3, "127.0.0.1:" + std::to_string(ports_.http), "", ""));
  server_.ClearRequests();
  std::string refused;
  EXPECT_EQ(GetUrlContent(server_.Url("/doc"), &refused), 407);
  EXPECT_TRUE(server_.RequestsFor("/doc").empty());

  // The installer's own mode 3 (SOCKS5) beats a system proxy.
  ASSERT_TRUE(test::SetUserConnectionSettings(3, proxy, "", ""));
  UseRegistryProxy(3, ports_.socks, true, L"secret");
  server_.ClearRequests();
  std::string body;
  EXPECT_EQ(GetUrlContent(server_.Url("/doc"), &body), 0);
  EXPECT_FALSE(test::ViaTestProxy(LastSeen()));
}

// A system proxy that asks for NTLM is answered through the system's security package
// with the signed-in user's credentials: no password is stored or asked for. The proxy
// checks the answer against the user's password, so only real credentials pass. Wine's
// package takes them from Samba's winbind, which the proxies fixture runs.
TEST_F(ProxySettingsTest, SystemProxyAskingForNtlmSignsInAsTheCurrentUser) {
  ASSERT_NE(ports_.ntlm, 0);
  if (!ports_.signin) GTEST_SKIP() << "no credentials of the current user: " << ports_.signin_missing;
  ASSERT_TRUE(test::SetUserConnectionSettings(3, "127.0.0.1:" + std::to_string(ports_.ntlm), "", ""));
  for (int transfer = 0; transfer < 2; ++transfer) {
    std::string body;
    EXPECT_EQ(GetUrlContent(server_.Url("/doc"), &body), 0) << transfer;
    EXPECT_EQ(body, "through");
    EXPECT_TRUE(test::ViaTestProxy(LastSeen()));
  }
}

// The user's sign-in goes only to a proxy the user or an administrator named. One found by
// automatic discovery is still used, but a challenge from it is answered with nothing:
// the transfer ends with the proxy's 407 and no sign-in message ever reaches it. Shown
// with a proxy that records what it is sent (the negotiation's first message needs no
// credentials, so it shows even without them) and with the fixture's NTLM squid.
// (Discovery itself cannot be staged here: Wine looks only for a "wpad" host on port 80.)
TEST_F(ProxySettingsTest, OnlyANamedSystemProxyGetsTheUsersSignIn) {
  test::HttpTestServer recorder;
  ASSERT_TRUE(recorder.Start());
  recorder.Serve("/doc", &AskForNtlmThenHangUp);
  const struct {
    const char* name;
    long port;
    bool discovered;
    CURLcode code;
    long status;
    size_t signins;  // requests with a Proxy-Authorization line, for the recorder
  } kCases[] = {
      {"named, recorder", recorder.port(), false, CURLE_GOT_NOTHING, 0, 1},
      {"discovered, recorder", recorder.port(), true, CURLE_OK, 407, 0},
      {"named, squid", ports_.ntlm, false, CURLE_OK, 200, 0},
      {"discovered, squid", ports_.ntlm, true, CURLE_OK, 407, 0},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    if (c.port == ports_.ntlm && !c.discovered && !ports_.signin) continue;  // needs winbind
    recorder.ClearRequests();
    server_.ClearRequests();
    SystemProxy proxy;
    proxy.host = L"127.0.0.1";
    proxy.port = c.port;
    proxy.discovered = c.discovered;
    ScopedCurl curl = NewCurl();
    ASSERT_TRUE(curl);
    const std::string url = "http://" + server_.Host() + "/doc";
    std::string body;
    long status = 0;
    ASSERT_EQ(ApplySystemProxy(curl.get(), proxy), 0);
    CurlChain chain(curl.get());
    chain.Set(CURLOPT_URL, url.c_str())
        .Set(CURLOPT_WRITEFUNCTION, &AppendToString)
        .Set(CURLOPT_WRITEDATA, &body)
        .Perform()
        .ResponseCode(&status);
    EXPECT_EQ(chain.code(), c.code);
    EXPECT_EQ(status, c.status);
    EXPECT_EQ(server_.RequestsFor("/doc").size(), c.status == 200 ? 1u : 0u);
    if (c.port == recorder.port()) {
      size_t signins = 0;
      for (const auto& request : recorder.Requests()) signins += request.Header("Proxy-Authorization").empty() ? 0 : 1;
      EXPECT_EQ(signins, c.signins);
    }
  }
}

// A proxy that refuses the user's NTLM answer ends the transfer once with its status,
// without a loop of retries and with nothing reaching the server.
TEST_F(ProxySettingsTest, SystemProxyRefusingTheCurrentUser) {
  ASSERT_NE(ports_.ntlm_refusing, 0);
  ASSERT_TRUE(
      test::SetUserConnectionSettings(3, "127.0.0.1:" + std::to_string(ports_.ntlm_refusing), "", ""));
  std::string body;
  // Without winbind's credentials the package gives no answer at all: libcurl's sign-in failure.
  EXPECT_EQ(GetUrlContent(server_.Url("/doc"), &body), ports_.signin ? 407 : CURLE_AUTH_ERROR);
  EXPECT_TRUE(server_.RequestsFor("/doc").empty());
}

// A proxy that takes the request and hangs up ends the transfer with libcurl's code for
// an empty reply, once, without a hang.
TEST_F(ProxySettingsTest, ASystemProxyThatHangsUp) {
  test::HttpTestServer proxy;
  ASSERT_TRUE(proxy.Start());
  test::HttpResponse hang_up;
  hang_up.hang_up = true;
  proxy.Serve("/doc", hang_up);
  ASSERT_TRUE(test::SetUserConnectionSettings(3, proxy.Host(), "", ""));
  std::string body;
  EXPECT_EQ(GetUrlContent(server_.Url("/doc"), &body), CURLE_GOT_NOTHING);
  EXPECT_EQ(proxy.Requests().size(), 1u);
  EXPECT_TRUE(server_.RequestsFor("/doc").empty());
}

// A proxy that asks for NTLM and closes the connection once the handshake has begun ends
// the transfer once, without a hang. The negotiation's first message needs no credentials,
// so it goes out whether or not the user's are at hand, and meets the hang-up.
TEST_F(ProxySettingsTest, ASystemProxyThatHangsUpMidHandshake) {
  test::HttpTestServer proxy;
  ASSERT_TRUE(proxy.Start());
  proxy.Serve("/doc", &AskForNtlmThenHangUp);
  ASSERT_TRUE(test::SetUserConnectionSettings(3, proxy.Host(), "", ""));
  std::string body;
  EXPECT_EQ(GetUrlContent(server_.Url("/doc"), &body), CURLE_GOT_NOTHING);
  // The handshake's message goes out on the connection that carried the 407 when it is
  // still open; libcurl retries a reused connection that dies once, on a fresh one, where
  // the handshake may start over: two to four requests, never a loop.
  EXPECT_GE(proxy.Requests().size(), 2u);
  EXPECT_LE(proxy.Requests().size(), 4u);
  EXPECT_TRUE(server_.RequestsFor("/doc").empty());
}

// A broken script costs one log line for the whole run, not one per transfer.
TEST_F(ProxySettingsTest, ABrokenScriptIsLoggedOnce) {
  test::LogCapture log;
  ASSERT_TRUE(test::SetUserConnectionSettings(5, "", "", "http://" + server_.Host() + "/nothing-here.pac"));
  std::string body;
  for (int i = 0; i < 3; ++i) EXPECT_EQ(GetUrlContent(server_.Url("/doc"), &body), 0);
  int lines = 0;
  for (const std::string& line : log.Messages()) lines += line.find("system proxy:") != std::string::npos ? 1 : 0;
  EXPECT_LE(lines, 1);
}

}  // namespace
}  // namespace kbase
