// libFuzzer target for the JSON document library: whatever parses must write back text
// that parses again and writes back exactly the same.
//
// The first byte picks how the rest becomes wide text: even, one byte per character
// (easy for the fuzzer to build JSON syntax); odd, little-endian byte pairs as UTF-16
// units (reaches surrogates, zero units and characters above U+00FF).

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "common/json/vw_json.h"
#include "fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  VwJson::Document doc;
  if (!doc.Parse(kbase::fuzz::WideText(data, size))) {
    kbase::fuzz::Check(doc.Root() == nullptr && doc.ErrorCode() != 0 && doc.ErrorLine() >= 1 &&
          doc.ErrorColumn() >= 1);
    return 0;
  }
  const std::wstring written = doc.ToString();
  VwJson::Document again;
  kbase::fuzz::Check(again.Parse(written));
  kbase::fuzz::Check(again.ToString() == written);
  kbase::fuzz::Check(again.Type() == doc.Type());

  // The pretty form must be readable too and mean the same.
  std::wstring pretty;
  doc.Root()->Write(pretty, true, 0, 4);
  VwJson::Document from_pretty;
  kbase::fuzz::Check(from_pretty.Parse(pretty));
  kbase::fuzz::Check(from_pretty.ToString() == written);

  // Adding a member to an object root shows up in the written text.
  if (doc.Type() == VwJson::kTypeObject) {
    kbase::fuzz::Check(doc.Member(L"fuzz").SetInt(-42));
    VwJson::Document edited;
    kbase::fuzz::Check(edited.Parse(doc.ToString()));
    kbase::fuzz::Check(edited.Member(L"fuzz").Int() == -42);
  }
  return 0;
}
