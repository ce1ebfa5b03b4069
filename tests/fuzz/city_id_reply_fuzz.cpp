// libFuzzer target for the city id service's reply (JSON with "data"): any text gives a
// city id or nothing, the same each time.
//
// Seeds (corpus/city_id_reply_fuzz): "data" as a string, an integer, a boolean, a float
// (not taken), null, a reply that is not an object, text that is not JSON, and arrays
// nested beyond the depth limit (refused before the reader).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "config/city_id_reply.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string reply(reinterpret_cast<const char*>(data), size);
  const std::string city = kbase::CityIdFromReply(reply);
  if (kbase::CityIdFromReply(reply) != city) std::abort();
  return 0;
}
