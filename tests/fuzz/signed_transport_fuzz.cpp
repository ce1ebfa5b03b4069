// libFuzzer target for the signed transport: the input is a served body, opened with the
// build's key (the test key in the fuzz tree) as the configuration and the list loaders
// do; the same bytes also go straight to the block unwrapping. Whatever comes out is
// whole payloads of whole blocks, never more. The opener that also finds the
// whole-document signature after the blocks (with the build's seal key) gives the same
// text, and calls a signature valid only when it is there.
//
// Seeds (corpus/signed_transport_fuzz): documents signed with tests/keys/test.pem of one,
// two and three blocks (117 and 118 bytes of text sit at the block edge), a body cut to
// a length that is not a multiple of four, one whose blocks are cut to 127 bytes, one
// with a trailing line break and one whose second block was damaged; a document sealed
// with tests/keys/seal-test.pem (sealed), the same with a flipped signature byte
// (sealed-damaged) and the spliced blocks of two documents with the seal of one
// (sealed-spliced).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "build_settings.h"
#include "common/codec/base64.h"
#include "common/codec/signed_transport.h"
#include "fuzz/fuzz_input.h"

namespace {

const kbase::RsaPublicKey& BuiltInKey() {
  static const kbase::RsaPublicKey key = [] {
    kbase::RsaPublicKey parsed;
    kbase::fuzz::Check(kbase::ParseRsaPublicKey(kbase::kRsaPublicKeyBlob, sizeof kbase::kRsaPublicKeyBlob,
                                   &parsed));
    return parsed;
  }();
  return key;
}

// At most one full payload per whole block.
void CheckUnwrapped(size_t block_bytes, const std::string& text) {
  kbase::fuzz::Check(text.size() <= block_bytes / kbase::kRsaBlockSize * kbase::kRsaMaxPayload);
}

const kbase::SealPublicKey& BuiltInSealKey() {
  static const kbase::SealPublicKey key = [] {
    kbase::SealPublicKey parsed;
    kbase::fuzz::Check(kbase::ParseSealPublicKey(kbase::kSealPublicKeyBlob,
                                                 kbase::kSealPublicKeySize, &parsed));
    return parsed;
  }();
  return key;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::string blocks = kbase::Base64Decode(input);
  kbase::fuzz::Check(blocks.size() <= size / 4 * 3);
  const std::string text = kbase::DecodeSignedTransport(input, BuiltInKey());
  CheckUnwrapped(blocks.size(), text);
  kbase::fuzz::Check(text == kbase::UnwrapRsaBlocks(blocks, BuiltInKey()));
  CheckUnwrapped(size, kbase::UnwrapRsaBlocks(input, BuiltInKey()));
  const kbase::OpenedDocument opened =
      kbase::OpenSignedDocument(input, BuiltInKey(), &BuiltInSealKey());
  kbase::fuzz::Check(opened.text == text);
  kbase::fuzz::Check(opened.seal != kbase::SealState::kUnchecked);
  kbase::fuzz::Check(opened.seal != kbase::SealState::kValid ||
                     kbase::JudgeSignedDocument(opened, true) == 0);
  return 0;
}
