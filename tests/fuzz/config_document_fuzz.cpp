// libFuzzer target for the configuration document after the signed transport: the text
// goes to ParseConfigDocument twice, without a leaf factory (every item with a leaf is
// dropped, as the loader does without one) and with one that makes a leaf of any mode.
// A loaded document must hold only what its rules let through, and the conditions of its
// channels and entries must evaluate to one of the condition codes.
//
// Seeds (corpus/config_document_fuzz): a full document (variables, items with leaves,
// company with channels, entries, run list), documents that stop at each required
// section, one nested to the XML depth limit of 256 and one just past it, one with a
// condition item nested to the condition limit of 64 and one just past it.
#include <tinyxml.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "common/result_codes.h"
#include "config/check_leaf_factory.h"
#include "config/config_document.h"
#include "fuzz/fuzz_input.h"

namespace {

using namespace kbase;

class ParityLeaf : public ICheckLeaf {
 public:
  explicit ParityLeaf(int32_t id) : ICheckLeaf(id) {}
  int32_t Check() override { return id & 1; }
};

class AnyModeFactory : public ICheckLeafFactory {
 public:
  std::unique_ptr<ICheckLeaf> CreateLeaf(const std::string& mode, int32_t id,
                                         const TiXmlElement&) override {
    if (mode.empty()) return nullptr;
    return std::make_unique<ParityLeaf>(id);
  }
};

void CheckCondition(const KCheckParser& parser, const std::string& condition) {
  const int code = parser.EvaluateCondition(condition);
  kbase::fuzz::Check(code == 0 || code == 200 || code == 202 || code == 204);
}

void CheckDocument(int result, const KConfigDocument& document, bool with_leaves) {
  kbase::fuzz::Check(result == kConfigLoaded || result == kConfigInvalid);
  for (const KVariableDefinition& variable : document.variables) {
    kbase::fuzz::Check(variable.mode.size() == 7);  // "regfile" in some case
  }
  if (document.check_parser != nullptr) {
    for (const auto& item : document.check_parser->items()) {
      kbase::fuzz::Check(with_leaves || item->leaves.empty());
      kbase::fuzz::Check(KCheckItem::IsWellFormedValue(item->value));
    }
  }
  for (const auto& item : document.run_list) {
    kbase::fuzz::Check(!item->path.empty());
    kbase::fuzz::Check(item->param.find(L"#@#") == std::wstring::npos);
  }
  if (result != kConfigLoaded) return;
  kbase::fuzz::Check(document.check_parser != nullptr && document.company != nullptr);
  kbase::fuzz::Check(document.company->IsValid());
  for (const auto& [id, tryno] : document.company->trynos) {
    kbase::fuzz::Check(tryno->id == id && tryno->IsValid());
    kbase::fuzz::Check(tryno->EntryAt(-1) == nullptr &&
          tryno->EntryAt(static_cast<int>(tryno->entries.size())) == nullptr);
    CheckCondition(*document.check_parser, tryno->condition);
    for (const auto& entry : tryno->entries) {
      kbase::fuzz::Check(entry->IsValid() && entry->uninitfuncname.empty());
      CheckCondition(*document.check_parser, entry->condition);
    }
  }
  for (const auto& item : document.run_list) CheckCondition(*document.check_parser, item->condition);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  KConfigDocument plain;
  CheckDocument(ParseConfigDocument(text, nullptr, &plain), plain, false);
  AnyModeFactory factory;
  KConfigDocument with_leaves;
  CheckDocument(ParseConfigDocument(text, &factory, &with_leaves), with_leaves, true);
  return 0;
}
