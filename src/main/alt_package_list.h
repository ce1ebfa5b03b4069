#pragma once
// The alternative-package list, after the signed transport: which installer a channel
// hands out instead of the product, and the rules that exclude machines.
#include <map>
#include <string>

namespace kbase {

struct AltPackageEntry {
  std::string url;
  std::string md5;
  std::string sha256;  // optional; checked instead of md5 when present
  int condition = 0;  // the id of the rule that applies
};

struct AltPackageRule {
  int s360 = 0;
  int hr = 0;
  int area = 0;
};

struct AltPackageList {
  std::map<std::string, AltPackageEntry> entries;  // by "CID_TID"
  std::map<int, AltPackageRule> rules;             // by leaf id
};

// Reads the list's text into `list`. False when it is not XML, nests too deeply, has
// another root or lacks "item" or "condition".
bool ParseAltPackageList(const std::string& text, AltPackageList* list);

}  // namespace kbase
