// The configuration document:
//
//   <root>
//     <variable> item* </variable>     optional: configuration variables
//     <check> item* </check>           required: condition items
//     <install> <company> ... </company> </install>   required
//     <run> <item path=".." [condition=".."] [param=".."] [md5=".."]/>* </run>   optional
//   </root>
//
// Of each section the first is used. Names are case-sensitive.
//
// The "variable" section:
//
//   <variable>
//     <item mode="regfile" name="N" mainkey="hklm" subkey="S" keyname="V" [wow64="0"]/>*
//   </variable>
//
// An item with another mode or a missing attribute is dropped.
#include "config/config_document.h"

#include <tinyxml.h>

#include "common/document_text.h"
#include "common/result_codes.h"
#include "common/xml_document.h"
#include "config/expression_number.h"

namespace kbase {
namespace {

std::string Attribute(const TiXmlElement& element, const char* name) {
  const char* value = element.Attribute(name);
  return value != nullptr ? value : "";
}

// ASCII letters only, as the C runtime compares in the "C" locale.
bool EqualsNoCase(const char* text, const char* expected) {
  auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; };
  for (; *text != '\0' && *expected != '\0'; ++text, ++expected) {
    if (lower(*text) != lower(*expected)) return false;
  }
  return *text == *expected;
}

bool ReadVariableDefinition(const TiXmlElement& element, KVariableDefinition* definition) {
  const char* mode = element.Attribute("mode");
  const char* name = element.Attribute("name");
  const char* mainkey = element.Attribute("mainkey");
  const char* subkey = element.Attribute("subkey");
  const char* keyname = element.Attribute("keyname");
  if (mode == nullptr || !EqualsNoCase(mode, "regfile") || name == nullptr ||
      mainkey == nullptr || subkey == nullptr || keyname == nullptr) {
    return false;
  }
  definition->name = DocumentTextFromAnsi(name);
  definition->mainkey = DocumentTextFromAnsi(mainkey);
  definition->subkey = DocumentTextFromAnsi(subkey);
  definition->keyname = DocumentTextFromAnsi(keyname);
  definition->mode = DocumentTextFromAnsi(mode);
  const char* wow64 = element.Attribute("wow64");
  definition->wow64 = wow64 != nullptr ? ReadLeadingInt(wow64) : 1;
  return true;
}

std::unique_ptr<KRunItem> RunItemFromElement(const TiXmlElement& element) {
  if (element.Attribute("path") == nullptr || *element.Attribute("path") == '\0') {
    return nullptr;
  }
  auto item = std::make_unique<KRunItem>();
  item->condition = Attribute(element, "condition");
  item->path = DocumentTextFromUtf8(Attribute(element, "path"));
  item->md5 = DocumentTextFromUtf8(Attribute(element, "md5"));
  // The document cannot carry a quote inside an attribute the server writes, so "#@#"
  // stands for one.
  const std::wstring param = DocumentTextFromUtf8(Attribute(element, "param"));
  static const std::wstring kQuoteMark = L"#@#";
  for (size_t at = 0;;) {
    const size_t found = param.find(kQuoteMark, at);
    item->param.append(param, at, found == std::wstring::npos ? std::wstring::npos : found - at);
    if (found == std::wstring::npos) break;
    item->param.push_back(L'"');
    at = found + kQuoteMark.size();
  }
  return item;
}

}  // namespace

int ParseConfigDocument(const std::string& text, ICheckLeafFactory* leaves,
                        KConfigDocument* document) {
  TiXmlDocument xml;
  if (!ParseXmlDocument(text, TIXML_ENCODING_UTF8, &xml)) return kConfigInvalid;
  const TiXmlElement* root = xml.RootElement();
  if (root == nullptr || root->ValueStr() != "root") return kConfigInvalid;

  if (const TiXmlElement* variable = root->FirstChildElement("variable")) {
    for (const TiXmlElement* element = variable->FirstChildElement("item"); element != nullptr;
         element = element->NextSiblingElement("item")) {
      KVariableDefinition definition;
      if (ReadVariableDefinition(*element, &definition)) {
        document->variables.push_back(std::move(definition));
      }
    }
  }

  const TiXmlElement* check = root->FirstChildElement("check");
  if (check == nullptr) return kConfigInvalid;
  document->check_parser = std::make_unique<KCheckParser>();
  document->check_parser->Load(check, leaves);

  const TiXmlElement* install = root->FirstChildElement("install");
  const TiXmlElement* company =
      install != nullptr ? install->FirstChildElement("company") : nullptr;
  if (company == nullptr) return kConfigInvalid;
  document->company = KCompanyNode::FromElement(*company);
  if (!document->company->IsValid()) return kConfigInvalid;

  if (const TiXmlElement* run = root->FirstChildElement("run")) {
    for (const TiXmlElement* element = run->FirstChildElement("item"); element != nullptr;
         element = element->NextSiblingElement("item")) {
      std::unique_ptr<KRunItem> item = RunItemFromElement(*element);
      if (item != nullptr) document->run_list.push_back(std::move(item));
    }
  }
  return kConfigLoaded;
}

}  // namespace kbase
