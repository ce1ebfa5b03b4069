#pragma once
// The proxies tests go through (started by tests/support/proxies.sh, the "proxies"
// fixture) and the current user's system proxy settings that point at them.
#include <windows.h>

#include <string>

#include "support/http_test_server.h"

namespace kbase::test {

struct ProxyPorts {
  int http = 0;   // tinyproxy with Basic sign-in
  int open = 0;   // an HTTP proxy that asks no one to sign in
  int socks = 0;  // microsocks with user and password
  int ntlm = 0;   // squid asking for an NTLM sign-in, which the user's password passes
  int ntlm_refusing = 0;  // squid asking for an NTLM sign-in that no password passes
  // Whether winbind holds the current user's credentials, which Wine's NTLM package signs
  // in with; when not, why.
  bool signin = false;
  std::string signin_missing;
};

// The ports the fixture wrote to `ports_file`; 0 for any it did not write.
ProxyPorts ReadProxyPorts(const std::wstring& ports_file);

// The user's connection settings as the system's settings page stores them: the flags
// (1 direct, 2 fixed proxy, 4 script address, 8 discovery), the fixed proxy, its bypass
// list and the script address. False when the registry refused them.
bool SetUserConnectionSettings(DWORD flags, const std::string& proxy, const std::string& bypass,
                               const std::string& script);
void ClearUserConnectionSettings();

// Whether the request came through one of the fixture's HTTP proxies.
bool ViaTestProxy(const HttpRequest& request);

}  // namespace kbase::test
