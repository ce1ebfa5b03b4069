// libFuzzer target for the HTTP engine's text rules: the input is a reply's header text
// for the Content-Length reader and a registry "ProxyServer" value for the proxy rules.
//
// The first byte picks how the rest becomes wide text: even, one byte per character;
// odd, little-endian byte pairs as UTF-16 units (characters whose case mapping is not
// ASCII's).
//
// Seeds (corpus/http_text_fuzz): headers with the length in another case, with spaces,
// signed, beyond 32 bits, after lines without a colon or a value, lone CR and LF;
// proxy values with socks and http entries, ports beyond 65535 and no port.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "download/content_length.h"
#include "download/proxy_text.h"

namespace {

std::wstring ToText(const uint8_t* data, size_t size) {
  std::wstring text;
  if (size == 0) return text;
  const bool pairs = (data[0] & 1) != 0;
  ++data;
  --size;
  if (pairs) {
    for (size_t i = 0; i + 1 < size; i += 2) text += static_cast<wchar_t>(data[i] | (data[i + 1] << 8));
  } else {
    for (size_t i = 0; i < size; ++i) text += static_cast<wchar_t>(data[i]);
  }
  return text;
}

void Check(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace kbase;
  const std::wstring text = ToText(data, size);

  int32_t length = -7;
  if (!ParseContentLength(text, &length)) Check(length == -7);

  ProxyMode mode = kProxyNone;
  std::wstring rest;
  ParseSystemProxyServer(text, &mode, &rest);
  Check((mode == kProxySocks5 || mode == kProxyHttp) && rest.size() <= text.size());

  std::wstring host;
  long port = 0;
  SplitProxyHostPort(rest, &host, &port);
  Check(rest.compare(0, host.size(), host) == 0);
  // The digit run stops once past 65535, so at most one digit more.
  Check(port > 0 && port <= 655359);
  return 0;
}
