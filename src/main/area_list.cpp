#include "main/area_list.h"

#include "common/json_reply.h"

namespace kbase {

bool ParseAreaList(const std::string& text, AreaList* list) {
  Json::Value root;
  if (!ParseJsonReply(text, &root)) return false;
  try {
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
