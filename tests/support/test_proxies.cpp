#include "support/test_proxies.h"

#include <cstdlib>

#include "support/win_test_util.h"

namespace kbase::test {
namespace {

constexpr wchar_t kConnectionsKey[] =
    L"Software\\Microsoft\\Windows\\CurrentVersion\\Internet Settings\\Connections";
constexpr wchar_t kConnectionSettings[] = L"DefaultConnectionSettings";

int PortAfter(const std::string& text, const char* key) {
  const size_t at = text.find(key);
  return at == std::string::npos ? 0 : std::atoi(text.c_str() + at + std::string(key).size());
}

}  // namespace

ProxyPorts ReadProxyPorts(const std::wstring& ports_file) {
  std::string text;
  ProxyPorts ports;
  if (!ReadWholeFile(ports_file, &text)) return ports;
  ports.http = PortAfter(text, "http=");
  ports.open = PortAfter(text, "open=");
  ports.socks = PortAfter(text, "socks=");
  ports.ntlm = PortAfter(text, "ntlm=");
  ports.ntlm_refusing = PortAfter(text, "ntlm_refusing=");
  ports.signin = PortAfter(text, "signin=") == 1;
  const size_t why = text.find("signin=0 ");
  if (why != std::string::npos) ports.signin_missing = text.substr(why + 9, text.find('\n', why) - why - 9);
  return ports;
}

// A version, a counter and the flags, then each text as its length and 8-bit characters.
bool SetUserConnectionSettings(DWORD flags, const std::string& proxy, const std::string& bypass,
                               const std::string& script) {
  std::string blob;
  auto dword = [&blob](DWORD value) { blob.append(reinterpret_cast<const char*>(&value), sizeof value); };
  dword(0x46);
  dword(1);
  dword(flags);
  for (const std::string* text : {&proxy, &bypass, &script}) {
    dword(static_cast<DWORD>(text->size()));
    blob += *text;
  }
  blob.append(32, '\0');
  return RegSetKeyValueW(HKEY_CURRENT_USER, kConnectionsKey, kConnectionSettings, REG_BINARY, blob.data(),
                         static_cast<DWORD>(blob.size())) == ERROR_SUCCESS;
}

void ClearUserConnectionSettings() { RegDeleteKeyValueW(HKEY_CURRENT_USER, kConnectionsKey, kConnectionSettings); }

bool ViaTestProxy(const HttpRequest& request) {
  return request.Header("Via").find("kinst-test-proxy") != std::string::npos;
}

}  // namespace kbase::test
