#pragma once
#include <cstdint>
#include <string>

namespace kbase {

// The file's whole version from its version resource, most significant word first
// (1.2.3.4 is 0x0001000200030004). False when the file has no version resource.
bool GetFileVersion(const std::wstring& path, uint64_t* version);

}  // namespace kbase
