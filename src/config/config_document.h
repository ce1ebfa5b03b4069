#pragma once
// The configuration document's text, after the signed transport, read into structures.
// Nothing here asks the machine: registry roots, variable values and leaf tests are the
// Windows side's business, so the reader builds in every tree.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "config/check_parser.h"
#include "config/company_node.h"

namespace kbase {

class ICheckLeafFactory;

// A program to start after installation ("run" section).
struct KRunItem {
  std::string condition;  // the condition language's text
  std::wstring path;
  std::wstring param;  // "#@#" already replaced by a double quote
  // Attribute "md5": the MD5 digest of the program (32 hexadecimal digits, any case).
  // When present the program starts only when its file has it.
  std::wstring md5;
};

// An item of the "variable" section with mode "regfile" and every attribute present.
// The root stays the text the document wrote; the registry reader drops an item whose
// root it does not know.
struct KVariableDefinition {
  std::wstring name;
  std::wstring mainkey;
  std::wstring subkey;
  std::wstring keyname;  // the registry value's name
  std::wstring mode;
  int32_t wow64 = 1;  // 0 reads the 64-bit view first on 64-bit Windows
};

struct KConfigDocument {
  std::vector<KVariableDefinition> variables;
  // Null when reading stopped before the section: a document without "check" leaves
  // both null, one without a company leaves the company null.
  std::unique_ptr<KCheckParser> check_parser;
  std::unique_ptr<KCompanyNode> company;  // set even when it is not valid
  std::vector<std::unique_ptr<KRunItem>> run_list;
};

// Reads the document: 0 (kConfigLoaded), or 100 (kConfigInvalid) when it is not XML,
// nests too deeply, has another root, lacks "check" or a company, or the company is not
// valid. `leaves` builds the leaves of condition items; without one, every item with a
// leaf is dropped. On 100 the document keeps what was read before the fault.
int ParseConfigDocument(const std::string& text, ICheckLeafFactory* leaves,
                        KConfigDocument* document);

}  // namespace kbase
