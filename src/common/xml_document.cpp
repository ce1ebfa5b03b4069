#include "common/xml_document.h"

#include "common/xml_depth.h"

namespace kbase {
namespace {

// A UTF-8 lead byte announces at most four bytes.
constexpr size_t kLongestStep = 4;

}  // namespace

bool ParseXmlDocument(const std::string& text, TiXmlEncoding encoding, TiXmlDocument* document) {
  if (!XmlNestingWithin(text.data(), text.size())) return false;
  std::string padded;
  padded.reserve(text.size() + kLongestStep);
  padded.assign(text).append(kLongestStep, '\0');
  document->Parse(padded.c_str(), nullptr, encoding);
  return !document->Error();
}

}  // namespace kbase
