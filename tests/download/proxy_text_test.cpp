// How registry proxy values become a proxy type, host and port.
#include <gtest/gtest.h>

#include "download/proxy_text.h"

namespace kbase {
namespace {

TEST(ProxyText, SystemValueSelectsTypeHostAndPort) {
  const struct {
    const wchar_t* value;
    ProxyMode mode;
    const wchar_t* host;
    long port;
  } kCases[] = {
      {L"socks=gate:1080;http=web:8080", kProxySocks5, L"gate", 1080},
      {L"http=web:8080;https=web:9090", kProxyHttp, L"web", 8080},
      {L"https=web:9090;http=web:8080", kProxyHttp, L"web", 8080},
      {L"HTTP=Web:8080", kProxyHttp, L"web", 8080},
      {L"proxy.example:3128", kProxyHttp, L"proxy.example", 3128},
      {L"proxy.example", kProxyHttp, L"proxy.example", 80},
      {L"proxy.example:0", kProxyHttp, L"proxy.example", 80},
      {L"proxy.example:", kProxyHttp, L"proxy.example", 80},
      {L"proxy.example:x12", kProxyHttp, L"proxy.example", 80},
      {L"ftp=files:21", kProxyHttp, L"ftp=files", 21},
      {L"", kProxyHttp, L"", 80},
      {L"socks=", kProxySocks5, L"", 80},
  };
  for (const auto& c : kCases) {
    ProxyMode mode = kProxyNone;
    std::wstring text, host;
    long port = 80;
    ParseSystemProxyServer(c.value, &mode, &text);
    SplitProxyHostPort(text, &host, &port);
    EXPECT_EQ(mode, c.mode) << c.value;
    EXPECT_EQ(host, c.host) << c.value;
    EXPECT_EQ(port, c.port) << c.value;
  }
}

TEST(ProxyText, RegistryPortStaysWithoutColonAndHugePortsStop) {
  std::wstring host;
  long port = 3128;
  SplitProxyHostPort(L"proxy", &host, &port);
  EXPECT_EQ(port, 3128);
  SplitProxyHostPort(L"proxy:99999999999999999999", &host, &port);
  EXPECT_GT(port, 65535);  // out of range: the transfer library refuses it
  EXPECT_LT(port, 1000000);
}

}  // namespace
}  // namespace kbase

namespace kbase {
namespace {

TEST(ProxyText, HostOfAnAddress) {
  const struct {
    const wchar_t* url;
    const wchar_t* host;
  } cases[] = {
      {L"http://Config.Example:8080/seminstall/1.xml", L"config.example"},
      {L"https://user:pw@cdn.example/x", L"cdn.example"},
      {L"http://127.0.0.1:18080", L"127.0.0.1"},
      {L"http://[::1]:80/x", L"::1"},
      {L"http://[::1", L""},
      {L"cdn.example/pkg", L"cdn.example"},
      {L"", L""},
  };
  for (const auto& c : cases) EXPECT_EQ(UrlHost(c.url), c.host) << c.url;
}

TEST(ProxyText, BypassListEntries) {
  const struct {
    const wchar_t* host;
    const wchar_t* list;
    bool bypassed;
  } cases[] = {
      {L"intranet", L"<local>", true},
      {L"cdn.example", L"<local>", false},
      {L"a.corp.example", L"*.corp.example", true},
      {L"corp.example", L"*.corp.example", false},
      {L"A.CORP.example", L"foo; *.Corp.Example ,bar", true},
      {L"10.1.2.3", L"10.*", true},
      {L"110.1.2.3", L"10.*", false},
      {L"cdn.example", L"http://cdn.example:8080", true},
      {L"cdn.example", L"cdn.*.example", false},
      {L"cdn.x.example", L"cdn.*.example", true},
      {L"127.0.0.1", L"*", true},
      {L"cdn.example", L"", false},
      {L"cdn.example", L" ;;, ", false},
      {L"", L"*", false},
      // a pattern of many stars cannot make the match slow or deep
      {L"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaab", L"*a*a*a*a*a*a*a*a*a*a*a*a*a*a*a*a*c", false},
  };
  for (const auto& c : cases) EXPECT_EQ(ProxyBypassed(c.host, c.list), c.bypassed) << c.host << " / " << c.list;
}

TEST(ProxyText, FirstProxyOfASearchResult) {
  EXPECT_EQ(FirstProxyInList(L"gate:3128; other:80"), L"gate:3128");
  EXPECT_EQ(FirstProxyInList(L" gate:3128 other:80"), L"gate:3128");
  EXPECT_EQ(FirstProxyInList(L""), L"");
  EXPECT_EQ(FirstProxyInList(L";;"), L"");
}

}  // namespace
}  // namespace kbase
