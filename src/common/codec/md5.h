#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace kbase {

using Md5Digest = std::array<uint8_t, 16>;

// Incremental MD5 (RFC 1321), for digests of files read in small pieces. Whole blocks of
// the caller's data are digested in place; only a block split between calls is copied.
class Md5 {
 public:
  Md5() { Reset(); }
  Md5(const Md5&) = delete;
  Md5& operator=(const Md5&) = delete;

  void Update(const void* data, size_t size);
  // Ends the digest; the object starts over afterwards.
  Md5Digest Finish();

 private:
  void Reset();

  uint32_t state_[4];
  uint64_t length_;        // bytes digested so far
  uint8_t pending_[64];    // the start of a block, length_ % 64 bytes of it
};

Md5Digest Md5Of(const void* data, size_t size);

// Upper-case hexadecimal, two digits a byte ("%02X" each), as digests are compared.
std::string Md5ToHex(const Md5Digest& digest);

}  // namespace kbase
