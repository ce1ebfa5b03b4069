// The configuration document read into structures, in every tree: what each section
// lets through, what a document that stops early leaves, and the nesting limit.
#include <gtest/gtest.h>
#include <tinyxml.h>

#include <memory>
#include <string>

#include "common/result_codes.h"
#include "common/xml_depth.h"
#include "config/check_leaf_factory.h"
#include "config/config_document.h"

namespace kbase {
namespace {

class TrueLeaf : public ICheckLeaf {
 public:
  explicit TrueLeaf(int32_t id) : ICheckLeaf(id) {}
  int32_t Check() override { return 1; }
};

// Mode "any" makes a leaf, every other mode none.
class AnyLeafFactory : public ICheckLeafFactory {
 public:
  std::unique_ptr<ICheckLeaf> CreateLeaf(const std::string& mode, int32_t id,
                                         const TiXmlElement&) override {
    return mode == "any" ? std::make_unique<TrueLeaf>(id) : nullptr;
  }
};

constexpr char kInstall[] =
    "<install><company id=\"186\" version=\"1\"><tryno id=\"336\" version=\"1\" "
    "softname=\"\xE5\xAE\x89\"><dlfile url=\"u\" md5=\"m\" moduletype=\"exe\" path=\"p\" "
    "downloadtype=\"1\"/></tryno></company></install>";

std::string Document(const std::string& inside) { return "<root>" + inside + "</root>"; }

TEST(ConfigDocument, VariablesNeedModeRegfileAndEveryAttribute) {
  const std::string text = Document(
      "<variable>"
      "<item mode=\"ReGfIlE\" name=\"a\" mainkey=\"HKLM\" subkey=\"S\" keyname=\"k\" wow64=\"0x\"/>"
      "<item mode=\"regfile\" name=\"b\" mainkey=\"nowhere\" subkey=\"S\" keyname=\"k\"/>"
      "<item mode=\"file\" name=\"c\" mainkey=\"hklm\" subkey=\"S\" keyname=\"k\"/>"
      "<item mode=\"regfile\" name=\"d\" mainkey=\"hklm\" subkey=\"S\"/>"
      "</variable><variable><item mode=\"regfile\" name=\"e\" mainkey=\"hklm\" subkey=\"S\" "
      "keyname=\"k\"/></variable><check/>" + std::string(kInstall));
  KConfigDocument document;
  ASSERT_EQ(ParseConfigDocument(text, nullptr, &document), kConfigLoaded);
  // The root name is the registry reader's to judge; only the first section counts.
  ASSERT_EQ(document.variables.size(), 2u);
  EXPECT_EQ(document.variables[0].name, L"a");
  EXPECT_EQ(document.variables[0].mode, L"ReGfIlE");
  EXPECT_EQ(document.variables[0].mainkey, L"HKLM");
  EXPECT_EQ(document.variables[0].wow64, 0);
  EXPECT_EQ(document.variables[1].name, L"b");
  EXPECT_EQ(document.variables[1].wow64, 1);
  EXPECT_EQ(document.company->trynos.at(336)->softname, L"\x5B89");
}

TEST(ConfigDocument, WithoutALeafFactoryItemsWithLeavesAreDropped) {
  const std::string text = Document(
      "<check><item id=\"1\" name=\"a\" value=\"1\"><leaf mode=\"any\" id=\"1\"/></item>"
      "<item id=\"2\" name=\"b\" value=\"1|0\"/>"
      "<item id=\"3\" name=\"c\" value=\"1\"><leaf mode=\"other\" id=\"1\"/></item></check>" +
      std::string(kInstall));
  KConfigDocument without;
  ASSERT_EQ(ParseConfigDocument(text, nullptr, &without), kConfigLoaded);
  ASSERT_EQ(without.check_parser->items().size(), 1u);
  EXPECT_EQ(without.check_parser->items()[0]->id, 2);

  AnyLeafFactory factory;
  KConfigDocument with;
  ASSERT_EQ(ParseConfigDocument(text, &factory, &with), kConfigLoaded);
  ASSERT_EQ(with.check_parser->items().size(), 2u);
  EXPECT_EQ(with.check_parser->items()[0]->id, 1);
  EXPECT_EQ(with.check_parser->items()[0]->leaves.size(), 1u);
}

TEST(ConfigDocument, AStoppedDocumentKeepsTheSectionsReadBeforeTheFault) {
  const std::string variable =
      "<variable><item mode=\"regfile\" name=\"a\" mainkey=\"hklm\" subkey=\"S\" "
      "keyname=\"k\"/></variable>";
  const std::string run = "<run><item path=\"x.exe\" param=\"#@#a#@#\"/></run>";
  const struct {
    const char* name;
    std::string text;
    int result;
    bool variables, check, company;
  } kCases[] = {
      {"not XML", "<root>", kConfigInvalid, false, false, false},
      {"other root", "<Root><check/>" + std::string(kInstall) + "</Root>", kConfigInvalid, false, false, false},
      {"no check", Document(variable + kInstall + run), kConfigInvalid, true, false, false},
      {"no company", Document(variable + "<check/><install/>" + run), kConfigInvalid, true, true, false},
      {"company without channels",
       Document(variable + "<check/><install><company id=\"1\" version=\"1\"/></install>" + run),
       kConfigInvalid, true, true, true},
      {"complete", Document(variable + "<check/>" + kInstall + run), kConfigLoaded, true, true, true},
  };
  for (const auto& c : kCases) {
    KConfigDocument document;
    EXPECT_EQ(ParseConfigDocument(c.text, nullptr, &document), c.result) << c.name;
    EXPECT_EQ(document.variables.size(), c.variables ? 1u : 0u) << c.name;
    EXPECT_EQ(document.check_parser != nullptr, c.check) << c.name;
    EXPECT_EQ(document.company != nullptr, c.company) << c.name;
    // The run list is read last, only from a loaded document.
    ASSERT_EQ(document.run_list.size(), c.result == kConfigLoaded ? 1u : 0u) << c.name;
    if (c.result == kConfigLoaded) EXPECT_EQ(document.run_list[0]->param, L"\"a\"");
  }
}

TEST(ConfigDocument, NestingIsRefusedPastTheXmlDepthLimit) {
  for (int depth : {kMaxXmlDepth, kMaxXmlDepth + 1}) {
    // The root is one level; the chain of "d" elements makes up the rest.
    std::string chain;
    for (int i = 1; i < depth; ++i) chain = "<d>" + chain + "</d>";
    KConfigDocument document;
    EXPECT_EQ(ParseConfigDocument(Document("<check/>" + std::string(kInstall) + chain), nullptr,
                                  &document),
              depth <= kMaxXmlDepth ? kConfigLoaded : kConfigInvalid)
        << depth;
  }
}

}  // namespace
}  // namespace kbase
