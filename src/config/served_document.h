#pragma once
// Signed documents as the installer takes them from its servers (channel configuration,
// alternative-package list): opened with the built-in keys and judged by the build's rule.
#include <string>

namespace kbase {

// Whether this build refuses documents without a matching whole-document signature.
bool SealRequiredByBuild();

// Opens `body` (signed transport text) into `text`. A SignedDocumentResult: 0, or 101
// when nothing decodes, 102 when the whole-document signature is missing where
// `seal_required`, 103 when it is there and does not match. Refusals by the signature are
// logged with `who` leading the line.
int OpenServedDocument(const std::string& body, const char* who, bool seal_required,
                       std::string* text);

}  // namespace kbase
