// libFuzzer target for the city information service's wire format: the input is a reply
// as received. Whatever it holds, the text handed out stops at the first zero byte, is no
// longer than the reply's body, and is a refusal exactly when it starts "1#" or "2#".
// The input's first bytes are also taken as a request id: a request checks as a reply
// with an empty text, since its CRC covers the same bytes.
//
// Seeds (corpus/city_info_record_fuzz): a reply of 6 bytes (the longest that is corrupt
// by size), of 7, an answer, a refusal, a reply with a wrong CRC, an answer with a zero
// byte inside, and a long answer.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "config/city_info_record.h"
#include "fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace kbase;
  const std::string_view reply(reinterpret_cast<const char*>(data), size);
  std::string text = "left over";
  const CityInfoReply result = ParseCityInfoReply(reply, &text);
  kbase::fuzz::Check(text.find('\0') == std::string::npos);
  if (result == CityInfoReply::kCorrupt) {
    kbase::fuzz::Check(text.empty());
  } else {
    kbase::fuzz::Check(size > kCityInfoHeaderSize && text.size() <= size - kCityInfoHeaderSize);
    kbase::fuzz::Check((result == CityInfoReply::kErrorAnswer) == IsCityInfoErrorAnswer(text));
  }

  const std::string request = BuildCityInfoRequest(reply.substr(0, 2 * kCityInfoIdSize));
  kbase::fuzz::Check(request.size() == kCityInfoRequestSize);
  kbase::fuzz::Check(ParseCityInfoReply(request, &text) == CityInfoReply::kAnswer && text.empty());

  std::string scrambled(reply);
  ScrambleCityInfo(scrambled.data(), scrambled.size());
  ScrambleCityInfo(scrambled.data(), scrambled.size());
  kbase::fuzz::Check(scrambled == reply);
  return 0;
}
