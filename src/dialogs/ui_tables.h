#pragma once
// The skin, style and string tables of the installer's windows.
#include <string>

namespace kbase {

// The channel's own tables (6000 to 6002 from install_res, with the banner unpacked
// beside them) when `channel_tables`, else the built-in ones (10000 to 10002).
void LoadUiTables(const std::wstring& install_res, bool channel_tables);

}  // namespace kbase
