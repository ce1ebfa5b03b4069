// The lists the configuration server hands the start-up, read from their texts in every
// tree: the alternative-package list (after the signed transport) and the area list.
#include <gtest/gtest.h>

#include <string>

#include "common/xml_depth.h"
#include "main/alt_package_list.h"
#include "main/area_list.h"

namespace kbase {
namespace {

TEST(AltPackageList, FirstEntryAndRuleOfEachIdStay) {
  const std::string text =
      "<ROOT><item>"
      "<tryno id=\"186_336\" url=\"http://cdn/a.exe\" md5=\"aa\" condition=\"2\"/>"
      "<tryno id=\"186_336\" url=\"http://cdn/b.exe\" md5=\"bb\" condition=\"1\"/>"
      "<tryno id=\"186_337\" url=\"u\" condition=\"x\"/>"
      "</item><item><tryno id=\"1_1\" url=\"u\" md5=\"m\"/></item>"
      "<condition><leaf id=\"2\" s360=\"1\" hr=\"0\" area=\"1\"/><leaf id=\"2\" s360=\"0\"/>"
      "<leaf s360=\"5\"/></condition></ROOT>";
  AltPackageList list;
  ASSERT_TRUE(ParseAltPackageList(text, &list));
  ASSERT_EQ(list.entries.size(), 2u);
  EXPECT_EQ(list.entries.at("186_336").url, "http://cdn/a.exe");
  EXPECT_EQ(list.entries.at("186_336").condition, 2);
  EXPECT_EQ(list.entries.at("186_337").md5, "");
  EXPECT_EQ(list.entries.at("186_337").condition, 0);
  ASSERT_EQ(list.rules.size(), 2u);
  EXPECT_EQ(list.rules.at(2).s360, 1);
  EXPECT_EQ(list.rules.at(2).area, 1);
  EXPECT_EQ(list.rules.at(0).s360, 5);  // no id reads as 0
}

TEST(AltPackageList, RefusedListsLeaveNothing) {
  std::string deep;
  for (int i = 1; i <= kMaxXmlDepth; ++i) deep = "<d>" + deep + "</d>";
  const struct {
    const char* name;
    std::string text;
    bool accepted;
  } kCases[] = {
      {"no item", "<root><condition/></root>", false},
      {"no condition", "<root><item><tryno id=\"1\"/></item></root>", false},
      {"other root", "<list><item><tryno id=\"1\"/></item><condition/></list>", false},
      {"not XML", "<root><item>", false},
      {"nested to the limit", "<root><item><tryno id=\"1\"/></item><condition/>" +
                                  deep.substr(3, deep.size() - 7) + "</root>", true},
      {"nested past the limit", "<root><item><tryno id=\"1\"/></item><condition/>" + deep +
                                    "</root>", false},
  };
  for (const auto& c : kCases) {
    AltPackageList list;
    EXPECT_EQ(ParseAltPackageList(c.text, &list), c.accepted) << c.name;
    EXPECT_EQ(list.entries.size(), c.accepted ? 1u : 0u) << c.name;
  }
}

TEST(AreaList, StyleAndAreaAsTheStartUpTakesThem) {
  const struct {
    const char* text;
    bool read;
    int style;
    const char* area;  // null: none taken
  } kCases[] = {
      {R"({"popstyle": 2, "area": "110000,120000"})", true, 2, "110000,120000"},
      {R"({"popstyle": 1, "area": "110000"})", true, 1, nullptr},
      {R"({"popstyle": 0, "area": "110000"})", true, 0, nullptr},
      {R"({"popstyle": -3, "area": ""})", true, -3, ""},
      {R"({"popstyle": "2", "area": "1"})", true, 0, nullptr},
      {R"({"popstyle": 4294967296, "area": "1"})", true, 0, nullptr},
      {R"({"popstyle": 3, "area": [1]})", true, 3, nullptr},
      {R"([{"popstyle": 2}])", true, 0, nullptr},
      {"popstyle=2", false, 0, nullptr},
  };
  for (const auto& c : kCases) {
    AreaList list;
    EXPECT_EQ(ParseAreaList(c.text, &list), c.read) << c.text;
    EXPECT_EQ(list.popup_style, c.style) << c.text;
    EXPECT_EQ(list.area.has_value(), c.area != nullptr) << c.text;
    if (c.area != nullptr && list.area) EXPECT_EQ(*list.area, c.area) << c.text;
  }
}

TEST(AreaList, NestingBeyondTheReaderLimitIsNotJson) {
  AreaList list;
  EXPECT_FALSE(ParseAreaList(R"({"popstyle": 2, "x": )" + std::string(2000, '[') +
                                 std::string(2000, ']') + "}",
                             &list));
  EXPECT_EQ(list.popup_style, 0);
}

}  // namespace
}  // namespace kbase
