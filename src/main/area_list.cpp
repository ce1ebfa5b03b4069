#include "main/area_list.h"

#include <json/json.h>

#include <memory>

namespace kbase {

// The reader is told to answer with errors; a document nested too deeply still makes it
// throw, which counts as "not JSON".
bool ParseAreaList(const std::string& text, AreaList* list) {
  try {
    Json::CharReaderBuilder builder;
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    Json::Value root;
    std::string errors;
    if (!reader->parse(text.data(), text.data() + text.size(), &root, &errors)) return false;
    static const char kStyle[] = "popstyle";
    static const char kArea[] = "area";
    const Json::Value* style =
        root.isObject() ? root.find(kStyle, kStyle + sizeof kStyle - 1) : nullptr;
    list->popup_style = style != nullptr && style->isInt() ? style->asInt() : 0;
    if (list->popup_style != 0 && list->popup_style != 1) {
      const Json::Value* area = root.find(kArea, kArea + sizeof kArea - 1);
      if (area != nullptr && area->isString()) list->area = area->asString();
    }
    return true;
  } catch (...) {
    return false;
  }
}

}  // namespace kbase
