#include "tools/sign/transport_signer.h"

#include <mbedtls/ctr_drbg.h>
#include <mbedtls/entropy.h>
#include <mbedtls/md.h>
#include <mbedtls/pk.h>
#include <mbedtls/rsa.h>

#include <cstring>

#include "common/codec/base64.h"
#include "common/codec/sha256.h"

namespace kbase {

struct TransportSigner::Key {
  Key() {
    mbedtls_pk_init(&pk);
    mbedtls_entropy_init(&entropy);
    mbedtls_ctr_drbg_init(&drbg);
  }
  ~Key() {
    mbedtls_ctr_drbg_free(&drbg);
    mbedtls_entropy_free(&entropy);
    mbedtls_pk_free(&pk);
  }
  bool SeedRandom() {
    static const char kPersonal[] = "kinst-sign";
    return mbedtls_ctr_drbg_seed(&drbg, mbedtls_entropy_func, &entropy,
                                 reinterpret_cast<const unsigned char*>(kPersonal),
                                 sizeof kPersonal - 1) == 0;
  }
  mbedtls_rsa_context* rsa() { return mbedtls_pk_rsa(pk); }

  mbedtls_pk_context pk;
  mbedtls_entropy_context entropy;
  mbedtls_ctr_drbg_context drbg;
};

TransportSigner::TransportSigner(std::unique_ptr<Key> key) : key_(std::move(key)) {}
TransportSigner::~TransportSigner() = default;

namespace {

bool SizeFits(size_t bytes, KeyUse use) {
  return use == KeyUse::kBlocks
             ? bytes == kRsaBlockSize
             : bytes * 8 >= kSealKeyMinBits && bytes * 8 <= kSealKeyMaxBits;
}

}  // namespace

std::unique_ptr<TransportSigner> TransportSigner::Generate(std::string* error, KeyUse use,
                                                           unsigned seal_bits) {
  const unsigned bits = use == KeyUse::kBlocks ? kRsaBlockSize * 8 : seal_bits;
  if (!SizeFits(bits / 8, use) || bits % 8 != 0) {
    *error = "a seal key has " + std::to_string(kSealKeyMinBits) + " to " +
             std::to_string(kSealKeyMaxBits) + " bits";
    return nullptr;
  }
  auto key = std::make_unique<Key>();
  if (!key->SeedRandom() ||
      mbedtls_pk_setup(&key->pk, mbedtls_pk_info_from_type(MBEDTLS_PK_RSA)) != 0 ||
      mbedtls_rsa_gen_key(key->rsa(), mbedtls_ctr_drbg_random, &key->drbg, bits, 65537) != 0) {
    *error = "key generation failed";
    return nullptr;
  }
  return std::unique_ptr<TransportSigner>(new TransportSigner(std::move(key)));
}

std::unique_ptr<TransportSigner> TransportSigner::FromPem(std::string_view pem,
                                                          std::string* error, KeyUse use) {
  auto key = std::make_unique<Key>();
  std::string text(pem);  // the parser wants the terminating zero counted
  if (!key->SeedRandom() ||
      mbedtls_pk_parse_key(&key->pk, reinterpret_cast<const unsigned char*>(text.c_str()),
                           text.size() + 1, nullptr, 0) != 0 ||
      mbedtls_pk_get_type(&key->pk) != MBEDTLS_PK_RSA) {
    *error = "not an RSA private key in PEM form";
    return nullptr;
  }
  if (!SizeFits(mbedtls_rsa_get_len(key->rsa()), use)) {
    *error = use == KeyUse::kBlocks ? "the key is not 1024 bits long"
                                    : "a seal key has " + std::to_string(kSealKeyMinBits) +
                                          " to " + std::to_string(kSealKeyMaxBits) + " bits";
    return nullptr;
  }
  return std::unique_ptr<TransportSigner>(new TransportSigner(std::move(key)));
}

std::string TransportSigner::PrivateKeyPem() const {
  unsigned char buffer[16384];
  if (mbedtls_pk_write_key_pem(&key_->pk, buffer, sizeof buffer) != 0) return {};
  return reinterpret_cast<const char*>(buffer);
}

std::array<uint8_t, kRsaPublicKeyBlobSize> TransportSigner::PublicKeyBlob() const {
  std::array<uint8_t, kRsaPublicKeyBlobSize> blob{};
  const uint16_t bits = kRsaBlockSize * 8;
  blob[0] = static_cast<uint8_t>(bits & 0xFF);
  blob[1] = static_cast<uint8_t>(bits >> 8);
  mbedtls_rsa_export_raw(key_->rsa(), blob.data() + 2, kRsaBlockSize, nullptr, 0, nullptr, 0,
                         nullptr, 0, blob.data() + 2 + kRsaBlockSize, kRsaBlockSize);
  return blob;
}

RsaPublicKey TransportSigner::PublicKey() const {
  const auto blob = PublicKeyBlob();
  RsaPublicKey key;
  ParseRsaPublicKey(blob.data(), blob.size(), &key);
  return key;
}

std::string TransportSigner::SealPublicKeyBlob() const {
  const size_t length = mbedtls_rsa_get_len(key_->rsa());
  std::string blob(2 + 2 * length, '\0');
  const size_t bits = length * 8;
  blob[0] = static_cast<char>(bits & 0xFF);
  blob[1] = static_cast<char>(bits >> 8);
  unsigned char* p = reinterpret_cast<unsigned char*>(&blob[0]);
  mbedtls_rsa_export_raw(key_->rsa(), p + 2, length, nullptr, 0, nullptr, 0, nullptr, 0,
                         p + 2 + length, length);
  return blob;
}

SealPublicKey TransportSigner::SealKey() const {
  const std::string blob = SealPublicKeyBlob();
  SealPublicKey key;
  ParseSealPublicKey(reinterpret_cast<const uint8_t*>(blob.data()), blob.size(), &key);
  return key;
}

std::string TransportSigner::SignatureOf(std::string_view text) const {
  const Sha256Digest digest = Sha256Of(text.data(), text.size());
  std::string signature(mbedtls_rsa_get_len(key_->rsa()), '\0');
  mbedtls_rsa_set_padding(key_->rsa(), MBEDTLS_RSA_PKCS_V15, MBEDTLS_MD_NONE);
  if (mbedtls_rsa_pkcs1_sign(key_->rsa(), mbedtls_ctr_drbg_random, &key_->drbg,
                             MBEDTLS_RSA_PRIVATE, MBEDTLS_MD_SHA256,
                             static_cast<unsigned int>(digest.size()), digest.data(),
                             reinterpret_cast<unsigned char*>(&signature[0])) != 0) {
    return {};
  }
  return signature;
}

std::string TransportSigner::SealBlocks(std::string_view text) const {
  const std::string signature = SignatureOf(text);
  if (signature.empty()) return {};
  std::string seal(kRsaBlockSize, '\0');
  seal.append(kSealMagic, 4);
  seal.push_back(static_cast<char>(signature.size() >> 8));
  seal.push_back(static_cast<char>(signature.size() & 0xFF));
  seal += signature;
  const size_t used = seal.size() - kRsaBlockSize;
  seal.append((kRsaBlockSize - used % kRsaBlockSize) % kRsaBlockSize, '\0');
  return seal;
}

std::string SignSealed(const TransportSigner& blocks, const TransportSigner& seal,
                       std::string_view text) {
  return Base64Encode(blocks.SignBlocks(text) + seal.SealBlocks(text));
}

std::string TransportSigner::PrivateOperation(const std::string& plain_block) const {
  if (plain_block.size() != kRsaBlockSize) return {};
  std::string out(kRsaBlockSize, '\0');
  if (mbedtls_rsa_private(key_->rsa(), mbedtls_ctr_drbg_random, &key_->drbg,
                          reinterpret_cast<const unsigned char*>(plain_block.data()),
                          reinterpret_cast<unsigned char*>(&out[0])) != 0) {
    return {};
  }
  return out;
}

std::string TransportSigner::SignBlocks(std::string_view text) const {
  std::string blocks;
  for (size_t offset = 0; offset < text.size(); offset += kRsaMaxPayload) {
    const std::string_view piece = text.substr(offset, kRsaMaxPayload);
    std::string plain(kRsaBlockSize, '\xFF');
    plain[0] = '\x00';
    plain[1] = '\x01';
    const size_t start = kRsaBlockSize - piece.size();
    plain[start - 1] = '\x00';
    std::memcpy(&plain[start], piece.data(), piece.size());
    blocks += PrivateOperation(plain);
  }
  return blocks;
}

std::string TransportSigner::Sign(std::string_view text) const {
  return Base64Encode(SignBlocks(text));
}

std::string BlobToHex(const uint8_t* data, size_t size) {
  static const char kDigits[] = "0123456789abcdef";
  std::string hex;
  for (size_t i = 0; i < size; ++i) {
    hex.push_back(kDigits[data[i] >> 4]);
    hex.push_back(kDigits[data[i] & 0x0F]);
  }
  return hex;
}

bool HexToBlob(std::string_view hex, std::string* bytes) {
  auto nibble = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  };
  bytes->clear();
  std::string digits;
  for (char c : hex) {
    if (c != ' ' && c != '\n' && c != '\r' && c != '\t') digits.push_back(c);
  }
  if (digits.size() % 2 != 0) return false;
  for (size_t i = 0; i < digits.size(); i += 2) {
    const int hi = nibble(digits[i]), lo = nibble(digits[i + 1]);
    if (hi < 0 || lo < 0) return false;
    bytes->push_back(static_cast<char>(hi << 4 | lo));
  }
  return true;
}

}  // namespace kbase
