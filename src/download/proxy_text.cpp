#include "download/proxy_text.h"

#include <cwctype>
#include <string>

namespace kbase {
namespace {

std::wstring Lower(std::wstring text) {
  for (wchar_t& c : text) c = static_cast<wchar_t>(std::towlower(c));
  return text;
}

bool IsListSeparator(wchar_t c) { return c == L';' || c == L',' || std::iswspace(c); }

// '*' matches any run of characters; iterative, so no pattern can make it recurse deeply.
bool GlobMatch(const std::wstring& text, const std::wstring& pattern) {
  size_t t = 0, p = 0, star = std::wstring::npos, resume = 0;
  while (t < text.size()) {
    if (p < pattern.size() && pattern[p] == L'*') {
      star = p++;
      resume = t;
    } else if (p < pattern.size() && pattern[p] == text[t]) {
      ++p;
      ++t;
    } else if (star != std::wstring::npos) {
      p = star + 1;
      t = ++resume;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == L'*') ++p;
  return p == pattern.size();
}

// "http://*.example:8080" gives "*.example".
std::wstring BypassPattern(std::wstring entry) {
  const size_t scheme = entry.find(L"://");
  if (scheme != std::wstring::npos) entry.erase(0, scheme + 3);
  const size_t colon = entry.rfind(L':');
  if (colon != std::wstring::npos && entry.find(L':') == colon && colon + 1 < entry.size()) {
    bool digits = true;
    for (size_t i = colon + 1; i < entry.size(); ++i) digits = digits && std::iswdigit(entry[i]);
    if (digits) entry.erase(colon);
  }
  return entry;
}

}  // namespace

void ParseSystemProxyServer(const std::wstring& value, ProxyMode* mode, std::wstring* text) {
  const std::wstring lower = Lower(value);
  static const std::wstring kSocks = L"socks=", kHttp = L"http=";
  size_t at = lower.find(kSocks);
  if (at != std::wstring::npos) {
    *mode = kProxySocks5;
    *text = lower.substr(at + kSocks.size());
    return;
  }
  *mode = kProxyHttp;
  at = lower.find(kHttp);
  *text = at == std::wstring::npos ? lower : lower.substr(at + kHttp.size());
}

void SplitProxyHostPort(const std::wstring& text, std::wstring* host, long* port) {
  const size_t colon = text.find(L':');
  if (colon == std::wstring::npos) {
    *host = text;
  } else {
    *host = text.substr(0, colon);
    long value = 0;
    for (size_t i = colon + 1; i < text.size() && text[i] >= L'0' && text[i] <= L'9'; ++i) {
      value = value * 10 + (text[i] - L'0');
      if (value > 65535) break;  // no port is that large; stop before overflow
    }
    *port = value;
  }
  if (*port == 0) *port = 80;
}

std::wstring UrlHost(const std::wstring& url) {
  size_t start = url.find(L"://");
  start = start == std::wstring::npos ? 0 : start + 3;
  size_t end = url.find_first_of(L"/?#", start);
  if (end == std::wstring::npos) end = url.size();
  std::wstring authority = url.substr(start, end - start);
  const size_t at = authority.rfind(L'@');
  if (at != std::wstring::npos) authority.erase(0, at + 1);
  if (!authority.empty() && authority[0] == L'[') {
    const size_t close = authority.find(L']');
    return close == std::wstring::npos ? std::wstring() : Lower(authority.substr(1, close - 1));
  }
  return Lower(authority.substr(0, authority.find(L':')));
}

bool ProxyBypassed(const std::wstring& host, const std::wstring& bypass_list) {
  if (host.empty()) return false;
  const std::wstring name = Lower(host);
  const std::wstring list = Lower(bypass_list);
  size_t i = 0;
  while (i < list.size()) {
    while (i < list.size() && IsListSeparator(list[i])) ++i;
    size_t end = i;
    while (end < list.size() && !IsListSeparator(list[end])) ++end;
    if (end > i) {
      const std::wstring entry = list.substr(i, end - i);
      if (entry == L"<local>" ? name.find(L'.') == std::wstring::npos
                              : GlobMatch(name, BypassPattern(entry))) {
        return true;
      }
    }
    i = end;
  }
  return false;
}

std::wstring FirstProxyInList(const std::wstring& list) {
  size_t i = 0;
  while (i < list.size() && IsListSeparator(list[i])) ++i;
  size_t end = i;
  while (end < list.size() && !IsListSeparator(list[end])) ++end;
  return list.substr(i, end - i);
}

}  // namespace kbase
