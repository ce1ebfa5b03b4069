#include "dialogs/ui_tables.h"

#include "ui/vw_resource_loader.h"

namespace kbase {

void LoadUiTables(const std::wstring& install_res, bool channel_tables) {
  VwResourceLoader& loader = VwResourceLoader::Instance();
  if (channel_tables) {
    loader.SetResourceFolder(install_res);
    loader.ClearImageCache();
    loader.LoadStrings(6000);
    loader.LoadSkins(6001);
    loader.LoadStyles(6002);
  } else {
    loader.LoadSkins(10000);
    loader.LoadStyles(10001);
    loader.LoadStrings(10002);
  }
}

}  // namespace kbase
