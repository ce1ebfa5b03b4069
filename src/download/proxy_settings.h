#pragma once
#include <curl/curl.h>

#include <string>

namespace kbase {

// Applies the proxy configured for the installer (or the system's fixed one, in mode 1) to
// a transfer of `url`. Without a setting of the installer's own, the current user's
// system proxy for that address applies, signing in at the proxy as the current Windows
// user (NTLM or Negotiate) when it asks. 0, or the libcurl code of the first option that
// failed.
int SetupProxy(CURL* curl, const std::string& url);

}  // namespace kbase
