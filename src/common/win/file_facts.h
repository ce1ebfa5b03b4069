#pragma once
// What is at a path, a whole small file read with a size limit, and the file a module
// was loaded from.
#include <windows.h>

#include <cstddef>
#include <string>

namespace kbase {

// Something (file or folder) is there.
bool PathExists(const std::wstring& path);
// A file, not a folder, is there.
bool FileExists(const std::wstring& path);
// A folder is there.
bool FolderExists(const std::wstring& path);

// The whole file into `bytes`; false when it cannot be read or is larger than `limit`.
bool ReadFileBytes(const std::wstring& path, size_t limit, std::string* bytes);

// The file `module` (null: the program) was loaded from, at any length up to the system's
// 32767 characters; empty when it cannot be told.
std::wstring ModuleFileName(HMODULE module);

}  // namespace kbase
