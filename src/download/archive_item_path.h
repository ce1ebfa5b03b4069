#pragma once
// Which archive item names may be joined to the extraction folder. An archive comes from
// the network or from the program's own appended block, so its names are hostile.
#include <string>

namespace kbase {

// True when `path` stays inside the folder it is joined to and names an ordinary file:
// relative; no drive or stream name; no empty, "." or ".." component; no component that
// ends in a dot or a space (Windows drops those, so "a." would be "a" and ". ." would be
// "."); no DOS device name such as "CON", "nul.txt", "COM1" or "CONIN$" as a component,
// whatever its extension.
bool IsSafeArchiveItemPath(const std::wstring& path);

}  // namespace kbase
