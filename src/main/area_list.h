#pragma once
// The area list of the configuration server (/aldconfig/area.dat): a JSON object with the
// pop-up style and, for styles other than 0 and 1, the area text the city id is sought in.
#include <optional>
#include <string>

namespace kbase {

struct AreaList {
  int popup_style = 0;              // "popstyle" when it is an int, else 0
  std::optional<std::string> area;   // "area" when it is a string and the style asks for it
};

// False when the text is not JSON (a text nested too deeply for the reader counts as
// not JSON); the caller then keeps what it had.
bool ParseAreaList(const std::string& text, AreaList* list);

}  // namespace kbase
