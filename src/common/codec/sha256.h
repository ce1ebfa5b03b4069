#pragma once
// SHA-256 (FIPS 180-4) for package digests and whole-document signatures.
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace kbase {

using Sha256Digest = std::array<uint8_t, 32>;

// Incremental SHA-256 over pieces of a file.
class Sha256 {
 public:
  Sha256();
  ~Sha256();
  Sha256(const Sha256&) = delete;
  Sha256& operator=(const Sha256&) = delete;

  void Update(const void* data, size_t size);
  // Ends the digest; the object starts over afterwards.
  Sha256Digest Finish();

 private:
  struct State;
  std::unique_ptr<State> state_;
};

Sha256Digest Sha256Of(const void* data, size_t size);
// Upper-case hexadecimal, as package digests are compared (regardless of case).
std::string Sha256ToHex(const Sha256Digest& digest);

}  // namespace kbase
