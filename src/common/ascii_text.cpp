#include "common/ascii_text.h"

namespace kbase {

std::string AsciiFromWide(const std::wstring& text) {
  std::string out;
  out.reserve(text.size());
  for (wchar_t c : text) out += (c >= 0 && c < 0x80) ? static_cast<char>(c) : '?';
  return out;
}

std::wstring WideFromAscii(const std::string& text) {
  std::wstring out;
  out.reserve(text.size());
  for (char c : text) {
    const unsigned char byte = static_cast<unsigned char>(c);
    out += byte < 0x80 ? static_cast<wchar_t>(byte) : L'?';
  }
  return out;
}

}  // namespace kbase
