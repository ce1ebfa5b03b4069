#include "common/codec/signed_transport.h"

#include <mbedtls/md.h>
#include <mbedtls/rsa.h>

#include <cstring>

#include "common/codec/base64.h"
#include "common/codec/sha256.h"
#include "common/result_codes.h"

namespace kbase {

namespace {

constexpr size_t kMinPaddingBytes = 8;

// Owns an mbedtls RSA context loaded with a public key.
class RsaPublicContext {
 public:
  explicit RsaPublicContext(const RsaPublicKey& key) {
    mbedtls_rsa_init(&rsa_, MBEDTLS_RSA_PKCS_V15, 0);
    ok_ = mbedtls_rsa_import_raw(&rsa_, key.modulus, sizeof key.modulus, nullptr, 0, nullptr, 0,
                                 nullptr, 0, key.exponent, sizeof key.exponent) == 0 &&
          mbedtls_rsa_complete(&rsa_) == 0 && mbedtls_rsa_get_len(&rsa_) == kRsaBlockSize;
  }
  ~RsaPublicContext() { mbedtls_rsa_free(&rsa_); }
  RsaPublicContext(const RsaPublicContext&) = delete;
  RsaPublicContext& operator=(const RsaPublicContext&) = delete;

  bool ok() const { return ok_; }

  // Appends the block's payload; false when the operation or the padding fails.
  bool Unwrap(const uint8_t* block, std::string* out) {
    uint8_t plain[kRsaBlockSize];
    if (mbedtls_rsa_public(&rsa_, block, plain) != 0) return false;
    // 00 01, at least eight FF, 00, payload.
    if (plain[0] != 0x00 || plain[1] != 0x01) return false;
    size_t i = 2;
    while (i < kRsaBlockSize && plain[i] == 0xFF) ++i;
    if (i - 2 < kMinPaddingBytes || i == kRsaBlockSize || plain[i] != 0x00) return false;
    ++i;
    out->append(reinterpret_cast<const char*>(plain + i), kRsaBlockSize - i);
    return true;
  }

 private:
  mbedtls_rsa_context rsa_;
  bool ok_ = false;
};

}  // namespace

bool ParseRsaPublicKey(const uint8_t* blob, size_t size, RsaPublicKey* key) {
  if (blob == nullptr || size != kRsaPublicKeyBlobSize) return false;
  key->bits = static_cast<uint16_t>(blob[0] | (blob[1] << 8));
  std::memcpy(key->modulus, blob + 2, kRsaBlockSize);
  std::memcpy(key->exponent, blob + 2 + kRsaBlockSize, kRsaBlockSize);
  return key->bits == kRsaBlockSize * 8 && (key->modulus[0] & 0x80) != 0;
}

namespace {

// The payloads of the blocks up to the first bad one; `stop` is that block's offset (the
// length of the whole blocks when none is bad). False when the key is unusable.
bool UnwrapUntilBad(std::string_view blocks, const RsaPublicKey& key, std::string* text,
                    size_t* stop) {
  RsaPublicContext rsa(key);
  *stop = 0;
  if (!rsa.ok()) return false;
  const uint8_t* p = reinterpret_cast<const uint8_t*>(blocks.data());
  size_t offset = 0;
  for (; offset + kRsaBlockSize <= blocks.size(); offset += kRsaBlockSize) {
    if (!rsa.Unwrap(p + offset, text)) break;
  }
  *stop = offset;
  return true;
}

bool AllZero(std::string_view bytes) {
  for (char c : bytes) {
    if (c != '\0') return false;
  }
  return true;
}

// Owns an mbedtls RSA context loaded with a seal key.
class SealContext {
 public:
  explicit SealContext(const SealPublicKey& key) {
    mbedtls_rsa_init(&rsa_, MBEDTLS_RSA_PKCS_V15, 0);
    ok_ = !key.modulus.empty() && !key.exponent.empty() &&
          mbedtls_rsa_import_raw(&rsa_, key.modulus.data(), key.modulus.size(), nullptr, 0,
                                 nullptr, 0, nullptr, 0, key.exponent.data(),
                                 key.exponent.size()) == 0 &&
          mbedtls_rsa_complete(&rsa_) == 0 &&
          mbedtls_rsa_get_len(&rsa_) * 8 >= kSealKeyMinBits;
  }
  ~SealContext() { mbedtls_rsa_free(&rsa_); }
  SealContext(const SealContext&) = delete;
  SealContext& operator=(const SealContext&) = delete;

  bool ok() const { return ok_; }
  size_t length() const { return mbedtls_rsa_get_len(&rsa_); }
  mbedtls_rsa_context* get() { return &rsa_; }

 private:
  mbedtls_rsa_context rsa_;
  bool ok_ = false;
};

}  // namespace

std::string UnwrapRsaBlocks(std::string_view blocks, const RsaPublicKey& key) {
  std::string text;
  size_t stop = 0;
  UnwrapUntilBad(blocks, key, &text, &stop);
  return text;
}

bool ParseSealPublicKey(const uint8_t* blob, size_t size, SealPublicKey* key) {
  if (blob == nullptr || size < 2) return false;
  const size_t bits = static_cast<size_t>(blob[0] | (blob[1] << 8));
  if (bits < kSealKeyMinBits || bits > kSealKeyMaxBits || bits % 8 != 0) return false;
  const size_t length = bits / 8;
  if (size != 2 + 2 * length || (blob[2] & 0x80) == 0) return false;
  key->bits = static_cast<uint16_t>(bits);
  key->modulus.assign(blob + 2, blob + 2 + length);
  key->exponent.assign(blob + 2 + length, blob + 2 + 2 * length);
  return !AllZero(std::string_view(reinterpret_cast<const char*>(blob + 2 + length), length));
}

bool VerifySealSignature(std::string_view text, std::string_view signature,
                         const SealPublicKey& key) {
  SealContext rsa(key);
  if (!rsa.ok() || signature.size() != rsa.length()) return false;
  const Sha256Digest digest = Sha256Of(text.data(), text.size());
  return mbedtls_rsa_pkcs1_verify(rsa.get(), nullptr, nullptr, MBEDTLS_RSA_PUBLIC,
                                  MBEDTLS_MD_SHA256, static_cast<unsigned int>(digest.size()),
                                  digest.data(),
                                  reinterpret_cast<const unsigned char*>(signature.data())) == 0;
}

OpenedDocument OpenSignedDocument(std::string_view body, const RsaPublicKey& key,
                                  const SealPublicKey* seal_key) {
  OpenedDocument opened;
  const std::string bytes = Base64Decode(body);
  const std::string_view all(bytes);
  size_t stop = 0;
  if (!UnwrapUntilBad(all, key, &opened.text, &stop)) return opened;
  // A seal starts with a block of zeros right where the blocks stop.
  if (stop + kRsaBlockSize > all.size() || !AllZero(all.substr(stop, kRsaBlockSize))) {
    return opened;
  }
  if (seal_key == nullptr) {
    opened.seal = SealState::kUnchecked;
    return opened;
  }
  opened.seal = SealState::kInvalid;
  const std::string_view seal = all.substr(stop + kRsaBlockSize);
  if (seal.size() < kSealHeaderSize || seal.size() % kRsaBlockSize != 0 ||
      seal.substr(0, 4) != std::string_view(kSealMagic, 4)) {
    return opened;
  }
  const size_t length = static_cast<size_t>(static_cast<uint8_t>(seal[4]) << 8 |
                                            static_cast<uint8_t>(seal[5]));
  if (kSealHeaderSize + length > seal.size() ||
      !AllZero(seal.substr(kSealHeaderSize + length))) {
    return opened;
  }
  if (VerifySealSignature(opened.text, seal.substr(kSealHeaderSize, length), *seal_key)) {
    opened.seal = SealState::kValid;
  }
  return opened;
}

std::string DecodeSignedTransport(std::string_view body, const RsaPublicKey& key) {
  return UnwrapRsaBlocks(Base64Decode(body), key);
}

int JudgeSignedDocument(const OpenedDocument& opened, bool seal_required) {
  if (opened.text.empty()) return kDocumentUndecodable;
  switch (opened.seal) {
    case SealState::kValid:
      return kDocumentOpened;
    case SealState::kInvalid:
      return kDocumentSealMismatch;
    case SealState::kUnchecked:
      return seal_required ? kDocumentSealMismatch : kDocumentOpened;
    case SealState::kAbsent:
      break;
  }
  return seal_required ? kDocumentSealMissing : kDocumentOpened;
}

}  // namespace kbase
