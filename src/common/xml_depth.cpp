#include "common/xml_depth.h"

#include <cstring>

namespace kbase {
namespace {

// The index after the first `terminator` at or after `at`, or `length` when none.
size_t After(const char* text, size_t length, size_t at, const char* terminator) {
  const size_t size = std::strlen(terminator);
  for (size_t i = at; i + size <= length; ++i) {
    if (std::memcmp(text + i, terminator, size) == 0) return i + size;
  }
  return length;
}

bool StartsWith(const char* text, size_t length, size_t at, const char* prefix) {
  const size_t size = std::strlen(prefix);
  return at + size <= length && std::memcmp(text + at, prefix, size) == 0;
}

}  // namespace

bool XmlNestingWithin(const char* text, size_t length, int max_depth) {
  int depth = 0;
  size_t at = 0;
  while (at < length) {
    if (text[at] != '<') {
      ++at;
      continue;
    }
    if (StartsWith(text, length, at, "<!--")) {
      at = After(text, length, at + 4, "-->");
    } else if (StartsWith(text, length, at, "<![CDATA[")) {
      at = After(text, length, at + 9, "]]>");
    } else if (StartsWith(text, length, at, "<?")) {
      at = After(text, length, at + 2, "?>");
    } else if (StartsWith(text, length, at, "<!")) {
      at = After(text, length, at + 2, ">");
    } else if (StartsWith(text, length, at, "</")) {
      if (depth > 0) --depth;
      at = After(text, length, at + 2, ">");
    } else {
      // An opening tag: find its end outside quoted values, and whether it closes itself.
      char quote = 0;
      char previous = 0;
      size_t i = at + 1;
      for (; i < length; ++i) {
        const char c = text[i];
        if (quote != 0) {
          if (c == quote) quote = 0;
        } else if (c == '"' || c == '\'') {
          quote = c;
        } else if (c == '>') {
          break;
        }
        previous = c;
      }
      if (i >= length || previous != '/') {
        if (++depth > max_depth) return false;
      }
      at = i + 1;
    }
  }
  return true;
}

}  // namespace kbase
