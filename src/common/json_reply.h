#pragma once
// Every JSON reply of a server that jsoncpp reads (the area list, the city id) is parsed
// through here. The reader recurses once per nested value and throws past its depth limit;
// under a burst of hostile replies each throw unwinds a thousand frames, so the depth is
// measured first and a reply nested too deeply is refused without the reader.
#include <json/json.h>

#include <cstddef>
#include <string>

namespace kbase {

// Deeper than any reply the servers send, far below the reader's own limit.
constexpr int kMaxJsonDepth = 64;

// True when no array or object of the text is nested deeper than `max_depth`. Strings
// (with their escapes) and the reader's comments ("//" to the end of the line, "/* */")
// hold no nesting. Linear, keeps no stack; text that is not JSON may pass.
bool JsonNestingWithin(const char* text, size_t length, int max_depth = kMaxJsonDepth);

// Parses `text` into `root` with the reader's default settings: false when the text nests
// deeper than kMaxJsonDepth, is not JSON, or the reader fails in any other way.
bool ParseJsonReply(const std::string& text, Json::Value* root);

}  // namespace kbase
