#include "dialogs/support_link.h"

#include <windows.h>
#include <unknwn.h>

#include "common/win/registry_text.h"
#include "common/win/scoped_module.h"

namespace kbase {
namespace {

constexpr wchar_t kContactFile[] = L"\\data\\operation_contact.dat";
constexpr wchar_t kSection[] = L"FeedBack";
constexpr DWORD kLinkCapacity = 512;  // 511 characters and the end

constexpr wchar_t kProductKey[] = L"software\\vesmark\\antivirus";
constexpr wchar_t kProgramPathValue[] = L"ProgramPath";
constexpr wchar_t kMembershipModule[] = L"nebrelcore.dll";

// {5152818F-E2BA-47E7-B8AF-3DBD6BEA716C}
constexpr GUID kMembershipInterfaceId = {0x5152818F, 0xE2BA, 0x47E7, {0xB8, 0xAF, 0x3D, 0xBD, 0x6B, 0xEA, 0x71, 0x6C}};

// The one query asked of the module's interface.
struct IKMembership : public IUnknown {
  virtual BOOL STDMETHODCALLTYPE IsPayingMember() = 0;
};

using GetInterfaceFunction = HRESULT(WINAPI*)(REFIID, void**);

}  // namespace

std::wstring ReadSupportLink(const std::wstring& program_folder, bool paying_member) {
  const std::wstring file = program_folder + kContactFile;
  const wchar_t* key = paying_member ? L"VipMarketQQLink" : L"MarketQQLink";
  const wchar_t* fallback = paying_member ? kDefaultVipSupportLink : kDefaultSupportLink;
  wchar_t link[kLinkCapacity] = {};
  ::GetPrivateProfileStringW(kSection, key, fallback, link, kLinkCapacity, file.c_str());
  return link;
}

bool IsPayingMember() {
  std::wstring folder;
  if (!ReadRegistryText(HKEY_LOCAL_MACHINE, kProductKey, kProgramPathValue, KEY_QUERY_VALUE | KEY_WOW64_32KEY, &folder, MAX_PATH) ||
      folder.empty()) {
    return false;
  }
  if (folder.back() != L'\\') folder += L'\\';
  const std::wstring path = folder + kMembershipModule;
  // A full path, and its own folder for what it needs: never the current folder.
  ScopedModule module(::LoadLibraryExW(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH));
  if (!module.valid()) return false;
  const auto get_interface =
      reinterpret_cast<GetInterfaceFunction>(::GetProcAddress(module.get(), "GetInterface"));
  if (get_interface == nullptr) return false;
  IKMembership* membership = nullptr;
  if (FAILED(get_interface(kMembershipInterfaceId, reinterpret_cast<void**>(&membership))) || membership == nullptr) {
    return false;
  }
  const bool paying = membership->IsPayingMember() != FALSE;
  membership->Release();
  return paying;
}

std::wstring SupportLink(const std::wstring& program_folder) {
  return ReadSupportLink(program_folder, IsPayingMember());
}

}  // namespace kbase
