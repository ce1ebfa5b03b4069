// libFuzzer target for the self-update's text rules: the input is the update host
// setting and, as wide text one byte per character, a program path.
//
// Seeds (corpus/self_update_rules_fuzz): a bare host, a host with port, https and HTTP
// in upper case with trailing slashes, only slashes, a path with both separators, a name
// without a dot and one ending in a dot.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz/fuzz_input.h"
#include "main/self_update_rules.h"

namespace {

bool EndsWith(const std::string& text, const std::string& tail) {
  return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace kbase;
  const std::string host(reinterpret_cast<const char*>(data), size);
  const std::string url = UpdateInformationUrl(host);
  if (host.find_first_not_of('/') == std::string::npos) {
    kbase::fuzz::Check(url.empty());
  } else {
    kbase::fuzz::Check(EndsWith(url, kUpdateInformationPath) && url.size() <= host.size() + 7 + sizeof kUpdateInformationPath);
  }

  std::wstring path;
  for (unsigned char c : host) path += static_cast<wchar_t>(c);
  const std::wstring name = PathFileName(path);
  kbase::fuzz::Check(name.size() <= path.size() && path.compare(path.size() - name.size(), name.size(), name) == 0);
  kbase::fuzz::Check(name.find_first_of(L"\\/") == std::wstring::npos);
  const std::wstring backup = BackupProgramName(name);
  kbase::fuzz::Check(backup.empty() == (name.find(L'.') == std::wstring::npos));
  if (!backup.empty()) kbase::fuzz::Check(backup.size() == name.size() + 4);
  return 0;
}
