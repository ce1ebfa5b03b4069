#pragma once
#include <windows.h>

#include <string>

namespace kbase {

// The path the handle's file has now, resolved by the system ("C:\\folder\\file", with
// "\\?\" only when the path needs it); empty when it has none that starts with a drive
// letter.
std::wstring ResolvedPath(HANDLE file);

}  // namespace kbase
