// libFuzzer target for the area list reply (/aldconfig/area.dat, JSON): a text that is
// not JSON leaves the caller's values alone, and an area is taken only for pop-up styles
// other than 0 and 1.
//
// Seeds (corpus/area_list_fuzz): styles 0, 1 and 2 with an area, a style that is not an
// int, an area that is not a string, an array root, text that is not JSON, and arrays
// nested beyond the depth limit (refused before the reader).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "main/area_list.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  kbase::AreaList list;
  if (!kbase::ParseAreaList(text, &list)) {
    if (list.popup_style != 0 || list.area) std::abort();
    return 0;
  }
  if (list.area && (list.popup_style == 0 || list.popup_style == 1)) std::abort();
  return 0;
}
