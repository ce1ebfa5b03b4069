// The list, after Base64 and RSA unwrapping, is 8-bit XML:
//
//   list      = <root> item condition </root>      root name compared without regard to case
//   item      = <item> tryno* </item>               required; the first one counts
//   tryno     = <tryno id="CID_TID" url=".." md5=".." condition="N"/>
//   condition = <condition> leaf* </condition>      required; the first one counts
//   leaf      = <leaf id="N" s360="0|1" hr="0|1" area="0|1"/>
//
// Other elements are ignored. A repeated tryno id or leaf id keeps its first occurrence;
// a missing or non-numeric integer attribute reads as 0.
#include "main/alt_package_list.h"

#include <tinyxml.h>

#include "common/xml_document.h"

namespace kbase {
namespace {

std::string TextAttribute(const TiXmlElement& element, const char* name) {
  const char* value = element.Attribute(name);
  return value != nullptr ? value : "";
}

int IntAttribute(const TiXmlElement& element, const char* name) {
  int value = 0;
  element.Attribute(name, &value);  // leaves 0 when absent or not a number
  return value;
}

bool EqualsNoCase(const std::string& text, const char* expected) {
  size_t i = 0;
  for (; i < text.size() && expected[i] != '\0'; ++i) {
    auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; };
    if (lower(text[i]) != lower(expected[i])) return false;
  }
  return i == text.size() && expected[i] == '\0';
}

}  // namespace

bool ParseAltPackageList(const std::string& text, AltPackageList* list) {
  TiXmlDocument document;
  if (!ParseXmlDocument(text, TIXML_ENCODING_LEGACY, &document)) return false;
  const TiXmlElement* root = document.RootElement();
  if (root == nullptr || !EqualsNoCase(root->ValueStr(), "root")) {
    return false;
  }
  const TiXmlElement* item = root->FirstChildElement("item");
  const TiXmlElement* condition = root->FirstChildElement("condition");
  if (item == nullptr || condition == nullptr) return false;

  for (const TiXmlElement* tryno = item->FirstChildElement("tryno"); tryno != nullptr;
       tryno = tryno->NextSiblingElement("tryno")) {
    AltPackageEntry entry;
    entry.url = TextAttribute(*tryno, "url");
    entry.md5 = TextAttribute(*tryno, "md5");
    entry.sha256 = TextAttribute(*tryno, "sha256");
    entry.condition = IntAttribute(*tryno, "condition");
    list->entries.emplace(TextAttribute(*tryno, "id"), entry);  // the first one stays
  }
  for (const TiXmlElement* leaf = condition->FirstChildElement("leaf"); leaf != nullptr;
       leaf = leaf->NextSiblingElement("leaf")) {
    AltPackageRule rule;
    rule.s360 = IntAttribute(*leaf, "s360");
    rule.hr = IntAttribute(*leaf, "hr");
    rule.area = IntAttribute(*leaf, "area");
    list->rules.emplace(IntAttribute(*leaf, "id"), rule);
  }
  return true;
}

}  // namespace kbase
