// The nesting scan that runs before every XML document is parsed.
#include <gtest/gtest.h>

#include <string>

#include "common/xml_depth.h"

namespace kbase {
namespace {

std::string Nested(int depth) {
  std::string text;
  for (int i = 0; i < depth; ++i) text += "<a>";
  for (int i = 0; i < depth; ++i) text += "</a>";
  return text;
}

TEST(XmlDepth, CountsOnlyElementsThatStayOpen) {
  const struct {
    const char* name;
    std::string text;
    int max_depth;
    bool within;
  } kCases[] = {
      {"siblings", "<r><a/><a></a><a x='1'/></r>", 2, true},
      {"two deep", "<r><a><b/></a></r>", 2, true},
      {"three deep", "<r><a><b></b></a></r>", 2, false},
      {"self-closing does not nest", "<r><a/><a/><a/><a/></r>", 2, true},
      {"comment holds tags", "<r><!-- <a><a><a> --></r>", 1, true},
      {"cdata holds tags", "<r><![CDATA[<a><a><a>]]></r>", 1, true},
      {"declaration and doctype", "<?xml version=\"1.0\"?><!DOCTYPE r><r/>", 1, true},
      {"quoted '>' and '/>' inside a tag", "<r v=\"a>b/>\"><a w='>'><b/></a></r>", 2, true},
      {"quoted '/' before '>' is not self-closing", "<r><a v=\"/\"><b>x</b></a></r>", 2, false},
      {"unterminated tag counts", "<r><a><b", 2, false},
      {"not XML at all", "plain > text", 1, true},
      {"at the limit", Nested(kMaxXmlDepth), kMaxXmlDepth, true},
      {"one over the limit", Nested(kMaxXmlDepth + 1), kMaxXmlDepth, false},
      {"hostile depth", Nested(60000), kMaxXmlDepth, false},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(XmlNestingWithin(c.text.data(), c.text.size(), c.max_depth), c.within) << c.name;
  }
}

}  // namespace
}  // namespace kbase
