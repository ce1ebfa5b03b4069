#include "download/seven_zip_extract.h"

#include <cstring>
#include <cwctype>
#include <numeric>

#include "common/log/install_log.h"
#include "common/win/file_facts.h"
#include "common/win/link_check.h"
#include "common/win/scoped_view.h"
#include "download/archive_item_path.h"

// The reader library's one export; it makes handlers and registers the 7z format.
extern "C" HRESULT WINAPI CreateObject(const GUID* clsid, const GUID* iid, void** object);

namespace kbase {

namespace {

// {23170F69-40C1-278A-1000-000110070000}: the 7z format's handler.
constexpr GUID kClsid7zFormat = {0x23170F69, 0x40C1, 0x278A,
                                 {0x10, 0x00, 0x00, 0x01, 0x10, 0x07, 0x00, 0x00}};

// MoveFileEx flags of the reboot-time swaps.
constexpr DWORD kDeleteAtReboot = MOVEFILE_DELAY_UNTIL_REBOOT;
constexpr DWORD kReplaceAtReboot = MOVEFILE_REPLACE_EXISTING | MOVEFILE_DELAY_UNTIL_REBOOT;

bool IsSeparator(wchar_t c) { return c == L'\\' || c == L'/'; }

std::wstring WithBackslash(const wchar_t* folder) {
  std::wstring path = folder != nullptr ? folder : L"";
  if (path.empty() || !IsSeparator(path.back())) path += L'\\';
  return path;
}

std::wstring FileName(const std::wstring& path) {
  const size_t cut = path.find_last_of(L"\\/");
  return cut == std::wstring::npos ? path : path.substr(cut + 1);
}

// Text before the last backslash; "." for an item at the top.
std::wstring FolderPart(const std::wstring& path) {
  const size_t cut = path.rfind(L'\\');
  return cut == std::wstring::npos ? L"." : path.substr(0, cut);
}

bool IsDriverItem(const std::wstring& path) {
  const std::wstring name = FileName(path);
  const size_t dot = name.rfind(L'.');
  if (dot == std::wstring::npos) return false;
  std::wstring extension = name.substr(dot);
  for (wchar_t& c : extension) c = static_cast<wchar_t>(std::towlower(c));
  return extension == L".sys";
}

const std::wstring& DriversFolder() {
  static const std::wstring folder = [] {
    wchar_t system[MAX_PATH] = {};
    const UINT length = GetSystemDirectoryW(system, MAX_PATH);
    return std::wstring(system, length < MAX_PATH ? length : 0) + L"\\drivers\\";
  }();
  return folder;
}

// "<path>_d_<tick count in hex>": where a file in use is moved aside.
std::wstring AsideName(const std::wstring& path) {
  wchar_t suffix[16];
  swprintf(suffix, 16, L"_d_%x", static_cast<unsigned>(GetTickCount()));
  return path + suffix;
}

HANDLE CreateItemFile(const std::wstring& path, HeldRefusal* why = nullptr) {
  return CreateFileWithoutLinks(path, GENERIC_ALL, 0, why).Release();
}

// Moves the file at `path` to `aside`, a name in the same folder, inside that folder held
// part by part: never through a link. An older file of the aside name goes first.
bool MoveAside(const std::wstring& path, const std::wstring& aside) {
  std::wstring folder_path, name, aside_folder, aside_name;
  KHeldFolder folder;
  if (!SplitLastPart(path, &folder_path, &name) || !SplitLastPart(aside, &aside_folder, &aside_name) ||
      !folder.Open(folder_path)) {
    return false;
  }
  folder.DeleteItem(aside_name);
  return folder.RenameItem(name, aside_name) == HeldRefusal::kNone;
}

// Made without following a link; true when the folder is there afterwards.
bool MakeFolder(const std::wstring& path) {
  KHeldFolder folder;
  return folder.Open(path, KHeldFolder::Make::kMissing);
}

// Creates `path + "0"` in place of a file that cannot be replaced now, and has it take
// the file's place at the next reboot. Returns the open file or none.
ScopedHandle CreateTwinForReboot(const std::wstring& path, std::wstring* written) {
  const std::wstring twin = path + L"0";
  ScopedHandle file(CreateItemFile(twin));
  if (file.valid()) {
    MoveFileExW(twin.c_str(), path.c_str(), kReplaceAtReboot);
    *written = twin;
  }
  return file;
}

}  // namespace

Scoped7zExtract C7zExtractImpl::Create() { return Scoped7zExtract(new C7zExtractImpl()); }

void C7zExtractImpl::Release() { delete this; }

bool C7zExtractImpl::IsSafeItemPath(const std::wstring& path) {
  return IsSafeArchiveItemPath(path);
}

HRESULT C7zExtractImpl::ExtractToFolder(const void* data, UInt32 size, const wchar_t* folder) {
  target_ = WithBackslash(folder);
  memory_mode_ = 0;
  return Run(data, size);
}

HRESULT C7zExtractImpl::ExtractToMemory(const void* data, UInt32 size) {
  memory_mode_ = 1;
  return Run(data, size);
}

HRESULT C7zExtractImpl::Run(const void* data, UInt32 size) {
  CMyComPtr<IInArchive> handler;
  if (CreateObject(&kClsid7zFormat, &IID_IInArchive, reinterpret_cast<void**>(&handler)) != S_OK ||
      !handler) {
    return E_FAIL;
  }
  CMyComPtr<IInStream> stream = new CLmInStream(data, size);
  const UInt64 max_start = kMaxStartSearch;
  HRESULT result = handler->Open(stream, &max_start, nullptr);
  if (result != S_OK) return result;
  UInt32 count = 0;
  result = handler->GetNumberOfItems(&count);
  if (result != S_OK) {
    handler->Close();
    return result;
  }
  std::vector<UInt32> indices(count);
  std::iota(indices.begin(), indices.end(), 0u);
  CMyComPtr<IArchiveExtractCallback> callback = new CLmExtractCallback(this, handler);
  // Per-item trouble was handled (or logged) as it came; the overall result adds nothing.
  handler->Extract(indices.data(), count, 0, callback);
  if (memory_mode_ != 0) {
    FileMemoryItem();
  } else {
    CloseItem();
  }
  handler->Close();
  return S_OK;
}

HRESULT C7zExtractImpl::OnNewItem(const wchar_t* path) {
  if (memory_mode_ != 0) {
    FileMemoryItem();
  } else {
    CloseItem();
  }
  std::wstring item = path != nullptr ? path : L"";
  for (wchar_t& c : item) {
    if (c == L'/') c = L'\\';
  }
  const bool directory = !item.empty() && item.back() == L'\\';
  const std::wstring name = directory ? item.substr(0, item.size() - 1) : item;
  if (!IsSafeItemPath(name)) {
    KLog("Extract refused item outside the target folder, path:%ws", item.c_str());
    return E_ACCESSDENIED;
  }

  if (memory_mode_ != 0) {
    if (directory) {
      memory_files_[name];  // its folder is made even when nothing lands in it
      return S_OK;
    }
    memory_file_ = std::make_unique<MemoryFile>();
    memory_file_->path = item;
    return S_OK;
  }

  item_path_ = item;
  if (directory) return MakeFolder(target_ + name) ? S_OK : E_FAIL;
  OpenItemFile();
  return file_.valid() ? S_OK : E_FAIL;
}

void C7zExtractImpl::OpenItemFile() {
  const std::wstring path = target_ + item_path_;
  HeldRefusal refusal = HeldRefusal::kNone;
  file_.Reset(CreateItemFile(path, &refusal));
  if (file_.valid()) {
    written_path_ = path;
    return;
  }
  // A link on the way is never written through; a file with other names is moved aside
  // below, and a fresh one takes its place.
  if (refusal == HeldRefusal::kLink) {
    KLog("extract refused: %ws %s", path.c_str(), HeldRefusalText(refusal));
    return;
  }
  if (refusal == HeldRefusal::kHardLink) {
    KLog("extract: %ws %s, a fresh file takes its place", path.c_str(), HeldRefusalText(refusal));
  }
  // Only a file in the way is moved aside; a folder of that name stays.
  if (!FileExists(path)) return;

  const std::wstring aside = AsideName(path);
  if (!MoveAside(path, aside)) {
    KLog("MoveFileEx Rename file fail, error:%d", static_cast<int>(GetLastError()));
    file_ = CreateTwinForReboot(path, &written_path_);
    return;
  }
  MoveFileExW(aside.c_str(), nullptr, kDeleteAtReboot);
  file_.Reset(CreateItemFile(path));
  if (file_.valid()) {
    written_path_ = path;
    return;
  }
  file_ = CreateTwinForReboot(path, &written_path_);
}

void C7zExtractImpl::CloseItem() {
  if (file_.valid()) {
    file_.Reset();
    if (IsDriverItem(item_path_)) {
      CopyFileW(written_path_.c_str(), (DriversFolder() + FileName(item_path_)).c_str(), FALSE);
    }
  }
  item_path_.clear();
  written_path_.clear();
}

void C7zExtractImpl::FileMemoryItem() {
  if (!memory_file_) return;
  const std::wstring folder = FolderPart(memory_file_->path);
  memory_files_[folder].push_back(std::move(memory_file_));
}

HRESULT C7zExtractImpl::OnWrite(const void* data, UInt32 size, UInt32* processed) {
  if (processed != nullptr) *processed = 0;
  const Byte* bytes = static_cast<const Byte*>(data);
  if (memory_mode_ != 0) {
    if (!memory_file_ || size > kMaxMemoryItem - memory_file_->size) return E_FAIL;
    memory_file_->chunks.emplace_back(bytes, bytes + size);
    memory_file_->size += size;
  } else {
    if (!file_.valid()) return E_FAIL;
    UInt32 left = size;
    while (left > 0) {
      DWORD written = 0;
      if (!WriteFile(file_.get(), bytes, left, &written, nullptr) || written == 0) return E_FAIL;
      bytes += written;
      left -= written;
    }
  }
  if (processed != nullptr) *processed = size;
  return S_OK;
}

HRESULT C7zExtractImpl::ExtractMemoryFiles(const wchar_t* folder) {
  const std::wstring target = WithBackslash(folder);
  for (const auto& [key, files] : memory_files_) {
    if (key != L".") MakeFolder(target + key);
    for (const std::unique_ptr<MemoryFile>& file : files) {
      if (!WriteMemoryFile(target + file->path, *file)) {
        KLog("ExtractMemoryFiles WriteFile fail, path:%ws", file->path.c_str());
        continue;
      }
      if (IsDriverItem(file->path)) CreateFileByMem(DriversFolder() + FileName(file->path), *file);
    }
  }
  return 0;
}

bool C7zExtractImpl::WriteMemoryFile(const std::wstring& path, const MemoryFile& file) {
  const WriteResult first = CreateFileByMem(path, file);
  if (first == WriteResult::kWritten) return true;
  // Fall back only when the file could not be opened because something is in the way.
  if (first != WriteResult::kOpenFailed || !FileExists(path)) return false;

  const std::wstring twin = path + L"0";
  const std::wstring aside = AsideName(path);
  if (MoveAside(path, aside)) {
    KLog("MoveFileEx Rename file succeed, path:%ws", aside.c_str());
    MoveFileExW(aside.c_str(), nullptr, kDeleteAtReboot);
    if (CreateFileByMem(path, file) == WriteResult::kWritten) return true;
  } else {
    KLog("MoveFileEx Rename file fail, error:%d", static_cast<int>(GetLastError()));
  }
  if (CreateFileByMem(twin, file) != WriteResult::kWritten) return false;
  MoveFileExW(twin.c_str(), path.c_str(), kReplaceAtReboot);
  return true;
}

C7zExtractImpl::WriteResult C7zExtractImpl::CreateFileByMem(const std::wstring& path,
                                                            const MemoryFile& file) {
  {
    HeldRefusal refusal = HeldRefusal::kNone;
    ScopedHandle handle = CreateFileWithoutLinks(path, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, &refusal);
    if (!handle.valid()) {
      KLog("CreateFileByMem CreateFile error:%d, path:%ws", static_cast<int>(GetLastError()),
           path.c_str());
      // Nothing is moved aside through a link.
      if (refusal == HeldRefusal::kLink) {
        KLog("extract refused: %ws %s", path.c_str(), HeldRefusalText(refusal));
        return WriteResult::kFailed;
      }
      if (refusal == HeldRefusal::kHardLink) {
        KLog("extract: %ws %s, a fresh file takes its place", path.c_str(), HeldRefusalText(refusal));
      }
      return WriteResult::kOpenFailed;
    }
    // An empty file cannot be mapped; created is written.
    if (file.size == 0) return WriteResult::kWritten;
    ScopedHandle mapping(
        CreateFileMappingW(handle.get(), nullptr, PAGE_READWRITE, 0, file.size, nullptr));
    if (!mapping.valid()) {
      KLog("CreateFileByMem CreateFileMapping error:%d, path:%ws",
           static_cast<int>(GetLastError()), path.c_str());
      return WriteResult::kFailed;
    }
    ScopedMapView view(MapViewOfFile(mapping.get(), FILE_MAP_WRITE, 0, 0, file.size));
    if (!view.valid()) {
      KLog("CreateFileByMem MapViewOfFile error:%d, path:%ws", static_cast<int>(GetLastError()),
           path.c_str());
      return WriteResult::kFailed;
    }
    Byte* out = static_cast<Byte*>(view.get());
    for (const std::vector<Byte>& chunk : file.chunks) {
      if (!chunk.empty()) std::memcpy(out, chunk.data(), chunk.size());
      out += chunk.size();
    }
  }
  const int check = ChecksumFileByMem(path, file);
  if (check != 0) {
    DeleteFileWithoutLinks(path);
    KLog("ChecksumFileByMem return%d, path:%ws", check, path.c_str());
    return WriteResult::kFailed;
  }
  return WriteResult::kWritten;
}

// kExtractCheckSame when the file holds exactly the chunks; otherwise the step that failed.
int C7zExtractImpl::ChecksumFileByMem(const std::wstring& path, const MemoryFile& file) {
  ScopedHandle handle(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!handle.valid()) {
    KLog("ChecksumFileByMem CreateFile error:%d, path:%ws", static_cast<int>(GetLastError()),
         path.c_str());
    return kExtractCheckOpenFailed;
  }
  // The view is only as large as the file: compare sizes before touching it.
  LARGE_INTEGER size;
  if (!GetFileSizeEx(handle.get(), &size) || size.QuadPart != file.size) {
    KLog("ChecksumFileByMem memcmp return not same, path:%ws", path.c_str());
    return kExtractCheckDifferent;
  }
  ScopedHandle mapping(CreateFileMappingW(handle.get(), nullptr, PAGE_READONLY, 0, 0, nullptr));
  if (!mapping.valid()) {
    KLog("ChecksumFileByMem CreateFileMapping error:%d, path:%ws",
         static_cast<int>(GetLastError()), path.c_str());
    return kExtractCheckMappingFailed;
  }
  ScopedMapView view(MapViewOfFile(mapping.get(), FILE_MAP_READ, 0, 0, 0));
  if (!view.valid()) {
    KLog("ChecksumFileByMem MapViewOfFile error:%d, path:%ws", static_cast<int>(GetLastError()),
         path.c_str());
    return kExtractCheckViewFailed;
  }
  const Byte* in = static_cast<const Byte*>(view.get());
  for (const std::vector<Byte>& chunk : file.chunks) {
    if (!chunk.empty() && std::memcmp(in, chunk.data(), chunk.size()) != 0) {
      KLog("ChecksumFileByMem memcmp return not same, path:%ws", path.c_str());
      return kExtractCheckDifferent;
    }
    in += chunk.size();
  }
  return kExtractCheckSame;
}

}  // namespace kbase
