// Configuration variables: the definitions of the document's "variable" section
// (config_document.cpp reads them) with their registry roots, and their values.
#include "config/variable_parser.h"

#include <cstring>
#include <cwchar>
#include <string>

#include "common/win/scoped_handle.h"
#include "config/path_text.h"
#include "config/registry_root.h"
#include "probe/windows_bitness.h"

namespace kbase {
namespace {

constexpr DWORD kValueBufferBytes = 520;

}  // namespace

void KVariableParser::Load(const std::vector<KVariableDefinition>& definitions) {
  items_.clear();
  for (const KVariableDefinition& definition : definitions) {
    auto item = std::make_unique<KVariableItem>();
    item->root = ShortRegistryRoot(definition.mainkey);
    if (item->root == nullptr) continue;
    item->name = definition.name;
    item->subkey = definition.subkey;
    item->keyname = definition.keyname;
    item->mode = definition.mode;
    item->wow64 = definition.wow64;
    items_.push_back(std::move(item));
  }
}

bool KVariableParser::Lookup(const std::wstring& name, std::wstring* value) const {
  for (const auto& item : items_) {
    if (item->name == name) {
      *value = ReadVariableValue(*item);
      return true;
    }
  }
  return false;
}

std::wstring ReadVariableValue(const KVariableItem& item) {
  ScopedKey key;
  bool opened = false;
  if (IsWindows64Bit() && item.wow64 == 0) {
    opened = ::RegOpenKeyExW(item.root, item.subkey.c_str(), 0, KEY_READ | KEY_WOW64_64KEY,
                             key.receive()) == ERROR_SUCCESS;
  }
  if (!opened && ::RegOpenKeyExW(item.root, item.subkey.c_str(), 0,
                                 KEY_READ | KEY_WOW64_32KEY, key.receive()) != ERROR_SUCCESS) {
    return std::wstring();
  }
  // Aligned for the wide characters and numbers read out of it.
  alignas(8) BYTE data[kValueBufferBytes] = {};
  DWORD size = sizeof(data);
  DWORD type = REG_NONE;
  if (::RegQueryValueExW(key.get(), item.keyname.c_str(), nullptr, &type, data, &size) !=
          ERROR_SUCCESS ||
      size > sizeof(data)) {
    return std::wstring();
  }
  std::wstring text;
  switch (type) {
    case REG_SZ:
    case REG_EXPAND_SZ:
    case REG_MULTI_SZ: {
      // Stored strings need not end in a zero; stop at the first one or at the end.
      const wchar_t* chars = reinterpret_cast<const wchar_t*>(data);
      const size_t count = size / sizeof(wchar_t);
      size_t length = 0;
      while (length < count && chars[length] != L'\0') ++length;
      text.assign(chars, length);
      break;
    }
    case REG_DWORD: {
      if (size < sizeof(DWORD)) return std::wstring();
      int32_t number = 0;
      std::memcpy(&number, data, sizeof(number));
      text = std::to_wstring(number);
      break;
    }
    case REG_QWORD: {
      if (size < sizeof(int64_t)) return std::wstring();
      int64_t number = 0;
      std::memcpy(&number, data, sizeof(number));
      text = std::to_wstring(number);
      break;
    }
    default:
      return std::wstring();
  }
  StripQuotes(&text);
  StripTrailingBackslash(&text);
  return text;
}

}  // namespace kbase
