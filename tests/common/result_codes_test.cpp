// The names of the result codes: every declared code has one of its own, lookups stay
// within their domain, and log lines get "<code>: <name>".
#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <set>
#include <string>

#include "common/result_codes.h"

namespace kbase {
namespace {

bool Declares(ResultDomain domain, int code) {
  for (const ResultCodeEntry& entry : ResultCodes(domain)) {
    if (entry.code == code) return true;
  }
  return false;
}

TEST(ResultCodes, EveryDeclaredCodeHasAUniqueLowerCaseName) {
  std::set<std::string> domain_names;
  for (ResultDomain domain : kResultDomains) {
    const std::string domain_name = ResultDomainName(domain);
    SCOPED_TRACE(domain_name);
    EXPECT_NE(domain_name, "unknown");
    EXPECT_TRUE(domain_names.insert(domain_name).second) << "domain name used twice";

    const ResultCodeList codes = ResultCodes(domain);
    EXPECT_GT(codes.count, 0u);
    std::set<int> seen_codes;
    std::set<std::string> seen_names;
    for (const ResultCodeEntry& entry : codes) {
      const std::string name = entry.name;
      SCOPED_TRACE(entry.code);
      EXPECT_FALSE(name.empty());
      EXPECT_NE(name, "unknown");
      for (char c : name) EXPECT_FALSE(std::isupper(static_cast<unsigned char>(c))) << name;
      EXPECT_TRUE(seen_codes.insert(entry.code).second) << "code declared twice";
      EXPECT_TRUE(seen_names.insert(name).second) << "name used twice: " << name;
      EXPECT_STREQ(ResultCodeName(domain, entry.code), entry.name);
    }
  }
}

TEST(ResultCodes, UndeclaredCodesAreUnknownAndZeroIsOkByDefault) {
  for (ResultDomain domain : kResultDomains) {
    SCOPED_TRACE(ResultDomainName(domain));
    int highest = 0;
    for (const ResultCodeEntry& entry : ResultCodes(domain)) {
      if (entry.code > highest) highest = entry.code;
    }
    for (int code : {highest + 1, -1, -1000, 1000}) {
      if (!Declares(domain, code)) {
        EXPECT_STREQ(ResultCodeName(domain, code), "unknown") << code;
      }
    }
    if (!Declares(domain, 0)) {
      EXPECT_STREQ(ResultCodeName(domain, 0), "ok");
    }
  }
}

TEST(ResultCodes, TextIsTheCodeAndItsNameInTheDomain) {
  const struct {
    ResultDomain domain;
    int code;
    const char* text;
  } kCases[] = {
      {ResultDomain::kConfigLoad, kConfigDownloadFailed, "50: config download failed"},
      {ResultDomain::kCondition, kConditionFails, "200: condition false"},
      {ResultDomain::kCondition, 203, "203: unknown"},
      {ResultDomain::kDownloadToFile, kDownloadOk, "0: ok"},
      {ResultDomain::kDownloadToFile, kDownloadFailed, "250: download failed"},
      {ResultDomain::kThread, kThreadNoMemory, "250: no memory for start record"},
      {ResultDomain::kThread, kThreadStopNotRunning, "-3: no thread to stop"},
      // One number, three domains, three meanings.
      {ResultDomain::kMain, kMainEntryInvalid, "253: download entry invalid"},
      {ResultDomain::kThread, kThreadNotRunning, "253: no thread to terminate"},
      {ResultDomain::kQueueRun, kQueueRunWaitFailed, "253: queue wait failed"},
      {ResultDomain::kQueueRun, 0, "0: ok"},
      {ResultDomain::kSelfUpdateState, kUpdateReady, "0: build ready"},
      {ResultDomain::kInstallModeEnd, kModeNormal, "7: normal install"},
      {ResultDomain::kHttpGet, 404, "404: unknown"},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(ResultText(c.domain, c.code), c.text) << ResultDomainName(c.domain);
  }
}

}  // namespace
}  // namespace kbase
