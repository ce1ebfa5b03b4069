#include "common/codec/sha256.h"

#include <mbedtls/sha256.h>

namespace kbase {

struct Sha256::State {
  State() {
    mbedtls_sha256_init(&context);
    mbedtls_sha256_starts_ret(&context, 0);
  }
  ~State() { mbedtls_sha256_free(&context); }
  mbedtls_sha256_context context;
};

Sha256::Sha256() : state_(std::make_unique<State>()) {}
Sha256::~Sha256() = default;

void Sha256::Update(const void* data, size_t size) {
  if (size != 0) {
    mbedtls_sha256_update_ret(&state_->context, static_cast<const unsigned char*>(data), size);
  }
}

Sha256Digest Sha256::Finish() {
  Sha256Digest digest{};
  mbedtls_sha256_finish_ret(&state_->context, digest.data());
  mbedtls_sha256_starts_ret(&state_->context, 0);
  return digest;
}

Sha256Digest Sha256Of(const void* data, size_t size) {
  Sha256 sha;
  sha.Update(data, size);
  return sha.Finish();
}

std::string Sha256ToHex(const Sha256Digest& digest) {
  static const char kDigits[] = "0123456789ABCDEF";
  std::string hex;
  for (uint8_t byte : digest) {
    hex.push_back(kDigits[byte >> 4]);
    hex.push_back(kDigits[byte & 0x0F]);
  }
  return hex;
}

}  // namespace kbase
