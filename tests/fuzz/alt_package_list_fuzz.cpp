// libFuzzer target for the alternative-package list after the signed transport: a list
// that is refused leaves nothing behind, one that is read keeps the first entry of each
// id.
//
// Seeds (corpus/alt_package_list_fuzz): a list with entries, repeated ids and rules, a
// root name in upper case, lists without "item" or "condition", one nested to the XML
// depth limit of 256 and one just past it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "main/alt_package_list.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  kbase::AltPackageList list;
  if (!kbase::ParseAltPackageList(text, &list)) {
    if (!list.entries.empty() || !list.rules.empty()) std::abort();
    return 0;
  }
  // Reading the same text again adds nothing: every id is there already.
  kbase::AltPackageList again = list;
  if (!kbase::ParseAltPackageList(text, &again)) std::abort();
  if (again.entries.size() != list.entries.size() || again.rules.size() != list.rules.size()) {
    std::abort();
  }
  return 0;
}
