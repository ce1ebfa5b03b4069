// libFuzzer target for path expansion: the built-in tokens and the configuration
// references, with a lookup table taken from the input.
//
// The first byte picks how the rest becomes wide text (even: one byte per character;
// odd: little-endian UTF-16 pairs). The text is split at its line breaks: the first line
// is the path, each further line "name=value" is a configuration variable, and the
// values of the lines in order also resolve the built-in tokens in table order (a token
// without a line cannot be resolved). Every expansion must stop: at most 256 look-ups,
// and a path left as it was when a built-in token cannot be expanded.
//
// Seeds (corpus/path_expansion_fuzz): every built-in token with random digits, a
// variable that names itself, two variables that name each other, more references than
// the look-up limit, a value that doubles the text until the length limit, an unclosed
// reference.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "config/path_expansion.h"
#include "fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace kbase;
  const std::wstring input = kbase::fuzz::WideText(data, size);
  std::vector<std::wstring> lines;
  for (size_t start = 0;;) {
    const size_t end = input.find(L'\n', start);
    lines.push_back(input.substr(start, end == std::wstring::npos ? end : end - start));
    if (end == std::wstring::npos) break;
    start = end + 1;
  }
  std::vector<std::pair<std::wstring, std::wstring>> table;
  for (size_t i = 1; i < lines.size(); ++i) {
    const size_t equals = lines[i].find(L'=');
    if (equals == std::wstring::npos) {
      table.emplace_back(lines[i], std::wstring());
    } else {
      table.emplace_back(lines[i].substr(0, equals), lines[i].substr(equals + 1));
    }
  }

  int lookups = 0;
  std::wstring references = lines[0];
  ExpandConfigReferences(&references, [&](const std::wstring& name, std::wstring* value) {
    ++lookups;
    for (const auto& entry : table) {
      if (entry.first == name) {
        *value = entry.second;
        return true;
      }
    }
    return false;
  });
  kbase::fuzz::Check(lookups <= kMaxConfigReferenceLookups);

  unsigned seed = static_cast<unsigned>(size);
  for (std::wstring path : {lines[0], references}) {
    const std::wstring before = path;
    const bool expanded = ExpandPathTokens(
        &path,
        [&](size_t index, std::wstring* value) {
          kbase::fuzz::Check(index < kPathTokenCount);
          if (index >= table.size()) return false;
          *value = table[index].second;
          return true;
        },
        [&]() { return static_cast<int>((seed = seed * 1103515245u + 12345u) >> 17); });
    if (!expanded) kbase::fuzz::Check(path == before);
  }
  return 0;
}
