#include "config/city_id_reply.h"

#include "common/json_reply.h"

namespace kbase {

std::string CityIdFromReply(const std::string& reply) {
  Json::Value root;
  if (!ParseJsonReply(reply, &root)) return std::string();
  try {
    if (!root.isObject()) return std::string();
    const Json::Value& data = root["data"];
    if (data.isString()) return data.asString();
    if (data.isIntegral() || data.isBool()) return data.asString();
  } catch (...) {
  }
  return std::string();
}

}  // namespace kbase
