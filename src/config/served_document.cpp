#include "config/served_document.h"

#include "build_settings.h"
#include "common/codec/signed_transport.h"
#include "common/log/install_log.h"
#include "common/result_codes.h"

namespace kbase {

bool SealRequiredByBuild() { return kSealRequired; }

int OpenServedDocument(const std::string& body, const char* who, bool seal_required,
                       std::string* text) {
  text->clear();
  RsaPublicKey key;
  if (!ParseRsaPublicKey(kRsaPublicKeyBlob, sizeof(kRsaPublicKeyBlob), &key)) {
    return kDocumentUndecodable;
  }
  SealPublicKey seal_key;
  const bool have_seal_key = kSealPublicKeySize != 0 &&
                             ParseSealPublicKey(kSealPublicKeyBlob, kSealPublicKeySize, &seal_key);
  OpenedDocument opened = OpenSignedDocument(body, key, have_seal_key ? &seal_key : nullptr);
  const int result = JudgeSignedDocument(opened, seal_required);
  if (result == kDocumentSealMissing) {
    KLog("%s -- document refused: no whole-document signature, which this build requires, "
         "result = %d", who, result);
  } else if (result == kDocumentSealMismatch) {
    KLog("%s -- document refused: its whole-document signature does not match it, result = %d",
         who, result);
  }
  if (result == kDocumentOpened) *text = std::move(opened.text);
  return result;
}

}  // namespace kbase
