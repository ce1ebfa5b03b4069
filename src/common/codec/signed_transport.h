#pragma once
// The transport of signed documents (channel configuration, alternative-package list):
// Base64 text of 128-byte RSA blocks, each opened with the built-in public key and
// carrying PKCS #1 v1.5 block-type-1 padding around up to 117 bytes of payload.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kbase {

constexpr size_t kRsaBlockSize = 128;
constexpr size_t kRsaMaxPayload = 117;
// A 16-bit bit count (little-endian, as held in memory), then the modulus and the
// public exponent, each 128 bytes big-endian and left-filled with zeros.
constexpr size_t kRsaPublicKeyBlobSize = 2 + 2 * kRsaBlockSize;

struct RsaPublicKey {
  uint16_t bits = 0;
  uint8_t modulus[kRsaBlockSize] = {};
  uint8_t exponent[kRsaBlockSize] = {};
};

// False unless the blob has the layout above and describes a 1024-bit key.
bool ParseRsaPublicKey(const uint8_t* blob, size_t size, RsaPublicKey* key);

// Opens a sequence of blocks. A length that is not a multiple of 128, or a block whose
// padding is wrong, stops decoding: the payloads before it are the result.
std::string UnwrapRsaBlocks(std::string_view blocks, const RsaPublicKey& key);

// Base64 decoding followed by UnwrapRsaBlocks.
std::string DecodeSignedTransport(std::string_view body, const RsaPublicKey& key);

// The whole-document signature. Each block above is signed on its own, so blocks of two
// documents signed with one key can be spliced into a third; the seal binds the whole text.
// It travels in the same Base64 text, after the blocks: one block of zero bytes, which
// every reader of the blocks refuses (zero stays zero under any key, so its padding is
// wrong) and stops at, keeping the text before it; then the seal: the four bytes "KDS1",
// the signature's length (16 bits, big-endian), the RSASSA-PKCS1-v1_5 signature with
// SHA-256 of the whole decoded text, and zero bytes up to a whole number of blocks.
// Readers that know only the blocks get the same text from a sealed document as before.
constexpr size_t kSealKeyMinBits = 2048;
constexpr size_t kSealKeyMaxBits = 8192;
constexpr char kSealMagic[] = "KDS1";
constexpr size_t kSealHeaderSize = 6;  // magic and length

// A key of the whole-document signature: a 16-bit bit count (little-endian), then the
// modulus and the public exponent, each bits / 8 bytes big-endian, left-filled with zeros.
struct SealPublicKey {
  uint16_t bits = 0;
  std::vector<uint8_t> modulus;
  std::vector<uint8_t> exponent;
};

// False unless the blob has the layout above, a modulus of kSealKeyMinBits to
// kSealKeyMaxBits whose top bit is set, and a non-zero exponent.
bool ParseSealPublicKey(const uint8_t* blob, size_t size, SealPublicKey* key);

enum class SealState {
  kAbsent,     // blocks only, or the blocks stopped at a bad block before any seal
  kValid,      // the seal's signature matches the whole text
  kInvalid,    // a seal is there but does not match the text, is damaged or the key is wrong
  kUnchecked,  // a seal is there and no seal key was given
};

struct OpenedDocument {
  std::string text;  // what the blocks give, as DecodeSignedTransport
  SealState seal = SealState::kAbsent;
};

// Decodes the Base64 text and its blocks like DecodeSignedTransport, then finds and checks
// the seal that follows them. `seal_key` may be null.
OpenedDocument OpenSignedDocument(std::string_view body, const RsaPublicKey& key,
                                  const SealPublicKey* seal_key);

// What a reader makes of an opened document (a SignedDocumentResult): undecodable without
// text; a seal that is there is checked, and a failed one refuses the document; with
// `seal_required`, a document without a valid seal is refused as well.
int JudgeSignedDocument(const OpenedDocument& opened, bool seal_required);

// True when `signature` is the RSASSA-PKCS1-v1_5 SHA-256 signature of `text` under `key`.
bool VerifySealSignature(std::string_view text, std::string_view signature,
                         const SealPublicKey& key);

}  // namespace kbase
