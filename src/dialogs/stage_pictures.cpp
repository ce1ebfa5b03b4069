#include "dialogs/stage_pictures.h"

#include <windows.h>

#include <cstdio>
#include <vector>

#include "common/codec/png_encoder.h"
#include "common/win/scoped_handle.h"

namespace kbase {
namespace {

std::wstring PicturesFolder() {
  wchar_t folder[MAX_PATH] = {};
  const DWORD length = ::GetEnvironmentVariableW(kStagePicturesVariable, folder, MAX_PATH);
  return length > 0 && length < MAX_PATH ? std::wstring(folder, length) : std::wstring();
}

// Stage names become file names: letters and digits stay, the rest turns into '_'.
std::wstring FileName(int number, const std::string& stage) {
  wchar_t prefix[16];
  std::swprintf(prefix, sizeof prefix / sizeof prefix[0], L"%02d_", number);
  std::wstring name = prefix;
  for (char c : stage) name += (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ? static_cast<wchar_t>(c) : L'_';
  return name + L".png";
}

}  // namespace

void SaveStagePicture(CVwViewImpl& view, const std::string& stage) {
  static int number = 0;
  const std::wstring folder = PicturesFolder();
  if (folder.empty()) return;
  view.RepaintAll();
  const CVwBitmap& buffer = view.back_buffer();
  std::vector<uint32_t> pixels;
  pixels.reserve(static_cast<size_t>(buffer.width()) * buffer.height());
  for (int y = 0; y < buffer.height(); ++y) {
    for (int x = 0; x < buffer.width(); ++x) pixels.push_back(buffer.at(x, y) | 0xFF000000u);
  }
  const std::string png = EncodePng(buffer.width(), buffer.height(), pixels);
  if (png.empty()) return;
  ::CreateDirectoryW(folder.c_str(), nullptr);
  const std::wstring path = folder + L"\\" + FileName(++number, stage);
  ScopedHandle file(::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file.valid()) return;
  DWORD written = 0;
  ::WriteFile(file.get(), png.data(), static_cast<DWORD>(png.size()), &written, nullptr);
}

}  // namespace kbase
