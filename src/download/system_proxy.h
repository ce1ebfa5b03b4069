#pragma once
// The current user's system proxy for one address, as Windows' own HTTP stack would use
// it: an auto-configuration script (PAC) or automatic discovery (WPAD) evaluated for the
// address, else the fixed proxy with its bypass list, else a direct connection.
#include <string>

#include "download/proxy_text.h"

namespace kbase {

struct SystemProxy {
  ProxyMode mode = kProxyHttp;
  std::wstring host;  // empty: connect directly
  long port = 80;
  // Named by a script that automatic discovery (WPAD) found, rather than by the user or
  // an administrator: anyone on the local network can answer discovery.
  bool discovered = false;

  bool use() const { return !host.empty(); }
};

SystemProxy SystemProxyFor(const std::wstring& url);

}  // namespace kbase
