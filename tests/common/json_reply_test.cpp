// The nesting scan and the one entry through which server JSON replies are read.
#include <gtest/gtest.h>

#include <string>

#include "common/json_reply.h"

namespace kbase {
namespace {

std::string Nested(int depth) {
  return std::string(depth, '[') + std::string(depth, ']');
}

TEST(JsonReply, NestingScanCountsOnlyOpenArraysAndObjects) {
  const struct {
    const char* name;
    std::string text;
    int max_depth;
    bool within;
  } kCases[] = {
      {"siblings", "[[],{},[]]", 2, true},
      {"three deep", "{\"a\":[{}]}", 2, false},
      {"brackets in a string", "[\"[[[{{{\"]", 1, true},
      {"escaped quote keeps the string open", "[\"\\\"[[[\"]", 1, true},
      {"escaped backslash ends it", "[\"\\\\\",[[]]]", 2, false},
      {"line comment", "[// [[[\n]", 1, true},
      {"block comment", "[/* [[[ */]", 1, true},
      {"quote in a comment opens no string", "/* \" */ [[[]]]", 2, false},
      {"unterminated string", "[\"[[[", 1, true},
      {"unterminated comment", "[/* [[[", 1, true},
      {"backslash as the last byte", "[\"\\", 1, true},
      {"stray closers", "]]]}}[[]]", 2, true},
      {"at the limit", Nested(kMaxJsonDepth), kMaxJsonDepth, true},
      {"one over the limit", Nested(kMaxJsonDepth + 1), kMaxJsonDepth, false},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(JsonNestingWithin(c.text.data(), c.text.size(), c.max_depth), c.within) << c.name;
  }
}

TEST(JsonReply, ParsesRepliesAndRefusesWithoutThrowing) {
  Json::Value root;
  ASSERT_TRUE(ParseJsonReply("{\"data\":\"110000\",\"n\":[1,2]}", &root));
  EXPECT_EQ(root["data"].asString(), "110000");
  EXPECT_EQ(root["n"].size(), 2u);

  // Deeper than the reader's own limit, where it would throw.
  EXPECT_FALSE(ParseJsonReply(Nested(100000), &root));
  EXPECT_FALSE(ParseJsonReply("{\"data\":", &root));
  EXPECT_FALSE(ParseJsonReply(std::string("{\"a\":\"\0\"", 8), &root));
}

}  // namespace
}  // namespace kbase
