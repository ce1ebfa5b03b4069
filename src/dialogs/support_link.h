#pragma once
// Where the failure page's "contact support" leads: the short link of the operators'
// contact file beside the program, the members' link when the product's membership
// module reports a paying member. A missing module counts as no membership.
#include <string>

namespace kbase {

// Built in, for a contact file without the key.
inline constexpr wchar_t kDefaultSupportLink[] = L"https://support.vesmark.cn/s/kf";
inline constexpr wchar_t kDefaultVipSupportLink[] = L"https://support.vesmark.cn/s/vipkf";

// The link from "<program folder>\data\operation_contact.dat", section "FeedBack"
// (key "VipMarketQQLink" for a paying member, else "MarketQQLink"); the built-in link of
// the same kind when the key is missing. `program_folder` ends without a backslash.
std::wstring ReadSupportLink(const std::wstring& program_folder, bool paying_member);

// Asks the membership module of the installed product ("nebrelcore.dll" in the folder
// of HKLM "software\vesmark\antivirus" value "ProgramPath", 32-bit view). False when
// the module, its export or its interface is missing.
bool IsPayingMember();

// The support link for this machine.
std::wstring SupportLink(const std::wstring& program_folder);

}  // namespace kbase
