#include "download/system_proxy.h"

#include <windows.h>
#include <winhttp.h>

#include <atomic>

#include "common/log/install_log.h"

namespace kbase {
namespace {

// The user's settings, read for every transfer: a cheap registry read, and a change the
// user makes during a long download is honoured by the next transfer.
struct UserProxySettings {
  bool auto_detect = false;
  std::wstring script_url;
  std::wstring proxy;
  std::wstring bypass;
};

std::wstring TakeGlobalText(LPWSTR text) {
  std::wstring value = text != nullptr ? text : L"";
  if (text != nullptr) ::GlobalFree(text);
  return value;
}

UserProxySettings ReadSettings() {
  UserProxySettings settings;
  WINHTTP_CURRENT_USER_IE_PROXY_CONFIG config{};
  if (!::WinHttpGetIEProxyConfigForCurrentUser(&config)) return settings;
  settings.auto_detect = config.fAutoDetect != FALSE;
  settings.script_url = TakeGlobalText(config.lpszAutoConfigUrl);
  settings.proxy = TakeGlobalText(config.lpszProxy);
  settings.bypass = TakeGlobalText(config.lpszProxyBypass);
  return settings;
}

// Discovery that found nothing once is not asked again in this run: each try may wait
// for the network.
std::atomic<bool> discovery_failed{false};
std::atomic<bool> script_failure_logged{false};

class ScopedInternet {
 public:
  explicit ScopedInternet(HINTERNET handle) : handle_(handle) {}
  ~ScopedInternet() {
    if (handle_ != nullptr) ::WinHttpCloseHandle(handle_);
  }
  ScopedInternet(const ScopedInternet&) = delete;
  ScopedInternet& operator=(const ScopedInternet&) = delete;
  HINTERNET get() const { return handle_; }

 private:
  HINTERNET handle_;
};

SystemProxy FromProxyText(const std::wstring& text) {
  SystemProxy proxy;
  std::wstring rest;
  ParseSystemProxyServer(text, &proxy.mode, &rest);
  SplitProxyHostPort(rest, &proxy.host, &proxy.port);
  return proxy;
}

// The script's (or discovery's) answer for the address; false when there is none.
bool AskScript(const UserProxySettings& settings, const std::wstring& url, SystemProxy* proxy) {
  WINHTTP_AUTOPROXY_OPTIONS options{};
  if (!settings.script_url.empty()) {
    options.dwFlags = WINHTTP_AUTOPROXY_CONFIG_URL;
    options.lpszAutoConfigUrl = settings.script_url.c_str();
  } else if (settings.auto_detect && !discovery_failed) {
    options.dwFlags = WINHTTP_AUTOPROXY_AUTO_DETECT;
    options.dwAutoDetectFlags = WINHTTP_AUTO_DETECT_TYPE_DHCP | WINHTTP_AUTO_DETECT_TYPE_DNS_A;
  } else {
    return false;
  }
  options.fAutoLogonIfChallenged = TRUE;
  ScopedInternet session(::WinHttpOpen(L"Mozilla/4.0", WINHTTP_ACCESS_TYPE_NO_PROXY, WINHTTP_NO_PROXY_NAME,
                                       WINHTTP_NO_PROXY_BYPASS, 0));
  WINHTTP_PROXY_INFO info{};
  if (session.get() == nullptr || !::WinHttpGetProxyForUrl(session.get(), url.c_str(), &options, &info)) {
    const DWORD error = ::GetLastError();
    if (options.dwFlags == WINHTTP_AUTOPROXY_AUTO_DETECT) {
      discovery_failed = true;
      KLog("system proxy: automatic discovery found no script (%lu)", error);
    } else if (!script_failure_logged.exchange(true)) {
      KLog("system proxy: the script %ws gave no answer (%lu)", settings.script_url.c_str(), error);
    }
    return false;
  }
  const std::wstring list = TakeGlobalText(info.lpszProxy);
  TakeGlobalText(info.lpszProxyBypass);
  *proxy = info.dwAccessType == WINHTTP_ACCESS_TYPE_NAMED_PROXY ? FromProxyText(FirstProxyInList(list))
                                                                 : SystemProxy();
  proxy->discovered = options.dwFlags == WINHTTP_AUTOPROXY_AUTO_DETECT;
  return true;
}

}  // namespace

SystemProxy SystemProxyFor(const std::wstring& url) {
  const UserProxySettings settings = ReadSettings();
  SystemProxy proxy;
  if (AskScript(settings, url, &proxy)) return proxy;
  // Without an answer from a script the fixed proxy applies, as in the system's own stack.
  if (settings.proxy.empty() || ProxyBypassed(UrlHost(url), settings.bypass)) return SystemProxy();
  return FromProxyText(settings.proxy);
}

}  // namespace kbase
