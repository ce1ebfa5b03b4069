// libFuzzer target for the HTTP engine's text rules: the input is a reply's header text
// for the Content-Length reader, a registry "ProxyServer" value for the proxy rules, and
// an address, a bypass list and a proxy search result for the system-proxy rules.
//
// The first byte picks how the rest becomes wide text: even, one byte per character;
// odd, little-endian byte pairs as UTF-16 units (characters whose case mapping is not
// ASCII's).
//
// Seeds (corpus/http_text_fuzz): headers with the length in another case, with spaces,
// signed, beyond 32 bits, after lines without a colon or a value, lone CR and LF;
// proxy values with socks and http entries, ports beyond 65535 and no port; addresses
// with user and IPv6 hosts, bypass lists full of stars.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "download/content_length.h"
#include "download/proxy_text.h"
#include "fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace kbase;
  const std::wstring text = kbase::fuzz::WideText(data, size);

  int32_t length = -7;
  if (!ParseContentLength(text, &length)) kbase::fuzz::Check(length == -7);

  ProxyMode mode = kProxyNone;
  std::wstring rest;
  ParseSystemProxyServer(text, &mode, &rest);
  kbase::fuzz::Check((mode == kProxySocks5 || mode == kProxyHttp) && rest.size() <= text.size());

  std::wstring host;
  long port = 0;
  SplitProxyHostPort(rest, &host, &port);
  kbase::fuzz::Check(rest.compare(0, host.size(), host) == 0);
  // The digit run stops once past 65535, so at most one digit more.
  kbase::fuzz::Check(port > 0 && port <= 655359);

  // The same text as an address and as a bypass list, its halves as host and list.
  const std::wstring url_host = UrlHost(text);
  kbase::fuzz::Check(url_host.size() <= text.size());
  ProxyBypassed(url_host, text);
  ProxyBypassed(text.substr(0, text.size() / 2), text.substr(text.size() / 2));
  const std::wstring first = FirstProxyInList(text);
  kbase::fuzz::Check(first.size() <= text.size() && first.find(L';') == std::wstring::npos);
  return 0;
}
