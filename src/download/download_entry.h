#pragma once
// One package of a channel: a "dlfile" element of the channel configuration. Texts are
// wide, decoded from the document's UTF-8 when it is loaded; the condition keeps the
// document's bytes, which the condition language reads.
#include <cstdint>
#include <string>

namespace kbase {

struct KDownloadEntry {
  std::wstring url;
  std::wstring md5;
  // Optional SHA-256 digest (hexadecimal); when present it is checked instead of md5.
  std::wstring sha256;
  std::wstring moduletype;  // "dll" or "exe", any case
  std::wstring path;
  std::wstring param;
  std::wstring funcname;
  std::wstring initfuncname;
  std::wstring uninitfuncname;  // never taken over from the document
  std::wstring downloadtype;
  int32_t waitexit = 0;
  int32_t sd = 0;
  int32_t ndp = 0;
  int32_t downloadtime = 0;
  std::string condition;
  int32_t tovelpack = 1;
  int32_t show = 0;
  int32_t showpop = 0;
  int32_t delaydownload = 0;
  int32_t istoveldownloadswitch = 0;

  bool IsValid() const {
    return !url.empty() && !md5.empty() && !moduletype.empty() && !path.empty() &&
           !downloadtype.empty();
  }
};

}  // namespace kbase
