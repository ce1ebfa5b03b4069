#pragma once
#include <string>

namespace kbase {

// Write-access probe: makes and removes "<dir>\\access" through the folder held open,
// never behind a link (folders are made with KHeldFolder, common/win/held_folder.h). Only
// ERROR_ACCESS_DENIED means not writable; any other failure (the folder already holds
// "access") counts as writable.
bool IsDirectoryWritable(const std::wstring& dir);

}  // namespace kbase
