#pragma once
// What the fuzz targets share: turning the input bytes into wide text, and a check that
// ends the run as a finding.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace kbase::fuzz {

// The first byte picks how the rest becomes wide text: even, one byte per character;
// odd, little-endian byte pairs as UTF-16 units.
inline std::wstring WideText(const uint8_t* data, size_t size) {
  std::wstring text;
  if (size == 0) return text;
  const bool pairs = (data[0] & 1) != 0;
  ++data;
  --size;
  if (pairs) {
    for (size_t i = 0; i + 1 < size; i += 2) {
      text += static_cast<wchar_t>(data[i] | (data[i + 1] << 8));
    }
  } else {
    for (size_t i = 0; i < size; ++i) text += static_cast<wchar_t>(data[i]);
  }
  return text;
}

// A broken invariant: abort, so that libFuzzer keeps the input.
inline void Check(bool condition) {
  if (!condition) std::abort();
}

}  // namespace kbase::fuzz
