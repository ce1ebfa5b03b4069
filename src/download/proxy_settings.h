#pragma once
#include <curl/curl.h>

#include <string>

#include "download/system_proxy.h"

namespace kbase {

// Applies the proxy configured for the installer (or the system's fixed one, in mode 1) to
// a transfer of `url`. Without a setting of the installer's own, the current user's
// system proxy for that address applies (ApplySystemProxy), signing in at a named proxy
// as the current Windows user (NTLM or Negotiate) when it asks. 0, or the libcurl code of the first option that
// failed.
int SetupProxy(CURL* curl, const std::string& url);

// Sends a transfer through the system proxy `proxy` (nothing when it names none). The
// signed-in user's credentials go only to a proxy that the user or an administrator
// named (the fixed proxy, or one a configured script names); a proxy found through
// automatic discovery gets none. 0, or the libcurl code of the first option that failed.
int ApplySystemProxy(CURL* curl, const SystemProxy& proxy);

}  // namespace kbase
