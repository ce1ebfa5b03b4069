#include "config/city_id_reply.h"

#include <json/json.h>

#include <memory>

namespace kbase {

// The reader is told not to throw; a reply nested too deeply still makes it throw, which
// ends as an empty result here.
std::string CityIdFromReply(const std::string& reply) {
  try {
    Json::CharReaderBuilder builder;
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    Json::Value root;
    std::string errors;
    if (!reader->parse(reply.data(), reply.data() + reply.size(), &root, &errors)) {
      return std::string();
    }
    if (!root.isObject()) return std::string();
    const Json::Value& data = root["data"];
    if (data.isString()) return data.asString();
    if (data.isIntegral() || data.isBool()) return data.asString();
  } catch (...) {
  }
  return std::string();
}

}  // namespace kbase
