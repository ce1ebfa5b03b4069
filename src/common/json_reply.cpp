#include "common/json_reply.h"

#include <memory>

namespace kbase {

bool JsonNestingWithin(const char* text, size_t length, int max_depth) {
  int depth = 0;
  size_t at = 0;
  while (at < length) {
    const char c = text[at++];
    if (c == '"') {
      // A string ends at the next quote that no backslash escapes.
      while (at < length && text[at] != '"') at += text[at] == '\\' ? 2 : 1;
      ++at;
    } else if (c == '/' && at < length && text[at] == '/') {
      while (at < length && text[at] != '\n') ++at;
    } else if (c == '/' && at < length && text[at] == '*') {
      ++at;
      while (at + 1 < length && !(text[at] == '*' && text[at + 1] == '/')) ++at;
      at += 2;
    } else if (c == '[' || c == '{') {
      if (++depth > max_depth) return false;
    } else if ((c == ']' || c == '}') && depth > 0) {
      --depth;
    }
  }
  return true;
}

bool ParseJsonReply(const std::string& text, Json::Value* root) {
  if (!JsonNestingWithin(text.data(), text.size())) return false;
  // The reader is built not to throw, but an allocation failure still would.
  try {
    Json::CharReaderBuilder builder;
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    std::string errors;
    return reader->parse(text.data(), text.data() + text.size(), root, &errors);
  } catch (...) {
    return false;
  }
}

}  // namespace kbase
