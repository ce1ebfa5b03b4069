#pragma once
// Package paths recorded between runs: "PacketPath_<company>_<tryno>_<entry>" under the
// installer's records key in the machine's classes (kInstallerRecordsMachineKey), which
// is opened but never created.
#include <cstdint>
#include <string>

#include "common/channel_id.h"

namespace kbase {

std::wstring ReadPackagePath(const KChannelId& channel, int entry_number);
// False when the key does not exist or the value cannot be written.
bool RecordPackagePath(const KChannelId& channel, int entry_number, const std::wstring& path);

}  // namespace kbase
