#include "common/result_codes.h"

#include <iterator>

namespace kbase {

ResultCodeList ResultCodes(ResultDomain domain) {
#define KINST_RESULT_ENTRY(enumerator, value, name) {value, name},
#define KINST_RESULT_DOMAIN_CASE(domain, name, codes)                         \
  case ResultDomain::domain: {                                               \
    static constexpr ResultCodeEntry kCodes[] = {codes(KINST_RESULT_ENTRY)}; \
    return {kCodes, std::size(kCodes)};                                      \
  }
  switch (domain) { KINST_RESULT_DOMAINS(KINST_RESULT_DOMAIN_CASE) }
#undef KINST_RESULT_DOMAIN_CASE
#undef KINST_RESULT_ENTRY
  return {nullptr, 0};
}

const char* ResultDomainName(ResultDomain domain) {
#define KINST_RESULT_DOMAIN_CASE(domain, name, codes) \
  case ResultDomain::domain:                          \
    return name;
  switch (domain) { KINST_RESULT_DOMAINS(KINST_RESULT_DOMAIN_CASE) }
#undef KINST_RESULT_DOMAIN_CASE
  return "unknown";
}

const char* ResultCodeName(ResultDomain domain, int code) {
  for (const ResultCodeEntry& entry : ResultCodes(domain)) {
    if (entry.code == code) return entry.name;
  }
  return code == 0 ? "ok" : "unknown";
}

std::string ResultText(ResultDomain domain, int code) {
  return std::to_string(code) + ": " + ResultCodeName(domain, code);
}

}  // namespace kbase
