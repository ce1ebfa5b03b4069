// libFuzzer target for the archive item name rule: an accepted name is relative, names
// no drive or stream, and has no "." or ".." component, so joined to the extraction
// folder it stays inside. (A name such as "a..b" holds two dots inside one component and
// is an ordinary file name; only whole components count.)
//
// The first byte picks how the rest becomes wide text (even: one byte per character;
// odd: little-endian UTF-16 pairs, which reach the full-width and other letters that
// upper-case mapping treats specially).
//
// Seeds (corpus/archive_item_path_fuzz): plain nested names, both separators, a leading
// separator, drive and stream names, "..", names ending in a dot or a space, device
// names with extensions and spaces, and a name just short of the device name "COM1".
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "download/archive_item_path.h"
#include "fuzz/fuzz_input.h"

namespace {

bool IsSeparator(wchar_t c) { return c == L'\\' || c == L'/'; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::wstring path = kbase::fuzz::WideText(data, size);
  if (!kbase::IsSafeArchiveItemPath(path)) return 0;
  kbase::fuzz::Check(!path.empty() && !IsSeparator(path.front()));
  kbase::fuzz::Check(path.find(L':') == std::wstring::npos);
  for (size_t start = 0; start <= path.size();) {
    size_t end = start;
    while (end < path.size() && !IsSeparator(path[end])) ++end;
    const std::wstring component = path.substr(start, end - start);
    kbase::fuzz::Check(!component.empty() && component != L"." && component != L"..");
    start = end + 1;
  }
  return 0;
}
