#pragma once
// The signing side of the signed transport, as the configuration server prepares
// documents: the text in pieces of at most 117 bytes, each padded with PKCS #1 v1.5
// block type 1 and put through the private key, the blocks concatenated and Base64-encoded;
// and the whole-document seal that follows the blocks (see signed_transport.h).
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "common/codec/signed_transport.h"

namespace kbase {

// What a key pair signs: the blocks (1024 bits, the layout installers have always
// embedded) or the whole-document seal (kSealKeyMinBits and more).
enum class KeyUse { kBlocks, kSeal };

class TransportSigner {
 public:
  ~TransportSigner();
  TransportSigner(const TransportSigner&) = delete;
  TransportSigner& operator=(const TransportSigner&) = delete;

  // A fresh key with public exponent 65537: 1024 bits for the blocks, `seal_bits` for a seal.
  static std::unique_ptr<TransportSigner> Generate(std::string* error,
                                                   KeyUse use = KeyUse::kBlocks,
                                                   unsigned seal_bits = 3072);
  // A private key in PEM form, as PrivateKeyPem writes it; refused when its size does not
  // fit `use`.
  static std::unique_ptr<TransportSigner> FromPem(std::string_view pem, std::string* error,
                                                  KeyUse use = KeyUse::kBlocks);

  std::string PrivateKeyPem() const;
  std::array<uint8_t, kRsaPublicKeyBlobSize> PublicKeyBlob() const;
  RsaPublicKey PublicKey() const;
  // The public half in the seal key layout (ParseSealPublicKey).
  std::string SealPublicKeyBlob() const;
  SealPublicKey SealKey() const;

  // Raw concatenated blocks, before Base64.
  std::string SignBlocks(std::string_view text) const;
  // One block around an arbitrary padded 128-byte plaintext, for malformed fixtures.
  std::string PrivateOperation(const std::string& plain_block) const;
  // Base64 of SignBlocks: the transport text.
  std::string Sign(std::string_view text) const;

  // With a seal key: the zero block and the seal of `text`, to follow its blocks.
  std::string SealBlocks(std::string_view text) const;
  // The RSASSA-PKCS1-v1_5 SHA-256 signature of `text`.
  std::string SignatureOf(std::string_view text) const;

 private:
  struct Key;
  explicit TransportSigner(std::unique_ptr<Key> key);
  std::unique_ptr<Key> key_;
};

// The transport text of a sealed document: Base64 of the blocks made with `blocks`, then
// the seal made with `seal`.
std::string SignSealed(const TransportSigner& blocks, const TransportSigner& seal,
                       std::string_view text);

// Hexadecimal text of a key blob, the form the build reads, and back.
std::string BlobToHex(const uint8_t* data, size_t size);
bool HexToBlob(std::string_view hex, std::string* bytes);

}  // namespace kbase
