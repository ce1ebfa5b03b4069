#pragma once
// The city id service's reply: a JSON object whose "data" member carries the city id.
#include <string>

namespace kbase {

// The "data" member as UTF-8 text: a string as it stands, an integer or a boolean as
// jsoncpp writes it ("110000", "true"). Empty when the reply is not a JSON object (a
// reply nested too deeply for the reader counts as not JSON) or "data" is anything else.
std::string CityIdFromReply(const std::string& reply);

}  // namespace kbase
