#include "ui/vw_skin_pool.h"

#include <tinyxml.h>

#include <cstring>

#include "common/win/critical_section.h"
#include "common/xml_document.h"
#include "ui/image_skin.h"
#include "ui/paint_lock.h"
#include "ui/png_skin.h"
#include "ui/skin_button.h"

namespace kbase {

VwSkinPool& VwSkinPool::Instance() {
  static VwSkinPool pool;
  return pool;
}

std::unique_ptr<CVwSkinBase> VwSkinPool::CreateByTag(const char* tag) {
  if (tag == nullptr) return nullptr;
  if (std::strcmp(tag, CVwImageSkin::kTag) == 0) return std::make_unique<CVwImageSkin>();
  if (std::strcmp(tag, CVwSkinImgFrame::kTag) == 0) return std::make_unique<CVwSkinImgFrame>();
  if (std::strcmp(tag, CVwSkinButton::kTag) == 0) return std::make_unique<CVwSkinButton>();
  if (std::strcmp(tag, CVwSkinImgHorzExtend::kTag) == 0) return std::make_unique<CVwSkinImgHorzExtend>();
  if (std::strcmp(tag, CVwSkinGradation::kTag) == 0) return std::make_unique<CVwSkinGradation>();
  if (std::strcmp(tag, CVwPngSkin::kTag) == 0) return std::make_unique<CVwPngSkin>();
  if (std::strcmp(tag, CVwJpgSkin::kTag) == 0) return std::make_unique<CVwJpgSkin>();
  if (std::strcmp(tag, CVwNormalPngSkin::kTag) == 0) return std::make_unique<CVwNormalPngSkin>();
  if (std::strcmp(tag, CVwNormalJPGSkin::kTag) == 0) return std::make_unique<CVwNormalJPGSkin>();
  return nullptr;
}

void VwSkinPool::Clear() {
  ScopedLock<CriticalSection> hold(VwPaintLock());
  skins_.clear();
}

size_t VwSkinPool::size() const {
  ScopedLock<CriticalSection> hold(VwPaintLock());
  return skins_.size();
}

int VwSkinPool::LoadFromText(const std::string& xml) {
  ScopedLock<CriticalSection> hold(VwPaintLock());
  TiXmlDocument document;
  if (!ParseXmlDocument(xml, TIXML_ENCODING_UTF8, &document)) return 0;
  const TiXmlElement* root = document.RootElement();
  if (root == nullptr || std::strcmp(root->Value(), "skins") != 0) return 0;
  for (const TiXmlElement* item = root->FirstChildElement(); item != nullptr; item = item->NextSiblingElement()) {
    const char* name = item->Attribute("name");
    if (name == nullptr || skins_.count(name) != 0) continue;
    std::unique_ptr<CVwSkinBase> skin = CreateByTag(item->Value());
    if (skin == nullptr) continue;
    skin->Load(*item);
    skins_.emplace(name, std::move(skin));
  }
  return 1;
}

CVwSkinBase* VwSkinPool::Find(const std::string& name) {
  ScopedLock<CriticalSection> hold(VwPaintLock());
  auto found = skins_.find(name);
  if (found == skins_.end()) return nullptr;
  found->second->EnsureLoaded();
  return found->second.get();
}

CVwSkinBase* VwSkinPool::Peek(const std::string& name) const {
  ScopedLock<CriticalSection> hold(VwPaintLock());
  auto found = skins_.find(name);
  return found == skins_.end() ? nullptr : found->second.get();
}

}  // namespace kbase
