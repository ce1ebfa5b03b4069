// kinst-sign: key pairs and signed documents for channel operators and tests.
//
//   kinst-sign keygen PREFIX             1024-bit block key: PREFIX.pem (private), PREFIX.pub
//   kinst-sign keygen-seal PREFIX [BITS] whole-document key (default 3072 bits, at least 2048)
//   kinst-sign pubkey KEY.pem            prints the public key in the form the build reads
//   kinst-sign sign KEY.pem [--seal SEAL.pem] [IN [OUT]]
//                                        plain document -> signed transport text, sealed
//                                        over the whole document with SEAL.pem
//   kinst-sign verify KEY.pub [--seal SEAL.pub] [IN]
//                                        signed transport text -> plain document; with
//                                        --seal the whole-document signature must be there
//                                        and match
//
// IN and OUT default to standard input and output. A .pub file holds the key blob the
// installer embeds, as hexadecimal text (see KINST_RSA_PUBLIC_KEY and
// KINST_SEAL_PUBLIC_KEY in the build).
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "common/codec/signed_transport.h"
#include "tools/sign/transport_signer.h"

namespace {

int Usage() {
  std::fprintf(stderr,
               "usage: kinst-sign keygen PREFIX\n"
               "       kinst-sign keygen-seal PREFIX [BITS]\n"
               "       kinst-sign pubkey KEY.pem\n"
               "       kinst-sign sign KEY.pem [--seal SEAL.pem] [IN [OUT]]\n"
               "       kinst-sign verify KEY.pub [--seal SEAL.pub] [IN]\n");
  return 2;
}

bool ReadAll(const char* path, std::string* text) {
  if (path == nullptr || std::string(path) == "-") {
    text->assign(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
    return true;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream buffer;
  buffer << in.rdbuf();
  *text = buffer.str();
  return true;
}

bool WriteAll(const char* path, const std::string& text) {
  if (path == nullptr || std::string(path) == "-") {
    std::cout.write(text.data(), static_cast<std::streamsize>(text.size()));
    return static_cast<bool>(std::cout.flush());
  }
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
  return static_cast<bool>(out);
}

int Fail(const std::string& what) {
  std::fprintf(stderr, "kinst-sign: %s\n", what.c_str());
  return 1;
}

std::unique_ptr<kbase::TransportSigner> LoadSigner(const char* path,
                                                   kbase::KeyUse use = kbase::KeyUse::kBlocks) {
  std::string pem, error;
  if (!ReadAll(path, &pem)) {
    Fail(std::string("cannot read ") + path);
    return nullptr;
  }
  auto signer = kbase::TransportSigner::FromPem(pem, &error, use);
  if (!signer) Fail(std::string(path) + ": " + error);
  return signer;
}

std::string PublicKeyHex(const kbase::TransportSigner& signer, kbase::KeyUse use) {
  if (use == kbase::KeyUse::kSeal) {
    const std::string blob = signer.SealPublicKeyBlob();
    return kbase::BlobToHex(reinterpret_cast<const uint8_t*>(blob.data()), blob.size()) + "\n";
  }
  const auto blob = signer.PublicKeyBlob();
  return kbase::BlobToHex(blob.data(), blob.size()) + "\n";
}

int KeyGen(const std::string& prefix, kbase::KeyUse use, unsigned bits) {
  std::string error;
  auto signer = kbase::TransportSigner::Generate(&error, use, bits);
  if (!signer) return Fail(error);
  if (!WriteAll((prefix + ".pem").c_str(), signer->PrivateKeyPem()) ||
      !WriteAll((prefix + ".pub").c_str(), PublicKeyHex(*signer, use))) {
    return Fail("cannot write " + prefix + ".pem / .pub");
  }
  return 0;
}

int Verify(const char* pub_path, const char* seal_path, const char* in_path) {
  std::string hex, blob, body;
  kbase::RsaPublicKey key;
  if (!ReadAll(pub_path, &hex) || !kbase::HexToBlob(hex, &blob) ||
      !kbase::ParseRsaPublicKey(reinterpret_cast<const uint8_t*>(blob.data()), blob.size(),
                                &key)) {
    return Fail(std::string(pub_path) + ": not a public key file");
  }
  kbase::SealPublicKey seal_key;
  if (seal_path != nullptr &&
      (!ReadAll(seal_path, &hex) || !kbase::HexToBlob(hex, &blob) ||
       !kbase::ParseSealPublicKey(reinterpret_cast<const uint8_t*>(blob.data()), blob.size(),
                                  &seal_key))) {
    return Fail(std::string(seal_path) + ": not a seal public key file");
  }
  if (!ReadAll(in_path, &body)) return Fail(std::string("cannot read ") + in_path);
  const kbase::OpenedDocument opened =
      kbase::OpenSignedDocument(body, key, seal_path != nullptr ? &seal_key : nullptr);
  if (opened.text.empty()) {
    return Fail("nothing decodes: wrong key, damaged text or a trailing line break");
  }
  if (seal_path != nullptr && opened.seal == kbase::SealState::kAbsent) {
    return Fail("no whole-document signature");
  }
  if (seal_path != nullptr && opened.seal != kbase::SealState::kValid) {
    return Fail("the whole-document signature does not match the document");
  }
  return WriteAll(nullptr, opened.text) ? 0 : 1;
}

// Takes "--seal PATH" out of the arguments.
const char* TakeSealOption(std::vector<const char*>* args) {
  for (size_t i = 0; i + 1 < args->size(); ++i) {
    if (std::string((*args)[i]) == "--seal") {
      const char* path = (*args)[i + 1];
      args->erase(args->begin() + static_cast<std::ptrdiff_t>(i),
                  args->begin() + static_cast<std::ptrdiff_t>(i + 2));
      return path;
    }
  }
  return nullptr;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return Usage();
  const std::string command = argv[1];
  std::vector<const char*> args(argv + 2, argv + argc);
  const char* seal_path = TakeSealOption(&args);
  auto arg = [&args](size_t i) { return i < args.size() ? args[i] : nullptr; };
  if (seal_path != nullptr && command != "sign" && command != "verify") return Usage();
  if (command == "keygen" && args.size() == 1) {
    return KeyGen(args[0], kbase::KeyUse::kBlocks, 0);
  }
  if (command == "keygen-seal" && (args.size() == 1 || args.size() == 2)) {
    const unsigned bits =
        args.size() == 2 ? static_cast<unsigned>(std::strtoul(args[1], nullptr, 10)) : 3072;
    return KeyGen(args[0], kbase::KeyUse::kSeal, bits);
  }
  if (command == "pubkey" && args.size() == 1) {
    // The block key has 1024 bits exactly; anything else is read as a seal key.
    std::string pem, error;
    if (!ReadAll(args[0], &pem)) return Fail(std::string("cannot read ") + args[0]);
    if (auto blocks = kbase::TransportSigner::FromPem(pem, &error, kbase::KeyUse::kBlocks)) {
      return WriteAll(nullptr, PublicKeyHex(*blocks, kbase::KeyUse::kBlocks)) ? 0 : 1;
    }
    auto seal = LoadSigner(args[0], kbase::KeyUse::kSeal);
    return seal && WriteAll(nullptr, PublicKeyHex(*seal, kbase::KeyUse::kSeal)) ? 0 : 1;
  }
  if (command == "sign" && args.size() >= 1 && args.size() <= 3) {
    auto signer = LoadSigner(args[0]);
    if (!signer) return 1;
    std::unique_ptr<kbase::TransportSigner> seal;
    if (seal_path != nullptr && !(seal = LoadSigner(seal_path, kbase::KeyUse::kSeal))) return 1;
    std::string text;
    if (!ReadAll(arg(1), &text)) return Fail("cannot read the document");
    const std::string signed_text =
        seal ? kbase::SignSealed(*signer, *seal, text) : signer->Sign(text);
    return WriteAll(arg(2), signed_text) ? 0 : 1;
  }
  if (command == "verify" && args.size() >= 1 && args.size() <= 2) {
    return Verify(args[0], seal_path, arg(1));
  }
  return Usage();
}
